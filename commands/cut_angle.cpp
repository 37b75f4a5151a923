// Cut angle and cut leg: the cut against a datum angle, its pick step, and the cut by a plane.
#include "commands/cut_angle.h"

#include "commands/command_host.h"
#include "commands/command_table.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/tower/tower_tables.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/base/utilities.h"
#include "model/library/library_lookup.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

namespace {

constexpr double kTol = 1e-9;

// Up to the next whole millimetre; a whole value stays.
double TakeUp(double d)
{
    // Taking kTol off first keeps rounding noise from adding a millimetre: 25.0000000001 gives 25,
    // while 25.2 gives 26.
    return std::ceil(d - kTol);
}

f3dPoint Unit(f3dPoint v)
{
    normalize(v);
    return v;
}

// The clearance as the user confirms it: the input dialog preset; Cancel keeps the preset.
int AskClearance(int preset, int interactive)
{
    if (!interactive)
        return preset;
    CInputDlg dlg;
    dlg.m_sValueTitle = "切割间隙";
    dlg.m_nValue = preset;
    RunDialog(dlg);
    return dlg.m_nValue;
}

// Clears the cut leg and the cut angles of one end.
void ClearEndCut(CJgPart& jg, int e)
{
    jg.cutWingSide[e] = 0;
    jg.cutWing[e] = CJgCutWing();
    // Entries 4e to 4e + 3 belong to end e, so e = 1 clears 4 to 7 and leaves the start's cut
    // alone.
    for (int i = 0; i < 4; ++i)
        jg.cutAngle[4 * e + i] = 0;
}

bool SegmentsCross(const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1, const f3dPoint& b2, f3dPoint& at)
{
    return Int3dll(a1, a2, b1, b2, at) == 1;
}

// Looks among the tower's angles, then among the group angles; null for a null part, a part that
// is no rod, or a rod in neither list.
CJgPart* AngleOf(CTower& tower, CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle))
        return jg;
    return tower.GroupJg.FromHandle(part->handle);
}

// The node lies on the datum's segment between its end nodes (or is one of them).
bool OnDatum(const CJgPart& datum, const CNode* node)
{
    if (!node || !datum.startNode || !datum.endNode)
        return false;
    if (node == datum.startNode || node == datum.endNode)
        return true;
    const int at = f3dLine(datum.startNode->pos, datum.endNode->pos).PtInLine(node->pos, kTol);
    return at == 1 || at == 2;
}

// A line crosses the plane strictly inside its segment.
bool CrossesPlane(const f3dPoint& s, const f3dPoint& e, const f3dPoint& base, const f3dPoint& normal, f3dPoint& at)
{
    return Int3dlf(&at, s, e - s, base, normal) == 1 && f3dLine(s, e).PtInLine(at, kTol) == 2;
}

} // namespace

// Lays R's working leg into the plane of D's matching leg, draws a line there parallel to D at
// offset c, and reads the cut of one end of R from where that line crosses R's ridge, end edge and
// free edge.
int CalCutJg(CJgPart* D, CJgPart* R, int atStart, int defaultClearance, int interactive)
{
    if (!D || !R)
        throw CPtrException();
    R->SetModified();
    const f3dPoint dNorm[2] = { D->GetWingNormX(), D->GetWingNormY() };
    const f3dPoint rNorm[2] = { R->GetWingNormX(), R->GetWingNormY() };
    double dots[4];
    // i / 2 picks D's leg and i % 2 picks R's, X before Y: index 2 is D's Y leg against R's X leg,
    // so datumX is false and rayX true below.
    for (int i = 0; i < 4; ++i)
        dots[i] = dot_prod(dNorm[i / 2], rNorm[i % 2]);
    int pair = -1;
    for (int i = 0; i < 4 && pair < 0; ++i)
        if (IsMaxAbsValue(dots[i], dots[(i + 1) % 4], dots[(i + 2) % 4], dots[(i + 3) % 4]))
            pair = i;
    if (pair < 0) {
        if (interactive)
            throw CString("两角钢没有共面的工作肢,计算切角切肢错误");
        return 0;
    }
    // Normals that point opposite ways mean no cut; the end keeps the cut it had, because
    // ClearEndCut comes later.
    if (dots[pair] < 0)
        return 0;
    const bool datumX = pair < 2; // D's working leg
    const bool rayX = pair % 2 == 0; // R's working leg

    UCS_STRU ucs;
    ucs.origin = D->GetStartPos();
    ucs.axis_z = Unit(D->GetEndPos() - D->GetStartPos());
    // Either way one axis points against the leg's normal and the other runs across the leg, so
    // D's X leg lies at constant y and its Y leg at constant x. Flattening below drops just that
    // coordinate.
    if (datumX) {
        ucs.axis_x = Unit(cross_prod(ucs.axis_z, dNorm[0]));
        ucs.axis_y = Unit(cross_prod(ucs.axis_z, ucs.axis_x));
    } else {
        ucs.axis_y = Unit(cross_prod(dNorm[1], ucs.axis_z));
        ucs.axis_x = Unit(cross_prod(ucs.axis_y, ucs.axis_z));
    }

    const f3dPoint v = Unit(R->GetEndPos() - R->GetStartPos());
    const f3dPoint w = rayX ? R->GetWingVecX() : R->GetWingVecY();
    f3dPoint p[4];
    // p[0] and p[1] are on the ridge, p[2] and p[3] on the working leg's free edge. A startOddment
    // of 30 puts p[0] 30 mm before the start position; a negative one shortens the angle.
    p[0] = R->GetStartPos() - v * R->startOddment;
    p[1] = R->GetEndPos() + v * R->endOddment;
    p[2] = p[0] + w * R->GetWidth();
    p[3] = p[1] + w * R->GetWidth();
    // The ridge point at the cut end, before it is flattened onto the leg.
    f3dPoint ridgeEnd = atStart ? p[0] : p[1];
    // Kept apart from p because the loop below zeroes the very coordinate that the thickness test
    // needs.
    coord_trans(ridgeEnd, ucs, 0);
    for (f3dPoint& q : p) {
        coord_trans(q, ucs, 0);
        (datumX ? q.y : q.x) = 0;
    }

    const int e = atStart ? 0 : 1;
    ClearEndCut(*R, e);

    // u runs from the cut end into R's body, so s tells to which side of D's ridge R goes. At 0 or
    // less the line is set outside the ridge, at minus the clearance.
    const f3dPoint u = atStart ? R->GetEndPos() - R->GetStartPos() : R->GetStartPos() - R->GetEndPos();
    const double s = dot_prod(u, datumX ? ucs.axis_x : ucs.axis_y);
    double c = 0;
    if (s <= 0) {
        c = -AskClearance(sys.vertexGap, interactive);
    } else {
        // With D 100 wide and 9 thick the limit is 6. A ridge end at 3 puts the line past D's free
        // edge, at 105 for a clearance of 5; one at 9 keeps it by the ridge, where an inner radius
        // of 10 presets 6 and gives 9 + 6 = 15.
        const double across = datumX ? ridgeEnd.y : ridgeEnd.x;
        if (across < 2.0 / 3.0 * D->GetThick()) {
            c = D->GetWidth() + AskClearance(defaultClearance, interactive);
        } else {
            const int preset = static_cast<int>(2.0 / 3.0 * QueryJgInnerR(D->GetWidth()));
            c = D->GetThick() + AskClearance(preset, interactive);
        }
    }
    // z is 0 at D's start position: a length of 2000 with a startOddment of 30 makes the line run
    // from -30 to 1970.
    const double z0 = -D->startOddment;
    const double z1 = D->GetLength() - D->startOddment;
    const f3dPoint c0 = datumX ? f3dPoint(c, 0, z0) : f3dPoint(0, c, z0);
    const f3dPoint c1 = datumX ? f3dPoint(c, 0, z1) : f3dPoint(0, c, z1);

    const f3dPoint& endPt = atStart ? p[0] : p[1];
    const f3dPoint& legPt = atStart ? p[2] : p[3];
    const int legIndex = 4 * e + (rayX ? 0 : 2); // cut-angle length; width at +1
    bool cutLeg = false;
    f3dPoint at;
    // A line through the ridge cuts the leg. As in CutJgsByPlane, side 2 goes with a W measured
    // across the X leg and side 1 with one across the Y leg.
    if (SegmentsCross(p[0], p[1], c0, c1, at)) {
        cutLeg = true;
        R->cutWingSide[e] = rayX ? 2 : 1;
        R->cutWing[e].L = TakeUp((at - endPt).mod());
        R->cutWing[e].H = R->cutWing[e].L + 10;
    }
    // The crossing is measured from the ridge for a cut leg, but from the free corner for a cut
    // angle: 50 from the ridge of an 80 wide leg gives W = 50 or an angle width of 30.
    if (SegmentsCross(endPt, legPt, c0, c1, at)) {
        if (cutLeg)
            R->cutWing[e].W = TakeUp((at - endPt).mod());
        else
            R->cutAngle[legIndex + 1] = TakeUp((at - legPt).mod());
    }
    if (SegmentsCross(p[2], p[3], c0, c1, at)) {
        R->cutAngle[legIndex] = TakeUp((at - legPt).mod());
        return 1;
    }
    return cutLeg ? 1 : 0;
}

int FinishCutJg(ICommandHost& host, CTower& tower, CPart* first, CPart* second)
{
    CJgPart* ray = AngleOf(tower, first);
    if (!ray) {
        ShowMessage("选择了错误类型的塔构件!");
        return 0;
    }
    if (second && second->partType == PART_TYPE_NODE) {
        ShowMessage("选择了不恰当的塔构件！");
        return 0;
    }
    CJgPart* datum = AngleOf(tower, second);
    if (!datum) {
        ShowMessage("选择了错误类型的塔构件!");
        return 0;
    }
    // The start is tried first, so it is the end that gets cut when both of the ray's nodes lie on
    // the datum.
    int atStart = -1;
    if (OnDatum(*datum, ray->startNode))
        atStart = 1;
    else if (OnDatum(*datum, ray->endNode))
        atStart = 0;
    if (atStart < 0) {
        ShowMessage("此射线角钢不需要切角切肢");
        return 0;
    }
    // CalCutJg throws a CString when it finds no pair of working legs; it is shown here and the
    // step counts as failed.
    try {
        if (!CalCutJg(datum, ray, atStart, sys.vertexGap, 1)) {
            ShowMessage("此射线角钢不需要切角切肢,或输入信息有误！");
            return 0;
        }
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
    host.SetDocModified();
    return 1;
}

int CutJgsByPlane(CTower& tower, const std::vector<uint32_t>& ids, f3dPoint base, f3dPoint normal, double clearance)
{
    // Unit length makes the clearance below a true distance.
    normalize(normal);
    int count = 0;
    for (uint32_t id : ids) {
        CJgPart* jg = AngleOf(tower, tower.FromHandle(id));
        if (!jg)
            continue;
        const f3dPoint v = Unit(jg->GetEndPos() - jg->GetStartPos());
        const f3dPoint a[2] = { jg->GetStartPos() - v * jg->startOddment, jg->GetEndPos() + v * jg->endOddment };
        const f3dPoint wx = jg->GetWingVecX() * jg->GetWidth();
        const f3dPoint wy = jg->GetWingVecY() * jg->GetWidth();
        const f3dPoint b[2] = { a[0] + wx, a[1] + wx };
        const f3dPoint c[2] = { a[0] + wy, a[1] + wy };
        f3dPoint hit;
        // The end nearer to where the ridge line meets the plane is cut, the start on a tie. An
        // angle parallel to the plane has no such point and is skipped.
        if (Int3dlf(&hit, a[0], a[1] - a[0], base, normal) != 1)
            continue;
        const int e = (hit - a[0]).mod() <= (hit - a[1]).mod() ? 0 : 1;
        // The plane moved by the clearance towards the angle's body.
        const bool along = dot_prod(v, normal) > 0;
        // On an angle 2000 long with a clearance of 5, a square plane at 100 moves to 105 and one
        // at 1900 to 1895, whichever way the normal points.
        const f3dPoint plane = base + normal * (((e == 0) == along) ? clearance : -clearance);
        const int o = 1 - e; // the other end
        f3dPoint aAt, bAt, cAt, dAt, eAt;
        const bool aCross = CrossesPlane(a[e], a[o], plane, normal, aAt);
        const bool bCross = CrossesPlane(b[e], b[o], plane, normal, bAt);
        const bool cCross = CrossesPlane(c[e], c[o], plane, normal, cAt);
        const bool dCross = CrossesPlane(a[e], b[e], plane, normal, dAt); // across the X leg
        const bool eCross = CrossesPlane(a[e], c[e], plane, normal, eAt); // across the Y leg
        // Rounded down, unlike TakeUp: 45.8 becomes 45.
        auto dist = [](const f3dPoint& p, const f3dPoint& q) { return std::trunc((p - q).mod()); };
        bool stored = false;
        if (aCross && (bCross || cCross)) {
            const bool xLeg = bCross;
            jg->cutWingSide[e] = xLeg ? 1 : 2;
            jg->cutWing[e].L = dist(a[e], aAt);
            // Without a crossing on the other leg's end edge the cut spans that leg whole.
            const bool wCross = xLeg ? eCross : dCross;
            jg->cutWing[e].W = wCross ? dist(a[e], xLeg ? eAt : dAt) : std::trunc(jg->GetWidth());
            jg->cutWing[e].H = xLeg ? dist(b[e], bAt) : dist(c[e], cAt);
            stored = true;
        } else if (!aCross) {
            // With the ridge whole, one plane may take a corner off both legs. Crossings 40.7
            // along the free edge and 25.3 along the end edge store 40 and 25.
            if (bCross && dCross) {
                jg->cutAngle[4 * e + 0] = dist(b[e], bAt);
                jg->cutAngle[4 * e + 1] = dist(b[e], dAt);
                stored = true;
            }
            if (cCross && eCross) {
                jg->cutAngle[4 * e + 2] = dist(c[e], cAt);
                jg->cutAngle[4 * e + 3] = dist(c[e], eAt);
                stored = true;
            }
        }
        if (stored) {
            jg->SetModified();
            ++count;
        }
    }
    return count;
}

void OnCutJgByPlane(ICommandHost& host, CTower& tower)
{
    // Both dialogs live for the whole run: the plane keeps its values between uses.
    static CCutPlaneDlg plane;
    static CInputDlg clearance;
    if (RunDialog(plane) != IDOK)
        return;
    plane.ApplyOffset();
    clearance.m_sValueTitle = "切割间隙";
    // Preset anew for each run, so the last clearance typed is not kept; a vertexGap of 15 gives
    // 7.
    clearance.m_nValue = static_cast<int32_t>(0.5 * sys.vertexGap);
    if (RunDialog(clearance) != IDOK)
        return;
    const int count = CutJgsByPlane(tower, host.GetSelectedIds(), f3dPoint(plane.m_fBaseX, plane.m_fBaseY, plane.m_fBaseZ),
        f3dPoint(plane.m_fNormX, plane.m_fNormY, plane.m_fNormZ), clearance.m_nValue);
    ShowMessage(FormatText("%d根角钢被切角或切肢！", count));
    if (count > 0)
        host.SetDocModified();
}

void RegisterCutAngleCommands()
{
    ModelCommand plane;
    plane.menuId = 33025;
    plane.run = [](ICommandHost& host, CTower& tower) { OnCutJgByPlane(host, tower); };
    RegisterModelCommand(plane);

    ModelCommand cut;
    cut.menuId = 32986;
    cut.pickCode = kPickCutJg;
    cut.arming.filter = -1;
    cut.arming.prompt = "请选择被切割的射线角钢!";
    // The first pick is the ray to be cut, the second the datum. No kinds are set, so FinishCutJg
    // checks the part types itself.
    cut.picks = 2;
    cut.onPick = [](ICommandHost&, int32_t n) {
        if (n >= 2)
            return CommandPickProgress::run;
        ShowPrompt("选择一根基准角钢用以切割射线角钢！");
        return CommandPickProgress::wait;
    };
    cut.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        return picks.size() < 2 ? 0 : FinishCutJg(host, tower, picks[0], picks[1]);
    };
    cut.successMessage = "切角切肢计算成功";
    cut.failureMessage = "切角切肢计算失败";
    cut.after = CMD_AFTER_DESELECT | CMD_AFTER_REPAINT;
    // The command stays armed, so this asks for the next ray whether or not the cut succeeded.
    cut.afterStep = [](ICommandHost&) { ShowPrompt("选择其它被切割的射线角钢！"); };
    RegisterModelCommand(cut);
}
