// CSupplementPart: the blank record and its model-file record with the version gates.
#include "model/parts/joint/supplementpart.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"

#include <cstring>

CSupplementPart::CSupplementPart()
    : cMaterial(0)
    , sPartNo {}
    , sizeText {}
    , length(0)
    , piece_weight(0)
    , count(0)
    , iSeg(0)
    , part_kind(0)
    , reserved(0)
{
    std::memset(layer, 0, sizeof(layer));
    cfgWord = 0;
    statMatCoef = 0;
    permission = kDefaultPermission;
}

namespace {

// A 16-bit field held as an int: the low 16 bits written, read back unsigned.
void Word(RecordIo& io, int& v)
{
    if (io.loading)
        v = io.ar.ReadUInt16();
    else
        io.ar.WriteUInt16(uint16_t(v));
}

// Rows 1 to 12 in file order.
void TransferSupplement(RecordIo& io, CSupplementPart& s)
{
    if (io.From("1.40.00.10"))
        io.UInt32(s.cfgWord);
    io.Char(s.cMaterial);
    io.TextField(s.sPartNo, 16);
    io.TextField(s.sizeText, 16);
    s.TransferNotes(io);
    io.Double(s.length);
    io.Double(s.piece_weight);
    Word(io, s.count);
    Word(io, s.iSeg);
    if (io.From("1.50.00.02"))
        io.UInt32(s.handle);
    Word(io, s.part_kind);
    Word(io, s.reserved);
}

} // namespace

void CSupplementPart::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    if (!io.loading) {
        TransferSupplement(io, *this);
        return;
    }
    CSupplementPart read = *this;
    TransferSupplement(io, read); // throws before any change when the record is short
    const uint32_t h = read.handle;
    read.handle = handle;
    *this = read;
    if (h == handle)
        return;
    // Renamed through the tower's list when it holds this item, so lookups by handle follow.
    CTower* tower = CTower::GetCurTower();
    if (tower && tower->SupplementPart.FromHandle(handle) == this)
        tower->SupplementPart.SetHandle(this, h);
    else
        handle = h;
}
