// The single-document frame's document: path, title, modified flag, views, and the file commands
// (new, open, save, save as, the save question) around a Serialize of the derived document.
// Without Qt: the application binds views to it, tests drive it through the UI seam.
#pragma once

#include "platform/archive.h"
#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class CDocument;

// The title of a document that has no file yet.
inline constexpr const char* kUntitledTitle = "无标题";

// A view of the document: told of changes, found by its class name.
class IDocView {
public:
    virtual ~IDocView() = default;
    // The view's class name ("CVekView", ...).
    virtual const char* GetViewClassName() const = 0;
    // True when the view is of that class or derived from it.
    virtual bool IsKindOf(const char* className) const;
    // The document changed; sender is the view that caused it (null for none).
    virtual void OnUpdate(IDocView* sender, intptr_t hint, void* hintObject) = 0;
    // The document's title or path changed.
    virtual void OnTitleChanged() {}
};

class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Views, in the order they were added.
    void AddView(IDocView* view);
    void RemoveView(IDocView* view);
    const std::vector<IDocView*>& GetViews() const { return m_views; }
    // The first view of that class (or derived from it); null when none.
    IDocView* GetView(const char* className) const;
    void UpdateAllViews(IDocView* sender, intptr_t hint = 0, void* hintObject = nullptr);

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const CString& title);
    // The file the document was read from or last saved to; empty for a new document.
    const std::filesystem::path& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file name without folder); adds it to the recent files.
    virtual void SetPathName(const std::filesystem::path& path, bool addToRecentFiles = true);

    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);

    // Transfers the whole document through the archive (store or load).
    virtual void Serialize(CArchive& ar) = 0;
    // Empties the document's data.
    virtual void DeleteContents();
    // A new, empty, untitled and unmodified document (calls DeleteContents).
    virtual bool OnNewDocument();
    // Reads a file: DeleteContents, Serialize in load mode; a failure is shown and gives false.
    virtual bool OnOpenDocument(const std::filesystem::path& path);
    // Writes the whole file through Serialize in store mode into a temporary file beside the
    // target, renamed over it only when everything was written; a failure is shown and gives false.
    virtual bool OnSaveDocument(const std::filesystem::path& path);
    // Asks whether to save a modified document: Yes saves (false when that fails), No goes on,
    // Cancel gives false. An unmodified document gives true at once.
    virtual bool SaveModified();

    // File Open of a chosen path: SaveModified, OnOpenDocument, path and title; false when
    // anything failed or was cancelled.
    bool OpenDocumentFile(const std::filesystem::path& path);
    // Reads a recovery copy of unsaved work (after the save question) and makes it the
    // document of the model it was taken from (an untitled one when model is empty), modified,
    // so that the next save writes the model. False when it could not be read.
    bool OpenRecoveryCopy(const std::filesystem::path& copy, const std::filesystem::path& model);
    // Saves to path, or asks for a path with the save-as dialog when path is empty (or replace
    // is set). True when written. Saving over the document's own file when that file was changed
    // by someone else since it was opened or last saved here asks first: Yes overwrites it, No
    // saves under another name, Cancel saves nothing.
    bool DoSave(const std::filesystem::path& path, bool replace = true);
    // File Save: DoSave of the document's own path (Save As when it has none).
    bool DoFileSave();

    // Called with each path that should go into the recent-file list.
    void SetRecentFileHandler(std::function<void(const std::filesystem::path&)> handler);
    // The filter and default extension of the save-as dialog.
    void SetFileFilter(const CString& filter, const CString& defaultExt);

    // What identifies one state of a file on disk: its size and its modification time.
    struct FileStamp {
        bool exists = false;
        uintmax_t size = 0;
        int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const std::filesystem::path& path);

protected:
    void AddToRecentFiles(const std::filesystem::path& path);
    // Notes the document's file as it is now on disk: it was just read or written here.
    void NoteFileOnDisk();
    // Whether the document's file is no longer the one read or written here last.
    bool FileChangedOnDisk() const;

    CString m_strTitle;
    std::filesystem::path m_strPathName;
    bool m_bModified = false;
    std::vector<IDocView*> m_views;
    std::function<void(const std::filesystem::path&)> m_recentFileHandler;
    CString m_strFilter;
    CString m_strDefExt;
    // Set by OnOpenDocument once DeleteContents ran for the read: a failed open then leaves a
    // new document. A derived reader that keeps the contents on failure leaves it false.
    bool m_bOpenDiscardedContents = false;
    // The document's file as it was when it was last read or written here; not existing when
    // the document has no file.
    FileStamp m_fileOnDisk;
};
