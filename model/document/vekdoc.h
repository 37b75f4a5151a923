// CVekDoc: the program's one document; runs the model file, File New, the tower properties and the imports on the tower.
#pragma once

#include "model/document/vekdoc_dialogs.h"
#include "model/file/towerfile.h"
#include "platform/document.h"
#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>

class CTower;

// The document owns no model data: the tower (the current tower unless one is given) holds the
// model for the whole run. The document reads and writes it, replaces it for File New and the
// stress-analysis import, and keeps the modified flag.
//
// Opening a file reads it into a scratch tower first; only a complete, sound read replaces the
// model, so a damaged file leaves the model, the gauge table and the version text as they were.
// The model then takes the scratch tower's contents (CTower::SwapModel) instead of reading the
// file a second time; in client mode, where the model's lists take their handles from the
// server, the model still reads the file itself after the scratch read succeeded.
class CVekDoc : public CDocument {
public:
    // The product title, the first string of every model file.
    static constexpr const char* kProductTitle = "Vekora";
    // This program's file version (written into every model file, the highest one read) and
    // product version.
    static constexpr const char* kFileVersion = kModelFileVersion;
    static constexpr const char* kProductVersion = "2.71.1.8";
    // Angle length limit a new document gives the tower.
    static constexpr double kMaxJgLength = 8500.0;

    // tower: the model the document works on; null means the current tower (CTower::GetCurTower)
    // at each use.
    explicit CVekDoc(CTower* tower = nullptr);
    ~CVekDoc() override;

    // The tower the document works on; never null while a tower exists.
    CTower* GetTower() const;

    // ---- framework overrides -------------------------------------------------------------
    // The model file transfer: header, body, post-load fix-ups, view update. Throws on failure
    // (the text to show); a failed load leaves the archive's tower partly read.
    void Serialize(CArchive& ar) override;
    // Empties the tower and updates the views.
    void DeleteContents() override;
    // A new untitled document: empties the tower, re-initialises it (one calculation module),
    // title "无标题", not modified.
    bool OnNewDocument() override;
    // Reads the file into a scratch tower and takes it over only when the whole read succeeded;
    // otherwise shows the failure once and leaves the model as it was.
    bool OnOpenDocument(const std::filesystem::path& path) override;
    // Writes the whole file as the framework does, with a progress window "保存文件..." while the
    // model is written (closed before a failure is said).
    bool OnSaveDocument(const std::filesystem::path& path) override;
    // Standalone: the framework's question (Yes/No/Cancel). Client mode: offers the upload.
    bool SaveModified() override;
    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;

    // ---- commands of the document -------------------------------------------------------
    // File New (57600): tower-body input, then the wizard rows or the simple square tower.
    void OnFileNew();
    // File Properties (32797): the tower properties dialog.
    void OnTowerProperty();
    // Stress-analysis import of Pemra node/member data (32948).
    void OnImportPemraData();
    // Stress-analysis import of Roxa data (32965); its reader comes with the import subsystem.
    void OnImportRoxaData();
    // File Save (57603): the framework's save; in client mode the upload.
    void OnFileSave();
    // Export commands 33006, 33023, 33024, 33028: run the handler set for them, if any;
    // 33029 does nothing.
    void OnExcelMatTable();
    void OnTextMatTable();
    void OnTextLsTable();
    void OnXmlMatTable();
    void OnXmlLsTable() {}

    // ---- other operations ---------------------------------------------------------------
    // The first view of that class or derived from it; null when none.
    IDocView* GetView(const char* className) const { return CDocument::GetView(className); }
    // When the settings' auto-save interval is 0: kills the held timer (if any) through the
    // timer handler and forgets its id.
    void StopAutoSaveTimer();
    // Client mode: uploads the model through the upload handler; false when none is set or it failed.
    bool SaveToServer();

    // ---- hooks of the layers above --------------------------------------------------------
    // Kills a timer of the main window by its id.
    void SetKillTimerHandler(std::function<void(uint32_t)> handler) { m_killTimer = std::move(handler); }
    // Uploads the model to the collaboration server; returns success.
    void SetUploadHandler(std::function<bool(CVekDoc&)> handler) { m_upload = std::move(handler); }
    // The handler of a document command that another subsystem provides (the export commands
    // and the Roxa import), by command id.
    void SetCommandHandler(uint32_t commandId, std::function<void(CVekDoc&)> handler);

    // ---- members, in the document's order -------------------------------------------------
    uint32_t m_nTimer = 0;          // auto-save timer id of the main window; 0 when none
    int32_t m_nUploadValue = 0;     // sent first by the upload to the collaboration server
    CString m_sProductVersion;      // this program's product version
    CString m_sFileVersion;         // this program's file version
    CString m_sProductTitle;        // "Vekora"

private:
    void RunCommandHandler(uint32_t commandId);

    CTower* m_pTower;
    std::function<void(uint32_t)> m_killTimer;
    std::function<bool(CVekDoc&)> m_upload;
    std::vector<std::pair<uint32_t, std::function<void(CVekDoc&)>>> m_commandHandlers;
};
