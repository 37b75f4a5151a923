// The entries of the colour picker combo box.
#include "app/settings/colorcombo_items.h"

namespace {

// Holds the picker's entries and its selection. The colour identifies an entry: AddColor refuses
// one that is already listed, and SelectColor adds one that is missing. Such an addition goes
// before the last entry, which after Fill is "....".
struct NamedColor {
    const char* text;
    int32_t color;
};

const NamedColor kNamedColors[] = {
    {"红", VekRgb(255, 0, 0)},      {"绿", VekRgb(0, 255, 0)},     {"蓝", VekRgb(0, 0, 255)},
    {"黄", VekRgb(255, 255, 0)},    {"紫红", VekRgb(255, 0, 255)}, {"青", VekRgb(0, 255, 255)},
    {"暗红", VekRgb(128, 0, 0)},    {"暗绿", VekRgb(0, 128, 0)},   {"暗蓝", VekRgb(0, 0, 128)},
    {"暗黄", VekRgb(128, 128, 0)},  {"暗紫", VekRgb(128, 0, 128)}, {"暗青", VekRgb(0, 128, 128)},
    {"白", VekRgb(255, 255, 255)},  {"黑", VekRgb(0, 0, 0)},
};

} // namespace

void CColorComboItems::Fill(int32_t current)
{
    m_entries.clear();
    m_sel = -1;
    for (const NamedColor& named : kNamedColors)
        AddColor(named.color, named.text, true);
    AddColor(kColorComboOther, kColorComboOtherText, true);
    // Runs last because the insertion counts from the end. An unlisted colour lands at index 14,
    // after the fourteen named ones, and "...." moves from 14 to 15.
    SelectColor(current);
}

int CColorComboItems::AddColor(int32_t color, const CString& text, bool append)
{
    if (FindColor(color) >= 0)
        return -1;
    size_t at = (append || m_entries.empty()) ? m_entries.size() : m_entries.size() - 1;
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{text, color});
    // An insertion before the selected entry moves it down by one.
    if (m_sel >= static_cast<int>(at))
        ++m_sel;
    return static_cast<int>(at);
}

int CColorComboItems::FindColor(int32_t color) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].color == color)
            return static_cast<int>(i);
    }
    return -1;
}

int32_t CColorComboItems::GetSelColor() const
{
    if (m_sel < 0 || m_sel >= GetCount())
        return kColorComboOther;
    return m_entries[static_cast<size_t>(m_sel)].color;
}

int CColorComboItems::SelectColor(int32_t color)
{
    int index = FindColor(color);
    // AddColor cannot return -1 here, since the search has just shown that the colour is not
    // listed.
    if (index < 0)
        index = AddColor(color, kColorComboCustomText, false);
    m_sel = index;
    return index;
}

void CColorComboItems::SetCurSel(int index) { m_sel = (index >= 0 && index < GetCount()) ? index : -1; }
