// CVekDoc file transfer: Serialize through the model file, and File Open through a scratch tower.
#include "model/document/vekdoc.h"

#include "model/base/client_mode.h"
#include "model/base/handlelist_pool.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/file/towerfile.h"
#include "platform/archive.h"
#include "platform/huge_pages.h"
#include "platform/temporary_files.h"
#include "platform/ui.h"

#include <cstring>
#include <memory>
#include <optional>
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
    // The tower that was current before.
    CTower* Previous() const { return m_previous; }

private:
    std::unique_ptr<CTower> m_tower;
    CTower* m_previous = nullptr;
};

// Makes another tower current for the lifetime of the guard.
class CCurrentTowerSwitch {
public:
    explicit CCurrentTowerSwitch(CTower* tower) : m_previous(CTower::SetCurTower(tower)) {}
    ~CCurrentTowerSwitch() { CTower::SetCurTower(m_previous); }
    CCurrentTowerSwitch(const CCurrentTowerSwitch&) = delete;
    CCurrentTowerSwitch& operator=(const CCurrentTowerSwitch&) = delete;

private:
    CTower* m_previous;
};

// What a read into the model's own (emptied) tower would keep: the header fields that an older
// file lacks, and the number pools of datum items, which only files with datum items renew.
void CopySurvivingFields(const CTower& from, CTower& to)
{
    std::memcpy(to.m_sPrjName, from.m_sPrjName, sizeof to.m_sPrjName);
    std::memcpy(to.m_sTaType, from.m_sTaType, sizeof to.m_sTaType);
    std::memcpy(to.m_sTaAlias, from.m_sTaAlias, sizeof to.m_sTaAlias);
    std::memcpy(to.m_sTaStampNo, from.m_sTaStampNo, sizeof to.m_sTaStampNo);
    to.m_nTaNum = from.m_nTaNum;
    to.NoPool.Empty();
    for (const CNoPool& pool : from.NoPool) {
        CNoPool* copy = to.NoPool.AddPool(pool.key, pool.maxNo);
        for (const CNoPoolEntry& entry : pool.entries)
            *copy->entries.AppendNode() = entry;
    }
}

// After a read: the heap's free pages, and the pages of the list pools that hold no entry, go back
// to the kernel (the file's bytes and the read's scratch records lie freed in the heap; the last
// block of each pool is mapped whole when its first entry comes, however few follow).
void ReturnFreeMemory()
{
    ReturnFreeHeapPages();
    vek::handlelist::CNodePool::ReturnUnusedPages();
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
        bytes = ReadModelFileBytes(path);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
    // Saves of this model that were killed while writing left their temporary files beside it.
    RemoveStaleTemporaryFiles(path);

    // In client mode the model's lists take their handles from the collaboration server and
    // their objects the user's owner bit: the model reads the file itself, once the scratch read
    // has shown that the file is sound.
    const bool readAgain = tower->GetSession() != nullptr;
    CProgressScope window("打开文件...");
    // The whole file is read into a scratch tower. Only when that succeeded is the model
    // replaced: a damaged file changes nothing, the gauge table and the version text included.
    const JgZhunJuTable gauges = JgZhunJuTbl;
    std::optional<CScratchTower> scratch;
    try {
        scratch.emplace();
        // Emptied as DeleteContents empties the model's tower: the handle counter starts at 0x20,
        // so the handles handed out while reading are those a read into the model would give.
        scratch->Tower().Empty();
        CopySurvivingFields(*tower, scratch->Tower());
        CArchive ar(readAgain ? std::vector<uint8_t>(bytes) : std::move(bytes));
        LoadTowerFile(ar, scratch->Tower(), m_sProductTitle, m_sFileVersion,
                      [&window, readAgain](int percent) { window.SetPos(readAgain ? percent / 2 : percent); });
    } catch (...) {
        scratch.reset();
        JgZhunJuTbl = gauges;
        ShowCurrentException();
        return false;
    }

    if (!readAgain) {
        // The old contents go with the current tower as it was before the open; then the model
        // takes the scratch tower's, and the scratch tower frees what is left.
        {
            CCurrentTowerSwitch previous(scratch->Previous());
            DeleteContents();
        }
        m_bOpenDiscardedContents = true;
        SetModifiedFlag(true);
        tower->SwapModel(scratch->Tower());
        scratch.reset();
        ReturnFreeMemory();
        UpdateAllViews(nullptr);
        SetModifiedFlag(false);
        return true;
    }

    scratch.reset();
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
    ReturnFreeMemory();
    UpdateAllViews(nullptr);
    SetModifiedFlag(false);
    return true;
}
