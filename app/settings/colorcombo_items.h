// CColorComboItems: the entries of the colour picker combo box (names, colours, selection), without widgets.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <vector>

// A colour in the order 0x00BBGGRR.
constexpr int32_t VekRgb(int r, int g, int b)
{
    return static_cast<int32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The item data of the entry "....", which lets the user choose any other colour.
inline constexpr int32_t kColorComboOther = -1;
inline constexpr const char* kColorComboOtherText = "....";
inline constexpr const char* kColorComboCustomText = "自定义";

// The list behind CColorComboBox: what the widget shows is always these entries in this order.
class CColorComboItems {
public:
    struct Entry {
        CString text;
        int32_t color;
    };

    // Empties the list, adds the fourteen named colours and "....", adds the current colour as
    // "自定义" before "...." when no entry has it, and selects the entry of the current colour.
    void Fill(int32_t current);
    // -1 when an entry with that colour exists already; otherwise appends the entry (append set)
    // or inserts it just before the last entry (append clear) and returns its index.
    int AddColor(int32_t color, const CString& text, bool append);
    // Index of the first entry with that colour, -1 when none.
    int FindColor(int32_t color) const;
    // Colour of the selected entry; -1 for "...." and when nothing is selected.
    int32_t GetSelColor() const;
    // Selects the entry of the colour, adding it as "自定义" before "...." when it is not listed;
    // returns the index selected.
    int SelectColor(int32_t color);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const Entry& GetEntry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    int GetCurSel() const { return m_sel; }
    // Selects an index (-1 or out of range: nothing selected).
    void SetCurSel(int index);

private:
    std::vector<Entry> m_entries;
    int m_sel = -1;
};
