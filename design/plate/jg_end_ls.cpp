// The bolts of a ray angle's end laid directly on a main angle.
#include "design/plate/jg_end_ls.h"

#include "design/plate/plank_designer.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/placement.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Where the bolts of the list will stand on the main angle M's leg, worked out as the bolts will be
// laid (on the ray R's leg, measured from the end q), before anything changes: a bolt whose hole
// reaches M's leg lies there at M's end distance from its ends and at its rolled-edge distance
// from the leg's edge, else the layout is refused naming the distance. (The ridge offset the
// design sets moves R's end only square to the leg, so the places in the leg are the same.)
void CheckOnMainLeg(CJgPart& m, int mLeg, CJgPart& r, int rLeg, const f3dPoint& n, int q, const std::vector<LsPosItem>& items,
    double oddment, const LsSpace& space)
{
    const f3dPoint w = rLeg == 0 ? r.GetWingVecX() : r.GetWingVecY();
    f3dPoint a = q == 1 ? r.GetStartPos() - r.GetEndPos() : r.GetEndPos() - r.GetStartPos();
    normalize(a);
    const f3dPoint o = q == 1 ? r.GetEndPos() : r.GetStartPos();
    const f3dPoint mWing = mLeg == 0 ? m.GetWingVecX() : m.GetWingVecY();
    f3dPoint u = m.GetEndPos() - m.GetStartPos();
    const double len = u.mod();
    normalize(u);
    const double total = len + m.startOddment + m.endOddment;
    const double hole = space.holeD > 0 ? space.holeD : space.diameter + 1.5;
    f3dPoint last;
    bool haveLast = false;
    for (const LsPosItem& item : items) {
        f3dPoint p;
        if (item.posMode == 1) {
            const f3dPoint mOff = mWing * item.lenPos, rOff = w * item.wingPos;
            Int3dll(m.GetStartPos() + mOff, m.GetEndPos() + mOff, r.GetStartPos() + rOff, r.GetEndPos() + rOff, p);
        } else if (item.posMode == 2 && haveLast) {
            p = last + w * item.wingPos + a * item.lenPos;
        } else {
            p = o + a * (item.lenPos - oddment) + w * item.wingPos;
        }
        last = p;
        haveLast = true;
        // The place in M's leg plane: along M from its cut start, across from its ridge.
        const f3dPoint d = p - m.GetStartPos();
        const double along = d * u + m.startOddment;
        const double across = (d - n * (d * n)) * mWing;
        if (across < -hole / 2 || across > m.GetWidth() + hole / 2 || along < -hole / 2 || along > total + hole / 2)
            continue;
        CString text;
        const double edge = m.GetWidth() - across;
        const double end = std::min(along, total - along);
        if (across < m.GetThick() + hole / 2) {
            text.Format("螺栓距主角钢0X%X的楞线%.1fmm,螺栓孔穿过另一肢,请调整螺栓位置!", m.handle, across);
            throw text;
        }
        if (edge < space.rollingEdgeSpace - 0.5) {
            text.Format("螺栓距主角钢0X%X的肢边%.1fmm,小于螺栓轧制边距%dmm,请调整螺栓位置!", m.handle, edge,
                space.rollingEdgeSpace);
            throw text;
        }
        if (end < space.endSpace - 0.5) {
            text.Format("螺栓距主角钢0X%X的端头%.1fmm,小于螺栓端距%dmm,请调整螺栓位置!", m.handle, end, space.endSpace);
            throw text;
        }
    }
}

// The ray R's end moved by `move` to take its ridge offset, R turning about its other end: the
// bolts of other parts R carries would be left behind. A bolt that only angles hold (a single-bolt
// end of a member on R) moves with R, and so does the end of each member it joins to R there, whose
// place is worked out from R; a bolt of a plate would leave the plate's outline behind, so the
// design is refused, naming the plate, before anything else moves.
void CarryTheBoltsOfOtherParts(CTower& tower, CJgPart& r, bool start, const f3dPoint& move)
{
    std::vector<CLsPart*> carried;
    for (CLsRef& ref : *r.GetLsRefList()) {
        CLsPart* bolt = ref.GetLsPtr();
        if (!bolt || LeftBehindByEndMove(r, *bolt, start, move) <= 0.5)
            continue;
        for (CPlankPart& plate : tower.Plank) {
            if (plate.designType == 6 || !plate.lsRefList->FromHandle(bolt->handle))
                continue;
            CString text;
            text.Format("射线角钢0X%X上已有连接板0X%X的螺栓,楞点垂直方向偏移会移动角钢而把螺栓留在原处!",
                r.handle, plate.handle);
            throw text;
        }
        carried.push_back(bolt);
    }
    for (CLsPart* bolt : carried) {
        for (CJgPart& jg : tower.Jg) {
            if (&jg == &r || !jg.lsRefList->FromHandle(bolt->handle))
                continue;
            // The member's end at the bolt, placed on R through its node's father or its datum angle.
            const bool atStart = (bolt->basePos - jg.GetStartPos()).mod() <= (bolt->basePos - jg.GetEndPos()).mod();
            const CNode* node = atStart ? jg.startNode : jg.endNode;
            const CJgPosPara& para = atStart ? jg.StartPosPara() : jg.EndPosPara();
            const bool onR = para.datumJgHandle == r.handle || (para.datumJgHandle == 0 && node && node->fatherJgHandle == r.handle);
            if (!onR)
                continue;
            jg.ClearCalFlags();
            if (atStart)
                jg.CalStartPos();
            else
                jg.CalEndPos();
            jg.SetModified();
        }
        bolt->CalWorkNorm();
        bolt->CalBasePos();
    }
}

// The end's bolts as the layout dialog gives them: count, rows (0 one, 1 two), arrangement, gauges,
// end distance and spacing; the size, grip and depth are the caller's.
std::vector<LsPosItem> EndBoltItems(const CLayJgEndLsDlg& lay)
{
    std::vector<LsPosItem> items;
    const double step = lay.m_nLsSpace;
    double d = lay.m_nEndSpace;
    for (int i = 0; i < lay.m_nLsCount; ++i) {
        LsPosItem item;
        item.posMode = 0;
        if (lay.m_iLsRows == 0) {
            if (i == 0 && lay.m_iArrange == 1)
                d += step / 2;
            else if (i > 0)
                d += step;
            item.wingPos = lay.m_nG;
        } else {
            if (i > 0)
                d += step / 2;
            const bool first = (i % 2 == 0) == (lay.m_iArrange == 0);
            item.wingPos = first ? lay.m_nG1 : lay.m_nG2;
        }
        item.lenPos = d;
        items.push_back(item);
    }
    return items;
}

// The layout to offer: the end's own, else the first that keeps its distances on the main angle's
// leg, with fewer bolts or a longer end distance (a two-bolt end of a 75X6 diagonal on a 100X10 leg
// at the foot fitted neither as offered nor with the end distance raised: one bolt does). False
// when none does; the dialog then offers the end's own.
bool OfferAFittingLayout(CLayJgEndLsDlg& lay, CJgPart& m, int mLeg, CJgPart& r, int rLeg, const f3dPoint& n, int q,
    double oddment, const LsSpace& space)
{
    auto fits = [&](const CLayJgEndLsDlg& tried) {
        try {
            CheckOnMainLeg(m, mLeg, r, rLeg, n, q, EndBoltItems(tried), oddment, space);
            return true;
        } catch (const CString&) {
            return false;
        }
    };
    if (fits(lay))
        return true;
    for (int count = lay.m_nLsCount; count >= 1; --count) {
        for (int extra = 0; extra <= 100; extra += 5) {
            CLayJgEndLsDlg tried = lay;
            tried.m_nLsCount = count;
            tried.m_nEndSpace = lay.m_nEndSpace + extra;
            if (fits(tried)) {
                lay.m_nLsCount = count;
                lay.m_nEndSpace = tried.m_nEndSpace;
                return true;
            }
        }
    }
    return false;
}

} // namespace

int LayJgEndLs(CDesignContext& ctx, CPart* mainPart, CPart* rayPart)
{
    try {
        if (!mainPart || !rayPart || mainPart->partType != PART_TYPE_ROD || rayPart->partType != PART_TYPE_ROD)
            throw "选择了错误的塔构件!";
        CTower& tower = ctx.tower;
        // A member meets a combined angle through a plate in the gap between its sub-angles: its
        // leg on the combined angle's leg would lie in that gap.
        for (CPart* picked : { mainPart, rayPart })
            if (tower.GroupJg.FromHandle(picked->handle)) {
                CString text;
                text.Format("0X%X是组合角钢,角钢端螺栓不能直接连接组合角钢,请设计节点板!", picked->handle);
                throw text;
            }
        CJgPart* m = tower.Jg.FromHandle(mainPart->handle);
        CJgPart* r = tower.Jg.FromHandle(rayPart->handle);
        if (!m || !r || m == r || !m->startNode || !m->endNode || !r->startNode || !r->endNode)
            throw "选择了错误的塔构件!";
        f3dLine mLine;
        mLine.startPt = m->startNode->pos;
        mLine.endPt = m->endNode->pos;
        int p = 2;
        if (mLine.PtInLine(r->startNode->pos, 1e-9) != 0) {
            p = 0;
            if (!ctx.HasPermission(r->startPermission))
                throw "没有此射线角钢始端的修改权限！";
        } else if (mLine.PtInLine(r->endNode->pos, 1e-9) != 0) {
            p = 1;
            if (!ctx.HasPermission(r->endPermission))
                throw "没有此射线角钢终端的修改权限！";
        } else if (!ctx.HasPermission(r->permission)) {
            throw "没有此射线角钢的基本修改权限！";
        }

        f3dPoint n;
        CalWorkWingNorm(m, r, &n);
        int mLeg = 0, rLeg = 0;
        JudgeWorkWing(m, n, &mLeg);
        const int facing = JudgeWorkWing(r, n, &rLeg);
        const JgZhunJu gR = JgLegGauges(r, rLeg);
        const CJgEndLinkPara& link = p == 0 ? r->startLink : p == 1 ? r->endLink : r->MidLink();
        LsSpace space {};
        GetLsSpace(space, link.lsDiameter);
        const int spacing = link.lsRows <= 1 ? space.singleRowSpace : space.doubleRowSpace;

        CInputDlg gripDlg;
        gripDlg.m_sValueTitle = "螺栓通厚";
        // The end bolts pass the ray's leg and the main angle's: the grip of both is offered.
        gripDlg.m_nValue = static_cast<int>(std::lround(r->GetThick() + m->GetThick()));
        if (RunDialog(gripDlg) != IDOK)
            return 0;
        CLayJgEndLsDlg layDlg;
        layDlg.m_sLsDiameter.Format("%d", link.lsDiameter);
        layDlg.m_iLsRows = link.lsRows - 1;
        // A single row keeps the rolled-edge distance on the ray's own leg too.
        const int fitted = link.lsRows <= 1 ? GaugeKeepingTheRolledEdge(r, gR.g, link.lsDiameter) : gR.g;
        layDlg.m_nG = fitted > 0 ? fitted : gR.g;
        layDlg.m_nG1 = gR.g1;
        layDlg.m_nG2 = gR.g2;
        layDlg.m_nEndSpace = space.endSpace;
        layDlg.m_nLsCount = link.lsCount;
        layDlg.m_nLsSpace = spacing;
        layDlg.m_sJgGuiGe.Format("L%.0fX%.0f", r->GetWidth(), r->GetThick());
        layDlg.m_iEnd = p;
        layDlg.m_fBerOffset = facing && p < 2 ? -m->GetThick() : 0;
        if (!OfferAFittingLayout(layDlg, *m, mLeg, *r, rLeg, n, p, p == 0 ? r->startOddment : p == 1 ? r->endOddment : 0, space)) {
            CString text;
            text.Format("射线角钢0X%X的端螺栓无论如何布置都不能满足主角钢0X%X上的边距和端距要求!", r->handle, m->handle);
            ShowMessage(text);
        }
        if (RunDialog(layDlg) != IDOK)
            return 0;
        const int q = layDlg.m_iEnd;
        const int diameter = std::atoi(layDlg.m_sLsDiameter.GetString());
        const int grip = gripDlg.m_nValue;

        // The typed size must have a spacing row: its end distance corrects the oddment.
        LsSpace typed {};
        if (!GetLsSpace(typed, diameter)) {
            CString text;
            text.Format("螺栓间距表中没有M%d的螺栓间距", diameter);
            throw text;
        }
        CLsPart temp;
        temp.SetWorkNorm(n);
        temp.SetDiameter(diameter);
        temp.throughThick = grip;
        if (!temp.CalGuiGe() || temp.GetDiameter() != diameter) {
            CString text;
            text.Format("系统螺栓库中找不到与M%dX%d相匹配的螺栓", diameter, grip);
            throw text;
        }

        // The bolt list by rows and arrangement.
        std::vector<LsPosItem> items = EndBoltItems(layDlg);
        for (LsPosItem& item : items) {
            std::snprintf(item.size, sizeof(item.size), "%sM%dX%.0f", temp.grade, temp.GetDiameter(), temp.GetLength());
            item.gripThick = grip;
            item.depthOffset = facing ? -r->GetThick() : 0;
        }

        CJgOddLsDlg oddDlg;
        oddDlg.m_nG = gR.g;
        oddDlg.m_nG1 = gR.g1;
        oddDlg.m_nG2 = gR.g2;
        oddDlg.m_sJgGuiGe = layDlg.m_sJgGuiGe;
        oddDlg.m_lsList = items;
        oddDlg.m_fOddment = q == 0 ? r->startOddment : q == 1 ? r->endOddment : 0;
        oddDlg.m_bOddmentEditable = q < 2 ? 1 : 0;
        if (RunDialog(oddDlg) != IDOK)
            return 0;

        // Every bolt that passes the main angle's leg keeps its end and edge distances there.
        CheckOnMainLeg(*m, mLeg, *r, rLeg, n, q, oddDlg.m_lsList, oddDlg.m_fOddment, typed);

        // Every answer is in: the model changes from here on.
        m->SetModified();
        r->SetModified();
        if (p < 2) {
            CJgPosPara& para = p == 0 ? r->EditStartPosPara() : r->EditEndPosPara();
            const CJgPosPara was = para;
            const f3dPoint from = p == 0 ? r->GetStartPos() : r->GetEndPos();
            if (rLeg == 0) {
                para.offsetXStyle = 4;
                para.offsetXDist = layDlg.m_fBerOffset;
            } else {
                para.offsetYStyle = 4;
                para.offsetYDist = layDlg.m_fBerOffset;
            }
            r->ClearCalFlags();
            if (p == 0)
                r->CalStartPos();
            else
                r->CalEndPos();
            const f3dPoint move = (p == 0 ? r->GetStartPos() : r->GetEndPos()) - from;
            try {
                CarryTheBoltsOfOtherParts(tower, *r, p == 0, move);
            } catch (const CString&) {
                para = was;
                if (p == 0)
                    r->SetStartPos(from);
                else
                    r->SetEndPos(from);
                throw;
            }
        }
        const f3dPoint w = rLeg == 0 ? r->GetWingVecX() : r->GetWingVecY();
        const double t = oddDlg.m_fOddment;
        f3dPoint a, o;
        if (q == 1) {
            a = r->GetStartPos() - r->GetEndPos();
            o = r->GetEndPos();
            r->SetEndOddment(t);
        } else {
            a = r->GetEndPos() - r->GetStartPos();
            o = r->GetStartPos();
            if (q == 0)
                r->SetStartOddment(t);
        }
        normalize(a);
        const f3dPoint mWing = mLeg == 0 ? m->GetWingVecX() : m->GetWingVecY();
        double s = 5000;
        CLsPart* last = nullptr;
        auto refOnR = [&](const CLsRef& ref) {
            if (q == 0)
                r->AppendStartLsRef(ref);
            else
                r->AppendEndLsRef(ref);
        };
        auto along = [&](const f3dPoint& base) {
            f3dPoint foot;
            SnapPerp(&foot, r->GetStartPos(), r->GetEndPos(), base, nullptr);
            return (foot - o) * a;
        };
        for (LsPosItem& item : oddDlg.m_lsList) {
            CLsPart* bolt = tower.Ls.Add(true);
            CLsPosPara& pos = bolt->EditPosDesign();
            f3dPoint base;
            bool onR = true;
            if (item.posMode == 1) {
                const f3dPoint mOff = mWing * item.lenPos, rOff = w * item.wingPos;
                f3dPoint cross;
                Int3dll(m->GetStartPos() + mOff, m->GetEndPos() + mOff, r->GetStartPos() + rOff, r->GetEndPos() + rOff, cross);
                SnapPerp(&base, m->GetStartPos() + mOff, m->GetEndPos() + mOff, cross, nullptr);
                base = base + n * item.depthOffset;
                pos.posStyle = LS_POS_JG_CROSS;
                pos.datumJg1Handle = m->handle;
                pos.datumJg2Handle = r->handle;
                pos.gauge1 = static_cast<int>(item.lenPos);
                pos.gauge2 = static_cast<int>(item.wingPos);
                pos.direction = q == 1 ? 1 : 0;
                bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(m->handle);
                bolt->EditNormDesign().norm_wing = mLeg;
                const f3dPoint legNorm = mLeg == 0 ? m->normX : m->normY;
                bolt->EditNormDesign().direction = n * legNorm > 0 ? 0 : 1;
                onR = item.wingPos > 0 && item.wingPos < r->GetWidth();
                item.lenPos = along(base);
            } else {
                if (item.posMode == 2 && last) {
                    base = last->GetBasePoint() - last->GetWorkNorm() * last->PosDesign().normOffset + n * item.depthOffset
                        + w * item.wingPos + a * item.lenPos;
                    pos.posStyle = LS_POS_LS_RELATIVE;
                    pos.datumLsHandle = last->handle;
                    pos.wingOffset = item.wingPos;
                    pos.lenOffset = item.lenPos;
                } else {
                    base = o + a * (item.lenPos - t) + w * item.wingPos + n * item.depthOffset;
                    pos.posStyle = LS_POS_JG_END;
                    pos.wingOffset = pos.gauge1 = static_cast<int>(item.wingPos);
                    pos.lenOffset = static_cast<int>(item.lenPos);
                }
                pos.datumJg1Handle = r->handle;
                pos.offsetWing = rLeg;
                pos.direction = q == 1 ? 1 : 0;
                bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(r->handle);
                bolt->EditNormDesign().norm_wing = rLeg;
                const f3dPoint legNorm = rLeg == 0 ? r->normX : r->normY;
                bolt->EditNormDesign().direction = n * legNorm > 0 ? 0 : 1;
                if (item.posMode == 2 && last)
                    item.lenPos = along(base);
                else
                    item.lenPos -= t;
            }
            bolt->CopyProperty(temp);
            ParseLsGuiGeStr(item.size, bolt);
            bolt->throughThick = item.gripThick;
            bolt->rayNoWord = NumToBit(item.rayNo);
            bolt->SetWorkNorm(n);
            bolt->SetBasePoint(base);
            pos.normOffset = item.depthOffset;
            // The ray angle counts the bolt; the main angle only when the ray angle does not hold it.
            if (onR)
                refOnR(bolt->GetLsRef(kCounted));
            const bool onM = m->IsLsInWing(bolt);
            if (onM) {
                if (!facing) {
                    pos.normOffset -= m->GetThick();
                    bolt->CalBasePos();
                }
                m->AppendMidLsRef(bolt->GetLsRef(onR ? kHoleOnly : kCounted));
            }
            // A bolt that misses one of the two angles grips only the other.
            if (!onM || !onR) {
                const double missed = (onM ? 0 : m->GetThick()) + (onR ? 0 : r->GetThick());
                if (bolt->throughThick > missed + 0.5) {
                    bolt->throughThick -= missed;
                    bolt->CalGuiGe();
                }
            }
            last = bolt;
            s = std::min(s, item.lenPos);
        }
        if (oddDlg.m_bAutoCorrect) {
            if (q == 0)
                r->SetStartOddment(typed.endSpace - s);
            else if (q == 1)
                r->SetEndOddment(typed.endSpace - s);
        }
        ShowMessage("角钢端螺栓设计成功");
        ctx.view.SetDocModified();
        return 1;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    }
    return 0;
}
