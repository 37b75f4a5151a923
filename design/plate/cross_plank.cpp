// The cross plate between two angles crossing at a node: its thickness is the gap between the two
// working legs, bolt pairs pass each crossing angle on both sides of the other, one central bolt
// passes both, and up to four further angles ending at the node in the plane join it as rays.
// Also the turn of a normal towards the viewer that the bent faces use as well.
#include "design/plate/plank_designer.h"

#include "dialogs/plate/plate_design_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/base/utilities.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The cross plate dialog keeps the values last confirmed for the whole run.
CDesCrossLjbDlg& CrossDlg()
{
    static CDesCrossLjbDlg dlg;
    return dlg;
}

f3dPoint WingVecOf(const CJgPart* jg, int wing)
{
    return wing == 0 ? jg->GetWingVecX() : jg->GetWingVecY();
}

bool IsMaxAbs(double v, double a, double b, double c)
{
    const double m = std::fabs(v) + 1e-9;
    return m >= std::fabs(a) && m >= std::fabs(b) && m >= std::fabs(c);
}

// The point of jg's ridge line nearest p.
f3dPoint RidgeNear(const CJgPart* jg, const f3dPoint& p)
{
    f3dPoint foot;
    SnapPerp(&foot, jg->GetStartPos(), jg->GetEndPos(), p, nullptr);
    return foot;
}

// Where the leg of jg with the normal legNorm lies along the direction n, measured from the point
// from, at the ridge nearest it (an angle moved out at one end more than at the other leans: it is
// measured where the plate is): its outer face holds the ridge line, its material lies behind the
// face, against the normal.
std::pair<double, double> LegSpan(const CJgPart* jg, const f3dPoint& legNorm, const f3dPoint& n, const f3dPoint& from)
{
    const double ridge = (RidgeNear(jg, from) - from) * n;
    const double t = jg->GetThick();
    return legNorm * n > 0 ? std::pair { ridge - t, ridge } : std::pair { ridge, ridge + t };
}

// The ridge offset that lays the connected end of a ray's working leg against the cross plate: a
// leg whose normal points along the plate's normal lies under the plate (its outer face on the
// origin's plane), a leg facing the other way on the plate's top face. The ridge is found where it
// lies with no offset, so the offset holds wherever the ray's end is based (the crossing's ridge
// plane is not the plate's face).
double CrossRayBerOffset(CJgPart* ray, bool start, int wing, const UCS_STRU& ucs, double thick)
{
    CJgPosPara& para = start ? ray->EditStartPosPara() : ray->EditEndPosPara();
    const CJgPosPara was = para;
    const f3dPoint pos = start ? ray->GetStartPos() : ray->GetEndPos();
    if (wing == 0) {
        para.offsetXStyle = 4;
        para.offsetXDist = 0;
    } else {
        para.offsetYStyle = 4;
        para.offsetYDist = 0;
    }
    ray->ClearCalFlags();
    if (start)
        ray->CalStartPos();
    else
        ray->CalEndPos();
    const f3dPoint bare = start ? ray->GetStartPos() : ray->GetEndPos();
    para = was;
    if (start)
        ray->SetStartPos(pos);
    else
        ray->SetEndPos(pos);
    ray->ClearCalFlags();
    const double c = (wing == 0 ? ray->normX : ray->normY) * ucs.axis_z;
    if (std::fabs(c) < 1e-6)
        return 0;
    const double target = c > 0 ? 0 : thick;
    return (target - (bare - ucs.origin) * ucs.axis_z) / c;
}

} // namespace

void GetCrossPlaneRayJgs(CTower& tower, CNode* node, f3dPoint norm, std::vector<CJgPart*>& list)
{
    normalize(norm);
    int found = 0;
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
        if (jg->classFlags != 1 || !jg->startNode || !jg->endNode)
            continue;
        if (jg->startNode->handle != node->handle && jg->endNode->handle != node->handle)
            continue;
        f3dPoint axis = jg->endNode->pos - jg->startNode->pos;
        normalize(axis);
        if (std::fabs(axis * norm) > 1e-9)
            continue;
        if (++found > 4)
            throw "选中了过多的角钢,系统暂不支持这种形式的连接设计";
        list.push_back(jg);
    }
}

void CPlankDesigner::AdjustNormToView(f3dPoint& v) const
{
    f3dPoint n = v;
    normalize(n);
    bool negate = false;
    switch (viewType) {
    case 1:
        negate = n.y < 0;
        break;
    case 2:
        negate = n.y > 0;
        break;
    case 3:
        negate = n.x > 0;
        break;
    case 4:
        negate = n.x < 0;
        break;
    case 5:
        negate = n * ctx.view.GetViewAxisZ() < 0;
        break;
    default:
        break;
    }
    if (negate)
        v = v * -1.0;
}

int CPlankDesigner::DesignCrossPlank()
{
    CTower& tower = ctx.tower;
    CNode* node = tower.Node.FromHandle(plank->datumNodeHandle);
    if (!node)
        return 0;
    if (node->attachType != NODE_ATTACH_CROSS) {
        ShowMessage("选中的不是塔材交叉点,操作无效");
        return 0;
    }
    try {
        if (node->linkRec.plankHandle[0] > kFirstHandle)
            throw "此节点已设计,操作无效";
        plank->faceCount = 1;
        ctx.view.SetEntitySelected(node->handle, 1);
        plank->datumNodeHandle = node->handle;
        datumNode = node;
        CJgPart* jg1 = tower.Jg.FromHandle(node->attachJg[0]);
        CJgPart* jg2 = tower.Jg.FromHandle(node->attachJg[1]);
        if (!jg1 || !jg2 || !jg1->startNode || !jg1->endNode || !jg2->startNode || !jg2->endNode)
            throw "交叉点依附角钢已丢失!";
        datumJg = jg1;
        const f3dPoint norm = (jg1->startNode->pos - jg1->endNode->pos) ^ (jg2->startNode->pos - jg2->endNode->pos);
        std::vector<CJgPart*>& face1 = faceJgList[0];
        face1.clear();
        GetCrossPlaneRayJgs(tower, node, norm, face1);
        const std::vector<CJgPart*> rays(face1.begin(), face1.end());
        face1.push_back(jg1);
        face1.push_back(jg2);
        if (jg2->GetWidth() > jg1->GetWidth())
            datumJg = jg2;
        CJgPart* other = datumJg == jg1 ? jg2 : jg1;

        // Every angle the design may change is saved before the first change.
        allJgList = face1;
        SaveJgSnapshots();

        const CJgPart* d = datumJg;
        const double a = d->normX * other->normX, b = d->normX * other->normY;
        const double c = d->normY * other->normX, e = d->normY * other->normY;
        double decide = 0;
        int wing = 0, otherWing = 0;
        if (IsMaxAbs(a, b, c, e))
            decide = a;
        else if (IsMaxAbs(b, a, c, e)) {
            decide = b;
            otherWing = 1;
        } else if (IsMaxAbs(c, a, b, e)) {
            decide = c;
            wing = 1;
        } else {
            decide = e;
            wing = 1;
            otherWing = 1;
        }
        UCS_STRU& ucs = plank->ucs;
        ucs.axis_z = (wing == 0 ? d->normX : d->normY) * -1.0;
        if (decide > 0)
            throw "交叉材角钢相互干涉，请利用截断命令截断一根交叉材后，用单面板设计的方法设计此交叉板!";

        // The plate fills the gap between the two working legs, whichever way each leg is turned:
        // along the datum leg's normal n, each leg lies behind its outer face.
        const f3dPoint n = (wing == 0 ? d->normX : d->normY).normalized();
        // Measured at the crossing.
        f3dPoint from;
        node->CalCrossJgPos(from);
        const std::pair<double, double> own = LegSpan(d, n, n, from);
        const std::pair<double, double> far = LegSpan(other, otherWing == 0 ? other->normX : other->normY, n, from);
        double gapLo = 0, gapHi = 0;
        if (far.second <= own.first + 0.5) {
            gapLo = far.second;
            gapHi = own.first;
        } else if (far.first >= own.second - 0.5) {
            gapLo = own.second;
            gapHi = far.first;
        } else {
            throw "交叉材角钢相互干涉，请利用截断命令截断一根交叉材后，用单面板设计的方法设计此交叉板!";
        }
        // Legs back to back leave no gap: the plate keeps the thickness it was made with (a
        // thickness of 0 is not taken), so the gap itself is what is too thin.
        if (gapHi - gapLo < 2)
            throw "板厚过薄,数据有误,有可能是交叉材的两端尚未设计!";
        plank->SetThick(ftol(gapHi - gapLo));
        if (plank->GetThick() < 2)
            throw "板厚过薄,数据有误,有可能是交叉材的两端尚未设计!";
        plank->datumJgHandle = datumJg->handle;

        // The origin on the face of the gap the plate normal (-n) points away from.
        node->CalCrossJgPos(ucs.origin);
        ucs.origin = ucs.origin + n * (gapHi - (ucs.origin - from) * n);
        ucs.axis_y = d->GetEndPos() - d->GetStartPos();
        ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
        ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
        normalize(ucs.axis_x);
        normalize(ucs.axis_y);
        normalize(ucs.axis_z);

        CDesCrossLjbDlg& dlg = CrossDlg();
        dlg.m_nThick = plank->GetThick();
        if (RunDialog(dlg) != IDOK)
            throw "中途退出!";
        if (dlg.m_nThick > 0)
            plank->SetThick(dlg.m_nThick);
        plankThick = plank->GetThick();
        vertexGap = dlg.m_nVertexGap;
        profileStyle = dlg.m_iProfileStyle;
        StoreTextField(plank->partNo, sizeof(plank->partNo), dlg.m_sPartNo.Str(), 16, kPartNoWidth);
        plank->material = dlg.m_iMaterial == 0 ? 'S' : 'H';

        DesignCrossJgLs(datumJg, other);
        DesignCrossJgLs(other, datumJg);
        for (CJgPart* ray : rays) {
            ctx.view.ClearSelection();
            ctx.view.SetEntitySelected(ray->handle, 1);
            LinkRayJgToCrossPlank(ray, other);
        }

        for (CJgPart* ray : rays) {
            f3dPoint u = ray->GetEndPos() - ray->GetStartPos();
            normalize(u);
            int rWing = 0;
            GetJgWorkWing(ray, &rWing);
            const f3dPoint w = WingVecOf(ray, rWing);
            const double g = JgLegGauges(ray, rWing).g;
            const double width = ray->GetWidth();
            const bool starts = ray->startNode == node;
            const CJgEndLinkPara& link = starts ? ray->startLink : ray->endLink;
            LsSpace space {};
            GetLsSpace(space, link.lsDiameter);
            const double endSpace = space.endSpace;
            const f3dPoint p = link.LsLine1().endPt + u * (starts ? endSpace : -endSpace);
            f3dPoint v1 = p - w * g;
            f3dPoint v2 = p + w * (width - g);
            for (f3dPoint* v : { &v1, &v2 }) {
                coord_trans(*v, ucs, 0);
                v->feature = 1;
                plank->vertexList.append(*v, 0);
            }
        }
        DesignProfile();
        plank->designType = 2;
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    }
    return 0;
}

void CPlankDesigner::DesignCrossJgLs(CJgPart* a, CJgPart* b)
{
    CTower& tower = ctx.tower;
    curJg = a;
    ctx.view.SetEntitySelected(a->handle, 1);
    lsSymmetric = 1;
    a->MidLink().lsCount = 5;
    a->MidLink().lsDiameter = SelLsDByWingWide(a->GetWidth());
    berOffset = 0;
    DesignJgEndPara(1, 0);
    // The diameter the user chose in the dialog is the one the bolts get.
    a->MidLink().lsDiameter = lsDiameter;
    datumNode = tower.Node.FromHandle(plank->datumNodeHandle);
    int legA = 0, legB = 0;
    const int ra = GetJgWorkWing(a, &legA);
    GetJgWorkWing(b, &legB);
    const f3dPoint wA = WingVecOf(a, legA);
    plank->lsRayCounter++;

    const double grip = plank->GetThick() + a->GetThick();
    CLsPart temp;
    temp.SetDiameter(lsDiameter);
    temp.throughThick = grip;
    temp.SetWorkNorm(plank->ucs.axis_z);
    if (!temp.CalGuiGe()) {
        CString text;
        text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", temp.GetDiameter(), grip);
        throw text;
    }
    const JgZhunJu gA = JgLegGauges(a, legA);
    const JgZhunJu gB = JgLegGauges(b, legB);
    const f3dPoint nB = legB == 0 ? b->normY : b->normX;
    f3dPoint dA = a->GetStartPos() - a->GetEndPos();
    const double s = dA * nB;
    // The bolts' stacks along the plate normal: A's leg and the plate, B's leg for the central
    // bolt. Each base point lies at the stack's far end, offset from A's outer face, which holds
    // the gauge line the positions are designed on.
    const f3dPoint z = plank->ucs.axis_z;
    const f3dPoint& from = plank->ucs.origin;
    const std::pair<double, double> spanA = LegSpan(a, legA == 0 ? a->normX : a->normY, z, from);
    const std::pair<double, double> spanB = LegSpan(b, legB == 0 ? b->normX : b->normY, z, from);
    const double faceA = (RidgeNear(a, from) - from) * z;
    const double normOffset = std::min(spanA.first, 0.0) - faceA;
    const double centralOffset = std::min({ spanA.first, spanB.first, 0.0 }) - faceA;

    auto design = [&](CLsPart* bolt) {
        bolt->EditPosDesign().normOffset = normOffset;
        bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(a->handle);
        bolt->EditNormDesign().norm_wing = legA;
        bolt->EditNormDesign().direction = ra ? 0 : 1;
        bolt->CopyProperty(temp);
        bolt->CalWorkNorm();
        bolt->CalBasePos();
        NoteNewLsRef(a->handle, bolt->handle);
        a->AppendMidLsRef(bolt->GetLsRef(kHoleOnly));
        plank->AppendLsRef(bolt->GetLsRef(kCounted), 1);
    };
    auto onGauge = [&](const CLsPart* bolt) {
        f3dPoint foot;
        SnapPerp(&foot, a->GetStartPos(), a->GetEndPos(), bolt->GetBasePoint(), nullptr);
        return foot + wA * gA.g;
    };
    const double width = ftol(b->GetWidth());
    const f3dPoint alongA = a->GetEndPos() - a->GetStartPos();
    // The first pair stands clear of B's legs by the outer hole gap, and the single-row spacing
    // from the central bolt on B's gauge line, measured along A.
    const double sine = (alongA.normalized() ^ (b->GetEndPos() - b->GetStartPos()).normalized()).mod();
    const double nearSide = std::min(-static_cast<double>(outerHoleGap), gB.g - lsSpace.singleRowSpace * sine);
    const double farSide = std::max(width + outerHoleGap, gB.g + lsSpace.singleRowSpace * sine);
    // Which bolt of the first pair stands on A's start side of B: the further pairs step away
    // from the crossing on that side, and the outline closes beyond them. The side is read from
    // where the two bolts came to stand, so neither the order of the pair nor the way B's legs
    // are turned can send a pair back onto the crossing.
    bool firstTowardStart = s > 0;
    CLsPart* prev[2] = {};
    // The plate's bolts on the other angle, laid before: the bolts of this angle keep the
    // single-row spacing from them.
    std::vector<CLsPart*> laid;
    for (CLsRef* ref = plank->lsRefList->GetFirst(); ref; ref = plank->lsRefList->GetNext())
        if (ref->pLs)
            laid.push_back(ref->pLs);
    std::vector<CLsPart*> chain[2];
    for (int pair = 0; pair < lsCount / 2; ++pair) {
        CLsPart* bolts[2];
        for (int k = 0; k < 2; ++k) {
            CLsPart* bolt = tower.Ls.Add(true);
            NoteNewBolt(bolt->handle);
            CLsPosPara& pos = bolt->EditPosDesign();
            pos.datumJg1Handle = a->handle;
            pos.datumJg2Handle = b->handle;
            if (pair == 0) {
                pos.posStyle = LS_POS_JG_CROSS;
                pos.datumNodeHandle = datumNode ? datumNode->handle : 0;
                pos.gauge1 = zhunJu[0];
                const bool outside = (k == 0) == (s > 0);
                pos.gauge2 = outside ? nearSide : farSide;
            } else {
                pos.posStyle = LS_POS_LS_RELATIVE;
                pos.datumLsHandle = prev[k]->handle;
                pos.offsetWing = legA;
                pos.wingOffset = 0;
                pos.lenOffset = lsSpace.singleRowSpace;
                pos.direction = (k == 0) == firstTowardStart ? 1 : 0;
            }
            design(bolt);
            bolts[k] = bolt;
            chain[k].push_back(bolt);
        }
        prev[0] = bolts[0];
        prev[1] = bolts[1];
        a->MidLink().LsLine1().startPt = onGauge(bolts[0]);
        a->MidLink().LsLine1().endPt = onGauge(bolts[1]);
        if (pair == 0)
            firstTowardStart = (a->MidLink().LsLine1().endPt - a->MidLink().LsLine1().startPt) * alongA > 0;
    }
    // At a shallow crossing a pair laid clear of B's legs may still stand closer to the bolts of
    // the same rank on B than the single-row spacing: each side's first bolt moves out along A, 5 mm
    // at a time, and the bolts after it follow, until the side is clear.
    auto tooClose = [&](const CLsPart* bolt) {
        for (const CLsPart* other : laid) {
            if (std::fabs(other->GetWorkNorm() * bolt->GetWorkNorm()) < 0.999)
                continue;
            // Two sizes keep the spacing of the larger.
            LsSpace wider {};
            const double spacing = other->GetDiameter() > bolt->GetDiameter() && GetLsSpace(wider, other->GetDiameter())
                ? std::max<double>(wider.singleRowSpace, lsSpace.singleRowSpace)
                : lsSpace.singleRowSpace;
            f3dPoint d = other->GetBasePoint() - bolt->GetBasePoint();
            d = d - z * (d * z);
            if (d.mod() < spacing - 0.5)
                return true;
        }
        return false;
    };
    bool moved = false;
    for (int k = 0; k < 2; ++k) {
        if (chain[k].empty())
            continue;
        CLsPosPara& first = chain[k].front()->EditPosDesign();
        const int outward = first.gauge2 <= gB.g ? -5 : 5;
        for (int step = 0; step < 200 && std::any_of(chain[k].begin(), chain[k].end(), tooClose); ++step) {
            first.gauge2 += outward;
            for (CLsPart* bolt : chain[k])
                bolt->CalBasePos();
            moved = true;
        }
    }
    if (moved && prev[0] && prev[1]) {
        a->MidLink().LsLine1().startPt = onGauge(prev[0]);
        a->MidLink().LsLine1().endPt = onGauge(prev[1]);
    }

    if (a == datumJg) {
        temp.SetBasePoint(plank->ucs.origin - temp.GetWorkNorm() * b->GetThick());
        CLsPart* bolt = tower.Ls.Add(true);
        NoteNewBolt(bolt->handle);
        CLsPosPara& pos = bolt->EditPosDesign();
        pos.posStyle = LS_POS_JG_CROSS;
        pos.datumJg1Handle = a->handle;
        pos.datumJg2Handle = b->handle;
        pos.datumNodeHandle = datumNode ? datumNode->handle : 0;
        pos.gauge1 = gA.g;
        pos.gauge2 = gB.g;
        pos.offsetWing = legA;
        const double centralGrip = plank->GetThick() + a->GetThick() + b->GetThick();
        // The central bolt passes B's leg as well: no larger than B's leg width takes, so that it
        // keeps the rolled-edge distance there (an M20 of a 75 leg stood 24 mm from a 56 leg's edge).
        const int centralDiameter = std::min(temp.GetDiameter(), SelLsDByWingWide(b->GetWidth()));
        CLsPart central;
        central.SetDiameter(centralDiameter);
        central.throughThick = centralGrip;
        if (!central.CalGuiGe()) {
            CString text;
            text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", centralDiameter, centralGrip);
            throw text;
        }
        bolt->EditPosDesign().normOffset = centralOffset;
        bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(a->handle);
        bolt->EditNormDesign().norm_wing = legA;
        bolt->EditNormDesign().direction = ra ? 0 : 1;
        bolt->CopyProperty(temp);
        bolt->SetDiameter(centralDiameter);
        bolt->SetLength(central.GetLength());
        bolt->throughThick = centralGrip;
        bolt->CalWorkNorm();
        bolt->CalBasePos();
        NoteNewLsRef(a->handle, bolt->handle);
        a->AppendMidLsRef(bolt->GetLsRef(kHoleOnly));
        plank->AppendLsRef(bolt->GetLsRef(kCounted), 1);
        datumLs = bolt;
    } else if (datumLs) {
        NoteNewLsRef(a->handle, datumLs->handle);
        a->AppendMidLsRef(datumLs->GetLsRef(0));
    }

    // u points along A toward the first bolt's side: each end of the outline lies the end
    // distance beyond the outermost bolt of its side.
    f3dPoint u = firstTowardStart ? dA : dA * -1.0;
    normalize(u);
    const double endSpace = lsSpace.endSpace;
    f3dPoint p1 = a->MidLink().LsLine1().startPt, p2 = a->MidLink().LsLine1().endPt;
    if (lsCount / 2 == 0) {
        // No pair: the outline closes round the central bolt's place on A's gauge line.
        SnapPerp(&p1, a->GetStartPos(), a->GetEndPos(), plank->ucs.origin, nullptr);
        p1 += wA * gA.g;
        p2 = p1;
    }
    for (f3dPoint v : { p1 + u * endSpace - wA * endSpace, p1 + u * endSpace + wA * endSpace,
             p2 - u * endSpace - wA * endSpace, p2 - u * endSpace + wA * endSpace }) {
        coord_trans(v, plank->ucs, 0);
        v.z = 0;
        v.feature = 1;
        plank->vertexList.append(v, 0);
    }
    ctx.view.SetEntitySelected(a->handle, 0);
}

void CPlankDesigner::LinkRayJgToCrossPlank(CJgPart* ray, CJgPart* other)
{
    curJg = ray;
    plankThick = plank->GetThick();
    if (ray == datumJg) {
        berOffset = 0;
    } else {
        // The ray's leg against the plate's face, on whichever side its leg faces.
        int wing = 0;
        GetJgWorkWing(ray, &wing);
        const bool start = GetJgLinkEnd(ray) == 0;
        berOffset = CrossRayBerOffset(ray, start, wing, plank->ucs, plankThick);
        ApplyRayJgBerOffset();
    }
    DesignJgEndPara(1, 0);
    DesignRayJgEnd(other);
    ApplyRayJgBerOffset();
    for (CLsRef* ref = plank->lsRefList->GetFirst(); ref; ref = plank->lsRefList->GetNext()) {
        if (!ref->pLs)
            throw CPtrException();
        ref->pLs->CalBasePos();
        ref->pLs->CalWorkNorm();
    }
}
