// CImportReport: one message for everything an import passed over.
#include "import/import_report.h"

#include "platform/ui.h"

// Joins the heading and collected lines into one warning message.
void CImportReport::Show(const CString& heading) const
{
    if (m_lines.empty())
        return;
    CString text = heading;
    for (size_t i = 0; i < m_lines.size() && i < kShownLines; ++i)
        text += CString("\n") + m_lines[i];
    // With 23 lines, 20 are listed and the count shown is 23, not 3.
    if (m_lines.size() > kShownLines)
        text += FormatText("\n...(共%d处)", static_cast<int>(m_lines.size()));
    ShowMessage(text, MB_OK | MB_ICONWARNING);
}
