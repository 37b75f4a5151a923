// The direction-neutral reader/writer of the model image.
#include "collab/image_io.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Throwing unwinds all the nested record exchanges at once, so no caller of the readers below
// checks a result; ReadModelImage is where it is caught.
void CImageIO::Cut(const char* what) { throw ImageError(std::string("模型数据不完整: ") + what); }

void CImageIO::I32(int32_t& v)
{
    if (m_storing)
        m_buf.WriteInteger(v);
    else if (!m_buf.ReadInteger(&v))
        Cut("int32");
}

// Both casts keep the bit pattern, so a mask of 0xFFFFFFFF travels as -1 and comes back unchanged.
void CImageIO::U32(uint32_t& v)
{
    int32_t x = int32_t(v);
    I32(x);
    v = uint32_t(x);
}

void CImageIO::Word(int16_t& v)
{
    if (m_storing)
        m_buf.WriteWord(v);
    else if (!m_buf.ReadWord(&v))
        Cut("word");
}

void CImageIO::Word(uint16_t& v)
{
    int16_t x = int16_t(v);
    Word(x);
    v = uint16_t(x);
}

// The narrowed value is put back in both directions, so the member must fit a signed word: 40000
// would return as -25536.
void CImageIO::WordOf(int32_t& v)
{
    int16_t x = int16_t(v);
    Word(x);
    v = x;
}

void CImageIO::Byte(char& v)
{
    if (m_storing)
        m_buf.WriteByte(v);
    else if (!m_buf.ReadByte(&v))
        Cut("byte");
}

void CImageIO::ByteOf(int32_t& v)
{
    char c = char(v);
    Byte(c);
    // The int8_t cast fixes the sign whatever the platform's plain char is: byte 0xFF gives -1,
    // not 255.
    v = int8_t(c);
}

// No sound model holds a NaN or an infinite number: an image that brings one is refused whole.
void CImageIO::NotFinite(const char* what)
{
    throw ImageError(std::string("模型数据有误: 无效数值(") + what + ")");
}

// Only a value read is tested for being finite; what the model holds is written as it stands.
void CImageIO::Dbl(double& v)
{
    if (m_storing)
        m_buf.WriteDouble(v);
    else if (!m_buf.ReadDouble(&v))
        Cut("double");
    else if (!std::isfinite(v))
        NotFinite("double");
}

void CImageIO::Pt(f3dPoint& p)
{
    if (m_storing)
        m_buf.WritePoint(p);
    else if (!m_buf.ReadPoint(p))
        Cut("point");
    else if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        NotFinite("point");
}

namespace {

// A text received as UTF-16 may hold characters that code page 936 has not: the model could not
// be written again (not to the server, not to a file), so the image is refused.
void RequireStorable(const char* text)
{
    if (*text && !TryUtf8ToCp936(text))
        throw ImageError("模型数据中有不能保存的文字");
}

} // namespace

void CImageIO::Text(char* field, size_t room)
{
    if (m_storing) {
        m_buf.WriteString(field);
        return;
    }
    if (m_buf.ReadString(field, room) < 0)
        Cut("text");
    // With no room there is no terminated text in the field to examine.
    if (room > 0)
        RequireStorable(field);
}

void CImageIO::Text(CString& text)
{
    if (m_storing) {
        m_buf.WriteString(text);
        return;
    }
    if (!m_buf.ReadString(text))
        Cut("text");
    RequireStorable(text.Str().c_str());
}

void CImageIO::Fixed(CString& text, size_t width)
{
    if (m_storing) {
        std::string bytes = Utf8ToCp936(CutToCp936Bytes(text.View(), width));
        // Short text is filled up with zeros, so the record takes exactly width bytes and the
        // fields after it keep their places.
        bytes.resize(width, '\0');
        m_buf.Write(bytes.data(), int32_t(width));
        return;
    }
    std::string bytes(width, '\0');
    if (!m_buf.Read(bytes.data(), int32_t(width)))
        Cut("fixed text");
    // Without a zero byte find gives npos, and min turns that into the full width.
    bytes.resize(std::min(bytes.find('\0'), width));
    // The boundary keeps half a double-byte character at the end out of the conversion; bytes that
    // still do not convert give an empty text instead of refusing the image.
    auto utf8 = TryCp936ToUtf8(bytes.substr(0, Cp936CharBoundary(bytes, bytes.size())));
    text = utf8 ? *utf8 : std::string();
}

void CImageIO::Fixed8(int32_t& a, int32_t& b)
{
    I32(a);
    I32(b);
}

// When reading, n is ignored and the caller must loop over the returned count.
int32_t CImageIO::Count(int32_t n, size_t minRecordBytes)
{
    if (m_storing) {
        m_buf.WriteInteger(n);
        return n;
    }
    int32_t count = 0;
    if (!m_buf.ReadInteger(&count) || count < 0)
        Cut("count");
    // Dividing instead of multiplying cannot overflow: with 100 bytes left and records of 28, a
    // count of 3 passes and 4 is refused.
    if (minRecordBytes > 0 && size_t(count) > size_t(m_buf.GetRemnantSize()) / minRecordBytes)
        Cut("count beyond the data");
    return count;
}
