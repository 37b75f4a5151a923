// Building the material summary: the walk over nodes, angles and supplementary parts, and the part rows.
#include "output/mat_summary.h"

#include "model/base/bitword.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Walks the tower and gathers angles, plates and supplementary parts into one row per part number,
// with piece counts per module, handing the bolts of angles and plates to AddPartBolts. The first
// part met under a number makes the row; later ones raise its count through MergeIntoRow. A part
// can be reached along several paths, so MetBefore keeps in m_credited the modules it was already
// counted in. m_partIndex maps the upper-case number to a position in m_parts and must be rebuilt
// by ReindexParts whenever rows move. The text functions turn the problems noted on the way into
// messages.
std::string UpperKey(const char* text)
{
    std::string key(text ? text : "");
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// Process code of an angle: 1 clear root, a last decimal digit 2 cut back.
void SetRootProcess(CPartSumRec& row, int32_t code)
{
    // Code 12 leaves 2 after the division and sets cutBack, as does -2 through abs, while 11 sets
    // nothing. Flags are only set here and not cleared, so a bent angle can gather them over its
    // segments.
    if (code == 1)
        row.clearRoot = 1;
    else if (std::abs(code) % 10 == 2)
        row.cutBack = 1;
}

// A part without a bolt list counts 0. The callers pass 0 as the diameter to get the number of all
// bolts.
int32_t LsCountOf(CLsRefList* refs, int16_t d) { return refs ? refs->GetLsCount(d) : 0; }

// Width, thickness, length and weights as every document gives them.
void TakeSize(CPartSumRec& row, const CPartSize& size)
{
    row.width = size.width;
    row.thick = size.thick;
    row.length = size.length;
    row.weight = size.weight;
    row.netWeight = size.netWeight;
    row.area = size.area;
}

} // namespace

CMatSummary::CMatSummary(CTower& tower) : m_tower(tower) {}

const char* MaterialName(char letter) { return SteelGradeOf(letter).name; }

// The angle between the wings is given as its difference from 90, with 2 degrees of tolerance:
// 93.5 gives an opening of 3.5, 85 a closing of 5, and 92 or 88 no text.
CString OpenCloseText(const CPartSumRec& row)
{
    if (row.kind != SUM_KIND_ANGLE)
        return CString();
    if (row.wingAngle - 90 > 2)
        return FormatText("开角%.1f°", row.wingAngle - 90);
    if (90 - row.wingAngle > 2)
        return FormatText("合角%.1f°", 90 - row.wingAngle);
    return CString();
}

CString UnnumberedPartsText(const CMatSummary& summary)
{
    if (summary.UnnumberedParts() == 0)
        return CString();
    return FormatText("没有构件编号,请先进行构件编号\n(有%d个构件没有构件编号)", summary.UnnumberedParts());
}

CString UnweighedPartsText(const CMatSummary& summary)
{
    const std::vector<CString>& parts = summary.UnweighedParts();
    if (parts.empty())
        return CString();
    constexpr size_t kListed = 30;
    CString text = "角钢规格库中没有以下构件的规格(或其理论重量),材料表中按0kg计:\n";
    for (size_t i = 0; i < parts.size() && i < kListed; ++i)
        text += parts[i] + "\n";
    // The list stops after 30 parts. With 35 parts, 30 lines are followed by one that gives the
    // total of 35.
    if (parts.size() > kListed)
        text.AppendFormat("……共%d个\n", static_cast<int>(parts.size()));
    text += "请在角钢规格库中补上这些规格";
    return text;
}

CString PartTablesRefusal(const CMatSummary& summary)
{
    // Missing numbers are reported before clashes, so a summary with both gives only the first
    // message.
    if (CString unnumbered = UnnumberedPartsText(summary); !unnumbered.IsEmpty())
        return unnumbered;
    return summary.NoClashes().Text("以下构件编号下有尺寸不同的构件,一个编号只能列出一种构件,没有生成材料表:");
}

bool CMatSummary::Build(bool segSplit)
{
    // Set before the walk, because AddBolt and AddWashers read it for their row keys.
    m_segSplit = segSplit;
    m_unnumbered = 0;
    m_unweighed.clear();
    m_unweighedKeys.clear();
    m_unknownBolts.clear();
    m_unweighedParts.clear();
    m_clashes = CPartNoClashes(m_tower);
    // AddJgRow asks m_numbered which angle stands for a number, so it must be filled from the
    // tower before the walk starts.
    m_numbered = CNumberedAngles(m_tower);
    m_unknownGrades = CUnknownGrades();
    m_towerModules.clear();
    m_moduleNames.clear();
    // Room for a row of every part and a count of every bolt: the walk then never moves its rows
    // or rebuilds its indexes as they grow.
    const size_t parts = size_t(m_tower.Jg.GetNodeNum()) + size_t(m_tower.HuoQuJg.GetNodeNum())
        + size_t(m_tower.Plank.GetNodeNum()) + size_t(m_tower.SupplementPart.GetNodeNum());
    m_parts.reserve(parts);
    m_partIndex.reserve(parts);
    m_credited.reserve(parts);
    m_boltModules.reserve(size_t(m_tower.Ls.GetNodeNum()));
    for (CTowerModule& module : m_tower.Module) {
        m_towerModules.push_back(&module);
        // Filled before the walk, because bolt rows copy the module name when they are made. If
        // two modules have the same number, the first name stays.
        m_moduleNames.emplace(module.number, CString(module.name));
    }
    // The order decides what a row shows. Plates and bolts reached from a node take the segment
    // given there, the later pass over the angles adds only what is still uncounted, and
    // supplementary parts join rows that already exist.
    SumNodeParts();
    SumJgParts();
    SumSupplementParts();
    // Module entries arise during the walk, when a part is first counted in them, so their names
    // can only be filled in afterwards.
    for (CModuleSumRec& entry : m_modules) {
        auto it = m_moduleNames.find(entry.number);
        if (it != m_moduleNames.end())
            entry.name = it->second;
    }
    return true;
}

// Returns the module numbers in the tower's module order. A zero word is passed for whole parts
// and nodes, and the configuration word of a link record for what hangs on that record.
CMatSummary::ModuleList CMatSummary::ModulesOf(CPart* part, uint32_t legWord)
{
    ModuleList modules;
    for (CTowerModule* module : m_towerModules) {
        if (module->IsPartInModule(part, legWord))
            modules.push_back(module->number);
    }
    return modules;
}

CString CMatSummary::ModuleText(const ModuleList& modules)
{
    CString text;
    // Modules 1, 2 and 5 give "1,2,5"; an empty list gives an empty text.
    for (size_t i = 0; i < modules.size(); ++i)
        text.AppendFormat(i == 0 ? "%d" : ",%d", modules[i]);
    return text;
}

void CMatSummary::SumNodeParts()
{
    for (CNode& node : m_tower.Node) {
        // The short rods belong to the node as a whole and use these modules. Each link record
        // below works out its own, since its configuration word can narrow or change them.
        const ModuleList nodeModules = ModulesOf(&node, 0);
        if (node.shortJgList) {
            for (uint32_t h : *node.shortJgList) {
                if (CRodPart* rod = m_tower.FromRodHandle(h))
                    AddRodRow(rod, node.linkRec.segNo, nodeModules);
            }
        }
        // The first record is a member of the node itself and the others are chained behind it, so
        // there is at least one pass.
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            const ModuleList modules = ModulesOf(&node, rec->cfgWord);
            for (uint32_t h : rec->plankHandle) {
                if (h > 32) {
                    if (CPlankPart* plate = m_tower.Plank.FromHandle(h))
                        AddPlankRow(plate, rec->segNo, modules);
                }
            }
            if (rec->jointHandle > 32) {
                if (CJoint* joint = m_tower.Joint.FromHandle(rec->jointHandle)) {
                    for (const CJointPartKey& key : joint->plankList) {
                        if (CPlankPart* plate = m_tower.Plank.FromHandle(key.handle))
                            AddPlankRow(plate, rec->segNo, modules);
                    }
                    for (const CJointPartKey& key : joint->jgList) {
                        if (CRodPart* rod = m_tower.FromRodHandle(key.handle))
                            AddRodRow(rod, rec->segNo, modules);
                    }
                }
            }
            if (rec->footHandle > 32) {
                if (CFootPlank* foot = m_tower.Foot.FromHandle(rec->footHandle)) {
                    for (uint32_t h : foot->plankList) {
                        if (CPlankPart* plate = m_tower.Plank.FromHandle(h))
                            AddPlankRow(plate, rec->segNo, modules);
                    }
                }
            }
        }
    }
}

void CMatSummary::SumJgParts()
{
    for (CJgPart& jg : m_tower.Jg) {
        // Angles skipped here get no row from this loop, but can still be reached through a node
        // or a combined angle.
        if (jg.isVirtual || (jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT | JG_CLASS_SEGMENT)) ||
            !jg.startNode || !jg.endNode)
            continue;
        AddRodRow(&jg, jg.segNo, ModulesOf(&jg, 0));
    }
    for (CHuoQuJgPart& bent : m_tower.HuoQuJg) {
        // A bent angle needs at least two segments to be taken here, which also makes reading the
        // first list entry below valid.
        if (bent.segList.GetNodeNum() <= 1)
            continue;
        CJgPart* first = *bent.segList.begin();
        // The first segment stands for the whole bent angle in segment and modules; if it is null,
        // this loop passes the angle over.
        if (first)
            AddHuoQuJgRow(&bent, first->segNo, ModulesOf(first, 0));
    }
    // Only the plates attached to the combined angle are added here. Those already counted through
    // a node are dropped by AddPlankRow.
    for (CGroupJgPart& group : m_tower.GroupJg)
        AddAttachedPlanks(&group, group.segNo, ModulesOf(&group, 0));
}

void CMatSummary::SumSupplementParts()
{
    for (CSupplementPart& part : m_tower.SupplementPart) {
        ModuleList modules;
        for (CTowerModule* module : m_towerModules) {
            // The module is chosen by the bit of its body number, but recorded under its module
            // number, as everywhere else in the summary.
            if (part.cfgWord & NumToBit(module->GetBodyNo()))
                modules.push_back(module->number);
        }
        NoteNumber(part.sPartNo);
        // If the number already has a row, only count, modules and possibly notes are taken over.
        // The size and weight of the supplementary part are then not used.
        if (MergeIntoRow(part.sPartNo, part.count, part.Notes(), modules))
            continue;
        const uint8_t kind = part.part_kind == 0 ? SUM_KIND_ANGLE : part.part_kind == 1 ? SUM_KIND_PLATE : SUM_KIND_OTHER;
        CPartSumRec& row = NewRow(part.sPartNo, kind, part.count, part.iSeg, modules);
        row.sizeText = part.sizeText;
        row.material = SteelGradeOf(part.cMaterial).letter;
        m_unknownGrades.Note(part.sPartNo, part.cMaterial);
        row.length = part.length;
        row.weight = row.netWeight = part.piece_weight;
        row.notes = part.Notes();
    }
}

void CMatSummary::AddRodRow(CRodPart* rod, int32_t segNo, const ModuleList& modules)
{
    // Handles are looked up in the bent angles first, and comparing pointers makes sure the object
    // found is this very rod. Anything else is treated as a CJgPart by the cast below.
    if (CHuoQuJgPart* bent = m_tower.HuoQuJg.FromHandle(rod->handle); bent == rod) {
        AddHuoQuJgRow(bent, segNo, modules);
        return;
    }
    CJgPart* jg = static_cast<CJgPart*>(rod);
    if (!(jg->classFlags & JG_CLASS_GROUP)) {
        AddJgRow(jg, segNo, modules);
        return;
    }
    // A combined angle has no row of its own: its sub-angles and its plates have.
    for (uint32_t h : jg->sonJgHandle) {
        if (h < kFirstHandle)
            continue;
        if (CJgPart* son = m_tower.Jg.FromHandle(h))
            AddRodRow(son, segNo, modules);
    }
    AddAttachedPlanks(jg, segNo, modules);
}

void CMatSummary::AddJgRow(CJgPart* jg, int32_t segNo, const ModuleList& modules)
{
    ModuleList fresh;
    // Three cases follow: first meeting, met again with new modules, and met again with nothing
    // new. Only the last one stops here.
    const bool again = MetBefore(jg, modules, fresh);
    if (again && fresh.empty())
        return;
    // The full module list can be passed even on a second meeting, because AddPartBolts remembers
    // each bolt and module pair.
    AddPartBolts(jg->lsRefList, segNo, modules);
    if (!again)
        NoteNumber(jg->partNo);
    if (again)
        CreditModules(jg->partNo, fresh, jg->statMatCoef);
    else if (!MergeIntoRow(jg->partNo, jg->statMatCoef, jg->Notes(), modules)) {
        // The row takes the angle's own segment, while its bolts and plates take the segment given
        // by the caller.
        CPartSumRec& row = NewRow(jg->partNo, SUM_KIND_ANGLE, jg->statMatCoef, jg->segNo, modules);
        // The row gives the angle that stands for the number, whichever of its angles came first.
        CJgPart& shown = m_numbered.Representative(*jg);
        TakeSize(row, AngleSize(shown));
        row.sizeText.Format("L%.f*%.f", row.width, row.thick);
        // The row stays in the table with a weight of 0 and is named in UnweighedPartsText.
        if (!(row.weight > 0))
            m_unweighedParts.push_back(FormatText("%s(%s)", jg->partNo, row.sizeText.GetString()));
        row.material = SteelGradeOf(jg->material).letter;
        m_unknownGrades.Note(jg->partNo, jg->material);
        const int32_t all = LsCountOf(shown.lsRefList, 0);
        row.lsCount[0] = LsCountOf(shown.lsRefList, 16);
        row.lsCount[1] = LsCountOf(shown.lsRefList, 20);
        row.lsCount[2] = LsCountOf(shown.lsRefList, 24);
        // The last column takes all other diameters. With 10 bolts, of which 4 are M16, 3 are M20
        // and 1 is M24, it holds 2.
        row.lsCount[3] = all - row.lsCount[0] - row.lsCount[1] - row.lsCount[2];
        row.bent = (shown.startBent || shown.endBent) ? 1 : 0;
        row.cutAngle = shown.IsCutAngleOrWing() ? 1 : 0;
        row.wingAngle = shown.GetDecWingAngle();
        SetRootProcess(row, shown.rootProcess);
        // The same 2 degree tolerance as in OpenCloseText, so flag and text agree for a straight
        // angle.
        row.openClose = std::fabs(row.wingAngle - 90) > 2 ? 1 : 0;
        row.notes = jg->Notes();
    }
    // Done on a second meeting too, so that the attached plates are also credited in the new
    // modules.
    AddAttachedPlanks(jg, segNo, modules);
}

void CMatSummary::AddHuoQuJgRow(CHuoQuJgPart* bent, int32_t segNo, const ModuleList& modules)
{
    ModuleList fresh;
    const bool again = MetBefore(bent, modules, fresh);
    if (again && fresh.empty())
        return;
    for (CJgPart* seg : bent->segList) {
        if (seg)
            AddPartBolts(seg->lsRefList, segNo, modules);
    }
    if (!again)
        NoteNumber(bent->partNo);
    if (again)
        CreditModules(bent->partNo, fresh, bent->statMatCoef);
    else if (!MergeIntoRow(bent->partNo, bent->statMatCoef, bent->Notes(), modules)) {
        CJgPart* first = *bent->segList.begin();
        CPartSumRec& row = NewRow(bent->partNo, SUM_KIND_ANGLE, bent->statMatCoef, first ? first->segNo : segNo, modules);
        TakeSize(row, BentAngleSize(*bent));
        row.sizeText.Format("L%.f*%.f", row.width, row.thick);
        if (!(row.weight > 0))
            m_unweighedParts.push_back(FormatText("%s(%s)", bent->partNo, row.sizeText.GetString()));
        row.material = SteelGradeOf(bent->material).letter;
        m_unknownGrades.Note(bent->partNo, bent->material);
        const int32_t all = bent->GetLsCount(0);
        row.lsCount[0] = bent->GetLsCount(16);
        row.lsCount[1] = bent->GetLsCount(20);
        row.lsCount[2] = bent->GetLsCount(24);
        row.lsCount[3] = all - row.lsCount[0] - row.lsCount[1] - row.lsCount[2];
        // A bent angle has no single wing angle. With 90 here OpenCloseText gives no text, even
        // when a segment sets openClose below.
        row.wingAngle = 90;
        row.bent = 1;
        // One segment is enough to set a flag for the whole angle, and the first segment that has
        // notes supplies them.
        for (CJgPart* seg : bent->segList) {
            if (!seg)
                continue;
            if (seg->IsCutAngleOrWing())
                row.cutAngle = 1;
            SetRootProcess(row, seg->rootProcess);
            if (std::fabs(seg->GetDecWingAngle() - 90) > 2)
                row.openClose = 1;
            if (row.notes.IsEmpty() && seg->Notes()[0])
                row.notes = seg->Notes();
        }
    }
    for (CJgPart* seg : bent->segList) {
        if (seg)
            AddAttachedPlanks(seg, segNo, modules);
    }
}

void CMatSummary::AddAttachedPlanks(CJgPart* jg, int32_t segNo, const ModuleList& modules)
{
    if (!jg->attachPlankList)
        return;
    for (uint32_t h : *jg->attachPlankList) {
        if (CPlankPart* plate = m_tower.Plank.FromHandle(h))
            AddPlankRow(plate, segNo, modules);
    }
}

void CMatSummary::AddPlankRow(CPlankPart* plate, int32_t segNo, const ModuleList& modules)
{
    // A plate attached (through other plates) to itself is not walked twice.
    ModuleList fresh;
    // The modules are recorded before the plate's own plates are walked, so coming back to it with
    // the same modules finds nothing new.
    const bool again = MetBefore(plate, modules, fresh);
    // The plate enters the path only if the first test lets it through; each such entry is taken
    // out again at the end.
    if ((again && fresh.empty()) || !m_plankPath.insert(plate).second)
        return;
    // A plate with two vertices or fewer gets no row and no number check, but its bolts and
    // attached plates are still walked.
    if (!again && plate->vertexList.GetNodeNum() > 2)
        NoteNumber(plate->partNo);
    if (again) {
        if (plate->vertexList.GetNodeNum() > 2)
            CreditModules(plate->partNo, fresh, plate->statMatCoef);
    } else if (plate->vertexList.GetNodeNum() > 2 && !MergeIntoRow(plate->partNo, plate->statMatCoef, plate->Notes(), modules)) {
        // Unlike an angle, a plate takes the segment of the place where it was first reached.
        CPartSumRec& row = NewRow(plate->partNo, SUM_KIND_PLATE, plate->statMatCoef, segNo, modules);
        TakeSize(row, PlateSize(*plate));
        row.sizeText.Format("-%d*%.0f", plate->GetThick(), row.width);
        row.material = SteelGradeOf(plate->material).letter;
        m_unknownGrades.Note(plate->partNo, plate->material);
        const int32_t all = LsCountOf(plate->lsRefList, 0);
        row.lsCount[0] = LsCountOf(plate->lsRefList, 16);
        row.lsCount[1] = LsCountOf(plate->lsRefList, 20);
        row.lsCount[2] = LsCountOf(plate->lsRefList, 24);
        row.lsCount[3] = all - row.lsCount[0] - row.lsCount[1] - row.lsCount[2];
        row.bent = plate->faceCount > 1 ? 1 : 0;
        row.notes = plate->Notes();
    }
    // Bolts and attached plates come after the row is finished, because both can add further plate
    // rows to m_parts and so might move the row.
    AddPartBolts(plate->lsRefList, segNo, modules);
    if (plate->attachPlankList) {
        for (uint32_t h : *plate->attachPlankList) {
            if (CPlankPart* attached = m_tower.Plank.FromHandle(h))
                AddPlankRow(attached, segNo, modules);
        }
    }
    m_plankPath.erase(plate);
}

// Adds a part to the row of its number and returns null if there is none, which tells the caller
// to make one. Size, segment and module text stay those of the first part; notes are taken only
// while the row has none.
CPartSumRec* CMatSummary::MergeIntoRow(const char* partNo, int32_t factor, const char* notes, const ModuleList& modules)
{
    auto it = m_partIndex.find(UpperKey(partNo));
    if (it == m_partIndex.end())
        return nullptr;
    CPartSumRec& row = m_parts[it->second];
    row.count += factor;
    if (row.notes.IsEmpty() && notes && notes[0])
        row.notes = notes;
    AddModulePartNum(modules, row.serial, factor);
    return &row;
}

// To be called only after MergeIntoRow found no row: for a number already indexed, emplace would
// keep the old position and the new row could not be found. Use the returned reference before
// another row is added.
CPartSumRec& CMatSummary::NewRow(const char* partNo, uint8_t kind, int32_t factor, int32_t segNo, const ModuleList& modules)
{
    m_partIndex.emplace(UpperKey(partNo), m_parts.size());
    CPartSumRec& row = m_parts.emplace_back();
    row.partNo = partNo;
    row.kind = kind;
    // Taken after the row is added, so the first row gets serial 1. Sorting moves rows but not
    // their serials, so the module lists still refer to the right part.
    row.serial = static_cast<int32_t>(m_parts.size());
    row.count = factor;
    row.segNo = segNo;
    row.moduleText = ModuleText(modules);
    AddModulePartNum(modules, row.serial, factor);
    return row;
}

// m_modules and m_moduleItemIndex run in parallel and must grow together. If serial 3 is added to
// a module with 2 pieces and later with 4, its single entry there holds 6.
void CMatSummary::AddModulePartNum(const ModuleList& modules, int32_t serial, int32_t count)
{
    for (int32_t number : modules) {
        auto [it, added] = m_moduleIndex.emplace(number, m_modules.size());
        if (added) {
            m_modules.emplace_back().number = number;
            m_moduleItemIndex.emplace_back();
        }
        CModuleSumRec& entry = m_modules[it->second];
        auto& items = m_moduleItemIndex[it->second];
        auto [item, fresh] = items.emplace(serial, entry.parts.size());
        if (fresh)
            entry.parts.push_back({ serial, count });
        else
            entry.parts[item->second].count += count;
    }
}

void CMatSummary::NoteNumber(const char* partNo)
{
    if (!partNo || !partNo[0])
        ++m_unnumbered;
}

// Returns false at the first meeting and leaves fresh empty, so callers must look at the result
// before fresh. Later meetings put into fresh only the modules not yet recorded: after module 1, a
// meeting with 1 and 2 gives just 2.
bool CMatSummary::MetBefore(const void* part, const ModuleList& modules, ModuleList& fresh)
{
    fresh.clear();
    auto [it, first] = m_credited.emplace(part, modules);
    if (first)
        return false;
    for (int32_t number : modules) {
        if (std::find(it->second.begin(), it->second.end(), number) == it->second.end()) {
            fresh.push_back(number);
            it->second.push_back(number);
        }
    }
    return true;
}

// Raises the module counts but not the row's total, because it is the same piece seen in a further
// module. A part of factor 2 first met in module 1 and then in module 2 shows 2 in each, and still
// 2 in its row.
void CMatSummary::CreditModules(const char* partNo, const ModuleList& fresh, int32_t factor)
{
    auto it = m_partIndex.find(UpperKey(partNo));
    if (it != m_partIndex.end() && !fresh.empty())
        AddModulePartNum(fresh, m_parts[it->second].serial, factor);
}

// The pointer leads into m_parts, so it should not be kept across sorting or the adding of rows.
const CPartSumRec* CMatSummary::FindPartRow(const char* partNo) const
{
    auto it = m_partIndex.find(UpperKey(partNo));
    return it == m_partIndex.end() ? nullptr : &m_parts[it->second];
}

// Needed after every reordering, since m_partIndex holds positions and would otherwise lead to the
// wrong rows.
void CMatSummary::ReindexParts()
{
    m_partIndex.clear();
    for (size_t i = 0; i < m_parts.size(); ++i)
        m_partIndex.emplace(UpperKey(m_parts[i].partNo), i);
}
