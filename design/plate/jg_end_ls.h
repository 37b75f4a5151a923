// "设计(&N)/布置角钢端螺栓(&L)" (32918, pick code 51): the bolts that join one ray angle directly
// to a main angle, without a plate.
#pragma once

#include "design/design_context.h"

#include <cstdint>

struct CPart;

inline constexpr uint32_t kLayJgEndLsCommand = 32918;
inline constexpr int32_t kPickLayJgEndLs = 51;
inline constexpr const char* kLayJgEndLsPrompt = "请首先选择主角钢,然后再选择一根射线角钢!";

// The pick step with the main angle and the ray angle in pick order: 1 when bolts were laid; 0
// after a refusal (shown) or a cancelled dialog (silent). Nothing in the model changes before the
// last dialog is confirmed and the bolt size is found.
int LayJgEndLs(CDesignContext& ctx, CPart* mainPart, CPart* rayPart);
