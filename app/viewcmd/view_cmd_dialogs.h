// Dialog records the view commands open: the supplementary parts table, the key point of an angle at
// a node, and the file dialog that locates the CAD program.
#pragma once

#include "dialogs/tools/key_point_dlg.h"
#include "dialogs/tables/attach_part_dialogs.h"
#include "geometry/entities/point3d.h"
#include "platform/file_dialog.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

// The open-file dialog of "定位Acad": its record with the window flags the command asks for. A
// program here has no ".exe": every file is offered and none gets an extension added (the
// cadhost beside vek was refused as "cadhost.exe").
class CLocateAcadFileDlg : public CFileDialogRecord {
public:
    static constexpr uint32_t kHideReadOnly = 0x00000004; // OFN_HIDEREADONLY
    static constexpr uint32_t kOverwritePrompt = 0x00000002; // OFN_OVERWRITEPROMPT

    explicit CLocateAcadFileDlg(const CString& initialPath)
        : CFileDialogRecord(true, "可执行程序(*)|*||", "", initialPath)
    {
        m_sTitle = "定位Acad启动文件";
    }
    uint32_t m_dwFlags = kHideReadOnly | kOverwritePrompt;
};
