// Bolt size texts and bolt size selection by grip, applied to any bolt with the model bolt's setters.
#pragma once

#include "model/library/library_tables.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A bolt size text taken apart at its fixed positions ("6.8M20X60", "M16X45").
struct LsGuiGeText {
    char grade[4];     // grade text for the bolt; empty: the bolt keeps its grade
    int32_t diameter;  // 0 when the text holds none
    int32_t length;    // 0 when the text holds none
};

// 1 when the text is long enough to be taken apart (5 characters or more), else 0.
int SplitLsGuiGe(const char* text, LsGuiGeText* parts);

// The live bolt row chosen for a grip: first a row of the grade (unless grade is 0) and
// diameter whose grip range holds the grip, then any row of that diameter; null when none.
const LsGuiGeRow* SelLsGuiGeRow(double grade, int diameter, double grip);

namespace vek::detail {

template <class Bolt>
void SetBoltGradeText(Bolt* bolt, const char* text)
{
    // The bolt's grade field is a fixed character array; the copy is cut to fit and terminated.
    size_t n = 0;
    for (; n + 1 < sizeof(bolt->grade) && text[n] != '\0'; ++n)
        bolt->grade[n] = text[n];
    bolt->grade[n] = '\0';
}

double GradeOfText(const char* text, int maxLength);

} // namespace vek::detail

// Sets grade text, diameter and length of a bolt from a size text through the bolt's own
// setters (SetDiameter, SetLength); a text without grade gives 4.8 to M12 and M16 and 6.8 to
// M20 and M24 and leaves other grades alone. 0 and the bolt untouched when the text is too short.
template <class Bolt>
int ParseLsGuiGeStr(const char* text, Bolt* bolt)
{
    LsGuiGeText parts{};
    if (!SplitLsGuiGe(text, &parts))
        return 0;
    if (parts.grade[0] != '\0')
        vek::detail::SetBoltGradeText(bolt, parts.grade);
    bolt->SetDiameter(parts.diameter);
    bolt->SetLength(static_cast<double>(parts.length));
    return 1;
}

// The same for a text object (anything that converts to a character pointer).
template <class Text, class Bolt>
int ParseLsGuiGe(const Text& text, Bolt* bolt)
{
    return ParseLsGuiGeStr(static_cast<const char*>(text), bolt);
}

// Chooses the bolt's valid length for a grip thickness (SelLsGuiGeRow with the bolt's grade);
// on a match the bolt's grade becomes "%.1f" of the row's grade, its length the row's valid
// length and its diameter the given one, result 1. 0 and the bolt untouched when none fits.
template <class Bolt>
int SelLsGuiGeByL0(Bolt* bolt, int diameter, double grip)
{
    double grade = vek::detail::GradeOfText(bolt->grade, static_cast<int>(sizeof(bolt->grade)));
    const LsGuiGeRow* row = SelLsGuiGeRow(grade, diameter, grip);
    if (!row)
        return 0;
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", row->grade);
    vek::detail::SetBoltGradeText(bolt, text);
    bolt->SetLength(static_cast<double>(row->validLen));
    bolt->SetDiameter(diameter);
    return 1;
}
