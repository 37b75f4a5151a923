// CDocument: path, title, modified flag, views and the framework's file commands around Serialize.
#include "platform/document.h"

#include "platform/exceptions.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {


} // namespace

bool IDocView::IsKindOf(const char* className) const
{
    return className && std::strcmp(GetViewClassName(), className) == 0;
}

CDocument::CDocument() : m_strTitle(kUntitledTitle) {}

CDocument::~CDocument() = default;

void CDocument::AddView(IDocView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(IDocView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

IDocView* CDocument::GetView(const char* className) const
{
    for (IDocView* view : m_views) {
        if (view->IsKindOf(className))
            return view;
    }
    return nullptr;
}

void CDocument::UpdateAllViews(IDocView* sender, intptr_t hint, void* hintObject)
{
    // A view may add or remove views while it updates; walk a copy.
    const std::vector<IDocView*> views = m_views;
    for (IDocView* view : views) {
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::SetTitle(const CString& title)
{
    m_strTitle = title;
    for (IDocView* view : std::vector<IDocView*>(m_views))
        view->OnTitleChanged();
}

void CDocument::SetPathName(const std::filesystem::path& path, bool addToRecentFiles)
{
    m_strPathName = path;
    SetTitle(CString(path.filename().string()));
    if (addToRecentFiles)
        AddToRecentFiles(path);
}

bool CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(bool modified) { m_bModified = modified; }

void CDocument::DeleteContents() {}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    m_fileOnDisk = FileStamp();
    SetModifiedFlag(false);
    SetTitle(kUntitledTitle);
    return true;
}

bool CDocument::OnOpenDocument(const std::filesystem::path& path)
{
    m_bOpenDiscardedContents = false;
    try {
        CArchive ar(CArchive::load, path);
        DeleteContents();
        m_bOpenDiscardedContents = true;
        SetModifiedFlag(true); // dirty while the contents are being read
        Serialize(ar);
        ar.Close();
    } catch (...) {
        ShowCurrentException();
        if (m_bOpenDiscardedContents)
            DeleteContents();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::filesystem::path& path)
{
    try {
        // The archive collects the bytes and writes them through a temporary file beside the
        // target on Close; a failure before or during Close leaves the target as it was.
        CArchive ar(CArchive::store, path);
        try {
            Serialize(ar);
        } catch (...) {
            ar.Abort();
            throw;
        }
        ar.Close();
    } catch (...) {
        ShowCurrentException();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    CString name = m_strPathName.empty() ? m_strTitle : CString(m_strPathName.filename().string());
    CString question;
    question.Format("是否保存对 %s 的修改?", name);
    switch (ShowMessage(question, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::OpenDocumentFile(const std::filesystem::path& path)
{
    if (!SaveModified())
        return false;
    const bool wasModified = IsModified();
    if (!OnOpenDocument(path)) {
        // A document whose contents the failed read discarded becomes a new one; one whose
        // contents were kept stays what it was, path, title and flag included.
        if (m_bOpenDiscardedContents)
            OnNewDocument();
        else
            SetModifiedFlag(wasModified);
        return false;
    }
    SetPathName(path, true);
    NoteFileOnDisk();
    SetWorkingFolder(ModelFolder(path));
    return true;
}

bool CDocument::OpenRecoveryCopy(const std::filesystem::path& copy, const std::filesystem::path& model)
{
    // Not through OpenDocumentFile: the copy is no file of the user's, for the recent files or
    // the working folder.
    if (!SaveModified())
        return false;
    if (!OnOpenDocument(copy)) {
        if (m_bOpenDiscardedContents)
            OnNewDocument();
        return false;
    }
    if (model.empty()) {
        m_strPathName.clear();
        SetTitle(kUntitledTitle);
    } else {
        SetPathName(model, false);
    }
    // The model's file as it is now: the recovered work is what the user meant to save over it.
    NoteFileOnDisk();
    SetModifiedFlag(true);
    return true;
}

bool CDocument::DoSave(const std::filesystem::path& path, bool replace)
{
    std::filesystem::path target = path;
    if (target.empty()) {
        // The dialog opens where the model lies, or in the working folder for a model never saved
        // (never in the folder the program happens to run in), and offers the model's title.
        CFileDialogRecord dlg(false, m_strFilter, m_strDefExt);
        OfferBesideModel(dlg, m_strPathName);
        if (m_strPathName.empty()) {
            dlg.m_sFileName = m_strTitle;
            if (!m_strDefExt.IsEmpty() && m_strTitle.Find('.') < 0)
                dlg.m_sFileName += "." + m_strDefExt;
        }
        std::optional<std::filesystem::path> chosen = ChooseFile(dlg);
        if (!chosen)
            return false;
        target = *chosen;
        if (target.extension().empty() && !m_strDefExt.IsEmpty())
            target += "." + m_strDefExt.Str();
    } else if (target == m_strPathName && FileChangedOnDisk()) {
        // Another program (or another window of this one) wrote the file since it was read or
        // saved here: a save now would silently throw its work away.
        CString question;
        question.Format("文件 %s 在打开或上次保存之后已被其他程序修改。\n"
                        "是否覆盖它?\n\n选择\"是\"覆盖该文件,选择\"否\"另存为其他文件,选择\"取消\"不保存。",
                        target.string().c_str());
        switch (ShowMessage(question, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2)) {
        case IDYES:
            break;
        case IDNO:
            return DoSave({}, true);
        default:
            return false;
        }
    }
    if (!OnSaveDocument(target))
        return false;
    SetWorkingFolder(ModelFolder(target));
    if (replace)
        SetPathName(target, true);
    if (target == m_strPathName)
        NoteFileOnDisk();
    return true;
}

bool CDocument::DoFileSave() { return DoSave(m_strPathName, true); }

CDocument::FileStamp CDocument::StampOf(const std::filesystem::path& path)
{
    FileStamp stamp;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = uintmax_t(info.st_size);
    stamp.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

void CDocument::NoteFileOnDisk() { m_fileOnDisk = StampOf(m_strPathName); }

bool CDocument::FileChangedOnDisk() const
{
    // A file that is gone, or one this document never read or wrote, holds nobody's work.
    const FileStamp now = StampOf(m_strPathName);
    return m_fileOnDisk.exists && now.exists && !(now == m_fileOnDisk);
}

void CDocument::SetRecentFileHandler(std::function<void(const std::filesystem::path&)> handler)
{
    m_recentFileHandler = std::move(handler);
}

void CDocument::SetFileFilter(const CString& filter, const CString& defaultExt)
{
    m_strFilter = filter;
    m_strDefExt = defaultExt;
}

void CDocument::AddToRecentFiles(const std::filesystem::path& path)
{
    if (m_recentFileHandler && !path.empty())
        m_recentFileHandler(path);
}
