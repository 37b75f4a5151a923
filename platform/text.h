// CString: the program's UTF-8 text class, with the string operations the model and UI code use.
#pragma once

#include <compare>
#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace vek::detail {

// printf arguments: text objects travel as their character pointer, everything else unchanged.
template <class T>
decltype(auto) FormatArg(const T& value)
{
    if constexpr (std::is_same_v<T, CString>)
        return value.GetString();
    else if constexpr (std::is_same_v<T, std::string>)
        return value.c_str();
    else if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else {
        static_assert(!std::is_class_v<T>, "pass text to Format as CString, std::string or a character pointer");
        return value;
    }
}

} // namespace vek::detail

// Text in memory is UTF-8. Positions and lengths count bytes, as the framework's multi-byte
// strings did; a byte position may fall inside a Chinese character only where the caller puts
// it there. Code page 936 appears only at the file and wire boundary (platform/codepage.h).
class CString {
public:
    CString() = default;
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const char* text, int length);
    CString(std::string text) : m_s(std::move(text)) {}
    CString(std::string_view text) : m_s(text) {}
    explicit CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

    // The framework converts a string to its character pointer implicitly; model code relies on it.
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& Str() const { return m_s; }
    std::string& Str() { return m_s; }
    std::string_view View() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    // Characters by byte index. Out-of-range reads give 0; out-of-range writes do nothing.
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    template <std::integral I>
    char operator[](I index) const
    {
        return GetAt(static_cast<int>(index));
    }

    // printf-style formatting. CString and std::string arguments may be passed directly.
    template <class... Args>
    void Format(const char* format, const Args&... args)
    {
        FormatImpl(format, vek::detail::FormatArg(args)...);
    }
    template <class... Args>
    void AppendFormat(const char* format, const Args&... args)
    {
        CString more;
        more.Format(format, args...);
        m_s += more.m_s;
    }
    void FormatV(const char* format, va_list args);

    // Substrings. Counts and positions are clamped to the text like the framework does.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // Searching; -1 when nothing is found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Editing; each returns what the framework's counterpart returns.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* chars);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* chars);
    CString& MakeUpper(); // ASCII letters only; Chinese text is left alone
    CString& MakeLower();
    CString& MakeReverse(); // byte-wise, as the framework did

    // Next token after position start (advanced past it); empty with start = -1 at the end.
    CString Tokenize(const char* delimiters, int& start) const;

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const; // ASCII case folding

    // Direct access to the bytes: GetBuffer grows the text to at least minLength bytes;
    // ReleaseBuffer(-1) cuts at the first NUL, ReleaseBuffer(n) keeps n bytes.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    CString& operator=(const char* text)
    {
        m_s = text ? text : "";
        return *this;
    }
    CString& operator=(std::string text)
    {
        m_s = std::move(text);
        return *this;
    }
    CString& operator=(char ch)
    {
        m_s.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& more)
    {
        m_s += more.m_s;
        return *this;
    }
    CString& operator+=(const char* more)
    {
        if (more)
            m_s += more;
        return *this;
    }
    CString& operator+=(const std::string& more)
    {
        m_s += more;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_s += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, const std::string& b) { return CString(a.m_s + b); }
    friend CString operator+(const std::string& a, const CString& b) { return CString(a + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_s); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const CString& a, const std::string& b) { return a.m_s == b; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_s <=> b.m_s; }
    friend std::strong_ordering operator<=>(const CString& a, const char* b)
    {
        return a.m_s <=> std::string_view(b ? b : "");
    }

private:
    void FormatImpl(const char* format, ...);

    std::string m_s;
};

// A CString formatted in one expression, for messages that are thrown or shown at once.
template <class... Args>
CString FormatText(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.Str()); }
};
