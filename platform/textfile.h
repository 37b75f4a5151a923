// Text files at the boundary: code page 936 or UTF-8 on disk, UTF-8 with '\n' line ends in memory.
#pragma once

#include "platform/text.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding {
    cp936,     // code page 936, as files of the other platform's text mode
    utf8,      // UTF-8 without a byte-order mark
    automatic, // reading only: UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), else code page 936
};

// Reads a whole text file; CRLF line ends become '\n'. False, with the reason in *error, when the
// file cannot be read or its bytes are not text of the encoding; `text` is then unchanged.
bool ReadTextFile(const std::filesystem::path& path, CString& text, std::string* error = nullptr,
                  TextEncoding encoding = TextEncoding::automatic);

// Writes text whole or not at all (platform/files.h), converted to the encoding, with CRLF line
// ends when crlf is set (text mode of the other platform). False, with the reason in *error, when a
// character has no form in the encoding or the file cannot be written.
bool WriteTextFile(const std::filesystem::path& path, const CString& text, std::string* error = nullptr,
                   TextEncoding encoding = TextEncoding::cp936, bool crlf = true);

// The lines of a text, without their line ends; a last line without an end counts, an empty text has none.
std::vector<CString> SplitLines(const CString& text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
// The largest n <= maxBytes at which a UTF-8 text can be cut without splitting a character.
size_t Utf8CharBoundary(std::string_view utf8, size_t maxBytes);
