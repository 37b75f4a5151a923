// Code page 936 (GBK) and UTF-16LE conversion at the file and wire boundary, through glibc iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that cannot be converted: an invalid or incomplete byte sequence in the input, or a
// character that the target code page lacks. Offset is the byte offset in the input.
class CodePageError : public std::runtime_error {
public:
    CodePageError(const std::string& what, size_t offset) : std::runtime_error(what), m_offset(offset) {}
    size_t Offset() const { return m_offset; }

private:
    size_t m_offset;
};

// UTF-8 text to code page 936 bytes; throws CodePageError for invalid UTF-8 or a character
// outside code page 936. Pure ASCII passes through unchanged.
std::string Utf8ToCp936(std::string_view utf8);
// Code page 936 bytes to UTF-8; throws CodePageError for bytes that are no code page 936 text.
std::string Cp936ToUtf8(std::string_view cp936);

// The same conversions without exceptions: nullopt on failure, with the reason in *error.
std::optional<std::string> TryUtf8ToCp936(std::string_view utf8, std::string* error = nullptr);
std::optional<std::string> TryCp936ToUtf8(std::string_view cp936, std::string* error = nullptr);

// Appends the code page 936 form of a UTF-8 text to out, the bytes Utf8ToCp936 gives, without a
// string of its own. False when the text cannot be converted; out then keeps what it held before
// and may have some of the text's bytes after it. Code page 936 takes no more bytes than UTF-8, so
// out grows in place when it has room for the text and 8 bytes more.
bool AppendUtf8ToCp936(std::string_view utf8, std::string& out);

// UTF-16LE code units (2 bytes each, little-endian) to UTF-8; throws CodePageError for an
// unpaired surrogate or an odd byte count.
std::string Utf16LeToUtf8(std::string_view utf16le);
// UTF-8 to UTF-16LE bytes; throws CodePageError for invalid UTF-8.
std::string Utf8ToUtf16Le(std::string_view utf8);

// Byte length of a UTF-8 text once converted to code page 936; throws like Utf8ToCp936.
// ("角钢" is 2 characters, 6 UTF-8 bytes and 4 code page 936 bytes.)
size_t Cp936Length(std::string_view utf8);

// The longest prefix of a UTF-8 text whose code page 936 form has at most maxBytes bytes,
// cut between characters; throws like Utf8ToCp936.
std::string CutToCp936Bytes(std::string_view utf8, size_t maxBytes);

// The largest n <= maxBytes such that the first n bytes of a code page 936 text end between
// characters (a lead byte 0x81..0xFE takes the next byte with it).
size_t Cp936CharBoundary(std::string_view cp936, size_t maxBytes);

// True when every byte is below 0x80: the text is the same in UTF-8 and code page 936.
bool IsAscii(std::string_view text);
