// The folded plate: its command with the modal picks of two angles and two design nodes, and the
// design of its base plane, its two folded faces with cut-back angles and bolts, and its outline of
// twelve vertices.
#include "design/plate/folded_plank.h"

#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace {

// The mirror type of the folded plate's partners: y negated in the front and back views, else x.
int FoldMirType(int32_t viewType)
{
    return viewType == 1 || viewType == 2 ? 2 : 1;
}

f3dPoint FoldMirror(const f3dPoint& p, int32_t viewType)
{
    f3dPoint out = p;
    if (FoldMirType(viewType) == 2)
        out.y = -out.y;
    else
        out.x = -out.x;
    return out;
}

CJgPart* AngleOf(CTower& tower, uint32_t h)
{
    if (h <= kFirstHandle)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(h))
        return jg;
    return tower.GroupJg.FromHandle(h);
}

// The end of an angle whose ridge point has the smaller z (the start on equal z): 0 start, 1 end.
int LowerEnd(const CJgPart* jg)
{
    return jg->GetEndPos().z < jg->GetStartPos().z ? 1 : 0;
}

f3dPoint EndPos(const CJgPart* jg, int end)
{
    return end == 0 ? jg->GetStartPos() : jg->GetEndPos();
}

void SetOddment(CJgPart* jg, int end, double oddment)
{
    if (end == 0)
        jg->SetStartOddment(oddment, 0);
    else
        jg->SetEndOddment(oddment, 0);
}

void AppendEndRef(CJgPart* jg, int end, const CLsRef& ref)
{
    if (end == 0)
        jg->AppendStartLsRef(ref);
    else
        jg->AppendEndLsRef(ref);
}

} // namespace

int CPlankDesigner::DesignFoldPlank()
{
    CTower& tower = ctx.tower;
    // The face lists decide the face of every angle here: no datum angle takes face 1.
    datumJg = nullptr;
    allJgList.clear();
    for (int face = 1; face < 3; ++face)
        allJgList.insert(allJgList.end(), faceJgList[face].begin(), faceJgList[face].end());
    if (faceJgList[1].size() < 2 || faceJgList[2].size() < 2)
        throw "选择角钢不合适,中途退出!";
    // Saved before the first change: a cancel or a failure puts every angle back.
    SaveJgSnapshots();

    // 1. Plate data.
    CDesSpecialPlankDlg special;
    if (RunDialog(special) != IDOK)
        throw "中途退出,设计失败!";
    plank->SetThick(special.m_nThick);
    plankThick = plank->GetThick();
    plank->material = special.m_iMaterial == 0 ? 'S' : 'H';
    StoreTextField(plank->partNo, sizeof(plank->partNo), special.m_sPartNo.Str(), 16, kPartNoWidth);

    // 2. Base plane.
    UCS_STRU& ucs = plank->ucs;
    CFoldPlankBaseDlg base;
    base.m_basePt = ucs.origin;
    if (RunDialog(base) != IDOK)
        throw "中途退出,设计失败!";
    ucs.origin = base.m_basePt;
    ucs.axis_z = base.m_norm;
    if (ucs.axis_z.mod() < 1e-9)
        throw "法线值不合法,设计失败!";
    if (ucs.axis_x.mod() < 1e-9)
        throw "两基准点重合,设计失败!";
    normalize(ucs.axis_z);
    normalize(ucs.axis_x);
    if (std::fabs(ucs.axis_x * ucs.axis_z) > 0.999999999)
        ucs.axis_x = inters_vec(ucs.axis_z);
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);

    // 3. The folded faces. The angle end dialog is one object for both faces.
    CDesJgEndDlg endDlg;
    f3dPoint outline[2][4]; // R, T, T', R' of faces 2 and 3
    for (int face = 2; face <= 3; ++face) {
        CJgPart* jg = faceJgList[face - 1][0];
        CJgPart* mir = faceJgList[face - 1][1];
        jg->SetModified();
        mir->SetModified();

        // Face normal, turned to the side of J's leg that faces it most.
        f3dPoint n = (jg->GetEndPos() - jg->GetStartPos()) ^ (jg->GetEndPos() - mir->GetEndPos());
        normalize(n);
        const double dx = jg->normX * n, dy = jg->normY * n;
        const double decide = std::fabs(dx) > std::fabs(dy) ? dx : (std::fabs(dy) > std::fabs(dx) ? dy : 0);
        if (decide < 0)
            n = n * -1.0;
        plank->EditBends().huoQuNorm[face - 2] = n;

        // Lower end and bend point.
        const int lower = LowerEnd(jg);
        const int mirLower = LowerEnd(mir);
        const f3dPoint lowerPos = EndPos(jg, lower);
        f3dPoint bend;
        if (Int3dlf(&bend, jg->GetStartPos(), jg->GetEndPos() - jg->GetStartPos(), ucs.origin, ucs.axis_z) != 1)
            throw "角钢与底平面平行,设计失败!";
        plank->EditBends().huoQuLine[face - 2].startPt = bend;
        plank->EditBends().huoQuLine[face - 2].endPt = FoldMirror(bend, viewType);

        // Cut back short of the base plane by the leg overhang and the bend-line gap.
        const f3dPoint wingX = jg->GetWingVecX(), wingY = jg->GetWingVecY();
        const f3dPoint w0 = wingX.z < wingY.z ? wingX : wingY;
        const double width = jg->GetWidth();
        const int overhang = std::max(0, ftol(-width * w0.z));
        f3dPoint foot;
        SnapPerp(&foot, jg->GetStartPos(), jg->GetEndPos(), bend, nullptr);
        // An angle that runs nearly along the base plane meets it far off its end, however far
        // the arithmetic reaches: the cut-back would take the whole angle, and more.
        const double cutBack = (lowerPos - foot).mod() + overhang + ctx.settings.huoQuGap;
        if (!(cutBack < (jg->GetEndPos() - jg->GetStartPos()).mod())) {
            CString text;
            text.Format("0X%X角钢与底平面近于平行,火曲点在角钢之外,设计失败!", jg->handle);
            throw text;
        }
        double oddment = -(ftol((lowerPos - foot).mod()) + overhang + ctx.settings.huoQuGap);
        SetOddment(mir, mirLower, oddment);
        SetOddment(jg, lower, oddment);

        // The end's bolts go on the leg that lies in the face, along that leg. The face spans from
        // the angle to its mirror partner: a leg that points away from the partner leaves its bolts
        // outside the plate, and the plate has no outline a detailer could cut.
        const int leg = std::fabs(jg->normX * n) > std::fabs(jg->normY * n) ? 0 : 1;
        const f3dPoint w = leg == 0 ? wingX : wingY;
        if (w * (FoldMirror(lowerPos, viewType) - lowerPos) <= 0) {
            CString text;
            text.Format("0X%X角钢贴板的肢朝向板外,不能设计折叠板!", jg->handle);
            throw text;
        }
        // The partner's bolts are the mirror images of the angle's: its leg in the face has to
        // point back to the angle, or they stand beside it, in no leg.
        const int mirLeg = std::fabs(mir->normX * n) > std::fabs(mir->normY * n) ? 0 : 1;
        const f3dPoint mirW = mirLeg == 0 ? mir->GetWingVecX() : mir->GetWingVecY();
        if (mirW * (lowerPos - EndPos(mir, mirLower)) <= 0) {
            CString text;
            text.Format("0X%X角钢贴板的肢朝向板外,不能设计折叠板!", mir->handle);
            throw text;
        }
        const JgZhunJu gauges = JgLegGauges(jg, leg);
        const CJgEndLinkPara& link = lower == 0 ? jg->startLink : jg->endLink;
        endDlg.m_sLsGuiGe.Format("%d", link.lsDiameter);
        endDlg.m_nLsNum = link.lsCount;
        endDlg.m_sJgGuiGe.Format("%.0fX%.0f", jg->GetWidth(), jg->GetThick());
        endDlg.m_fOddment = oddment;
        endDlg.m_g = gauges.g;
        endDlg.m_g1 = gauges.g1;
        endDlg.m_g2 = gauges.g2;
        LsSpace space {};
        if (GetLsSpace(space, link.lsDiameter)) {
            endDlg.m_space = space;
            endDlg.m_nLsSpace = space.singleRowSpace;
            endDlg.m_nLsEndSpace = space.endSpace;
        }
        ctx.view.ClearSelection();
        ctx.view.SetEntitySelected(jg->handle, 1);
        if (RunDialog(endDlg) != IDOK)
            return 0;

        CLsPart temp;
        if (!SelLsGuiGeByL0(&temp, std::atoi(endDlg.m_sLsGuiGe), plank->GetThick() + jg->GetThick())) {
            ShowMessage("找不到匹配的螺栓规格!");
            return 0;
        }
        temp.throughThick = plank->GetThick() + jg->GetThick();
        oddment = endDlg.m_fOddment;
        SetOddment(jg, lower, oddment);
        SetOddment(mir, mirLower, oddment);

        f3dPoint u = EndPos(jg, 1 - lower) - lowerPos;
        normalize(u);
        const double g = gauges.g;
        const double thick = jg->GetThick();
        plank->lsRayCounter++;
        CLsPart* last = nullptr;
        for (int i = 0; i < endDlg.m_nLsNum; ++i) {
            const double along = (endDlg.m_iArrange == 1 ? (i + 0.5) : i) * endDlg.m_nLsSpace + endDlg.m_nLsEndSpace;
            const f3dPoint onGauge = lowerPos + u * (along - oddment) + w * g;
            CLsPart* bolt = tower.Ls.Add(true);
            NoteNewBolt(bolt->handle);
            bolt->CopyProperty(temp);
            bolt->SetWorkNorm(n);
            bolt->SetBasePoint(onGauge - n * thick);
            CLsPosPara& pos = bolt->EditPosDesign();
            pos.posStyle = LS_POS_JG_END;
            pos.datumJg1Handle = jg->handle;
            pos.direction = lower == 1 ? 1 : 0;
            pos.wingOffset = g;
            pos.lenOffset = along;
            pos.normOffset = -thick;
            pos.offsetWing = leg;
            bolt->EditNormDesign().vector = n;
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(jg->handle);
            bolt->EditNormDesign().norm_wing = leg;
            bolt->EditNormDesign().direction = 0;
            bolt->throughThick = thick + plank->GetThick();
            plank->AppendLsRef(bolt->GetLsRef(kCounted), 1);
            const CLsRef ref = bolt->GetLsRef(kHoleOnly);
            NoteNewLsRef(jg->handle, bolt->handle);
            AppendEndRef(jg, lower, ref);

            CLsPart* copy = tower.Ls.Add(true);
            NoteNewBolt(copy->handle);
            copy->CopyProperty(*bolt);
            copy->EditPosDesign() = bolt->PosDesign();
            copy->EditNormDesign() = bolt->NormDesign();
            copy->throughThick = bolt->throughThick;
            copy->SetBasePoint(FoldMirror(onGauge, viewType) - n * thick);
            copy->EditPosDesign().datumJg1Handle = mir->handle;
            copy->EditPosDesign().offsetWing = 1 - leg;
            copy->EditNormDesign().hDatumPart = static_cast<int32_t>(mir->handle);
            copy->EditNormDesign().norm_wing = 1 - leg;
            plank->AppendLsRef(copy->GetLsRef(kCounted), 1);
            const CLsRef mirRef = copy->GetLsRef(kHoleOnly);
            NoteNewLsRef(mir->handle, copy->handle);
            AppendEndRef(mir, lower, mirRef);
            last = bolt;
        }

        // The outline points of the face: from the last bolt one end distance on; without bolts
        // from the cut-back end of the angle.
        f3dPoint r;
        if (last)
            SnapPerp(&r, jg->GetStartPos(), jg->GetEndPos(), last->GetBasePoint(), nullptr);
        else
            r = lowerPos - u * oddment;
        r = r + u * endDlg.m_nLsEndSpace;
        const f3dPoint t = r + w * width;
        outline[face - 2][0] = r;
        outline[face - 2][1] = t;
        outline[face - 2][2] = FoldMirror(t, viewType);
        outline[face - 2][3] = FoldMirror(r, viewType);
        ctx.view.SetEntitySelected(jg->handle, 0);
    }

    // 4. Into plate coordinates: the bend points first, then the outline points turned into the
    // base plane about their bend lines.
    for (int i = 0; i < 2; ++i) {
        f3dLine& line = plank->EditBends().huoQuLine[i];
        coord_trans(line.startPt, ucs, 0);
        coord_trans(line.endPt, ucs, 0);
        line.startPt.z = line.endPt.z = 0;
        line.startPt.feature = line.endPt.feature = 12 + i;
    }
    for (int i = 0; i < 2; ++i) {
        for (f3dPoint& p : outline[i]) {
            coord_trans(p, ucs, 0);
            p = RotateFacePoint(p, i + 2, 1);
            p.z = 0;
            p.feature = i + 2;
        }
    }

    // 5. Outline: T2, R2, B2, B3, R3, T3, T3', R3', B3', B2', R2', T2'.
    const f3dLine& b2 = plank->Bends().huoQuLine[0];
    const f3dLine& b3 = plank->Bends().huoQuLine[1];
    const f3dPoint order[12] = { outline[0][1], outline[0][0], b2.startPt, b3.startPt, outline[1][0], outline[1][1],
        outline[1][2], outline[1][3], b3.endPt, b2.endPt, outline[0][3], outline[0][2] };
    plank->vertexList.Empty();
    for (const f3dPoint& p : order)
        plank->vertexList.append(p, 0);
    ctx.view.ClearSelection();
    return 1;
}

int DesignFoldPlankCommand(CDesignContext& ctx)
{
    IDesignView& view = ctx.view;
    CPlankDesigner designer(ctx);
    if (!view.BeginFuncCommand())
        return 0;
    CTower& tower = ctx.tower;
    uint32_t hPlate = 0;
    CNodeLinkRec* filled[2] = {};
    int filledSlot[2] = { -1, -1 };
    try {
        const int32_t viewType = view.GetViewType();
        if (viewType == 0)
            throw "不能在透视图下进行折叠板设计,请转到其它视图进行折叠板设计";
        if (viewType == 5)
            throw "不能在展开图下进行折叠板设计,请转到其它视图进行折叠板设计";

        // The first angle.
        view.ClearSelection();
        ShowPrompt(kFoldPlankPrompts[0]);
        CJgPart* jg1 = nullptr;
        while (!jg1) {
            const std::optional<uint32_t> id = view.PickLine(0);
            if (!id)
                throw "中途退出";
            jg1 = AngleOf(tower, *id);
        }
        view.SetEntitySelected(jg1->handle, 1);

        // Its design node: an end node of the first angle.
        ShowPrompt(kFoldPlankPrompts[1]);
        CNode* node1 = nullptr;
        while (!node1) {
            const std::optional<uint32_t> id = view.PickPoint(0);
            if (!id)
                throw "中途退出";
            CNode* node = tower.Node.FromHandle(*id);
            if (node && !ctx.HasPermission(node->permission))
                throw "没有此节点的修改权限！";
            if (node && node == jg1->startNode) {
                if (!ctx.HasPermission(jg1->startPermission))
                    throw "没有此角钢始端的修改权限！";
                node1 = node;
            } else if (node && node == jg1->endNode) {
                if (!ctx.HasPermission(jg1->endPermission))
                    throw "没有此角钢终端的修改权限！";
                node1 = node;
            } else {
                ShowMessage("选择角钢不合适!");
            }
        }
        view.SetEntitySelected(node1->handle, 1);

        // The second design node.
        ShowPrompt(kFoldPlankPrompts[2]);
        CNode* node2 = nullptr;
        if (const std::optional<uint32_t> id = view.PickPoint(0)) {
            node2 = tower.Node.FromHandle(*id);
            if (!node2) {
                ShowMessage("选择节点不合适!");
                throw "中途退出";
            }
            if (!ctx.HasPermission(node2->permission))
                throw "没有此节点的修改权限！";
            view.SetEntitySelected(node2->handle, 1);
        }

        // The second angle, at the second node.
        ShowPrompt(kFoldPlankPrompts[3]);
        const std::optional<uint32_t> id2 = view.PickLine(0);
        if (!id2)
            throw "中途退出";
        CJgPart* jg2 = AngleOf(tower, *id2);
        if (!jg2 || !node2)
            throw "选择角钢不合适,中途退出!";
        if (jg2->startNode == node2) {
            if (!ctx.HasPermission(jg2->startPermission))
                throw "没有此角钢始端的修改权限！";
        } else if (jg2->endNode == node2) {
            if (!ctx.HasPermission(jg2->endPermission))
                throw "没有此角钢终端的修改权限！";
        } else {
            throw "选择角钢不合适,中途退出!";
        }
        view.SetEntitySelected(jg2->handle, 1);

        // The mirror partners.
        const int mirType = FoldMirType(viewType);
        CJgPart* mir1 = jg1->GetMirJg(mirType);
        CJgPart* mir2 = mir1 ? jg2->GetMirJg(mirType) : nullptr;
        if (!mir1 || !mir2)
            throw "缺少对称角钢，设计失败，中途退出!";
        designer.faceJgList[1] = { jg1, mir1 };
        designer.faceJgList[2] = { jg2, mir2 };

        // The plate.
        CPlankPart* plate = tower.Plank.Add(true);
        hPlate = plate->handle;
        plate->designType = 5;
        plate->datumNodeHandle = node1->handle;
        plate->faceCount = 3;
        designer.viewType = viewType;
        plate->ucs.axis_x = node2->pos - node1->pos;
        plate->ucs.origin = node1->pos;
        if (designer.DesignPlank(plate) <= 0)
            throw "设计失败";

        // Recorded in the any-face slot of both design nodes.
        CNode* nodes[2] = { node1, node2 };
        for (int i = 0; i < 2; ++i) {
            view.ClearSelection();
            view.SetEntitySelected(nodes[i]->handle, 1);
            int slot = -1;
            CNodeLinkRec* rec = GetNodePlankSlot(ctx, nodes[i], 5, &slot);
            rec->plankHandle[slot] = hPlate;
            filled[i] = rec;
            filledSlot[i] = slot;
        }
        view.ClearSelection();
        designer.ClearJgSnapshots();
        view.SetDocModified();
        view.EndFuncCommand();
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    } catch (const std::string& text) {
        ShowMessage(CString(text.c_str()));
    } catch (int) {
    } catch (...) {
        ShowCurrentException();
    }
    designer.RestoreJgSnapshots();
    if (hPlate && tower.Plank.FromHandle(hPlate))
        tower.DelPart(hPlate);
    for (int i = 0; i < 2; ++i) {
        if (filled[i] && filledSlot[i] >= 0 && filled[i]->plankHandle[filledSlot[i]] == hPlate)
            filled[i]->plankHandle[filledSlot[i]] = 0;
    }
    view.ClearSelection();
    view.EndFuncCommand();
    return 0;
}
