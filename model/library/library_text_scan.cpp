// Reads numbers and lines from a library text file held in memory.
#include "model/library/library_text_scan.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

// Moves one cursor, m_pos, through a text the scanner owns, so each read starts where the last one
// stopped. A failed number read leaves the output untouched, but the blanks before it stay
// skipped. ReadLine skips nothing first, so after a number it returns the rest of that line.
LibraryTextScanner::LibraryTextScanner(std::string text) : m_text(std::move(text)) {}

void LibraryTextScanner::SkipBlanks()
{
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
        ++m_pos;
}

bool LibraryTextScanner::ReadInt(int32_t* value)
{
    SkipBlanks();
    size_t i = m_pos;
    bool negative = false;
    if (i < m_text.size() && (m_text[i] == '+' || m_text[i] == '-'))
        negative = m_text[i++] == '-';
    size_t firstDigit = i;
    int64_t magnitude = 0;
    while (i < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[i]))) {
        magnitude = magnitude * 10 + (m_text[i++] - '0');
        // Testing after each digit keeps a long digit run from overflowing the 64-bit value.
        // INT32_MAX + 1 passes here because -2147483648 is valid; without the minus sign it fails
        // below.
        if (magnitude > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (i == firstDigit)
        return false;
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(signedValue);
    m_pos = i;
    return true;
}

bool LibraryTextScanner::ReadDouble(double* value)
{
    SkipBlanks();
    if (m_pos >= m_text.size())
        return false;
    const char* start = m_text.c_str() + m_pos;
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(start, &end);
    if (end == start)
        return false;
    *value = parsed;
    m_pos += static_cast<size_t>(end - start);
    return true;
}

bool LibraryTextScanner::ReadLine(std::string* line)
{
    if (m_pos >= m_text.size())
        return false;
    constexpr size_t kMaxLine = 99;
    line->clear();
    // A longer line comes in pieces: 120 characters give 99 first, then the remaining 21 with the
    // line end.
    while (m_pos < m_text.size() && line->size() < kMaxLine) {
        char ch = m_text[m_pos];
        if (ch == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') {
            ++m_pos;
            continue;
        }
        line->push_back(ch);
        ++m_pos;
        if (ch == '\n')
            break;
    }
    return true;
}
