// CDib: a device-independent bitmap in memory with its palette, read from and written to BMP files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

class CArchive;

// Messages of the bitmap class.
inline constexpr const char* kDibOpenFailed = "文件打开失败!";
inline constexpr const char* kDibBadFormat = "BMP文件格式不对!";
inline constexpr const char* kDibWriteError = "write error";

// One entry of the logical palette made from the colour table.
struct DibPaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

class CDib {
public:
    CDib() = default;

    // Drops the header block, the bits and the palette.
    void Empty();
    // Reads a BMP file with a 40-byte information header. On failure shows "文件打开失败!" (short
    // file header or not "BM") or "BMP文件格式不对!" (another information header, or a file whose
    // header block, colour table or pixels are shorter than it claims) and returns FALSE; what was
    // read so far stays until the next Empty.
    int32_t Read(std::istream& in);
    int32_t Read(const std::filesystem::path& path);
    // Writes the file header, the information header with the colour table, and the bits.
    // "write error" and FALSE when the stream fails.
    int32_t Write(std::ostream& out) const;
    int32_t Write(const std::filesystem::path& path) const;
    // Loading reads the bitmap from the archive's current position, storing writes it there.
    void Serialize(CArchive& ar);
    // Builds the palette from the colour table; FALSE (nothing done) without colours.
    int32_t MakePalette();

    // The information header followed by the colour table, as read.
    const std::vector<uint8_t>& HeaderBlock() const { return m_header; }
    const std::vector<uint8_t>& Bits() const { return m_bits; }
    uint32_t ImageSize() const { return m_imageSize; }
    int32_t ColourCount() const { return m_colourCount; }
    const std::vector<DibPaletteEntry>& Palette() const { return m_palette; }
    int32_t Width() const;
    int32_t Height() const;
    int32_t BitCount() const;

private:
    static int32_t Refuse(const char* message);

    std::vector<uint8_t> m_header; // information header, then colour table (blue, green, red, reserved)
    std::vector<uint8_t> m_bits;
    uint32_t m_imageSize = 0;
    int32_t m_colourCount = 0;
    std::vector<DibPaletteEntry> m_palette;
};
