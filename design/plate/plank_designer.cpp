// The plate designer's driver, the plate thickness from its angles, the angles sorted by direction
// round the node, the plate parameter dialog and the small queries every step uses.
#include "design/plate/plank_designer.h"

#include "design/plate/combined_faces.h"

#include "dialogs/plate/plate_design_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/plank_solid_maker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

int GetLsEdgeSpace(int diameter)
{
    if (diameter <= 12)
        return 15;
    if (diameter <= 16)
        return 20;
    if (diameter <= 20)
        return 25;
    return 30;
}

JgZhunJu JgLegGauges(const CJgPart* jg, int leg)
{
    if (jg->useOwnGauge) {
        const int32_t* g = leg == 0 ? jg->gaugeX : jg->gaugeY;
        return JgZhunJu { g[0], g[1], g[2], g[3] };
    }
    JgZhunJu zj {};
    GetJgZhunJu(zj, jg->GetWidth());
    return zj;
}

int GaugeKeepingTheRolledEdge(const CJgPart* jg, int gauge, int diameter)
{
    LsSpace space {};
    if (!GetLsSpace(space, diameter))
        return gauge;
    const double width = jg->GetWidth();
    if (width - gauge >= space.rollingEdgeSpace)
        return gauge;
    const int nearer = static_cast<int>(std::floor(width - space.rollingEdgeSpace));
    const double clear = jg->GetThick() + space.holeD / 2;
    return nearer >= clear ? nearer : 0;
}

CDesPlankDlg& DesPlankDlg()
{
    static CDesPlankDlg dlg;
    return dlg;
}

CPlankDesigner::CPlankDesigner(CDesignContext& context)
    : ctx(context)
{
    huoQuGap[0] = huoQuGap[1] = ctx.settings.huoQuGap;
    outerHoleGap = GetLsEdgeSpace(lsDiameter);
}

CJgPart* CPlankDesigner::FindJg(uint32_t h) const
{
    if (h < kFirstHandle)
        return nullptr;
    if (CJgPart* jg = ctx.tower.Jg.FromHandle(h))
        return jg;
    return ctx.tower.GroupJg.FromHandle(h);
}

int CPlankDesigner::GetJgLinkEnd(const CJgPart* jg) const
{
    if (!jg || !datumNode)
        return 1;
    if (jg->startNode == datumNode)
        return 0;
    if (jg->endNode == datumNode)
        return 2;
    return 1;
}

int CPlankDesigner::GetJgLinkFace(const CJgPart* jg) const
{
    if (jg && jg == datumJg)
        return 1;
    auto holds = [](const std::vector<CJgPart*>& list, const CJgPart* a) {
        return std::find(list.begin(), list.end(), a) != list.end();
    };
    const CJgPart* father = nullptr;
    if (jg && (jg->classFlags & JG_CLASS_SON))
        father = ctx.tower.GroupJg.FromHandle(jg->groupJgHandle);
    for (int face = 0; face < 3; ++face) {
        if (holds(faceJgList[face], jg) || (father && holds(faceJgList[face], father)))
            return face + 1;
    }
    throw "无法判断不在连接角钢集中的角钢所在连接面!";
}

f3dPoint CPlankDesigner::GetFaceNorm(int face) const
{
    if (!plank)
        return f3dPoint(0, 0, 1);
    if (face == 2)
        return plank->Bends().huoQuNorm[0];
    if (face == 3)
        return plank->Bends().huoQuNorm[1];
    return plank->ucs.axis_z;
}

int CPlankDesigner::GetJgWorkWing(CJgPart* jg, int* wing)
{
    if (!jg)
        return 0;
    const f3dPoint norm = GetFaceNorm(GetJgLinkFace(jg));
    const double dx = jg->normX * norm;
    const double dy = jg->normY * norm;
    if (std::fabs(dy) >= std::fabs(dx)) {
        if (wing)
            *wing = 1;
        return dy > 0 ? 1 : 0;
    }
    if (wing)
        *wing = 0;
    return dx > 0 ? 1 : 0;
}

// Two equal thickest angles give that thickness: an angle as thick as the thickest also sets the
// second. 8, 10, 12 give 10; 10 alone gives 10.
void CPlankDesigner::CalPlankThick()
{
    double t1 = 0, t2 = 0;
    for (const auto& list : faceJgList) {
        for (const CJgPart* jg : list) {
            const double t = jg->GetThick();
            if (t > t1) {
                t2 = t1;
                t1 = t;
            } else if (t == t1) {
                t2 = t1;
            } else if (t > t2) {
                t2 = t;
            }
        }
    }
    const CGroupJgPart* group = nullptr;
    if (datumJg && (datumJg->classFlags & JG_CLASS_GROUP))
        group = ctx.tower.GroupJg.FromHandle(datumJg->handle);
    else if (datumJg && (datumJg->classFlags & JG_CLASS_SON))
        group = ctx.tower.GroupJg.FromHandle(datumJg->groupJgHandle);
    if (datumJg && (datumJg->classFlags & (JG_CLASS_GROUP | JG_CLASS_SON))) {
        plankThick = static_cast<int32_t>(group ? group->jgSpace : t2);
        // A plate on a combined angle fills its gap: the combined angle's leg plane is the middle
        // of the gap, so the plate's underside lies half the gap below it, on the sub-angle's leg
        // (a 12 mm gap: the plate from -6 to +6 about that plane, as the rays are laid to it).
        if (group)
            normOffset = -group->jgSpace / 2;
    } else {
        plankThick = static_cast<int32_t>(t2 >= 1 ? t2 : t1);
    }
}

double CPlankDesigner::HeldRayStandOff(const CJgPart** held, const CPlankPart** heldBy)
{
    if (!datumJg || !datumNode || (datumJg->classFlags & (JG_CLASS_GROUP | JG_CLASS_SON)) || plank->faceCount != 1)
        return 0;
    const f3dPoint z = plank->ucs.axis_z.normalized();
    for (CJgPart* jg : faceJgList[0]) {
        if (jg == datumJg || datumNode->fatherJgHandle == jg->handle || (jg->startNode != datumNode && jg->endNode != datumNode))
            continue;
        int wing = 0;
        GetJgWorkWing(jg, &wing);
        if ((wing == 0 ? jg->normX : jg->normY) * z >= 0)
            continue;
        // Its leg's outer face, on the plate's top face when the plate is as thick as this.
        const f3dPoint end = jg->startNode == datumNode ? jg->GetStartPos() : jg->GetEndPos();
        const double standOff = (end - datumJg->GetStartPos()) * z;
        if (standOff < 1 || std::fabs(standOff - std::round(standOff)) > 0.01)
            continue;
        std::vector<const CPlankPart*> holders;
        const CPlankPart* cross = nullptr;
        for (CLsRef& ref : *jg->GetLsRefList()) {
            const CLsPart* bolt = ref.GetLsPtr();
            if (!bolt)
                continue;
            for (CPlankPart& p : ctx.tower.Plank) {
                if (&p == plank || !p.lsRefList || !p.lsRefList->FromHandle(bolt->handle))
                    continue;
                if (std::find(holders.begin(), holders.end(), &p) == holders.end())
                    holders.push_back(&p);
                if (p.designType == 2)
                    cross = &p;
            }
        }
        if (!cross || holders.size() < 2)
            continue;
        if (held)
            *held = jg;
        if (heldBy)
            *heldBy = cross;
        return std::round(standOff);
    }
    return 0;
}

void CPlankDesigner::SortJgByAngle()
{
    std::vector<std::pair<double, CJgPart*>> keyed;
    for (CJgPart* jg : allJgList) {
        f3dPoint far = jg->startNode == datumNode ? jg->GetEndPos() : jg->GetStartPos();
        coord_trans(far, plank->ucs, 0);
        keyed.emplace_back(Cal2dLineAng(0, 0, far.x, far.y), jg);
    }
    // Bubble sort: equal angles keep their order.
    const size_t n = keyed.size();
    for (size_t pass = 1; pass < n; ++pass) {
        for (size_t i = 0; i + 1 < n; ++i) {
            if (keyed[i].first > keyed[i + 1].first)
                std::swap(keyed[i], keyed[i + 1]);
        }
    }
    for (size_t i = 0; i < n; ++i)
        allJgList[i] = keyed[i].second;
}

void CPlankDesigner::DesignPlankPara()
{
    CDesPlankDlg& dlg = DesPlankDlg();
    dlg.m_bEnableCtrlPt = huoQuDatumJg[0] != datumJg ? 1 : 0;
    dlg.m_iDesignType = plank->designType;
    dlg.m_nFaceCount = plank->faceCount;
    dlg.m_nThick = plankThick;
    dlg.m_nHuoQuGap1 = huoQuGap[0];
    dlg.m_nHuoQuGap2 = huoQuGap[1];
    dlg.m_fNormOffset = normOffset;
    dlg.m_bUsePlank = usePlank;
    dlg.m_nVertexGap = ctx.settings.vertexGap;
    dlg.m_datumNorm = plank->ucs.axis_z;
    if (RunDialog(dlg) != IDOK)
        throw "设计中途取消!";
    huoQuByCtrlPt = dlg.m_bHuoQuByCtrlPt;
    plankThick = dlg.m_nThick;
    huoQuGap[0] = dlg.m_nHuoQuGap1;
    huoQuGap[1] = dlg.m_nHuoQuGap2;
    offsetZhunLine[0] = dlg.m_nOffsetZhunLine1;
    offsetZhunLine[1] = dlg.m_nOffsetZhunLine2;
    profileStyle = dlg.m_iProfileStyle;
    normOffset = dlg.m_fNormOffset;
    plankMaterial = dlg.m_iMaterial != 0 ? 'H' : 'S';
    std::memset(partNo, 0, sizeof(partNo));
    std::strncpy(partNo, dlg.m_sPartNo.GetString(), sizeof(partNo) - 1);
    rayJointStyle = dlg.m_iRayJointStyle;
    vertexGap = dlg.m_nVertexGap;
    usePlank = dlg.m_bUsePlank;

    UCS_STRU& ucs = plank->ucs;
    ucs.axis_z = dlg.m_datumNorm;
    normalize(ucs.axis_z);
    ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
    for (int i = 0; i < 2; ++i) {
        if (!huoQuDatumJg[i])
            continue;
        int wing = 0;
        GetJgWorkWing(huoQuDatumJg[i], &wing);
        plank->EditBends().huoQuDatum[i].xWing = wing == 0 ? 1 : 0;
        plank->EditBends().huoQuDatum[i].gap = huoQuGap[i];
    }
}

void CPlankDesigner::SetDatumJgEndLinkPara()
{
    if (curJg != datumJg || GetJgLinkEnd(datumJg) != 1)
        return;
    auto record = [this](CJgPart* jg) -> CJgEndLinkPara& {
        switch (GetJgLinkEnd(jg)) {
        case 0:
            return jg->startLink;
        case 2:
            return jg->endLink;
        default:
            return jg->MidLink();
        }
    };
    int32_t diameter = 12, count = 0;
    bool first = true;
    for (CJgPart* jg : allJgList) {
        if (jg == datumJg)
            continue;
        const CJgEndLinkPara& link = record(jg);
        if (first) {
            diameter = link.lsDiameter;
            count = link.lsCount;
            first = false;
        } else {
            diameter = std::max(diameter, link.lsDiameter);
            count = std::max(count, static_cast<int32_t>(link.lsCount * 1.5 + 0.5));
        }
    }
    CJgEndLinkPara& own = record(datumJg);
    own.lsDiameter = diameter;
    own.lsCount = count;
}

// A plate whose solid cannot be made (its outline crossing a bend line the wrong way, a bend
// without its vertices) is refused with the solid's own reason, not left for the solid view to
// report after the design said nothing. The body is built aside; the plate's own is untouched.
void CPlankDesigner::CheckPlankSolid()
{
    fBody* kept = plank->body;
    fBody trial;
    plank->body = &trial;
    CString reason;
    try {
        CPlankSolidMaker maker;
        maker.BuildPlankBody(plank, PlankSolidColor(*plank));
    } catch (const CString& text) {
        reason = text;
    } catch (const char* text) {
        reason = text;
    } catch (const CPtrException& error) {
        reason = error.m_sError;
    }
    plank->body = kept;
    if (!reason.IsEmpty())
        throw reason;
}

namespace {

// A leg lies along a face when its normal is within about 2.5 degrees of the face's: a bolt square
// to the one is then square to the other as a hole takes it.
constexpr double kLegAlongFaceCos = 0.999;
// The legs of a combined angle hold the plate between them in its gap: leaning, one leg runs into
// the plate and the other off it, by 1.2 mm at a bolt 45 mm from the node at 1.6 degrees, where a
// single angle's leg rests on the plate. They lie along the face within about a quarter degree.
constexpr double kCombinedLegsAlongFaceCos = 0.99999;

} // namespace

// A ray of face 1 whose connected leg does not lie along the plate's face (the upper piece of a
// leg that changes slope at the node, picked into face 1): no bolt can be square to both, and its
// bolts were laid square to its leg through a plate they cross aslant, at edge distances the bolt
// check rejects. Such a ray belongs to a bent face; the design says so before anything is made.
void CPlankDesigner::RefuseRayOutOfFace1()
{
    const f3dPoint norm = plank->ucs.axis_z;
    for (CJgPart* jg : faceJgList[0]) {
        if (jg == datumJg)
            continue;
        const double c = std::max(std::fabs(jg->normX * norm), std::fabs(jg->normY * norm));
        if (c >= ((jg->classFlags & JG_CLASS_GROUP) ? kCombinedLegsAlongFaceCos : kLegAlongFaceCos))
            continue;
        CString text;
        text.Format("射线角钢0X%X的连接肢与节点板第一面不平行(相差%.1f°),螺栓不能同时垂直于两者,"
                    "请设计为制弯板,把它选为第二面的射线角钢!",
            jg->handle, std::acos(std::min(1.0, c)) * 180 / std::numbers::pi);
        throw text;
    }
}

int CPlankDesigner::DesignPlank(CPlankPart* plate)
{
    if (!plate)
        return 0;
    plank = plate;
    datumLsOneSided = false;
    datumOddmentAtLeast = 0;
    refusedDatumLayouts.clear();
    datumNode = ctx.tower.Node.FromHandle(plank->datumNodeHandle);
    datumJg = datumNode ? FindJg(datumNode->fatherJgHandle) : nullptr;
    if (plank->designType == 1)
        return DesignCrossPlank();
    if (plank->designType == 5)
        return DesignFoldPlank();

    SelectRayJgs();
    std::vector<CJgPart*>& face1 = faceJgList[0];
    // A plate at a node its father angle passes through is bolted to that angle: designed from the
    // rays alone it lay on the first ray's leg, bolted to nothing of the father angle it named.
    // The same where the father angle ends or begins at the node (a leg piece at a leg node): the
    // plate lay on the first picked angle and named the father, which it shares no bolt with.
    if (datumJg && !(datumJg->classFlags & JG_CLASS_GROUP)) {
        bool picked = false;
        for (const auto& list : faceJgList)
            picked = picked || std::find(list.begin(), list.end(), datumJg) != list.end();
        const bool through = GetJgLinkEnd(datumJg) == 1;
        if (!picked) {
            CString text;
            if (through)
                text.Format("节点父角钢0X%X穿过此节点,请把它选为节点板第一面的角钢!", datumJg->handle);
            else
                text.Format("节点父角钢0X%X端连接于此节点,请把它选为节点板第一面的角钢!", datumJg->handle);
            ShowMessage(text);
            return 0;
        }
    }
    // The datum the plate is designed on is the one it names.
    if (std::find(face1.begin(), face1.end(), datumJg) == face1.end()) {
        datumJg = face1.empty() ? nullptr : face1.front();
        plank->datumJgHandle = datumJg ? datumJg->handle : 0;
    }
    // A plate on one angle alone joins nothing: it was made with no bolt, bolted to nothing, and
    // the design reported as done.
    if (datumJg) {
        bool ray = false;
        for (const auto& list : faceJgList)
            for (CJgPart* jg : list)
                ray = ray || jg != datumJg;
        if (!ray) {
            ShowMessage("第一面至少应有一根射线角钢才有必要进行节点板设计");
            return 0;
        }
    }
    allJgList.clear();
    for (const auto& list : faceJgList)
        allJgList.insert(allJgList.end(), list.begin(), list.end());
    SaveJgSnapshots();

    try {
        CalPlankThick();
        if (plank->faceCount == 3)
            DivideHuoQuFaceJgs();
        else
            SelectDatumWing();
        // On the flange of a T-shaped combined angle the plate lies on the legs' outer face, as
        // on a single angle, not half the gap into them.
        if (normOffset != 0 && HalfGapOfTheFace(ctx.tower, datumJg, plank->ucs.axis_z) == 0)
            normOffset = 0;
        if (plank->faceCount < 3)
            RefuseRayOutOfFace1();
        if (CanDesignSingleBolt()
            && CDesignContext::AskYesNo("你可进行无板的单螺栓设计,是否进行无板单螺栓设计?")) {
            plank->datumNodeHandle = datumNode->handle;
            plank->designType = 6;
            return DesignSingleLs();
        }
        // A ray that cannot move again takes a plate as thick as it stands off the datum angle: a
        // thicker one would have it move out and leave the other plates' bolts behind.
        const CJgPart* held = nullptr;
        const CPlankPart* heldBy = nullptr;
        if (const double standOff = HeldRayStandOff(&held, &heldBy); standOff > 0)
            plankThick = static_cast<int32_t>(standOff);
        DesignPlankPara();
        if (held && usePlank && plankThick > HeldRayStandOff() + 0.5) {
            CString text;
            text.Format("射线角钢0X%X已有交叉板0X%X及其它连接板的螺栓,不能再移动,它的肢离基准角钢肢面%.0fmm,"
                        "节点板厚不能大于%.0fmm!",
                held->handle, heldBy->handle, HeldRayStandOff(), HeldRayStandOff());
            throw text;
        }
        plank->ucs.origin = plank->ucs.origin + plank->ucs.axis_z * normOffset;
        DesignHuoQuLine();
        SortJgByAngle();
        ctx.view.ClearSelection();
        if (datumNode)
            ctx.view.SetEntitySelected(datumNode->handle, 1);

        if (datumJg) {
            if (datumJg->classFlags & JG_CLASS_GROUP) {
                DesignSonJgs(datumJg, nullptr, 1);
                LaySonEndsTogether(datumJg, 1);
            } else {
                DesignRayJgs(datumJg, nullptr, 1);
                GiveWayToTheDatumsEnd();
            }
            datumJg->SetModified();
        }
        for (size_t i = 0; i < allJgList.size(); ++i) {
            CJgPart* jg = allJgList[i];
            jg->SetModified();
            if (jg == datumJg)
                continue;
            CJgPart* neighbour = nullptr;
            if (i + 1 < allJgList.size())
                neighbour = allJgList[i + 1];
            else if (allJgList.front() == datumJg)
                neighbour = allJgList.size() > 1 ? allJgList[1] : nullptr;
            else
                neighbour = allJgList.front();
            if (neighbour == jg)
                neighbour = nullptr;
            if (jg->classFlags & JG_CLASS_GROUP) {
                // Laid on the bend line, a combined ray has moved: its sub-angles follow it before
                // their ends and bolts are laid.
                if (CGroupJgPart* group = ctx.tower.GroupJg.FromHandle(jg->handle)) {
                    group->UpdateSonJgPos();
                    group->UpdateSonJgWingNorm();
                }
                DesignSonJgs(jg, neighbour, 0);
                LaySonEndsTogether(jg, 0);
            } else {
                DesignRayJgs(jg, neighbour, 0);
            }
        }

        if (usePlank)
            LayBentRaysOnThePlate();
        if (!usePlank)
            plank->vertexList.Empty();
        else if (plank->faceCount < 3 && profileStyle == 1)
            plank->DesignProfile(static_cast<double>(ctx.settings.minPlankEdgeAngle));
        else
            DesignProfile();
        plank->SetThick(plankThick);
        StoreTextField(plank->partNo, sizeof(plank->partNo), partNo, 16, kPartNoWidth);
        plank->material = plankMaterial;
        if (datumNode)
            plank->datumNodeHandle = datumNode->handle;
        if (usePlank)
            CheckPlankSolid();
        return 1;
    } catch (int error) {
        CString text;
        text.Format("错误号%d", error);
        ShowMessage(text);
    } catch (...) {
        ShowCurrentException();
    }
    RestoreJgSnapshots();
    return 0;
}
