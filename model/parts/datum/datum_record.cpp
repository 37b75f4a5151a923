// Model-file records of the datum point, line and plane; no field of them depends on the file version.
#include "model/parts/datum/datumitems.h"
#include "model/base/record_finite.h"

#include "model/tower/tower.h"
#include "platform/archive.h"

namespace {

// Stores 24 bytes, x then y then z. ReadPoint depends on this order, so the two change together.
void WritePoint(CArchive& ar, const f3dPoint& p)
{
    ar.WriteDouble(p.x);
    ar.WriteDouble(p.y);
    ar.WriteDouble(p.z);
}

// Reads x, y and z; the point's header is neither stored nor changed.
void ReadPoint(CArchive& ar, f3dPoint& p)
{
    // Each coordinate is read in its own statement because C++ leaves the evaluation order of
    // function arguments open; three reads inside the Set call could swap x, y and z.
    double x = ReadRecordDouble(ar);
    double y = ReadRecordDouble(ar);
    double z = ReadRecordDouble(ar);
    p.Set(x, y, z);
}

// Gives an object its stored handle; objects already in a tower list are renamed through the
// list so that its lookups stay right.
template <class T> void ApplyHandle(T& item, CHandleList<T> CTower::*list, uint32_t h)
{
    // An unchanged handle needs no renaming, so the list is not touched.
    if (item.handle == h)
        return;
    if (CTower* tower = CTower::GetCurTower())
        (tower->*list).SetHandle(&item, h);
    else
        item.handle = h;
}

} // namespace

// A record is read whole into a copy first, so data that ends early leaves the object as it was.
void CDatumPoint::Serialize(CArchive& ar)
{
    // The load branch below must mirror this sequence field by field, since the record carries no
    // tags or lengths to resynchronise on.
    if (ar.IsStoring()) {
        ar.WriteUInt32(handle);
        ar.WriteInt32(datum_pos_style);
        ar.WriteInt32(number);
        ar.WriteFixedText(description, kDatumDescriptionBytes);
        WritePoint(ar, pos);
        // The tail depends on the style. The common part takes 4 + 4 + 4 + 50 + 24 = 86 bytes;
        // style 1 adds 32, style 2 adds 36, style 3 adds 8, styles 4 and 5 add 6 each, and a
        // manual point adds nothing.
        switch (datum_pos_style) {
        case DATUM_POS_JG_BER:
        case DATUM_POS_JG_NODE:
            ar.WriteInt16(direction);
            ar.WriteUInt32(hDatumRod);
            // The node handle sits in the middle of the tail, so a style 2 record shifts the wing
            // and offset fields by four bytes against style 1.
            if (datum_pos_style == DATUM_POS_JG_NODE)
                ar.WriteUInt32(hDatumNode);
            ar.WriteInt16(offset_wing);
            ar.WriteDouble(len_offset);
            ar.WriteDouble(wing_offset);
            ar.WriteDouble(normal_offset);
            break;
        case DATUM_POS_LINE_CROSS:
            ar.WriteUInt32(hDatumLine1);
            ar.WriteUInt32(hDatumLine2);
            break;
        case DATUM_POS_LINE_AXIS:
            ar.WriteUInt32(hDatumLine);
            ar.WriteInt16(axis);
            break;
        case DATUM_POS_PLANE_AXIS:
            ar.WriteUInt32(hDatumPlane);
            ar.WriteInt16(axis);
            break;
        default:
            break;
        }
        return;
    }
    // The handle stays out of the copy because it has to go through ApplyHandle, not a plain
    // assignment.
    uint32_t h = ar.ReadUInt32();
    CDatumPoint r;
    r.datum_pos_style = ar.ReadInt32();
    r.number = ar.ReadInt32();
    r.description = ar.ReadFixedText(kDatumDescriptionBytes);
    ReadPoint(ar, r.pos);
    // Branches on the style just read, not on the one this object still holds. An unknown style
    // reads no tail, just as the store branch writes none.
    switch (r.datum_pos_style) {
    case DATUM_POS_JG_BER:
    case DATUM_POS_JG_NODE:
        r.direction = ar.ReadInt16();
        r.hDatumRod = ar.ReadUInt32();
        if (r.datum_pos_style == DATUM_POS_JG_NODE)
            r.hDatumNode = ar.ReadUInt32();
        r.offset_wing = ar.ReadInt16();
        r.len_offset = ReadRecordDouble(ar);
        r.wing_offset = ReadRecordDouble(ar);
        r.normal_offset = ReadRecordDouble(ar);
        break;
    case DATUM_POS_LINE_CROSS:
        r.hDatumLine1 = ar.ReadUInt32();
        r.hDatumLine2 = ar.ReadUInt32();
        break;
    case DATUM_POS_LINE_AXIS:
        r.hDatumLine = ar.ReadUInt32();
        r.axis = ar.ReadInt16();
        break;
    case DATUM_POS_PLANE_AXIS:
        r.hDatumPlane = ar.ReadUInt32();
        r.axis = ar.ReadInt16();
        break;
    default:
        break;
    }
    // The last archive read is behind this point; the object changes only from here on.
    ApplyHandle(*this, &CTower::DatumPoint, h);
    datum_pos_style = r.datum_pos_style;
    number = r.number;
    description = r.description;
    // Coordinates are set one by one, not by assigning the whole point, so the header of pos
    // survives.
    pos.Set(r.pos.x, r.pos.y, r.pos.z);
    // Parameters of the other styles keep what they held.
    switch (r.datum_pos_style) {
    case DATUM_POS_JG_BER:
    case DATUM_POS_JG_NODE:
        direction = r.direction;
        hDatumRod = r.hDatumRod;
        // A style 1 record carries no node handle, so the object's earlier hDatumNode stays.
        if (r.datum_pos_style == DATUM_POS_JG_NODE)
            hDatumNode = r.hDatumNode;
        offset_wing = r.offset_wing;
        len_offset = r.len_offset;
        wing_offset = r.wing_offset;
        normal_offset = r.normal_offset;
        break;
    case DATUM_POS_LINE_CROSS:
        hDatumLine1 = r.hDatumLine1;
        hDatumLine2 = r.hDatumLine2;
        break;
    case DATUM_POS_LINE_AXIS:
        hDatumLine = r.hDatumLine;
        // Styles 4 and 5 share this field, so loading either one replaces the axis left by the
        // other.
        axis = r.axis;
        break;
    case DATUM_POS_PLANE_AXIS:
        hDatumPlane = r.hDatumPlane;
        axis = r.axis;
        break;
    default:
        break;
    }
}

// The end points are stored beside the point handles, so loading restores them without resolving
// the datum points or calling UpdateLine. The length is fixed: 4 + 4 + 50 + 2 × 4 + 2 × 24 = 114
// bytes.
void CDatumLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(handle);
        ar.WriteInt32(number);
        ar.WriteFixedText(description, kDatumDescriptionBytes);
        ar.WriteUInt32(hPointArr[0]);
        ar.WriteUInt32(hPointArr[1]);
        WritePoint(ar, startPt);
        WritePoint(ar, endPt);
        return;
    }
    uint32_t h = ar.ReadUInt32();
    int32_t n = ar.ReadInt32();
    CString text = ar.ReadFixedText(kDatumDescriptionBytes);
    uint32_t p0 = ar.ReadUInt32();
    uint32_t p1 = ar.ReadUInt32();
    f3dPoint start, end;
    ReadPoint(ar, start);
    ReadPoint(ar, end);
    ApplyHandle(*this, &CTower::DatumLine, h);
    number = n;
    description = text;
    hPointArr[0] = p0;
    hPointArr[1] = p1;
    startPt.Set(start.x, start.y, start.z);
    endPt.Set(end.x, end.y, end.z);
}

// Here the point handles follow the coordinates, whereas the line record puts them before. The
// normal is restored as stored, neither recomputed nor normalised. The length is 4 + 4 + 50 + 2 ×
// 24 + 3 × 4 = 118 bytes.
void CDatumPlane::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(handle);
        ar.WriteInt32(number);
        ar.WriteFixedText(description, kDatumDescriptionBytes);
        WritePoint(ar, base_pos);
        WritePoint(ar, work_norm);
        for (uint32_t h : hPointArr)
            ar.WriteUInt32(h);
        return;
    }
    uint32_t h = ar.ReadUInt32();
    int32_t n = ar.ReadInt32();
    CString text = ar.ReadFixedText(kDatumDescriptionBytes);
    f3dPoint base, norm;
    ReadPoint(ar, base);
    ReadPoint(ar, norm);
    // Collected locally so that data ending between two handles cannot leave hPointArr half
    // replaced.
    uint32_t points[3];
    for (uint32_t& p : points)
        p = ar.ReadUInt32();
    ApplyHandle(*this, &CTower::DatumPlane, h);
    number = n;
    description = text;
    base_pos.Set(base.x, base.y, base.z);
    work_norm.Set(norm.x, norm.y, norm.z);
    for (int i = 0; i < 3; ++i)
        hPointArr[i] = points[i];
}
