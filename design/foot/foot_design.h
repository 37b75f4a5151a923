// The foot-plate designer: what an OK of the foot-plate dialog makes of the foot being designed:
// the base plate with its anchor bolts, the base angles' ends at the base plate, their shoe plates
// and the shoe-plate bolts, the bolts of the other angles that end at the foot node, and the rib
// plates. Every plate goes into the foot's plate list, so that deleting the foot removes it.
#pragma once

#include "design/design_context.h"
#include "dialogs/foot/foot_plank_dlg.h"

#include <vector>

class CTower;
struct CFootPlank;
struct CJgPart;

// The whole design: 1 designed, 0 failed (the messages shown; what was made stays in the foot
// for the caller to delete).
int DesignFootPlank(CDesignContext& ctx, CFootPlankDlg& dlg);
// The steps, in the order the design runs them.
int DesignBasePlank(CDesignContext& ctx, CFootPlankDlg& dlg);
bool DesignPlankBody(CDesignContext& ctx, CFootPlankDlg& dlg);
int DesignRibPlanks(CDesignContext& ctx, CFootPlankDlg& dlg);

// Parts of the plate body.
// Every angle and combined angle of the active module that ends at the foot node.
bool GetNodeLinkJgs(CDesignContext& ctx, const CFootPlankDlg& dlg, std::vector<CJgPart*>& list);
// The upper and lower base angle (the lower null for one base angle); false with the message
// shown when both lie on one side or none rises from the base plate.
bool GetBaseJgs(CDesignContext& ctx, const CFootPlankDlg& dlg, CJgPart*& upper, CJgPart*& lower);
void DesignJgOddment(CFootPlankDlg& dlg, CJgPart* jg);
void CalJgFootPrint(CFootPlankDlg& dlg, CJgPart* jg);
// Shoe plates of the current base angle (dlg.m_curJg) and, bolted, their bolts.
void CreateShoePlanks(CDesignContext& ctx, CFootPlankDlg& dlg, CJgPart* jg);
void LayShoePlankLs(CDesignContext& ctx, CFootPlankDlg& dlg, CJgPart* jg);
// The bolts of the other angles ending at the foot node, on the shoe plates; false when the user
// cancelled.
bool DesignJgEndLs(CDesignContext& ctx, CFootPlankDlg& dlg, std::vector<CJgPart*>& list, CJgPart* upper, CJgPart* lower);

// Deletes the foot's plates and the bolts they hold (the anchor, shoe-plate and angle-end bolts
// its design made), keeping the foot record.
void DeleteFootDesign(CTower& tower, CFootPlank& foot);
// Deletes the foot with its plates and those bolts, and its node's link: 1 done, 0 no such foot.
int DelFootPlankWithBolts(CTower& tower, uint32_t h);
