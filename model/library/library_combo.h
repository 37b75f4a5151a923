// Fills combo boxes with the sizes of the angle and bolt size libraries.
#pragma once

#include "model/library/library_tables.h"
#include "platform/text.h"

#include <cstring>

// The combo text of an angle size: "%.1fX%.1f" when width or thickness has a tenths digit,
// else "%.0fX%.0f" ("40X3", "50.5X4.5").
CString JgGuiGeComboText(double wingWide, double wingThick);

// Adds the text of every angle size row in table order, unless the combo's case-insensitive
// prefix search (FindString) already finds an entry beginning with it; the list is not emptied.
// Combo: any list with the framework's FindString(start, text) and AddString(text).
template <class Combo>
void FillJgGuiGeCombo(Combo* combo)
{
    for (int i = 0; i < JgGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        CString text = JgGuiGeComboText(JgGuiGeTbl.rows[i].wingWide, JgGuiGeTbl.rows[i].wingThick);
        if (combo->FindString(-1, text) < 0)
            combo->AddString(text);
    }
}

// Empties the list, then adds each bolt row's name once (FindStringExact decides).
template <class Combo>
void FillLsGuiGeCombo(Combo* combo)
{
    combo->ResetContent();
    for (int i = 0; i < LsGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        const LsGuiGeRow& row = LsGuiGeTbl.rows[i];
        CString name(row.name, static_cast<int>(strnlen(row.name, sizeof(row.name))));
        if (combo->FindStringExact(-1, name) < 0)
            combo->AddString(name);
    }
}
