// The numbers of what the parts' solids are made from: the records of the part and of the parts its
// maker reads, hashed.
#include "solids/solid_inputs.h"

#include "geometry/containers/body.h"
#include "model/document/vekdoc.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A 64-bit hash over eight bytes at a step, carried on from `h`: the records of a large tower come
// to a hundred megabytes on a refresh of its solids, too many for a byte at a step.
constexpr uint64_t kSeed = 14695981039346656037ull;

uint64_t Step(uint64_t h, uint64_t w)
{
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

uint64_t Hash(const void* data, size_t n, uint64_t h = kSeed)
{
    const auto* p = static_cast<const uint8_t*>(data);
    h = Step(h, n);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = Step(h, w);
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = Step(h, w);
    }
    return h;
}

uint64_t Mix(uint64_t h, uint64_t v)
{
    return Hash(&v, sizeof v, h);
}

} // namespace

uint64_t SolidSettingsKey()
{
    uint64_t h = Hash(sys.partColor, sizeof sys.partColor);
    h = Hash(&sys.showAllHoles, sizeof sys.showAllHoles, h);
    return Hash(&sys.vertexGap, sizeof sys.vertexGap, h);
}

struct CSolidInputKeys::State {
    CTower& tower;
    char savedVersion[sizeof(CTower::m_sVersion)];

    template <class T> uint64_t Record(T& object)
    {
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
        auto [at, added] = bolts.try_emplace(&bolt, 0);
        if (added)
            at->second = Record(bolt);
        return at->second;
    }

    // The records of the bolts of a list, in its order.
    uint64_t Bolts(uint64_t h, CLsRefList* list)
    {
        if (!list)
            return Mix(h, 0);
        for (CLsRef& ref : *list)
            h = Mix(h, ref.pLs ? BoltRecord(*ref.pLs) : 0);
        return h;
    }
};

CSolidInputKeys::CSolidInputKeys(CTower& tower) : m_state(new State { tower, {}, {} })
{
    m_state->bolts.reserve(size_t(tower.Ls.GetNodeNum()));
    std::memcpy(m_state->savedVersion, tower.m_sVersion, sizeof m_state->savedVersion);
    std::snprintf(tower.m_sVersion, sizeof tower.m_sVersion, "%s", CVekDoc::kFileVersion);
}

CSolidInputKeys::~CSolidInputKeys()
{
    std::memcpy(m_state->tower.m_sVersion, m_state->savedVersion, sizeof m_state->savedVersion);
}

uint64_t CSolidInputKeys::Of(CJgPart& jg)
{
    return m_state->Bolts(m_state->Record(jg), jg.lsRefList);
}

uint64_t CSolidInputKeys::Of(CHuoQuJgPart& bent)
{
    uint64_t h = m_state->Record(bent);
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
    double head[2] = { 0, 0 };
    const int inLibrary = GetLsHeadSize(bolt.GetDiameter(), &head[0], &head[1]);
    uint64_t h = Hash(head, sizeof head, m_state->BoltRecord(bolt));
    return Mix(h, uint64_t(inLibrary));
}
