// The 24-bit BMP writer of the bitmap export.
#pragma once

#include <cstdint>

// Messages of the writer, shown in a message box with an OK button.
inline constexpr const char* kBmpErrorOpening = "Error opening file";
inline constexpr const char* kBmpErrorFileHeader = "Error writing bitmap file header";
inline constexpr const char* kBmpErrorInfoHeader = "Error writing bitmap info header";
inline constexpr const char* kBmpErrorAllocating = "Error allocating memory";
inline constexpr const char* kBmpErrorData = "Error writing bitmap data";

// Bytes of one stored row of a 24-bit picture w pixels wide: 3·w + (w mod 4), a multiple of 4.
constexpr int64_t BmpRowStride(int64_t width) { return 3 * width + width % 4; }

// Writes an uncompressed 24-bit bitmap file: rgb holds height rows, the bottom row first, each
// width pixels of red, green, blue, packed without padding. Returns 1 on success; on failure shows
// the failure's message and returns 0. The file is written whole or not at all: a temporary file
// beside it is renamed over it at the end, so a failed write leaves an existing file untouched.
int WriteBitmap(const char* path, int32_t width, int32_t height, const uint8_t* rgb);
