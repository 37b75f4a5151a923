// The file open/save dialog as a dialog record, so that model code asks for a path through the
// dialog runner like any other dialog (Qt shows a file dialog, tests answer it from the script).
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <filesystem>
#include <functional>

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
    std::filesystem::path m_initialFolder; // empty: FileDialogStartFolder()

    std::filesystem::path GetPathName() const { return std::filesystem::path(m_sFileName.Str()); }
};

// Shows the file dialog; the chosen path, or nullopt when cancelled.
inline std::optional<std::filesystem::path> ChooseFile(CFileDialogRecord& record)
{
    if (RunDialog(record) != IDOK || record.m_sFileName.IsEmpty())
        return std::nullopt;
    return record.GetPathName();
}

// Where the user works: the folder of the model file last opened or saved, else the folder the
// program was started from. Files of a model never saved are offered there.
void SetWorkingFolder(const std::filesystem::path& folder);
// The working folder; the user's home folder while none was set (never the folder the program
// happens to run in).
std::filesystem::path GetWorkingFolder();

// Where a file dialog without a folder of its own starts: the folder of the file last chosen in
// one, else the working folder (never the folder the program happens to run in). The dialogs note
// each file chosen.
std::filesystem::path FileDialogStartFolder();
void NoteFileDialogChoice(const std::filesystem::path& chosen);

// The program's model file (empty for a model never saved), as the program's document gives it;
// commands that are not handed the document's path ask here. An empty source forgets it.
void SetModelFileSource(std::function<std::filesystem::path()> source);
std::filesystem::path GetModelFile();

// The folder files of the model are offered in: the model file's own folder, else the working folder.
std::filesystem::path ModelFolder(const std::filesystem::path& modelPath);
// The model's title as file names take it: the model file's name without its extension, "无标题"
// for a model never saved.
CString ModelTitle(const std::filesystem::path& modelPath);
// Offers the dialog's file beside the model: in the model's folder, under the model's title with
// the dialog's own extension ("tower.clb" for tower.vek).
void OfferBesideModel(CFileDialogRecord& dialog, const std::filesystem::path& modelPath);
// The same for the program's model file.
inline void OfferBesideModel(CFileDialogRecord& dialog) { OfferBesideModel(dialog, GetModelFile()); }
