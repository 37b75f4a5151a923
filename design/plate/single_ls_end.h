// Single-bolt member ends: a light member whose end carries one bolt joined straight to the father
// angle of its end node. "设计(&N)/单螺栓连接(&I)/单塔材端点(&X)" (32799, pick code 27: the end
// node, then the member) and "设计(&N)/单螺栓连接(&I)/所有单塔材端点(&A)" (32967, every suitable
// member end of the model).
#pragma once

#include "design/design_context.h"

#include <cstdint>

struct CJgPart;
struct CNode;
struct CPart;

inline constexpr uint32_t kDesignSingleLsEndCommand = 32799;
inline constexpr uint32_t kDesignAllSingleLsEndsCommand = 32967;
inline constexpr int32_t kPickDesignSingleLsEnd = 27;
inline constexpr const char* kDesignSingleLsEndPrompt = "请选择要设计的单斜材端节点,然后再选择该单斜材";

// One member end: the bolt, the member's oddment, offset and cut, the single-bolt connection in the
// node's face slot for the face code (1 front, 2 back, 3 left, 4 right, else any face). Throws the
// refusal texts; every refusal comes before the model changes.
void DesignSingleLsJgEnd(CDesignContext& ctx, CNode* node, CJgPart* jg, int face, int interactive);

// The pick step: 1 designed ("设计完毕"), 0 refused (the text, then "设计失败").
int DesignSingleLsEnd(CDesignContext& ctx, CPart* first, CPart* second);

// The batch command: 1 when run, 0 when answered No.
int DesignAllSingleLsEnds(CDesignContext& ctx);
