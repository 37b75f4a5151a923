// The connecting end of each angle of the plate in turn, and the outline vertices it contributes.
#include "design/plate/plank_designer.h"

#include "commands/cut_angle.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

// Handles one angle of the plate per call: sets the shared state, lays out the connecting end,
// adds its outline vertices to the plate, then recalculates the bolts. A datum angle repeats its
// end design until its bolts can be laid, while a ray goes through DesignRayJgEnd with its
// neighbour. JgEndVertices reads curJg and lsDiameter rather than taking the angle as an argument,
// so curJg must be set and the end designed before the vertices are appended.
void CPlankDesigner::DesignRayJgs(CJgPart* jg, CJgPart* neighbour, int datum)
{
    curJg = jg;
    ctx.view.SetEntitySelected(jg->handle, 1);
    lsSymmetric = datum ? 1 : 0;
    SetDatumJgEndLinkPara();
    if (datum)
        berOffset = 0;
    else
        CalRayJgBerOffset();
    DesignJgEndPara(1, datum);
    if (datum) {
        while (!LayDatumJgLs())
            DesignJgEndPara(1, datum);
    } else
        DesignRayJgEnd(neighbour);
    AppendJgEndVertex(datum);
    // A ray: its ridge offset as edited, then, when its work leg faces along the plate face, the
    // cut of its connected end against the datum angle with the vertex gap as clearance.
    if (!datum) {
        ApplyRayJgBerOffset();
        SettleRayLegOnThePlate();
        if (datumJg && GetJgWorkWing(jg) == 1)
            CalCutJg(datumJg, jg, jg->startNode == datumNode ? 1 : 0, vertexGap, 0);
    }
    ctx.view.SetEntitySelected(jg->handle, 0);
    // Only a ray is remembered here; a datum pass leaves the previous ray in place.
    if (!datum)
        prevRayJg = jg;

    CTower& tower = ctx.tower;
    // Covers every bolt the plate references, not just this angle's, so those from earlier passes
    // are recalculated too.
    for (CLsRef* ref = plank->lsRefList->GetFirst(); ref; ref = plank->lsRefList->GetNext()) {
        CLsPart* bolt = ref->pLs;
        if (!bolt)
            throw CPtrException();
        bolt->CalBasePos();
        bolt->CalWorkNorm();
        if (bolt->gasket.gasketType == 1 && bolt->gasket.padHandle > 32 && bolt->gasket.padMaster) {
            if (CPlankPart* pad = tower.Plank.FromHandle(bolt->gasket.padHandle))
                pad->UpdateUcsByJg();
        }
    }
}

void CPlankDesigner::AppendJgEndVertex(int datum)
{
    for (const f3dPoint& p : JgEndVertices(datum))
        plank->vertexList.append(p, 0);
}

std::vector<f3dPoint> CPlankDesigner::JgEndVertices(int datum)
{
    std::vector<f3dPoint> vertices;
    const int face = GetJgLinkFace(curJg);
    const int linkEnd = GetJgLinkEnd(curJg);
    int wing = 0;
    GetJgWorkWing(curJg, &wing);
    const f3dPoint v = wing == 0 ? curJg->GetWingVecX() : curJg->GetWingVecY();
    LsSpace table {};
    GetLsSpace(table, lsDiameter);
    const double d = table.endSpace;
    const bool isDatum = curJg == datumJg || datum;
    // A link end other than 0 or 2 takes the middle link for the datum angle but the end link for
    // a ray.
    const CJgEndLinkPara& link = linkEnd == 0 ? curJg->startLink
        : linkEnd == 2                       ? curJg->endLink
        : isDatum                            ? curJg->MidLink()
                                             : curJg->endLink;
    f3dPoint u = linkEnd == 2 ? curJg->GetStartPos() - curJg->GetEndPos() : curJg->GetEndPos() - curJg->GetStartPos();
    normalize(u);
    // A side distance below 1 counts as unset and falls back to the end distance: with d = 25, a
    // feature of 0 gives 25 and 40 stays 40.
    const double w = link.LsLine1().feature < 1 ? d : link.LsLine1().feature;
    const double e = link.LsLine2().feature < 1 ? d : link.LsLine2().feature;
    auto append = [&](f3dPoint p) {
        coord_trans(p, plank->ucs, 0);
        // A vertex of a bent face is unfolded into the plane of face 1.
        if (face >= 2)
            p = RotateFacePoint(p, face, 1);
        p.z = 0;
        p.id = static_cast<int32_t>(curJg->handle);
        p.feature = face;
        vertices.push_back(p);
    };
    // Only here does the outline also reach back past the line starts. With d = 25 and a line from
    // 0 to 120 along u, it spans -25 to 145; otherwise only the 145 end is added.
    if (isDatum && plank->faceCount < 3) {
        append(link.LsLine1().startPt - u * d - v * w);
        append(link.LsLine2().startPt - u * d + v * e);
    }
    append(link.LsLine1().endPt + u * d - v * w);
    append(link.LsLine2().endPt + u * d + v * e);
    return vertices;
}
