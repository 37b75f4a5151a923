// Gathering the bills of material of one segment: the collecting pass registers part numbers
// and fastener sizes, the counting pass adds pieces to the sorted records.
#include "cadplugin/tables/segment_bom.h"

#include "cadplugin/tables/ta_mat_summary.h"
#include "cadplugin/tables/table_walks.h"

#include "cadplugin/model/plugin_queries.h"
#include "geometry/containers/pt_list.h"
#include "model/library/library_lookup.h"
#include "model/tower/part_size.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/textfile.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>

namespace {

// The grade a size text starts with: none for Q235, else its name ("Q345", "Q390"), by the one
// rule of every document (SteelGradeOf).
const char* GradePrefix(char material)
{
    const CSteelGrade grade = SteelGradeOf(material);
    return grade.letter == 'S' ? "" : grade.name;
}

CString BoltSizeText(const CLsPart& bolt)
{
    return FormatText("%sM%dX%.0f", bolt.grade, bolt.diameter, bolt.validLen);
}

CString PadSizeText(const CLsPart& bolt) { return WasherSizeText(int(bolt.gasket.thick), bolt.diameter); }

bool HasWashers(const CLsPart& bolt) { return bolt.gasket.gasketType == 0 && bolt.gasket.count > 0; }

bool HasPadPlate(const CLsPart& bolt)
{
    return bolt.gasket.gasketType == 1 && bolt.gasket.padHandle > 0x20 && bolt.gasket.padMaster != 0;
}

// The pad plate under a bill's bolt, when it has one.
CPlankPart* PadPlateOf(CTower& tower, const CLsPart& bolt)
{
    return HasPadPlate(bolt) ? tower.Plank.FromHandle(bolt.gasket.padHandle) : nullptr;
}

} // namespace

void CopyField(char* field, size_t room, const char* text)
{
    const std::string_view view(text ? text : "");
    const size_t length = Utf8CharBoundary(view, room - 1);
    std::memcpy(field, view.data(), length);
    field[length] = '\0';
}

// A row's total is its count times its printed unit weight, as in every other document.
void CPartBomRecord::SetUnitWeight(double value)
{
    if (value < 0)
        return;
    unitWeight = value;
    totalWeight = PiecesWeight(unitWeight, count);
}

void CPartBomRecord::AddPieces(int32_t n)
{
    count += n;
    totalWeight = PiecesWeight(unitWeight, count);
}

void CPartBomRecord::AppendNote(const char* text)
{
    std::string joined = std::string(notes) + text;
    CopyField(notes, sizeof(notes), joined.c_str());
}

void CFastenerBomRecord::AddPieces(int32_t n)
{
    count += n;
    totalWeight += n * unitWeight;
}

void CFastenerBomRecord::AddPiece(double weight)
{
    ++count;
    totalWeight += weight;
}

SCOPE_STRU GetPartMapScope(fPtList& points)
{
    SCOPE_STRU scope;
    for (f3dPoint* p = points.GetFirst(); p; p = points.GetNext())
        scope.VerifyVertex(*p);
    return scope;
}

CString AngleSizeText(const CRodPart& rod)
{
    return FormatText("%sL%.0fX%.0f", GradePrefix(rod.material), rod.wingWide, rod.wingThick);
}

CString PlateSizeText(CPlankPart& plate)
{
    return FormatText("%s-%dX%.0f", GradePrefix(plate.material), plate.GetThick(), PlateSize(plate).width);
}

bool CSegmentBom::SizeList::Add(const CString& text, double weight)
{
    if (!keys.insert(text.Str()).second)
        return false;
    texts.push_back(text);
    weights.push_back(weight);
    return true;
}

const CPartBomRecord* CSegmentBom::GetPart(int i) const
{
    return i >= 0 && i < GetPartCount() ? &m_parts[size_t(i)] : nullptr;
}
const CFastenerBomRecord* CSegmentBom::GetBolt(int i) const
{
    return i >= 0 && i < GetBoltCount() ? &m_bolts[size_t(i)] : nullptr;
}
const CFastenerBomRecord* CSegmentBom::GetNail(int i) const
{
    return i >= 0 && i < GetNailCount() ? &m_nails[size_t(i)] : nullptr;
}
const CFastenerBomRecord* CSegmentBom::GetPad(int i) const
{
    return i >= 0 && i < GetPadCount() ? &m_pads[size_t(i)] : nullptr;
}

bool CSegmentBom::InSegment(const CNode& node) const
{
    for (const CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
        if (rec->segNo == m_segNo)
            return true;
    return false;
}

int CSegmentBom::Build(int32_t segNo)
{
    m_segNo = segNo;
    if (segNo < 1) {
        ShowMessage("分段图中材料分段号不能为零,请选择一个合适的分段号");
        return 0;
    }
    m_boltSegment.clear();
    if (CTaMatSummary summary(m_tower); summary.Build())
        for (CLsPart& bolt : m_tower.Ls)
            if (const int32_t seg = summary.BoltSegment(&bolt); seg >= 0)
                m_boltSegment.emplace(&bolt, seg);
    return RunShowingErrors([this] {
        Collect();
        MakeRecords();
        Count();
    }) ? 1 : 0;
}

bool CSegmentBom::OtherSegmentsBolt(const void* bolt) const
{
    auto it = m_boltSegment.find(bolt);
    return it != m_boltSegment.end() && it->second != m_segNo;
}

// ---- collecting ----------------------------------------------------------------------------

void CSegmentBom::RegisterPart(const char* partNo, const CString& size)
{
    if (m_partKeys.emplace(UpperKey(partNo), m_partNos.size()).second) {
        m_partNos.emplace_back(partNo);
        m_partSizes.push_back(size);
    }
}

bool IsPadPlate(const CPlankPart& plate) { return plate.plankStyle == PLANK_STYLE_PAD; }

// The pad plates of the segment under bolts, whichever segment's bill lists the bolts: a bolt
// joining parts of two segments put a foot's pad plate in one segment's bill and the other's cards.
std::vector<CPlankPart*> CSegmentBom::SegmentPadPlates() const
{
    std::vector<CPlankPart*> pads;
    for (CLsPart& bolt : m_tower.Ls) {
        if (bolt.nonStatHole || bolt.footAnchor)
            continue;
        if (CPlankPart* pad = PadPlateOf(m_tower, bolt); pad && pad->segNo == m_segNo)
            pads.push_back(pad);
    }
    return pads;
}

void CSegmentBom::Collect()
{
    m_seen.clear();
    // A bent angle's segments are collected with their bent angle, in the segment of its first
    // one, where it is counted: a bent angle reaching into the next segment left an empty row there.
    for (CJgPart& jg : m_tower.Jg)
        if (!jg.isVirtual && jg.startNode && jg.endNode && jg.segNo == m_segNo && !(jg.classFlags & JG_CLASS_SEGMENT))
            CollectAngle(jg);
    for (CGroupJgPart& group : m_tower.GroupJg)
        if (group.segNo == m_segNo)
            ForEachPlateOf(m_tower, group.attachPlankList, [this](CPlankPart& p) { CollectPlate(p); });
    for (CHuoQuJgPart& bent : m_tower.HuoQuJg) {
        CJgPart* first = bent.segList.GetNodeNum() > 0 ? *bent.segList.begin() : nullptr;
        if (!first || first->segNo != m_segNo)
            continue;
        RegisterPart(first->partNo, AngleSizeText(bent));
        for (CJgPart* seg : bent.segList)
            if (seg)
                CollectAngle(*seg);
    }
    for (CNode& node : m_tower.Node) {
        if (!InSegment(node))
            continue;
        if (node.shortJgList)
            for (uint32_t h : *node.shortJgList)
                if (CJgPart* jg = m_tower.Jg.FromHandle(h))
                    CollectAngle(*jg);
        for (const CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            if (rec->segNo == m_segNo)
                CollectNodeRecord(*rec);
    }
    for (CPlankPart* pad : SegmentPadPlates())
        CollectPlate(*pad);
    for (CSupplementPart& part : m_tower.SupplementPart)
        if (part.iSeg == m_segNo)
            RegisterPart(part.sPartNo, FormatText("%s%s", GradePrefix(part.cMaterial), part.sizeText));
}

void CSegmentBom::CollectNodeRecord(const CNodeLinkRec& rec)
{
    auto plate = [this](CPlankPart& p) { CollectPlate(p); };
    ForEachJointPart(
        m_tower, rec, false,
        [this](CRodPart& rod) {
            if (CJgPart* jg = m_tower.Jg.FromHandle(rod.handle))
                CollectAngle(*jg);
        },
        plate);
    ForEachFootPlate(m_tower, rec, plate);
    ForEachHeldPlate(m_tower, rec, plate);
}

void CSegmentBom::CollectAngle(CJgPart& jg)
{
    if (!m_seen.insert(&jg).second)
        return;
    if (jg.classFlags & JG_CLASS_GROUP) {
        ForEachPlateOf(m_tower, jg.attachPlankList, [this](CPlankPart& p) { CollectPlate(p); });
        return;
    }
    RegisterPart(jg.partNo, AngleSizeText(jg));
    CollectBolts(jg.lsRefList);
    ForEachPlateOf(m_tower, jg.attachPlankList, [this](CPlankPart& p) { CollectPlate(p); });
}

void CSegmentBom::CollectPlate(CPlankPart& plate)
{
    if ((IsPadPlate(plate) && plate.segNo != m_segNo) || !m_seen.insert(&plate).second)
        return;
    ForEachPlateOf(m_tower, plate.attachPlankList, [this](CPlankPart& p) { CollectPlate(p); });
    CollectBolts(plate.lsRefList);
    // A plate of three corners is a part like any other (every other document lists it).
    if (plate.vertexList.GetNodeNum() >= 3)
        RegisterPart(plate.partNo, PlateSizeText(plate));
}

void CSegmentBom::CollectBolts(CLsRefList* refs)
{
    if (!refs)
        return;
    for (const CLsRef& ref : *refs) {
        if (ref.rayNo == 0)
            continue; // the bolt is counted through another part
        if (!ref.pLs)
            throw CPtrException();
        CLsPart& bolt = *ref.pLs;
        if (bolt.nonStatHole || bolt.footAnchor) // anchor bolts are the foundation's, as in the program's tables
            continue;
        if (OtherSegmentsBolt(&bolt))
            continue;
        if (CPlankPart* pad = PadPlateOf(m_tower, bolt); pad && pad->segNo == m_segNo)
            CollectPlate(*pad);
        const double weight = QueryLsWeight(bolt.diameter, static_cast<int>(bolt.validLen), 0);
        if (bolt.footNail) {
            m_nailSizes.Add(BoltSizeText(bolt), weight);
        } else {
            m_boltSizes.Add(BoltSizeText(bolt), weight);
            if (HasWashers(bolt))
                m_padSizes.Add(PadSizeText(bolt), CalLsPadWeight(bolt.gasket.thick, bolt.diameter));
        }
    }
}

// ---- records -------------------------------------------------------------------------------

void CSegmentBom::MakeRecords()
{
    auto makeFasteners = [](SizeList& list, std::vector<CFastenerBomRecord>& records,
                            std::unordered_map<std::string, size_t>& index) {
        std::vector<int> order;
        SortGuiGeStrArray(list.texts, 1, &order);
        for (size_t i = 0; i < list.texts.size(); ++i) {
            CFastenerBomRecord& record = records.emplace_back();
            CopyField(record.size, sizeof(record.size), list.texts[i].GetString());
            record.unitWeight = list.weights[size_t(order[i])];
            index.emplace(list.texts[i].Str(), i);
        }
    };
    makeFasteners(m_boltSizes, m_bolts, m_boltIndex);
    makeFasteners(m_nailSizes, m_nails, m_nailIndex);
    makeFasteners(m_padSizes, m_pads, m_padIndex);

    std::vector<int> order;
    SortGuiGeStrArray(m_partNos, 0, &order);
    for (size_t i = 0; i < m_partNos.size(); ++i) {
        CPartBomRecord& record = m_parts.emplace_back();
        CopyField(record.partNo, sizeof(record.partNo), m_partNos[i].GetString());
        CopyField(record.size, sizeof(record.size), m_partSizes[size_t(order[i])].GetString());
        m_partIndex.emplace(UpperKey(m_partNos[i].GetString()), i);
    }
}

CPartBomRecord* CSegmentBom::PartRecord(const char* partNo)
{
    auto it = m_partIndex.find(UpperKey(partNo));
    return it == m_partIndex.end() ? nullptr : &m_parts[it->second];
}

// ---- counting ------------------------------------------------------------------------------

void CSegmentBom::Count()
{
    m_seen.clear();
    m_boltsCounted.clear();
    for (CJgPart& jg : m_tower.Jg)
        if (!jg.isVirtual && jg.startNode && jg.endNode && jg.segNo == m_segNo && !(jg.classFlags & JG_CLASS_SEGMENT))
            CountAngle(jg);
    for (CHuoQuJgPart& bent : m_tower.HuoQuJg) {
        CJgPart* first = bent.segList.GetNodeNum() > 0 ? *bent.segList.begin() : nullptr;
        if (first && first->segNo == m_segNo)
            CountAngle(bent);
    }
    for (CGroupJgPart& group : m_tower.GroupJg)
        if (group.segNo == m_segNo)
            ForEachPlateOf(m_tower, group.attachPlankList, [this](CPlankPart& p) { CountPlate(p); });
    for (CNode& node : m_tower.Node) {
        if (!InSegment(node))
            continue;
        if (node.shortJgList)
            for (uint32_t h : *node.shortJgList)
                if (CRodPart* rod = m_tower.FromRodHandle(h))
                    CountAngle(*rod);
        for (const CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            if (rec->segNo == m_segNo)
                CountNodeRecord(*rec);
    }
    for (CPlankPart* pad : SegmentPadPlates())
        CountPlate(*pad);
    for (CSupplementPart& part : m_tower.SupplementPart) {
        if (part.iSeg != m_segNo)
            continue;
        CPartBomRecord* record = PartRecord(part.sPartNo);
        if (!record)
            continue;
        if (record->count == 0) {
            record->SetUnitWeight(part.piece_weight);
            record->SetLength(part.length);
            record->AppendNote(part.Notes());
        }
        record->AddPieces(part.count);
    }
}

void CSegmentBom::CountNodeRecord(const CNodeLinkRec& rec)
{
    auto plate = [this](CPlankPart& p) { CountPlate(p); };
    ForEachHeldPlate(m_tower, rec, plate);
    ForEachJointPart(m_tower, rec, false, [this](CRodPart& rod) { CountAngle(rod); }, plate);
    ForEachFootPlate(m_tower, rec, plate);
}

namespace {

void AddLegAngleNotes(CPartBomRecord& record, CJgPart& jg)
{
    const double legAngle = jg.GetDecWingAngle();
    if (legAngle > 92)
        record.AppendNote("开角处理");
    else if (legAngle < 88)
        record.AppendNote("合角处理");
    if (jg.rootProcess % 10 == 1)
        record.AppendNote("刨根");
    else if (jg.rootProcess % 10 == 2)
        record.AppendNote("铲背");
}

bool HasCutLeg(const CJgPart& jg) { return jg.cutWingSide[0] > 0 || jg.cutWingSide[1] > 0; }

} // namespace

void CSegmentBom::CountAngle(CRodPart& rod)
{
    if (!m_seen.insert(&rod).second)
        return;
    CHuoQuJgPart* bent = m_tower.HuoQuJg.FromHandle(rod.handle) == &rod ? static_cast<CHuoQuJgPart*>(&rod) : nullptr;
    std::vector<CJgPart*> pieces;
    if (bent) {
        for (CJgPart* seg : bent->segList)
            if (seg)
                pieces.push_back(seg);
    } else {
        CJgPart& jg = static_cast<CJgPart&>(rod);
        if (jg.classFlags & JG_CLASS_GROUP) {
            // A combined angle has no record of its own: its plates have.
            ForEachPlateOf(m_tower, jg.attachPlankList, [this](CPlankPart& p) { CountPlate(p); });
            return;
        }
        pieces.push_back(&jg);
    }
    CPartBomRecord* record = PartRecord(rod.partNo);
    if (record && record->count == 0) {
        if (!m_numbered)
            m_numbered.emplace(m_tower);
        const CPartSize size = bent ? BentAngleSize(*bent) : AngleSize(m_numbered->Representative(*pieces[0]));
        record->SetLength(size.length);
        record->SetUnitWeight(size.weight);
        // "切角" by the rule of the program's tables (a cut corner or a cut leg), so that a part is
        // cut the same in every document; "切肢" then says a leg is cut.
        bool cutAngle = false, cutLeg = false;
        for (CJgPart* piece : pieces) {
            cutAngle = cutAngle || piece->IsCutAngleOrWing();
            cutLeg = cutLeg || HasCutLeg(*piece);
        }
        record->AppendNote(cutAngle ? "切角" : "");
        record->AppendNote(cutLeg ? "切肢" : "");
        if (!pieces.empty())
            AddLegAngleNotes(*record, *pieces[0]);
    }
    for (CJgPart* piece : pieces)
        CountBolts(piece->lsRefList);
    for (CJgPart* piece : pieces)
        ForEachPlateOf(m_tower, piece->attachPlankList, [this](CPlankPart& p) { CountPlate(p); });
    if (record)
        record->AddPieces(rod.statMatCoef);
}

void CSegmentBom::CountPlate(CPlankPart& plate)
{
    if ((IsPadPlate(plate) && plate.segNo != m_segNo) || !m_seen.insert(&plate).second)
        return;
    // Its bolts once whatever its counting factor: the factor counts plates, not bolts, as in the
    // program's bolt table.
    CountBolts(plate.lsRefList);
    if (plate.vertexList.GetNodeNum() < 3)
        return;
    CPartBomRecord* record = PartRecord(plate.partNo);
    if (!record)
        return;
    if (record->count == 0) {
        const CPartSize size = PlateSize(plate);
        record->SetLength(size.length);
        record->SetUnitWeight(size.weight);
        if (plate.faceCount > 1)
            record->AppendNote("火曲");
    }
    record->AddPieces(plate.statMatCoef);
}

void CSegmentBom::CountBolts(CLsRefList* refs)
{
    if (!refs)
        return;
    for (const CLsRef& ref : *refs) {
        if (ref.rayNo == 0)
            continue; // the bolt is counted through another part
        if (!ref.pLs)
            throw CPtrException();
        const CLsPart& bolt = *ref.pLs;
        if (bolt.nonStatHole || bolt.footAnchor) // anchor bolts are the foundation's, as in the program's tables
            continue;
        if (OtherSegmentsBolt(&bolt))
            continue;
        // Each bolt once, as the program's bolt table counts it: a bolt joining two parts of the
        // segment was counted through each of them.
        if (!m_boltsCounted.insert(&bolt).second)
            continue;
        // The pad plate under the bolts is counted with them, as it was listed with them (it
        // hangs on no angle or plate of its own): its row said 0 pieces of 0 kg.
        if (CPlankPart* pad = PadPlateOf(m_tower, bolt); pad && pad->segNo == m_segNo)
            CountPlate(*pad);
        const std::string size = BoltSizeText(bolt).Str();
        if (bolt.footNail) {
            if (auto it = m_nailIndex.find(size); it != m_nailIndex.end())
                m_nails[it->second].AddPiece(BoltPieceWeight(bolt));
            continue;
        }
        if (auto it = m_boltIndex.find(size); it != m_boltIndex.end())
            m_bolts[it->second].AddPiece(BoltPieceWeight(bolt));
        if (HasWashers(bolt))
            if (auto it = m_padIndex.find(PadSizeText(bolt).Str()); it != m_padIndex.end())
                m_pads[it->second].AddPieces(bolt.gasket.count);
    }
}
