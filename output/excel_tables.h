// The spreadsheet material tables: the sheet writers of the data sheet, the raw material and part
// detail tables in both layouts, the bolt tables, the weld assembly sheet, and the command that
// makes the workbook from the options dialog.
#pragma once

#include "platform/text.h"

#include <filesystem>

class CMatSummary;
class CTower;
class CWorksheet;
class CRange;

// "数据接口": part number, kind mark, size, material letter, count and length of every part row.
void WriteExcelDataSheet(const CMatSummary& summary, CWorksheet& sheet);
// "放样原始材料表" (rawTable 1, the summary's order) or "铁塔部件明细表" (0, sorted by segment,
// kind, material, size and length) in the layout of the template file, or the built-in layout
// when the template cannot be read.
void WriteExcelTemplateTables(CMatSummary& summary, CWorksheet& sheet, int rawTable,
                              const std::filesystem::path& templatePath);
// The same two tables in the second layout (sixteen columns, no template).
void WriteExcelStyle2Tables(CMatSummary& summary, CWorksheet& sheet, int rawTable);
// "螺栓汇总表": style 0 the bolt summary, style 1 the fastener statistics by module.
void WriteExcelLsTables(CMatSummary& summary, CWorksheet& sheet, int style);
// "焊件组合明细表": every welded assembly of the tower with its parts.
void WriteExcelWeldSheet(CTower& tower, CWorksheet& sheet);

// The title look: merged by row, centred, 20 points high, a double bottom edge (unless
// bottomEdge is false), bold 14-point type.
void SetTitleStyle(CRange range, bool bottomEdge = true);
// Selects and names the sheet of a material table: "放样原始材料表" (rawTable 1) in the summary's
// order, or "铁塔部件明细表" (0) with the part rows sorted by segment, kind, material, size, length.
void SelectMaterialSheet(CMatSummary& summary, CWorksheet& sheet, int rawTable);
// The closing frame: thin borders on every cell edge and 10.5-point type.
void SetFrameStyle(CRange range);

// Command 33006: the options dialog, the workbook of the chosen sheets, then the file: a save
// dialog offering the model's folder and title (docPath; empty for a model never saved), the
// .xlsx written whole and opened with the desktop's spreadsheet program where there is one.
// No sheet chosen: a message and no file.
void OnExcelMatTable(CTower& tower, const std::filesystem::path& docPath);
