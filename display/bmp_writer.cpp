// 24-bit BMP files: the 14-byte file header, the 40-byte information header, rows bottom-up in
// blue, green, red order padded to whole 32-bit words.
#include "display/bmp_writer.h"

#include "display/server_message.h"

#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes a 24-bit picture in three stages, file header, information header and pixel block, into a
// temporary file that takes the target's name at the end. The Put helpers append little-endian
// values to byte vectors whatever the byte order of the machine. Each failing stage leaves through
// Fail, which closes and removes what exists so far, shows the message and supplies the return
// value 0.
void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr uint32_t kPixelsPerMetre = 2952;

// Fails with its message; the temporary file is removed.
int Fail(FILE* f, const std::string& temp, const char* message)
{
    // Closed before removal; callers pass null when the file was never opened or is already
    // closed.
    if (f)
        std::fclose(f);
    if (!temp.empty())
        std::remove(temp.c_str());
    ShowServerMessage(message);
    return 0;
}

} // namespace

int WriteBitmap(const char* path, int32_t width, int32_t height, const uint8_t* rgb)
{
    if (!path || !*path)
        return Fail(nullptr, {}, kBmpErrorOpening);
    // For width 5 the stride is 15 + 1 = 16 bytes.
    const int64_t stride = BmpRowStride(width);
    const int64_t imageSize = static_cast<int64_t>(height) * stride;
    // A picture whose size does not fit the header's 32-bit fields cannot be stored.
    const bool sizeOk = width >= 0 && height >= 0 && imageSize + 54 <= std::numeric_limits<uint32_t>::max() &&
                        (imageSize == 0 || rgb);

    // The process id keeps two programs writing the same path apart, and staying in the same
    // directory keeps the rename within one file system.
    std::string temp = std::string(path) + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return Fail(nullptr, {}, kBmpErrorOpening);

    std::vector<uint8_t> fileHeader;
    Put16(fileHeader, 0x4D42); // "BM"
    // A 2 by 2 picture has a stride of 8, so the size is 54 + 16 = 70.
    Put32(fileHeader, static_cast<uint32_t>(54 + (sizeOk ? imageSize : 0)));
    Put16(fileHeader, 0);
    Put16(fileHeader, 0);
    Put32(fileHeader, 54);
    if (std::fwrite(fileHeader.data(), 1, fileHeader.size(), f) != 14)
        return Fail(f, temp, kBmpErrorFileHeader);

    std::vector<uint8_t> info;
    Put32(info, 40);
    Put32(info, static_cast<uint32_t>(width));
    Put32(info, static_cast<uint32_t>(height)); // positive: rows bottom-up
    Put16(info, 1);
    Put16(info, 24);
    Put32(info, 0); // no compression
    Put32(info, static_cast<uint32_t>(sizeOk ? imageSize : 0));
    Put32(info, kPixelsPerMetre);
    Put32(info, kPixelsPerMetre);
    Put32(info, 0);
    Put32(info, 0);
    if (std::fwrite(info.data(), 1, info.size(), f) != 40)
        return Fail(f, temp, kBmpErrorInfoHeader);

    // Stops here before a negative or oversized imageSize can reach the cast below.
    if (!sizeOk)
        return Fail(f, temp, kBmpErrorAllocating);
    std::vector<uint8_t> block;
    try {
        // The zero fill also supplies the padding bytes, which the copy loop does not touch.
        block.assign(static_cast<size_t>(imageSize), 0);
    } catch (const std::bad_alloc&) {
        return Fail(f, temp, kBmpErrorAllocating);
    }
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* in = rgb + row * 3 * static_cast<int64_t>(width);
        uint8_t* out = block.data() + row * stride;
        for (int32_t x = 0; x < width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    // The flush brings out write errors, such as a full disk, that buffering would hide.
    if (std::fwrite(block.data(), 1, block.size(), f) != block.size() || std::fflush(f) != 0)
        return Fail(f, temp, kBmpErrorData);
    // The stream is gone even when fclose fails, so Fail gets null and does not close it twice.
    if (std::fclose(f) != 0)
        return Fail(nullptr, temp, kBmpErrorData);
    if (std::rename(temp.c_str(), path) != 0)
        return Fail(nullptr, temp, kBmpErrorOpening);
    return 1;
}
