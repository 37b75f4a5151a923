// Archive helpers shared by the model records: points, fixed fields, count checks and RecordIo.
#include "model/base/record_helpers.h"
#include "model/base/record_finite.h"

#include "model/base/version.h"
#include "platform/codepage.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// Moves numbers, points and fixed-width fields between memory and the archive, in the direction
// the archive is open for. Doubles read here go through ReadRecordDouble, which adds each NaN or
// infinity to this per-thread total; it only grows, so the count for one read is the difference of
// two NonFiniteNumbersRead calls. RecordIo takes its version number when it is made, so for
// loading the version text must be set before that.
thread_local uint64_t t_nonFiniteReads = 0;
} // namespace

double ReadRecordDouble(CArchive& ar)
{
    const double v = ar.ReadDouble();
    // A NaN or infinity is counted but still returned, so reading goes on in step with the file.
    if (!std::isfinite(v))
        ++t_nonFiniteReads;
    return v;
}

uint64_t NonFiniteNumbersRead() { return t_nonFiniteReads; }

bool IsZeroPointBits(const f3dPoint& p)
{
    return std::bit_cast<uint64_t>(p.x) == 0 && std::bit_cast<uint64_t>(p.y) == 0 && std::bit_cast<uint64_t>(p.z) == 0;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool SamePointBits(const f3dPoint& a, const f3dPoint& b)
{
    return std::memcmp(static_cast<const fAtom*>(&a), static_cast<const fAtom*>(&b), sizeof(fAtom)) == 0
        && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

void SerializeF3dPoint(CArchive& ar, f3dPoint& p)
{
    if (ar.IsStoring()) {
        ar.WriteDouble(p.x);
        ar.WriteDouble(p.y);
        ar.WriteDouble(p.z);
        return;
    }
    // Separate statements fix the read order as x, y, z; as arguments of Set the three reads could
    // run in any order.
    double x = ReadRecordDouble(ar);
    double y = ReadRecordDouble(ar);
    double z = ReadRecordDouble(ar);
    p.Set(x, y, z);
}

void RequireRecordBytes(CArchive& ar, int64_t count, uint64_t recordBytes, const char* what)
{
    if (count < 0)
        throw CArchiveException(
            CArchiveException::badFormat, FormatText("文件数据有误:%s数目%d为负", what, int(count)));
    // Dividing avoids the overflow that count * recordBytes could have: with 100 bytes left and 24
    // a record, 100 / 24 = 4, so a count of 5 throws.
    if (recordBytes > 0 && uint64_t(count) > ar.GetRemaining() / recordBytes)
        throw CArchiveException(CArchiveException::endOfFile,
            FormatText("文件数据不完整:%d个%s超出文件剩余数据", int(count), what));
}

namespace {

size_t FieldLength(const char* field, size_t size)
{
    const void* nul = std::memchr(field, '\0', size);
    return nul ? size_t(static_cast<const char*>(nul) - field) : size;
}

// The longest prefix of UTF-8 text of at most maxBytes bytes that ends between characters.
size_t Utf8Boundary(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    // text[n] exists because the text is longer than maxBytes. With two 3-byte characters and
    // maxBytes 4, n steps back from 4 to 3 and the second character is dropped whole.
    size_t n = maxBytes;
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80)
        --n; // text[n] continues a character that begins before it
    return n;
}

} // namespace

void WriteRawField(CArchive& ar, const char* field, size_t size, size_t width)
{
    std::string bytes(field, std::min(FieldLength(field, size), width));
    bytes.resize(width, '\0');
    ar.Write(bytes.data(), width);
}

void ReadRawField(CArchive& ar, char* field, size_t size, size_t width)
{
    // All width bytes are consumed even when the array is smaller, so the next field starts at its
    // right place.
    std::string bytes(width, '\0');
    ar.Read(bytes.data(), width);
    std::memset(field, 0, size);
    std::memcpy(field, bytes.data(), std::min(size, width));
    // Needs size >= 1, and costs the last byte of a full field: "ABCD" read into char[4] becomes
    // "ABC".
    field[size - 1] = '\0';
}

void WriteTextField(CArchive& ar, const char* field, size_t size, size_t width)
{
    ar.WriteFixedText(CString(std::string_view(field, FieldLength(field, size))), width);
}

void ReadTextField(CArchive& ar, char* field, size_t size, size_t width)
{
    CString text = ar.ReadFixedText(width);
    size_t n = Utf8Boundary(text.View(), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, text.GetString(), n);
}

RecordIo::RecordIo(CArchive& ar)
    : ar(ar)
    , loading(ar.IsLoading())
{
    if (loading)
        m_versionInt = VersionToInt(GetFileVersionText());
}

bool RecordIo::From(const char* version) const
{
    return !loading || CompareFileVersion(version) >= 0;
}

bool RecordIo::Before(const char* version) const
{
    return loading && CompareFileVersion(version) < 0;
}

void RecordIo::Int16(int16_t& v)
{
    if (loading)
        v = ar.ReadInt16();
    else
        ar.WriteInt16(v);
}

// Storing keeps the low 16 bits, so only -32768 to 32767 come back unchanged.
void RecordIo::Int16(int32_t& v)
{
    if (loading)
        v = ar.ReadInt16();
    else
        ar.WriteInt16(int16_t(v));
}

void RecordIo::Int32(int32_t& v)
{
    if (loading)
        v = ar.ReadInt32();
    else
        ar.WriteInt32(v);
}

void RecordIo::UInt32(uint32_t& v)
{
    if (loading)
        v = ar.ReadUInt32();
    else
        ar.WriteUInt32(v);
}

void RecordIo::Double(double& v)
{
    if (loading)
        v = ReadRecordDouble(ar);
    else
        ar.WriteDouble(v);
}

void RecordIo::Char(char& v)
{
    if (loading)
        v = char(ar.ReadInt8());
    else
        ar.WriteInt8(int8_t(v));
}
