// Reading, writing and palettes of CDib.
#include "display/dib.h"

#include "display/server_message.h"
#include "platform/archive.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Loads a bitmap into a header block, a palette and a pixel block, and writes them back as a file.
// The stream versions of Read and Write do the real work; the path versions and Serialize wrap
// them. Read checks the signature, the header, the colour table and the pixel size in that order,
// since each step relies on lengths proved by the one before. Failures go through Refuse, which
// shows a message and returns 0. Multi-byte values are assembled byte by byte in little-endian
// order, so the host's byte order does not matter.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p)
{
    // Widened to unsigned before shifting, because a top byte of 0x80 or more would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::ostream& out, uint16_t v)
{
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ostream& out, uint32_t v)
{
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}

// Bytes left in the stream from the current position; -1 when it cannot tell.
int64_t Remaining(std::istream& in)
{
    std::streampos here = in.tellg();
    if (here < 0)
        return -1;
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    // Puts the position back, so measuring does not disturb the reads that follow.
    in.seekg(here);
    return end < 0 ? -1 : static_cast<int64_t>(end - here);
}

constexpr size_t kInfoSize = 40;

} // namespace

void CDib::Empty()
{
    m_header.clear();
    m_bits.clear();
    m_imageSize = 0;
    m_colourCount = 0;
    m_palette.clear();
}

int32_t CDib::Refuse(const char* message)
{
    ShowServerMessage(message);
    return 0;
}

// The size test makes an object without a loaded header report 0 instead of reading past the
// vector.
int32_t CDib::Width() const { return m_header.size() >= kInfoSize ? static_cast<int32_t>(Get32(&m_header[4])) : 0; }
int32_t CDib::Height() const { return m_header.size() >= kInfoSize ? static_cast<int32_t>(Get32(&m_header[8])) : 0; }
int32_t CDib::BitCount() const { return m_header.size() >= kInfoSize ? Get16(&m_header[14]) : 0; }

int32_t CDib::Read(std::istream& in)
{
    // The previous picture is dropped first, so a failed read does not bring it back.
    Empty();
    uint8_t fileHeader[14];
    in.read(reinterpret_cast<char*>(fileHeader), sizeof fileHeader);
    if (in.gcount() != static_cast<std::streamsize>(sizeof fileHeader) || Get16(fileHeader) != 0x4D42)
        return Refuse(kDibOpenFailed);
    const uint32_t offBits = Get32(fileHeader + 10);
    // Every length is checked against what the file holds before anything is allocated.
    const int64_t left = Remaining(in);
    if (offBits < 14 + kInfoSize || (left >= 0 && offBits - 14 > left))
        return Refuse(kDibBadFormat);
    // The offset counts from the start of the file, so the 14 bytes already read come off. The
    // block holds the information header, the colour table and any gap before the pixels.
    m_header.resize(offBits - 14);
    in.read(reinterpret_cast<char*>(m_header.data()), static_cast<std::streamsize>(m_header.size()));
    if (in.gcount() != static_cast<std::streamsize>(m_header.size()))
        return Refuse(kDibBadFormat);

    // Only the 40-byte header is accepted, as the field offsets below and the place of the colour
    // table depend on it.
    if (Get32(&m_header[0]) != kInfoSize)
        return Refuse(kDibBadFormat);
    const int64_t width = static_cast<int32_t>(Get32(&m_header[4]));
    const int64_t height = static_cast<int32_t>(Get32(&m_header[8]));
    const uint16_t bitCount = Get16(&m_header[14]);
    int64_t imageSize = Get32(&m_header[20]);
    // A stored size of 0 is worked out instead: 8 bits, width 10 and 3 rows give (80 + 31) / 32 *
    // 4 = 12 bytes a row, 36 in total. The absolute height covers top-down bitmaps, whose height
    // is negative.
    if (imageSize == 0) {
        // The row padded to whole 32-bit words, times the height; a product past 4 GB cannot be
        // a bitmap of this file (both factors stay below 2^46, so nothing here overflows).
        const int64_t rowBytes = (bitCount * std::llabs(width) + 31) / 32 * 4;
        const int64_t rows = std::llabs(height);
        if (rows != 0 && rowBytes > 0xFFFFFFFFll / rows)
            return Refuse(kDibBadFormat);
        imageSize = rowBytes * rows;
    }

    const uint32_t clrUsed = Get32(&m_header[32]);
    int64_t colours = clrUsed;
    // A count of 0 stands for the full table of the depth, so 4 bits give 16 colours; depths above
    // 8 get none.
    if (clrUsed == 0) {
        switch (bitCount) {
        case 1: colours = 2; break;
        case 4: colours = 16; break;
        case 8: colours = 256; break;
        default: colours = 0; break;
        }
    }
    // Has to precede MakePalette, which indexes the table unchecked. For 256 colours the block
    // needs 40 + 1024 = 1064 bytes. The bound also keeps the count within int32_t.
    if (kInfoSize + 4 * colours > m_header.size())
        return Refuse(kDibBadFormat);
    m_colourCount = static_cast<int32_t>(colours);
    MakePalette();

    // Measured again because the stream now stands at the first pixel byte.
    const int64_t pixelsLeft = Remaining(in);
    if (imageSize > 0xFFFFFFFFll || (pixelsLeft >= 0 && imageSize > pixelsLeft))
        return Refuse(kDibBadFormat);
    m_imageSize = static_cast<uint32_t>(imageSize);
    m_bits.resize(m_imageSize);
    in.read(reinterpret_cast<char*>(m_bits.data()), static_cast<std::streamsize>(m_bits.size()));
    if (in.gcount() != static_cast<std::streamsize>(m_bits.size()))
        return Refuse(kDibBadFormat);
    return 1;
}

int32_t CDib::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse(kDibOpenFailed);
    return Read(in);
}

int32_t CDib::MakePalette()
{
    // No table is normal for 24-bit pictures, so Read ignores this result.
    if (m_colourCount == 0)
        return 0;
    m_palette.clear();
    m_palette.reserve(m_colourCount);
    const uint8_t* table = m_header.data() + kInfoSize; // blue, green, red, reserved
    // Reorders to red, green, blue and sets the fourth byte to 0 whatever the file held.
    for (int32_t i = 0; i < m_colourCount; ++i)
        m_palette.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i], 0});
    return 1;
}

int32_t CDib::Write(std::ostream& out) const
{
    // Covers the header and the colour table only, so a gap that was read before the pixels is not
    // written. The offset is therefore computed anew: 256 colours give 14 + 1064 = 1078.
    const size_t tableBytes = kInfoSize + 4 * static_cast<size_t>(m_colourCount);
    if (m_header.size() < tableBytes || m_bits.size() < m_imageSize)
        return Refuse(kDibWriteError);
    const uint32_t offBits = static_cast<uint32_t>(14 + tableBytes);
    Put16(out, 0x4D42);
    Put32(out, offBits + m_imageSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offBits);
    out.write(reinterpret_cast<const char*>(m_header.data()), static_cast<std::streamsize>(tableBytes));
    out.write(reinterpret_cast<const char*>(m_bits.data()), static_cast<std::streamsize>(m_imageSize));
    out.flush();
    if (!out)
        return Refuse(kDibWriteError);
    return 1;
}

int32_t CDib::Write(const std::filesystem::path& path) const
{
    // Built in memory first, so a picture that Write refuses leaves nothing on disk.
    std::ostringstream bytes;
    if (!Write(bytes))
        return 0;
    std::string tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes.str();
        out.flush();
        if (!out) {
            std::filesystem::remove(tmp);
            return Refuse(kDibWriteError);
        }
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, which leaves room to remove the
    // temporary file.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return Refuse(kDibWriteError);
    }
    return 1;
}

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::ostringstream bytes;
        // The archive receives bytes only after the whole bitmap has been produced.
        if (Write(bytes)) {
            std::string s = bytes.str();
            ar.Write(s.data(), s.size());
        }
        return;
    }
    const std::vector<uint8_t>& all = ar.Bytes();
    const size_t pos = static_cast<size_t>(ar.GetPosition());
    // Read works on a copy of the remaining bytes, so the archive's own position stays put until
    // Skip.
    std::istringstream in(std::string(all.begin() + static_cast<std::ptrdiff_t>(pos), all.end()));
    Read(in);
    std::streampos used = in.tellg();
    // Advances by what Read consumed: a bitmap of 70 bytes moves the archive by 70, whatever
    // follows it. After a short read tellg gives -1, and the rest of the archive is skipped.
    ar.Skip(used < 0 ? all.size() - pos : static_cast<size_t>(used));
}
