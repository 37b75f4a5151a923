// CImportReport: the records an import passed over, shown to the user once at its end.
#pragma once

#include "platform/text.h"

#include <vector>

class CImportReport {
public:
    // Lines shown at most; the rest are counted.
    static constexpr size_t kShownLines = 20;

    void Add(const CString& line) { m_lines.push_back(line); }
    bool IsEmpty() const { return m_lines.empty(); }
    const std::vector<CString>& Lines() const { return m_lines; }
    // One message box with the heading and the first lines; nothing when empty.
    void Show(const CString& heading) const;

private:
    std::vector<CString> m_lines;
};
