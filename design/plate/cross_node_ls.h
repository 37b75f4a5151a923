// Tower-body cross nodes: one bolt through two crossing angles with washers or a pad plate in the
// gap. "设计(&N)/单螺栓连接(&I)/单交叉点(&S)" (32894, pick code 26) and
// "设计(&N)/单螺栓连接(&I)/塔身斜材交叉点(&I)" (40074, every tower-body cross node).
#pragma once

#include "design/design_context.h"

#include <cstdint>

struct CNode;
struct CPart;

inline constexpr uint32_t kDesignCrossNodeCommand = 32894;
inline constexpr uint32_t kDesignAllCrossNodesCommand = 40074;
inline constexpr int32_t kPickDesignCrossNode = 26;

// One cross node into face slot 0 (front), 1 (side) or 2 (any face): 1 designed, 0 refused with
// the refusal shown. Refusals before the bolt is made leave the model unchanged.
int DesignCrossNodeLs(CDesignContext& ctx, CNode* node, int slot);

// The pick step: the node and, by the symmetry chosen, its mirror nodes. 1 when it went through.
int DesignCrossNode(CDesignContext& ctx, CPart* picked);

// The batch command: 1 when run, 0 when answered No.
int DesignAllCrossNodes(CDesignContext& ctx);
