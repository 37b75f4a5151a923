// Calculation modules: the module record, the obsolete record of old files, the leg tests and the used legs.
#include "model/tower/tower.h"
#include "model/base/record_finite.h"

#include "model/base/bitword.h"
#include "model/base/record_helpers.h"
#include "model/base/version.h"

#include <bit>
#include <cstring>

namespace {

// Byte count of a stored module up to the active legs, in the order Serialize writes them: handle,
// number, 50 bytes of name, body number and four leg sets, 78 in all. The active legs add 8, so a
// full record takes 86. A change to the record must be made here too.
constexpr uint64_t kModuleBytesBeforeLegs = 4 + 4 + 50 + 4 + 4 * 4;
constexpr uint64_t kActiveLegBytes = 4 * 2;

// Quadrant of a point: 1 x >= 0, y >= 0; 2 x <= 0, y >= 0; 3 x >= 0, y <= 0; 4 otherwise.
int QuadOfPoint(const f3dPoint& p)
{
    // The ranges share the axes and the first match wins, so (0, 5) gives 1, (-5, 0) gives 2 and
    // (0, -5) gives 3.
    if (p.x >= 0 && p.y >= 0)
        return 1;
    if (p.x <= 0 && p.y >= 0)
        return 2;
    if (p.x >= 0 && p.y <= 0)
        return 3;
    return 4;
}

// Quadrant of a member from both end points; a member across quadrants counts as quadrant 1.
int QuadOfEnds(const f3dPoint& s, const f3dPoint& e)
{
    // The tolerance lets an end a hair over an axis still count: (-5, 0) to (-2, -1e-12) is
    // quadrant 2. The first test needs none, because whatever fails every test ends as quadrant 1
    // anyway.
    constexpr double eps = 1e-9;
    if (s.x >= 0 && s.y >= 0 && e.x >= 0 && e.y >= 0)
        return 1;
    if (s.x <= eps && s.y >= -eps && e.x <= eps && e.y >= -eps)
        return 2;
    if (s.x >= -eps && s.y <= eps && e.x >= -eps && e.y <= eps)
        return 3;
    if (s.x <= eps && s.y <= eps && e.x <= eps && e.y <= eps)
        return 4;
    return 1;
}

// The rod's quadrant from its end nodes; a bent angle from the start of its first segment and
// the end of its last. A rod without both end nodes counts as quadrant 1.
int QuadOfRod(CTower* tower, CPart* rod)
{
    CNode* start = nullptr;
    CNode* end = nullptr;
    CJgPart* jg = tower ? tower->Jg.FromHandle(rod->handle) : nullptr;
    if (!jg && tower)
        jg = tower->GroupJg.FromHandle(rod->handle);
    // Comparing pointers makes sure that the object found is this very rod and not another one
    // carrying the same handle.
    if (jg == rod) {
        start = jg->startNode;
        end = jg->endNode;
    } else if (CHuoQuJgPart* bent = tower ? tower->HuoQuJg.FromHandle(rod->handle) : nullptr; bent == rod) {
        // An empty segment list or a null segment leaves the node null, which ends as quadrant 1.
        CJgPart* first = bent->segList.GetNodeNum() > 0 ? *bent->segList.GetByIndex(0) : nullptr;
        CJgPart* last = bent->segList.GetNodeNum() > 0
            ? *bent->segList.GetByIndex(bent->segList.GetNodeNum() - 1)
            : nullptr;
        start = first ? first->startNode : nullptr;
        end = last ? last->endNode : nullptr;
    }
    if (!start || !end)
        return 1;
    return QuadOfEnds(start->pos, end->pos);
}

} // namespace

void CTowerModule::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    // Storing writes the active legs every time; only loading depends on the file version.
    if (!io.loading) {
        ar.WriteUInt32(handle);
        ar.WriteInt32(number);
        WriteTextField(ar, name, sizeof(name), kTowerTextWidth);
        ar.WriteUInt32(cfgWord);
        for (int32_t set : legSets)
            ar.WriteInt32(set);
        for (int16_t leg : activeLegs)
            ar.WriteInt16(leg);
        return;
    }
    const bool hasLegs = io.From("1.00.00.44");
    RequireRecordBytes(ar, 1, kModuleBytesBeforeLegs + (hasLegs ? kActiveLegBytes : 0), "计算模块");
    // Everything is read before anything changes, so a damaged record changes nothing.
    const uint32_t h = ar.ReadUInt32();
    const int32_t no = ar.ReadInt32();
    char text[sizeof(name)] = {};
    ReadTextField(ar, text, sizeof(text), kTowerTextWidth);
    const uint32_t body = ar.ReadUInt32();
    int32_t sets[4];
    for (int32_t& set : sets)
        set = ar.ReadInt32();
    // Starts from the present values, so a file without active legs leaves them unchanged.
    int16_t legs[4] = { activeLegs[0], activeLegs[1], activeLegs[2], activeLegs[3] };
    if (hasLegs) {
        for (int16_t& leg : legs)
            leg = ar.ReadInt16();
    }

    CTower* tower = CTower::GetCurTower();
    bool renamed = false;
    if (tower) {
        // A module already in the tower's list gets its new handle through that list; one outside
        // it takes the handle directly below.
        for (CTowerModule& m : tower->Module) {
            if (&m == this) {
                tower->Module.SetHandle(this, h);
                renamed = true;
                break;
            }
        }
    }
    if (!renamed)
        handle = h;
    number = no;
    std::memcpy(name, text, sizeof(name));
    cfgWord = body;
    std::memcpy(legSets, sets, sizeof(legSets));
    std::memcpy(activeLegs, legs, sizeof(activeLegs));
    if (tower) {
        if (CNoPool* pool = tower->NoPool.FindPool(NO_POOL_MODULE))
            pool->SetNoState(number, 1);
    }
}

bool CTowerModule::IsPartInModule(CPart* part, uint32_t legWord)
{
    if (!part)
        return false;
    if (legWord == 0)
        legWord = part->cfgWord;
    int quad = 0;
    if (part->partType == PART_TYPE_NODE)
        quad = QuadOfPoint(static_cast<CNode*>(part)->pos);
    else if (part->partType == PART_TYPE_ROD)
        quad = QuadOfRod(CTower::GetCurTower(), part);
    else
        return false;
    // The quadrant is 1 to 4 here, hence the minus one. A leg node at (-3, 4) lies in quadrant 2
    // and is tested against activeLegs[1].
    if (*part->GetLayerChar(0) == 'L')
        return (legWord & NumToBit(activeLegs[quad - 1])) != 0;
    // The module's own word is a plain number and must be turned into a bit, while the part's word
    // is already a set of bits.
    return (legWord & NumToBit(GetBodyNo())) != 0;
}

void CObsoleteRecord::Serialize(CArchive& ar)
{
    if (!ar.IsLoading() || CompareFileVersion("1.00.00.21") < 0)
        return;
    const bool hasHandle = CompareFileVersion("1.00.00.22") >= 0;
    // The 14 integers are the 4 kept and the 10 skipped below, giving 164 bytes, or 168 with the
    // handle.
    RequireRecordBytes(ar, 1, (hasHandle ? 4 : 0) + 100 + 8 + 14 * 4, "旧记录");
    if (hasHandle)
        handle = ar.ReadUInt32();
    ReadTextField(ar, text, sizeof(text), 100);
    value = ReadRecordDouble(ar);
    ar.Skip(2 * 4);
    keptA[0] = ar.ReadInt32();
    keptA[1] = ar.ReadInt32();
    ar.Skip(5 * 4);
    keptB[0] = ar.ReadInt32();
    keptB[1] = ar.ReadInt32();
    ar.Skip(3 * 4);
}

int32_t CTower::CalUsedLegWord()
{
    // Starting from zero drops the legs of parts since removed. Words 0011 and 0110 (binary)
    // combine to 0111, and 3 is returned.
    m_dwUsedLegWord = 0;
    for (const CJgPart& jg : Jg)
        m_dwUsedLegWord |= jg.cfgWord;
    for (const CNode& node : Node)
        m_dwUsedLegWord |= node.cfgWord;
    return std::popcount(m_dwUsedLegWord);
}
