// Part numbers by segment: the numbering run with its sort rules, the process records and their
// ".no" file, the reserved numbers, and clearing all numbers.
#pragma once

#include "model/settings/syspara.h"
#include "output/checks/check_report.h"
#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

class CTower;
struct CPart;

// One record of a numbering process: the part's handle and segment number, its kind ('L' an angle
// or bent angle, '-' a plate), how it got its number ('N' new, 'R' a repeat of the last new one,
// 'S' a number given by hand) and the number.
struct PART_NO_RECORD {
    uint32_t handle = 0;
    int32_t segNo = 0;
    char partKind = 'L';
    char noKind = 'N';
    CString partNo;
};

// The two header lines of a process file.
inline constexpr const char* kPartNoFileHead1 = "构件句柄，段号，构件类型，编号类型，构件编号";
inline constexpr const char* kPartNoFileHead2 =
    "'L':角钢;'-':钢板; 'N':新编号;'R':重复上一编号;'S':指定为后面的编号";
inline constexpr const char* kPartNoFileFilter = "编号过程文件(*.no)|*.no||";

// "%4X,%2d,%C,%C,%s": the line of a record, without its line end.
CString FormatPartNoRecord(const PART_NO_RECORD& record);
// Writes the two header lines and every record, each line ended, whole or not at all (code page
// 936, CR LF). False, with the reason in *error, when it cannot be written.
bool WritePartNoFile(const std::filesystem::path& path, const std::vector<PART_NO_RECORD>& records,
                     std::string* error = nullptr);

// The process-wide list of numbers the numbering skips (filled by the custom numbering).
std::vector<CString>& ReservedPartNos();
// Whether the number is in the reserved list, compared without regard to case.
bool IsPartNoUsed(const CString& partNo);
// The number of serial n in segment s: s*100 + n below 100, else "s-n" (2-100 for s = 2, n = 100).
CString SegPartNo(int32_t segNo, int32_t serial);
// The next new number of the segment: the serial moves on past every reserved number.
CString NextNewPartNo(int32_t segNo, int32_t& serial);

// Stores a number into a part number field (cut to the field's 16 bytes at a character boundary).
void StorePartNo(char* field, size_t room, const CString& partNo);
// Empties the part number of every angle, bent angle and plate.
void ClearAllPartNo(CTower& tower);

// The sort of the numbering: one entry per part with the values the rules compare.
struct PART_NO_ENTRY {
    CPart* part = nullptr;
    int kind = 0; // 0 angle, 1 bent angle, 2 plate
    double maxZ = 0; // of the part's box
    double minX = 0;
    int faceOrder = 4; // rule 3: front, side, then the rest
    int mainOrder = 3; // rule 2: main members first
};

// The entry of an angle, bent angle or plate with its order values; the layer letters read are
// left upper-cased.
PART_NO_ENTRY MakePartNoEntry(CTower& tower, CPart* part, int kind);
// The in-place partition sort of the face rule over entries lo..hi (see the definition for the
// order in which equal entries come out); 0 for an empty or invalid range, else 1.
int SortPartArray(std::vector<PART_NO_ENTRY>& parts, int lo, int hi, int (*compare)(const PART_NO_ENTRY&, const PART_NO_ENTRY&));
int CmpPartFaceOrder(const PART_NO_ENTRY& a, const PART_NO_ENTRY& b);
// Sorts by the four rules, least significant (priority 3) first, then angles before plates when
// anglesFirst is set. stage, when given, is told the name of each pass before it runs.
void SortPartsByRules(std::vector<PART_NO_ENTRY>& parts, const PartNoRule rules[4], bool anglesFirst,
                      const std::function<void(const CString&)>& stage = {});

// The result of a numbering run.
struct PART_NO_RUN {
    std::vector<PART_NO_RECORD> records; // in numbering order
    std::vector<uint32_t> removedPlates; // plates without their datum node, taken out of the tower
    int32_t overflowSeg = 0; // a segment that needed more than 999 numbers (nothing changed then)
};

// Numbers every angle, bent angle and plate of segments 1 to segCount. When a segment needs more
// than 999 numbers the run stops, every part gets its old number back and no plate is removed.
// Plates of kind 0 whose datum node is gone take no part and are removed (in client mode those the
// user may remove) after a successful run.
PART_NO_RUN CodePartNo(CTower& tower, const PartNoRule rules[4], bool anglesFirst, int32_t segCount,
                       const std::function<void(const CString&)>& stage = {});

// ---- the commands -----------------------------------------------------------------------------

// "编号规则": the rule dialog on the settings record; true after OK.
bool OnPartNoRule(CSysPara& settings);
// "清空构件编号": asks, clears and says so; true when cleared.
bool OnClearPartNo(CTower& tower);
// "构件编号": the whole run with its questions, segment check and process file; true when numbers
// were given (the document is then modified).
bool OnCodePartNo(CTower& tower, const CSysPara& settings, const CheckContext& context);
