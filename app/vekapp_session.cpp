// CVekApp: the settings archive read at start and written at the end, and the end of a session
// that nobody answers (SIGTERM, SIGHUP) with its recovery copy offered at the next start.
#include "app/vekapp.h"

#include "app/mainfrm.h"

#include "model/settings/settings_archive.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/document.h"
#include "platform/paths.h"
#include "platform/recovery_note.h"
#include "platform/settings.h"
#include "platform/ui.h"

#include <unistd.h>

namespace {

// Where the last session end noted its recovery copy and the model it was taken from.
constexpr const char* kRecoverySection = "Recovery";
constexpr const char* kRecoveryModel = "Model";

// The document's bytes into a file, whole or not at all, without a word to anyone: there is
// nobody to answer at the end of a session.
bool WriteQuietly(CDocument& doc, const std::filesystem::path& path)
{
    try {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        CArchive ar(CArchive::store, path);
        try {
            doc.Serialize(ar);
        } catch (...) {
            ar.Abort();
            throw;
        }
        ar.Close();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void CVekApp::LoadSettingsArchive()
{
    // The archive lives under the configuration root (the program folder may not be writable);
    // while the root has none, one that an installation put in the program folder is read. A
    // missing archive gives the defaults without a word; one that is there but cannot be read
    // gives them too, but says so, and a damaged file of the root is kept aside as "vek.cfg.bad"
    // before anything writes the settings there again.
    const std::filesystem::path own = GetConfigFilePath(kCfgFileName);
    std::filesystem::path path = own;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        path = ToPath(m_programFolder + kCfgFileName);
    CString reason;
    if (sys.ReadCfgFile(path.string().c_str(), &reason))
        return;
    sys.ResetDisplayFilter();
    if (!std::filesystem::exists(path, ec))
        return;
    CString text;
    text.Format("设置文件 %s 不能读取(%s),已改用缺省设置。", path.string().c_str(), reason);
    if (path == own && std::filesystem::is_regular_file(path, ec)) {
        std::filesystem::path kept = path;
        kept += ".bad";
        std::filesystem::rename(path, kept, ec);
        if (!ec)
            text.AppendFormat("\n原设置文件已保留为 %s。", kept.string().c_str());
    } else if (path == own) {
        text.AppendFormat("\n%s 不是文件,设置将不能保存。", path.string().c_str());
    }
    m_settingsProblem = text;
}

bool CVekApp::SaveSettingsArchive(bool report)
{
    const std::filesystem::path path = GetConfigFilePath(kCfgFileName);
    CString reason;
    if (sys.WriteCfgFile(path.string().c_str(), &reason))
        return true;
    if (report) {
        CString text;
        text.Format("设置没有保存到 %s(%s)。", path.string().c_str(), reason);
        ShowMessage(text, MB_OK | MB_ICONWARNING);
    }
    return false;
}

bool CVekApp::HasUnsavedChanges() const
{
    if (!m_doc)
        return false;
    // The tower keeps its own modified flag beside the document's.
    const CTower* tower = CTower::GetCurTower();
    return m_doc->IsModified() || (tower && tower->IsModified());
}

std::filesystem::path CVekApp::RecoveryCopyPath() const
{
    const std::filesystem::path model = m_doc ? m_doc->GetPathName() : std::filesystem::path();
    if (!model.empty())
        return model.parent_path() / (model.stem().string() + ".recover.vek");
    std::string name = m_doc ? m_doc->GetTitle().Str() : std::string();
    // A title is a name, never a path: nothing of it may lead out of the folder.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = kUntitledTitle;
    return GetConfigFilePath("recovery") / (name + ".recover.vek");
}

void CVekApp::OnSessionEnd(int signal)
{
    (void)signal;
    m_sessionEnded = true;
    m_lastRecoveryCopy.clear();
    // A document still being made or read at the start holds no work of the user's yet.
    if ((!m_starting || m_documentMade) && HasUnsavedChanges()) {
        std::filesystem::path copy = RecoveryCopyPath();
        bool written = WriteQuietly(*m_doc, copy);
        // A model whose folder cannot be written keeps its copy under the configuration root.
        if (!written && !m_doc->GetPathName().empty()) {
            copy = GetConfigFilePath("recovery") / copy.filename();
            written = WriteQuietly(*m_doc, copy);
        }
        if (written) {
            m_lastRecoveryCopy = copy;
            WriteRecoveryNote(kRecoverySection, kRecoveryModel, { copy, FromPath(m_doc->GetPathName()) });
        }
    }
    // At the start the settings are written as they were read: the archive not yet read is read
    // first (it is small), and the list of recent files only once it was read, never an empty
    // one over it.
    if (m_starting && !m_settingsRead)
        LoadSettingsArchive();
    SaveSettingsArchive(false);
    if (!m_starting || m_recentFilesRead)
        m_recentFiles.WriteList();
    if (m_sessionEnd)
        m_sessionEnd(0);
    else
        ::_exit(0);
}

void CVekApp::OfferRecoveryCopy()
{
    if (!m_doc)
        return;
    const std::optional<RecoveryNote> note = TakeRecoveryNote(kRecoverySection, kRecoveryModel);
    if (!note)
        return;
    const CString& modelText = note->source;
    const CString copyText = FromPath(note->copy);
    const std::filesystem::path& copy = note->copy;
    CString question;
    question.Format("上次Vek被终止时%s有未保存的修改,已存入恢复文件\n%s\n是否打开该恢复文件?",
                    modelText.IsEmpty() ? CString("模型") : CString("模型 ") + modelText, copyText);
    if (ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!m_doc->OpenRecoveryCopy(copy, ToPath(modelText)))
        return;
    std::error_code ec;
    std::filesystem::remove(copy, ec);
    if (m_frame)
        m_frame->UpdateFrameTitle();
}
