// Segment numbers of parts and nodes, the segment and part-number checks and finding a part by its
// number.
#pragma once

#include "output/numbering/part_no.h"

#include <cstdint>
#include <vector>

inline constexpr const char* kSegCheckReportName = "PartSegI.txt";
inline constexpr const char* kNoCheckReportName = "NoCheck.txt";

// Every node member group, plain angle, bent-angle segment and combined angle needs a segment
// number of 1 or more; those without are listed in "PartSegI.txt" and selected, and the report
// is opened. 1 when all have one, 0 otherwise (also when the report cannot be created). The
// largest segment number met goes to *maxSegNo when given, and the parts without one, named as
// "节点0X4B" or "角钢0X5C" (each once), to *lacking.
int CheckPartSegI(CTower& tower, const CheckContext& context, int32_t* maxSegNo = nullptr,
                  std::vector<CString>* lacking = nullptr);
// "段号检查": the check; "通过构件分段号检测" when it passes.
void OnSegICheck(CTower& tower, const CheckContext& context);

// The fence of "指定构件分段号": asks for the segment number (the tower's current one as the
// default) and gives it to every caught part (a combined angle to its sub-angles too) and to the
// active module's group of every caught node. Identifiers that name nothing are passed over. A
// typed number that is no segment (not a whole number from 1 to 32767) is refused with
// "输入了非法段号" and changes nothing. Says how many parts (angles, combined angles, plates) and
// nodes took the number. True when anything was given a segment (the model is then modified).
bool SetSelPartsSegI(CTower& tower, const std::vector<uint32_t>& ids);
// "清空构件分段号": nodes, angles and combined angles lose their segment numbers (plates keep
// theirs); says so.
void OnClearPartSegI(CTower& tower);

// "构件号检查": asks for the tolerance, then lists missing numbers and parts that share a number
// without being the same in "NoCheck.txt"; "通过构件编号检查!" when there is nothing to list.
// Returns the number of pairs and parts listed.
int OnPartNoCheck(CTower& tower, const CheckContext& context);
// The tolerance of the check, kept for the run (0.5 at first).
double& PartNoCheckTolerance();

// "定位构件": asks for a number and says which angle or at which node's plate it is.
void OnLocatePart(CTower& tower);
