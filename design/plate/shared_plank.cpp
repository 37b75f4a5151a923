// The plate shared by two angles: the command's own picks of two datum angles with their end nodes and
// an optional ray angle, the bolt layout of every connected end, the bolts, the angle ends moved onto
// the plate, the outline candidates and the outline.
#include "design/plate/shared_plank.h"

#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/jg_seg_body.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Gauge g of the leg that the direction chooses: the angle's own when it has them, else the table's.
int GaugeG(CJgPart* jg, const f3dPoint& dir)
{
    int leg = 0;
    JudgeWorkWing(jg, dir, &leg);
    return JgLegGauges(jg, leg).g;
}

// The direction of the leg that lies in a plate of that normal: the X leg when the Y-leg normal
// is the less parallel one, else the Y leg.
f3dPoint PlateLegVec(const CJgPart* jg, const f3dPoint& norm)
{
    return std::fabs(jg->normY * norm) < std::fabs(jg->normX * norm) ? jg->GetWingVecX() : jg->GetWingVecY();
}

bool StartsAt(const CJgPart* jg, const CNode* node)
{
    return jg->startNode && node && jg->startNode->handle == node->handle;
}

bool EndsAt(const CJgPart* jg, const CNode* node)
{
    return jg->endNode && node && jg->endNode->handle == node->handle;
}

f3dPoint ConnectedRidge(const CJgPart* jg, const CNode* node)
{
    return StartsAt(jg, node) ? jg->GetStartPos() : jg->GetEndPos();
}

// The diameter of a bolt size text: "20", "M20" or "6.8M20".
int DiameterOfText(const CString& text)
{
    const std::string s = text.Str();
    const size_t m = s.find_first_of("Mm");
    return std::atoi(s.c_str() + (m == std::string::npos ? 0 : m + 1));
}

// One connected end as the command lays it out.
struct SharedEnd {
    CJgPart* jg = nullptr;
    CNode* node = nullptr;
    bool atStart = true;
    LsSpace space {}; // the spacing record: of the diameter before the dialog for a datum angle,
                      // as typed for the ray angle
    int spacing = 0; // bolt spacing in use
    double setBack = 0; // datum angles: ridge end point to the plate edge across the angle

    CJgEndLinkPara& Link() const { return atStart ? jg->startLink : jg->endLink; }
    double Oddment() const { return atStart ? jg->startOddment : jg->endOddment; }
    f3dPoint Ridge() const { return atStart ? jg->GetStartPos() : jg->GetEndPos(); }
    void SetRidge(const f3dPoint& p) const
    {
        if (atStart)
            jg->SetStartPos(p);
        else
            jg->SetEndPos(p);
    }
    f3dPoint Axis() const
    {
        f3dPoint a = atStart ? jg->GetEndPos() - jg->GetStartPos() : jg->GetStartPos() - jg->GetEndPos();
        normalize(a);
        return a;
    }
};

class SharePlankRun {
public:
    explicit SharePlankRun(CDesignContext& ctx)
        : ctx(ctx)
        , view(ctx.view)
        , tower(ctx.tower)
        , designer(ctx)
    {
    }

    int Run();

private:
    void PickDatumJg(int k);
    void PickDatumNode(int k);
    void AskDatumBolts(int k);
    void BuildFrame();
    bool PickRayJg();
    void CutBackRay(const f3dPoint& z);
    void AskRayBolts();
    void AskPlate();
    bool MovesAnAngleThatMustStay(const f3dPoint& z) const;
    void LayOnTheSideThatMovesNoAngleThatMustStay();
    void LayDatumBolts(int k);
    void LayRayBolts();
    CLsPart* NewBolt(const SharedEnd& end, int leg, double g, double d, const f3dPoint& base);
    void AddCandidate(f3dPoint p);
    void RollBack();
    // A snapshot of an angle before the command changes it, so that a failure puts it back.
    void Keep(CJgPart* jg)
    {
        designer.SaveJgSnapshot(jg);
        designer.allJgList.push_back(jg);
    }

    CDesignContext& ctx;
    IDesignView& view;
    CTower& tower;
    CPlankDesigner designer;
    CLsPart templ;
    CPlankPart* plate = nullptr;
    uint32_t hPlate = 0;
    int32_t viewType = 1;
    SharedEnd datum[2];
    std::optional<SharedEnd> ray;
    CNodeLinkRec* rec1 = nullptr;
    int slot1 = -1;
};

// Empty picks end the command: a pick that waited for an angle or a node and got Esc, a right
// click or a click on nothing would otherwise hold the user in the pick for good.
[[noreturn]] void PickAbandoned()
{
    throw 0;
}

void SharePlankRun::PickDatumJg(int k)
{
    ShowPrompt(kSharePlankDatumJgPrompt[k]);
    for (;;) {
        const std::optional<uint32_t> id = view.PickLine(0, nullptr);
        if (!id)
            PickAbandoned();
        if (CJgPart* jg = tower.Jg.FromHandle(*id)) {
            datum[k].jg = jg;
            Keep(jg);
            view.SetEntitySelected(jg->handle, 1);
            return;
        }
    }
}

void SharePlankRun::PickDatumNode(int k)
{
    SharedEnd& end = datum[k];
    ShowPrompt(kSharePlankDatumNodePrompt[k]);
    view.ClearSelection();
    view.SetEntitySelected(end.jg->handle, 1);
    CNode* node = nullptr;
    while (!node) {
        const std::optional<uint32_t> id = view.PickPoint(1);
        if (!id)
            PickAbandoned();
        node = tower.Node.FromHandle(*id);
    }
    if (!ctx.HasPermission(node->permission))
        throw "没有此节点的修改权限！";
    end.node = node;
    if (k == 0) {
        plate->datumNodeHandle = node->handle;
        rec1 = GetNodePlankSlot(ctx, node, viewType, &slot1);
    }
    view.SetEntitySelected(node->handle, 1);
}

void SharePlankRun::AskDatumBolts(int k)
{
    SharedEnd& end = datum[k];
    CJgPart* jg = end.jg;
    if (StartsAt(jg, end.node)) {
        if (!ctx.HasPermission(jg->startPermission))
            throw "没有此角钢始端的修改权限！";
        end.atStart = true;
        PartEndFlag(*jg) = 10;
    } else if (EndsAt(jg, end.node)) {
        if (!ctx.HasPermission(jg->endPermission))
            throw "没有此角钢终端的修改权限！";
        end.atStart = false;
        PartEndFlag(*jg) = 11;
    } else {
        throw "所选基准角钢与基准节点不一致,操作无效";
    }
    ShowPrompt(kSharePlankSetBackPrompt[k]);
    CJgEndLinkPara& link = end.Link();
    GetLsSpace(end.space, link.lsDiameter);
    CSharePlateJgDlg dlg;
    dlg.m_sLsGuiGe = FormatText("%d", link.lsDiameter);
    dlg.m_nLsNum = static_cast<uint32_t>(std::max(link.lsCount, 0));
    dlg.m_nLsSpace = static_cast<uint32_t>(end.space.singleRowSpace);
    dlg.m_fEndSpace = end.space.endSpace + end.space.singleRowSpace / 2;
    if (RunDialog(dlg) != IDOK)
        throw "设计撤消";
    link.lsDiameter = std::atoi(dlg.m_sLsGuiGe.GetString());
    link.lsCount = static_cast<int32_t>(dlg.m_nLsNum);
    end.spacing = static_cast<int>(dlg.m_nLsSpace);
    end.setBack = dlg.m_fEndSpace - end.Oddment() - end.space.endSpace;
    view.ClearSelection();
}

void SharePlankRun::BuildFrame()
{
    CJgPart* jg1 = datum[0].jg;
    CJgPart* jg2 = datum[1].jg;
    UCS_STRU& ucs = plate->ucs;
    ucs.axis_z
        = CalFaceNormByLines(jg1->GetStartPos(), jg1->GetEndPos(), jg2->GetStartPos(), jg2->GetEndPos());
    normalize(ucs.axis_z);
    if (ucs.axis_z * view.GetViewAxisZ() < 0)
        ucs.axis_z = ucs.axis_z * -1.0;
    CNode* far = StartsAt(jg1, datum[0].node) ? jg1->endNode : jg1->startNode;
    f3dPoint v = jg1->GetDatumPosBer(far) - jg1->GetDatumPosBer(datum[0].node);
    normalize(v);
    ucs.axis_x = v ^ ucs.axis_z;
    normalize(ucs.axis_x);
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    ucs.origin = CalSharePlankOrigin(jg1, jg2, datum[0].node, datum[1].node, nullptr, ucs.axis_z);
}

bool SharePlankRun::PickRayJg()
{
    ShowPrompt(kSharePlankRayPrompt);
    const std::optional<uint32_t> id = view.PickLine(0, nullptr);
    if (!id)
        return false;
    CJgPart* jg = tower.Jg.FromHandle(*id);
    if (!jg)
        throw "选择了错误的塔构件，设计失败!";
    view.SetEntitySelected(jg->handle, 1);
    Keep(jg);
    const f3dPoint z = plate->ucs.axis_z;
    plate->ucs.origin = CalSharePlankOrigin(datum[0].jg, datum[1].jg, datum[0].node, datum[1].node, jg, z);
    SharedEnd end;
    end.jg = jg;
    if (StartsAt(jg, datum[0].node) || StartsAt(jg, datum[1].node)) {
        end.atStart = true;
        end.node = jg->startNode;
        PartEndFlag(*jg) = 10;
        if (!ctx.HasPermission(jg->startPermission))
            throw "没有此角钢始端的修改权限！";
    } else if (EndsAt(jg, datum[0].node) || EndsAt(jg, datum[1].node)) {
        end.atStart = false;
        end.node = jg->endNode;
        PartEndFlag(*jg) = 11;
        if (!ctx.HasPermission(jg->endPermission))
            throw "没有此角钢终端的修改权限！";
    } else {
        throw "所选共用射线角钢与基准节点不一致,操作无效";
    }
    ray = end;
    return true;
}

// The ray angle's end backed off in 5 mm steps while it meets a datum angle's leg in the plate,
// never beyond an oddment of 500 mm.
void SharePlankRun::CutBackRay(const f3dPoint& z)
{
    CJgPart* r = ray->jg;
    for (int k = 0; k < 2; ++k) {
        const SharedEnd& d = datum[k];
        bool tested = false;
        if (ray->atStart)
            tested = StartsAt(r, d.node);
        else
            tested = k == 1 || EndsAt(r, d.node);
        if (!tested)
            continue;
        const int leg = std::fabs(d.jg->normY * z) < std::fabs(d.jg->normX * z) ? 0 : 1;
        while (std::fabs(ray->Oddment()) <= 500 && BuildJgSegBody(d.jg, leg, r, 1, -1)) {
            if (ray->atStart)
                r->SetStartOddment(r->startOddment - 5);
            else
                r->SetEndOddment(r->endOddment - 5);
        }
    }
}

void SharePlankRun::AskRayBolts()
{
    CJgPart* r = ray->jg;
    CJgEndLinkPara& link = ray->Link();
    LsSpace space {};
    GetLsSpace(space, link.lsDiameter);
    CDesJgEndDlg dlg;
    dlg.m_sJgGuiGe = FormatText("%.0fX%.0f", r->GetWidth(), r->GetThick());
    dlg.m_sLsGuiGe = FormatText("%d", link.lsDiameter);
    dlg.m_nLsNum = link.lsCount;
    dlg.m_nLsSpace = space.singleRowSpace;
    dlg.m_nLsEndSpace = space.endSpace;
    dlg.m_space = space;
    dlg.m_fOddment = ray->Oddment();
    if (RunDialog(dlg) != IDOK)
        throw "设计撤消";
    // The typed spacing replaces the spacing of the rows chosen, the typed end distance the end
    // distance, as the dialog's OK does.
    ray->space = dlg.m_space;
    (dlg.m_iRows == 1 ? ray->space.doubleRowSpace : ray->space.singleRowSpace) = dlg.m_nLsSpace;
    ray->space.endSpace = dlg.m_nLsEndSpace;
    ray->spacing = ray->space.singleRowSpace;
    const int diameter = DiameterOfText(dlg.m_sLsGuiGe);
    if (diameter > 0)
        link.lsDiameter = diameter;
    link.lsCount = dlg.m_nLsNum;
    if (ray->atStart)
        r->SetStartOddment(dlg.m_fOddment);
    else
        r->SetEndOddment(dlg.m_fOddment);
}

void SharePlankRun::AskPlate()
{
    CDesSpecialPlankDlg dlg;
    if (RunDialog(dlg) != IDOK)
        throw "中途退出,设计失败!";
    plate->SetThick(dlg.m_nThick);
    plate->material = dlg.m_iMaterial == 1 ? 'H' : 'S';
    StoreTextField(plate->partNo, sizeof(plate->partNo), dlg.m_sPartNo.Str(), 16, kPartNoWidth);
    templ.SetWorkNorm(plate->ucs.axis_z);
}

void SharePlankRun::AddCandidate(f3dPoint p)
{
    coord_trans(p, plate->ucs, 0);
    p.feature = 1;
    plate->vertexList.append(p, 0);
}

CLsPart* SharePlankRun::NewBolt(
    const SharedEnd& end, int leg, double g, double d, const f3dPoint& base)
{
    CJgPart* jg = end.jg;
    CLsPart* bolt = tower.Ls.Add(true);
    designer.NoteNewBolt(bolt->handle);
    CLsPosPara& pos = bolt->EditPosDesign();
    pos.posStyle = LS_POS_JG_END;
    pos.datumJg1Handle = jg->handle;
    pos.direction = end.atStart ? 0 : 1;
    pos.offsetWing = leg;
    pos.wingOffset = g;
    pos.lenOffset = end.Oddment() + d;
    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(jg->handle);
    bolt->EditNormDesign().norm_wing = leg;
    const f3dPoint legNorm = leg == 0 ? jg->normX : jg->normY;
    bolt->EditNormDesign().direction = templ.GetWorkNorm() * legNorm <= 0 ? 1 : 0;
    templ.SetBasePoint(base);
    bolt->CopyProperty(templ);
    designer.NoteNewLsRef(jg->handle, bolt->handle);
    if (end.atStart)
        jg->AppendStartLsRef(bolt->GetLsRef(kHoleOnly), 1);
    else
        jg->AppendEndLsRef(bolt->GetLsRef(kHoleOnly), 1);
    plate->AppendLsRef(bolt->GetLsRef(kCounted), 1);
    return bolt;
}

// Takes the plate's next ray number into the template: its bit (none while the counter is 0),
// then the counter moves on.
void NextRay(CPlankPart* plate, CLsPart& templ)
{
    templ.rayNoWord = NumToBit(plate->lsRayCounter);
    ++plate->lsRayCounter;
}

// The bolt template sized for the end's diameter through the plate and the angle's leg; a size the
// library lacks throws its text.
void SizeBoltsFor(CLsPart& templ, const SharedEnd& end, const CPlankPart& plate)
{
    const int diameter = end.Link().lsDiameter;
    const double grip = plate.GetThick() + end.jg->GetThick();
    if (!SelLsGuiGeByL0(&templ, diameter, grip)) {
        CString text;
        text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", diameter, grip);
        throw text;
    }
    templ.throughThick = grip;
}

// An end of an angle moved by step, its leg (X or Y) square to the step: an end placed by the
// two-step offsets keeps the step in its custom offset along that leg's normal, so that placing the
// angle again from its records keeps it there.
void MoveEnd(CJgPart* jg, bool atStart, const f3dPoint& step, bool xLeg)
{
    const f3dPoint legNorm = xLeg ? jg->GetWingNormX() : jg->GetWingNormY();
    const double offset = atStart ? (xLeg ? jg->GetStartWingXNormOffset() : jg->GetStartWingYNormOffset())
                                  : (xLeg ? jg->GetEndWingXNormOffset() : jg->GetEndWingYNormOffset());
    if (atStart)
        jg->SetStartPos(jg->GetStartPos() + step);
    else
        jg->SetEndPos(jg->GetEndPos() + step);
    CJgPosPara& para = atStart ? jg->EditStartPosPara() : jg->EditEndPosPara();
    if (para.ridgeStyle != JG_RIDGE_TWO_STEP)
        return;
    (xLeg ? para.offsetXStyle : para.offsetYStyle) = 4;
    (xLeg ? para.offsetXDist : para.offsetYDist) = offset + step * legNorm;
}

// Whether the angle holds bolts before this plate's are laid: bolts of connections made before
// (at its other end, along it), which stay where they are.
bool BoltedBefore(CJgPart* jg)
{
    return jg->lsRefList && jg->lsRefList->GetNodeNum() > 0;
}

// The other end of an angle moved beyond the plate takes the same step as the connected end, so
// that the leg stays parallel to the plate and lies on its face from end to end: moving the
// connected end alone tilted the angle, its leg running into the plate towards the node. An angle
// bolted elsewhere keeps its other end, so that those connections stay whole (it tilts as before).
void MoveOtherEnd(CJgPart* jg, bool connectedAtStart, const f3dPoint& step, bool xLeg, bool boltedBefore)
{
    if (!boltedBefore)
        MoveEnd(jg, !connectedAtStart, step, xLeg);
}

// An angle with a locked end cannot move as a whole: refused before anything is laid out.
void RefuseLockedMove(const CJgPart* jg)
{
    if (jg->startLocked || jg->endLocked) {
        CString text;
        text.Format("0X%X角钢端点已锁定,不能整体移到共用板外侧,设计失败", jg->handle);
        throw text;
    }
}

// An angle that cannot move as a whole: it holds bolts of earlier connections (they would open),
// or an end of it is locked.
bool MustStay(const CJgPart* jg)
{
    return (jg->lsRefList && jg->lsRefList->GetNodeNum() > 0) || jg->startLocked || jg->endLocked;
}

// Whether the plate laid with normal z (its material on that side of the angles' ridges) would
// have to move an angle that must stay: one whose leg in the plate has its outer face looking
// against z.
bool SharePlankRun::MovesAnAngleThatMustStay(const f3dPoint& z) const
{
    for (const SharedEnd& end : datum) {
        CJgPart* jg = end.jg;
        const bool xInPlate = std::fabs(jg->normX * z) > 0.7071;
        if ((xInPlate ? jg->normX : jg->normY) * z < 0 && MustStay(jg))
            return true;
    }
    return ray && JudgeWorkWing(ray->jg, z) == 0 && MustStay(ray->jg);
}

// The plate lies on the viewer's side of the angles' ridges, and an angle whose leg has its outer
// face away from the viewer is moved behind the plate as a whole. An angle bolted elsewhere cannot
// move as a whole without opening those connections, and moving its node end alone tilted it into
// the plate; one with a locked end is refused. When the plate laid behind the ridges (on the outer
// faces of those legs) moves no such angle, it is laid there: its normal and X axis are turned
// round, the origin stays.
void SharePlankRun::LayOnTheSideThatMovesNoAngleThatMustStay()
{
    UCS_STRU& ucs = plate->ucs;
    if (MovesAnAngleThatMustStay(ucs.axis_z) && !MovesAnAngleThatMustStay(ucs.axis_z * -1.0)) {
        ucs.axis_z = ucs.axis_z * -1.0;
        ucs.axis_x = ucs.axis_x * -1.0;
    }
}

void SharePlankRun::LayDatumBolts(int k)
{
    const SharedEnd& end = datum[k];
    CJgPart* jg = end.jg;
    const f3dPoint z = plate->ucs.axis_z;
    NextRay(plate, templ);
    const bool xInPlate = std::fabs(jg->normX * z) > 0.7071;
    const f3dPoint w = xInPlate ? jg->GetWingVecX() : jg->GetWingVecY();
    int boltLeg = 0;
    JudgeWorkWing(jg, z, &boltLeg);
    const double g = GaugeG(jg, z);
    const CJgEndLinkPara& link = end.Link();
    SizeBoltsFor(templ, end, *plate);

    const f3dPoint ridge = end.Ridge();
    const f3dPoint a = end.Axis();
    // A leg whose outer face looks against the plate's normal is moved beyond the plate (below):
    // the bolts start at the plate's face, where it lay, and pass the plate and then the leg.
    // Otherwise the leg stays and the bolts start at its inner face.
    const f3dPoint plateLegNorm = xInPlate ? jg->normX : jg->normY;
    const bool movedBeyond = plateLegNorm * z < 0;
    const bool boltedBefore = BoltedBefore(jg);
    if (movedBeyond && !boltedBefore)
        RefuseLockedMove(jg);
    double d = end.space.endSpace + end.setBack;
    for (int i = 0; i < link.lsCount; ++i) {
        const f3dPoint p = ridge + a * d + w * g;
        NewBolt(end, boltLeg, g, d, movedBeyond ? p : p - z * jg->GetThick());
        d += end.spacing;
    }
    const double e = d - end.spacing + end.space.endSpace;
    AddCandidate(ridge + a * end.setBack + w * jg->GetThick());
    AddCandidate(ridge + a * end.setBack + w * jg->GetWidth());
    AddCandidate(ridge + a * e + w * jg->GetThick());
    AddCandidate(ridge + a * e + w * jg->GetWidth());

    if (movedBeyond) {
        MoveEnd(jg, end.atStart, z * plate->GetThick(), xInPlate);
        MoveOtherEnd(jg, end.atStart, z * plate->GetThick(), xInPlate, boltedBefore);
    }
    jg->SetModified();
}

void SharePlankRun::LayRayBolts()
{
    const SharedEnd& end = *ray;
    CJgPart* jg = end.jg;
    const f3dPoint z = plate->ucs.axis_z;
    NextRay(plate, templ);
    int leg = 0;
    const bool facing = JudgeWorkWing(jg, z, &leg) != 0;
    const f3dPoint w = leg == 0 ? jg->GetWingVecX() : jg->GetWingVecY();
    const double g = GaugeG(jg, z);
    const CJgEndLinkPara& link = end.Link();
    SizeBoltsFor(templ, end, *plate);
    const bool boltedBefore = BoltedBefore(jg);
    if (!facing && !boltedBefore)
        RefuseLockedMove(jg);

    const f3dPoint origin = plate->ucs.origin;
    const f3dPoint ridge = origin - w * g;
    end.SetRidge(ridge);
    CJgPosPara& para = end.atStart ? jg->EditStartPosPara() : jg->EditEndPosPara();
    para.basePosStyle = 15;
    para.specBasePos = origin;
    const double offset = facing ? 0.0 : -plate->GetThick();
    if (leg == 0) {
        para.offsetXStyle = 4;
        para.offsetXDist = offset;
        para.offsetYStyle = 0;
    } else {
        para.offsetYStyle = 4;
        para.offsetYDist = offset;
        para.offsetXStyle = 0;
    }

    const f3dPoint a = end.Axis();
    double d = end.space.endSpace - end.Oddment();
    for (int i = 0; i < link.lsCount; ++i) {
        const f3dPoint p = ridge + a * d + w * g;
        NewBolt(end, leg, g, d, facing ? p - z * jg->GetThick() : p);
        d += end.spacing;
    }
    const double e = d - end.spacing + end.space.endSpace;
    AddCandidate(ridge + a * e);
    AddCandidate(ridge + a * e + w * jg->GetWidth());
    // Moved beyond the plate as a whole, as a datum angle is: the connected end keeps its record
    // (the offset above), the other end takes the step too.
    if (!facing) {
        end.SetRidge(ridge + z * plate->GetThick());
        MoveOtherEnd(jg, end.atStart, z * plate->GetThick(), leg == 0, boltedBefore);
    }
    jg->SetModified();
}

void SharePlankRun::RollBack()
{
    designer.RestoreJgSnapshots();
    if (hPlate && tower.Plank.FromHandle(hPlate))
        tower.DelPart(hPlate);
    if (hPlate)
        ClearPlankSlots(tower, hPlate);
}

int SharePlankRun::Run()
{
    if (!view.BeginFuncCommand())
        return 0;
    try {
        viewType = view.GetViewType();
        designer.viewType = viewType;
        if (viewType == 0)
            throw "不能在透视图下进行节点板设计,请转到其它视图进行节点板设计";
        plate = tower.Plank.Add(true);
        hPlate = plate->handle;
        plate->faceCount = 1;
        plate->designType = 4;
        designer.plank = plate;
        designer.snapshotsHeld = 1;

        PickDatumJg(0);
        PickDatumJg(1);
        for (int k = 0; k < 2; ++k) {
            PickDatumNode(k);
            AskDatumBolts(k);
        }
        plate->datumJgHandle = datum[0].jg->handle;
        BuildFrame();
        const f3dPoint z = plate->ucs.axis_z;
        if (PickRayJg()) {
            CutBackRay(z);
            AskRayBolts();
        }
        LayOnTheSideThatMovesNoAngleThatMustStay();
        AskPlate();
        LayDatumBolts(0);
        LayDatumBolts(1);
        if (ray)
            LayRayBolts();

        // Both face slots are settled before either takes the plate, so that a refusal at the
        // second node leaves no slot naming a plate that is then deleted.
        CNodeLinkRec* rec2 = nullptr;
        int slot2 = -1;
        if (datum[1].node != datum[0].node)
            rec2 = GetNodePlankSlot(ctx, datum[1].node, viewType, &slot2);
        designer.DesignProfile();
        rec1->plankHandle[slot1] = hPlate;
        if (rec2)
            rec2->plankHandle[slot2] = hPlate;
        designer.ClearJgSnapshots();
        view.ClearSelection();
        view.SetDocModified();
        view.EndFuncCommand();
        return 1;
    } catch (const CString& text) {
        RollBack();
        ShowMessage(text);
    } catch (const char* text) {
        RollBack();
        ShowMessage(text);
    } catch (int) {
        RollBack();
    } catch (...) {
        RollBack();
        ShowCurrentException();
    }
    view.ClearSelection();
    view.EndFuncCommand();
    ClosePrompt();
    return 0;
}

} // namespace

int32_t& PartEndFlag(CPart& part)
{
    return part.reserved2;
}

void ClearPlankSlots(CTower& tower, uint32_t h)
{
    if (h <= kFirstHandle)
        return;
    for (CNode& node : tower.Node) {
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            for (uint32_t& slot : rec->plankHandle) {
                if (slot == h)
                    slot = 0;
            }
        }
    }
}

f3dPoint CalSharePlankOrigin(
    CJgPart* jg1, CJgPart* jg2, CNode* node1, CNode* node2, CJgPart* ray, f3dPoint norm)
{
    const double g1 = GaugeG(jg1, norm);
    const double g2 = GaugeG(jg2, norm);
    const f3dPoint w1 = PlateLegVec(jg1, norm);
    const f3dPoint w2 = PlateLegVec(jg2, norm);
    const f3dPoint r1 = ConnectedRidge(jg1, node1);
    const f3dPoint r2 = ConnectedRidge(jg2, node2);
    if (node1 == node2) {
        f3dLine line1(jg1->GetStartPos() + w1 * g1, jg1->GetEndPos() + w1 * g1);
        f3dLine line2(jg2->GetStartPos() + w2 * g2, jg2->GetEndPos() + w2 * g2);
        UCS_STRU ucs;
        ucs.axis_z = norm;
        normalize(ucs.axis_z);
        ucs.axis_x = line1.endPt - line1.startPt;
        normalize(ucs.axis_x);
        ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
        normalize(ucs.axis_y);
        ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
        ucs.origin = r1 + w1 * g1;
        for (f3dLine* line : { &line1, &line2 }) {
            coord_trans(line->startPt, ucs, 0);
            coord_trans(line->endPt, ucs, 0);
            line->startPt.z = line->endPt.z = 0;
        }
        f3dPoint meet;
        if (Int3dpl(line1, line2, meet) <= 0)
            return ucs.origin;
        coord_trans(meet, ucs, 1);
        return meet;
    }
    if (ray) {
        if (StartsAt(ray, node1) || EndsAt(ray, node1))
            return r1 + w1 * g1;
        return r2 + w2 * g2;
    }
    return r1 - w1 * g1;
}

int DesignSharePlank(CDesignContext& ctx)
{
    SharePlankRun run(ctx);
    return run.Run();
}
