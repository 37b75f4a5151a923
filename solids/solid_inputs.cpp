// The numbers of what the parts' solids are made from: the records of the part and of the parts its
// maker reads, hashed.
#include "solids/solid_inputs.h"

#include "geometry/containers/body.h"
#include "model/document/vekdoc.h"
#include "model/base/record_hash.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "model/tower/undo_design.h"
#include "platform/archive.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

using vek::records::Hash;
using vek::records::Mix;

} // namespace

// Each hash is the seed of the next, so the one number depends on all three settings.
uint64_t SolidSettingsKey()
{
    uint64_t h = Hash(sys.partColor, sizeof sys.partColor);
    h = Hash(&sys.showAllHoles, sizeof sys.showAllHoles, h);
    return Hash(&sys.vertexGap, sizeof sys.vertexGap, h);
}

// Shared by all the Of methods for the object's lifetime. A record's number is looked for among
// the compared records first; only when it is not there is the object serialized and its bytes
// hashed.
struct CSolidInputKeys::State {
    CTower& tower;
    char savedVersion[sizeof(CTower::m_sVersion)];
    // The records a step compared just before, within the same command: those are not written again.
    std::unique_ptr<CComparedRecords> compared;
    size_t written = 0;

    template <class T> uint64_t Record(T& object)
    {
        uint64_t known = 0;
        if (compared && compared->Find(&object, known))
            return known;
        // Counted before the attempt, so a record whose writing throws counts too.
        ++written;
        try {
            CArchive ar(CArchive::store);
            object.Serialize(ar);
            const std::vector<uint8_t>& bytes = ar.Bytes();
            return Hash(bytes.data(), bytes.size());
        } catch (...) {
            return fBody::NextGeneration();
        }
    }

    // The record of a bolt, written once however many parts carry it.
    std::unordered_map<const CLsPart*, uint64_t> bolts;
    uint64_t BoltRecord(CLsPart& bolt)
    {
        uint64_t known = 0;
        if (compared && compared->Find(&bolt, known))
            return known;
        // Only the first request for a bolt inserts an entry and writes the record. With one bolt
        // in two plates, the second plate reads the stored number and the written count stays as
        // it was.
        auto [at, added] = bolts.try_emplace(&bolt, 0);
        if (added)
            at->second = Record(bolt);
        return at->second;
    }

    // The records of the bolts of a list, in its order.
    uint64_t Bolts(uint64_t h, CLsRefList* list)
    {
        // A missing list, like a reference without its bolt below, mixes in 0 rather than being
        // skipped, so the number still reflects it.
        if (!list)
            return Mix(h, 0);
        for (CLsRef& ref : *list)
            h = Mix(h, ref.pLs ? BoltRecord(*ref.pLs) : 0);
        return h;
    }
};

CSolidInputKeys::CSolidInputKeys(CTower& tower) : m_state(new State { tower, {}, TakeComparedRecords(tower, CVekDoc::kFileVersion), 0, {} })
{
    m_state->bolts.reserve(size_t(tower.Ls.GetNodeNum()));
    // The tower's own version text must be saved before the next line overwrites it, since the
    // destructor puts it back. Records are serialized only between these two moments, under the
    // current file version.
    std::memcpy(m_state->savedVersion, tower.m_sVersion, sizeof m_state->savedVersion);
    std::snprintf(tower.m_sVersion, sizeof tower.m_sVersion, "%s", CVekDoc::kFileVersion);
}

size_t CSolidInputKeys::Written() const
{
    return m_state->written;
}

CSolidInputKeys::~CSolidInputKeys()
{
    std::memcpy(m_state->tower.m_sVersion, m_state->savedVersion, sizeof m_state->savedVersion);
}

uint64_t CSolidInputKeys::Of(CJgPart& jg)
{
    // The part's own record is the seed and its bolts are mixed in after it, in list order.
    return m_state->Bolts(m_state->Record(jg), jg.lsRefList);
}

uint64_t CSolidInputKeys::Of(CHuoQuJgPart& bent)
{
    uint64_t h = m_state->Record(bent);
    // Each segment goes through the angle's Of, which brings in its bolts as well. A null segment
    // mixes in 0.
    for (CJgPart* seg : bent.segList)
        h = Mix(h, seg ? Of(*seg) : 0);
    return h;
}

uint64_t CSolidInputKeys::Of(CPlankPart& plate)
{
    return m_state->Bolts(m_state->Record(plate), plate.lsRefList);
}

uint64_t CSolidInputKeys::Of(CLsPart& bolt)
{
    // Starts at zero so that the hash reads defined values even if the lookup fills in nothing.
    // The lookup's result is mixed in separately, which tells a failed lookup from sizes that are
    // really zero.
    double head[2] = { 0, 0 };
    const int inLibrary = GetLsHeadSize(bolt.GetDiameter(), &head[0], &head[1]);
    uint64_t h = Hash(head, sizeof head, m_state->BoltRecord(bolt));
    return Mix(h, uint64_t(inLibrary));
}
