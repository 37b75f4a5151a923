// Named controls held as plain values.
#include "dialogs/memory_controls.h"

#include "platform/codepage.h"

#include <algorithm>

// Keeps a dialog's controls as plain values in a map by name, so that dialog code can run on them
// without a window. Getters and setters reach their control through At, which settles unlisted
// names in one place. A set built from names is closed: an unlisted name is noted and answered
// with a blank control, so what is written to it is lost. Fill a list before choosing in it,
// because SetItems clears the choice.
CMemoryControls::CMemoryControls(const std::vector<std::string>& names)
    : m_open(false)
{
    // Naming the key is enough to create a default control; a repeated name still gives one
    // control.
    for (const auto& name : names)
        m_controls[name];
}

CMemoryControls::Control& CMemoryControls::At(const char* name)
{
    return const_cast<Control&>(static_cast<const CMemoryControls*>(this)->At(name));
}

const CMemoryControls::Control& CMemoryControls::At(const char* name) const
{
    auto it = m_controls.find(name);
    if (it != m_controls.end())
        return it->second;
    if (!m_open) {
        // Each unlisted name is noted once, in order of first use.
        if (std::find(m_unknown.begin(), m_unknown.end(), name) == m_unknown.end())
            m_unknown.emplace_back(name);
        static Control scratch;
        // One blank control serves all unlisted names and is reset at each lookup, so nothing
        // written under one name shows under another.
        scratch = Control();
        return scratch;
    }
    // In an open set even a getter adds the name.
    return m_controls[name];
}

// An open set answers yes to any name without adding it.
bool CMemoryControls::Has(const char* name) const { return m_open || m_controls.count(name) != 0; }
CString CMemoryControls::GetText(const char* name) const { return At(name).text; }

void CMemoryControls::SetText(const char* name, const CString& text)
{
    Control& c = At(name);
    // A limit of 0 or less means none. The cut happens only when text is set, so a limit set later
    // does not shorten text already held.
    c.text = c.maxBytes > 0 ? CString(CutToCp936Bytes(text.View(), static_cast<size_t>(c.maxBytes))) : text;
}

int CMemoryControls::GetValue(const char* name) const { return At(name).value; }
void CMemoryControls::SetValue(const char* name, int value)
{
    Control& c = At(name);
    c.value = value;
    // A list chooses one of its entries or none.
    if (!c.items.empty() && (value < 0 || value >= static_cast<int>(c.items.size())))
        c.value = -1;
    // With five entries, value 2 also sets the third text, while 7 has become -1 and leaves the
    // text alone. Without entries the number is kept as given.
    if (c.value >= 0 && c.value < static_cast<int>(c.items.size()))
        c.text = c.items[static_cast<size_t>(c.value)];
}

void CMemoryControls::SetItems(const char* name, const std::vector<CString>& items)
{
    Control& c = At(name);
    c.items = items;
    c.value = -1;
}

std::vector<CString> CMemoryControls::GetItems(const char* name) const { return At(name).items; }
void CMemoryControls::Enable(const char* name, bool enable) { At(name).enabled = enable; }
bool CMemoryControls::IsEnabled(const char* name) const { return At(name).enabled; }
void CMemoryControls::Show(const char* name, bool show) { At(name).shown = show; }
bool CMemoryControls::IsShown(const char* name) const { return At(name).shown; }
void CMemoryControls::SetReadOnly(const char* name, bool readOnly) { At(name).readOnly = readOnly; }
void CMemoryControls::SetMaxBytes(const char* name, int bytes) { At(name).maxBytes = bytes; }
int CMemoryControls::GetRowCount(const char* name) const { return static_cast<int>(At(name).rows.size()); }
// A negative count empties the table; growing adds rows without cells.
void CMemoryControls::SetRowCount(const char* name, int rows) { At(name).rows.resize(static_cast<size_t>(std::max(rows, 0))); }

CString CMemoryControls::GetCell(const char* name, int row, int column) const
{
    const Control& c = At(name);
    if (row < 0 || row >= static_cast<int>(c.rows.size()) || column < 0)
        return CString();
    const auto& cells = c.rows[static_cast<size_t>(row)];
    // Rows hold cells only as far as they were set, so a column further right reads as empty.
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : CString();
}

void CMemoryControls::SetCell(const char* name, int row, int column, const CString& text)
{
    Control& c = At(name);
    if (row < 0 || row >= static_cast<int>(c.rows.size()) || column < 0)
        return;
    auto& cells = c.rows[static_cast<size_t>(row)];
    // Setting column 3 in an empty row makes four cells, the first three empty. Rows are not added
    // here; SetRowCount must come first.
    if (column >= static_cast<int>(cells.size()))
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
}
