// The 24-bit BMP writer: header fields, row padding and blue-green-red order, and its failures.
#include "bitmap_test_bytes.h"
#include "display/bmp_writer.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

using namespace bmptest;

namespace {

// The expected file for a picture of w × h whose pixel (x, y) from the bottom is (r, g, b) =
// (x, y, x + y), built from the layout alone.
std::vector<uint8_t> ExpectedFile(int w, int h, size_t stride)
{
    Bytes f;
    f.u8('B').u8('M').u32(static_cast<uint32_t>(54 + h * stride)).u16(0).u16(0).u32(54);
    f.u32(40).u32(w).u32(h).u16(1).u16(24).u32(0).u32(static_cast<uint32_t>(h * stride)).u32(2952).u32(2952).u32(0).u32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            f.u8(static_cast<uint8_t>(x + y)).u8(static_cast<uint8_t>(y)).u8(static_cast<uint8_t>(x));
        f.zeros(stride - 3 * w);
    }
    return f.b;
}

std::vector<uint8_t> Picture(int w, int h)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(static_cast<uint8_t>(x));
            rgb.push_back(static_cast<uint8_t>(y));
            rgb.push_back(static_cast<uint8_t>(x + y));
        }
    return rgb;
}

TEST(BitmapWriter, WritesHeaderPaddingAndBgrOrder)
{
    struct {
        int w, h;
        size_t stride;
    } cases[] = {{1, 1, 4}, {4, 2, 12}, {5, 3, 16}, {2, 2, 8}, {3, 1, 12}, {7, 2, 24}};
    for (auto c : cases) {
        EXPECT_EQ(BmpRowStride(c.w), static_cast<int64_t>(c.stride)) << c.w;
        const std::filesystem::path file = vektest::Home() / ("p" + std::to_string(c.w) + ".bmp");
        std::vector<uint8_t> rgb = Picture(c.w, c.h);
        ASSERT_EQ(WriteBitmap(file.c_str(), c.w, c.h, rgb.data()), 1);
        EXPECT_EQ(ReadFile(file), ExpectedFile(c.w, c.h, c.stride)) << c.w << " x " << c.h;
    }
}

TEST(BitmapWriter, AMissingFolderWritesNothing)
{
    CScriptedUI ui;
    const std::filesystem::path file = vektest::Home() / "missing" / "a.bmp";
    std::vector<uint8_t> rgb = Picture(2, 2);
    EXPECT_EQ(WriteBitmap(file.c_str(), 2, 2, rgb.data()), 0);
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage().Str(), kBmpErrorOpening);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

TEST(BitmapWriter, AFailedWriteKeepsTheOldFile)
{
    CScriptedUI ui;
    const std::filesystem::path file = vektest::Home() / "keep.bmp";
    WriteFile(file, {1, 2, 3});
    // A picture too large for the header's 32-bit sizes cannot be stored.
    EXPECT_EQ(WriteBitmap(file.c_str(), 0x7FFFFFFF, 2, nullptr), 0);
    EXPECT_EQ(ui.LastMessage().Str(), kBmpErrorAllocating);
    EXPECT_EQ(ReadFile(file), (std::vector<uint8_t>{1, 2, 3}));
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(vektest::Home()))
        ++files;
    EXPECT_EQ(files, 1);
}

} // namespace
