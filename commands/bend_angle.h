// Bent angles: joining picked angles into one bent angle, bending the end of an angle at a node,
// and breaking bent angles up into plain angles again.
#pragma once

class CTower;
class ICommandHost;
class CDesBendLineDlg;

// Registers "角钢制弯" (32860), "端头制弯" (32884) and "打碎制弯组合" (32814) in the command table.
void RegisterBendAngleCommands();

// "角钢制弯": the angles picked one after the other (plain angles of one size) become the
// segments of a new bent angle, one bend design dialog per joint. Cancelling a joint's dialog
// leaves the model exactly as it was before the command.
void OnCombineHuoQuJg(ICommandHost& host, CTower& tower);
// Its bend design dialog: one program-wide instance, so the values typed last are the defaults.
CDesBendLineDlg& CombineHuoQuJgBendDlg();

// "端头制弯": the end of the picked angle at the picked node is bent into the plane of a crossed
// angle's leg (or of a face given by hand): a new node at the bend point, a new end piece from
// the node to it and a bent angle of the two. Cancelling the bend dialog leaves the model as it was.
void OnJgEndHuoQu(ICommandHost& host, CTower& tower);

// "打碎制弯组合": each picked segment's bent angle is broken up into plain angles.
void OnBreakHuoQuJg(ICommandHost& host, CTower& tower);
