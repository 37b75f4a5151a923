// The plate shared by two angles ("设计(&N)/连接板(&P)/共用板(&S)"): two datum angles, each ending at its
// own datum node, and at most one ray angle bolted to one single-face plate of design type 4.
#pragma once

#include "design/design_context.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

struct CJgPart;
struct CPart;
struct CNode;
class CTower;

inline constexpr uint32_t kDesignSharePlankCommand = 32890;

// Prompts of the command's own picks, in the order they are shown.
inline constexpr const char* kSharePlankDatumJgPrompt[2] = {
    "请选择共用板的第一根基准角钢",
    "请选择共用板的第二根基准角钢",
};
inline constexpr const char* kSharePlankDatumNodePrompt[2] = {
    "请选择共用板的第一个基准节点(应为第一根基准角钢的端节点",
    "请选择共用板的第二个基准节点(应为第二根基准角钢的端节点",
};
inline constexpr const char* kSharePlankSetBackPrompt[2] = {
    "请输入第一根角钢的上连接板边缘的后撤量",
    "请输入第二根角钢的上连接板边缘的后撤量",
};
inline constexpr const char* kSharePlankRayPrompt = "如果有射线角钢共用此连接板,请选择,若无则空点一下鼠标";

// The origin of a shared plate whose normal is norm:
//   - both datum angles end at one node: where their gauge lines (ridge moved along the leg that
//     lies in the plate by the gauge g) cross in the plate plane;
//   - two nodes with a ray angle: the gauge point at the connected end of the datum angle whose
//     node the ray angle ends at (datum angle 2 unless it is datum node 1);
//   - two nodes without a ray angle: datum angle 1's connected ridge end point less its gauge.
// Example: A 63 wide (g 36) from (0,0,1000) up to (0,0,0) with its leg towards -x, and C 63 wide from
// (1000,0,0) down to the same node with its leg towards (1,0,1)/sqrt 2: the gauge lines x = -36 and
// x + z = 1000 + 36 sqrt 2 meet at (-36, 0, 1036 + 36 sqrt 2).
f3dPoint CalSharePlankOrigin(
    CJgPart* jg1, CJgPart* jg2, CNode* node1, CNode* node2, CJgPart* ray, f3dPoint norm);

// The command: its own picks, dialogs and the plate. 1 when a plate was made; 0 when refused,
// cancelled or failed (already reported; the angles as before, no plate, no slot holding it).
int DesignSharePlank(CDesignContext& ctx);

// The end flag of the part base that the command writes on each angle it connects: tens digit the
// plate face (1), units digit the connected end (0 start, 1 end).
int32_t& PartEndFlag(CPart& part);

// Clears every face slot of every node record that holds the plate handle h: a plate that is
// deleted leaves no handle behind.
void ClearPlankSlots(CTower& tower, uint32_t h);
