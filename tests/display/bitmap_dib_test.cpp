// CDib: reading BMP files with and without colour tables, writing them back, and refusing
// damaged files.
#include "bitmap_test_bytes.h"
#include "display/dib.h"
#include "platform/archive.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>

using namespace bmptest;

namespace {

// A BMP file: file header, 40-byte information header, colours table entries, pixel bytes.
std::vector<uint8_t> MakeBmp(int32_t w, int32_t h, uint16_t bits, uint32_t imageSizeField, uint32_t clrUsed,
                             uint32_t tableEntries, size_t pixelBytes)
{
    Bytes f;
    // The pixels start after the 14-byte file header, the 40-byte information header and 4 bytes
    // per table entry: 20 entries give 54 + 80 = 134.
    const uint32_t off = 54 + 4 * tableEntries;
    f.u8('B').u8('M').u32(static_cast<uint32_t>(off + pixelBytes)).u16(0).u16(0).u32(off);
    f.u32(40).u32(w).u32(h).u16(1).u16(bits).u32(0).u32(imageSizeField).u32(2952).u32(2952).u32(clrUsed).u32(0);
    // A table entry is stored as blue, green, red and a zero byte. Entry 1 is therefore 1, 2, 3, 0
    // and reads as red 3, green 2, blue 1.
    for (uint32_t i = 0; i < tableEntries; ++i)
        f.u8(static_cast<uint8_t>(i)).u8(static_cast<uint8_t>(i + 1)).u8(static_cast<uint8_t>(i + 2)).u8(0);
    // Neighbouring bytes differ, so a read that starts at a wrong offset gives different pixels.
    for (size_t i = 0; i < pixelBytes; ++i)
        f.u8(static_cast<uint8_t>(i * 7));
    return f.b;
}

// Uses the stream overload of Read, so a damaged bitmap can be tested without a file on disk. The
// result is Read's own: 1 for success, 0 for a refusal.
int32_t ReadBytes(CDib& dib, const std::vector<uint8_t>& bytes)
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return dib.Read(in);
}

TEST(BitmapDib, PaletteSizeFollowsTheHeader)
{
    CScriptedUI ui;
    // A colour count of 0 means the full table for the depth, 2^bits up to 8 bits: 256, 16 or 2. A
    // count of 20 is taken as given, and 24 and 32 bits have no table.
    struct {
        uint16_t bits;
        uint32_t clrUsed;
        int32_t colours;
    } cases[] = {{8, 0, 256}, {8, 20, 20}, {4, 0, 16}, {1, 0, 2}, {24, 0, 0}, {32, 0, 0}};
    for (auto c : cases) {
        CDib dib;
        const uint32_t table = c.colours;
        // Rows are padded to whole 4-byte units. For width 4, 1 bit gives (4 + 31) / 32 * 4 = 4
        // bytes and 24 bits give (96 + 31) / 32 * 4 = 12.
        const size_t rowBytes = static_cast<size_t>((c.bits * 4 + 31) / 32 * 4);
        ASSERT_EQ(ReadBytes(dib, MakeBmp(4, 2, c.bits, 0, c.clrUsed, table, 2 * rowBytes)), 1) << c.bits;
        EXPECT_EQ(dib.ColourCount(), c.colours);
        EXPECT_EQ(dib.Palette().size(), static_cast<size_t>(c.colours));
        // MakePalette returns 0 for a bitmap without a table. That is no error, so the message
        // list must still be empty at the end.
        EXPECT_EQ(dib.MakePalette(), c.colours ? 1 : 0);
        if (c.colours) {
            // Red, green, blue from the table's red, green, blue bytes.
            EXPECT_EQ(dib.Palette()[1].red, 3);
            EXPECT_EQ(dib.Palette()[1].green, 2);
            EXPECT_EQ(dib.Palette()[1].blue, 1);
        }
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(BitmapDib, AMissingImageSizeIsComputedFromTheRows)
{
    CDib dib;
    // Three pixels of 24 bits take 9 bytes, padded to 12, so two rows give the 24 that the header
    // left at 0.
    ASSERT_EQ(ReadBytes(dib, MakeBmp(3, 2, 24, 0, 0, 0, 24)), 1);
    EXPECT_EQ(dib.ImageSize(), 24u); // 12 bytes a row
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.BitCount(), 24);
}

TEST(BitmapDib, ReadAndWriteGiveTheSameFile)
{
    // Both inputs carry their true image sizes, 8 and 24, so the byte comparison does not depend
    // on what Write stores for a header that gave 0.
    for (auto bytes : {MakeBmp(4, 2, 8, 8, 20, 20, 8), MakeBmp(3, 2, 24, 24, 0, 0, 24)}) {
        CDib dib;
        ASSERT_EQ(ReadBytes(dib, bytes), 1);
        const std::filesystem::path file = vektest::Home() / "copy.bmp";
        ASSERT_EQ(dib.Write(file), 1);
        EXPECT_EQ(ReadFile(file), bytes);
        // The expected lengths are 54 + 80 + 8 = 142 for the first file and 54 + 0 + 24 = 78 for
        // the second.
        EXPECT_EQ(ReadFile(file).size(), 54 + 4 * static_cast<size_t>(dib.ColourCount()) + dib.ImageSize());
        CDib again;
        ASSERT_EQ(again.Read(file), 1);
        EXPECT_EQ(again.Bits(), dib.Bits());
    }
}

TEST(BitmapDib, RefusesDamagedFiles)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> notBm = MakeBmp(3, 2, 24, 0, 0, 0, 24);
    notBm[0] = 'X';
    std::vector<uint8_t> info12 = MakeBmp(3, 2, 24, 0, 0, 0, 24);
    // Offset 14 is the low byte of the information header's size field, right after the file
    // header.
    info12[14] = 12; // an old-style core header
    std::vector<uint8_t> hugeOffset = MakeBmp(3, 2, 24, 0, 0, 0, 24);
    // Bytes 10 to 13 hold the pixel offset, lowest byte first. They become 0x7FFFFFFF, so adding a
    // size to it in signed 32 bits would overflow.
    hugeOffset[10] = 0xFF;
    hugeOffset[11] = 0xFF;
    hugeOffset[12] = 0xFF;
    hugeOffset[13] = 0x7F;
    std::vector<uint8_t> hugeImage = MakeBmp(3, 2, 24, 0xFFFFFF00u, 0, 0, 24);
    // A bad file header is answered with kDibOpenFailed, while damage behind a good one gives
    // kDibBadFormat. The missing table is found by size: 8 bits with a count of 0 need 256 * 4 =
    // 1024 bytes, but that file has 54 + 8 = 62.
    Case cases[] = {
        {"short header", {'B', 'M', 0, 0}, kDibOpenFailed},
        {"not BM", notBm, kDibOpenFailed},
        {"information header not 40", info12, kDibBadFormat},
        {"pixel offset beyond the file", hugeOffset, kDibBadFormat},
        {"colour table missing", MakeBmp(4, 2, 8, 8, 0, 0, 8), kDibBadFormat},
        {"pixels cut short", MakeBmp(3, 2, 24, 0, 0, 0, 10), kDibBadFormat},
        {"image size beyond the file", hugeImage, kDibBadFormat},
    };
    for (const Case& c : cases) {
        CScriptedUI ui;
        CDib dib;
        EXPECT_EQ(ReadBytes(dib, c.bytes), 0) << c.what;
        // One message is expected for each refusal, so nested checks must not report the same
        // damage twice.
        ASSERT_EQ(ui.Messages().size(), 1u) << c.what;
        EXPECT_EQ(ui.LastMessage().Str(), c.message) << c.what;
    }
    CScriptedUI ui;
    CDib dib;
    EXPECT_EQ(dib.Read(vektest::Home() / "none.bmp"), 0);
    EXPECT_EQ(ui.LastMessage().Str(), kDibOpenFailed);
}

// Rows of 2^31 pixels at 65535 bits, 2^30 of them and no image size: the product of row size and
// height is far past what a 32-bit image size holds, and no buffer may be allocated for it.
TEST(BitmapDib, RefusesARowTimesHeightPastFourGigabytes)
{
    // A row is about 1.76e13 bytes and the whole image about 1.9e22, which is past 64 bits too, so
    // a plain 64-bit multiplication would also overflow.
    std::vector<uint8_t> huge = MakeBmp(0x7FFFFFFF, 0x40000001, 0xFFFF, 0, 0, 0, 4);
    std::filesystem::path fuzzed = std::filesystem::path(VEK_TEST_DATA_DIR) / "dib-overflow-oom.bmp";
    for (const auto& [what, read] : std::vector<std::pair<const char*, std::function<int32_t(CDib&)>>> {
             {"built here", [&](CDib& dib) { return ReadBytes(dib, huge); }},
             {"found by the fuzzer", [&](CDib& dib) { return dib.Read(fuzzed); }}}) {
        CScriptedUI ui;
        CDib dib;
        EXPECT_EQ(read(dib), 0) << what;
        ASSERT_EQ(ui.Messages().size(), 1u) << what;
        EXPECT_EQ(ui.LastMessage().Str(), kDibBadFormat) << what;
        EXPECT_TRUE(dib.Bits().empty()) << what;
    }
}

TEST(BitmapDib, SerializesThroughAnArchive)
{
    std::vector<uint8_t> bytes = MakeBmp(3, 2, 24, 24, 0, 0, 24);
    CDib dib;
    ASSERT_EQ(ReadBytes(dib, bytes), 1);
    CArchive store(CArchive::store);
    // The numbers 77 and 88 fence the bitmap in, so a wrong start or a wrong length shows when
    // they are read back.
    store.WriteInt32(77);
    dib.Serialize(store);
    store.WriteInt32(88);
    std::vector<uint8_t> stored = store.TakeBytes();
    // The archive holds the complete 78-byte BMP file between two 4-byte numbers, with no length
    // or tag of its own.
    ASSERT_EQ(stored.size(), 4 + bytes.size() + 4);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), stored.begin() + 4));

    // The bytes are moved into the loading archive, so stored must not be checked after this line.
    CArchive load(std::move(stored));
    EXPECT_EQ(load.ReadInt32(), 77);
    CDib back;
    back.Serialize(load);
    EXPECT_EQ(back.Bits(), dib.Bits());
    EXPECT_EQ(load.ReadInt32(), 88); // the archive stands right after the bitmap
}

} // namespace
