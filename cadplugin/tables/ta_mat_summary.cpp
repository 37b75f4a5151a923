// Gathering the tower's material summary: the sizes of each group, sorted, then one walk over
// nodes, angles and supplementary parts that adds every part's weight by segment and module.
#include "cadplugin/tables/ta_mat_summary.h"

#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/tables/segment_bom.h"
#include "cadplugin/tables/table_walks.h"
#include "model/base/bitword.h"
#include "model/base/nopool.h"
#include "model/library/library_lookup.h"
#include "model/tower/part_size.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kModulePoolKey = 1000000;

CString PlateThickSize(int thick) { return FormatText("-%d", thick); }

// The part of a supplementary plate's size before the first "X": "-10X200" gives "-10".
CString BeforeX(const char* size)
{
    // Without an upper-case X the whole text is the size.
    const char* x = std::strchr(size, 'X');
    return CString(std::string(size, x ? size_t(x - size) : std::strlen(size)));
}

// The length is rounded to whole units, so a diameter of 20 and a length of 64.8 give "M20X65".
// GatherSizes and TallyBolts both build the text here, which is what lets a bolt find its row
// again.
CString BoltSize(const CLsPart& bolt) { return FormatText("M%dX%.0f", bolt.diameter, bolt.validLen); }
CString WasherSize(const CLsPart& bolt) { return WasherSizeText(int(bolt.gasket.thick), bolt.diameter); }
// Gasket type 0 with a positive count means loose washers. Type 1 is handled in TallyBolts as a
// pad plate and gives no washer row.
bool HasWashers(const CLsPart& bolt) { return bolt.gasket.gasketType == 0 && bolt.gasket.count > 0; }

int SupplementGroup(const CSupplementPart& part)
{
    // Kind 0 is an angle, 1 a plate, and any other value falls among the other parts. The Q345
    // group only names the kind; SteelGroup then moves it to the part's own grade.
    const int kind = part.part_kind == 0 ? kQ345Angles : part.part_kind == 1 ? kQ345Plates : kQ345Others;
    return SteelGroup(kind, part.cMaterial);
}

// One piece of a part: the weight every bill gives it (its printed weight), times its counting
// factor ("统材系数"), as the part rows of the program's tables and PartBOM count it.
double PartWeight(double pieceWeight, int32_t factor) { return PiecesWeight(pieceWeight, factor); }

CString SupplementSize(const CSupplementPart& part)
{
    return part.part_kind == 1 ? BeforeX(part.sizeText) : CString(part.sizeText);
}

} // namespace

CString SummaryAngleSize(double wide, double thick) { return FormatText("L%.0fX%.0f", wide, thick); }

int BoltGroupOfGrade(const char* grade)
{
    if (std::strcmp(grade, "4.8") == 0)
        return kBolts48;
    if (std::strcmp(grade, "5.8") == 0)
        return kBolts58;
    if (std::strcmp(grade, "6.8") == 0)
        return kBolts68;
    if (std::strcmp(grade, "8.8") == 0)
        return kBolts88;
    return kBoltsOther;
}

int SteelGroup(int q345Group, char material)
{
    const int base = q345Group == kQ345Angles ? 0 : q345Group == kQ345Plates ? 1 : 2;
    // Letter S selects the Q235 group and G the Q390 group. Any other letter lands in Q345, so a
    // part is never left without a group.
    switch (SteelGradeOf(material).letter) {
    case 'S': return base == 0 ? kQ235Angles : base == 1 ? kQ235Plates : kQ235Others;
    case 'G': return base == 0 ? kQ390Angles : base == 1 ? kQ390Plates : kQ390Others;
    default: return base == 0 ? kQ345Angles : base == 1 ? kQ345Plates : kQ345Others;
    }
}

// Negative counts are clamped to 0, since converting them to size_t would ask for an enormous
// vector.
CMatTally::CMatTally(int segments, int modules, const char* size, const char* grade)
    : m_seg(size_t(std::max(segments, 0)), 0.0)
    , m_module(size_t(std::max(modules, 0)), 0.0)
    , m_grade(grade ? grade : "")
{
    CopyField(m_size, sizeof(m_size), size);
}

void CMatTally::AddSegWeight(int index, double weight)
{
    if (index >= 0 && index < static_cast<int>(m_seg.size()))
        m_seg[size_t(index)] += weight;
}

// Takes a 0-based position while GetModuleWeight takes a 1-based one: a weight added at position 0
// is read back at 1.
void CMatTally::AddModuleWeight(int position, double weight)
{
    if (position >= 0 && position < static_cast<int>(m_module.size()))
        m_module[size_t(position)] += weight;
}

double CMatTally::GetSegWeight(int index) const
{
    return index >= 0 && index < static_cast<int>(m_seg.size()) ? m_seg[size_t(index)] : 0.0;
}

// Every module counts: the old limit of 32 module columns with weights is gone.
double CMatTally::GetModuleWeight(int position) const
{
    return position >= 1 && position <= static_cast<int>(m_module.size()) ? m_module[size_t(position - 1)] : 0.0;
}

// The key under which a size is gathered and later found again by Add, so both have to pass the
// same group, size and grade. Only kBoltsOther puts the grade in the key, which keeps M20X65 of
// grade 10.9 and of grade 12.9 in separate rows.
std::string CTaMatSummary::Key(int group, const char* size, const char* grade) const
{
    if (group == kWashers)
        return std::string(size);
    return group == kBoltsOther ? UpperKey(grade) + "|" + UpperKey(size) : UpperKey(size);
}

void CTaMatSummary::AddSize(int group, const CString& size, const char* grade)
{
    Group& g = m_groups[size_t(group)];
    // The first spelling met becomes the printed one; later sizes with the same key are dropped.
    // sizes and grades grow together so that their indexes match.
    if (g.keys.insert(Key(group, size, grade)).second) {
        g.sizes.push_back(size);
        g.grades.emplace_back(group == kBoltsOther ? grade : "");
    }
}

// Collects the used module numbers, then runs three steps that depend on each other: the sizes
// decide the tallies, and the tallies must exist before any weight can be added.
int CTaMatSummary::Build()
{
    m_segCount = m_tower.m_nSegNum;
    m_moduleNumbers.clear();
    m_modulePosition.clear();
    if (CNoPool* pool = m_tower.NoPool.FindPool(kModulePoolKey))
        for (int32_t n = GetFirstUsedNo(*pool); n > 0; n = GetNextUsedNo(*pool)) {
            // The position is the count before the push, so the first used number gets 0. It is
            // the index used for module weights and for the table's module columns.
            m_modulePosition.emplace(n, static_cast<int>(m_moduleNumbers.size()));
            m_moduleNumbers.push_back(n);
        }
    // Without segments or used modules there would be no columns to fill. A missing pool ends here
    // too, since the list then stays empty.
    if (m_segCount <= 0 || m_moduleNumbers.empty())
        return 0;
    return RunShowingErrors([this] {
        GatherSizes();
        MakeTallies();
        TallyAll();
    }) ? 1 : 0;
}

void CTaMatSummary::GatherSizes()
{
    // TallyAll skips angles by the same flags. A size not gathered in this method has no row, and
    // Add then drops its weight.
    for (CJgPart& jg : m_tower.Jg)
        if (!jg.isVirtual && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT)))
            AddSize(SteelGroup(kQ345Angles, jg.material), SummaryAngleSize(jg.wingWide, jg.wingThick));
    // A plate with fewer than three vertices encloses no area; TallyPlate applies the same limit
    // before adding its weight.
    for (CPlankPart& plate : m_tower.Plank)
        if (plate.vertexList.GetNodeNum() >= 3)
            AddSize(SteelGroup(kQ345Plates, plate.material), PlateThickSize(plate.GetThick()));
    for (CSupplementPart& part : m_tower.SupplementPart)
        AddSize(SupplementGroup(part), SupplementSize(part));
    for (CLsPart& bolt : m_tower.Ls) {
        if (bolt.footAnchor)
            continue;
        // A step bolt goes into its own group whatever its grade, and its washers are not listed.
        // TallyBolts branches in the same order.
        if (bolt.footNail) {
            AddSize(kStepBolts, BoltSize(bolt));
            continue;
        }
        AddSize(BoltGroupOfGrade(bolt.grade), BoltSize(bolt), bolt.grade);
        if (HasWashers(bolt))
            AddSize(kWashers, WasherSize(bolt));
    }
}

void CTaMatSummary::MakeTallies()
{
    for (int group = 0; group < kMatGroupCount; ++group) {
        Group& g = m_groups[size_t(group)];
        // True for the groups whose size text carries two measures, such as "L100X8" or "M20X65",
        // and false for plates and other parts.
        const bool two = !((group >= kQ345Plates && group <= kQ235Others) || group == kQ390Plates || group == kQ390Others);
        std::vector<int> order;
        // Sorts g.sizes in place and reports where each entry stood before. The grades are brought
        // into the new order through that list, so below here the local grades match g.sizes, and
        // g.grades no longer does.
        SortGuiGeStrArray(g.sizes, two ? 1 : 0, &order);
        std::vector<std::string> grades;
        for (int k : order)
            grades.push_back(g.grades[size_t(k)]);
        // Bolts of other grades: by grade, each grade's sizes in the order of the sort.
        std::vector<size_t> rows(g.sizes.size());
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = i;
        // In the groups other than kBoltsOther all grades are empty, so the stable sort changes
        // nothing. Grades compare as text, which puts "10.9" before "9.8".
        std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) { return grades[a] < grades[b]; });
        auto& tallies = m_tallies[size_t(group)];
        tallies.clear();
        for (size_t i : rows) {
            // tallies.size() is the index of the tally appended by the next statement, so the two
            // must stay in this order.
            g.index.emplace(Key(group, g.sizes[i], grades[i].c_str()), tallies.size());
            tallies.emplace_back(m_segCount, static_cast<int>(m_moduleNumbers.size()), g.sizes[i].GetString(),
                                 grades[i].c_str());
        }
    }
}

CTaMatSummary::Modules CTaMatSummary::ModulesOf(CPart* part, uint32_t legWord)
{
    Modules modules;
    for (CTowerModule& module : m_tower.Module)
        if (module.IsPartInModule(part, legWord))
            if (auto it = m_modulePosition.find(module.number); it != m_modulePosition.end())
                modules.push_back(it->second);
    return modules;
}

// A part reached twice (a plate named by a node and attached to an angle, a bolt through two
// parts) is one piece: its weight counts once by segment and once in each of its modules.
bool CTaMatSummary::FirstMeeting(const void* part, const Modules& modules, Modules& fresh)
{
    fresh.clear();
    // emplace leaves an existing entry alone. A part first met with modules {0, 1} returns true
    // and is credited to both. Met again with {1, 2} it returns false with fresh = {2}, so only
    // module 2 is still to be credited, and a third such meeting gives an empty fresh.
    auto [it, first] = m_met.emplace(part, modules);
    if (first)
        return true;
    for (int m : modules)
        if (std::find(it->second.begin(), it->second.end(), m) == it->second.end()) {
            fresh.push_back(m);
            it->second.push_back(m);
        }
    return false;
}

// Adds one weight to a size's row: to the segment only when `segment` is set, which callers do on
// the first meeting, and to each module given. A size without a row is passed over silently.
void CTaMatSummary::Add(int group, const char* size, int32_t segNo, const Modules& modules, double weight, bool segment,
                        const char* grade)
{
    const Group& g = m_groups[size_t(group)];
    auto it = g.index.find(Key(group, size, grade));
    if (it == g.index.end())
        return;
    CMatTally& tally = m_tallies[size_t(group)][it->second];
    // Segment numbers start at 1, so number 3 goes to index 2. Numbers below 1 are counted in the
    // first segment, and AddSegWeight ignores those beyond the last.
    if (segment)
        tally.AddSegWeight(segNo < 1 ? 0 : segNo - 1, weight);
    for (int m : modules)
        tally.AddModuleWeight(m, weight);
}

void CTaMatSummary::TallyAll()
{
    m_met.clear();
    m_boltSegment.clear();
    // Every part and bolt is met at least once: room for them all at once instead of rehashing the
    // table as it grows.
    m_met.reserve(size_t(m_tower.Jg.GetNodeNum()) + size_t(m_tower.HuoQuJg.GetNodeNum()) +
                  size_t(m_tower.Plank.GetNodeNum()) + size_t(m_tower.Ls.GetNodeNum()));
    // Filled before any part is walked, because TallyAngle consults it to recognise the segments
    // of bent angles.
    m_bentOf.clear();
    for (CHuoQuJgPart& bent : m_tower.HuoQuJg)
        for (CJgPart* seg : bent.segList)
            if (seg)
                m_bentOf.emplace(seg, &bent);
    // Nodes come before the angles, and the first meeting fixes the segment. Plates and bolts
    // reached through a node therefore take the segment of its link record, not that of an angle
    // they also touch.
    for (CNode& node : m_tower.Node) {
        const Modules nodeModules = ModulesOf(&node, 0);
        if (node.shortJgList)
            for (uint32_t h : *node.shortJgList)
                if (CRodPart* rod = m_tower.FromRodHandle(h))
                    TallyRod(*rod, node.linkRec.segNo, nodeModules);
        // The chain starts with the record embedded in the node. Each record has its own segment
        // and leg word, so the modules are worked out anew for each one.
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            const Modules modules = ModulesOf(&node, rec->cfgWord);
            auto plate = [&](CPlankPart& p) { TallyPlate(p, rec->segNo, modules); };
            ForEachHeldPlate(m_tower, *rec, plate);
            ForEachJointPart(m_tower, *rec, true, [&](CRodPart& rod) { TallyRod(rod, rec->segNo, modules); }, plate);
            ForEachFootPlate(m_tower, *rec, plate);
        }
    }
    // Angles already met through a node come by again here, but only modules they were not yet
    // credited to still add weight.
    for (CJgPart& jg : m_tower.Jg)
        if (!jg.isVirtual && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT)) && jg.startNode && jg.endNode)
            TallyRod(jg, jg.segNo, ModulesOf(&jg, 0));
    for (CGroupJgPart& group : m_tower.GroupJg)
        TallyAttachedPlates(group, group.segNo, ModulesOf(&group, 0));
    // Supplementary parts hang on no node or angle, so each is added once straight from its list
    // without FirstMeeting. Their modules come from the bits of cfgWord: 4 pieces of 2.5 kg add 10
    // kg to the segment and 10 kg to each module whose body number is set.
    for (CSupplementPart& part : m_tower.SupplementPart) {
        Modules modules;
        for (CTowerModule& module : m_tower.Module)
            if (part.cfgWord & NumToBit(module.GetBodyNo()))
                if (auto it = m_modulePosition.find(module.number); it != m_modulePosition.end())
                    modules.push_back(it->second);
        Add(SupplementGroup(part), SupplementSize(part), part.iSeg, modules, part.count * part.piece_weight, true);
    }
}

void CTaMatSummary::TallyRod(CRodPart& rod, int32_t segNo, const Modules& modules)
{
    // The part found by handle must also be the same object before the rod is treated as a bent
    // angle; all other rods are taken as plain angles.
    if (CHuoQuJgPart* bent = m_tower.HuoQuJg.FromHandle(rod.handle); bent == &rod) {
        TallyBentAngle(*bent, segNo, modules);
        return;
    }
    TallyAngle(static_cast<CJgPart&>(rod), segNo, modules);
}

// A bent angle weighs what its length before bending weighs, as the tables and its drawing give
// it; its segments are no pieces of their own.
void CTaMatSummary::TallyBentAngle(CHuoQuJgPart& bent, int32_t segNo, const Modules& modules)
{
    Modules fresh;
    const bool first = FirstMeeting(&bent, modules, fresh);
    if (!first && fresh.empty())
        return;
    CJgPart* const* head = bent.segList.GetFirst();
    // The grade is read from the first segment, and from the bent angle itself only when there is
    // no such segment.
    const char material = head && *head ? (*head)->material : bent.material;
    Add(SteelGroup(kQ345Angles, material), SummaryAngleSize(bent.wingWide, bent.wingThick), segNo,
        first ? modules : fresh, PartWeight(BentAngleSize(bent).weight, bent.statMatCoef), first);
    for (CJgPart* seg : bent.segList) {
        if (!seg)
            continue;
        Modules ignored;
        FirstMeeting(seg, modules, ignored);
        // The bolts and plates of the segments are walked with all the modules, not just the fresh
        // ones, because each of them has its own record in m_met.
        TallyBolts(seg->lsRefList, segNo, modules);
        TallyAttachedPlates(*seg, segNo, modules);
    }
}

void CTaMatSummary::TallyAngle(CJgPart& jg, int32_t segNo, const Modules& modules)
{
    // A group angle adds no weight itself. Its members are tallied one by one under the segment
    // and modules of the group, and values below 0x20 are not looked up as handles.
    if (jg.classFlags & JG_CLASS_GROUP) {
        for (uint32_t h : jg.sonJgHandle)
            if (h >= 0x20)
                if (CJgPart* son = m_tower.Jg.FromHandle(h))
                    TallyAngle(*son, segNo, modules);
        TallyAttachedPlates(jg, segNo, modules);
        return;
    }
    // Any segment leads to the whole bent angle, and FirstMeeting on that angle keeps several
    // segments from counting it more than once.
    if (auto it = m_bentOf.find(&jg); it != m_bentOf.end()) {
        TallyBentAngle(*it->second, segNo, modules);
        return;
    }
    Modules fresh;
    const bool first = FirstMeeting(&jg, modules, fresh);
    if (!first && fresh.empty())
        return;
    // Built on the first angle that needs it and then kept for the rest of the walk.
    if (!m_numbered)
        m_numbered.emplace(m_tower);
    // The weight comes from the angle that represents this one's number, while the size, grade and
    // counting factor are the angle's own.
    const double weight = PartWeight(AngleSize(m_numbered->Representative(jg)).weight, jg.statMatCoef);
    Add(SteelGroup(kQ345Angles, jg.material), SummaryAngleSize(jg.wingWide, jg.wingThick), segNo,
        first ? modules : fresh, weight, first);
    TallyBolts(jg.lsRefList, segNo, modules);
    TallyAttachedPlates(jg, segNo, modules);
}

void CTaMatSummary::TallyAttachedPlates(CJgPart& jg, int32_t segNo, const Modules& modules)
{
    ForEachPlateOf(m_tower, jg.attachPlankList, [&](CPlankPart& p) { TallyPlate(p, segNo, modules); });
}

void CTaMatSummary::TallyPlate(CPlankPart& plate, int32_t segNo, const Modules& modules)
{
    if (IsPadPlate(plate))
        segNo = plate.segNo;
    Modules fresh;
    const bool first = FirstMeeting(&plate, modules, fresh);
    // The order of the tests matters: a plate with nothing new to credit returns before the
    // insert. When the insert fails, the plate is already being walked further up the call chain,
    // and returning ends the attach cycle.
    if ((!first && fresh.empty()) || !m_plankPath.insert(&plate).second)
        return;
    // A plate without an outline adds no weight, but its bolts and attached plates are still
    // walked.
    if (plate.vertexList.GetNodeNum() >= 3)
        Add(SteelGroup(kQ345Plates, plate.material), PlateThickSize(plate.GetThick()), segNo,
            first ? modules : fresh, PartWeight(PlateSize(plate).weight, plate.statMatCoef), first);
    TallyBolts(plate.lsRefList, segNo, modules);
    ForEachPlateOf(m_tower, plate.attachPlankList, [&](CPlankPart& p) { TallyPlate(p, segNo, modules); });
    // Only the current path is remembered, so the plate can be walked again later for modules not
    // yet credited.
    m_plankPath.erase(&plate);
}

void CTaMatSummary::TallyBolts(CLsRefList* refs, int32_t segNo, const Modules& modules)
{
    if (!refs)
        return;
    for (const CLsRef& ref : *refs) {
        if (ref.rayNo == 0)
            continue;
        // The exception ends the whole tally, and Build then returns 0, so no partly filled
        // summary is drawn.
        if (!ref.pLs)
            throw CPtrException();
        CLsPart& bolt = *ref.pLs;
        if (bolt.nonStatHole || bolt.footAnchor) // anchor bolts are the foundation's, as in the program's tables
            continue;
        // The pad plate under the bolts hangs on no angle or plate of its own (it was left out of
        // the total): it is steel of its own segment, that of the parts its bolts pass, where the
        // bills, the part drawings and the structure drawings take it.
        if (bolt.gasket.gasketType == 1 && bolt.gasket.padHandle > 0x20 && bolt.gasket.padMaster != 0)
            if (CPlankPart* pad = m_tower.Plank.FromHandle(bolt.gasket.padHandle))
                TallyPlate(*pad, pad->segNo, modules);
        Modules fresh;
        const bool first = FirstMeeting(&bolt, modules, fresh);
        // Recorded on the first meeting only, together with the segment weight, so BoltSegment
        // names the segment that was really charged.
        if (first)
            m_boltSegment.emplace(&bolt, segNo);
        if (!first && fresh.empty())
            continue;
        const Modules& credited = first ? modules : fresh;
        const double weight = BoltPieceWeight(bolt);
        // Written as a negated comparison so that a NaN weight is reported as well as zero or a
        // negative one.
        if (!(weight > 0)) {
            const CString size = FormatText("%sM%dX%.0f%s", bolt.grade, bolt.diameter, bolt.validLen, bolt.doubleNut ? "双帽" : "");
            if (m_unweighedKeys.insert(size.Str()).second)
                m_unweighed.push_back(size);
        }
        if (bolt.footNail) {
            Add(kStepBolts, BoltSize(bolt), segNo, credited, weight, first);
            continue;
        }
        Add(BoltGroupOfGrade(bolt.grade), BoltSize(bolt), segNo, credited, weight, first, bolt.grade);
        // Washers are weighed apart from their bolt, as one washer's weight times the count, and
        // follow the bolt's segment, modules and first-meeting flag.
        if (HasWashers(bolt))
            Add(kWashers, WasherSize(bolt), segNo, credited, CalLsPadWeight(bolt.gasket.thick, bolt.diameter) * bolt.gasket.count,
                first);
    }
}
