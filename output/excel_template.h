// CExcelTemplate: the user's spreadsheet table template "parttbl.txt": title cells, merged title
// rectangles and the keyword of each data column.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// The file name of the template in the program folder.
inline constexpr const char* kExcelTemplateFileName = "parttbl.txt";

// Kinds of a title cell.
enum : int32_t {
    TEMPLATE_CELL_STRING = 0, // the text is written into the cell
    TEMPLATE_CELL_KEYWORD = 1, // the cell is formatted and left empty
};

struct CTemplateTitleCell {
    CString name; // a cell name such as "A1"
    CString text;
    int32_t kind = TEMPLATE_CELL_STRING;
};

struct CTemplateMerge {
    CString first; // cell names
    CString last;
};

struct CTemplateColumn {
    char letter = 'A'; // upper case
    CString keyword;
};

// The file: a first line of two whole numbers ("2 0"; the first n puts the first data row at
// n + 2), then blocks. A line whose first token is "</TITLE>" opens the title block, "<TITLE>"
// closes it; "</DATA>" and "<DATA>" do the same for the data block (tokens are split at blanks,
// '-', ',' and '='). Title lines: "MERGE A1-O1" or "A1 text STRING|KEYWORD"; data lines:
// "A PART_NO". Lines that name no cell, no column letter or an unknown kind are skipped.
class CExcelTemplate {
public:
    // 1 when the file was read (its first line at least); 0 for an empty path, a file that
    // cannot be read or one without a first line. The lists are emptied first.
    int ReadTemplateFile(const std::filesystem::path& path);
    // The same from the file's text (UTF-8, '\n' line ends).
    int ReadTemplateText(const CString& text);

    int32_t m_nFirstRowOffset = 0; // the first number of line 1
    int32_t m_nSecond = 0; // the second number; read and kept
    std::vector<CTemplateTitleCell> m_titleCells;
    std::vector<CTemplateMerge> m_merges;
    std::vector<CTemplateColumn> m_columns;
};
