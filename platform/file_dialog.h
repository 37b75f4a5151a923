// The file open/save dialog as a dialog record, so that model code asks for a path through the
// dialog runner like any other dialog (Qt shows a file dialog, tests answer it from the script).
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <filesystem>

class CFileDialogRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFileDialog";

    CFileDialogRecord(bool open, CString filter, CString defaultExt, CString initialName = CString())
        : CDialogRecord(kDialogName)
        , m_bOpenFileDialog(open)
        , m_sFilter(std::move(filter))
        , m_sDefExt(std::move(defaultExt))
        , m_sFileName(std::move(initialName))
    {
    }

    bool m_bOpenFileDialog;      // open (true) or save as (false)
    CString m_sFilter;           // "描述(*.ext)|*.ext|所有文件(*.*)|*.*||", the framework's form
    CString m_sDefExt;           // extension added to a name typed without one (no dot)
    CString m_sFileName;         // initial name; on OK the chosen path
    CString m_sTitle;            // the dialog's caption; empty for the default one
    std::filesystem::path m_initialFolder; // empty: the last folder used

    std::filesystem::path GetPathName() const { return std::filesystem::path(m_sFileName.Str()); }
};

// Shows the file dialog; the chosen path, or nullopt when cancelled.
inline std::optional<std::filesystem::path> ChooseFile(CFileDialogRecord& record)
{
    if (RunDialog(record) != IDOK || record.m_sFileName.IsEmpty())
        return std::nullopt;
    return record.GetPathName();
}
