// The working folder and the file a save dialog offers beside the model.
#include "platform/file_dialog.h"

#include "platform/document.h"
#include "platform/paths.h"

#include <utility>

namespace {

// Holds three process-wide values, each a function-local static built on first use, and derives
// from them where a file dialog starts and which name it offers. A dialog without a folder of its
// own falls back from the last chosen folder to the working folder to the user's home.
// OfferBesideModel follows another chain, the model's folder and then the working folder, so the
// last choice plays no part there.
std::filesystem::path& WorkingFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path& LastChosenFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::function<std::filesystem::path()>& ModelFileSource()
{
    static std::function<std::filesystem::path()> source;
    return source;
}

} // namespace

void SetWorkingFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    // Made absolute when set, so a later change of the current directory does not move it; an
    // empty folder puts GetWorkingFolder back on the home folder.
    WorkingFolder() = folder.empty() ? folder : std::filesystem::absolute(folder, ec).lexically_normal();
}

std::filesystem::path GetWorkingFolder()
{
    return WorkingFolder().empty() ? GetUserHomeFolder() : WorkingFolder();
}

std::filesystem::path FileDialogStartFolder()
{
    return LastChosenFolder().empty() ? GetWorkingFolder() : LastChosenFolder();
}

void NoteFileDialogChoice(const std::filesystem::path& chosen)
{
    std::error_code ec;
    // Normalising comes before parent_path, so /a/b/../c.txt gives /a.
    LastChosenFolder()
        = chosen.empty() ? chosen : std::filesystem::absolute(chosen, ec).lexically_normal().parent_path();
}

void SetModelFileSource(std::function<std::filesystem::path()> source) { ModelFileSource() = std::move(source); }

std::filesystem::path GetModelFile() { return ModelFileSource() ? ModelFileSource()() : std::filesystem::path(); }

std::filesystem::path ModelFolder(const std::filesystem::path& modelPath)
{
    if (modelPath.empty())
        return GetWorkingFolder();
    std::error_code ec;
    return std::filesystem::absolute(modelPath, ec).lexically_normal().parent_path();
}

CString ModelTitle(const std::filesystem::path& modelPath)
{
    if (modelPath.empty() || modelPath.stem().empty())
        return kUntitledTitle;
    return FromPath(modelPath.stem());
}

void OfferBesideModel(CFileDialogRecord& dialog, const std::filesystem::path& modelPath)
{
    dialog.m_initialFolder = ModelFolder(modelPath);
    CString name = ModelTitle(modelPath);
    if (!dialog.m_sDefExt.IsEmpty() && dialog.m_sDefExt != "*")
        name += "." + dialog.m_sDefExt;
    dialog.m_sFileName = name;
}
