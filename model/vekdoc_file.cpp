// CVekDoc file transfer: Serialize through the model file, and File Open through a scratch tower.
#include "model/vekdoc.h"

#include "model/client_mode.h"
#include "model/library_tables.h"
#include "model/tower.h"
#include "model/towerfile.h"
#include "platform/archive.h"
#include "platform/ui.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A standalone tower made current for its whole life, its destruction included: the destructors
// of its objects (feet delete their plates) resolve handles through the current tower and must
// not reach the model's tower.
class CScratchTower {
public:
    CScratchTower()
    {
        CClientSessionScope standalone(nullptr); // no server handle for a tower that is thrown away
        m_tower = std::make_unique<CTower>();
        m_previous = CTower::SetCurTower(m_tower.get());
    }
    ~CScratchTower()
    {
        CClientSessionScope standalone(nullptr);
        m_tower.reset();
        CTower::SetCurTower(m_previous);
    }
    CScratchTower(const CScratchTower&) = delete;
    CScratchTower& operator=(const CScratchTower&) = delete;
    CTower& Tower() { return *m_tower; }

private:
    std::unique_ptr<CTower> m_tower;
    CTower* m_previous = nullptr;
};

// The header fields that an older file lacks keep the model's values, as a read into the model's
// own tower would keep them.
void CopyHeaderFields(const CTower& from, CTower& to)
{
    std::memcpy(to.m_sPrjName, from.m_sPrjName, sizeof to.m_sPrjName);
    std::memcpy(to.m_sTaType, from.m_sTaType, sizeof to.m_sTaType);
    std::memcpy(to.m_sTaAlias, from.m_sTaAlias, sizeof to.m_sTaAlias);
    std::memcpy(to.m_sTaStampNo, from.m_sTaStampNo, sizeof to.m_sTaStampNo);
    to.m_nTaNum = from.m_nTaNum;
}

} // namespace

void CVekDoc::Serialize(CArchive& ar)
{
    CTower* tower = GetTower();
    if (!tower)
        throw CString("没有可存取的铁塔模型");
    if (ar.IsStoring()) {
        SaveTowerFile(ar, *tower, m_sProductTitle, m_sFileVersion);
        return;
    }
    LoadTowerFile(ar, *tower, m_sProductTitle, m_sFileVersion);
    UpdateAllViews(nullptr);
}

bool CVekDoc::OnOpenDocument(const std::filesystem::path& path)
{
    m_bOpenDiscardedContents = false;
    CTower* tower = GetTower();
    if (!tower)
        return CDocument::OnOpenDocument(path);

    std::vector<uint8_t> bytes;
    try {
        CArchive file(CArchive::load, path);
        bytes = file.TakeBytes();
    } catch (...) {
        ShowCurrentException();
        return false;
    }

    CProgressScope window("打开文件...");
    // First the whole file is read into a scratch tower. Only when that succeeded is the model
    // replaced: a damaged file changes nothing, the gauge table and the version text included.
    const JgZhunJuTable gauges = JgZhunJuTbl;
    try {
        CScratchTower scratch;
        CopyHeaderFields(*tower, scratch.Tower());
        CArchive ar{std::span<const uint8_t>(bytes)};
        LoadTowerFile(ar, scratch.Tower(), m_sProductTitle, m_sFileVersion,
                      [&window](int percent) { window.SetPos(percent / 2); });
    } catch (...) {
        JgZhunJuTbl = gauges;
        ShowCurrentException();
        return false;
    }

    // The file is sound: read it again, into the model.
    DeleteContents();
    m_bOpenDiscardedContents = true;
    SetModifiedFlag(true);
    try {
        CArchive ar(std::move(bytes));
        LoadTowerFile(ar, *tower, m_sProductTitle, m_sFileVersion,
                      [&window](int percent) { window.SetPos(50 + percent / 2); });
    } catch (...) {
        // Only the collaboration server can fail a read that succeeded once.
        ShowCurrentException();
        DeleteContents();
        return false;
    }
    UpdateAllViews(nullptr);
    SetModifiedFlag(false);
    return true;
}
