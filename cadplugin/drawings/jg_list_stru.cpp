// The near-leg and far-leg angle lists: classification and drawing.
#include "cadplugin/drawings/jg_list_stru.h"

#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/jg_stru.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/jgpart.h"

// Sorts face-on angles into two shared lists by the direction their drawn leg faces, then draws
// either list. Nothing here empties the lists, so entries stay until a caller clears them.
CHandleList<CJgPart*> NearWingJgList;
CHandleList<CJgPart*> FarWingJgList;

bool ClassifyStruJg(CJgPart* jg, UCS_STRU& ucs)
{
    if (!jg)
        return false;
    normalize(ucs.axis_z);
    const int code = DrawLegCode(*jg);
    bool near = false;
    // A positive product means the leg's normal points along the drawing's z axis; a leg exactly
    // edge-on gives 0 and goes to the far list.
    if (code == 1)
        near = jg->GetWingNormX() * ucs.axis_z > 0;
    else if (code == 2)
        near = jg->GetWingNormY() * ucs.axis_z > 0;
    else if (code >= 32 || code <= -32)
        return false; // a section at a node
    else
        near = JudgeWorkWing(jg, ucs.axis_z) == 1;
    (near ? NearWingJgList : FarWingJgList).Append(jg);
    return true;
}

void DrawJgListStru(CHandleList<CJgPart*>& list, int nearFlag, cad::Handle record, UCS_STRU& ucs, double scale)
{
    for (CJgPart** jg = list.GetFirst(); jg; jg = list.GetNext()) {
        if (nearFlag)
            DrawJgStru(record, *jg, ucs, scale);
        else
            DrawFarJgStru(record, *jg, ucs, scale);
    }
}
