// The joint designer's driver: the base-angle dialogs, the joint dialog, the joint frame, the side
// design of each base-angle pair, the extra angles of combined joints and the mirror joints.
#include "design/joint/joint_designer.h"

#include "design/plate/plank_designer.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/base/client_mode.h"
#include "model/base/utilities.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// The outer wrap angle offered for base angles of width x thick: a side of two rows has its outer
// row on gauge g2 of its base angle, which lies a wrap thickness further out on the wrap's leg, so
// the wrap is the narrowest size of the angle library (of the base thickness, or the next thicker)
// that keeps that row the rolled-edge distance from its edge. One row, or no size wide enough:
// the base angle's own size.
CString OfferedWrapSize(double width, double thick, const CJgEndLinkPara* sides[2], const double* gaugeWidths)
{
    double need = width;
    for (int i = 0; i < 2; ++i) {
        if (sides[i]->lsRows < 2)
            continue;
        JgZhunJu zj {};
        LsSpace space {};
        if (!GetJgZhunJu(zj, gaugeWidths[i]) || !GetLsSpace(space, sides[i]->lsDiameter))
            continue;
        need = std::max(need, zj.g2 + thick + space.rollingEdgeSpace);
    }
    double bestW = width, bestT = thick;
    if (need > width) {
        bestW = 0;
        for (int i = 0; i < JgGuiGeTbl.rowCount; ++i) {
            const JgGuiGeRow& row = JgGuiGeTbl.rows[i];
            if (row.wingWide < need - 1e-6 || row.wingThick < thick - 1e-6)
                continue;
            if (bestW == 0 || row.wingWide < bestW - 1e-6 || (std::fabs(row.wingWide - bestW) < 1e-6 && row.wingThick < bestT)) {
                bestW = row.wingWide;
                bestT = row.wingThick;
            }
        }
        if (bestW == 0) {
            bestW = width;
            bestT = thick;
        }
    }
    CString size;
    size.Format("%.0fX%.0f", bestW, bestT);
    return size;
}

} // namespace

int32_t& JointEndFlag(CPart& part)
{
    // Kept in the part's show flag, a 0 here (the angle starts at the joint) hid the angle from the solid
    // display until a fill of the lines showed it again: with the lines over the solids switched off, the
    // lower piece of a leg split at a joint was never drawn.
    // An angle no step has marked reads 1, as the part's word does when it is made.
    static std::unordered_map<const CPart*, int32_t> flags;
    return flags.try_emplace(&part, 1).first->second;
}

int& JointOriginOffset()
{
    static int offset = 190;
    return offset;
}

CJointDesigner::CJointDesigner(CDesignContext& context)
    : ctx(context)
{
    linkPara1.lsCount = 0;
    linkPara1.lsRows = 1;
    linkPara2.lsCount = 0;
    linkPara2.lsRows = 1;
}

double CJointDesigner::AngleGap() const
{
    return ctx.settings.jgGap;
}

CJgPart* CJointDesigner::RodJg(uint32_t h) const
{
    CRodPart* rod = ctx.tower.FromRodHandle(h);
    if (!rod || rod->partType != PART_TYPE_ROD || rod->IsSubType(JG_CLASS_BENT))
        return nullptr;
    return static_cast<CJgPart*>(rod);
}

namespace {

CJgEndLinkPara& JointEndLink(CJgPart& jg)
{
    return JointEndFlag(jg) == 0 ? jg.startLink : jg.endLink;
}

bool IsGroup(const CJgPart* jg)
{
    return jg && (jg->classFlags & JG_CLASS_GROUP) != 0;
}

// The bolt design of one base angle in "接头基准角钢设计"; false when not closed with OK.
bool AskBaseJgBolts(CDesignContext& ctx, CJgPart& jg, CJgEndLinkPara& out)
{
    CJgEndLinkPara& link = JointEndLink(jg);
    CDesJointBaseJgDlg dlg;
    dlg.m_nLsNum = link.lsCount;
    dlg.m_iLsRows = link.lsRows == 2 ? 1 : 0;
    dlg.m_sLsGuiGe.Format("%d", link.lsDiameter);
    dlg.m_sJgGuiGe.Format("L%.0fX%.0f", jg.GetWidth(), jg.GetThick());
    ctx.view.SetEntitySelected(jg.handle, 1);
    if (RunDialog(dlg) != IDOK)
        return false;
    ctx.view.SetEntitySelected(jg.handle, 0);
    link.lsCount = dlg.m_nLsNum;
    link.lsRows = dlg.m_iLsRows + 1;
    int d = 0;
    if (std::sscanf(static_cast<const char*>(dlg.m_sLsGuiGe), "%d", &d) == 1)
        link.lsDiameter = d;
    jg.SetModified(1);
    out = link;
    if (jg.groupJgHandle < kFirstHandle)
        jg.SyncMirProp(1);
    return true;
}

} // namespace

namespace {

// Whether a plate at the node holds a bolt of the angle (of a combined angle, of its sub-angles).
bool PlatesBoltedTo(CTower& tower, CNode& node, CJgPart& jg)
{
    std::vector<CJgPart*> angles { &jg };
    if (IsGroup(&jg))
        for (uint32_t h : jg.sonJgHandle)
            if (CJgPart* son = h > kFirstHandle ? tower.Jg.FromHandle(h) : nullptr)
                angles.push_back(son);
    for (uint32_t h : node.linkRec.plankHandle) {
        CPlankPart* plate = h > kFirstHandle ? tower.Plank.FromHandle(h) : nullptr;
        if (!plate || !plate->lsRefList)
            continue;
        for (CLsRef& ref : *plate->lsRefList)
            for (CJgPart* angle : angles)
                if (ref.GetLsPtr() && angle->lsRefList && angle->lsRefList->FromHandle(ref.GetLsPtr()->handle))
                    return true;
    }
    return false;
}

} // namespace

int CJointDesigner::DesignJoint(CJoint* designed, int interactive)
{
    try {
        return DesignJointBody(designed, interactive);
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    } catch (const CPtrException&) {
        ShowMessage("指针遭遇失败");
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}

int CJointDesigner::PlateReach()
{
    // How far the node's plates reach beyond base angle 1's end at the joint.
    const bool atStart = JointEndFlag(*baseJg1) == 0;
    const double oldOdd = atStart ? baseJg1->startOddment : baseJg1->endOddment;
    if (atStart)
        baseJg1->startOddment = 1000;
    else
        baseJg1->endOddment = 1000;
    const double len = (baseJg1->GetEndPos() - baseJg1->GetStartPos()).mod();
    f3dPoint low(0, 0, atStart ? 0 : len);
    f3dPoint high = low;
    if (node)
        VerifyNodePlank(baseJg1, node, low, high);
    if (atStart)
        baseJg1->startOddment = oldOdd;
    else
        baseJg1->endOddment = oldOdd;
    return atStart ? static_cast<int>(std::fabs(low.z)) : static_cast<int>(std::fabs(high.z - len));
}

int CJointDesigner::GroupLen1() const
{
    int len = CalLsGroupLen(linkPara1.lsDiameter, linkPara1.lsCount, linkPara1.lsRows);
    if (linkPara1.lsRows == 1)
        len += lsSpace1.singleRowSpace / 2;
    return len;
}

int CJointDesigner::DesignJointBody(CJoint* designed, int interactive)
{
    CDesJointDlg& dlg = JointDesignDlg();
    joint = designed;
    baseJg1 = RodJg(joint->baseJgHandle1);
    baseJg2 = RodJg(joint->baseJgHandle2);
    if (!baseJg1 || !baseJg2)
        throw "指针遭遇失败";
    baseJg1->SetModified(1);
    baseJg2->SetModified(1);
    node = ctx.tower.Node.FromHandle(joint->baseNodeHandle);
    width1 = baseJg1->GetWidth();
    thick1 = baseJg1->GetThick();
    width2 = baseJg2->GetWidth();
    thick2 = baseJg2->GetThick();
    minWingFlat = std::min(width1 - thick1, width2 - thick2);
    ctx.view.ClearSelection();
    if (node)
        ctx.view.SetEntitySelected(node->handle, 1);

    int groupLen1 = 0;
    if (interactive) {
        // The joint cuts its second base angle short of the node by the splice's length: the bolts
        // a plate at the node holds on it would be left beyond its end, as for a copy.
        if (node && PlatesBoltedTo(ctx.tower, *node, *baseJg2)) {
            CString text;
            text.Format("0X%X节点上的节点板螺栓在接头截断的基准角钢0X%X上,接头会使这些螺栓落在角钢端外,请先删除该节点板再设计接头!",
                node->handle, baseJg2->handle);
            throw text;
        }
        if (!AskBaseJgBolts(ctx, *baseJg2, linkPara2))
            return 0;
        if (!AskBaseJgBolts(ctx, *baseJg1, linkPara1))
            return 0;
        GetLsSpace(lsSpace1, linkPara1.lsDiameter);
        const int reach = PlateReach();
        groupLen1 = GroupLen1();
        dlg.m_nUpOffset = reach + kJointPlankClearance + groupLen1;
        for (JointPlankRow& row : dlg.plank)
            row.width = static_cast<int>(minWingFlat);
        if (std::fabs(thick1 - thick2) >= 2.0) {
            dlg.plank[2].thick = dlg.plank[3].thick = static_cast<int>(std::fabs(thick1 - thick2));
            dlg.m_bFillPlank = 1;
        } else {
            dlg.m_bFillPlank = 0;
        }
        if (!IsGroup(baseJg1)) {
            dlg.m_iJgKind = 0;
            dlg.m_iJointStyle = 0;
        } else {
            const int style = static_cast<CGroupJgPart*>(baseJg1)->groupStyle;
            if (style == GROUP_JG_DIAGONAL) {
                dlg.m_iJgKind = 1;
                dlg.m_iJointStyle = 4;
            } else if (style == GROUP_JG_CROSS) {
                dlg.m_iJgKind = 2;
                dlg.m_iJointStyle = 8;
            } else {
                ShowMessage("程序暂不支持T型组合角钢接头！");
                return 0;
            }
        }
        CString size;
        size.Format("%.0fX%.0f", width1, thick1);
        for (JointJgRow& row : dlg.jg)
            row.guiGe = size;
        const CJgEndLinkPara* sides[2] = { &linkPara1, &linkPara2 };
        const double widths[2] = { width1, width2 };
        dlg.jg[1].guiGe = OfferedWrapSize(width1, thick1, sides, widths);
        const double plateThick = IsGroup(baseJg1) ? static_cast<CGroupJgPart*>(baseJg1)->jgSpace : thick1;
        dlg.plank[0].thick = dlg.plank[1].thick = static_cast<int>(plateThick);
        // The splice parts are offered in the grade of the legs they join ("0.Q235", "1.Q345"), read
        // as the tables read it: only 'S' is Q235; a leg without a material letter (the legs File New
        // makes) is Q345 in every table and NC file.
        const int grade = baseJg1->material != 'S' || baseJg2->material != 'S' ? 1 : 0;
        for (JointJgRow& row : dlg.jg)
            row.material = grade;
        for (JointPlankRow& row : dlg.plank)
            row.material = grade;
        if (RunDialog(dlg) != IDOK)
            return 0;
        upOffset = dlg.m_nUpOffset;
        JointOriginOffset() = dlg.m_nUpOffset - groupLen1 - kJointPlankClearance;
        upOffsetBeyondReach = upOffset - (reach + kJointPlankClearance + groupLen1);
    } else if (node) {
        // A copy is laid out for the plates of its own node, with what the user added to (or took
        // from) the offered offset at the first: the node plates of a mirror node may reach
        // further along the leg than those the first joint was offered for.
        groupLen1 = GroupLen1();
        upOffset = PlateReach() + kJointPlankClearance + groupLen1 + upOffsetBeyondReach;
        JointOriginOffset() = upOffset - groupLen1 - kJointPlankClearance;
    }
    lsArrange = dlg.m_iLsArrange;
    downLsLayout = dlg.m_iDownLsLayout;
    joint->jointStyle = dlg.m_iJointStyle;

    const bool group1 = IsGroup(baseJg1), group2 = IsGroup(baseJg2);
    if (group1 && group2) {
        CGroupJgPart* g1 = static_cast<CGroupJgPart*>(baseJg1);
        CGroupJgPart* g2 = static_cast<CGroupJgPart*>(baseJg2);
        for (int pair = 0; pair < 2; ++pair) {
            baseJg1 = RodJg(g1->sonJgHandle[pair]);
            baseJg2 = RodJg(g2->sonJgHandle[pair]);
            if (!baseJg1 || !baseJg2)
                throw "指针遭遇失败";
            JointEndFlag(*baseJg1) = JointEndFlag(*g1);
            JointEndFlag(*baseJg2) = JointEndFlag(*g2);
            joint->jointStyle = 2;
            BuildJointUcs(joint);
            if (!DesignJointSide(interactive, pair))
                return 0;
        }
        baseJg1 = g1;
        baseJg2 = g2;
        joint->baseJgHandle1 = g1->handle;
        joint->baseJgHandle2 = g2->handle;
        const double gap = AngleGap();
        if (JointEndFlag(*g1) == 0)
            g1->SetStartOddment(upOffset, 0);
        else
            g1->SetEndOddment(upOffset, 0);
        if (JointEndFlag(*g2) == 0)
            g2->SetStartOddment(-(upOffset + gap), 0);
        else
            g2->SetEndOddment(-(upOffset + gap), 0);
        joint->jointStyle = dlg.m_iJointStyle;
        if (joint->jointStyle == 6 || joint->jointStyle == 7) {
            // The extra angles lie in the frame of the first pair.
            baseJg1 = RodJg(g1->sonJgHandle[0]);
            BuildJointUcs(joint);
            AddExtraAngles();
            baseJg1 = g1;
        }
        for (CPlankPart* plate = joint->GetFirstPlank(); plate; plate = joint->GetNextPlank())
            plate->DesignRectProfile();
    } else if (!group1 && !group2 && baseJg1->IsSubType(1) && baseJg2->IsSubType(1)) {
        BuildJointUcs(joint);
        if (!DesignJointSide(interactive, 0))
            return 0;
    }
    if (interactive && dlg.m_iMirMsg >= 1 && dlg.m_iMirMsg <= 4)
        DesignMirJoint(joint, dlg.m_iMirMsg);
    ctx.view.SetEntitySelected(joint->baseJgHandle1, 0);
    ctx.view.SetEntitySelected(joint->baseJgHandle2, 0);
    if (node)
        ctx.view.SetEntitySelected(node->handle, 1);
    return 1;
}

void CJointDesigner::AddExtraAngles()
{
    CDesJointDlg& dlg = JointDesignDlg();
    const UCS_STRU& u = joint->ucs;
    const bool form6 = joint->jointStyle == 6;
    const char keys[2] = { form6 ? 'A' : 'C', form6 ? 'B' : 'D' };
    CJgPart* extra[2] = {};
    for (int k = 0; k < 2; ++k) {
        CJgPart* jg = joint->AppendJg(keys[k]);
        if (!jg)
            throw "指针遭遇失败";
        extra[k] = jg;
        const JointJgRow& row = dlg.jg[2 + k];
        double w = 0, t = 0;
        ParseJgGuiGe(static_cast<const char*>(row.guiGe), w, t);
        jg->SetWidth(w);
        jg->SetThick(t);
        jg->material = row.material == 1 ? 'H' : 'S';
        StoreTextField(jg->partNo, sizeof(jg->partNo), static_cast<const char*>(row.partNo), kPartNoWidth - 1, kPartNoWidth);
        jg->classFlags |= JG_CLASS_WRAP;
        UCS_STRU frame;
        frame.axis_z = u.axis_z;
        if (k == 0) {
            frame.axis_x = u.axis_y;
            frame.axis_y = -u.axis_x;
            frame.origin = OffsetBy2Vec(u.origin, -u.axis_x, wingNormX, dlg.plank[1].thick, 0);
        } else {
            frame.axis_x = -u.axis_y;
            frame.axis_y = u.axis_x;
            frame.origin = OffsetBy2Vec(u.origin, wingNormX, wingNormY, dlg.plank[0].thick, 0);
        }
        jg->ucs = frame;
        jg->startPos = frame.origin;
        jg->endPos = frame.origin + frame.axis_z * joint->offsetDist;
        if (k == 0) {
            jg->SetWingNormX(-wingNormY, 1);
            jg->SetWingNormY(wingNormX, 1);
        } else {
            jg->SetWingNormX(wingNormY, 1);
            jg->SetWingNormY(-wingNormX, 1);
        }
    }
    const char wraps[2] = { 'A', 'B' };
    for (char key : wraps) {
        CJgPart* wrap = nullptr;
        for (const CJointPartKey& e : joint->jgList) {
            if (e.key == key && ctx.tower.Jg.FromHandle(e.handle) && ctx.tower.Jg.FromHandle(e.handle) != extra[0]
                && ctx.tower.Jg.FromHandle(e.handle) != extra[1]) {
                wrap = ctx.tower.Jg.FromHandle(e.handle);
                break;
            }
        }
        if (!wrap)
            continue;
        for (CLsRef* ref = wrap->GetFirstLsRef(); ref; ref = wrap->GetNextLsRef()) {
            CLsPart* bolt = ref->GetLsPtr();
            if (!bolt)
                throw CPtrException();
            int leg = -1;
            if (!wrap->IsLsInWing(bolt, &leg))
                continue;
            CJgPart* to = leg == 0 ? extra[0] : extra[1];
            bolt->throughThick += to->GetThick();
            bolt->AddLength(to->GetThick());
            bolt->CalGuiGe();
            CLsRef r = bolt->GetLsRef(0);
            r.posFlag = 0;
            to->AppendMidLsRef(r, 1);
        }
    }
}

void CJointDesigner::BuildJointUcs(CJoint* designed)
{
    f3dPoint d = (baseJg1->GetEndPos() - baseJg1->GetStartPos()).normalized();
    const double s = kJointPlankClearance + JointOriginOffset();
    UCS_STRU& u = designed->ucs;
    const bool atStart = baseJg1->startNode && node && baseJg1->startNode->handle == node->handle;
    if (atStart) {
        u.axis_z = -d;
        u.axis_x = baseJg1->GetWingVecY();
        u.axis_y = baseJg1->GetWingVecX();
        u.origin = baseJg1->GetStartPos() + u.axis_z * s;
        wingNormX = baseJg1->GetWingNormY();
        wingNormY = baseJg1->GetWingNormX();
    } else {
        u.axis_z = d;
        u.axis_x = baseJg1->GetWingVecX();
        u.axis_y = baseJg1->GetWingVecY();
        u.origin = baseJg1->GetEndPos() + u.axis_z * s;
        wingNormX = baseJg1->GetWingNormX();
        wingNormY = baseJg1->GetWingNormY();
    }
}

bool CJointDesigner::ConfirmGauges(int zj1[4], int zj2[4], int interactive, int pairIndex)
{
    CJointGaugeDlg& dlg = JointGaugeDlg();
    if (interactive && pairIndex == 0) {
        for (int i = 0; i < 4; ++i) {
            dlg.zhunJu1[i] = zj1[i];
            dlg.zhunJu2[i] = zj2[i];
        }
        dlg.m_sGuiGe1.Format("%.0fX%.0f", width1, thick1);
        dlg.m_sGuiGe2.Format("%.0fX%.0f", width2, thick2);
        if (RunDialog(dlg) != IDOK)
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        zj1[i] = dlg.zhunJu1[i];
        zj2[i] = dlg.zhunJu2[i];
    }
    return true;
}

double CJointDesigner::CalGripThick(int side) const
{
    const double t = std::max(thick1, thick2);
    auto th = [](const CRodPart* p) { return p ? p->GetThick() : 0.0; };
    auto pth = [](const CPlankPart* p) { return p ? static_cast<double>(p->GetThick()) : 0.0; };
    switch (joint->jointStyle) {
    case 0:
        return th(jgB) + (side ? thick2 : thick1);
    case 1:
        return t + th(jgB) + th(jgA);
    case 2:
        return t + pth(plankE) + th(jgA);
    default:
        return t + th(jgB) + pth(plankE);
    }
}

int CJointDesigner::DesignJointSide(int interactive, int pairIndex)
{
    CDesJointDlg& dlg = JointDesignDlg();
    jgA = jgB = nullptr;
    plankE = plankF = plankG = plankH = nullptr;
    JgZhunJu zj1 {}, zj2 {};
    for (int i = 0; i < 4; ++i) {
        (&zj1.g)[i] = zhunJu1[i];
        (&zj2.g)[i] = zhunJu2[i];
    }
    GetJgZhunJu(zj1, width1);
    GetJgZhunJu(zj2, width2);
    for (int i = 0; i < 4; ++i) {
        zhunJu1[i] = (&zj1.g)[i];
        zhunJu2[i] = (&zj2.g)[i];
    }
    if (!ConfirmGauges(zhunJu1, zhunJu2, interactive, pairIndex))
        return 0;
    linkPara1.lsRows = std::clamp(linkPara1.lsRows, 1, 2);
    linkPara2.lsRows = std::clamp(linkPara2.lsRows, 1, 2);
    GetLsSpace(lsSpace1, linkPara1.lsDiameter);
    GetLsSpace(lsSpace2, linkPara2.lsDiameter);
    const int gap = static_cast<int>(AngleGap());
    int length = gap + CalLsGroupLen(linkPara2.lsDiameter, linkPara2.lsCount, linkPara2.lsRows)
        + CalLsGroupLen(linkPara1.lsDiameter, linkPara1.lsCount, linkPara1.lsRows);
    if (linkPara2.lsRows == 1)
        length += lsSpace2.singleRowSpace / 2;
    if (linkPara1.lsRows == 1)
        length += lsSpace1.singleRowSpace / 2;
    joint->offsetDist = length;
    if (!CreateSpliceParts(&jgB, &jgA, &plankF, &plankE, &plankG, &plankH))
        return 0;

    // Part numbers: at most 15 bytes of the record's code page.
    auto number = [](char* field, size_t room, const CString& text) {
        StoreTextField(field, room, static_cast<const char*>(text), kPartNoWidth - 1, kPartNoWidth);
    };
    if (jgA)
        number(jgA->partNo, sizeof(jgA->partNo), dlg.jg[0].partNo);
    if (jgB)
        number(jgB->partNo, sizeof(jgB->partNo), dlg.jg[1].partNo);
    CPlankPart* plates[4] = { plankE, plankF, plankG, plankH };
    for (int i = 0; i < 4; ++i)
        if (plates[i])
            number(plates[i]->partNo, sizeof(plates[i]->partNo), dlg.plank[i].partNo);

    const uint32_t nodeHandle = joint->baseNodeHandle;
    auto cut = [nodeHandle](CJgPart* jg, double odd) {
        if (jg->startNode && jg->startNode->handle == nodeHandle)
            jg->SetStartOddment(odd, 0);
        else
            jg->SetEndOddment(odd, 0);
    };
    cut(baseJg1, upOffset);
    cut(baseJg2, -(upOffset + gap));

    rayCounter = 1;
    LayLsSide1();
    LayLsSide2();

    for (int i = 0; i < 4; ++i) {
        CPlankPart* plate = plates[i];
        if (!plate)
            continue;
        plate->DesignRectProfile();
        if (plate->vertexList.GetNodeNum() < 4)
            continue;
        f3dPoint* p0 = &plate->vertexList[0];
        f3dPoint* p1 = &plate->vertexList[1];
        f3dPoint* p2 = &plate->vertexList[2];
        f3dPoint* p3 = &plate->vertexList[3];
        const double w = dlg.plank[i].width;
        if (std::fabs(p0->x - p1->x) < 1e-9) {
            double d = (w - std::fabs(p2->x - p1->x)) / 2;
            if (p2->x < p1->x)
                d = -d;
            p0->x -= d;
            p1->x -= d;
            p2->x += d;
            p3->x += d;
        } else {
            double d = (w - std::fabs(p1->x - p0->x)) / 2;
            if (p1->x < p0->x)
                d = -d;
            p0->x -= d;
            p1->x += d;
            p2->x += d;
            p3->x -= d;
        }
    }
    return 1;
}


void CJointDesigner::DesignMirJoint(CJoint* parent, int symmetry)
{
    if (symmetry == 4) {
        for (int s = 1; s <= 3; ++s)
            DesignMirJoint(parent, s);
        return;
    }
    CJgPart* parentJg1 = RodJg(parent->baseJgHandle1);
    CJgPart* parentJg2 = RodJg(parent->baseJgHandle2);
    if (!parentJg1 || !parentJg2)
        throw CString("父接头的基准角钢丢失,接头对称设计失败!");
    CNode* parentNode = ctx.tower.Node.FromHandle(parent->baseNodeHandle);
    if (!parentNode)
        return;
    CNode* mirNode = parentNode->GetMirNode(symmetry);
    if (!mirNode || mirNode == parentNode)
        return;
    if (CNodeLinkRec* rec = mirNode->GetCurModuleRec(); rec && rec->jointHandle > kFirstHandle)
        return;
    CJoint* mir = ctx.tower.Joint.Add(true);
    const uint32_t hMir = mir->handle;
    mir->cfgWord = ctx.tower.GetActiveLegWord(0);
    CJgPart* mirJg1 = parentJg1->GetMirJg(symmetry);
    CJgPart* mirJg2 = parentJg2->GetMirJg(symmetry);
    if (!mirJg1 || !mirJg2) {
        // This copy is not made, and the node is named; the joint and the copies made stand (the
        // refusal thrown from here took the joint back at the picked node and kept a copy).
        if (!ctx.IsClientMode() || ctx.HasPermission(mir->permission))
            ctx.tower.DelJoint(hMir);
        CString text;
        text.Format("父接头的基准角钢不对称,接头不能对称到0X%X节点!", mirNode->handle);
        ShowMessage(text);
        return;
    }
    // The copy cuts its second base angle short of the node by the splice's length: the bolts a
    // plate at the mirror node holds on that angle (or on its sub-angles) would be left beyond its
    // end. Such a copy is not made, and the node is named.
    if (PlatesBoltedTo(ctx.tower, *mirNode, *mirJg2)) {
        ctx.tower.DelJoint(hMir);
        CString text;
        text.Format("0X%X节点上的节点板螺栓在接头截断的基准角钢上,接头不能对称到此节点,请先删除该节点板再设计接头!", mirNode->handle);
        ShowMessage(text);
        return;
    }
    // The end flags follow the mirror node on each mirror angle.
    auto endFlag = [mirNode](CJgPart* jg) { return jg->startNode == mirNode ? 0 : 1; };
    JointEndFlag(*mirJg1) = endFlag(mirJg1);
    JointEndFlag(*mirJg2) = endFlag(mirJg2);
    mir->baseNodeHandle = mirNode->handle;
    mir->baseJgHandle1 = mirJg1->handle;
    mir->baseJgHandle2 = mirJg2->handle;

    // What the mirror design changes on its base angles, put back when it fails.
    CJgSnapshot saved[2];
    SaveJgToSnapshot(saved[0], *mirJg1);
    SaveJgToSnapshot(saved[1], *mirJg2);

    // The same designer designs the mirror; the parent's members come back afterwards.
    CJoint* keepJoint = joint;
    CNode* keepNode = node;
    CJgPart* keep1 = baseJg1;
    CJgPart* keep2 = baseJg2;
    const f3dPoint keepX = wingNormX, keepY = wingNormY;
    const int keepOffset = upOffset, keepOrigin = JointOriginOffset();
    const int ok = DesignJoint(mir, 0);
    upOffset = keepOffset;
    JointOriginOffset() = keepOrigin;
    joint = keepJoint;
    node = keepNode;
    baseJg1 = keep1;
    baseJg2 = keep2;
    wingNormX = keepX;
    wingNormY = keepY;
    if (!ok) {
        // A failed mirror is removed alone and its base angles put back; the parent stays.
        ctx.tower.DelJoint(hMir);
        RestoreJgFromSnapshot(mirJg1, &saved[0]);
        RestoreJgFromSnapshot(mirJg2, &saved[1]);
        return;
    }
    CTowerModule* module = ctx.tower.GetActiveModule();
    const int32_t body = module ? module->GetBodyNo() : 1;
    CNodeLinkRec* rec = mirNode->GetModuleRec(body);
    if (!rec)
        rec = mirNode->AppendModuleRec(body);
    rec->jointHandle = hMir;
}
