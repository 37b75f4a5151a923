// Locale-free readers of "%lf" and "%d" numbers from a stream or a text, as the C library reads them in the
// "C" locale.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

// The toolkit sets the process locale from the environment, which would make the C stream
// functions read and write a decimal comma; files exchanged with other programs always use a
// point. These readers accept what "%lf" accepts for the numbers this program writes: blanks
// (line ends included) skipped, an optional sign, decimal digits with an optional point and an
// optional exponent. Hexadecimal numbers, "inf" and "nan" are not numbers here.

enum class ScanStatus {
    ok, // a number was read
    end, // only blanks before the end of the input
    garbled, // something that starts no number, a number out of range, or an endless one
};

// A source of characters: Get() gives the next one or EOF, Unget(ch) gives back the last one.
class CharSource {
public:
    virtual ~CharSource() = default;
    virtual int Get() = 0;
    virtual void Unget(int ch) = 0;
};

// Reads an open C stream; the stream stays open and its position follows what was read.
class FileCharSource : public CharSource {
public:
    explicit FileCharSource(std::FILE* fp)
        : m_fp(fp)
    {
    }
    int Get() override { return std::getc(m_fp); }
    void Unget(int ch) override
    {
        if (ch != EOF)
            std::ungetc(ch, m_fp);
    }

private:
    std::FILE* m_fp;
};

// Reads a text held in memory; Position() tells how far.
class TextCharSource : public CharSource {
public:
    explicit TextCharSource(std::string_view text)
        : m_text(text)
    {
    }
    int Get() override { return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos++]) : EOF; }
    void Unget(int ch) override
    {
        if (ch != EOF && m_pos > 0)
            --m_pos;
    }
    size_t Position() const { return m_pos; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// Skips blanks, line ends included (the blank of a "%lf " format).
void SkipBlanks(CharSource& in);
// "%lf": on ok the finite value is stored; otherwise *value is untouched. The character after
// the number is left unread.
ScanStatus ScanDouble(CharSource& in, double* value);
// "%d": on ok the value is stored, clamped to the int range; otherwise *value is untouched.
ScanStatus ScanInt(CharSource& in, int* value);
