// CVekDoc: construction, the tower it works on, modified flag, new document and the small operations.
#include "model/document/vekdoc.h"

#include "model/base/client_mode.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

CVekDoc::CVekDoc(CTower* tower)
    : m_sProductVersion(kProductVersion)
    , m_sFileVersion(kFileVersion)
    , m_sProductTitle(kProductTitle)
    , m_pTower(tower)
{
    SetFileFilter("铁塔模型文件(*.vek)|*.vek|所有文件(*.*)|*.*||", "vek");
    if (CTower* t = GetTower())
        t->m_fMaxJgLength = kMaxJgLength;
}

CVekDoc::~CVekDoc() = default;

CTower* CVekDoc::GetTower() const { return m_pTower ? m_pTower : CTower::GetCurTower(); }

bool CVekDoc::IsModified() { return CDocument::IsModified(); }

void CVekDoc::SetModifiedFlag(bool modified) { CDocument::SetModifiedFlag(modified); }

void CVekDoc::DeleteContents()
{
    if (CTower* tower = GetTower())
        tower->Empty();
    UpdateAllViews(nullptr);
    CDocument::DeleteContents();
}

bool CVekDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (CTower* tower = GetTower()) {
        tower->Init();
        // The module and legs every new model starts with are no change of the user's: closing
        // an untitled model that nobody touched asks nothing.
        tower->SetModified(0);
    }
    SetTitle("无标题");
    // The views (the model tree among them) show the new model with its module and legs.
    UpdateAllViews(nullptr);
    return true;
}

void CVekDoc::StopAutoSaveTimer()
{
    if (sys.autoSaveInterval != 0)
        return;
    if (m_nTimer != 0 && m_killTimer)
        m_killTimer(m_nTimer);
    m_nTimer = 0;
}

bool CVekDoc::SaveToServer()
{
    return m_upload ? m_upload(*this) : false;
}

void CVekDoc::SetCommandHandler(uint32_t commandId, std::function<void(CVekDoc&)> handler)
{
    for (auto& entry : m_commandHandlers) {
        if (entry.first == commandId) {
            entry.second = std::move(handler);
            return;
        }
    }
    m_commandHandlers.emplace_back(commandId, std::move(handler));
}

void CVekDoc::RunCommandHandler(uint32_t commandId)
{
    for (auto& entry : m_commandHandlers) {
        if (entry.first == commandId && entry.second) {
            RunShowingErrors([&] { entry.second(*this); });
            return;
        }
    }
}

void CVekDoc::OnImportRoxaData() { RunCommandHandler(32965); }
void CVekDoc::OnExcelMatTable() { RunCommandHandler(33006); }
void CVekDoc::OnTextMatTable() { RunCommandHandler(33023); }
void CVekDoc::OnTextLsTable() { RunCommandHandler(33024); }
void CVekDoc::OnXmlMatTable() { RunCommandHandler(33028); }
