// Reshaping of angle members: splitting an angle at a node and merging a chain of angles into one.
#pragma once

#include <cstdint>
#include <vector>

class CTower;
class ICommandHost;
struct CJgPart;
struct CNode;
struct CPart;

// Pick code of "打断角钢".
inline constexpr int32_t kPickBreakJg = 62;

// Registers "打断角钢" (335, pick code 62) and "合并角钢" (32944) in the command table.
void RegisterReshapeCommands();

// Splits the plain or combined angle at the node strictly inside its end nodes: the angle ends at
// the node and a new angle of the same kind runs on to the former end, taking over the far end's
// design, the nodes and the bolts that lie on it; both oddments at the split become 0. Anything
// else (an end node, a node off the line, a bent angle) changes nothing. The new angle, or null.
// Marks the document modified when it splits; it leaves no undo step.
CJgPart* BreakJg(ICommandHost& host, CTower& tower, CPart* angle, CPart* node);

// Moves the bolt references of `from` whose bolts lie strictly inside the ridge span of `to` over
// to `to`, and points the moved bolts' datum angle references at `to`. The count moved.
int MoveInsideLsRefs(CJgPart& from, CJgPart& to);

// "合并角钢": the chain of angles the user picks one after the other becomes its first angle;
// the others are deleted and every reference to them moves to it (mirror copies as the symmetry
// dialog chooses).
void OnCombineJg(ICommandHost& host, CTower& tower);
// The symmetry dialog of "合并角钢"; one program-wide instance, so its last choice is the default.
class CSymmetryDlg;
CSymmetryDlg& CombineJgSymmetryDlg();

// "转换为组合角钢": every selected angle becomes a combined angle of the style dialog's style under
// its own handle (a selected combined angle takes the style, gap and sub-angle numbers); shows and
// returns the count, -1 when the dialog was cancelled.
int ConvertToGroupJg(ICommandHost& host, CTower& tower);
// "转换为单角钢": every selected combined angle becomes one single angle under its own handle; its
// sub-angles go, their bolts stay on the single angle. Shows and returns the count.
int ConvertToSingleJg(ICommandHost& host, CTower& tower);

// Pick codes of the measuring tools.
inline constexpr int32_t kPickMeasureDist = 18;
inline constexpr int32_t kPickJgExtendDir = 30;
inline constexpr int32_t kPickCalJgLength = 31;
inline constexpr int32_t kPickWorkPlaneNorm = 32;

// Steps of the measuring tools; each shows its result and returns 1, or 0 for a wrong pick or a
// cancelled key-point dialog. The picks of "测量点距离" come as node-node, node-angle-node,
// angle-node-node or angle-node-angle-node; the distance is shown as "L = %6.2fmm".
int MeasureDist(ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks);
int CalJgLength(ICommandHost& host, CTower& tower, CPart* part);
int CalJgExtendDir(ICommandHost& host, CTower& tower, CPart* part);
int CalWorkPlaneNorm(ICommandHost& host, CTower& tower, CPart* first, CPart* second);

// The small member commands on the display selection. "到位选中构件" designs the leg normals and
// the position of each selected angle again (with a progress window); "修正角钢摆放位置" lays
// the ends of each selected angle against the father angles of their nodes and positions it;
// "去除角钢开合角" squares the legs (the count treated, with its message); "划定防盗螺栓" marks the
// bolts of the selected angles and of the short angles, joints and feet of the selected nodes.
void OnPosSelectedParts(ICommandHost& host, CTower& tower);
void OnCorrectJgPos(ICommandHost& host, CTower& tower);
int OnRemoveJgKaiHe(ICommandHost& host, CTower& tower);
void OnSetAntiTheftLs(ICommandHost& host, CTower& tower);

// Pick code of "计算角钢肢方向".
inline constexpr int32_t kPickCalJgWingDir = 25;
// Its step: the first pick's leg normals designed against the second (asking whether the legs may
// open, the placement and the symmetry for the mirror members); 1 with "法线方向计算成功", 0 for a
// wrong pick or a design error (shown).
int FinishCalJgWingDir(ICommandHost& host, CTower& tower, CPart* angle, CPart* reference);
// Its symmetry dialog; one program-wide instance, so its last choice is the default.
CSymmetryDlg& LegDirectionSymmetryDlg();
