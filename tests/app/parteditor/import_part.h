// Brings a part of the tower into the part editor as a user does: 文件 > 导入构件 with its handle
// typed into the search dialog.
#pragma once

#include "app/mainfrm.h"
#include "app/vekview.h"
#include "dialogs/search/search_dialogs.h"
#include "platform/scripted_ui.h"

#include <QCoreApplication>
#include <QPoint>
#include <QTest>

#include <cstdint>

#include <gtest/gtest.h>

inline void ImportPartIntoEditor(CScriptedUI& ui, CMainFrame* frame, CVekView* view, uint32_t h)
{
    ui.AnswerDialogAs<CSearchPartDlgRecord>("CSearchPartDlg", IDOK, [h](CSearchPartDlgRecord& r) {
        r.handleText.Format("0X%X", h);
    });
    ASSERT_TRUE(frame->OnCommand(32820));
    // The display server takes the view's projection at a click: one click on empty ground first,
    // so that the points clicked next are worked out on the projection it searches.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::processEvents();
}
