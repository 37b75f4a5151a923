// Reshaping of angle members: splitting an angle at a node and merging a chain of angles into one.
#pragma once

#include <cstdint>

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
