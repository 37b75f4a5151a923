// CMemBuffer: growth, position and mark, typed values and strings against bytes built here by hand.
#include "model/base/membuffer.h"

#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Expected bytes, built independently of the stream: little-endian numbers and the
// archive's string prefix written out by hand.
class Bytes {
public:
    // Every appender returns the object itself, so the expected bytes read as one chain in stream
    // order.
    Bytes& U8(uint8_t v)
    {
        m_b.push_back(v);
        return *this;
    }
    // Low byte first: U16(0x2345) appends 45, then 23. The casts drop the higher bits, which lets
    // U32 hand over its halves unmasked.
    Bytes& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Bytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    Bytes& F64(double d)
    {
        // memcpy takes the bit pattern of the double without an aliasing violation; the low half
        // is then appended before the high half.
        uint64_t v;
        std::memcpy(&v, &d, 8);
        return U32(uint32_t(v)).U32(uint32_t(v >> 32));
    }
    Bytes& Raw(const std::string& s)
    {
        m_b.insert(m_b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Str(const std::string& stored)  // stored: the code page 936 bytes
    {
        // 254 is the longest one-byte length, because 0xFF announces a longer form. The 16-bit
        // field stops at 0xFFFD, since 0xFFFE marks wide text and 0xFFFF announces 32 bits. So 255
        // gives FF FF 00, and 70000 gives FF FF FF 70 11 01 00.
        const size_t n = stored.size();
        if (n < 255)
            U8(uint8_t(n));
        else if (n < 0xFFFE)
            U8(0xFF).U16(uint16_t(n));
        else
            U8(0xFF).U16(0xFFFF).U32(uint32_t(n));
        return Raw(stored);
    }
    const std::vector<uint8_t>& Get() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// Copies from the start of the block up to its length, wherever the cursor stands, so a test may
// compare right after writing. An empty buffer gives an empty range.
std::vector<uint8_t> Contents(const CMemBuffer& buffer)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(buffer.GetBufferPtr());
    return std::vector<uint8_t>(p, p + buffer.GetLength());
}

// Replaces the old content and rewinds, since Write leaves the cursor behind the last byte and a
// read there would find nothing.
void Load(CMemBuffer& buffer, const std::vector<uint8_t>& bytes)
{
    buffer.ClearBuffer();
    buffer.Write(bytes.data(), int32_t(bytes.size()));
    buffer.SeekToBegin();
}

struct Point {
    double x, y, z;
};

TEST(MemBuffer, GrowsByTheStepOrByWhatIsNeeded)
{
    CMemBuffer buffer(1024);
    // Construction only notes the growth step; the block appears with the first write.
    EXPECT_EQ(buffer.GetBufferPtr(), nullptr);
    std::vector<char> ten(10, 'a'), more(2000, 'b');
    EXPECT_EQ(buffer.Write(ten.data(), 10), 10);
    EXPECT_EQ(buffer.GetCapacity(), 1024);
    EXPECT_EQ(buffer.GetLength(), 10);
    EXPECT_EQ(buffer.GetCursorPosition(), 10);
    // The result is the running total of 2010, not the 2000 bytes of this call.
    EXPECT_EQ(buffer.Write(more.data(), 2000), 2010);
    // The write is larger than the step, so the block grows by the full 2000 bytes: 1024 + 2000 =
    // 3024, although only 986 were missing.
    EXPECT_EQ(buffer.GetCapacity(), 3024);
    EXPECT_EQ(buffer.GetBufferPtr()[9], 'a');
    EXPECT_EQ(buffer.GetBufferPtr()[10], 'b');

    // With a step of 0 the block grows by exactly the size of each write: 10 bytes, then 4 more
    // for the integer.
    CMemBuffer exact(0);
    exact.Write(ten.data(), 10);
    EXPECT_EQ(exact.GetCapacity(), 10);
    exact.WriteInteger(7);
    EXPECT_EQ(exact.GetCapacity(), 14);
    // A zero or negative count writes nothing and gives 0, not the current total of 14.
    EXPECT_EQ(exact.Write(ten.data(), 0), 0);
    EXPECT_EQ(exact.Write(ten.data(), -3), 0);
    EXPECT_EQ(exact.GetLength(), 14);
}

TEST(MemBuffer, WritingFromItsOwnBlockSurvivesGrowth)
{
    // The step of 0 leaves no spare room, so each write below has to grow the very block it reads
    // from.
    CMemBuffer buffer(0);
    buffer.Write("abcd", 4);
    buffer.Write(buffer.GetBufferPtr(), 4);  // the block moves while being copied
    // The block holds "abcdabcd" here, so four bytes from offset 2 are "cdab". The pointer is
    // taken before the call and refers to the block as it was before growing.
    buffer.Write(buffer.GetBufferPtr() + 2, 4);
    EXPECT_EQ(std::string(buffer.GetBufferPtr(), size_t(buffer.GetLength())), "abcdabcdcdab");
}

TEST(MemBuffer, OverwriteKeepsTheLength)
{
    CMemBuffer buffer(1024);
    buffer.Write("0123456789", 10);
    buffer.SeekToBegin();
    // The low byte 0x44 goes first, so the four bytes read "DCBA" and replace "0123" without
    // moving the rest.
    buffer.WriteInteger(0x41424344);
    EXPECT_EQ(buffer.GetLength(), 10);
    EXPECT_EQ(buffer.GetCursorPosition(), 4);
    EXPECT_EQ(std::string(buffer.GetBufferPtr(), 10), "DCBA456789");
    buffer.SeekPosition(8);
    // Two of the three bytes replace the old ones at 8 and 9; only the third lies past the end and
    // lengthens the content to 11.
    buffer.Write("xyz", 3);
    EXPECT_EQ(buffer.GetLength(), 11);
}

TEST(MemBuffer, SeekMarkAndExchange)
{
    CMemBuffer buffer(16);
    buffer.Write("0123456789", 10);
    // The position just behind the last byte is valid; it is where appending goes on.
    buffer.SeekPosition(10);
    EXPECT_EQ(buffer.GetCursorPosition(), 10);
    EXPECT_EQ(buffer.GetRemnantSize(), 0);
    // A target past the end or below zero is ignored, not clamped. The -1 below would otherwise
    // move the cursor to 0.
    buffer.SeekPosition(11);
    EXPECT_EQ(buffer.GetCursorPosition(), 10);
    buffer.SeekPosition(-1);
    EXPECT_EQ(buffer.GetCursorPosition(), 10);
    buffer.SeekPosition(3);
    buffer.MarkPosition();
    buffer.SeekPosition(7);
    // The cursor and the mark trade places: the cursor goes from 7 to 3 and the mark from 3 to 7,
    // so a second exchange leads back to 7.
    buffer.ExchangePosMark();
    EXPECT_EQ(buffer.GetCursorPosition(), 3);
    EXPECT_EQ(buffer.GetRemnantSize(), 7);
    buffer.ExchangePosMark();
    EXPECT_EQ(buffer.GetCursorPosition(), 7);
    buffer.ExchangePosMark();
    buffer.ExchangePosMark();
    EXPECT_EQ(buffer.GetCursorPosition(), 7);

    // Clearing gives up the block as well as the content, but the growth step of 16 stays for
    // later writes.
    buffer.ClearBuffer();
    EXPECT_EQ(buffer.GetLength(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 0);
    EXPECT_EQ(buffer.GetCursorPosition(), 0);
    EXPECT_EQ(buffer.GetBufferPtr(), nullptr);
    EXPECT_EQ(buffer.GetGrowthStep(), 16);
}

TEST(MemBuffer, TypedValuesHaveTheArchiveLayout)
{
    CMemBuffer buffer(1024);
    const int16_t word = -2;
    const int32_t integer = 0x01020304;
    const uint32_t dword = 0xCAFEBABE;
    const double dbl = -1.5;
    // The argument is wider than the stored value and only its low part is kept: 0x1AB becomes AB,
    // and 0x12345 in the next call becomes 0x2345.
    buffer.WriteByte(0x1AB);
    buffer.WriteWord(0x12345);
    buffer.WriteWordFrom(&word);
    buffer.WriteInteger(-7);
    buffer.WriteIntegerFrom(&integer);
    buffer.WriteDword(&dword);
    buffer.WriteDouble(3.25);
    buffer.WriteDoubleFrom(&dbl);
    buffer.WritePoint(Point{1.0, -2.0, 1e300});

    Bytes expected;
    // Negative numbers are stored in two's complement: -2 as FFFE and -7 as FFFFFFF9. There is no
    // tag or padding between the values.
    expected.U8(0xAB).U16(0x2345).U16(0xFFFE).U32(0xFFFFFFF9).U32(0x01020304).U32(0xCAFEBABE);
    expected.F64(3.25).F64(-1.5).F64(1.0).F64(-2.0).F64(1e300);
    EXPECT_EQ(Contents(buffer), expected.Get());

    // Since the bytes carry no types, the reads must follow the order and the widths of the
    // writes.
    buffer.SeekToBegin();
    uint8_t b = 0;
    uint16_t w = 0;
    int16_t sw = 0;
    int32_t i = 0, j = 0;
    uint32_t d = 0;
    double x = 0, y = 0;
    Point p{};
    EXPECT_TRUE(buffer.ReadByte(&b));
    EXPECT_TRUE(buffer.ReadWord(&w));
    EXPECT_TRUE(buffer.ReadWord(&sw));
    EXPECT_TRUE(buffer.ReadInteger(&i));
    EXPECT_TRUE(buffer.ReadInteger(&j));
    EXPECT_TRUE(buffer.ReadDword(&d));
    EXPECT_TRUE(buffer.ReadDouble(&x));
    EXPECT_TRUE(buffer.ReadDoubleTo(&y));
    EXPECT_TRUE(buffer.ReadPoint(p));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x2345);
    EXPECT_EQ(sw, -2);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(j, 0x01020304);
    EXPECT_EQ(d, 0xCAFEBABEu);
    // Exact comparison is right for the doubles, because their eight bytes pass through unchanged.
    EXPECT_EQ(x, 3.25);
    EXPECT_EQ(y, -1.5);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, -2.0);
    EXPECT_EQ(p.z, 1e300);
    EXPECT_EQ(buffer.GetRemnantSize(), 0);
}

TEST(MemBuffer, ShortReadsFailAndChangeNothing)
{
    CMemBuffer buffer(1024);
    // Three bytes are enough for one word but not for an integer or a point.
    Load(buffer, Bytes().U8(1).U8(2).U8(3).Get());
    char dest[8] = {'k', 'k', 'k', 'k'};
    EXPECT_FALSE(buffer.Read(dest, 0));
    EXPECT_FALSE(buffer.Read(dest, -1));
    // Four bytes are asked for and three are there: the read is refused as a whole, with no
    // partial copy into dest.
    EXPECT_FALSE(buffer.Read(dest, 4));
    EXPECT_EQ(dest[0], 'k');
    int32_t i = 99;
    EXPECT_FALSE(buffer.ReadInteger(&i));
    EXPECT_EQ(i, 99);
    double xyz[3] = {5, 5, 5};
    EXPECT_FALSE(buffer.ReadPoint(xyz));
    EXPECT_EQ(xyz[0], 5.0);
    EXPECT_EQ(buffer.GetCursorPosition(), 0);
    uint16_t w = 0;
    EXPECT_TRUE(buffer.ReadWord(&w));
    EXPECT_EQ(w, 0x0201);
    // One byte is left, so the second word is refused and the cursor stays at 2.
    EXPECT_FALSE(buffer.ReadWord(&w));
    EXPECT_EQ(buffer.GetCursorPosition(), 2);
}

TEST(MemBufferString, PrefixFormByLength)
{
    // The lengths lie on both sides of each change of prefix: 254 and 255 for one byte against 16
    // bits, 0xFFFD and 0xFFFE for 16 against 32 bits.
    const size_t lengths[] = {0, 1, 254, 255, 0xFFFD, 0xFFFE, 65534, 70000};
    for (size_t n : lengths) {
        const std::string text(n, 'q');
        CMemBuffer buffer(1024);
        buffer.WriteString(text.c_str());
        EXPECT_EQ(Contents(buffer), Bytes().Str(text).Get()) << n;
        buffer.SeekToBegin();
        CString back;
        ASSERT_TRUE(buffer.ReadString(back)) << n;
        EXPECT_EQ(back.Str(), text) << n;
        EXPECT_EQ(buffer.GetRemnantSize(), 0);
        buffer.SeekToBegin();
        EXPECT_EQ(buffer.ReadStringLength(), int32_t(n));
    }
}

TEST(MemBufferString, TextIsStoredInCodePage936)
{
    CMemBuffer buffer(1024);
    buffer.WriteString("角钢L50");
    buffer.WriteString(nullptr);
    buffer.WriteString("");
    Bytes expected;
    // The prefix counts stored bytes, not characters: two for each Chinese character and three for
    // "L50" make 7. A null text is written like an empty one, as a single zero byte.
    expected.Str("\xBD\xC7\xB8\xD6L50").Str("").Str("");
    EXPECT_EQ(Contents(buffer), expected.Get());

    buffer.SeekToBegin();
    CString text;
    ASSERT_TRUE(buffer.ReadString(text));
    EXPECT_EQ(text, "角钢L50");
    char small[6];
    buffer.SeekToBegin();
    EXPECT_EQ(buffer.ReadString(small, sizeof small), 7);  // the stored length
    EXPECT_STREQ(small, "角");  // cut between characters: "角钢" needs 6 + 1 bytes
    // The cut read still consumed all seven bytes, so this call takes the null text's prefix, and
    // the prefix of the last empty text remains.
    EXPECT_EQ(buffer.ReadString(nullptr, 0), 0);
    EXPECT_EQ(buffer.GetRemnantSize(), 1);
    // Without a buffer only the prefix goes; the text is still there to read.
    buffer.SeekToBegin();
    EXPECT_EQ(buffer.ReadString(nullptr, 0), 7);
    EXPECT_EQ(buffer.GetCursorPosition(), 1);
    // The eighth byte stays zero and ends the text for EXPECT_STREQ.
    char raw[8] = {};
    EXPECT_TRUE(buffer.Read(raw, 7));
    EXPECT_STREQ(raw, "\xBD\xC7\xB8\xD6L50");
}

TEST(MemBufferString, CharacterOutsideCodePage936IsRefused)
{
    CMemBuffer buffer(1024);
    buffer.WriteInteger(1);
    // The text is converted before anything is stored, so neither a prefix nor "smile " is left
    // behind; the length stays at the integer's 4 bytes.
    EXPECT_THROW(buffer.WriteString("smile \xF0\x9F\x98\x80"), CArchiveException);
    EXPECT_EQ(buffer.GetLength(), 4);
}

TEST(MemBufferString, WideStringsAreRead)
{
    // 0xFF, the mark 0xFFFE, then the length in UTF-16 units and the units.
    Bytes stored;
    stored.U8(0xFF).U16(0xFFFE).U8(3).U16(0x89D2).U16(0x94A2).U16('A');
    CMemBuffer buffer(1024);
    Load(buffer, stored.Get());
    CString text;
    ASSERT_TRUE(buffer.ReadString(text));
    EXPECT_EQ(text, "角钢A");
    buffer.SeekToBegin();
    // For wide text the length read returns the mark and stops after FF FE FF, leaving the unit
    // count unread.
    EXPECT_EQ(buffer.ReadStringLength(), CMemBuffer::kWideStringMark);
    EXPECT_EQ(buffer.GetCursorPosition(), 3);
}

TEST(MemBufferString, DamagedLengthsAreRefusedBeforeReading)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each entry except the last promises more than it holds. The wide case, for example,
    // announces 4 units, or 8 bytes, and has 2.
    const Case cases[] = {
        {"empty", {}},
        {"one-byte length past the end", Bytes().U8(5).Raw("abc").Get()},
        {"prefix cut inside the word", Bytes().U8(0xFF).U8(0x10).Get()},
        {"16-bit length past the end", Bytes().U8(0xFF).U16(300).Raw("abc").Get()},
        {"32-bit length past the end", Bytes().U8(0xFF).U16(0xFFFF).U32(0x7FFFFFF0).Raw("abc").Get()},
        {"huge 32-bit length", Bytes().U8(0xFF).U16(0xFFFF).U32(0xFFFFFFFF).Get()},
        {"prefix cut inside the 32-bit length", Bytes().U8(0xFF).U16(0xFFFF).U16(1).Get()},
        {"wide text past the end", Bytes().U8(0xFF).U16(0xFFFE).U8(4).U16('a').Get()},
        {"odd bytes no text", Bytes().Str("\x81").Get()},
    };
    // No rewind is needed between the calls: each refusal must leave the cursor at 0, which the
    // last check confirms for all of them.
    for (const Case& c : cases) {
        CMemBuffer buffer(1024);
        Load(buffer, c.bytes);
        CString text("kept");
        EXPECT_FALSE(buffer.ReadString(text)) << c.name;
        EXPECT_EQ(text, "kept") << c.name;
        char out[4] = "xy";
        EXPECT_EQ(buffer.ReadString(out, sizeof out), CMemBuffer::kStringError) << c.name;
        EXPECT_STREQ(out, "xy") << c.name;
        std::string raw;
        // This entry has a correct length of 1; only its lone lead byte 0x81 cannot be converted.
        // Calls that do not convert have no reason to refuse it.
        if (std::string(c.name) != "odd bytes no text") {
            EXPECT_EQ(buffer.ReadStringLength(), CMemBuffer::kStringError) << c.name;
            EXPECT_FALSE(buffer.ReadRawString(raw)) << c.name;
        }
        EXPECT_EQ(buffer.GetCursorPosition(), 0) << c.name;
    }
}

TEST(MemBufferString, RawStringsKeepTheirBytes)
{
    CMemBuffer buffer(1024);
    // The explicit count of 4 keeps the zero byte, where a plain literal would end. Raw strings
    // skip the code page, so bytes that form no text come back unchanged.
    const std::string bytes("\x81\x00\xFFz", 4);
    buffer.WriteRawString(bytes.data(), 4);
    EXPECT_EQ(Contents(buffer), Bytes().Str(bytes).Get());
    buffer.SeekToBegin();
    std::string back;
    ASSERT_TRUE(buffer.ReadRawString(back));
    EXPECT_EQ(back, bytes);
}

}  // namespace
