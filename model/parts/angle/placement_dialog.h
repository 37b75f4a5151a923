// CJgPlaceDlg: the data record of the dialog that asks how a new angle lies in space, and its one instance.
#pragma once

#include "platform/ui.h"

#include <cstdint>

// The modal dialog "确定角钢空间摆放" (template 189): four radio buttons "方式1" to "方式4"
// under the captions "★外铁★" and "★里铁★", and the button "确定". Its one data member is the
// selected mode, 0 to 3; placement style s is mode s - 1. The program keeps one instance for its
// whole run (JgPlaceDlg), so the mode last chosen is offered next time.
class CJgPlaceDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgPlaceDlg";
    static constexpr int kTemplateId = 189;
    static constexpr const char* kCaption = "确定角钢空间摆放";
    static constexpr const char* kModeTexts[4] = { "方式1", "方式2", "方式3", "方式4" };
    static constexpr const char* kOuterCaption = "★外铁★";
    static constexpr const char* kInnerCaption = "★里铁★";
    static constexpr const char* kConfirmText = "确定";

    CJgPlaceDlg()
        : CDialogRecord(kDialogName)
    {
    }

    // Shows the dialog through the dialog runner: 1 when it is closed with "确定", which keeps
    // the mode chosen; otherwise 0 with the mode as it was before.
    int DoModal();

    int32_t m_iPlaceMode = 1; // the radio group: 0 "方式1" to 3 "方式4"
};

// The program's one placement dialog, made on first use and destroyed at exit.
CJgPlaceDlg& JgPlaceDlg();
