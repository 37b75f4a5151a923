// The commands of the check menu: bolt legality, plate bolt edges, bolt counts, the angle size list,
// all holes shown or hidden, layer names, the coincident-node merge, the angle length limit and the
// solid collision check. Each writes its report through CCheckReport and returns its findings.
#pragma once

#include "output/checks/check_report.h"

class CTower;
class CSolidCollideDlg;
class CLsValidCondDlg;

inline constexpr const char* kLsCheckReportName = "LsCheck.txt";
inline constexpr const char* kPlankLsEdgeReportName = "ljbls_chk.txt";
inline constexpr const char* kLsNumReportName = "lsorgnum.txt";
inline constexpr const char* kJgGuiGeReportName = "JgGuige.txt";
inline constexpr const char* kLayerCheckReportName = "LayerCheck.txt";
inline constexpr const char* kOverlapNodeReportName = "overlap_node.txt";
inline constexpr const char* kJgLenLimitReportName = "jglenlim.txt";
inline constexpr const char* kSolidCollideReportName = "SolidCollide.txt";

// "角钢螺栓合法性校核": the conditions dialog, then each criterion on every angle.
int OnJgLsCheck(CTower& tower, const CheckContext& context, CLsValidCondDlg& conditions);
// "连接板螺栓边距校核": asks for the tolerance (kept in PlankEdgeTolerance), then every plate.
int OnPlankLsEdgeCheck(CTower& tower, const CheckContext& context);
double& PlankEdgeTolerance();
// "螺栓数量校核": repairs surplus counting and lists the bolts counted other than once; anchor
// bolts are counted by no part and listed only when no foot plate holds them.
int OnLsNumCheck(CTower& tower, const CheckContext& context);
// "输出角钢规格列表": the angles of each size; the report is always opened.
int OnOutputJgGuiGeList(CTower& tower, const CheckContext& context);
// "显示所有孔" (show set) and "隐藏所有孔": the display switches, every solid to be rebuilt.
void SetAllHolesShown(CTower& tower, bool show);
// "图层合法性校核": nodes and angles whose layer letters are not of the allowed ones.
int OnLayerCheck(CTower& tower, const CheckContext& context);

// "重复节点合并": nodes at one point merged into the first where their designs allow it. Returns
// the number of coincident pairs; *merged, when given, the number of nodes removed.
int OnMergeOverlapNodes(CTower& tower, const CheckContext& context, int* merged = nullptr);
// "角钢长度超限校核": angles longer than the tower's limit; says how many and opens the report, or
// that the check passed.
int OnCheckJgLengthLimit(CTower& tower, const CheckContext& context);

// "实体碰撞检测": the options dialog, fresh solids without holes, then the chosen pair tests.
int OnSolidCollideCheck(CTower& tower, const CheckContext& context, CSolidCollideDlg& options);
// The options the command keeps from one use to the next: every check on at the first use (with
// all six off, OK only said "没有要检测的项目!"). The reset gives them their first state again.
CSolidCollideDlg& SolidCollideOptions();
void ResetSolidCollideOptions();
