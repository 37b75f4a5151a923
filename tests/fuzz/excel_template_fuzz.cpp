// Fuzz target of the spreadsheet table template reader ("parttbl.txt"): whatever the file holds,
// the reader keeps only cell names and column letters the sheet has.
#include "fuzz_support.h"

#include "output/excel_template.h"
#include "platform/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    const std::filesystem::path path = vekfuzz::WriteInput("parttbl.txt", data, size);
    CExcelTemplate t;
    if (t.ReadTemplateFile(path) == 0)
        return 0;
    for (const CTemplateMerge& m : t.m_merges) {
        if (!ParseCellName(m.first.View()) || !ParseCellName(m.last.View()))
            vekfuzz::Fail("a merge names no cell");
    }
    for (const CTemplateTitleCell& c : t.m_titleCells) {
        if (!ParseCellName(c.name.View()))
            vekfuzz::Fail("a title cell names no cell");
        if (c.kind != TEMPLATE_CELL_STRING && c.kind != TEMPLATE_CELL_KEYWORD)
            vekfuzz::Fail("a title cell of no kind");
    }
    for (const CTemplateColumn& col : t.m_columns) {
        if (col.letter < 'A' || col.letter > 'Z')
            vekfuzz::Fail("a data column without a column letter");
    }
    if (t.m_nFirstRowOffset + 2 < 1 || t.m_nFirstRowOffset + 2 > 1048576)
        vekfuzz::Fail("the first data row is outside the sheet");
    return 0;
}
