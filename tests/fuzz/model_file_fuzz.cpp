// Fuzz target of the model file reader (".vek"): a file either fails to load with an exception,
// or it loads, and then load -> save -> load -> save gives equal second and third files. After each
// load no pointer of the model leads to a freed object, and the reloaded model's references are
// exactly as sound as the first one's: saving neither loses nor invents a link. The check of the
// file's head, which File Open and the plug-in run before reading a file whole, never refuses a
// file that the whole read takes.
#include "fuzz_support.h"

#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/tower/tower_integrity.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "platform/archive.h"

#include <memory>
#include <span>
#include <vector>

namespace {

// A tower of its own, current for its whole life, its destruction included.
class CFuzzTower {
public:
    // The tower made first is current from its construction on: the one current before is kept
    // before the tower is made.
    CFuzzTower() : m_previous(CTower::GetCurTower()), m_tower(std::make_unique<CTower>())
    {
        CTower::SetCurTower(m_tower.get());
    }
    ~CFuzzTower()
    {
        m_tower.reset();
        CTower::SetCurTower(m_previous);
    }
    CFuzzTower(const CFuzzTower&) = delete;
    CFuzzTower& operator=(const CFuzzTower&) = delete;
    CTower& Tower() { return *m_tower; }

private:
    CTower* m_previous;
    std::unique_ptr<CTower> m_tower;
};

bool Load(std::span<const uint8_t> bytes, CTower& tower)
{
    try {
        CArchive ar {bytes};
        LoadTowerFile(ar, tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<uint8_t> Save(CTower& tower, const char* which)
{
    try {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        return ar.TakeBytes();
    } catch (...) {
        vekfuzz::Fail(std::string("a model that loaded cannot be saved (") + which + ")");
    }
}

// No pointer of the loaded model may name a freed object; the handle findings are returned.
std::vector<std::string> CheckLoaded(CTower& tower, const char* which)
{
    std::vector<std::string> pointers = CheckTowerPointers(tower);
    if (!pointers.empty())
        vekfuzz::Fail(std::string("after the ") + which + " load: " + pointers.front());
    return CheckTowerIntegrity(tower);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    // The reader replaces the gauge table: every input starts from the same one.
    static const JgZhunJuTable gauges = JgZhunJuTbl;
    JgZhunJuTbl = gauges;

    bool headRefused = false;
    try {
        CheckModelFileHead(std::span<const uint8_t>(data, size), CVekDoc::kProductTitle, CVekDoc::kFileVersion);
    } catch (const CString&) {
        headRefused = true;
    } catch (...) {
        vekfuzz::Fail("the head check threw something other than its refusal");
    }

    std::vector<uint8_t> second;
    std::vector<std::string> firstFindings;
    {
        CFuzzTower first;
        if (!Load(std::span<const uint8_t>(data, size), first.Tower()))
            return 0;
        if (headRefused)
            vekfuzz::Fail("the head check refused a file that the reader loads");
        firstFindings = CheckLoaded(first.Tower(), "first");
        second = Save(first.Tower(), "first save");
    }
    std::vector<uint8_t> third;
    {
        CFuzzTower again;
        if (!Load(second, again.Tower()))
            vekfuzz::Fail("a file the program wrote does not load again");
        if (CheckLoaded(again.Tower(), "second") != firstFindings)
            vekfuzz::Fail("the references of the saved model differ from those of the file read");
        third = Save(again.Tower(), "second save");
    }
    if (second != third) {
        size_t at = 0;
        while (at < second.size() && at < third.size() && second[at] == third[at])
            ++at;
        vekfuzz::Fail("the second and third files differ: " + std::to_string(second.size()) + " and " +
                      std::to_string(third.size()) + " bytes, first difference at byte " + std::to_string(at));
    }
    return 0;
}
