// Model-wide commands of the main frame: the data integrity check, the redundant data check, the bolt
// reference query and the redesign of all bolts and plates.
#pragma once

#include "dialogs/search/search_dialogs.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

class CTower;
struct CPlankPart;

// The report files, created in the current folder (the program folder) and opened in the text
// viewer when they hold at least one line.
inline constexpr const char* kDataValidReportName = "datavalidcheck.txt";
inline constexpr const char* kRedundantReportName = "redundantdatacheck.txt";

// Selects a display entity by the model object's handle (IDrawEntities::SetEntitySelected with 1).
// The main view hands in its own; null selects nothing.
using SelectEntityFn = std::function<void(uint32_t handle)>;

// Command 33008 (F3): walks every list with the per-class data checks, writes "datavalidcheck.txt"
// in folder (the current folder when empty) and shows "顺利通过数据完整性校验!" or opens the report.
// Returns the number of error lines.
int DataValidCheck(CTower& tower, const SelectEntityFn& select = {},
                   const std::filesystem::path& folder = {});
// Command 33021: plates, bolts and sub-angles that nothing links to, into "redundantdatacheck.txt";
// "顺利通过冗余数据检测!" when there is none. A node's joint link naming no joint is reset to 0
// on the way. Returns the number of report lines.
int RedundantDataCheck(CTower& tower, const std::filesystem::path& folder = {});

// Command 33005 (Ctrl+Q): asks for a bolt handle and lists the angles and plates that refer to
// it ("相关构件句柄：..."), selecting them (a plate through its base node). Returns the text shown.
CString OnBoltReferenceQuery(CTower& tower, const SelectEntityFn& select = {});
// The query for a known handle, without the dialog.
CString QueryBoltReferences(CTower& tower, uint32_t boltHandle, const SelectEntityFn& select = {});

// Replaces the plate redesign of the command (CPlankPart::ReDesign when none is installed), for
// callers and tests that redesign plates their own way; returns the previous one.
using PlankRedesignFn = void (*)(CPlankPart& plank);
PlankRedesignFn SetPlankRedesigner(PlankRedesignFn fn);
// Command 33009: every bolt's normal, base point and size, then every plate's redesign. No lock,
// message, modified mark or display rebuild.
void RedesignAllBoltsAndPlates(CTower& tower);
