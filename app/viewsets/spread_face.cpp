// Spread faces and the work plane: views of what lies in one plane face of the tower.
#include "app/viewsets/viewsets.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/polygon_rgn.h"
#include "model/tower/tower.h"

#include <cmath>

namespace {

// Turns one plane of the tower into a view of its own. The face comes from an angle and its mirror
// image or from picked nodes; a polygon over its corners selects the nodes and rods that go into
// the tower's two display sets, and a coordinate system built on the face normal goes to the host.
// The user may change the normal in a dialog, which turns the axes but leaves the polygon alone.
// The sets are filled before the host redraws, and the view type is set last.
const char kWrongPart[] = "选择了错误的塔构件!";
const char kWrongView[] = "不能在透视图或展开视图下展开任意面!";
const char kNoMirror[] = "不满足展开条件(缺少对称构件),不能展开";
const char kSolidAngleFace[] = "实体图中不能,展开任意面!";
const char kNodeDeleted[] = "节点已被删除!";
const char kSolidNodeFace[] = "实体图中不能,展开任意节点面!";
const char kTooFewNodes[] = "选择节点太少不能展开任意节点面!";
const char kBadNodes[] = "节点选择不合法!";

CNode* NodeOf(CTower& tower, uint32_t h) { return h > kFirstHandle ? tower.Node.FromHandle(h) : nullptr; }

// The mirror partner of a node (CNode::GetMirNode: the stored partner, else the node at the
// mirrored position). A node on the mirror plane is its own image and adds no corner to a face.
CNode* MirNode(CNode& node, int type)
{
    CNode* mir = node.GetMirNode(type);
    return mir == &node ? nullptr : mir;
}

// The normal dialog shows n and may change it; Cancel keeps n.
f3dPoint ConfirmFaceNormal(f3dPoint n)
{
    CSpreadFaceNormDlgRecord dlg;
    dlg.x = n.x;
    dlg.y = n.y;
    dlg.z = n.z;
    if (RunDialog(dlg) == IDOK)
        n = f3dPoint(dlg.x, dlg.y, dlg.z);
    return n;
}

// Reads both end nodes without a test, so callers check them first.
bool LineIn(const fPolygonRgn& rgn, const CJgPart& jg)
{
    return rgn.LineInRgn(f3dLine(jg.startNode->pos, jg.endNode->pos)) == RGN_LINE_BOTH_INSIDE;
}

// Fills both view sets from the region: nodes inside, combined angles inside, then angles inside
// that carry none of the excluded flags, a sub-angle only when its combined angle is not there.
void FillSetsFromRegion(CTower& tower, const fPolygonRgn& rgn, uint32_t excludedFlags)
{
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext()) {
        if (rgn.PtInRgn(node->pos) == RGN_PT_INSIDE)
            tower.DispNodeSet.Append(node);
    }
    // Combined angles go in before single ones, because the next loop looks in the set to leave
    // out their sub-angles.
    for (CGroupJgPart* group = tower.GroupJg.GetFirst(); group; group = tower.GroupJg.GetNext()) {
        if (group->startNode && group->endNode && LineIn(rgn, *group))
            tower.DispPartSet.Append(group);
    }
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
        if (!jg->startNode || !jg->endNode || (jg->classFlags & excludedFlags))
            continue;
        if ((jg->classFlags & JG_CLASS_SON) && tower.DispPartSet.FromHandle(jg->groupJgHandle))
            continue;
        if (LineIn(rgn, *jg))
            tower.DispPartSet.Append(jg);
    }
}

void ShowNewFace(IViewSetHost& host, const UCS_STRU& ucs)
{
    host.SetViewUcs(ucs);
    host.ZoomAll(0.95);
    host.ResetView();
}

} // namespace

void OnSpreadJgFace(IViewSetHost& host)
{
    // Refused while another command runs; the armed pick is no running command.
    if (!host.BeginFuncCommand())
        return;
    host.EndFuncCommand();
    host.ArmPickOperation(kPickOperSpreadJgFace);
}

int SpreadJgFace(IViewSetHost& host, CTower& tower, CJgPart* jg)
{
    auto fail = [&host](const char* text) {
        ShowMessage(text, MB_OK);
        host.ClearSelection();
        return 0;
    };
    if (!jg || !jg->startNode || !jg->endNode || !tower.Jg.FromHandle(jg->handle))
        return fail(kWrongPart);
    int mirType = 0;
    int32_t viewType = host.GetViewType();
    // The view direction chooses which mirror image closes the face; a view that is none of these
    // four offers no such choice and is refused.
    if (viewType == VIEW_TYPE_FRONT || viewType == VIEW_TYPE_BACK)
        mirType = 2;
    else if (viewType == VIEW_TYPE_LEFT || viewType == VIEW_TYPE_RIGHT)
        mirType = 1;
    else
        return fail(kWrongView);
    CNode* start = jg->startNode;
    CNode* end = jg->endNode;
    CNode* mirStart = MirNode(*start, mirType);
    CNode* mirEnd = MirNode(*end, mirType);
    if (!mirStart && !mirEnd)
        return fail(kNoMirror);
    f3dPoint e1 = start->pos - end->pos;
    // For an upright face n.z is 0 and the later flip of n does nothing, so the sign of e1 decides
    // which side the normal points to.
    if (e1.z > 0)
        e1 = e1 * -1.0;
    // The last refusal: up to here the view sets are untouched, and from the next step on their
    // old contents are gone.
    if (host.IsSolidDisplay())
        return fail(kSolidAngleFace);
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();

    // One partner is enough; mirEnd is set when mirStart is not, as the check above ensures.
    f3dPoint e2 = mirStart ? mirStart->pos - start->pos : mirEnd->pos - end->pos;
    f3dPoint n = cross_prod(e1, e2);
    normalize(n);
    if (n.z > 0)
        n = n * -1.0;
    n = ConfirmFaceNormal(n);

    std::vector<f3dPoint> corners{start->pos, end->pos};
    // The end's partner comes before the start's so that the corners run round the outline; the
    // other order would make the sides cross. With one partner the region is a triangle.
    if (mirEnd)
        corners.push_back(mirEnd->pos);
    if (mirStart)
        corners.push_back(mirStart->pos);
    fPolygonRgn rgn;
    rgn.CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()));
    FillSetsFromRegion(tower, rgn, JG_CLASS_WRAP | JG_CLASS_SPLIT | JG_CLASS_SHORT | JG_CLASS_SEGMENT);

    UCS_STRU ucs;
    ucs.origin = start->pos;
    ucs.axis_z = n;
    // Example: start (2,1,0), end (4,1,10) and mirStart (-2,1,0) give e1 (-2,0,-10), e2 (-4,0,0)
    // and n (0,1,0). The y axis comes out as (0,0,4), so both axes are turned round, ending as x
    // (1,0,0) and y (0,0,-1) once normalized.
    if (std::fabs(e1.z) > 0.03) {
        ucs.axis_x = e2;
        ucs.axis_y = cross_prod(n, e2);
        if (ucs.axis_y.z > 0) {
            ucs.axis_x = ucs.axis_x * -1.0;
            ucs.axis_y = ucs.axis_y * -1.0;
        }
    } else {
        // For a nearly level angle the y axis follows e2 instead. The calculated n has no positive
        // z, so the sign change serves a normal typed in the dialog.
        ucs.axis_y = n.z > 0 ? e2 * -1.0 : e2;
        ucs.axis_x = cross_prod(ucs.axis_y, n);
    }
    // e2 is a plain difference of positions and a typed normal can have any length, so the axes
    // are scaled to unit length here.
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
    normalize(ucs.axis_z);
    ShowNewFace(host, ucs);
    host.SetViewType(VIEW_TYPE_ANY_FACE);
    return 1;
}

int OnSpreadNodeFace(IViewSetHost& host, CTower& tower)
{
    if (!host.BeginFuncCommand())
        return 0;
    std::vector<CNode*> picked;
    // Picking ends when the host returns no point; how many nodes are enough is decided in
    // SpreadNodeFace.
    while (std::optional<uint32_t> id = host.PickPoint()) {
        host.SetEntitySelected(*id, 1);
        CNode* node = NodeOf(tower, *id);
        if (!node) {
            ShowMessage(kNodeDeleted, MB_OK);
            host.ClearSelection();
            // Each way out after a successful BeginFuncCommand has to end the command, or later
            // ones would find it still running.
            host.EndFuncCommand();
            return 0;
        }
        picked.push_back(node);
    }
    int done = SpreadNodeFace(host, tower, picked);
    host.EndFuncCommand();
    return done;
}

int SpreadNodeFace(IViewSetHost& host, CTower& tower, const std::vector<CNode*>& picked)
{
    auto fail = [&host](const char* text) {
        ShowMessage(text, MB_OK);
        host.ClearSelection();
        return 0;
    };
    if (host.IsSolidDisplay())
        return fail(kSolidNodeFace);
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    if (picked.size() < 3)
        return fail(kTooFewNodes);
    const f3dPoint& p0 = picked[0]->pos;
    f3dPoint e1 = p0 - picked[1]->pos;
    if (e1.z > 0)
        e1 = e1 * -1.0;
    // The first three nodes fix the plane; further ones only add corners, in the order picked.
    f3dPoint e2 = p0 - picked[2]->pos;
    f3dPoint n = cross_prod(e1, e2);
    normalize(n);
    if (n.z > 0)
        n = n * -1.0;
    n = ConfirmFaceNormal(n);

    UCS_STRU ucs;
    ucs.origin = p0;
    // The y axis becomes the part of e1 at right angles to n, even for a typed normal: e1
    // (0,0,-10) with n (0,1,0) gives x (1,0,0) and y (0,0,-1).
    ucs.axis_x = cross_prod(e1, n);
    normalize(ucs.axis_x);
    ucs.axis_y = cross_prod(n, ucs.axis_x);
    normalize(ucs.axis_y);
    ucs.axis_z = n;

    std::vector<f3dPoint> corners;
    for (CNode* node : picked)
        corners.push_back(node->pos);
    fPolygonRgn rgn;
    bool made = false;
    try {
        made = rgn.CreatePolygonRgn(corners.data(), static_cast<int>(corners.size())) != 0;
    } catch (...) {
        made = false;
    }
    // An exception and a zero result end in the same refusal.
    if (!made)
        return fail(kBadNodes);
    // Only split angles are left out here; the face of an angle also drops wrap, short and segment
    // ones.
    FillSetsFromRegion(tower, rgn, JG_CLASS_SPLIT);
    ShowNewFace(host, ucs);
    host.ClearSelection();
    host.SetViewType(VIEW_TYPE_ANY_FACE);
    return 1;
}

int OnNewWorkPlane(IViewSetHost& host, CTower& tower)
{
    // One record for the whole run, so that the values typed last time come back.
    static CRelativeUcsDlgRecord s_dlg;
    if (RunDialog(s_dlg) != IDOK)
        return 0;
    // Emptied only after OK, so Cancel keeps the current view; nothing refills the sets here, and
    // the new plane starts empty.
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    ShowNewFace(host, s_dlg.ucs);
    host.SetViewType(VIEW_TYPE_ANY_FACE);
    return 1;
}
