// Reading a Roxa file: the header, the body and each record in the file's layout with its version gates.
#include "import/roxa_model.h"

#include "model/base/record_finite.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower_damage.h"
#include "model/base/version.h"
#include "platform/archive.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

// Smallest stored size of each record kind (every gated field absent), for the count checks.
constexpr uint64_t kGaugeRowBytes = 10;
constexpr uint64_t kNodeMinBytes = 4 + 4 + 4 + 24 + 16 + 2 + 4 + 8 + 2 + 8 + 16;
constexpr uint64_t kRodMinBytes = 4 + 4 + 4 + 8 + 4 + 8 + 8 + 1 + 4 + 16;
constexpr uint64_t kModuleMinBytes = 4 + 4 + 50 + 4 + 16;
constexpr uint64_t kWorkCaseMinBytes = 4 + 4 + 50 + 16;
constexpr uint64_t kQuadMinBytes = 8 + 8 + 4 + 4 + 16;
// A 4-byte handle and a 2-byte flag word, so 100 items need 600 bytes.
constexpr uint64_t kFlagItemBytes = 6;
constexpr uint64_t kVectorItemBytes = 4 + 4 + 8 + 24;

// A count of records, checked against the bytes left so that a damaged count never allocates.
int32_t ReadCount(CArchive& ar, uint64_t recordBytes, const char* what)
{
    const int32_t count = ar.ReadInt32();
    // The check comes before the count is handed out, because callers resize vectors or loop with
    // it straight away.
    RequireRecordBytes(ar, count, recordBytes, what);
    return count;
}

f3dPoint ReadPoint(CArchive& ar)
{
    f3dPoint p;
    p.x = ReadRecordDouble(ar);
    p.y = ReadRecordDouble(ar);
    p.z = ReadRecordDouble(ar);
    return p;
}

// No range check here: the bit pattern is kept, so a stored -1 becomes 0xFFFFFFFF. Handles that
// are too low or already taken are sorted out by the conversion.
uint32_t ReadHandle(CArchive& ar)
{
    return static_cast<uint32_t>(ar.ReadInt32());
}

bool ReadSwitch(CArchive& ar)
{
    return ar.ReadInt16() != 0;
}

void ReadLayer(CArchive& ar, char (&layer)[4])
{
    ReadRawField(ar, layer, sizeof(layer), 4);
}

// Appends a record as every list append of the reader does: linked to the model's flag, with a
// provisional handle from the counter, which the record's own handle then overwrites.
template <class T> T* AppendRecord(CHandleList<T>& list)
{
    T* record = list.AppendNode();
    if (int32_t* flag = list.GetModifiedLink()) {
        *flag = 1;
        record->modifiedFlag = flag;
    }
    // The four linked lists share one counter, so the numbers run on from list to list: after 10
    // nodes numbered 32 to 41 the first member gets 42. The counter follows the number of records,
    // not the handles that the file brings.
    if (uint32_t* counter = list.GetHandleCounterLink())
        record->handle = (*counter)++;
    return record;
}

// A record that brought a NaN or an infinite number, a node beyond any tower or a size larger than
// any tower, is refused with the record named: the conversion would build parts that cannot be
// drawn or listed.
void RequireSoundRecord(uint32_t handle, const char* kind, uint64_t nonFiniteBefore, const f3dPoint* pos,
                        std::initializer_list<std::pair<const char*, double>> sizes = {})
{
    // Holds the first finding only. The position is tested first because it gives the most exact
    // text, then the other numbers of the record, then the sizes.
    std::string field;
    if (pos && !IsTowerPoint(*pos))
        field = std::isfinite(pos->x) && std::isfinite(pos->y) && std::isfinite(pos->z) ? "坐标超出铁塔范围"
                                                                                         : "坐标为无效数值";
    else if (NonFiniteNumbersRead() != nonFiniteBefore)
        field = "记录中有无效数值(nan或inf)";
    // A NaN size has already set the text through the count of non-finite numbers, so this loop
    // adds only finite sizes that are out of range.
    for (const auto& [name, size] : sizes) {
        if (field.empty() && !IsTowerCoordinate(size))
            field = FormatText("%s超出铁塔范围(%g)", name, size).Str();
    }
    if (!field.empty())
        throw CString(DamagedPartText(handle, kind, field));
}

} // namespace

// Reads strictly in file order, since each read moves the archive on. A field whose gate fails
// takes no bytes and keeps its default from the class, so a gate or a line moved here shifts
// everything behind it.
void CRoxaNode::Serialize(CArchive& ar, const CRoxaModel& model)
{
    handle = ReadHandle(ar);
    cfgWord = ar.ReadUInt32();
    if (model.IsVersionAtLeast("1.00.00.47")) {
        const int16_t k = ar.ReadInt16();
        // Other stored kinds become 0 instead of failing the file.
        kind = (k == 1 || k == 2) ? k : 0;
    }
    ReadLayer(ar, layer);
    pos = ReadPoint(ar);
    if (model.IsVersionAtLeast("1.00.00.46"))
        pos2 = ReadPoint(ar);
    fatherJgHandle = ReadHandle(ar);
    mirXNegHandle = ReadHandle(ar);
    mirYNegHandle = ReadHandle(ar);
    mirXYNegHandle = ReadHandle(ar);
    mirSourceHandle = ReadHandle(ar);
    nodeShort = ar.ReadInt16();
    pointI = ar.ReadInt32();
    attachPara1 = ReadRecordDouble(ar);
    attachType = ar.ReadInt16();
    attachPara2 = ReadRecordDouble(ar);
    attachNode[0] = ReadHandle(ar);
    attachNode[1] = ReadHandle(ar);
    attachJg[0] = ReadHandle(ar);
    attachJg[1] = ReadHandle(ar);
    // Cleared ahead of the gates, so that a file too old to carry the items leaves both vectors
    // empty.
    flagItems.clear();
    vectorItems.clear();
    if (model.IsVersionAtLeast("1.00.00.34")) {
        const int32_t n = ReadCount(ar, kFlagItemBytes, "节点标记");
        flagItems.resize(n);
        for (RoxaNodeFlagItem& item : flagItems) {
            item.handle = ar.ReadInt32();
            // Only the three low bits are kept: a stored 13 (binary 1101) becomes 5.
            item.flags = static_cast<int16_t>(ar.ReadInt16() & 0x7);
        }
    }
    if (model.IsVersionAtLeast("1.00.00.35")) {
        const int32_t n = ReadCount(ar, kVectorItemBytes, "节点矢量");
        vectorItems.resize(n);
        for (RoxaNodeVectorItem& item : vectorItems) {
            item.number1 = ar.ReadInt32();
            item.number2 = ar.ReadInt32();
            item.value = ReadRecordDouble(ar);
            item.vector = ReadPoint(ar);
        }
    }
}

// Needs the complete node list, because the end nodes are looked up at once; ReadRoxaFile
// therefore reads all nodes before the first member. The gates stand in the order of the fields in
// the file, not in the order of the versions.
void CRoxaRod::Serialize(CArchive& ar, CRoxaModel& model)
{
    auto at = [&](const char* v) { return model.IsVersionAtLeast(v); };
    handle = ReadHandle(ar);
    cfgWord = ar.ReadUInt32();
    ReadLayer(ar, layer);
    startNodeHandle = ReadHandle(ar);
    endNodeHandle = ReadHandle(ar);
    // The end nodes are found through the list's index; the list's cursor does not move.
    startNode = model.Node.FromHandle(startNodeHandle);
    endNode = model.Node.FromHandle(endNodeHandle);
    // Switches missing from an older file stay true, their default.
    if (at("1.00.00.48"))
        switches[0] = ReadSwitch(ar);
    if (at("1.0.2.0"))
        switches[1] = ReadSwitch(ar);
    if (at("1.00.00.31")) {
        switches[2] = ReadSwitch(ar);
        switches[3] = ReadSwitch(ar);
    }
    if (at("1.00.00.33")) {
        switches[4] = ReadSwitch(ar);
        switches[5] = ReadSwitch(ar);
    }
    // Only the handle is stored here; the member it names may come later in the file, so
    // ReadRoxaFile resolves it after the last member.
    if (at("1.00.00.32"))
        relatedHandle = ReadHandle(ar);
    if (at("1.00.00.49"))
        rodInt[0] = ar.ReadInt32();
    if (at("1.00.00.32")) {
        rodDouble[0] = ReadRecordDouble(ar);
        rodInt[1] = ar.ReadInt32();
        rodInt[2] = ar.ReadInt32();
    }
    const int32_t type = ar.ReadInt32();
    // A type outside 1 to 8, such as 9, is kept as 0.
    rodType = (type >= 1 && type <= 8) ? type : 0;
    // Older files hold 4 more bytes here. They must be passed over, or the wing width would be
    // read from the wrong place.
    if (!at("1.00.00.33"))
        ar.Skip(4);
    wingWide = ReadRecordDouble(ar);
    wingThick = ReadRecordDouble(ar);
    material = static_cast<char>(ar.ReadUInt8());
    rodShort[0] = ar.ReadInt16();
    rodShort[1] = ar.ReadInt16();
    mirXNegHandle = ReadHandle(ar);
    mirYNegHandle = ReadHandle(ar);
    mirXYNegHandle = ReadHandle(ar);
    mirSourceHandle = ReadHandle(ar);
    if (at("1.00.00.36"))
        rodDouble[1] = ReadRecordDouble(ar);
    if (at("1.00.00.33")) {
        const int16_t code = ar.ReadInt16();
        rodCode = (code == 0 || code == 1) ? code : 2;
        rodDouble[2] = ReadRecordDouble(ar);
        if (at("1.00.00.49"))
            rodDouble[3] = ReadRecordDouble(ar);
        else if (at("1.00.00.45"))
            ar.Skip(2);
        startLsDiameter = ar.ReadInt32();
        startLsGrade = ar.ReadFixedText(4);
        startLsCount = ar.ReadInt32();
        endLsDiameter = ar.ReadInt32();
        endLsGrade = ar.ReadFixedText(4);
        endLsCount = ar.ReadInt32();
    }
    if (at("1.00.00.49")) {
        // Fills rodDouble[4] to rodDouble[8]; the last element has gates of its own below.
        for (int i = 4; i < 9; ++i)
            rodDouble[i] = ReadRecordDouble(ar);
    }
    // An obsolete value of the versions between; a newer value behind it overwrites it.
    if (at("1.00.00.50") && !at("1.00.02.00"))
        rodDouble[9] = ReadRecordDouble(ar);
    if (at("1.00.00.52"))
        rodDouble[9] = ReadRecordDouble(ar);
}

void CRoxaModule::Serialize(CArchive& ar, const CRoxaModel& model)
{
    handle = ReadHandle(ar);
    number = ar.ReadInt32();
    name = ar.ReadFixedText(50);
    bodyNo = ar.ReadInt32();
    for (int32_t& v : values)
        v = ar.ReadInt32();
    // Older files carry no leg numbers, and the four entries keep their default of 1.
    if (model.IsVersionAtLeast("1.00.00.44")) {
        for (int16_t& leg : legNo)
            leg = ar.ReadInt16();
    }
}

void CRoxaWorkCase::Serialize(CArchive& ar, CRoxaModel& model)
{
    auto at = [&](const char* v) { return model.IsVersionAtLeast(v); };
    handle = ReadHandle(ar);
    number = ar.ReadInt32();
    name = ar.ReadFixedText(50);
    factor[0] = ReadRecordDouble(ar);
    // Read even when the version check at the end replaces it with 1.4, because its bytes must be
    // consumed.
    factor[1] = ReadRecordDouble(ar);
    // The factors do not lie together in the file: factor[2] comes here, factor[3] only behind the
    // integers, and factor[4] is not read at all and keeps 1.2.
    if (at("1.00.02.2"))
        factor[2] = ReadRecordDouble(ar);
    // Older files carry the model's header short here; the last work case read wins.
    if (!at("1.00.00.41"))
        model.m_nHeaderShort = ar.ReadInt16();
    // The newer block is 28 bytes, a word and six integers. Older files have 12 bytes in its
    // place, which are dropped, so cfgWord keeps 1 and the integers keep 0.
    if (at("1.00.00.36")) {
        cfgWord = ar.ReadUInt32();
        for (int32_t& v : caseInts)
            v = ar.ReadInt32();
    } else {
        ar.Skip(12);
    }
    if (at("1.00.02.2"))
        factor[3] = ReadRecordDouble(ar);
    handles.clear();
    // The list of handles has a length of its own, checked at 4 bytes each before the vector
    // grows.
    if (at("1.00.01.00")) {
        const int32_t n = ReadCount(ar, 4, "工况");
        handles.resize(n);
        for (int32_t& h : handles)
            h = ar.ReadInt32();
    }
    if (at("1.00.00.40"))
        description = ar.ReadFixedText(100);
    // Files up to 1.00.01.00 stored a factor 2 that is no longer valid.
    if (CompareVersion(model.m_sVersion, "1.00.01.00") <= 0)
        factor[1] = 1.4;
}

void ReadRoxaHeader(CArchive& ar, CRoxaModel& model)
{
    model.m_sText1 = ar.ReadString();
    model.m_sText2 = ar.ReadString();
    model.m_sText3 = ar.ReadString();
    model.m_nHeaderValue = ar.ReadInt32();
    model.m_hActiveModule = ReadHandle(ar);
    model.m_nHeaderNumber3 = ar.ReadInt32();
    // When a gate in this header fails, the model keeps what it held before, which is the default
    // from Init in a fresh or emptied model.
    if (model.IsVersionAtLeast("1.00.00.43")) {
        for (int16_t& leg : model.m_arrActiveQuadLegNo)
            leg = ar.ReadInt16();
    }
    model.m_dwUsedLegWord = ar.ReadUInt32();
    if (model.IsVersionAtLeast("1.00.00.40")) {
        model.m_cHeaderByte = ar.ReadUInt8();
        model.m_nHeaderInt = ar.ReadInt32();
    }
    // The counterpart of the gate in the work case reader: a file stores this short either here or
    // in its work cases, not in both.
    if (model.IsVersionAtLeast("1.00.00.41"))
        model.m_nHeaderShort = ar.ReadInt16();
}

// The order of the blocks is fixed by the file and also serves the lookups: nodes come first
// because members and quads resolve node handles while they are read. The node and member lists
// are not emptied here, so the caller must pass an emptied model or the records are added to the
// old ones.
int ReadRoxaFile(CArchive& ar, CRoxaModel& model)
{
    model.m_nLeading = ar.ReadInt16();
    if (model.IsVersionAtLeast("1.00.00.51")) {
        // The table holds kLibraryMaxRows rows; further rows are read and dropped, so that the
        // records behind them are found.
        const uint16_t rows = ar.ReadUInt16();
        // All stored rows are checked, including those beyond the table's limit, because the loop
        // reads them too.
        RequireRecordBytes(ar, rows, kGaugeRowBytes, "角钢准距");
        model.m_gaugeTable.rowCount = std::min<uint16_t>(rows, kLibraryMaxRows);
        for (uint16_t i = 0; i < rows; ++i) {
            JgZhunJuRow row;
            // The cast undoes the signed read: a stored 40000 arrives as -25536 and becomes 40000
            // again.
            row.wingWide = static_cast<uint16_t>(ar.ReadInt16());
            row.g = static_cast<uint16_t>(ar.ReadInt16());
            row.g1 = static_cast<uint16_t>(ar.ReadInt16());
            row.g2 = static_cast<uint16_t>(ar.ReadInt16());
            row.g3 = static_cast<uint16_t>(ar.ReadInt16());
            if (i < kLibraryMaxRows)
                model.m_gaugeTable.rows[i] = row;
        }
        model.m_bHasGaugeTable = true;
    }

    const int32_t nodes = ReadCount(ar, kNodeMinBytes, "节点");
    for (int32_t i = 0; i < nodes; ++i) {
        // Taken anew before each record, so that a rise in the count belongs to this record and
        // the message can name its handle.
        const uint64_t nonFinite = NonFiniteNumbersRead();
        CRoxaNode* node = AppendRecord(model.Node);
        node->Serialize(ar, model);
        // Runs after Serialize, when the file's own handle has replaced the provisional one. Only
        // pos is tested against the tower's range; other doubles of the node are tested for being
        // finite.
        RequireSoundRecord(node->handle, "节点", nonFinite, &node->pos);
    }

    const int32_t rods = ReadCount(ar, kRodMinBytes, "杆件");
    for (int32_t i = 0; i < rods; ++i) {
        const uint64_t nonFinite = NonFiniteNumbersRead();
        CRoxaRod* rod = AppendRecord(model.Rod);
        rod->Serialize(ar, model);
        // A member has no position of its own, hence the null pointer; its two wing sizes are
        // tested for range instead.
        RequireSoundRecord(rod->handle, "杆件", nonFinite, nullptr, { { "肢宽", rod->wingWide }, { "肢厚", rod->wingThick } });
    }
    for (CRoxaRod& rod : model.Rod) {
        // Zero means that no member is related, and the pointer stays null.
        if (rod.relatedHandle != 0)
            rod.related = model.Rod.FromHandle(rod.relatedHandle);
    }

    // One snapshot serves modules, work cases and quads together; it is compared once, after the
    // last quad.
    const uint64_t nonFinite = NonFiniteNumbersRead();
    const int32_t modules = ReadCount(ar, kModuleMinBytes, "呼高");
    model.Module.Empty();
    for (int32_t i = 0; i < modules; ++i)
        AppendRecord(model.Module)->Serialize(ar, model);

    const int32_t cases = ReadCount(ar, kWorkCaseMinBytes, "工况");
    model.WorkCase.Empty();
    for (int32_t i = 0; i < cases; ++i)
        AppendRecord(model.WorkCase)->Serialize(ar, model);

    if (model.IsVersionAtLeast("1.00.00.40")) {
        const int32_t quads = ReadCount(ar, kQuadMinBytes, "四节点");
        model.Quad.Empty();
        for (int32_t i = 0; i < quads; ++i) {
            // Appended directly instead of through AppendRecord, because a quad has no handle or
            // flag pointer to fill.
            CRoxaQuad* quad = model.Quad.AppendNode();
            // The newest value lies first in the record although it is the last element; in older
            // files it keeps 1.0.
            if (model.IsVersionAtLeast("1.0.2.1"))
                quad->value[3] = ReadRecordDouble(ar);
            quad->value[0] = ReadRecordDouble(ar);
            quad->value[1] = ReadRecordDouble(ar);
            if (model.IsVersionAtLeast("1.00.00.42"))
                quad->value[2] = ReadRecordDouble(ar);
            quad->key = ar.ReadInt32();
            quad->number = ar.ReadInt32();
            // The handles themselves are not kept, only the nodes found for them.
            for (CRoxaNode*& node : quad->node)
                node = model.Node.FromHandle(ReadHandle(ar));
        }
    }
    // The records after the rods hold no position: a number of theirs is named by its kind.
    if (NonFiniteNumbersRead() != nonFinite)
        throw CString("呼高、工况或四节点数据中有无效数值(nan或inf),数据有误!");
    return 1;
}

RoxaReadResult ReadRoxaArchive(CArchive& ar, CRoxaModel& model)
{
    // The signature is compared byte for byte, before any conversion of its code page.
    if (ar.ReadRawString() != CRoxaModel::kSignature)
        return RoxaReadResult::badSignature;
    // Must be stored before anything else is read, since every gate in the header and the body
    // compares with it.
    model.m_sVersion = ar.ReadString();
    // A file of exactly the supported version is still read. A newer one is refused before its
    // header, whose layout is not known here.
    if (CompareVersion(model.m_sVersion, CRoxaModel::kSupportedVersion) > 0)
        return RoxaReadResult::tooNew;
    ReadRoxaHeader(ar, model);
    ReadRoxaFile(ar, model);
    return RoxaReadResult::ok;
}
