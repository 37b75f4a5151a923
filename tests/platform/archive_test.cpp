// Tests of CArchive: numbers, the string length prefix at its thresholds, UTF-16 strings,
// fixed-width text, end of data, refused lengths and atomic file commit.
#include "platform/archive.h"

#include "platform/files.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds expected bytes by hand, independently of the archive.
struct ByteBuilder {
    std::vector<uint8_t> bytes;
    // Takes an unsigned value and keeps its low eight bits, so a caller may pass a wider value.
    // Returning the builder lets calls chain in the order of the bytes.
    ByteBuilder& u8(unsigned v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ByteBuilder& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    // Low half first, and u16 puts its low byte first, so 0x12345678 becomes 78 56 34 12. The
    // wider fields below are composed from this call.
    ByteBuilder& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    ByteBuilder& text(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteBuilder& fill(size_t n, uint8_t v)
    {
        bytes.insert(bytes.end(), n, v);
        return *this;
    }
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

} // namespace

TEST(Archive, NumbersAreLittleEndian)
{
    CArchive ar(CArchive::store);
    ar << int8_t(-2) << uint8_t(0xAB) << int16_t(-2) << uint16_t(0x1234) << int32_t(-2) << uint32_t(0x12345678)
       << int64_t(0x0102030405060708) << 1.0 << 1.5f;
    ByteBuilder b;
    // The negative numbers are two's complement at their own width: -2 is FE, FFFE or FFFFFFFE.
    // The 64-bit value goes in as two 32-bit halves, the low one 0x05060708 first.
    b.u8(0xFE).u8(0xAB).u16(0xFFFE).u16(0x1234).u32(0xFFFFFFFE).u32(0x12345678).u32(0x05060708).u32(0x01020304);
    b.u32(0).u32(0x3FF00000); // 1.0
    b.u32(0x3FC00000);        // 1.5f
    EXPECT_EQ(ar.Bytes(), b.bytes);

    // Reads the hand-built bytes and not the output of the writer, so an error made alike in
    // writing and reading cannot cancel out.
    CArchive in(std::span<const uint8_t>(b.bytes));
    int8_t a;
    uint8_t c;
    int16_t d;
    uint16_t e;
    int32_t f;
    uint32_t g;
    int64_t h;
    double i;
    float j;
    in >> a >> c >> d >> e >> f >> g >> h >> i >> j;
    EXPECT_EQ(a, -2);
    EXPECT_EQ(c, 0xAB);
    EXPECT_EQ(d, -2);
    EXPECT_EQ(e, 0x1234);
    EXPECT_EQ(f, -2);
    EXPECT_EQ(g, 0x12345678u);
    EXPECT_EQ(h, 0x0102030405060708);
    EXPECT_EQ(i, 1.0);
    EXPECT_EQ(j, 1.5f);
    // Being at the end after nine reads shows that together they consumed exactly the width of the
    // nine fields.
    EXPECT_TRUE(in.IsAtEnd());
}

TEST(Archive, StringPrefixAtThresholds)
{
    // Up to 254 the length is one byte. 0xFF announces a 16-bit length, used up to 0xFFFD, because
    // 0xFFFE marks a wide string and 0xFFFF announces a 32-bit length. A length of exactly 0xFFFE
    // must therefore take the 32-bit form, or it would be read as the wide mark.
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, ByteBuilder().u8(0).bytes},
        {254, ByteBuilder().u8(254).bytes},
        {255, ByteBuilder().u8(0xFF).u16(255).bytes},
        {0xFFFD, ByteBuilder().u8(0xFF).u16(0xFFFD).bytes},
        {0xFFFE, ByteBuilder().u8(0xFF).u16(0xFFFF).u32(0xFFFE).bytes},
        {0xFFFF, ByteBuilder().u8(0xFF).u16(0xFFFF).u32(0xFFFF).bytes},
        {70000, ByteBuilder().u8(0xFF).u16(0xFFFF).u32(70000).bytes},
    };
    for (const Case& c : cases) {
        std::string text = Repeat('a', c.length);
        ByteBuilder expected;
        expected.bytes = c.prefix;
        expected.text(text);

        CArchive out(CArchive::store);
        out << CString(text);
        EXPECT_EQ(out.Bytes(), expected.bytes) << c.length;

        CArchive in(std::span<const uint8_t>(expected.bytes));
        CString back;
        in >> back;
        EXPECT_EQ(back.GetLength(), static_cast<int>(c.length));
        EXPECT_TRUE(in.IsAtEnd()) << c.length;

        std::vector<uint8_t> appended;
        // The free functions that encode and decode the prefix are held to the same bytes as the
        // archive's string operators, so the two cannot drift apart.
        AppendStringLengthPrefix(appended, static_cast<uint32_t>(c.length));
        EXPECT_EQ(appended, c.prefix) << c.length;
        StringLengthPrefix decoded;
        ASSERT_EQ(DecodeStringLengthPrefix(c.prefix.data(), c.prefix.size(), decoded), PrefixStatus::ok);
        EXPECT_EQ(decoded.length, c.length);
        EXPECT_EQ(decoded.prefixBytes, c.prefix.size());
        EXPECT_FALSE(decoded.wide);
        // One byte fewer than the prefix needs must give truncated, not a shorter length. For
        // length 0 this is the decoding of zero bytes.
        EXPECT_EQ(DecodeStringLengthPrefix(c.prefix.data(), c.prefix.size() - 1, decoded),
                  PrefixStatus::truncated);
    }
}

TEST(Archive, ChineseStringsAreCodePage936)
{
    CArchive out(CArchive::store);
    out << CString("角钢") << CString("");
    ByteBuilder b;
    // The prefix counts encoded bytes, not characters: two characters of two bytes give 4. The
    // empty string still writes its prefix, a single 0.
    b.u8(4).u8(0xBD).u8(0xC7).u8(0xB8).u8(0xD6).u8(0);
    EXPECT_EQ(out.Bytes(), b.bytes);
    CArchive in(out.TakeBytes());
    EXPECT_EQ(in.ReadString(), "角钢");
    EXPECT_EQ(in.ReadString(), "");
}

TEST(Archive, WideStringReadsBackAsUtf8)
{
    // A long wide string: the unit count takes the 16-bit form.
    ByteBuilder longWide;
    // After the wide mark FF FE FF comes a second, ordinary prefix that counts 16-bit units. 300
    // is above 254, so this count needs its own 0xFF and a 16-bit value.
    longWide.u8(0xFF).u16(0xFFFE).u8(0xFF).u16(300);
    for (int i = 0; i < 300; ++i)
        longWide.u16('x');
    ByteBuilder shortWide; // "角钢" in UTF-16LE, 2 units
    shortWide.u8(0xFF).u16(0xFFFE).u8(2).u8(0xD2).u8(0x89).u8(0xA2).u8(0x94);

    CArchive in(std::span<const uint8_t>(shortWide.bytes));
    EXPECT_EQ(in.ReadString(), "角钢");
    EXPECT_TRUE(in.IsAtEnd());
    CArchive in2(std::span<const uint8_t>(longWide.bytes));
    EXPECT_EQ(in2.ReadString(), Repeat('x', 300));
    EXPECT_TRUE(in2.IsAtEnd());

    StringLengthPrefix p;
    ASSERT_EQ(DecodeStringLengthPrefix(shortWide.bytes.data(), shortWide.bytes.size(), p), PrefixStatus::ok);
    EXPECT_TRUE(p.wide);
    EXPECT_EQ(p.length, 2u);
    // Three bytes of wide mark and one byte of unit count. The text starts after both, and its
    // size in bytes is twice the length.
    EXPECT_EQ(p.prefixBytes, 4u);
}

TEST(Archive, MalformedStringsAreRefused)
{
    // A prefix that itself ends early is endOfFile, while a complete prefix announcing more text
    // than remains is badFormat. The huge wide count 0x80000001 stands for 0x100000002 bytes, more
    // than 32 bits can hold. The last two cases have a length that fits the data, but text that
    // cannot be converted: 0x20 cannot follow the lead byte 0xBD, and 0xD800 has no second half.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        CArchiveException::Cause cause;
    } cases[] = {
        {"prefix cut off", ByteBuilder().u8(0xFF).u8(0x10).bytes, CArchiveException::endOfFile},
        {"long prefix cut off", ByteBuilder().u8(0xFF).u16(0xFFFF).u16(1).bytes, CArchiveException::endOfFile},
        {"length beyond data", ByteBuilder().u8(10).text("abc").bytes, CArchiveException::badFormat},
        {"huge length", ByteBuilder().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0).text("abc").bytes,
         CArchiveException::badFormat},
        {"huge wide length", ByteBuilder().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0x80000001).bytes,
         CArchiveException::badFormat},
        {"double wide mark", ByteBuilder().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFE).bytes,
         CArchiveException::badFormat},
        {"invalid code page 936", ByteBuilder().u8(2).u8(0xBD).u8(0x20).bytes, CArchiveException::badFormat},
        {"lone surrogate", ByteBuilder().u8(0xFF).u16(0xFFFE).u8(1).u16(0xD800).bytes,
         CArchiveException::badFormat},
    };
    for (const Case& c : cases) {
        CArchive in(std::span<const uint8_t>(c.bytes));
        try {
            in.ReadString();
            // Reached only if the read returned normally. The exception must also carry a text
            // that can be shown, whatever its cause.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), c.cause) << c.name;
            EXPECT_FALSE(e.GetText().IsEmpty());
        }
    }
}

TEST(Archive, UnsavableCharacterIsRefused)
{
    CArchive out(CArchive::store);
    // The second character has no code in code page 936. The write must throw, as a substitute
    // character would change the text without notice.
    EXPECT_THROW(out << CString("角😀"), CArchiveException);
}

TEST(Archive, FixedWidthText)
{
    // The written field keeps at least one zero at its end, so width 5 holds four bytes of
    // "abcdef". The cut falls between characters: in width 4 three bytes are free, the second
    // two-byte character does not fit, and its place is filled with zeros.
    struct Case {
        const char* text;
        size_t width;
        std::vector<uint8_t> bytes;
        const char* back;
    } cases[] = {
        {"ab", 5, ByteBuilder().text("ab").fill(3, 0).bytes, "ab"},
        {"abcdef", 5, ByteBuilder().text("abcd").u8(0).bytes, "abcd"},
        {"角钢", 6, ByteBuilder().u8(0xBD).u8(0xC7).u8(0xB8).u8(0xD6).fill(2, 0).bytes, "角钢"},
        {"角钢", 5, ByteBuilder().u8(0xBD).u8(0xC7).u8(0xB8).u8(0xD6).u8(0).bytes, "角钢"},
        {"角钢", 4, ByteBuilder().u8(0xBD).u8(0xC7).fill(2, 0).bytes, "角"},
        {"", 3, ByteBuilder().fill(3, 0).bytes, ""},
    };
    for (const Case& c : cases) {
        CArchive out(CArchive::store);
        out.WriteFixedText(c.text, c.width);
        EXPECT_EQ(out.Bytes(), c.bytes) << c.text << " " << c.width;
        CArchive in(out.TakeBytes());
        EXPECT_EQ(in.ReadFixedText(c.width), c.back);
        // The reader has to consume the whole width including the zeros, or the next field in a
        // file would start too early.
        EXPECT_TRUE(in.IsAtEnd());
    }
}

TEST(Archive, FixedWidthTextFromOlderFiles)
{
    // Bytes after the terminator are ignored; a field without terminator takes all its bytes;
    // a character cut in half by the field's end is dropped.
    ByteBuilder b;
    b.text("ab").u8(0).text("zz");
    b.text("abcd");
    // One single-byte character, one whole two-byte character and the first byte of another, four
    // bytes in all.
    b.u8('a').u8(0xBD).u8(0xC7).u8(0xB8);
    CArchive in(std::span<const uint8_t>(b.bytes));
    EXPECT_EQ(in.ReadFixedText(5), "ab");
    EXPECT_EQ(in.ReadFixedText(4), "abcd");
    EXPECT_EQ(in.ReadFixedText(4), "a角");
    // The three fields used up the 13 bytes, so even a field of width 1 is past the end.
    EXPECT_THROW(in.ReadFixedText(1), CArchiveException);
}

TEST(Archive, ReadingPastTheEnd)
{
    ByteBuilder b;
    b.u8(1).u8(2).u8(3);
    CArchive in(std::span<const uint8_t>(b.bytes));
    EXPECT_EQ(in.ReadUInt16(), 0x0201);
    try {
        // Needs four bytes where one is left after the 16-bit read.
        in.ReadInt32();
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile);
    }
    EXPECT_EQ(in.GetPosition(), 2u); // a failed read consumes nothing
    EXPECT_EQ(in.ReadUInt8(), 3);
    EXPECT_THROW(in.ReadDouble(), CArchiveException);
    EXPECT_THROW(in.Skip(1), CArchiveException);
}

TEST(Archive, ModeIsEnforced)
{
    CArchive out(CArchive::store);
    EXPECT_TRUE(out.IsStoring());
    // The archive's direction is fixed when it is constructed, and a call in the other direction
    // throws instead of returning a made-up value.
    EXPECT_THROW(out.ReadInt32(), CArchiveException);
    CArchive in(CArchive::load);
    EXPECT_TRUE(in.IsLoading());
    EXPECT_THROW(in.WriteInt32(1), CArchiveException);
}

TEST(Archive, PatchACountWrittenBeforeItsRecords)
{
    CArchive out(CArchive::store);
    out << int32_t(7);
    // The position before the placeholder is written is 4, where its bytes will start. Taken after
    // the write it would point at the records.
    uint64_t at = out.GetPosition();
    out << int32_t(99) << uint8_t(1) << uint8_t(2);
    out.PatchInt32(at, 2);
    EXPECT_EQ(out.Bytes(), ByteBuilder().u32(7).u32(2).u8(1).u8(2).bytes);
    // The archive holds 10 bytes, so four bytes at offset 9 would run past the end. A patch
    // replaces existing bytes and does not extend the archive.
    EXPECT_THROW(out.PatchInt32(9, 0), CArchiveException);
}

// Large saves one after the other on one thread reuse one buffer: each archive holds exactly the
// bytes written to it, nothing of the one before, in small writes and in large ones.
TEST(Archive, LargeSavesInARowHoldOnlyTheirOwnBytes)
{
    const std::vector<uint8_t> block(3u << 20, uint8_t(0xAB));
    const auto path = vektest::Home() / "large.vek";
    {
        CArchive first(CArchive::store, path);
        first.Write(block.data(), block.size());
        first.Close();
    }
    for (int round = 0; round < 2; ++round) {
        CArchive out(CArchive::store);
        ByteBuilder expected;
        for (uint32_t i = 0; i < 300000; ++i) {  // past 1 MiB in writes of four bytes
            out << i;
            expected.u32(i);
        }
        // A block write after many small ones checks that both ways of writing append at the same
        // position.
        out.Write(block.data(), 1000);
        expected.fill(1000, 0xAB);
        EXPECT_EQ(out.Bytes(), expected.bytes) << round;
        EXPECT_EQ(out.GetPosition(), expected.bytes.size());
    }
    // The file is read only after two more archives have been filled, so their bytes would show
    // here if they had reached it.
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content.size(), block.size());
    EXPECT_EQ(content.find_first_not_of('\xAB'), std::string::npos);
}

// Large saves one inside the other (an image of a model written while another is open) each take a
// kept buffer in turn and hold only their own bytes, however many rounds reuse the buffers.
TEST(Archive, LargeSavesOneInsideTheOtherHoldOnlyTheirOwnBytes)
{
    auto fill = [](CArchive& out, ByteBuilder& expected, uint32_t from, uint32_t count) {
        for (uint32_t i = from; i < from + count; ++i) {
            out << i;
            expected.u32(i);
        }
    };
    for (int round = 0; round < 3; ++round) {
        CArchive outer(CArchive::store);
        ByteBuilder outerExpected;
        fill(outer, outerExpected, 0, 300000); // past 1 MiB
        {
            CArchive inner(CArchive::store);
            ByteBuilder innerExpected;
            // Inner values start at 7340032, while the outer ones stay below 501000. A number that
            // landed in the wrong archive would therefore differ from the expected bytes.
            fill(inner, innerExpected, 7u << 20, 400000);
            fill(outer, outerExpected, 300000, 1000); // the outer one goes on meanwhile
            EXPECT_EQ(inner.Bytes(), innerExpected.bytes) << round;
        }
        fill(outer, outerExpected, 301000, 200000);
        EXPECT_EQ(outer.Bytes(), outerExpected.bytes) << round;
        EXPECT_EQ(outer.GetPosition(), outerExpected.bytes.size()) << round;
    }
}

TEST(Archive, FileRoundTripIsCommittedOnClose)
{
    auto path = vektest::Home() / "model.vek";
    {
        CArchive out(CArchive::store, path);
        out << CString("Vekora") << CString("2.71.1.6") << uint32_t(5);
        // Until Close the target path stays untouched, so a save in progress is not visible there.
        EXPECT_FALSE(std::filesystem::exists(path));
        out.Close();
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    CArchive in(CArchive::load, path);
    // Two one-byte prefixes with texts of 6 and 8 bytes, then a 32-bit number: 20 bytes, with
    // nothing added by the file form.
    EXPECT_EQ(in.GetLength(), 1u + 6 + 1 + 8 + 4);
    EXPECT_EQ(in.ReadString(), "Vekora");
    EXPECT_EQ(in.ReadRawString(), "2.71.1.6");
    EXPECT_EQ(in.ReadUInt32(), 5u);

    // Leaving the scope normally without Close() writes the file too.
    {
        CArchive out(CArchive::store, path);
        out << uint8_t(9);
    }
    CArchive again(CArchive::load, path);
    // One byte, not 20: the new save replaces the former content entirely.
    EXPECT_EQ(again.GetLength(), 1u);
}

TEST(Archive, FailedSaveKeepsTheOldFile)
{
    auto path = vektest::Home() / "model.vek";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
    try {
        CArchive out(CArchive::store, path);
        out << int32_t(1);
        // The archive is destroyed by stack unwinding here, and must then discard its bytes,
        // unlike at a normal end of scope, where it commits them.
        throw std::runtime_error("design failed");
    } catch (const std::runtime_error&) {
    }
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "old");
    {
        CArchive out(CArchive::store, path);
        out << uint8_t('n');
        // Abort cancels the commit that the destructor would otherwise make when the scope ends
        // normally.
        out.Abort();
    }
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "old");
}

TEST(Archive, MissingFileCannotBeOpened)
{
    try {
        CArchive in(CArchive::load, vektest::Home() / "none.vek");
        ADD_FAILURE() << "opened a missing file";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::openFailed);
    }
    // Constructing a storing archive on an impossible path does not throw, nor does writing to it.
    // The failure appears at Close, so a caller that needs to know whether the save succeeded has
    // to call it.
    CArchive out(CArchive::store, vektest::Home() / "no" / "folder" / "x.vek");
    out << int32_t(1);
    EXPECT_THROW(out.Close(), CArchiveException);
}
