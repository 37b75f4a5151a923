// CVekDoc file transfer: Serialize through the model file, and File Open through a scratch tower.
#include "model/document/vekdoc.h"
#include "model/tower/scratch_tower.h"

#include "model/base/client_mode.h"
#include "model/base/handlelist_pool.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/tower/tower_damage.h"
#include "model/file/towerfile.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/huge_pages.h"
#include "platform/temporary_files.h"
#include "platform/ui.h"

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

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

// A refusal of a file names the file: the last file opened at start is refused before any window
// shows which file it was.
void ShowOpenRefusal(const std::filesystem::path& path, std::exception_ptr error)
{
    const CString text = ExceptionText(error);
    const std::string name = path.string();
    ShowMessage(text.Find(name.c_str()) >= 0 ? text : FormatText("文件%s不能打开:\n%s", name, text), MB_OK);
}

// An opened file whose parts name parts that are gone (or have no ends) is said to be damaged at
// once, with the findings of the data integrity check: such a part is left out of the views, and
// the user would otherwise not know why.
void ReportDataFaults(const std::filesystem::path& path, CTower& tower)
{
    const std::vector<std::string> faults = FindDataFaults(tower);
    if (faults.empty())
        return;
    constexpr size_t kShown = 10;
    std::string text = FormatText("文件%s中有%d处数据有误:", path.string(), int(faults.size())).Str();
    for (size_t i = 0; i < faults.size() && i < kShown; ++i)
        text += "\n" + faults[i];
    if (faults.size() > kShown)
        text += "\n……";
    text += "\n(文件>数据完整性校验 列出全部)";
    ShowMessage(CString(text), MB_OK | MB_ICONWARNING);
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
        // A file of another kind or of a newer version is refused before its bytes are read.
        CheckModelFileHead(path, m_sProductTitle, m_sFileVersion);
        bytes = ReadModelFileBytes(path);
    } catch (...) {
        ShowOpenRefusal(path, std::current_exception());
        return false;
    }
    // Saves of this model that were killed while writing left their temporary files beside it.
    RemoveStaleTemporaryFiles(path);

    // In client mode the model's lists take their handles from the collaboration server and
    // their objects the user's owner bit: the model reads the file itself, once the scratch read
    // has shown that the file is sound.
    const bool readAgain = tower->GetSession() != nullptr;
    std::optional<CProgressScope> window(std::in_place, "打开文件...");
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
                      [&window, readAgain](int percent) { window->SetPos(readAgain ? percent / 2 : percent); });
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        scratch.reset();
        JgZhunJuTbl = gauges;
        // The refusal stands alone: the progress window goes first.
        window.reset();
        ShowOpenRefusal(path, error);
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
        window.reset();
        ReportDataFaults(path, *tower);
        return true;
    }

    scratch.reset();
    DeleteContents();
    m_bOpenDiscardedContents = true;
    SetModifiedFlag(true);
    try {
        CArchive ar(std::move(bytes));
        LoadTowerFile(ar, *tower, m_sProductTitle, m_sFileVersion,
                      [&window](int percent) { window->SetPos(50 + percent / 2); });
    } catch (...) {
        // Only the collaboration server can fail a read that succeeded once.
        const std::exception_ptr error = std::current_exception();
        window.reset();
        ShowOpenRefusal(path, error);
        DeleteContents();
        return false;
    }
    ReturnFreeMemory();
    UpdateAllViews(nullptr);
    SetModifiedFlag(false);
    window.reset();
    ReportDataFaults(path, *tower);
    return true;
}

bool CVekDoc::OnSaveDocument(const std::filesystem::path& path)
{
    CTower* tower = GetTower();
    if (!tower)
        return CDocument::OnSaveDocument(path);
    // The model is written into memory first (the archive writes the file whole on Close): for a
    // big model that takes a while, and the window says how far it is.
    std::optional<CProgressScope> window(std::in_place, "保存文件...");
    try {
        CArchive ar(CArchive::store, path);
        try {
            SaveTowerFile(ar, *tower, m_sProductTitle, m_sFileVersion,
                          [&window](int percent) { window->SetPos(percent * 9 / 10); });
        } catch (...) {
            ar.Abort();
            throw;
        }
        window->SetPos(90);
        ar.Close();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        window.reset();
        ShowException(error);
        return false;
    }
    window.reset();
    SetModifiedFlag(false);
    return true;
}
