// The angle joint commands: "角钢接头" (32914, pick code 3: a node, then its two base angles) and
// "删除角钢接头" (32968, pick code 41: a node), their pick steps and the node's joint slot.
#pragma once

#include "design/design_context.h"

#include <cstdint>

struct CNode;
struct CNodeLinkRec;
struct CPart;

enum : int32_t {
    kPickDesignJoint = 3,
    kPickDeleteJoint = 41,
};

// One joint command as the view arms it: the menu entry, the pick code, the first prompt and the
// prompt after the first pick (empty for one pick).
struct JointPickCommand {
    uint32_t menuId;
    int32_t pickCode;
    const char* prompt;
    const char* nextPrompt;
};
inline constexpr JointPickCommand kDesignJointCommand { 32914, kPickDesignJoint, "请选择要设计接头的节点",
    "请选择该节点处的两根基准角钢" };
inline constexpr JointPickCommand kDeleteJointCommand { 32968, kPickDeleteJoint, "请选择要删除接头的依附节点!", "" };

// The node's record of the active calculation module; asks before making a missing one; throws
// the refusals ("此处节点接头已经设计，不能重复设计！", "此节点不需设计附加接腿上的构件").
CNodeLinkRec* GetNodeJointSlot(CDesignContext& ctx, CNode* node);

// The design step of the three picks in pick order: 1 when a joint was designed. Refusals and
// failures are shown; a failed joint is deleted with its parts and the base angles are put back.
int DesignJoint(CDesignContext& ctx, CPart* first, CPart* second, CPart* third);

// The delete step of the picked node; reports inside.
void DeleteJoint(CDesignContext& ctx, CPart* picked);
