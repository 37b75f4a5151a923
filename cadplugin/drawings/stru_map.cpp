// The structure drawing driver, the joint drawing and the foot drawing.
#include "cadplugin/drawings/stru_map.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/jg_list_stru.h"
#include "cadplugin/drawings/jg_stru.h"
#include "cadplugin/drawings/plank_stru.h"
#include "cadplugin/drawings/stru_ls_list.h"
#include "cadplugin/model/import_vek.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cmath>

namespace {

// A joint whose z axis makes |cos| above this with the drawing z stands across the drawing.
constexpr double kJointAcross = 0.4;
// A foot drawing system whose x axis has an x or y part below this is made upright.
constexpr double kUprightX = 0.03;

bool Skipped(const CJgPart& jg)
{
    return jg.isVirtual || (jg.classFlags & JG_CLASS_HIDDEN) || jg.classFlags == JG_CLASS_SPLIT;
}

bool IsGroup(const CJgPart& jg) { return jg.classFlags & JG_CLASS_GROUP; }

// The ridge line of a combined angle on AXISLINE, untagged.
void DrawGroupRidge(cad::Handle record, CJgPart& group, const UCS_STRU& ucs, double scale)
{
    SetCurLayer("AXISLINE");
    NewLineWithXrec(record, ToDrawing(group.GetStartPos(), ucs, scale), ToDrawing(group.GetEndPos(), ucs, scale));
}

// The sub-angles of a combined angle found in the tower.
template <class Fn>
void ForEachSon(CJgPart& group, Fn fn)
{
    CTower& tower = PluginTower();
    for (uint32_t h : group.sonJgHandle)
        if (CJgPart* son = h >= kFirstHandle ? tower.Jg.FromHandle(h) : nullptr)
            fn(*son);
}

// A node's plate of one face when the face index or the node's mask asks for it.
void DrawNodePlate(cad::Handle record, const CNodeLinkRec& rec, int32_t mask, int face, int plateFace, const UCS_STRU& ucs,
                   double scale)
{
    const int32_t drawBit = 1 << (2 * plateFace), edgeBit = 2 << (2 * plateFace);
    if (!((face == plateFace && mask == 0) || (mask & drawBit)))
        return;
    if (CPlankPart* plank = PluginTower().Plank.FromHandle(rec.plankHandle[plateFace]))
        DrawPlankStru(record, *plank, ucs, scale, (mask & edgeBit) ? PLANK_DRAW_EDGE_ON : PLANK_DRAW_FULL);
}

void DrawShortJgs(cad::Handle record, CNode& node, UCS_STRU& ucs, double scale)
{
    for (CRodPart* rod = node.GetFirstShortJg(); rod; rod = node.GetNextShortJg()) {
        if (rod->classFlags & JG_CLASS_BENT) {
            CHuoQuJgPart& bent = *static_cast<CHuoQuJgPart*>(rod);
            for (CJgPart** seg = bent.segList.GetFirst(); seg; seg = bent.segList.GetNext())
                DrawJgStru(record, *seg, ucs, scale);
        } else if (IsGroup(*static_cast<CJgPart*>(rod))) {
            // A combined short angle as the angle pass draws one: its ridge line and every
            // sub-angle at once (short angles are never sorted into the leg lists).
            CJgPart& group = *static_cast<CJgPart*>(rod);
            DrawGroupRidge(record, group, ucs, scale);
            ForEachSon(group, [&](CJgPart& son) { DrawJgStru(record, &son, ucs, scale); });
        } else {
            DrawJgStru(record, static_cast<CJgPart*>(rod), ucs, scale);
        }
        SetCurLayer("OUTLINE");
    }
}

} // namespace

void DrawStruMap(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, UCS_STRU ucs, int face, double scale)
{
    InitDrawingLayers();
    if (!StruScaleValid(scale))
        return;
    normalize(ucs.axis_z);
    CTower& tower = PluginTower();
    const cad::Handle record = GetModelSpaceRecord();
    ClearStruLsList();
    LsSpaceDimList.Empty();
    NearWingJgList.Empty();
    FarWingJgList.Empty();

    for (CJgPart** p = angles.GetFirst(); p; p = angles.GetNext()) {
        CJgPart& jg = **p;
        if (Skipped(jg))
            continue;
        if (IsGroup(jg)) {
            DrawGroupRidge(record, jg, ucs, scale);
            ForEachSon(jg, [&](CJgPart& son) {
                if (!ClassifyStruJg(&son, ucs))
                    DrawJgStru(record, &son, ucs, scale);
            });
        } else if (!ClassifyStruJg(&jg, ucs)) {
            DrawJgStru(record, &jg, ucs, scale);
        }
    }
    DrawJgListStru(NearWingJgList, 1, record, ucs, scale);

    for (CJgPart** p = angles.GetFirst(); p; p = angles.GetNext()) {
        CJgPart& jg = **p;
        if (Skipped(jg) || !IsGroup(jg))
            continue;
        for (CPlankPart* plank = jg.GetFirstAttachPlank(); plank; plank = jg.GetNextAttachPlank())
            DrawPlankStru(record, *plank, ucs, scale, PLANK_DRAW_AUTO);
    }

    SetCurLayer("OUTLINE");
    for (CNode** p = nodes.GetFirst(); p; p = nodes.GetNext()) {
        CNode& node = **p;
        const CNodeLinkRec& rec = *node.GetCurModuleRec();
        const int32_t mask = DrawLegCode(node);
        for (int plateFace = 0; plateFace < 3; ++plateFace)
            DrawNodePlate(record, rec, mask, face, plateFace, ucs, scale);
        DrawShortJgs(record, node, ucs, scale);
        DrawJointStru(record, tower.Joint.FromHandle(rec.jointHandle), ucs, scale);
        // The foot at a leg's end, as the joints: its base, shoe plates and ribs with their bolts,
        // in the segment of the node that holds it.
        if (rec.footHandle >= kFirstHandle)
            if (CFootPlank* foot = tower.Foot.FromHandle(rec.footHandle)) {
                SetCurLayer("OUTLINE");
                for (CPlankPart* plank = foot->GetFirstPlank(); plank; plank = foot->GetNextPlank())
                    DrawPlankStru(record, *plank, ucs, scale, PLANK_DRAW_AUTO);
            }
    }
    DrawJgListStru(FarWingJgList, 0, record, ucs, scale);

    SetCurLayer("LSLINE");
    StruLsList.DrawLsSymbols(record, ucs, scale);
    SetCurLayer("DIMLINE");
    DrawLsSpaceDims(record);
    SetCurLayer("0");
    cad::Ed().Command({ std::string("zoom"), std::string("e") });
}

void DrawJointStru(cad::Handle record, CJoint* joint, const UCS_STRU& ucs, double scale)
{
    if (!joint || std::fabs(joint->ucs.axis_z * ucs.axis_z) > kJointAcross)
        return;
    UCS_STRU drawUcs = ucs;
    for (CRodPart* rod = joint->GetFirstJg(); rod; rod = joint->GetNextJg())
        if (!(rod->classFlags & JG_CLASS_BENT))
            DrawJgStru(record, static_cast<CJgPart*>(rod), drawUcs, scale);
    SetCurLayer("OUTLINE");
    for (CPlankPart* plank = joint->GetFirstPlank(); plank; plank = joint->GetNextPlank())
        DrawPlankStru(record, *plank, drawUcs, scale, PLANK_DRAW_AUTO);
}

void DrawFootPlankStru(cad::Handle record, CFootPlank* foot, const UCS_STRU& ucs, double scale)
{
    if (!foot)
        return;
    SetCurLayer("OUTLINE");
    UCS_STRU upright = ucs;
    if (std::fabs(upright.axis_x.y) < kUprightX || std::fabs(upright.axis_x.x) < kUprightX) {
        upright.axis_z.z = 0;
        normalize(upright.axis_z);
        upright.axis_y = cross_prod(upright.axis_z, upright.axis_x);
        upright.axis_x = cross_prod(upright.axis_y, upright.axis_z);
        normalize(upright.axis_x);
        normalize(upright.axis_y);
    }
    for (CPlankPart* plank = foot->GetFirstPlank(); plank; plank = foot->GetNextPlank())
        DrawPlankStru(record, *plank, upright, scale, PLANK_DRAW_AUTO);
}
