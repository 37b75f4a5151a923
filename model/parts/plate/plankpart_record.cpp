// CPlankPart model-file record: the current layout written, every older layout read by its version gates.
#include "model/parts/plate/plankpart_fields.h"
#include "model/base/record_finite.h"

#include "model/parts/bolt/lspart.h"
#include "model/base/record_helpers.h"
#include "model/base/version.h"
#include "platform/archive.h"

#include <vector>

namespace {

// A 32-bit field stored as an unsigned 16-bit word (zero-extended when read).
void Word(RecordIo& io, int32_t& v)
{
    if (io.loading)
        v = io.ar.ReadUInt16();
    else
        io.ar.WriteUInt16(uint16_t(v));
}

// A vertex in the file: x, y, z, the face code as a word and the id (30 bytes).
constexpr uint64_t kVertexBytes = 30;

// The scalar fields from the leading permission word to the bend datum angles and the material
// (items 1 to 16 of the record).
void TransferHead(RecordIo& io, PlankStoredFields& f)
{
    if (io.From("2.52.2.0"))
        io.UInt32(f.permission);
    if (io.From("1.40.00.10"))
        io.UInt32(f.cfgWord);
    if (io.loading && !io.Before("1.40.00.11") && io.Before("2.71.00.00"))
        io.ar.Skip(2); // a word of older files that means nothing now
    if (io.From("2.00.00.00"))
        io.Int32(f.segNo);
    io.UInt32(f.handle);
    Word(io, f.plankStyle);
    if (io.loading)
        f.plankStyle = GetValidPlankStyle(f.plankStyle);
    io.Int32(f.faceCount);
    io.UInt32(f.datumNodeHandle);
    io.UInt32(f.datumJgHandle);
    io.Int32(f.designType);
    if (io.loading && (f.designType < 0 || f.designType > 10))
        f.designType = 0;
    for (int i = 0; i < 2; ++i) {
        io.Int32(f.gap[i]);
        Word(io, f.xWing[i]);
        io.UInt32(f.jgHandle[i]);
    }
    io.Char(f.material);
}

// Items 18 to 27: reserved fields, part number, thickness, bend lines, frame and bent normals.
void TransferBody(RecordIo& io, PlankStoredFields& f)
{
    if (io.From("1.40.00.04")) {
        Word(io, f.reservedWord);
        io.Char(f.reservedChar);
    }
    io.TextField(f.partNo, 16);
    io.Int32(f.thick);
    Word(io, f.showHoles);
    for (int i = 0; i < 2; ++i) {
        io.Point(f.lineStart[i]);
        io.Point(f.lineEnd[i]);
    }
    if (io.From("1.50.00.00")) {
        Word(io, f.lineFeature[0]);
        Word(io, f.lineFeature[1]);
    }
    io.Point(f.ucs.axis_x);
    io.Point(f.ucs.axis_y);
    io.Point(f.ucs.axis_z);
    io.Point(f.ucs.origin);
    io.Point(f.huoQuPoint);
    io.Point(f.huoQuNorm[0]);
    io.Point(f.huoQuNorm[1]);
}

void WriteRecord(CPlankPart& plate, CArchive& ar)
{
    // Checked before anything is written: the vertex count has 16 bits in the record.
    const int32_t n = plate.vertexList.GetNodeNum();
    if (n > 0xFFFF)
        throw CArchiveException(CArchiveException::badFormat,
            FormatText("一块钢板的轮廓顶点数%d超出文件记录的上限65535", int(n)));
    RecordIo io(ar);
    PlankStoredFields f = PlankStoredFields::From(plate);
    TransferHead(io, f);
    ar.WriteInt32(plate.attachPlankList->GetNodeNum());
    for (uint32_t h : *plate.attachPlankList)
        ar.WriteUInt32(h);
    TransferBody(io, f);
    ar.WriteUInt16(uint16_t(n));
    plate.vertexList.ForEach([&ar](const f3dPoint& v) {
        ar.WriteDouble(v.x);
        ar.WriteDouble(v.y);
        ar.WriteDouble(v.z);
        ar.WriteUInt16(uint16_t(v.feature));
        ar.WriteInt32(v.id);
        return true;
    });
    plate.lsRefList->Serialize(ar);
    io.TextField(f.notes, 50);
}

void ReadRecord(CPlankPart& plate, CArchive& ar)
{
    RecordIo io(ar);
    PlankStoredFields f = PlankStoredFields::From(plate);
    TransferHead(io, f);
    std::vector<uint32_t> attached;
    if (io.From("2.60.0.0")) {
        const int32_t count = ar.ReadInt32();
        if (count > 0) {
            RequireRecordBytes(ar, count, 4, "附加钢板");
            attached.resize(size_t(count));
            for (uint32_t& h : attached)
                h = ar.ReadUInt32();
        }
    }
    TransferBody(io, f);
    const uint16_t n = ar.ReadUInt16();
    RequireRecordBytes(ar, n, kVertexBytes, "钢板轮廓顶点");
    std::vector<f3dPoint> vertices;
    vertices.reserve(n);
    for (uint16_t i = 0; i < n; ++i) {
        const double x = ReadRecordDouble(ar);
        const double y = ReadRecordDouble(ar);
        const double z = ReadRecordDouble(ar);
        const int32_t feature = ar.ReadUInt16();
        const int32_t id = ar.ReadInt32();
        vertices.push_back(MakePlankVertex(x, y, z, feature, id));
    }
    // The references go to a list of their own first, so that a record cut short after them
    // leaves the plate's list as it was.
    CLsRefList refs;
    refs.Serialize(ar);
    if (CompareFileVersion("2.71.0.1") == 0) {
        const int32_t count = ar.ReadInt32(); // a list of this one version, not used
        if (count > 0) {
            RequireRecordBytes(ar, count, 4, "旧版数据");
            ar.Skip(size_t(count) * 4);
        }
    }
    if (io.From("1.40.00.04"))
        io.TextField(f.notes, 50);

    // Every byte was there: the plate takes the record.
    f.ApplyTo(plate);
    for (uint32_t h : attached)
        plate.AppendAttachPlank(h);
    for (const f3dPoint& v : vertices)
        plate.vertexList.append(v);
    if (!io.Before("1.00.00.03")) {
        plate.lsRefList->hdr0 = refs.hdr0;
        plate.lsRefList->hdr1 = refs.hdr1;
        plate.lsRefList->hdr2 = refs.hdr2;
    }
    for (const CLsRef& ref : refs)
        *plate.lsRefList->AppendNode() = ref;
}

} // namespace

void CPlankPart::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WriteRecord(*this, ar);
    else
        ReadRecord(*this, ar);
}
