// The foot commands of the main view: "底脚板" (pick code 13: a node and its main angle), "牛蹄板"
// (code 55: a node and the main angles above and below it) and "删除塔脚板" (code 42: the node).
// Each design step keeps its own foot-plate dialog for the whole run.
#pragma once

#include "design/design_context.h"
#include "design/plate/node_plate_cmd.h"

#include <cstdint>

struct CPart;
class CFootPlankDlg;

enum : int32_t {
    kPickDesignFootPlank = 13,
    kPickDeleteFootPlank = 42,
    kPickDesignHoofPlank = 55,
};

inline constexpr DesignPickCommand kDesignFootPlankCommand { 32857, kPickDesignFootPlank, -1, "请选择要设计底脚板的节点及主材角钢!" };
inline constexpr DesignPickCommand kDesignHoofPlankCommand { 32899, kPickDesignHoofPlank, -1, "请选择要设计底脚板的节点及主材角钢!" };
inline constexpr DesignPickCommand kDeleteFootPlankCommand { 32987, kPickDeleteFootPlank, 1, "请选择要删除的底脚板的依附节点!" };

// The steps: 1 designed, 0 otherwise (refusals and failures shown; no foot left behind).
int DesignFootPlankStep(CDesignContext& ctx, CPart* first, CPart* second);
int DesignHoofPlankStep(CDesignContext& ctx, CPart* first, CPart* second, CPart* third);
// Deletes the foot of the picked node with its plates and the bolts its design made; always 0.
int DeleteFootPlankStep(CDesignContext& ctx, CPart* picked);

// The dialogs of the two design steps, kept for the whole run.
CFootPlankDlg& FootPlankStepDlg();
CFootPlankDlg& HoofPlankStepDlg();
