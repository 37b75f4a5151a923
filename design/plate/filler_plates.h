// "设计(&N)/填板布置(&F)" (32919, pick code 56): filler plates in the gap of a combined angle, at
// equal intervals along the whole angle or between two of its nodes, each bolted to the
// sub-angles by the combination style.
#pragma once

#include "design/design_context.h"

#include <cstdint>

struct CPart;
class CFillPlankLayoutDlg;

inline constexpr uint32_t kLayFillPlankCommand = 32919;
inline constexpr int32_t kPickLayFillPlank = 56;
inline constexpr const char* kLayFillPlankPrompt = "请选择需要添加填板的角钢或其上的节点!";
inline constexpr const char* kLayFillPlankAnglePrompt = "请选择需要添加填板的组合角钢。";
inline constexpr const char* kLayFillPlankNodePrompt = "请选择组合角钢上填板区间的另一端节点。";

// The layout dialog kept for the program run: each showing starts from the values last confirmed.
CFillPlankLayoutDlg& FillPlankLayoutDlg();

// The pick step: a combined angle alone (second and third null), or a node, the combined angle
// and the node at the other end of the interval. 1 when the plates were laid; 0 after a refusal,
// whose message has been shown. Every check runs before the first plate is made, so a refusal
// leaves the tower as it was.
int LayFillPlank(CDesignContext& ctx, CPart* first, CPart* second, CPart* third);
