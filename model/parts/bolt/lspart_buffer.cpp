// CLsPart memory-buffer image, exchanged by the part editor's copy and paste.
#include "model/parts/bolt/lspart_fields.h"

#include "model/base/membuffer.h"

namespace {

// The image carries neither the owner mask, nor antiTheft, nor nonStatHole. Integers are 32-bit
// unless noted, doubles 8 bytes, all little-endian.
void WriteImage(CMemBuffer& buf, const LsStoredFields& f)
{
    // The image has no tags, lengths or version mark, so the order and width of these writes are
    // the format. ReadImage takes the same sequence, and a field added, moved or widened here must
    // change there in the same way.
    buf.WriteInteger(int32_t(f.handle));
    buf.WriteInteger(f.diameter);
    buf.WriteDouble(f.headDiameter);
    buf.WriteDouble(f.headHeight);
    buf.WriteDouble(f.holeDIncrement);
    buf.WriteInteger(int32_t(f.rayNoWord));
    buf.WriteInteger(f.footNail);
    buf.WriteInteger(f.springWasher);
    buf.WriteInteger(f.doubleNut);
    buf.WriteDouble(f.validLen);
    buf.WriteDouble(f.orgLen);
    buf.WriteDouble(f.throughThick);
    buf.WriteInteger(f.refCount);
    buf.WritePoint(f.basePos);
    buf.WritePoint(f.workNorm);
    // The type goes ahead of its fields because ReadImage chooses its branch by it. Type 0 is
    // followed by 2 + 2 + 8 = 12 bytes, any other type by 4 + 4 + 2 = 10.
    buf.WriteInteger(f.gasket.gasketType);
    if (f.gasket.gasketType == 0) {
        buf.WriteWord(f.gasket.thick);
        buf.WriteWord(f.gasket.count);
        buf.WriteDouble(f.gasket.offset);
    } else {
        buf.WriteInteger(f.gasket.padMaster);
        buf.WriteInteger(int32_t(f.gasket.padHandle));
        buf.WriteWord(LowWordOfDouble(f.gasket.offset));
    }
    uint8_t grade[4];
    LsGradeToBytes(f.grade, grade);
    buf.Write(grade, 4);
    const CLsPosPara& pos = f.posDesign;
    buf.WriteInteger(pos.posStyle);
    buf.WriteInteger(pos.direction);
    // Gauges keep their fractions here, unlike in the file record, which stores them as whole
    // numbers.
    buf.WriteDouble(pos.gauge1);
    buf.WriteDouble(pos.gauge2);
    buf.WriteInteger(int32_t(pos.datumJg1Handle));
    buf.WriteInteger(int32_t(pos.datumJg2Handle));
    buf.WriteInteger(int32_t(pos.datumLsHandle));
    buf.WriteInteger(int32_t(pos.datumNodeHandle));
    buf.WriteDouble(pos.lenOffset);
    buf.WriteInteger(pos.offsetWing);
    buf.WriteDouble(pos.wingOffset);
    buf.WriteDouble(pos.normOffset);
    buf.WriteInteger(f.normDesign.norm_wing);
    buf.WriteInteger(f.normDesign.direction);
    buf.WriteInteger(f.normDesign.bManual);
    buf.WriteInteger(f.normDesign.hDatumPart);
}

// Reads into f; false as soon as a value does not fit in what remains.
bool ReadImage(CMemBuffer& buf, LsStoredFields& f)
{
    int32_t type = 0;
    // The chain stops at the first read that fails, leaving f partly overwritten. The caller must
    // therefore drop f when the result is false.
    if (!(buf.ReadInteger(&f.handle) && buf.ReadInteger(&f.diameter) && buf.ReadDouble(&f.headDiameter) &&
          buf.ReadDouble(&f.headHeight) && buf.ReadDouble(&f.holeDIncrement) && buf.ReadInteger(&f.rayNoWord) &&
          buf.ReadInteger(&f.footNail) && buf.ReadInteger(&f.springWasher) && buf.ReadInteger(&f.doubleNut) &&
          buf.ReadDouble(&f.validLen) && buf.ReadDouble(&f.orgLen) && buf.ReadDouble(&f.throughThick) &&
          buf.ReadInteger(&f.refCount) && buf.ReadPoint(f.basePos) && buf.ReadPoint(f.workNorm) &&
          buf.ReadInteger(&type)))
        return false;
    f.gasket.gasketType = type;
    if (type == 0) {
        // The words are taken as signed, so a stored 0xFFFF comes back as -1 and not 65535.
        int16_t thick = 0, count = 0;
        if (!(buf.ReadWord(&thick) && buf.ReadWord(&count) && buf.ReadDouble(&f.gasket.offset)))
            return false;
        f.gasket.thick = thick;
        f.gasket.count = count;
    } else {
        uint16_t word = 0;
        if (!(buf.ReadInteger(&f.gasket.padMaster) && buf.ReadInteger(&f.gasket.padHandle) && buf.ReadWord(&word)))
            return false;
        // Only two of the offset's eight bytes are in the image. The other six stay as they were
        // in f, which FromBuffer fills from the receiving bolt.
        SetLowWordOfDouble(f.gasket.offset, word);
    }
    uint8_t grade[4];
    if (!buf.Read(grade, 4))
        return false;
    LsGradeFromBytes(grade, f.grade);
    CLsPosPara& pos = f.posDesign;
    if (!(buf.ReadInteger(&pos.posStyle) && buf.ReadInteger(&pos.direction) && buf.ReadDouble(&pos.gauge1) &&
          buf.ReadDouble(&pos.gauge2) && buf.ReadInteger(&pos.datumJg1Handle) &&
          buf.ReadInteger(&pos.datumJg2Handle) && buf.ReadInteger(&pos.datumLsHandle) &&
          buf.ReadInteger(&pos.datumNodeHandle) && buf.ReadDouble(&pos.lenOffset) &&
          buf.ReadInteger(&pos.offsetWing) && buf.ReadDouble(&pos.wingOffset) && buf.ReadDouble(&pos.normOffset) &&
          buf.ReadInteger(&f.normDesign.norm_wing) && buf.ReadInteger(&f.normDesign.direction) &&
          buf.ReadInteger(&f.normDesign.bManual) && buf.ReadInteger(&f.normDesign.hDatumPart)))
        return false;
    // The style passes through GetValidLsPosType, as in the file readers, so the raw number from
    // the image does not reach the bolt.
    pos.posStyle = GetValidLsPosType(pos.posStyle);
    return true;
}

} // namespace

void CLsPart::ToBuffer(CMemBuffer& buffer) const
{
    WriteImage(buffer, LsStoredFields::From(*this));
}

// Works on a copy and touches the bolt only after the whole image has been read, so a false result
// leaves both the bolt and the cursor unchanged.
bool CLsPart::FromBuffer(CMemBuffer& buffer)
{
    const int32_t start = buffer.GetCursorPosition();
    // Starting from the bolt's own values lets permission, antiTheft and nonStatHole, which the
    // image lacks, survive the ApplyTo below.
    LsStoredFields fields = LsStoredFields::From(*this);
    if (!ReadImage(buffer, fields)) {
        buffer.SeekPosition(start);  // a short image is left for the caller as it was
        return false;
    }
    // The handle is among the applied fields, so a bolt whose handle differs from the image's is
    // renamed to it.
    fields.ApplyTo(*this);
    return true;
}
