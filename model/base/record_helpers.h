// Archive helpers shared by the model records: single values, points, fixed fields, count checks and
// RecordIo.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/archive.h"

#include <cstddef>
#include <cstdint>

// One value each, as the records of the model file use them.
inline int16_t ArchiveReadShort(CArchive& ar)
{
    return ar.ReadInt16();
}
inline int32_t ArchiveReadLong(CArchive& ar)
{
    return ar.ReadInt32();
}
inline double ArchiveReadDouble(CArchive& ar)
{
    return ar.ReadDouble();
}
inline uint8_t ArchiveReadByte(CArchive& ar)
{
    return ar.ReadUInt8();
}
inline void ArchiveWriteByte(CArchive& ar, uint8_t v)
{
    ar.WriteUInt8(v);
}
inline void ArchiveWriteShort(CArchive& ar, int16_t v)
{
    ar.WriteInt16(v);
}

// x, y and z of the point as three doubles (24 bytes); the point's header is neither stored nor
// changed. A point cut off by the end of the data is left as it was.
void SerializeF3dPoint(CArchive& ar, f3dPoint& p);
// The coordinates are +0.0 each, bit for bit: a point that writes back as the zero point (-0.0
// does not, and NaN never does). Readers of records made on first use keep such points unmade.
bool IsZeroPointBits(const f3dPoint& p);
// The two points have the same header and coordinates, bit for bit (-0.0 differs from +0.0, a
// NaN equals only itself bit for bit): readers tell a default record from a read one by this.
bool SamePointBits(const f3dPoint& a, const f3dPoint& b);
// The same for single values.
bool SameBits(double a, double b);

// Before reading `count` records of `recordBytes` each: throws CArchiveException(endOfFile) when
// fewer bytes remain than they need, and CArchiveException(badFormat) for a negative count, so
// that a damaged count never allocates. `what` names the records in the message.
void RequireRecordBytes(CArchive& ar, int64_t count, uint64_t recordBytes, const char* what);

// Fixed-width raw byte fields (layer codes): written up to the field's NUL and zero-padded to
// `width`; read whole and terminated at the field's last byte. `size` is the in-memory array.
void WriteRawField(CArchive& ar, const char* field, size_t size, size_t width);
void ReadRawField(CArchive& ar, char* field, size_t size, size_t width);

// Fixed-width text fields (part numbers, notes): UTF-8 in memory, code page 936 in the file,
// `width` bytes with a NUL. Reading cuts the text at a character boundary so that it fits the
// in-memory array with its terminator, and zero-fills the rest.
void WriteTextField(CArchive& ar, const char* field, size_t size, size_t width);
void ReadTextField(CArchive& ar, char* field, size_t size, size_t width);

// Moves one record between an object and the archive, so that a serialiser lists its fields
// once, in file order, with each field's gate beside it. Storing writes every field (the
// current layout); loading reads a field only when the file's version has it.
class RecordIo {
public:
    explicit RecordIo(CArchive& ar);

    CArchive& ar;
    const bool loading;

    // Gates on the version text of the file in transfer (CompareFileVersion).
    bool From(const char* version) const; // the field is in the file: storing, or file >= version
    bool Before(const char* version) const; // loading a file older than version
    // Gates on the version number a*1000000 + b*10000 + c*100 + d (VersionToInt).
    bool From(int32_t version) const { return !loading || m_versionInt >= version; }
    bool Before(int32_t version) const { return loading && m_versionInt < version; }
    int32_t VersionInt() const { return m_versionInt; }

    void Int16(int16_t& v);
    void Int16(int32_t& v); // a 32-bit field stored as 16 bits (sign-extended when read)
    void Int32(int32_t& v);
    void UInt32(uint32_t& v);
    void Double(double& v);
    void Char(char& v);
    void Point(f3dPoint& p) { SerializeF3dPoint(ar, p); }
    template <size_t N> void RawField(char (&field)[N], size_t width)
    {
        loading ? ReadRawField(ar, field, N, width) : WriteRawField(ar, field, N, width);
    }
    template <size_t N> void TextField(char (&field)[N], size_t width)
    {
        loading ? ReadTextField(ar, field, N, width) : WriteTextField(ar, field, N, width);
    }

private:
    int32_t m_versionInt = 0;
};
