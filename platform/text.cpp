// CString: formatting, substrings, searching and editing of UTF-8 text.
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Implements the longer operations of a byte string kept in one std::string, m_s. Positions and
// counts arrive as int and are clamped or refused before they become size_t, and search results go
// back to int with -1 for no match. Extracting operations build new strings, while editing ones
// change m_s in place and return a count, a length or the object itself for chaining. Case
// conversion touches ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through
// unchanged.
constexpr const char* kWhiteSpace = " \t\r\n\v\f";

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

size_t Clamp(int value, size_t high)
{
    // Tested before the cast: -1 as size_t would be huge and come out as high instead of 0.
    if (value < 0)
        return 0;
    return std::min(static_cast<size_t>(value), high);
}

} // namespace

CString::CString(const char* text, int length)
{
    // Exactly length bytes are copied, NULs included, so the caller must supply that many readable
    // bytes.
    if (text && length > 0)
        m_s.assign(text, static_cast<size_t>(length));
}

char CString::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_s.size())
        return 0;
    return m_s[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && static_cast<size_t>(index) < m_s.size())
        m_s[static_cast<size_t>(index)] = ch;
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        m_s.clear();
        return;
    }
    va_list copy;
    // The measuring pass consumes its va_list, so it runs on a copy and args stays fresh for a
    // second pass.
    va_copy(copy, args);
    char small[256];
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) {
        m_s.clear();
        return;
    }
    // needed leaves out the terminator: 255 bytes still fit in the buffer, 256 take the second
    // pass.
    if (static_cast<size_t>(needed) < sizeof small) {
        m_s.assign(small, static_cast<size_t>(needed));
        return;
    }
    // One byte more than needed, for the terminator vsnprintf writes; the resize drops it again.
    // m_s is replaced only after formatting, so an argument may point into this string's own text.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    m_s = std::move(out);
}

void CString::FormatImpl(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

CString CString::Mid(int first) const
{
    size_t from = Clamp(first, m_s.size());
    return CString(m_s.substr(from));
}

CString CString::Mid(int first, int count) const
{
    size_t from = Clamp(first, m_s.size());
    // from is at most the size, so the subtraction cannot wrap. Mid(4, 10) of "abcdef" gives from
    // 4, n 2 and "ef".
    size_t n = Clamp(count, m_s.size() - from);
    return CString(m_s.substr(from, n));
}

CString CString::Left(int count) const { return CString(m_s.substr(0, Clamp(count, m_s.size()))); }

CString CString::Right(int count) const
{
    size_t n = Clamp(count, m_s.size());
    return CString(m_s.substr(m_s.size() - n));
}

CString CString::SpanIncluding(const char* charSet) const
{
    // With a null or empty set the first byte already fails to match, so the result is empty;
    // SpanExcluding returns the whole text in that case.
    size_t n = m_s.find_first_not_of(charSet ? charSet : "");
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const char* charSet) const
{
    size_t n = m_s.find_first_of(charSet ? charSet : "");
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

int CString::Find(char ch, int start) const
{
    // A start equal to the length is accepted and simply finds no character.
    if (start < 0 || static_cast<size_t>(start) > m_s.size())
        return -1;
    size_t at = m_s.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || static_cast<size_t>(start) > m_s.size())
        return -1;
    size_t at = m_s.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_s.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* charSet) const
{
    if (!charSet || !*charSet)
        return -1;
    size_t at = m_s.find_first_of(charSet);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& c : m_s) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    // An empty search text would match at the same position forever, so it is turned away here.
    if (!oldText || !*oldText)
        return 0;
    std::string_view from(oldText);
    std::string_view to(newText ? newText : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    // The search runs over the unchanged m_s, so inserted text is never matched again. Replacing
    // "aa" by "a" in "aaa" matches once at 0, then copies the tail "a", giving "aa" and a count of
    // 1.
    for (size_t at; (at = m_s.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        out.append(m_s, pos, at - pos);
        out.append(to);
        ++count;
    }
    if (count) {
        out.append(m_s, pos, std::string::npos);
        m_s = std::move(out);
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch)
{
    // A negative index inserts at the front and one past the end appends.
    m_s.insert(Clamp(index, m_s.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    if (text)
        m_s.insert(Clamp(index, m_s.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // Unlike Insert, an index out of range changes nothing; a count reaching past the end is cut
    // there by erase.
    if (index >= 0 && count > 0 && static_cast<size_t>(index) < m_s.size())
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft(char ch)
{
    // When every byte is ch the search gives npos, and erasing that many bytes empties the text.
    m_s.erase(0, m_s.find_first_not_of(ch));
    return *this;
}

CString& CString::TrimRight(char ch)
{
    size_t last = m_s.find_last_not_of(ch);
    m_s.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::TrimLeft(const char* chars)
{
    m_s.erase(0, m_s.find_first_not_of(chars ? chars : ""));
    return *this;
}

CString& CString::TrimRight(const char* chars)
{
    size_t last = m_s.find_last_not_of(chars ? chars : "");
    m_s.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::MakeUpper()
{
    std::transform(m_s.begin(), m_s.end(), m_s.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_s.begin(), m_s.end(), m_s.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

// Skips leading delimiters, so empty tokens are never returned. With "," on ",a,,b", start 0 gives
// "a" and start 3, the next call gives "b" and start 5, and the one after that gives an empty
// string and start -1.
CString CString::Tokenize(const char* delimiters, int& start) const
{
    std::string_view delims(delimiters ? delimiters : "");
    if (start < 0 || static_cast<size_t>(start) > m_s.size()) {
        start = -1;
        return CString();
    }
    size_t from = m_s.find_first_not_of(delims, static_cast<size_t>(start));
    if (from == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t to = m_s.find_first_of(delims, from);
    if (to == std::string::npos)
        to = m_s.size();
    // The limit keeps start within the text when the last token ends it, so the next call reports
    // the end through the search above.
    start = static_cast<int>(std::min(to + 1, m_s.size()));
    return CString(m_s.substr(from, to - from));
}

int CString::Compare(const char* other) const
{
    int c = m_s.compare(other ? other : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Bytes compare as unsigned, so non-ASCII text sorts after ASCII. The comparison ends at the first
// NUL, whereas Compare takes in all of m_s.
int CString::CompareNoCase(const char* other) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other ? other : "");
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both strings end here together; a shorter one has already returned above, because its
        // NUL differs from the other's byte.
        if (!ca)
            return 0;
    }
}

// Growth is padded with NULs that count towards the length until ReleaseBuffer cuts them. After
// GetBuffer(260) and writing "abc" with its terminator, ReleaseBuffer() leaves length 3. Changing
// the string otherwise may invalidate the pointer.
char* CString::GetBuffer(int minLength)
{
    if (minLength > 0 && static_cast<size_t>(minLength) > m_s.size())
        m_s.resize(static_cast<size_t>(minLength), '\0');
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(std::min(static_cast<size_t>(newLength), m_s.size()));
}
