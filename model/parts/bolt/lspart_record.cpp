// CLsPart model-file record: the current layout written, every older layout read by its version gates.
#include "model/parts/bolt/lspart_fields.h"
#include "model/base/record_finite.h"

#include "model/tower/tower.h"
#include "model/base/version.h"
#include "platform/archive.h"

#include <cstring>

namespace {

// True for the named version itself and for later ones. A layout change that came with version X
// is therefore gated by FileAtLeast(X), and its older form by the negation.
bool FileAtLeast(const char* version)
{
    return CompareFileVersion(version) >= 0;
}

// Files before "2.00.00.00" hold one ray code v: rays v mod 10 + 1 and, from 10 on, v / 10 + 1.
uint32_t RayWordFromCode(int32_t v)
{
    if (v < 0)
        return 0;
    // Bit n stands for ray n + 1. Code 3 gives 1 << 3 = 8, which is ray 4 alone; code 23 sets bits
    // 3 and 2, giving 12, which is rays 4 and 3.
    uint32_t word = 1u << (v % 10);
    // The bound keeps the shift below the 32 bits of the word, since a larger one is undefined. A
    // code of 320 or more yields only the ray of its last digit.
    if (v >= 10 && v / 10 < 32)
        word |= 1u << (v / 10);
    return word;
}

void WritePoint(CArchive& ar, const f3dPoint& p)
{
    ar.WriteDouble(p.x);
    ar.WriteDouble(p.y);
    ar.WriteDouble(p.z);
}

void ReadPoint(CArchive& ar, f3dPoint& p)
{
    // Three separate statements fix the reading order. As arguments of one Set call the reads
    // could run in any order and swap the coordinates.
    double x = ReadRecordDouble(ar);
    double y = ReadRecordDouble(ar);
    double z = ReadRecordDouble(ar);
    p.Set(x, y, z);
}

// Writes the newest layout only, without gates. The sequence must equal the path ReadRecord takes
// when every FileAtLeast test holds, so a new field needs a write here and a gated read there.
void WriteRecord(CArchive& ar, const LsStoredFields& f)
{
    ar.WriteUInt32(f.handle);
    ar.WriteUInt32(f.permission);
    ar.WriteInt32(f.diameter);
    ar.WriteDouble(f.headDiameter);
    ar.WriteDouble(f.headHeight);
    ar.WriteDouble(f.holeDIncrement);
    ar.WriteUInt32(f.rayNoWord);
    // The flags are cut to 16 bits and read back unsigned, so values from 0 to 65535 survive the
    // round trip.
    ar.WriteUInt16(uint16_t(f.footNail));
    ar.WriteUInt16(uint16_t(f.springWasher));
    ar.WriteUInt16(uint16_t(f.nonStatHole));
    ar.WriteUInt16(uint16_t(f.doubleNut));
    ar.WriteUInt16(uint16_t(f.antiTheft));
    ar.WriteDouble(f.validLen);
    ar.WriteDouble(f.orgLen);
    ar.WriteDouble(f.throughThick);
    ar.WriteInt32(f.refCount);
    WritePoint(ar, f.basePos);
    WritePoint(ar, f.workNorm);
    ar.WriteUInt16(uint16_t(f.gasket.gasketType));
    if (f.gasket.gasketType == 0) {
        ar.WriteUInt16(uint16_t(f.gasket.thick));
        ar.WriteUInt16(uint16_t(f.gasket.count));
        ar.WriteDouble(f.gasket.offset);
    } else {
        ar.WriteUInt16(uint16_t(f.gasket.padMaster));
        ar.WriteUInt32(f.gasket.padHandle);
        ar.WriteUInt16(LowWordOfDouble(f.gasket.offset));
    }
    uint8_t grade[4];
    LsGradeToBytes(f.grade, grade);
    ar.Write(grade, 4);
    const CLsPosPara& pos = f.posDesign;
    ar.WriteUInt32(uint32_t(pos.posStyle));
    ar.WriteUInt32(uint32_t(pos.direction));
    // The layout holds gauges as 32-bit whole numbers, so fractions are lost on saving: 32.7 is
    // stored as 32 and -32.7 as -32.
    ar.WriteInt32(TruncToInt32(pos.gauge1));
    ar.WriteInt32(TruncToInt32(pos.gauge2));
    ar.WriteUInt32(pos.datumJg1Handle);
    ar.WriteUInt32(pos.datumJg2Handle);
    ar.WriteUInt32(pos.datumLsHandle);
    ar.WriteUInt32(pos.datumNodeHandle);
    ar.WriteDouble(pos.lenOffset);
    ar.WriteUInt32(uint32_t(pos.offsetWing));
    ar.WriteDouble(pos.wingOffset);
    ar.WriteDouble(pos.normOffset);
    ar.WriteUInt32(uint32_t(f.normDesign.norm_wing));
    ar.WriteUInt32(uint32_t(f.normDesign.direction));
    ar.WriteUInt16(uint16_t(f.normDesign.bManual));
    ar.WriteUInt32(uint32_t(f.normDesign.hDatumPart));
}

// Items 22 to 37 of files from "1.00.00.15" up to below "1.00.00.19": 16-bit styles, unsigned
// whole-millimetre offsets and gauges.
void ReadShortDesign(CArchive& ar, LsStoredFields& f)
{
    // This layout has no normal direction and no manual flag, so both keep the values already in
    // f. The normal offset is not here either; ReadRecord has taken it from earlier in the record.
    CLsPosPara& pos = f.posDesign;
    pos.posStyle = GetValidLsPosType(ar.ReadUInt16());
    pos.direction = ar.ReadUInt16();
    pos.gauge1 = ar.ReadUInt16();
    pos.gauge2 = ar.ReadUInt16();
    pos.datumJg1Handle = ar.ReadUInt32();
    pos.datumJg2Handle = ar.ReadUInt32();
    // Below this version the handle takes no bytes at all. Reading it anyway would shift every
    // later field by four bytes.
    if (FileAtLeast("1.00.00.18"))
        pos.datumLsHandle = ar.ReadUInt32();
    pos.datumNodeHandle = ar.ReadUInt32();
    pos.lenOffset = ar.ReadUInt16();
    pos.offsetWing = ar.ReadUInt16();
    pos.wingOffset = ar.ReadUInt16();
    f.normDesign.norm_wing = ar.ReadUInt16();
    f.normDesign.hDatumPart = int32_t(ar.ReadUInt32());
}

void ReadDesign(CArchive& ar, LsStoredFields& f)
{
    CLsPosPara& pos = f.posDesign;
    // One gate governs both lenOffset and wingOffset, which changed together from 4-byte signed
    // integers to 8-byte doubles.
    const bool doubleOffsets = FileAtLeast("1.00.00.26");
    pos.posStyle = GetValidLsPosType(int32_t(ar.ReadUInt32()));
    pos.direction = int32_t(ar.ReadUInt32());
    pos.gauge1 = ar.ReadInt32();
    pos.gauge2 = ar.ReadInt32();
    pos.datumJg1Handle = ar.ReadUInt32();
    pos.datumJg2Handle = ar.ReadUInt32();
    pos.datumLsHandle = ar.ReadUInt32();
    pos.datumNodeHandle = ar.ReadUInt32();
    pos.lenOffset = doubleOffsets ? ReadRecordDouble(ar) : ar.ReadInt32();
    pos.offsetWing = int32_t(ar.ReadUInt32());
    pos.wingOffset = doubleOffsets ? ReadRecordDouble(ar) : ar.ReadInt32();
    // Older files hold this offset ahead of the base point, where ReadRecord has already read it,
    // so it must be left alone here.
    if (FileAtLeast("2.50.00.00"))
        pos.normOffset = ReadRecordDouble(ar);
    f.normDesign.norm_wing = int32_t(ar.ReadUInt32());
    if (FileAtLeast("1.00.00.20"))
        f.normDesign.direction = int32_t(ar.ReadUInt32());
    if (FileAtLeast("1.60.00.01"))
        f.normDesign.bManual = ar.ReadUInt16();
    f.normDesign.hDatumPart = int32_t(ar.ReadUInt32());
}

void ReadGasket(CArchive& ar, DIANQUAN_STRU& g)
{
    // The oldest layout has no type word. The type is set to 0 explicitly because g starts as a
    // copy of the bolt's gasket and may hold another type.
    if (!FileAtLeast("1.40.00.06")) {
        g.gasketType = 0;
        g.thick = ar.ReadInt16();
        g.count = ar.ReadInt16();
        ar.Skip(2);  // not used
        return;
    }
    g.gasketType = ar.ReadUInt16();
    if (g.gasketType == 0) {
        // The same version dropped the unused word and added the offset. After the type word,
        // older files hold 2 + 2 + 2 = 6 bytes and newer ones 2 + 2 + 8 = 12.
        const bool withOffset = FileAtLeast("2.52.3.0");
        if (!withOffset)
            ar.ReadUInt16();  // a word of older files that means nothing now
        g.thick = int16_t(ar.ReadUInt16());
        g.count = int16_t(ar.ReadUInt16());
        if (withOffset)
            g.offset = ReadRecordDouble(ar);
    } else {
        g.padMaster = ar.ReadUInt16();
        g.padHandle = ar.ReadUInt32();
        // The record carries two bytes of the offset; the remaining six stay as they were in g.
        SetLowWordOfDouble(g.offset, ar.ReadUInt16());
    }
}

// Each gate decides whether bytes are consumed, so a wrong one misplaces everything after it.
// Fields that the file's version lacks keep the values f came with.
void ReadRecord(CArchive& ar, LsStoredFields& f)
{
    f.handle = ar.ReadUInt32();
    if (FileAtLeast("2.52.2.0"))
        f.permission = ar.ReadUInt32();
    f.diameter = ar.ReadInt32();
    f.headDiameter = ReadRecordDouble(ar);
    f.headHeight = ReadRecordDouble(ar);
    f.holeDIncrement = ReadRecordDouble(ar);
    if (FileAtLeast("2.00.00.00"))
        f.rayNoWord = ar.ReadUInt32();
    else
        f.rayNoWord = RayWordFromCode(ar.ReadInt32());
    f.footNail = ar.ReadUInt16();
    f.springWasher = ar.ReadUInt16();
    if (FileAtLeast("2.50.00.00")) {
        f.nonStatHole = ar.ReadUInt16();
        // The word is consumed first and then cleared, because it takes up space in these files
        // whatever its meaning.
        if (!FileAtLeast("2.50.00.03"))
            f.nonStatHole = 0;  // the word held something else before
        f.doubleNut = ar.ReadUInt16();
        if (FileAtLeast("2.71.0.1"))
            f.antiTheft = ar.ReadUInt16();
    } else {
        f.doubleNut = int32_t(ar.ReadUInt32());
    }
    f.validLen = ReadRecordDouble(ar);
    f.orgLen = ReadRecordDouble(ar);
    f.throughThick = ReadRecordDouble(ar);
    f.refCount = ar.ReadInt32();
    // This gate is the exact opposite of the one in ReadDesign, so the offset is read once, from
    // one place or the other. A stored 3.5 becomes -3.5.
    if (!FileAtLeast("2.50.00.00"))
        f.posDesign.normOffset = -ReadRecordDouble(ar);  // stored with the opposite sign
    ReadPoint(ar, f.basePos);
    ReadPoint(ar, f.workNorm);
    ReadGasket(ar, f.gasket);
    uint8_t grade[4];
    ar.Read(grade, 4);
    LsGradeFromBytes(grade, f.grade);
    // The record ends here in such files. Apart from the normal offset read above, the position
    // and normal designs stay as they were in f.
    if (!FileAtLeast("1.00.00.15"))
        return;  // no design records yet
    if (!FileAtLeast("1.00.00.19"))
        ReadShortDesign(ar, f);
    else
        ReadDesign(ar, f);
}

} // namespace

// Saving and loading both go through a snapshot of the bolt. For loading, the snapshot supplies
// the values of fields that an older layout does not carry.
void CLsPart::Serialize(CArchive& ar)
{
    LsStoredFields fields = LsStoredFields::From(*this);
    if (ar.IsStoring()) {
        WriteRecord(ar, fields);
        return;
    }
    ReadRecord(ar, fields);  // throws before anything changes when the record is cut short
    fields.ApplyTo(*this);
}

uint16_t LowWordOfDouble(double v)
{
    uint8_t bytes[sizeof(double)];
    std::memcpy(bytes, &v, sizeof(double));
    // The byte at the lower address becomes the low half: bytes 0x34, 0x12 give 0x1234.
    // SetLowWordOfDouble splits the word the same way, so the two must change together.
    return uint16_t(bytes[0] | bytes[1] << 8);
}

void SetLowWordOfDouble(double& v, uint16_t word)
{
    // The other six bytes are written back unchanged, so sign, exponent and upper mantissa stay
    // and the value moves only in its last digits. Putting back a double's own low word leaves it
    // identical.
    uint8_t bytes[sizeof(double)];
    std::memcpy(bytes, &v, sizeof(double));
    bytes[0] = uint8_t(word & 0xFF);
    bytes[1] = uint8_t(word >> 8);
    std::memcpy(&v, bytes, sizeof(double));
}

LsStoredFields LsStoredFields::From(const CLsPart& b)
{
    LsStoredFields f;
    f.handle = b.handle;
    f.permission = b.permission;
    f.diameter = b.diameter;
    f.headDiameter = b.headDiameter;
    f.headHeight = b.headHeight;
    f.holeDIncrement = b.holeDIncrement;
    f.rayNoWord = b.rayNoWord;
    f.footNail = b.footNail;
    f.springWasher = b.springWasher;
    f.nonStatHole = b.nonStatHole;
    f.doubleNut = b.doubleNut;
    f.antiTheft = b.antiTheft;
    f.validLen = b.validLen;
    f.orgLen = b.orgLen;
    f.throughThick = b.throughThick;
    f.refCount = b.refCount;
    f.basePos = b.basePos;
    f.workNorm = b.workNorm;
    f.gasket = b.gasket;
    std::memcpy(f.grade, b.grade, sizeof(f.grade));
    // Ends the text inside the array whatever the bolt's last byte was, which leaves at most three
    // characters of grade.
    f.grade[3] = '\0';
    f.posDesign = b.PosDesign();
    f.normDesign = b.NormDesign();
    return f;
}

void LsStoredFields::ApplyTo(CLsPart& b) const
{
    // An unchanged handle skips the renaming. With no current tower there is no bolt list to keep
    // in step, so the field is set directly.
    if (b.handle != handle) {
        if (CTower* tower = CTower::GetCurTower())
            tower->Ls.SetHandle(&b, handle);
        else
            b.handle = handle;
    }
    b.permission = permission;
    b.diameter = diameter;
    b.headDiameter = headDiameter;
    b.headHeight = headHeight;
    b.holeDIncrement = holeDIncrement;
    b.rayNoWord = rayNoWord;
    b.footNail = footNail;
    b.springWasher = springWasher;
    b.nonStatHole = nonStatHole;
    b.doubleNut = doubleNut;
    b.antiTheft = antiTheft;
    b.validLen = validLen;
    b.orgLen = orgLen;
    b.throughThick = throughThick;
    b.refCount = refCount;
    b.basePos.Set(basePos.x, basePos.y, basePos.z);
    b.workNorm.Set(workNorm.x, workNorm.y, workNorm.z);
    b.gasket = gasket;
    std::memcpy(b.grade, grade, sizeof(b.grade));
    // Base point and normal are taken as stored; nothing here works them out again from the
    // designs.
    b.SetDesignRecords(normDesign, posDesign);
    b.solidDirty = 1;
}
