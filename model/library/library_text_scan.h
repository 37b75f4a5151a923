// Reads numbers and lines from a library text file held in memory, as the C stream functions do.
#pragma once

#include <cstdint>
#include <string>

// A cursor over the whole text of a library file. Every read fails (false) instead of leaving
// a value half read: at the end of the text, on a character that starts no number, and on an
// integer outside the 32-bit range.
class LibraryTextScanner {
public:
    explicit LibraryTextScanner(std::string text);

    // "%d": blanks (line ends included) skipped, one sign, decimal digits.
    bool ReadInt(int32_t* value);
    // "%lf": blanks skipped, then a C floating-point number.
    bool ReadDouble(double* value);
    // A line read of at most 99 characters, its line end included; a carriage return before the
    // line feed counts as part of the line end and is dropped. False at the end of the text.
    bool ReadLine(std::string* line);

private:
    void SkipBlanks();

    std::string m_text;
    size_t m_pos = 0;
};
