// Reading the spreadsheet table template: tokens, blocks and the checks of cell names and letters.
#include "output/excel_template.h"

#include "platform/textfile.h"
#include "platform/workbook.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Runs of separators collapse, so "MERGE A1-O1" gives MERGE, A1, O1. Tokenize turns pos negative
// once nothing is left, which ends the loop. A title text therefore cannot hold a blank, '-', ','
// or '=': "A1 Part-list STRING" splits into four tokens, its third is "list", and the line is
// skipped.
std::vector<CString> Tokens(const CString& line)
{
    std::vector<CString> tokens;
    int pos = 0;
    while (pos >= 0) {
        CString token = line.Tokenize(" -,=\r\n", pos);
        if (pos >= 0 && !token.IsEmpty())
            tokens.push_back(token);
    }
    return tokens;
}

bool IsCell(const CString& name) { return ParseCellName(name.View()).has_value(); }

// A whole number at the start of the text as scanf's "%d" reads it; false when there is none.
bool ReadInt(const char*& p, int32_t& out)
{
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // strtol leaves end at the start when it finds no digits; this tells a missing number from a
    // real 0.
    if (end == p)
        return false;
    out = static_cast<int32_t>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    // Moves the caller's pointer on, so a second call reads the next number of the line.
    p = end;
    return true;
}

} // namespace

int CExcelTemplate::ReadTemplateFile(const std::filesystem::path& path)
{
    // Cleared before the early returns, so a failed read leaves no rows of an earlier template
    // behind.
    m_nFirstRowOffset = m_nSecond = 0;
    m_titleCells.clear();
    m_merges.clear();
    m_columns.clear();
    if (path.empty())
        return 0;
    CString text;
    if (!ReadTextFile(path, text, nullptr, TextEncoding::automatic))
        return 0;
    return ReadTemplateText(text);
}

int CExcelTemplate::ReadTemplateText(const CString& text)
{
    m_nFirstRowOffset = m_nSecond = 0;
    m_titleCells.clear();
    m_merges.clear();
    m_columns.clear();
    const std::vector<CString> lines = SplitLines(text);
    if (lines.empty())
        return 0;
    const char* p = lines[0].GetString();
    // The second number is tried only after a first one; a first line without numbers leaves both
    // at 0 and is no failure.
    if (ReadInt(p, m_nFirstRowOffset))
        ReadInt(p, m_nSecond);
    // A first data row beyond the sheet would name no cell.
    if (m_nFirstRowOffset < -1 || m_nFirstRowOffset > 1000000)
        m_nFirstRowOffset = 0;

    // Lines ahead of the first opening marker belong to no block and are dropped.
    enum { none, title, data } block = none;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<CString> t = Tokens(lines[i]);
        if (t.empty())
            continue;
        if (t[0].CompareNoCase("</TITLE>") == 0) {
            block = title;
        } else if (t[0].CompareNoCase("<TITLE>") == 0 || t[0].CompareNoCase("<DATA>") == 0) {
            block = none;
        } else if (t[0].CompareNoCase("</DATA>") == 0) {
            block = data;
        } else if (block == title && t.size() >= 3) {
            if (t[0].CompareNoCase("MERGE") == 0) {
                if (IsCell(t[1]) && IsCell(t[2]))
                    m_merges.push_back({ t[1], t[2] });
            } else if (IsCell(t[0])) {
                if (t[2].CompareNoCase("STRING") == 0)
                    m_titleCells.push_back({ t[0], t[1], TEMPLATE_CELL_STRING });
                else if (t[2].CompareNoCase("KEYWORD") == 0)
                    m_titleCells.push_back({ t[0], t[1], TEMPLATE_CELL_KEYWORD });
            }
        } else if (block == data && t.size() >= 2) {
            // Tokens are never empty, so the first character exists.
            char letter = t[0][0];
            if (letter >= 'a' && letter <= 'z')
                letter = static_cast<char>(letter - 'a' + 'A');
            if (letter >= 'A' && letter <= 'Z')
                m_columns.push_back({ letter, t[1] });
        }
    }
    return 1;
}
