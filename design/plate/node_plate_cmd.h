// The node plate command (40073 "设计(&N)/连接板(&P)/节点板(&N)", pick code 2): the face slot of the
// picked node, the plate kind, the plate designer, the optional mirror plates and the roll-back on
// failure; and the pick table of the connection design commands.
#pragma once

#include "design/design_context.h"

#include <cstdint>

class CTower;
struct CNode;
struct CNodeLinkRec;
struct CPart;
struct CPlankPart;
class CPlankDesigner;
class CPlankMirInfoDlg;

// Pick codes of the connection design commands.
enum : int32_t {
    kPickDesignNodePlank = 2,
};

// One connection command as the view arms it: the menu entry, the pick code, the pick filter
// (1 nodes, 2 lines, -1 all) and the first prompt.
struct DesignPickCommand {
    uint32_t menuId;
    int32_t pickCode;
    int32_t filter;
    const char* prompt;
};
inline constexpr DesignPickCommand kDesignNodePlankCommand {
    40073, kPickDesignNodePlank, 1, "请选择要设计的节点(缺省为节点板的基准点)!"
};

// The pick step of code 2: 1 when a plate was designed, else 0 (refusals and failures shown, the
// angles as before, the new plate and everything the design made gone, the slot empty).
int DesignNodePlank(CDesignContext& ctx, CPart* picked);

// The node's record of the active calculation module (body 1 when there is none) and the face
// slot to use (0 front, 1 side, 2 any face) for the view kind; asks the questions of a missing
// record and of an occupied any-face slot; throws the refusals.
CNodeLinkRec* GetNodePlankSlot(CDesignContext& ctx, CNode* node, int32_t viewType, int* slot);

// The mirror node of type 1 to 3 when every angle of the designer's face lists has a mirror
// angle of that type; else none.
CNode* FindMirNodeWithJgs(CNode* node, CPlankDesigner& designer, int mirType);
// The node a quarter turn about the tower axis away, when every angle of the face lists has a
// turned counterpart and that node's other face slot is free; none in the any-face view.
CNode* FindRotMirNodeWithJgs(CDesignContext& ctx, CNode* node, CPlankDesigner& designer, int32_t viewType);

// The node at the node's position turned a quarter turn about the tower axis ((y, -x, z) for view
// kinds 0 to 2, (-y, x, z) otherwise), found within 1e-9; and the angle (for a sub-angle, its
// combined member's) between the turned counterparts of an angle's end nodes. None when missing.
CNode* FindTurnedNode(CTower& tower, const CNode* node, int32_t viewType);
struct CJgPart;
CJgPart* FindTurnedJg(CTower& tower, CJgPart* jg, int32_t viewType);

// The symmetry dialog kept for the whole run: the marks last confirmed are offered again.
CPlankMirInfoDlg& PlankMirInfoDlg();

// The mirror-plate designs the node plate command offers after a plate: a plate mirrored by type
// 1 to 3 with its own designer (dst, whose plank is the new plate), and a plate turned onto the
// other face. 1 on success. The mirror plates of mirror_plank.h are installed; without hooks the
// command offers no mirror plates.
struct MirrorPlankDesigns {
    int (*designMirPlank)(CPlankDesigner& src, CPlankDesigner& dst, int mirType) = nullptr;
    int (*designRotMirPlank)(CPlankDesigner& src, CPlankPart* plate, int32_t viewType) = nullptr;
};
MirrorPlankDesigns& MirrorPlankDesignHooks();
