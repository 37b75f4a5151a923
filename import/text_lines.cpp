// CTextLines: bounded line reads with text-mode line ends.
#include "import/text_lines.h"

#include <fstream>
#include <iterator>

// Open loads the whole file in binary, so the line ends reach ReadLine as stored, and ReadLine
// then walks the bytes from m_pos, which carries over between calls.
std::optional<CTextLines> CTextLines::Open(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return CTextLines(std::move(bytes));
}

bool CTextLines::ReadLine(std::string& line, size_t bufferSize)
{
    line.clear();
    if (bufferSize < 2)
        return false;
    // One place stays free for a terminator: with bufferSize 5, "abcdef\n" comes out as "abcd",
    // then "ef\n".
    while (line.size() + 1 < bufferSize) {
        if (m_pos >= m_bytes.size()) {
            m_eof = true;
            break;
        }
        char c = m_bytes[m_pos++];
        // A '\r' without '\n' after it is kept as an ordinary character.
        if (c == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
            c = m_bytes[m_pos++];
        line.push_back(c);
        if (c == '\n')
            break;
    }
    if (line.empty())
        return false;
    ++m_lineNumber;
    return true;
}
