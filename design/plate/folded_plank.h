// The folded plate: one bent plate of three faces joining two symmetric pairs of angles. Its base
// face lies in a plane the user gives by a point and a normal; each folded face lies in the plane of
// one picked angle and its mirror partner. Both angles of a pair are cut back short of the base
// plane and bolted to their folded face; the partner gets mirror copies of the picked angle's bolts.
//
// The command collects the angles and nodes with modal picks of its own; the design itself is
// CPlankDesigner::DesignFoldPlank (folded_plank.cpp), reached through CPlankDesigner::DesignPlank
// for a plate of design type 5. Every angle the design may change is saved before the first change,
// so that a cancel or a failure puts every angle back.
#pragma once

#include "design/design_context.h"

#include <cstdint>

// The menu entry "设计(&N)/连接板(&P)/折叠板(&F)".
inline constexpr uint32_t kDesignFoldPlankCommand = 32830;

// The prompts of the command's picks, in order.
inline constexpr const char* kFoldPlankPrompts[4] = {
    "请依次选择第一根角钢!",
    "请依次选择第一根角钢的设计节点!",
    "请依次选择第二根角钢另一设计节点!",
    "请依次选择第二根角钢!",
};

// The whole command under the view's command lock: the first angle, its design node, the second
// design node and the second angle, their mirror partners, the new plate of design type 5 and its
// design, and the plate recorded in the any-face slot of both nodes. 1 when the plate was made; 0
// when refused, cancelled or failed (shown; every angle as before, the plate and its bolts gone).
int DesignFoldPlankCommand(CDesignContext& ctx);
