// Bolt size texts and bolt size selection by grip.
#include "model/library/library_bolt.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A decimal integer at the start of at most maxLength characters: leading blanks and one sign
// allowed, reading stops at the first non-digit; 0 when no digit comes first.
int32_t ReadInt(const char* text, int maxLength)
{
    int i = 0;
    while (i < maxLength && text[i] != '\0' && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < maxLength && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    while (i < maxLength && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        if (value > INT32_MAX)
            value = INT32_MAX;  // the fields are at most 7 characters; a cap keeps this defined
    }
    return static_cast<int32_t>(negative ? -value : value);
}

bool GripFits(const LsGuiGeRow& row, int diameter, double grip)
{
    return row.diameter == diameter && row.gripMin <= grip && row.gripMax >= grip;
}

} // namespace

int SplitLsGuiGe(const char* text, LsGuiGeText* parts)
{
    if (!text)
        return 0;
    int length = static_cast<int>(std::strlen(text));
    if (length < 5)
        return 0;
    LsGuiGeText result{};
    if (std::toupper(static_cast<unsigned char>(text[3])) == 'M') {
        // "6.8M20X60": grade, 'M', two-digit diameter, one separator, length.
        std::memcpy(result.grade, text, 3);
        result.grade[3] = '\0';
        result.diameter = ReadInt(text + 4, 2);
        result.length = length > 7 ? ReadInt(text + 7, 7) : 0;
    } else {
        // "M16X45": 'M', two-digit diameter, one separator, length; the grade follows the diameter.
        result.diameter = ReadInt(text + 1, 2);
        result.length = ReadInt(text + 4, 7);
        if (result.diameter == 12 || result.diameter == 16)
            std::strcpy(result.grade, "4.8");
        else if (result.diameter == 20 || result.diameter == 24)
            std::strcpy(result.grade, "6.8");
    }
    *parts = result;
    return 1;
}

const LsGuiGeRow* SelLsGuiGeRow(double grade, int diameter, double grip)
{
    int count = LsGuiGeTbl.rowCount < kLibraryMaxRows ? LsGuiGeTbl.rowCount : kLibraryMaxRows;
    if (grade != 0) {
        for (int i = 0; i < count; ++i) {
            const LsGuiGeRow& row = LsGuiGeTbl.rows[i];
            if (std::fabs(row.grade - grade) < 1e-9 && GripFits(row, diameter, grip))
                return &row;
        }
    }
    for (int i = 0; i < count; ++i)
        if (GripFits(LsGuiGeTbl.rows[i], diameter, grip))
            return &LsGuiGeTbl.rows[i];
    return nullptr;
}

namespace vek::detail {

double GradeOfText(const char* text, int maxLength)
{
    // The grade field may lack its terminator; read it as a bounded copy.
    std::string bounded(text, strnlen(text, static_cast<size_t>(maxLength)));
    return std::atof(bounded.c_str());
}

} // namespace vek::detail
