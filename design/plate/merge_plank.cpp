// Plate merge: two coplanar plates become one outline; plates in different planes become one bent
// plate whose new face is the other plate, the plate with more faces kept under the first handle.
#include "design/plate/merge_plank.h"

#include "design/plate/plank_designer.h"
#include "design/plate/shared_plank.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kSameDirection = 0.999999999;

int SlotOfView(int32_t viewType)
{
    if (viewType == 1 || viewType == 2)
        return 0;
    if (viewType == 3 || viewType == 4)
        return 1;
    return 2;
}

f3dPoint Unit(f3dPoint v)
{
    normalize(v);
    return v;
}

std::vector<f3dPoint> Vertices(CPlankPart& plate)
{
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate.vertexList.GetFirst(); p; p = plate.vertexList.GetNext())
        v.push_back(*p);
    return v;
}

void SetVertices(CPlankPart& plate, const std::vector<f3dPoint>& v)
{
    plate.vertexList.Empty();
    for (const f3dPoint& p : v)
        plate.vertexList.append(p, 0);
}

// A vertex of `from` (its plate coordinates) in the plate coordinates of `to`.
f3dPoint Carry(f3dPoint v, const CPlankPart& from, const CPlankPart& to)
{
    coord_trans(v, from.ucs, 1);
    coord_trans(v, to.ucs, 0);
    return v;
}

bool SamePlace(const f3dPoint& a, const f3dPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Coplanar plates: the other plate's vertices join the kept plate's outline; where the outline
// left off on a bend line, a vertex beyond the bend line's ends takes the place of its nearer end.
void MergeCoplanar(CPlankPart& keep, CPlankPart& other)
{
    const int bends = keep.faceCount - 1;
    for (int i = 0; i < bends; ++i) {
        if (Unit(keep.Bends().huoQuNorm[i]) * Unit(other.Bends().huoQuNorm[i]) < kSameDirection)
            throw CString("两连接板的火曲面法线不一致,无法合并");
    }
    std::vector<f3dPoint> v = Vertices(keep);
    std::vector<f3dPoint> bendPts;
    for (const f3dPoint& p : v) {
        if (p.feature > 10) {
            if (bendPts.size() == 2)
                throw CString("找到了三火曲点,数据错误");
            bendPts.push_back(p);
        }
    }
    for (f3dPoint p : Vertices(other)) {
        const int face = p.feature;
        p = Carry(p, other, keep);
        p.z = 0;
        p.feature = face;
        if (!v.empty() && v.back().feature > 10 && bendPts.size() == 2) {
            const int bendCode = v.back().feature;
            f3dPoint foot;
            SnapPerp(&foot, bendPts[0], bendPts[1], p, nullptr);
            if (f3dLine(bendPts[0], bendPts[1]).PtInLine(foot) > 0)
                continue;
            const double d0 = (foot - bendPts[0]).mod(), d1 = (foot - bendPts[1]).mod();
            const f3dPoint& nearer = d0 <= d1 ? bendPts[0] : bendPts[1];
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (SamePlace(*it, nearer)) {
                    v.erase(it);
                    break;
                }
            }
            foot.feature = bendCode;
            v.push_back(foot);
        }
        v.push_back(p);
    }
    SetVertices(keep, v);
}

// Plates in different planes: the line where the planes meet becomes the kept plate's next bend
// line, the other plate its new face.
void MergeBent(CPlankPart& keep, CPlankPart& other, const f3dPoint& meet, const f3dPoint& dir)
{
    if (keep.faceCount != other.faceCount)
        keep.designType = 5;
    f3dLine bend(meet - dir * 200.0, meet + dir * 200.0);
    coord_trans(bend.startPt, keep.ucs, 0);
    coord_trans(bend.endPt, keep.ucs, 0);
    bend.startPt.z = bend.endPt.z = 0;
    const int index = keep.faceCount - 1;
    keep.EditBends().huoQuLine[index] = bend;
    keep.EditBends().huoQuNorm[index] = Unit(other.ucs.axis_z);
    ++keep.faceCount;
    const int face = keep.faceCount;
    std::vector<f3dPoint> v = Vertices(keep);
    for (f3dPoint p : Vertices(other)) {
        p = keep.SpreadVertex(Carry(p, other, keep), face);
        p.feature = face;
        p.z = 0;
        v.push_back(p);
    }
    SetVertices(keep, v);
}

// The two plates exchange their handles, so that the one kept under the first node's handle is
// the one with more faces.
void ExchangeHandles(CTower& tower, CPlankPart*& p1, CPlankPart*& p2)
{
    std::swap(p1->handle, p2->handle);
    tower.Plank.ReindexHandles();
    std::swap(p1, p2);
}

int Merge(CDesignContext& ctx, CPart* first, CPart* second)
{
    CTower& tower = ctx.tower;
    if (!first || !second || first->partType != PART_TYPE_NODE || second->partType != PART_TYPE_NODE)
        throw CString("选中了不是节点的塔构件,操作错误!");
    CNode* n1 = static_cast<CNode*>(first);
    CNode* n2 = static_cast<CNode*>(second);
    if (!ctx.HasPermission(n1->permission) || !ctx.HasPermission(n2->permission))
        throw CString("没有此节点的修改权限！");
    CNodeLinkRec* r1 = n1->GetCurModuleRec();
    CNodeLinkRec* r2 = n2->GetCurModuleRec();

    const int32_t viewType = ctx.view.GetViewType();
    int s1 = SlotOfView(viewType), s2 = s1;
    if (viewType == 0) {
        CMergePlankDlg dlg;
        dlg.m_pDatumRec = r1;
        dlg.m_pAddRec = r2;
        if (RunDialog(dlg) != IDOK)
            throw CString("操作取消!");
        s1 = dlg.m_iDatumFace >= 0 && dlg.m_iDatumFace < 3 ? dlg.m_iDatumFace : 0;
        s2 = dlg.m_iAddFace >= 0 && dlg.m_iAddFace < 3 ? dlg.m_iAddFace : 0;
    }

    CPlankPart* p1
        = r1->plankHandle[s1] > kFirstHandle ? tower.Plank.FromHandle(r1->plankHandle[s1]) : nullptr;
    CPlankPart* p2
        = r2->plankHandle[s2] > kFirstHandle ? tower.Plank.FromHandle(r2->plankHandle[s2]) : nullptr;
    if (!p1 || !p2)
        throw CString("至少有一个节点上找不到已设计的连接板!");
    // One plate named twice (the same node and face, or a shared plate at both nodes) would be
    // merged with itself and then deleted.
    if (p1 == p2)
        throw CString("两节点上是同一块连接板,无法合并");
    if (p1->faceCount > 2 || p2->faceCount > 2)
        throw CString("不能合并多于两面的连接板");
    if (p1->material != p2->material)
        throw CString("两连接板的板材质不同,无法合并");
    if (p1->GetThick() != p2->GetThick())
        throw CString("两连接板的板厚不同,无法合并");
    if (!ctx.HasPermission(p1->permission) || !ctx.HasPermission(p2->permission))
        throw "没有此连接板的修改权限！";

    const f3dPoint z1 = Unit(p1->ucs.axis_z), z2 = Unit(p2->ucs.axis_z);
    const bool coplanar = z1 * z2 >= kSameDirection;
    f3dPoint meet, dir;
    if (!coplanar) {
        if (p1->faceCount > 1 && p2->faceCount > 1)
            throw CString("不能同时合并两块多面板,");
        // Parallel planes that are not one plane have no line to bend about.
        if (Int3d2f(&meet, &dir, p1->ucs.origin, z1, p2->ucs.origin, z2) != 1)
            throw CString("两连接板所在平面平行,无法合并");
        normalize(dir);
    }

    // From here on the plates change.
    if (coplanar) {
        MergeCoplanar(*p1, *p2);
    } else {
        if (p1->faceCount < p2->faceCount)
            ExchangeHandles(tower, p1, p2);
        MergeBent(*p1, *p2, meet, dir);
    }
    for (CLsRef* ref = p2->lsRefList->GetFirst(); ref; ref = p2->lsRefList->GetNext())
        p1->AppendLsRef(*ref, 1);
    CPlankDesigner designer(ctx);
    designer.plank = p1;
    designer.DesignProfile();
    p1->isModified = 1;
    p1->MarkModified();
    tower.SetModified(1);

    const uint32_t gone = p2->handle;
    // The plate alone: its bolts stay with the kept plate.
    vek::towerdel::RemovePlank(tower, gone);
    tower.SetModified(1);
    r2->plankHandle[s2] = 0;
    ClearPlankSlots(tower, gone);
    // The document too, so that opening another file asks to save the merge.
    ctx.view.SetDocModified();
    ShowMessage("连接板合并成功(合并到第一个节点)!");
    return 1;
}

} // namespace

int MergePlanks(CDesignContext& ctx, CPart* first, CPart* second)
{
    try {
        return Merge(ctx, first, second);
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    } catch (int n) {
        ShowMessage(FormatText("程序出现异常,错误号为%d", n));
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}
