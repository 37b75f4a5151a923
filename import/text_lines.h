// CTextLines: a text file read line by line into a fixed buffer, as the C library's line reader does in text mode.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

class CTextLines {
public:
    explicit CTextLines(std::string bytes) : m_bytes(std::move(bytes)) {}
    // The whole file; nullopt when it cannot be read.
    static std::optional<CTextLines> Open(const std::filesystem::path& path);

    // The next line of at most bufferSize - 1 characters, its "\n" included when it fits; a
    // longer line is read on by the next call. "\r\n" reads as "\n". False at the end of the
    // data with nothing read.
    bool ReadLine(std::string& line, size_t bufferSize);
    // The last read reached the end of the data (it ended without a line end, or read nothing).
    bool AtEnd() const { return m_eof; }
    // Lines read so far, counted from 1.
    int LineNumber() const { return m_lineNumber; }

private:
    std::string m_bytes;
    size_t m_pos = 0;
    bool m_eof = false;
    int m_lineNumber = 0;
};
