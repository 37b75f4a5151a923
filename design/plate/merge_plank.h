// Plate merge ("设计(&N)/合并连接板(&M)", pick code 37): the plates that two nodes carry become one plate
// at the first node, with the union of both outlines on one plane or a new bent face otherwise.
#pragma once

#include "design/design_context.h"

#include <cstdint>

struct CPart;

inline constexpr uint32_t kMergePlanksCommand = 32960;
inline constexpr int32_t kPickMergePlanks = 37;
inline constexpr const char* kMergePlanksPrompt = "请选择要合并的两连接板各自所在的节点";

// The pick step with the two picked nodes: 1 after a merge (reported), 0 after a refusal or a
// failure (reported). Refusals change nothing; the plate merged away is deleted and no face slot
// keeps its handle.
int MergePlanks(CDesignContext& ctx, CPart* first, CPart* second);
