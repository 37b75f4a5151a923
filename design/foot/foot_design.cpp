#include "design/foot/foot_design.h"

#include "dialogs/foot/foot_link.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "model/tower/towermodule.h"
#include "design/plate/plank_designer.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/placement.h"
#include "solids/jg_seg_body.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

bool StartAtNode(const CJgPart* jg, uint32_t nodeHandle)
{
    return jg->startNode && jg->startNode->handle == nodeHandle;
}

bool IsGroup(const CJgPart* jg)
{
    return (jg->classFlags & 128) != 0;
}

// Half the gap of a combined angle; 0 for any other angle.
double HalfGroupGap(const CJgPart* jg)
{
    return IsGroup(jg) ? static_cast<const CGroupJgPart*>(jg)->jgSpace / 2 : 0;
}

// A point of the foot system into world.
f3dPoint ToWorld(f3dPoint p, const UCS_STRU& ucs)
{
    coord_trans(p, ucs, 1);
    return p;
}

// A world point into the plate's system, z 0, appended as a plain outline vertex.
void AppendVertex(CPlankPart* plate, f3dPoint p)
{
    coord_trans(p, plate->ucs, 0);
    p.z = 0;
    f3dPoint* v = plate->vertexList.append(p);
    v->feature = 1;
}

void SetPartNo(CPlankPart* plate, const char* no)
{
    std::memset(plate->partNo, 0, sizeof plate->partNo);
    std::strncpy(plate->partNo, no, sizeof plate->partNo - 1);
}

void Throw(const char* format, int a, int b = 0)
{
    CString text;
    text.Format(format, a, b);
    throw text;
}

} // namespace

// ---- deletion ---------------------------------------------------------------------------------

void DeleteFootDesign(CTower& tower, CFootPlank& foot)
{
    // The bolts are collected before the plates go: deleting a plate only releases them.
    std::set<uint32_t> bolts;
    for (CPlankPart* plate = foot.GetFirstPlank(); plate; plate = foot.GetNextPlank()) {
        if (!plate->lsRefList)
            continue;
        for (CLsRef* ref = plate->lsRefList->GetFirst(); ref; ref = plate->lsRefList->GetNext())
            if (ref->GetLsPtr())
                bolts.insert(ref->GetLsPtr()->handle);
    }
    foot.DeletePlanks();
    for (uint32_t h : bolts)
        tower.DelLsPart(h);
}

int DelFootPlankWithBolts(CTower& tower, uint32_t h)
{
    CFootPlank* foot = tower.Foot.FromHandle(h);
    if (!foot)
        return 0;
    DeleteFootDesign(tower, *foot);
    return tower.DelFootPlank(h);
}

// ---- driver -----------------------------------------------------------------------------------

int DesignFootPlank(CDesignContext& ctx, CFootPlankDlg& dlg)
{
    if (!dlg.m_pFoot)
        return 0;
    // A redesign starts from nothing: the plates of the last design go with their bolts.
    DeleteFootDesign(ctx.tower, *dlg.m_pFoot);
    if (!DesignBasePlank(ctx, dlg))
        return 0;
    if (!DesignPlankBody(ctx, dlg))
        return 0;
    if (!DesignRibPlanks(ctx, dlg))
        return 0;
    for (CPlankPart* plate = dlg.m_pFoot->GetFirstPlank(); plate; plate = dlg.m_pFoot->GetNextPlank())
        for (f3dPoint* v = plate->vertexList.GetFirst(); v; v = plate->vertexList.GetNext())
            v->feature = 1;
    return 1;
}

int DesignBasePlank(CDesignContext& ctx, CFootPlankDlg& dlg)
{
    CFootPlank* foot = dlg.m_pFoot;
    if (!foot)
        return 0;
    CPlankPart* base = foot->AppendPlank();
    if (!base)
        return 0;
    base->material = dlg.m_cBaseMaterial ? dlg.m_cBaseMaterial : 'H';
    SetPartNo(base, dlg.m_sBasePartNo);
    const double w = dlg.m_nBaseWidth / 2.0;
    for (auto [x, y] : { std::pair { -w, -w }, std::pair { w, -w }, std::pair { w, w }, std::pair { -w, w } })
        base->vertexList.append(f3dPoint(x, y, 0))->feature = 1;
    base->ucs = foot->ucs;
    base->ucs.origin = foot->ucs.origin - foot->ucs.axis_z * dlg.m_nBaseThick;
    base->SetThick(dlg.m_nBaseThick);
    for (const ANCHOR_LS_STRU& hole : dlg.m_listAnchorLs) {
        CLsPart* bolt = ctx.tower.Ls.Add(true);
        bolt->SetWorkNorm(f3dPoint(0, 0, -1));
        bolt->SetDiameter(hole.lsD);
        bolt->holeDIncrement = hole.holeD - hole.lsD;
        bolt->throughThick = dlg.m_nBaseThick;
        bolt->footAnchor = 1;
        bolt->SetBasePoint(ToWorld(hole.pos, foot->ucs));
        base->AppendLsRef(bolt->GetLsRef(0), 0);
    }
    return 1;
}

int DesignRibPlanks(CDesignContext& ctx, CFootPlankDlg& dlg)
{
    (void)ctx;
    CFootPlank* foot = dlg.m_pFoot;
    if (!foot)
        return 0;
    const UCS_STRU& fucs = foot->ucs;
    for (const RIB_PLANK_STRU& rib : dlg.m_listRibPlank) {
        CPlankPart* plate = foot->AppendPlank();
        plate->material = rib.cMaterial;
        SetPartNo(plate, rib.sPartNo);
        const bool upper = rib.nHeight > 0;
        const f3dPoint p1(rib.start.x, rib.start.y, upper ? 0 : -dlg.m_nBaseThick);
        const f3dPoint p2(rib.start.x, rib.start.y, upper ? rib.nHeight : rib.nHeight - dlg.m_nBaseThick);
        const bool alongX = rib.iDirection == 0;
        const f3dPoint u = alongX ? f3dPoint(1, 0, 0) : f3dPoint(0, 1, 0);
        const f3dPoint w = alongX ? f3dPoint(0, -1, 0) : f3dPoint(1, 0, 0);
        f3dPoint e1, e2;
        bool reversed = false;
        if (!dlg.RibEnd(rib, p1, e1, reversed)) {
            // A rib below the plate stands against the lower angle's shoe plates: without a lower
            // base angle it has nothing to end on.
            ShowMessage(upper ? "找不到肋板所依的靴板,不能设计!" : "底板下方的肋板没有下侧基准角钢的靴板可依,不能设计!");
            return 0;
        }
        // The second end on the same face as the first.
        f3dPoint pt, norm;
        const int up = upper ? 1 : 0;
        const bool ok = alongX ? (reversed ? dlg.GetYShoeBackFace(pt, norm, up) : dlg.GetYShoeFace(pt, norm, up))
                               : (reversed ? dlg.GetXShoeBackFace(pt, norm, up) : dlg.GetXShoeFace(pt, norm, up));
        if (ok) {
            coord_trans(pt, fucs, 0);
            vector_trans(norm, fucs, 0);
        }
        if (!ok || Int3dlf(&e2, p2, u, pt, norm) != 1)
            e2 = p2;
        if (!upper)
            reversed = !reversed;
        UCS_STRU rucs;
        rucs.axis_x = u;
        rucs.axis_y.Set(0, 0, 1);
        rucs.axis_z = w;
        rucs.origin = p1;
        const f3dPoint n = p1 + f3dPoint(0, 0, upper ? rib.nA : -rib.nA);
        f3dPoint topDir = p2 - e2;
        topDir.normalize();
        const f3dPoint m = e2 + topDir * rib.nB;
        const f3dPoint order[5][5] = { { p1, e1, e2, m, n }, { e1, p1, n, m, e2 } };
        for (const f3dPoint& p : order[reversed ? 1 : 0]) {
            f3dPoint q = p;
            coord_trans(q, rucs, 0);
            q.z = -rib.nThick / 2.0;
            plate->vertexList.append(q)->feature = 1;
        }
        coord_trans(rucs.origin, fucs, 1);
        vector_trans(rucs.axis_x, fucs, 1);
        vector_trans(rucs.axis_y, fucs, 1);
        vector_trans(rucs.axis_z, fucs, 1);
        plate->ucs = rucs;
        plate->SetThick(rib.nThick);
    }
    return 1;
}

// ---- plate body -------------------------------------------------------------------------------

bool GetNodeLinkJgs(CDesignContext& ctx, const CFootPlankDlg& dlg, std::vector<CJgPart*>& list)
{
    CTowerModule* module = ctx.tower.GetActiveModule();
    if (!module)
        return false;
    const uint32_t node = dlg.m_pFoot->baseNodeHandle;
    auto endsAtNode = [node](CJgPart* jg) {
        return jg->startNode && jg->endNode && (jg->startNode->handle == node || jg->endNode->handle == node);
    };
    for (CJgPart* jg = ctx.tower.Jg.GetFirst(); jg; jg = ctx.tower.Jg.GetNext()) {
        if ((jg->classFlags & 128) || jg->bentJgHandle > 0x20 || jg->groupJgHandle > 0x20)
            continue;
        if (endsAtNode(jg) && module->IsPartInModule(jg))
            list.push_back(jg);
    }
    for (CGroupJgPart* jg = ctx.tower.GroupJg.GetFirst(); jg; jg = ctx.tower.GroupJg.GetNext())
        if (endsAtNode(jg) && module->IsPartInModule(jg))
            list.push_back(jg);
    return true;
}

bool GetBaseJgs(CDesignContext& ctx, const CFootPlankDlg& dlg, CJgPart*& upper, CJgPart*& lower)
{
    (void)ctx;
    const CFootPlank* foot = dlg.m_pFoot;
    for (uint32_t h : { foot->baseJgHandle, foot->secondJgHandle }) {
        CJgPart* jg = FootBaseJg(h);
        f3dPoint v;
        bool atStart = false;
        if (!FootJgDirection(jg, foot->baseNodeHandle, v, atStart))
            continue;
        CJgPart*& slot = dot_prod(v, foot->ucs.axis_z) > 0 ? upper : lower;
        if (slot) {
            ShowMessage("两根基准角钢都处于同一侧,数据错误!");
            return false;
        }
        slot = jg;
    }
    if (!upper) {
        ShowMessage("底脚板基准角钢,数据错误!");
        return false;
    }
    return true;
}

void DesignJgOddment(CFootPlankDlg& dlg, CJgPart* jg)
{
    FOOT_JG_STRU& cur = dlg.m_curJg;
    const bool atStart = StartAtNode(jg, dlg.m_pFoot->baseNodeHandle);
    const f3dPoint e = atStart ? jg->GetStartPos() : jg->GetEndPos();
    const double w = cur.fWingWide;
    const f3dPoint x = e + cur.normX * w;
    const f3dPoint y = e + cur.normY * w;
    const f3dPoint zAxis = dlg.m_pFoot->ucs.axis_z;
    const double oz = cur.ptOrigin.z;
    const double lz = cur.lenVec.z;
    auto setOdd = [&](double v) { atStart ? jg->SetStartOddment(v) : jg->SetEndOddment(v); };
    if (dlg.m_bWeldJgToBase) {
        f3dPoint p1, p2, p3;
        Int3dlf(&p1, e, cur.lenVec, cur.ptOrigin, zAxis);
        Int3dlf(&p2, x, cur.lenVec, cur.ptOrigin, zAxis);
        Int3dlf(&p3, y, cur.lenVec, cur.ptOrigin, zAxis);
        const double d1 = std::trunc((p1 - e).mod());
        setOdd((oz - e.z) * lz > 0 ? d1 : -d1);
        double* cut = jg->cutAngle + (atStart ? 0 : 4);
        const double d2 = (p1 - p2).mod(), d3 = (p1 - p3).mod();
        if (d2 * d2 - w * w > 1e-6) {
            cut[0] = std::sqrt(d2 * d2 - w * w);
            cut[1] = w;
        }
        if (d3 * d3 - w * w > 1e-6) {
            cut[2] = std::sqrt(d3 * d3 - w * w);
            cut[3] = w;
        }
        return;
    }
    const double c = cur.nC;
    if (c <= 0) {
        setOdd(c);
        return;
    }
    if (std::fabs(lz) < 1e-9)
        throw CString("基准角钢与底板平行,不能设计底脚板!");
    if (cur.bUpper) {
        const double z = std::max(x.z, y.z);
        setOdd(-std::trunc((z - oz + c) / lz));
    } else {
        const double z = std::min(x.z, y.z);
        setOdd(-std::trunc((z - oz - c) / lz));
    }
}

void CalJgFootPrint(CFootPlankDlg& dlg, CJgPart* jg)
{
    FOOT_JG_STRU& cur = dlg.m_curJg;
    const UCS_STRU& fucs = dlg.m_pFoot->ucs;
    const bool atStart = StartAtNode(jg, dlg.m_pFoot->baseNodeHandle);
    const f3dPoint r = atStart ? jg->GetStartPos() : jg->GetEndPos();
    const double w = cur.fWingWide;
    auto below = [&](const f3dPoint& p) {
        f3dPoint q;
        if (Int3dlf(&q, p, cur.lenVec, cur.ptOrigin, fucs.axis_z) != 1)
            q = p;
        coord_trans(q, fucs, 0);
        return q;
    };
    f3dPoint yTip, xTip;
    const bool welded = FootJgShoeLink(*dlg.m_pFoot) == 1;
    if (welded && !IsGroup(jg)) {
        const f3dPoint nx = jg->GetWingNormX(), ny = jg->GetWingNormY();
        const double t = cur.fWingThick;
        const f3dPoint corners[6] = { r, r + cur.normY * w, r + cur.normY * w - ny * t, r - nx * t - ny * t,
            r + cur.normX * w - nx * t, r + cur.normX * w };
        for (int i = 0; i < 6; ++i)
            cur.ptWrapArr[i] = below(corners[i]);
        yTip = cur.ptWrapArr[1];
        xTip = cur.ptWrapArr[5];
    } else {
        f3dPoint r0 = r;
        if (IsGroup(jg)) {
            // The inner corner of the gap: the shoe plates stand in it, against the sub-angles'
            // legs half the gap off the combined angle's leg planes.
            const double t = HalfGroupGap(jg);
            if (t > 0 && t < w)
                r0 = r - jg->GetWingNormX() * t - jg->GetWingNormY() * t;
        }
        cur.ptWrapArr[0] = below(r0);
        cur.ptWrapArr[1] = below(r0 + cur.normY * w);
        cur.ptWrapArr[2] = below(r0 + cur.normX * w);
        yTip = cur.ptWrapArr[1];
        xTip = cur.ptWrapArr[2];
    }
    const double half = dlg.m_nBaseWidth / 2.0;
    f3dPoint nxFoot = cur.normX;
    vector_trans(nxFoot, fucs, 0);
    const bool xAlongY = std::fabs(nxFoot.y) > 0.707;
    const f3dPoint o = cur.ptWrapArr[0];
    auto meet = [&](const f3dPoint& tip, bool onX, double side) {
        const f2dLine a(f2dPoint(o.x, o.y), f2dPoint(tip.x, tip.y));
        const f2dLine b = onX ? f2dLine(f2dPoint(side, -1), f2dPoint(side, 1)) : f2dLine(f2dPoint(-1, side), f2dPoint(1, side));
        double x = 0, y = 0;
        Int2dpl(a, b, x, y);
        return f3dPoint(x, y, 0);
    };
    const f3dPoint& lineX = xAlongY ? yTip : xTip; // the leg running along the foot's X axis
    const f3dPoint& lineY = xAlongY ? xTip : yTip;
    cur.ptBaseArr[0] = meet(lineX, true, half);
    cur.ptBaseArr[1] = meet(lineX, true, -half);
    cur.ptBaseArr[2] = meet(lineY, false, half);
    cur.ptBaseArr[3] = meet(lineY, false, -half);
}

bool DesignPlankBody(CDesignContext& ctx, CFootPlankDlg& dlg)
{
    for (int i = 0; i < 4; ++i)
        dlg.m_pUpShoePlank[i] = dlg.m_pDownShoePlank[i] = nullptr;
    std::vector<CJgPart*> list;
    if (!GetNodeLinkJgs(ctx, dlg, list))
        return false;
    CJgPart* upper = nullptr;
    CJgPart* lower = nullptr;
    if (!GetBaseJgs(ctx, dlg, upper, lower))
        return false;
    CFootPlank* foot = dlg.m_pFoot;
    try {
        for (uint32_t h : { foot->baseJgHandle, foot->secondJgHandle }) {
            FOOT_JG_STRU& cur = dlg.m_curJg;
            cur.ptOrigin = foot->ucs.origin;
            CJgPart* jg = nullptr;
            if (upper && upper->handle == h) {
                jg = upper;
                cur.nC = dlg.m_nUpC;
                cur.bUpper = 1;
            } else if (lower && lower->handle == h) {
                jg = lower;
                cur.nC = dlg.m_nDownC;
                cur.bUpper = 0;
                cur.ptOrigin.z += dlg.m_nBaseThick;
            } else {
                continue;
            }
            cur.lenVec = StartAtNode(jg, foot->baseNodeHandle) ? jg->GetStartPos() - jg->GetEndPos()
                                                               : jg->GetEndPos() - jg->GetStartPos();
            cur.lenVec.normalize();
            cur.fWingWide = jg->wingWide;
            cur.fWingThick = jg->wingThick;
            cur.normX = jg->GetWingVecX();
            cur.normY = jg->GetWingVecY();
            DesignJgOddment(dlg, jg);
            CalJgFootPrint(dlg, jg);
            for (f3dPoint& p : cur.ptBaseArr)
                p.z = foot->ucs.origin.z - cur.ptOrigin.z;
            CreateShoePlanks(ctx, dlg, jg);
            if (FootJgShoeLink(*foot) == 0)
                LayShoePlankLs(ctx, dlg, jg);
        }
        DesignJgEndLs(ctx, dlg, list, upper, lower);
    } catch (const CString& text) {
        ShowMessage(text);
        return false;
    } catch (const char* text) {
        ShowMessage(text);
        return false;
    }
    for (CPlankPart* p : dlg.m_pUpShoePlank)
        if (p)
            p->material = dlg.m_cShoeMaterial ? dlg.m_cShoeMaterial : 'H';
    for (CPlankPart* p : dlg.m_pDownShoePlank)
        if (p)
            p->material = dlg.m_cShoeMaterial ? dlg.m_cShoeMaterial : 'H';
    return true;
}

// ---- shoe plates ------------------------------------------------------------------------------

void CreateShoePlanks(CDesignContext& ctx, CFootPlankDlg& dlg, CJgPart* jg)
{
    CFootPlank* foot = dlg.m_pFoot;
    const UCS_STRU& fucs = foot->ucs;
    FOOT_JG_STRU& cur = dlg.m_curJg;
    const bool upper = cur.bUpper != 0;
    const bool atStart = StartAtNode(jg, foot->baseNodeHandle);
    const double t = upper ? dlg.m_nUpShoeThick : dlg.m_nDownShoeThick;
    const double odd = atStart ? jg->startOddment : jg->endOddment;
    f3dPoint r = atStart ? jg->GetStartPos() : jg->GetEndPos();
    const bool group = IsGroup(jg);
    // On a combined angle the plates lie in the gap with their undersides on the sub-angles' legs:
    // half the gap (not half the plate) below the combined angle's leg planes.
    const double h = group ? HalfGroupGap(jg) : 0;
    if (group && h > 0 && h < cur.fWingWide)
        r = r - jg->GetWingNormX() * h - jg->GetWingNormY() * h;
    const CJgEndLinkPara& link = atStart ? jg->startLink : jg->endLink;
    const bool welded = FootJgShoeLink(*foot) == 1;

    const f3dPoint nX = jg->GetWingNormX(), nY = jg->GetWingNormY();
    const bool yLegAlongX = std::fabs(dot_prod(nY, fucs.axis_x)) < std::fabs(dot_prod(nX, fucs.axis_x));
    const f3dPoint dirLX = yLegAlongX ? cur.normY : cur.normX, nLX = yLegAlongX ? nY : nX;
    const f3dPoint dirLY = yLegAlongX ? cur.normX : cur.normY, nLY = yLegAlongX ? nX : nY;
    const double w = cur.fWingWide;
    const double a = upper ? dlg.m_nA : -dlg.m_nA;
    const double b = dlg.m_nB + (group ? w : 0);
    const int side = upper ? 0 : 4;
    const char* const* no = nullptr;
    (void)no;

    auto makePlate = [&](const char* partNo, const f3dPoint& z, const f3dPoint& x) {
        CPlankPart* p = foot->AppendPlank();
        SetPartNo(p, partNo);
        p->SetThick(static_cast<int>(t));
        p->ucs.axis_z = z;
        p->ucs.axis_x = x;
        p->ucs.axis_y = cross_prod(z, x);
        p->ucs.origin = welded ? r - z * t : r;
        return p;
    };
    const bool xWhole = !welded && dlg.m_iCutShoeAxis == 1;
    const bool yWhole = !welded && dlg.m_iCutShoeAxis == 0;
    CPlankPart* xFront = xWhole ? nullptr : makePlate(dlg.m_sShoePartNo[side + 0], nLX, dirLX);
    CPlankPart* xBack = makePlate(dlg.m_sShoePartNo[side + 2], nLX, dirLX);
    CPlankPart* yFront = yWhole ? nullptr : makePlate(dlg.m_sShoePartNo[side + 1], nLY, dirLY * -1);
    CPlankPart* yBack = makePlate(dlg.m_sShoePartNo[side + 3], nLY, dirLY * -1);

    double len = 400;
    if (welded && !group) {
        CString value = "400";
        const char* prompt = upper ? "输入上侧基准材角钢楞线的钢板包容长度" : "输入下侧基准材角钢楞线的钢板包容长度";
        if (std::optional<CString> typed = InputText(prompt, value)) {
            const int v = std::atoi(typed->Str().c_str());
            if (v > 0)
                len = v;
        }
    } else {
        LsSpace space {};
        if (!GetLsSpace(space, link.lsDiameter))
            Throw("找不到M%d螺栓的间距数据!", link.lsDiameter);
        len = CalLsGroupLen(link.lsDiameter, link.lsCount, link.lsRows);
        if (link.lsRows == 1)
            len += space.singleRowSpace / 2;
    }
    const f3dPoint q = r + cur.lenVec * (odd - len);
    const f3dPoint w0 = ToWorld(cur.ptWrapArr[0], fucs);
    f3dPoint bp[4];
    for (int i = 0; i < 4; ++i)
        bp[i] = ToWorld(cur.ptBaseArr[i], fucs);
    auto outline = [](CPlankPart* p, std::initializer_list<f3dPoint> pts) {
        for (const f3dPoint& v : pts)
            AppendVertex(p, v);
    };
    if (welded && !group) {
        const f3dPoint xx = xBack->ucs.axis_x, yx = yBack->ucs.axis_x;
        auto onPlane = [&](const f3dPoint& p) {
            f3dPoint out = p;
            Int3dlf(&out, p, cur.lenVec, fucs.origin, fucs.axis_z);
            return out;
        };
        outline(xFront, { w0, q, q - xx * b, bp[1] + xFront->ucs.axis_y * dlg.m_nA, bp[1] });
        outline(xBack, { onPlane(r + xx * w), bp[0], q + xx * w });
        outline(yFront, { w0, bp[3], bp[3] + yFront->ucs.axis_y * dlg.m_nA, q + yx * b, q });
        outline(yBack, { onPlane(r - yx * w), q - yx * w, bp[2] });
    } else {
        const f3dPoint xx = xBack->ucs.axis_x, xy = xBack->ucs.axis_y;
        const f3dPoint yx = yBack->ucs.axis_x, yy = yBack->ucs.axis_y;
        if (xFront) {
            outline(xFront, { w0 - xx * t, q - xx * t, q - xx * (t + b), bp[1] + xy * a, bp[1] });
            outline(xBack, { w0, bp[0], q + xx * w, q });
        } else {
            outline(xBack, { bp[1] + xy * a, bp[1], bp[0], q + xx * w, q - xx * b });
        }
        if (yFront) {
            outline(yFront, { w0 + yx * t, bp[3], bp[3] + yy * a, q + yx * b, q + yx * t });
            outline(yBack, { bp[2], w0, q, q - yx * w });
        } else {
            outline(yBack, { bp[3], bp[3] + yy * a, q + yx * b, q - yx * w, bp[2] });
        }
    }
    // A front piece's listed corners need not run round it in order nor be convex: the outline
    // clean-up of the plate designer sorts them and drops what would make it concave. Back
    // pieces and whole plates keep their corners as listed.
    for (CPlankPart* front : { xFront, yFront }) {
        if (!front)
            continue;
        CPlankDesigner designer(ctx);
        designer.plank = front;
        designer.DesignProfile();
    }
    CPlankPart** arr = upper ? dlg.m_pUpShoePlank : dlg.m_pDownShoePlank;
    arr[0] = xFront;
    arr[1] = xBack;
    arr[2] = yFront;
    arr[3] = yBack;
}

// ---- shoe-plate bolts -------------------------------------------------------------------------

namespace {

// The sub-angle other than m with a leg against m's leg of normal n at the gauge point p: its
// normal opposite, p over its width.
CJgPart* BackToBackLeg(const std::vector<CJgPart*>& subs, const CJgPart* m, const f3dPoint& p, const f3dPoint& n)
{
    for (CJgPart* s : subs) {
        if (s == m)
            continue;
        for (int leg = 0; leg < 2; ++leg) {
            const f3dPoint sn = leg == 0 ? s->GetWingNormX() : s->GetWingNormY();
            const f3dPoint sv = leg == 0 ? s->GetWingVecX() : s->GetWingVecY();
            const double along = (p - s->GetStartPos()) * sv;
            if (sn * n < -0.99 && along > 0 && along < s->GetWidth())
                return s;
        }
    }
    return nullptr;
}

} // namespace

void LayShoePlankLs(CDesignContext& ctx, CFootPlankDlg& dlg, CJgPart* jg)
{
    CFootPlank* foot = dlg.m_pFoot;
    const FOOT_JG_STRU& cur = dlg.m_curJg;
    const bool upper = cur.bUpper != 0;
    const int layout = upper ? cur.iUpLsLayout : cur.iDownLsLayout;
    const double t = upper ? dlg.m_nUpShoeThick : dlg.m_nDownShoeThick;
    const bool atStart = StartAtNode(jg, foot->baseNodeHandle);
    const CJgEndLinkPara& baseLink = atStart ? jg->startLink : jg->endLink;
    const int d = baseLink.lsDiameter;
    LsSpace space {};
    if (!GetLsSpace(space, d))
        Throw("找不到M%d螺栓的间距数据!", d);

    // A cross combined angle stands its sub-angles back to back in pairs, the shoe plate between:
    // a bolt through a leg of the first or the third sub-angle passes the second or the fourth.
    std::vector<CJgPart*> units;
    std::vector<CJgPart*> subs;
    bool cross = false;
    if (IsGroup(jg)) {
        auto* group = static_cast<CGroupJgPart*>(jg);
        if (group->groupStyle == 1)
            throw CString("系统暂时不支持这种形式的底牛蹄板!");
        cross = group->groupStyle != 0;
        for (int i = 0; i < (cross ? 4 : 2); ++i) {
            CJgPart* sub = ctx.tower.Jg.FromHandle(jg->sonJgHandle[i]);
            if (!sub)
                throw CString("组合角钢的子角钢缺失,不能设计底脚板!");
            subs.push_back(sub);
        }
        units = { subs[0], subs[cross ? 2 : 1] };
    } else {
        units.push_back(jg);
    }
    CPlankPart** plates = upper ? dlg.m_pUpShoePlank : dlg.m_pDownShoePlank;
    for (size_t u = 0; u < units.size(); ++u) {
        CJgPart* m = units[u];
        JgZhunJu zj {};
        if (!GetJgZhunJu(zj, cur.fWingWide))
            Throw("找不到肢宽%d的角钢准距数据!", static_cast<int>(cur.fWingWide));
        JgZhunJu gx = zj, gy = zj;
        if (m->useOwnGauge) {
            gx = { m->gaugeX[0], m->gaugeX[1], m->gaugeX[2], m->gaugeX[3] };
            gy = { m->gaugeY[0], m->gaugeY[1], m->gaugeY[2], m->gaugeY[3] };
        }
        const double grip = t + cur.fWingThick * (cross ? 2 : 1);
        CLsPart tempX;
        if (!SelLsGuiGeByL0(&tempX, d, grip))
            Throw("找不到M%dX%d规格的螺栓!", d, static_cast<int>(grip));
        tempX.throughThick = grip;
        const bool mAtStart = StartAtNode(m, foot->baseNodeHandle) || (m != jg && atStart);
        const double odd = mAtStart ? m->startOddment : m->endOddment;
        double g = m == jg && !mAtStart ? space.endSpace - odd : space.endSpace - std::trunc(odd);
        const CJgEndLinkPara& link = mAtStart ? m->startLink : m->endLink;
        const int n = link.lsCount, rows = link.lsRows;
        const f3dPoint ridge = mAtStart ? m->GetStartPos() : m->GetEndPos();
        const f3dPoint nx = m->GetWingNormX(), ny = m->GetWingNormY();
        const f3dPoint vx = m == jg ? cur.normX : m->GetWingVecX();
        const f3dPoint vy = m == jg ? cur.normY : m->GetWingVecY();
        const bool xToX = std::fabs(dot_prod(nx, foot->ucs.axis_y)) > std::fabs(dot_prod(ny, foot->ucs.axis_y));
        auto plateFor = [&](bool xLeg) {
            const bool xAxis = xLeg == xToX;
            const int back = xAxis ? 1 : 3, front = xAxis ? 0 : 2;
            if (u == 0)
                return plates[back];
            return plates[front] ? plates[front] : plates[back];
        };
        auto lay = [&](bool xLeg, double dist, double gauge, int ray) {
            CLsPart* bolt = ctx.tower.Ls.Add(true);
            bolt->CopyProperty(tempX);
            const f3dPoint norm = xLeg ? nx : ny;
            bolt->SetWorkNorm(norm);
            const f3dPoint p = ridge - cur.lenVec * dist + (xLeg ? vx : vy) * gauge;
            bolt->SetBasePoint(p - norm * cur.fWingThick);
            bolt->EditPosDesign().posStyle = 2;
            bolt->EditPosDesign().datumJg1Handle = m->handle;
            bolt->EditPosDesign().direction = mAtStart ? 0 : 1;
            bolt->EditPosDesign().offsetWing = xLeg ? 0 : 1;
            bolt->EditPosDesign().wingOffset = gauge;
            bolt->EditPosDesign().lenOffset = odd + dist;
            bolt->EditPosDesign().normOffset = -cur.fWingThick;
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(m->handle);
            bolt->EditNormDesign().norm_wing = xLeg ? 0 : 1;
            bolt->EditNormDesign().direction = 0;
            if (ray)
                bolt->rayNoWord = NumToBit(ray);
            mAtStart ? m->AppendStartLsRef(bolt->GetLsRef(0), 1) : m->AppendEndLsRef(bolt->GetLsRef(0), 1);
            if (CJgPart* partner = BackToBackLeg(subs, m, p, norm))
                mAtStart ? partner->AppendStartLsRef(bolt->GetLsRef(0), 1) : partner->AppendEndLsRef(bolt->GetLsRef(0), 1);
            if (CPlankPart* plate = plateFor(xLeg))
                plate->AppendLsRef(bolt->GetLsRef(1), 1); // the shoe plate counts the bolt
        };
        for (int i = 0; i < n; ++i) {
            if (rows == 1) {
                const double half = space.singleRowSpace / 2;
                lay(true, layout == 0 ? g + half : g, gx.g, 0);
                lay(false, layout == 0 ? g : g + half, gy.g, 0);
                g += space.singleRowSpace;
            } else {
                const bool even = (i % 2 == 0) == (layout == 0);
                lay(true, g, even ? gx.g1 : gx.g2, even ? 2 : 3);
                lay(false, g, even ? gy.g2 : gy.g1, even ? 3 : 2);
                g += space.doubleRowSpace / 2;
            }
        }
    }
    jg->SetModified();
}

// ---- the other angles at the foot -------------------------------------------------------------

namespace {

constexpr double kOddmentLimit = 1000;

// The point of line a0 + s ua nearest the line c0 + t uc (directions unit): where two gauge lines
// of one leg plane cross, dropped onto the first.
f3dPoint GaugeCrossOnFirst(const f3dPoint& a0, const f3dPoint& ua, const f3dPoint& c0, const f3dPoint& uc)
{
    const double b = dot_prod(ua, uc);
    const f3dPoint w = a0 - c0;
    const double denom = 1 - b * b;
    const double s = std::fabs(denom) < 1e-12 ? 0 : (b * dot_prod(uc, w) - dot_prod(ua, w)) / denom;
    return a0 + ua * s;
}

f3dPoint Unit(f3dPoint v)
{
    v.normalize();
    return v;
}

} // namespace

bool DesignJgEndLs(CDesignContext& ctx, CFootPlankDlg& dlg, std::vector<CJgPart*>& list, CJgPart* upper, CJgPart* lower)
{
    CFootPlank* foot = dlg.m_pFoot;
    if (!foot)
        return true;
    const UCS_STRU& fucs = foot->ucs;
    const uint32_t nodeHandle = foot->baseNodeHandle;
    const bool welded = FootJgShoeLink(*foot) == 1;
    for (CJgPart* ray : list) {
        // 1. Which base angle the ray angle leans on, if any.
        if (!ray || ray->handle == foot->baseJgHandle || ray->handle == foot->secondJgHandle)
            continue;
        if (ray->GetLayerChar(1)[0] == 'H')
            continue;
        const bool atStart = StartAtNode(ray, nodeHandle);
        const f3dPoint dir = Unit(atStart ? ray->GetEndPos() - ray->GetStartPos() : ray->GetStartPos() - ray->GetEndPos());
        const double dz = dot_prod(dir, fucs.axis_z);
        CJgPart* base = dz > 0.03 ? upper : dz < -0.03 ? lower : nullptr;
        if (!base)
            continue;
        const bool onUpper = base == upper;

        // 2. Work normal, legs, the shoe plate and its thickness.
        ctx.view.ClearSelection();
        f3dPoint n;
        CalWorkWingNorm(base, ray, &n);
        n.normalize();
        int rayWing = 0, baseWing = 0;
        const bool aligned = JudgeWorkWing(ray, n, &rayWing) != 0;
        JudgeWorkWing(base, n, &baseWing);
        CPlankPart** shoes = onUpper ? dlg.m_pUpShoePlank : dlg.m_pDownShoePlank;
        const bool onXShoe = std::fabs(dot_prod(n, fucs.axis_y)) > std::fabs(dot_prod(n, fucs.axis_x));
        CPlankPart* shoe = shoes[onXShoe ? 1 : 3];
        const double t = onUpper ? dlg.m_nUpShoeThick : dlg.m_nDownShoeThick;
        ctx.view.SetEntitySelected(ray->handle, 1);

        // 3. Off the shoe plate's face.
        CJgPosPara& para = atStart ? ray->EditStartPosPara() : ray->EditEndPosPara();
        // The plate's underside along n from the base angle's leg plane: on its outer face (bolted)
        // or a plate's thickness below it (welded), on a combined angle half the gap lower, where
        // its shoe plates stand in the gap.
        const double underside = (welded ? -t : 0) - HalfGroupGap(base);
        const double offset = aligned ? underside : -(underside + t);
        if (rayWing == 0) {
            para.offsetXStyle = 4;
            para.offsetXDist = offset;
        } else {
            para.offsetYStyle = 4;
            para.offsetYDist = offset;
        }
        ray->ClearCalFlags();
        atStart ? ray->CalStartPos() : ray->CalEndPos();
        ray->SetModified();
        LayOtherEndAlike(ctx.tower, *ray, atStart, rayWing, offset, HalfGroupGap(base), nullptr);

        // 4. Gauges.
        JgZhunJu zj {};
        GetJgZhunJu(zj, ray->wingWide);
        int32_t g[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
        if (ray->useOwnGauge)
            std::copy_n(rayWing == 0 ? ray->gaugeX : ray->gaugeY, 4, g);

        // 5. End parameters, on a copy of the end's connection record.
        CJgEndLinkPara link = atStart ? ray->startLink : ray->endLink;
        // A single row keeps its bolts' rolled-edge distance on the ray's leg.
        if (link.lsRows <= 1)
            if (const int fitted = GaugeKeepingTheRolledEdge(ray, g[0], link.lsDiameter); fitted > 0)
                g[0] = fitted;
        LsSpace space {};
        GetLsSpace(space, link.lsDiameter);
        const int recordEndSpace = space.endSpace;
        CJgEndParaDlg para5;
        para5.m_sLsDiameter.Format("%d", link.lsDiameter);
        para5.m_iLsRows = link.lsRows - 1;
        para5.m_nG = g[0];
        para5.m_nG1 = g[1];
        para5.m_nG2 = g[2];
        para5.m_sJgGuiGe.Format("L%.0fX%.0f", ray->wingWide, ray->wingThick);
        para5.m_nEndSpace = space.endSpace;
        para5.m_nOuterHoleGap = GetLsEdgeSpace(link.lsDiameter);
        para5.m_nLsCount = link.lsCount;
        para5.m_nLsSpace = link.lsRows == 1 ? space.singleRowSpace : space.doubleRowSpace;
        para5.m_bSymmetric = 0;
        if (RunDialog(para5) != IDOK)
            return false;
        link.lsDiameter = std::atoi(para5.m_sLsDiameter.Str().c_str());
        link.lsRows = para5.m_iLsRows + 1;
        link.lsCount = para5.m_nLsCount;
        const int endSpace = para5.m_nEndSpace;
        const int spacing = para5.m_nLsSpace;
        g[0] = para5.m_nG;
        g[1] = para5.m_nG1;
        g[2] = para5.m_nG2;

        // 6. Template bolt and item.
        CLsPart temp;
        temp.SetWorkNorm(n);
        const double depth = aligned ? -ray->wingThick : -t;
        const int grip = static_cast<int>(ray->wingThick) + static_cast<int>(t);
        if (!SelLsGuiGeByL0(&temp, link.lsDiameter, grip))
            Throw("系统螺栓库中找不到与M%dX%d相匹配的螺栓", link.lsDiameter, grip);
        LsPosItem tempItem;
        std::snprintf(tempItem.size, sizeof tempItem.size, "%sM%dX%.0f", temp.grade, temp.diameter, temp.validLen);
        tempItem.posMode = 0;
        tempItem.gripThick = grip;
        tempItem.depthOffset = depth;
        tempItem.wingPos = g[0];
        tempItem.rayNo = 8;
        tempItem.datumLsFlag = 0;

        // 7. Back off from the base angle.
        auto setOdd = [&](double v) { atStart ? ray->SetStartOddment(v) : ray->SetEndOddment(v); };
        double odd = para5.m_bFirstLsOnBase ? endSpace + 5 : 5;
        setOdd(odd);
        do {
            odd -= 5;
            if (std::fabs(odd) > kOddmentLimit)
                throw CString("正负头超出极限，设计失败");
            setOdd(odd);
        } while (BuildJgSegBody(base, baseWing, ray, atStart ? 1 : 0, ctx.settings.vertexGap));

        // 8. The proposal.
        std::vector<LsPosItem> proposal;
        double p = endSpace;
        for (int i = 0; i < link.lsCount; ++i) {
            LsPosItem item = tempItem;
            if (link.lsRows == 2) {
                const bool onG1 = (i % 2 == 0) == (para5.m_iArrange == 0);
                item.wingPos = onG1 ? g[1] : g[2];
                item.rayNo = onG1 ? tempItem.rayNo : tempItem.rayNo + 1;
                item.lenPos = p;
                p += spacing / 2.0;
            } else {
                if (i == 0 && para5.m_iArrange == 1)
                    p += spacing / 2.0;
                item.lenPos = p;
                p += spacing;
            }
            proposal.push_back(item);
        }

        // 9. The user edits the bolts.
        CJgOddLsDlg odd9;
        odd9.m_nG = g[0];
        odd9.m_nG1 = g[1];
        odd9.m_nG2 = g[2];
        odd9.m_fOddment = atStart ? ray->startOddment : ray->endOddment;
        odd9.m_sJgGuiGe = para5.m_sJgGuiGe;
        odd9.m_lsList = proposal;
        odd9.m_nStdWidth = odd9.m_nBerSideWidth = odd9.m_nWingSideWidth = recordEndSpace;
        if (RunDialog(odd9) != IDOK)
            return false;
        const double O = odd9.m_fOddment;
        setOdd(O);

        // 10. The bolts.
        const f3dPoint E = atStart ? ray->GetStartPos() : ray->GetEndPos();
        const f3dPoint a = dir;
        const f3dPoint w = rayWing == 0 ? ray->GetWingVecX() : ray->GetWingVecY();
        const f3dPoint rayNorm = rayWing == 0 ? ray->GetWingNormX() : ray->GetWingNormY();
        const f3dPoint baseVec = baseWing == 0 ? base->GetWingVecX() : base->GetWingVecY();
        const f3dPoint baseNorm = baseWing == 0 ? base->GetWingNormX() : base->GetWingNormY();
        const bool baseAtStart = StartAtNode(base, nodeHandle);
        double maxLen = 0, minLat = ray->wingWide, maxLat = 0;
        for (LsPosItem& item : odd9.m_lsList) {
            const int mode = item.posMode == 0 ? 0 : 1;
            f3dPoint pt;
            if (mode == 0) {
                pt = E + a * (item.lenPos - O) + w * item.wingPos + n * item.depthOffset;
            } else {
                const f3dPoint ub = Unit(base->GetEndPos() - base->GetStartPos());
                const f3dPoint ur = Unit(ray->GetEndPos() - ray->GetStartPos());
                pt = GaugeCrossOnFirst(base->GetStartPos() + baseVec * item.lenPos, ub, ray->GetStartPos() + w * item.wingPos, ur)
                    + n * item.depthOffset;
            }
            temp.SetBasePoint(pt);
            temp.throughThick = item.gripThick;
            temp.rayNoWord = NumToBit(item.rayNo);
            ParseLsGuiGeStr(item.size, &temp);
            CLsPart* bolt = ctx.tower.Ls.Add(true);
            bolt->CopyProperty(temp);
            CLsPosPara& pos = bolt->EditPosDesign();
            if (mode == 0) {
                pos.posStyle = LS_POS_JG_END;
                pos.datumJg1Handle = ray->handle;
                pos.offsetWing = rayWing;
                pos.direction = atStart ? 0 : 1;
                pos.gauge1 = pos.wingOffset = static_cast<int>(item.wingPos);
                pos.lenOffset = static_cast<int>(item.lenPos);
                bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(ray->handle);
                bolt->EditNormDesign().norm_wing = rayWing;
                bolt->EditNormDesign().direction = dot_prod(n, rayNorm) > 0 ? 0 : 1;
            } else {
                pos.posStyle = LS_POS_JG_CROSS;
                pos.datumJg1Handle = base->handle;
                pos.datumJg2Handle = ray->handle;
                pos.datumNodeHandle = nodeHandle;
                pos.gauge1 = static_cast<int>(item.lenPos);
                pos.gauge2 = static_cast<int>(item.wingPos);
                pos.direction = atStart ? 0 : 1;
                bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(base->handle);
                bolt->EditNormDesign().norm_wing = baseWing;
                bolt->EditNormDesign().direction = dot_prod(n, baseNorm) > 0 ? 0 : 1;
            }
            pos.normOffset = item.depthOffset;

            if (shoe)
                shoe->AppendLsRef(bolt->GetLsRef(1), 1);
            auto refRay = [&] {
                atStart ? ray->AppendStartLsRef(bolt->GetLsRef(0), 1) : ray->AppendEndLsRef(bolt->GetLsRef(0), 1);
            };
            auto refBase = [&] {
                if (!base->IsLsInWing(bolt))
                    return;
                baseAtStart ? base->AppendStartLsRef(bolt->GetLsRef(0), 1) : base->AppendEndLsRef(bolt->GetLsRef(0), 1);
                bolt->gasket = DIANQUAN_STRU();
            };
            if (mode == 0) {
                refRay();
                refBase();
            } else {
                refBase();
                if (item.wingPos >= 0 && item.wingPos <= ray->wingWide)
                    refRay();
                // Where the bolt came to lie, measured on the ray angle.
                const f3dPoint rs = ray->GetStartPos(), re = ray->GetEndPos();
                item.wingPos = DistOf3dPtLine(bolt->basePos, rs, re, 1e-9);
                const f3dPoint ridge = Unit(re - rs);
                const f3dPoint onRidge = rs + ridge * dot_prod(bolt->basePos - rs, ridge);
                item.lenPos = O + dot_prod(onRidge - E, a);
            }
            maxLen = std::max(maxLen, item.lenPos);
            minLat = std::min(minLat, item.wingPos);
            maxLat = std::max(maxLat, item.wingPos);
        }
        ray->SetModified();
        base->SetModified();

        // 11. The shoe plate grows to take the bolts.
        if (shoe) {
            const double e = recordEndSpace;
            AppendVertex(shoe, E + a * (e + maxLen - O) + w * (minLat - e));
            AppendVertex(shoe, E + a * (e + maxLen - O) + w * (maxLat + e));
            CPlankDesigner designer(ctx);
            designer.plank = shoe;
            designer.DesignProfile();
        }
    }
    return true;
}
