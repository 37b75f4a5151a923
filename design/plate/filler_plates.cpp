// Filler plates in the gap of a combined angle.
#include "design/plate/filler_plates.h"

#include "dialogs/plate/jg_end_dlgs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdlib>

// Lays filler plates at equal intervals along a combined angle and bolts each one to the
// sub-angles. LayFillPlank first shows one dialog object that is kept between calls, then reduces
// either kind of pick to a start point, a direction and a usable length. From these, the gauges
// and a template bolt sized by grip, a loop makes the plates and their bolts. Refusals are thrown
// as text and shown by the handlers at the end of that function, which undo nothing, so a new
// check belongs before the loop.
CFillPlankLayoutDlg& FillPlankLayoutDlg()
{
    static CFillPlankLayoutDlg dlg;
    return dlg;
}

namespace {

CGroupJgPart* GroupOf(CTower& tower, CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    return tower.GroupJg.FromHandle(part->handle);
}

// A single angle passes here too; CheckGroup refuses it afterwards with the message about combined
// angles.
bool IsAngle(CTower& tower, CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return false;
    return tower.Jg.FromHandle(part->handle) || tower.GroupJg.FromHandle(part->handle);
}

f3dPoint FootOn(const CJgPart* jg, const f3dPoint& p)
{
    f3dPoint foot;
    SnapPerp(&foot, jg->GetStartPos(), jg->GetEndPos(), p, nullptr);
    return foot;
}

// Refuses by throwing, so it has to be called inside the caller's try block.
void CheckGroup(CDesignContext& ctx, CJgPart* g, CGroupJgPart* group)
{
    if (!g || !group)
        throw "选择角钢不是组合角钢不需布置填板!";
    if (!ctx.HasPermission(group->permission))
        throw "没有此组合角钢的基本修改权限！";
}

// Gauge of bolt j of a group: one row g; two rows alternate g1 and g2, the datum sub-angle's
// pattern starting with g1 for arrangement 0, the opposite sub-angle's with g2.
double GaugeOf(const int32_t rec[4], int rows, int arrange, int j, bool datum)
{
    // rows is an index, not a count: 0 means one row and 1 means two.
    if (rows == 0)
        return rec[0];
    // For arrangement 1 the datum side gives firstG1 false, so bolts 0, 1, 2 take g2, g1, g2,
    // while the opposite side takes g1, g2, g1.
    const bool firstG1 = (arrange == 0) == datum;
    return (j % 2 == 0) == firstG1 ? rec[1] : rec[2];
}

} // namespace

int LayFillPlank(CDesignContext& ctx, CPart* first, CPart* second, CPart* third)
{
    CTower& tower = ctx.tower;
    try {
        CFillPlankLayoutDlg& dlg = FillPlankLayoutDlg();
        const bool byNodes = first && first->partType == PART_TYPE_NODE;
        // Only presets the dialog. A wrong pick gives null here and is refused by CheckGroup once
        // the dialog has closed.
        CGroupJgPart* shown = GroupOf(tower, byNodes ? second : first);
        if (shown)
            dlg.m_bSingleWingGroup = shown->groupStyle == GROUP_JG_T ? 1 : 0;
        if (RunDialog(dlg) != IDOK)
            throw "中途退出!填板布置失败!";
        if (dlg.m_nPlankCount <= 0)
            throw "指定填板数为零,不需添加!";

        CGroupJgPart* g = nullptr;
        f3dPoint start, dir;
        double usable = 0;
        if (!byNodes) {
            g = GroupOf(tower, first);
            CheckGroup(ctx, g, g);
            dir = g->GetEndPos() - g->GetStartPos();
            const double ridge = dir.mod();
            normalize(dir);
            // A positive oddment lengthens the angle past its end point, a negative one shortens
            // it. With a ridge of 3000, oddments of -50 and offsets of 100 at both ends, usable is
            // 2700 and start lies 150 from the start point.
            usable = ridge + g->startOddment + g->endOddment - dlg.m_fStartOffset - dlg.m_fEndOffset;
            start = g->GetStartPos() - dir * (g->startOddment - dlg.m_fStartOffset);
        } else {
            if (!second || !third)
                throw "选择构件不足!填板布置失败!";
            if (!IsAngle(tower, second) || third->partType != PART_TYPE_NODE)
                throw "选择构件类型不对!填板布置失败!";
            g = GroupOf(tower, second);
            CheckGroup(ctx, g, g);
            CNode* n1 = tower.Node.FromHandle(first->handle);
            CNode* n2 = tower.Node.FromHandle(third->handle);
            if (!n1 || !n2)
                throw "选择构件类型不对!填板布置失败!";
            const f3dPoint p1 = g->GetDatumPosBer(n1), p2 = g->GetDatumPosBer(n2);
            // The direction runs from the first picked node to the last, possibly against the
            // angle's own. Each oddment is therefore matched by node: with the end node picked
            // first, an end oddment of -40 and an offset of 100 put start 140 from it. An
            // intermediate node adds no oddment.
            dir = p2 - p1;
            const double span = dir.mod();
            normalize(dir);
            usable = span - dlg.m_fStartOffset - dlg.m_fEndOffset;
            start = p1 + dir * dlg.m_fStartOffset;
            if (n1 == g->startNode)
                start = start - dir * g->startOddment;
            else if (n1 == g->endNode)
                start = start - dir * g->endOddment;
            if (n1 == g->startNode || n2 == g->startNode)
                usable += g->startOddment;
            if (n1 == g->endNode || n2 == g->endNode)
                usable += g->endOddment;
        }

        CJgPart* d = g->sonJgHandle[0] > 0x20 ? tower.Jg.FromHandle(g->sonJgHandle[0]) : nullptr;
        if (!d)
            throw "组合角钢缺少基准角钢!填板布置失败!";
        // The plate origins and gauge distances are measured from the datum sub-angle's ridge, so
        // the start point is moved onto it.
        start = FootOn(d, start);

        const int style = g->groupStyle;
        if (style != GROUP_JG_DIAGONAL && style != GROUP_JG_T && style != GROUP_JG_CROSS)
            throw "出现了错误的角钢组合型式!填板布置失败!";
        // Only the T style insists on this sub-angle, because its thickness enters the grip below.
        CJgPart* s2 = g->SonJg(2);
        CJgPart* s3 = style == GROUP_JG_CROSS ? g->SonJg(3) : nullptr;
        CJgPart* s4 = style == GROUP_JG_CROSS ? g->SonJg(4) : nullptr;
        if (style == GROUP_JG_T && !s2)
            throw "找不到组合角钢的另一非基准子角钢!";

        const int diameter = std::atoi(dlg.m_sLsDiameter.GetString());
        LsSpace space {};
        if (!GetLsSpace(space, diameter)) {
            CString text;
            text.Format("螺栓间距表中没有M%d的螺栓间距", diameter);
            throw text;
        }
        JgZhunJu zj {};
        GetJgZhunJu(zj, g->GetWidth());
        int32_t recX[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
        int32_t recY[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
        // The group's own gauges replace all four values on both legs, in the g, g1, g2, g3 order
        // that GaugeOf indexes.
        if (g->useOwnGauge) {
            for (int i = 0; i < 4; ++i) {
                recX[i] = g->gaugeX[i];
                recY[i] = g->gaugeY[i];
            }
        }
        const int rows = dlg.m_iLsRows == 1 ? 1 : 0;
        const int n = dlg.m_nLsPerWing;
        const double lg = CalLsGroupLen(diameter, n, rows + 1);

        // The bolt size by grip, found before anything is made: a filler as thick as the gap it
        // fills, with the legs it clamps.
        const int plateThick = static_cast<int>(std::lround(g->jgSpace));
        if (plateThick <= 0)
            throw "组合角钢的组合间隙为零,不需布置填板!";
        // Every bolt of a T clamps both angles; of a cross, the angles on both sides of the plate,
        // as thick as the datum angle.
        double grip = plateThick + d->GetThick();
        // A diagonal group adds nothing more, as each of its bolts clamps the plate and one leg.
        // With a gap of 10 and legs of 8 the grip is 18 there, and 26 for a T or a cross.
        if (style == GROUP_JG_T)
            grip += s2->GetThick();
        else if (style == GROUP_JG_CROSS)
            grip += d->GetThick();
        CLsPart temp;
        temp.SetDiameter(diameter);
        temp.throughThick = grip;
        if (!temp.CalGuiGe() || temp.GetDiameter() != diameter) {
            CString text;
            text.Format("找不到合适的螺栓规格M%dX%.0f.", diameter, grip);
            throw text;
        }

        // Every answer and check is in: the plates and bolts are made from here on.
        const double pitch = usable / (dlg.m_nPlankCount + 1);
        for (int i = 0; i < dlg.m_nPlankCount; ++i) {
            CPlankPart* p = g->AppendAttachPlank();
            if (!p)
                break;
            p->SetThick(plateThick);
            const double pt = p->GetThick();
            // Counting from i + 1 keeps plates off both ends of the interval: a usable length of
            // 2700 and two plates give a pitch of 900 and origins at 900 and 1800.
            p->ucs.origin = start + dir * (pitch * (i + 1));
            p->ucs.axis_x = dir;
            f3dPoint z;
            int zLeg = 0; // the datum angle's leg whose normal the plate and its bolts take
            if (style == GROUP_JG_T) {
                z = d->normX;
            } else {
                // The alternate option flips the leg on odd plates: starting on X the order is X,
                // Y, X; without it every plate stays on the first leg.
                const bool onX = (dlg.m_iFirstWing == 0) != (dlg.m_bAlternate && i % 2 == 1);
                z = onX ? d->normX : d->normY;
                zLeg = onX ? 0 : 1;
            }
            f3dPoint y = z ^ dir;
            normalize(y);
            p->ucs.axis_y = y;
            p->ucs.axis_z = z;
            // Picks the leg that runs across the plate, in either sense, within about 14 degrees.
            // Its gauges and its direction w must come from the same leg.
            const bool xRec = style == GROUP_JG_T || std::fabs(y * d->GetWingVecX()) > 0.97;
            const int32_t* rec = xRec ? recX : recY;
            const f3dPoint w = xRec ? d->GetWingVecX() : d->GetWingVecY();
            const f3dPoint o = p->ucs.origin;
            CJgPart* opposite = style == GROUP_JG_DIAGONAL ? s2 : style == GROUP_JG_CROSS ? s3 : nullptr;
            const f3dPoint f = opposite ? FootOn(opposite, o) : o;

            // Makes one bolt from the template and adds it to the plate; the caller adds it to the
            // angles. The offset is both stored in the position design and applied to the base
            // point, and the two must agree.
            auto lay = [&](const f3dPoint& at, double normOffset) {
                CLsPart* bolt = tower.Ls.Add(true);
                bolt->CopyProperty(temp);
                // The axis is designed from the datum angle's leg, so that a redesign and the
                // data check find where it comes from.
                CDesignVector& norm = bolt->EditNormDesign();
                norm.hDatumPart = static_cast<int32_t>(d->handle);
                norm.norm_wing = zLeg;
                norm.direction = 0;
                bolt->SetWorkNorm(z);
                bolt->EditPosDesign().normOffset = normOffset;
                bolt->SetBasePoint(at + z * normOffset);
                p->AppendLsRef(bolt->GetLsRef(1), 1);
                return bolt;
            };
            auto refOn = [](CJgPart* jg, CLsPart* bolt) {
                if (jg)
                    jg->AppendMidLsRef(bolt->GetLsRef(0), 1);
            };
            for (int j = 0; j < n; ++j) {
                // Positions are measured from the plate's origin along dir. With a single row, two
                // bolts, spacing 60, end distance 25 and lg 110, they fall at -30 and 30. In two
                // rows successive bolts advance by half of doubleRowSpace, so bolts of the same
                // row stand a full space apart.
                const double a = rows == 0 ? j * space.singleRowSpace - lg / 2 + space.endSpace
                                           : (j * space.doubleRowSpace - lg) / 2 + space.endSpace;
                const f3dPoint datumAt = o + dir * a + w * GaugeOf(rec, rows, dlg.m_iDatumArrange, j, true);
                CLsPart* datumBolt = lay(datumAt, -d->GetThick());
                refOn(d, datumBolt);
                if (style == GROUP_JG_T) {
                    refOn(s2, datumBolt);
                    // One bolt already passes through both angles of a T, so no opposite bolt
                    // follows.
                    continue;
                }
                if (style == GROUP_JG_CROSS) {
                    // Which side angle the bolt passes through depends on the leg this plate lies
                    // on, so each is tested by position.
                    for (CJgPart* side : { s2, s4 }) {
                        if (side && side->IsLsInWing(datumBolt))
                            refOn(side, datumBolt);
                    }
                }
                if (!opposite)
                    continue;
                // The opposite gauge is measured from that angle's own ridge and against w. For a
                // plate of 10 and legs of 8 the base point is shifted along z by -10 in a diagonal
                // group and by -18 in a cross.
                const f3dPoint oppAt = f + dir * a - w * GaugeOf(rec, rows, dlg.m_iDatumArrange, j, false);
                const double offset = style == GROUP_JG_CROSS ? -(pt + d->GetThick()) : -pt;
                CLsPart* oppBolt = lay(oppAt, offset);
                refOn(opposite, oppBolt);
                if (style == GROUP_JG_CROSS) {
                    for (CJgPart* side : { s2, s4 }) {
                        if (side && side->IsLsInWing(oppBolt))
                            refOn(side, oppBolt);
                    }
                }
            }
            // Called after the bolt loop, when the plate has its thickness, its frame and all its
            // bolts.
            p->DesignRectProfile();
        }
        ctx.view.ClearSelection();
        ctx.view.SetDocModified();
        return 1;
    } catch (const CString& text) {
        // Formatted refusals arrive as CString and plain literals as const char*, so both handlers
        // are needed. Either way control falls through to return 0 without marking the document
        // modified.
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    }
    ctx.view.ClearSelection();
    return 0;
}
