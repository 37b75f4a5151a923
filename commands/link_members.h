// Member linking: a new angle between two picked nodes with its side-face counterpart and mirrors in
// one undo step, the quarter-turn searches for the side face, and the configuration-word command.
#pragma once

#include "geometry/entities/point3d.h"

#include <cstdint>

class CTower;
class ICommandHost;
struct CJgPart;
struct CNode;
struct CPart;

// Pick code of member linking.
inline constexpr int32_t kPickLinkJg = 0;

// Registers "连接塔材" (32775) and "指定配材号" (32978) in the command table.
void RegisterLinkingCommands();

// The step of pick code 0: the member between the two nodes as the link dialog describes it.
// 1 when the step ran to its end (also after a roll-back, "操作失败,程序回滚!"), 0 when it stopped
// early (perspective view, dialog cancelled, a failed mirror, whose members stay).
int LinkTowerMembers(ICommandHost& host, CTower& tower, CNode* start, CNode* end);

// The node within 1e-9 of the node's position turned a quarter turn about Z: (y, -x, z) for the
// directions 0, 1 and 2, (-y, x, z) for any other. (1000, 2000, 300) direction 1: (2000, -1000, 300).
CNode* FindRotMirNode(CTower& tower, CNode* node, int direction);
// The rod between the two turned end nodes (either order); for a sub-angle of a combined angle the
// sub-angle in the same slot of the turned combined angle. Null when there is none.
CJgPart* FindRotMirJg(CTower& tower, CJgPart* rod, int direction);
// The side face's viewing direction for k = 5 - view type: 1 (0, 1, 0), 2 (0, -1, 0),
// 3 (-1, 0, 0), 4 (1, 0, 0), any other (0, 0, 0).
f3dPoint CalSideViewNorm(int k);

// The layer letter of the side counterpart from the member's: Q-Y and H-Z exchanged, quadrants
// 1->3, 2->1, 3->4, 4->2, anything else copied.
char SideLayerChar(char c);

// 32978 "指定配材号": one configuration word for every selected part.
void OnSetCfgNo(ICommandHost& host, CTower& tower);
