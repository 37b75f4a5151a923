/*
 * Edits the base plate of a tower foot with its shoe plates, ribs and anchor bolts, and draws them
 * as a plan in the foot's own coordinates. PrepareOpening settles the offered shoe thicknesses,
 * then OnSetPara runs the parameter dialog and copies its values back on IDOK. The button handlers
 * change the bolt and rib lists, and RebuildPreview or the Append methods turn these into a draw
 * buffer that Paint maps to pixels. The mouse handlers pan, zoom or pick through the same mapping.
 * The behaviour enters the open record in the shared host of CurrentFootPreview and withdraws it
 * when destroyed.
 */
#include "dialogs/foot/foot_plank_dlg.h"

#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/props/plank_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/library/library_bolt.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/datum/datum_lookup.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/tower/tower.h"
#include "dialogs/foot/foot_link.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

CString FormatInt(int value)
{
    CString s;
    s.Format("%d", value);
    return s;
}

// Fills a fixed char field from a text. The field is zeroed first and at most room - 1 bytes are
// copied, so it ends in a zero and keeps no old characters. The cut counts bytes: a 12-byte text
// with maxChars 8 and room 16 keeps its first 8. room must be at least 1, or room - 1 wraps round.
void CopyText(char* field, size_t room, const CString& text, size_t maxChars)
{
    std::memset(field, 0, room);
    const std::string s = text.Str();
    std::memcpy(field, s.data(), std::min({ s.size(), maxChars, room - 1 }));
}

} // namespace

// Looks among the single angles first and then among the combined ones. Both come back as CJgPart,
// so callers test JG_CLASS_GROUP before they cast to CGroupJgPart. Handles up to 0x20 count as
// none, so a second handle of 0 simply gives null.
CJgPart* FootBaseJg(uint32_t handle)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || handle <= 0x20)
        return nullptr;
    if (CJgPart* jg = tower->Jg.FromHandle(handle))
        return jg;
    return tower->GroupJg.FromHandle(handle);
}

// Gives the normalised direction along the angle, pointing away from the foot's node. An angle
// that does not start at the node is taken to end there, without a look at its end node. With no
// angle it returns false and leaves outward and startAtNode untouched, so callers must not use
// them then.
bool FootJgDirection(CJgPart* jg, uint32_t nodeHandle, f3dPoint& outward, bool& startAtNode)
{
    if (!jg)
        return false;
    startAtNode = jg->startNode && jg->startNode->handle == nodeHandle;
    outward = startAtNode ? jg->GetEndPos() - jg->GetStartPos() : jg->GetStartPos() - jg->GetEndPos();
    return outward.normalize() != 0;
}

// ---- clipping ---------------------------------------------------------------------------------

int IsLineOutOfRect(double x1, double y1, double x2, double y2, const FootPreviewRect& rc)
{
    // Rules a line out when both ends lie beyond the same side. A 0 does not prove that it crosses
    // the rectangle: with sides at 0 and 100, the line from (-50, 10) to (10, -50) passes outside
    // a corner and still gives 0.
    if (x1 < rc.left && x2 < rc.left)
        return 1;
    if (y1 < rc.top && y2 < rc.top)
        return 1;
    if (x1 > rc.right && x2 > rc.right)
        return 1;
    if (y1 > rc.bottom && y2 > rc.bottom)
        return 1;
    return 0;
}

// Moves an outside end along the line to the border, first in x, then in y from the point already
// moved. With sides at 0 and 100, the end (-50, 50) of a line to (50, 0) becomes (0, 25). The 1e-9
// tests keep vertical and horizontal lines from dividing by zero.
void ClipLineToRect(double& x1, double& y1, double& x2, double& y2, const FootPreviewRect& rc)
{
    auto clipEnd = [&rc](double& x, double& y, double ox, double oy) {
        const double dx = ox - x;
        const double dy = oy - y;
        if ((x < rc.left || x > rc.right) && std::fabs(dx) > 1e-9) {
            const double side = x < rc.left ? rc.left : rc.right;
            y += (side - x) * dy / dx;
            x = side;
        }
        if ((y < rc.top || y > rc.bottom) && std::fabs(oy - y) > 1e-9) {
            const double side = y < rc.top ? rc.top : rc.bottom;
            x += (side - y) * (ox - x) / (oy - y);
            y = side;
        }
    };
    clipEnd(x1, y1, x2, y2);
    clipEnd(x2, y2, x1, y1);
}

// ---- parameter dialog ---------------------------------------------------------------------------

namespace {
// Edit names of the nine part numbers, in the order of the record's strings.
const char* const kShoeNoEdits[8] = { "m_sUpXBack", "m_sUpXFront", "m_sUpYBack", "m_sUpYFront",
    "m_sDownXBack", "m_sDownXFront", "m_sDownYBack", "m_sDownYFront" };
} // namespace

void CFootPlankParaDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nA", m_r.m_nA);
    DDX_Text(dx, "m_nB", m_r.m_nB);
    DDX_Text(dx, "m_nUpC", m_r.m_nUpC);
    DDX_Text(dx, "m_nDownC", m_r.m_nDownC);
    DDX_Text(dx, "m_nBaseThick", m_r.m_nBaseThick);
    DDX_Text(dx, "m_nBaseWidth", m_r.m_nBaseWidth);
    DDX_Radio(dx, "m_iJgShoeLink", m_r.m_iJgShoeLink);
    DDX_Radio(dx, "m_iCutShoeAxis", m_r.m_iCutShoeAxis);
    DDX_Text(dx, "m_nBaseLsSpace", m_r.m_nBaseLsSpace);
    DDX_Check(dx, "m_bWeldJgToBase", m_r.m_bWeldJgToBase);
    DDX_Text(dx, "m_sBasePartNo", m_r.m_sBasePartNo);
    // The limit of 8 bytes matches the CopyText calls in OnSetPara, which would cut a longer
    // number silently.
    DDV_MaxBytes(dx, "m_sBasePartNo", m_r.m_sBasePartNo, 8);
    for (int i = 0; i < 8; ++i) {
        DDX_Text(dx, kShoeNoEdits[i], m_r.m_sShoeNo[i]);
        DDV_MaxBytes(dx, kShoeNoEdits[i], m_r.m_sShoeNo[i], 8);
    }
    DDX_Radio(dx, "m_iUpLsLayout", m_r.m_iUpLsLayout);
    DDX_Radio(dx, "m_iDownLsLayout", m_r.m_iDownLsLayout);
    DDX_Text(dx, "m_nUpShoeThick", m_r.m_nUpShoeThick);
    DDX_Text(dx, "m_nDownShoeThick", m_r.m_nDownShoeThick);
    DDX_CBIndex(dx, "m_iBaseMaterial", m_r.m_iBaseMaterial);
    DDX_CBIndex(dx, "m_iShoeMaterial", m_r.m_iShoeMaterial);
}

namespace {

// The bolts through a shoe plate and the base angle's legs need a bolt of the library for that
// grip: the shoe thickness of the angle when none fits ("" when it fits, or there is nothing to
// check), with the thicknesses that would.
CString ShoeThickOutOfRange(const CFootPlank& foot, uint32_t jgHandle, int32_t thick, const char* which)
{
    // A handle of 0, passed by OnOK for the lower shoe of a foot with one base angle, finds no
    // angle and so counts as fitting.
    CJgPart* jg = FootBaseJg(jgHandle);
    if (!jg)
        return CString();
    // On a combined angle the shoe plate stands in the gap between the sub-angles' legs: any
    // other thickness leaves a gap beside it or presses into a sub-angle.
    if (jg->classFlags & JG_CLASS_GROUP) {
        const int gap = ftoi(static_cast<CGroupJgPart*>(jg)->jgSpace);
        if (thick != gap)
            return FormatText("%s靴板厚度%dmm与组合角钢0X%X的填板间隙%dmm不符:靴板立在子角钢肢间的间隙中,厚度应为%dmm",
                which, thick, jg->handle, gap, gap);
    }
    // The bolt diameter comes from the link at the angle's foot end; a diameter of 0 or less
    // leaves no bolt to look for and ends the check.
    const bool atStart = jg->startNode && jg->startNode->handle == foot.baseNodeHandle;
    const int d = (atStart ? jg->startLink : jg->endLink).lsDiameter;
    if (d <= 0)
        return CString();
    // A cross combined angle passes two legs, the shoe plate between.
    const bool cross = (jg->classFlags & JG_CLASS_GROUP) && static_cast<CGroupJgPart*>(jg)->groupStyle != 0;
    // Example: 10 mm legs and a 12 mm shoe plate give a grip of 22 mm on a single angle and 32 mm
    // on a cross one.
    const double legs = jg->GetThick() * (cross ? 2 : 1);
    // Asks the library for a bolt of diameter d at this grip. The result code is what counts; the
    // bolt passed in is scratch.
    auto fits = [&](int t) {
        CLsPart bolt;
        return t > 0 && SelLsGuiGeByL0(&bolt, d, t + legs) != 0;
    };
    if (fits(thick))
        return CString();
    int low = 0, high = 0;
    // low keeps the first thickness that fits and high the last one, for the hint in the message.
    // low stays 0 when none up to 300 fits, and the hint is then left out.
    for (int t = 1; t <= 300; ++t) {
        if (fits(t)) {
            low = low ? low : t;
            high = t;
        }
    }
    CString text = FormatText("%s靴板厚度%dmm超出螺栓规格库范围:找不到M%dX%d规格的螺栓(靴板与角钢肢厚%dmm)", which, thick,
        d, static_cast<int>(std::lround(thick + legs)), static_cast<int>(std::lround(legs)));
    if (low > 0)
        text += FormatText(",\n按螺栓规格库,M%d螺栓可用的靴板厚度为%d～%dmm", d, low, high);
    return text;
}

} // namespace

bool CFootPlankParaDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    if (m_r.m_iJgShoeLink != 0 || !m_r.m_pFoot)
        return true; // welded: no bolt passes the shoe plate
    const struct {
        uint32_t handle;
        int32_t thick;
        const char* control;
        const char* which;
    } shoes[2] = { { m_r.m_pFoot->baseJgHandle, m_r.m_nUpShoeThick, "m_nUpShoeThick", "上" },
        { m_r.m_bTwoBaseJg ? m_r.m_pFoot->secondJgHandle : 0u, m_r.m_nDownShoeThick, "m_nDownShoeThick", "下" } };
    // The upper shoe is checked first. The first refusal shows its message, puts the focus on that
    // thickness and keeps the dialog open, so a second one comes up at the next OK.
    for (const auto& shoe : shoes) {
        const CString refused = ShoeThickOutOfRange(*m_r.m_pFoot, shoe.handle, shoe.thick, shoe.which);
        if (!refused.IsEmpty()) {
            ShowMessage(refused);
            c.SetFocus(shoe.control);
            return false;
        }
    }
    return true;
}

// Derives the enabled states from the record alone, so the controls must have been read into it
// first. Entries 4 to 7 of kShoeNoEdits belong to the lower shoe and need a second base angle;
// m_nUpC and m_nDownC are locked while the angle is welded to the base.
void CFootPlankParaDlgBehaviour::UpdateEnabling(IDialogControls& c)
{
    const bool two = m_r.m_bTwoBaseJg != 0;
    for (int i = 4; i < 8; ++i)
        c.Enable(kShoeNoEdits[i], two);
    c.Enable("m_nDownShoeThick", two);
    c.Enable("m_nUpC", !m_r.m_bWeldJgToBase);
    c.Enable("m_nDownC", !m_r.m_bWeldJgToBase && two);
    const bool welded = m_r.m_iJgShoeLink == 1;
    c.Enable("rdoCutX", !welded);
    c.Enable("rdoCutY", !welded);
    // The upper four are switched on again before one is switched off, because a changed cut axis
    // or link type would otherwise leave the earlier choice disabled.
    for (int i = 0; i < 4; ++i)
        c.Enable(kShoeNoEdits[i], true);
    if (!welded) {
        // The cut axis keeps one whole plate: its front number is not asked.
        const char* front = m_r.m_iCutShoeAxis == 0 ? "m_sUpYFront" : "m_sUpXFront";
        const char* lowFront = m_r.m_iCutShoeAxis == 0 ? "m_sDownYFront" : "m_sDownXFront";
        c.Enable(front, false);
        if (two)
            c.Enable(lowFront, false);
    }
}

void CFootPlankParaDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iBaseMaterial", { "Q235", "Q345" });
    c.SetItems("m_iShoeMaterial", { "Q235", "Q345" });
    UpdateData(c, false);
    UpdateEnabling(c);
}

void CFootPlankParaDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iJgShoeLink" || name == "m_iCutShoeAxis" || name == "m_bWeldJgToBase") {
        if (!UpdateData(c, true))
            return;
        // The spacing depends on the link type as well as on the width, so a new link type
        // replaces it, even a typed one. The base thickness is left alone here.
        if (name == "m_iJgShoeLink")
            m_r.m_nBaseLsSpace = QueryAnchorLsPara(m_r.m_nBaseWidth, 'S', m_r.m_iJgShoeLink);
        UpdateData(c, false);
        UpdateEnabling(c);
    } else if (name == "m_nBaseWidth" && event == ControlEvent::Changed) {
        // Runs while the width is being typed: just this edit is read, and the spacing and
        // thickness edits alone are written, so the text being typed is not rewritten. A text that
        // ParseInteger refuses changes nothing.
        int64_t width = 0;
        if (!ParseInteger(c.GetText("m_nBaseWidth"), width))
            return;
        m_r.m_nBaseWidth = static_cast<int32_t>(width);
        m_r.m_nBaseLsSpace = QueryAnchorLsPara(m_r.m_nBaseWidth, 'S', m_r.m_iJgShoeLink);
        m_r.m_nBaseThick = QueryAnchorLsPara(m_r.m_nBaseWidth, 'T', m_r.m_iJgShoeLink);
        c.SetText("m_nBaseLsSpace", FormatInt(m_r.m_nBaseLsSpace));
        c.SetText("m_nBaseThick", FormatInt(m_r.m_nBaseThick));
    } else if (name == "btnUcs") {
        // The axes are edited in a copy and reach the foot on IDOK of this inner dialog. From then
        // on they stay, even when the parameter dialog itself is cancelled.
        CRelativeUcsDlgRecord ucsDlg;
        if (m_r.m_pFoot) {
            ucsDlg.ucs = m_r.m_pFoot->ucs;
            ucsDlg.ShowUcs();
            if (RunDialog(ucsDlg) == IDOK)
                m_r.m_pFoot->ucs = ucsDlg.ucs;
        }
    }
}

// ---- the foot-plate dialog --------------------------------------------------------------------

void CFootPlankDlg::PrepareOpening()
{
    if (m_pFoot)
        m_pFoot->DesignUcs();
    if (m_pFoot) {
        // A shoe plate as thick as the base angle's leg; on a combined angle it stands in the
        // gap between the sub-angles' legs and fills it.
        auto offered = [](const CJgPart* jg) {
            if (jg->classFlags & JG_CLASS_GROUP)
                return ftoi(static_cast<const CGroupJgPart*>(jg)->jgSpace);
            return ftoi(jg->wingThick);
        };
        // A thickness kept from an earlier foot stays offered, but not on a combined angle: there
        // only the gap fits.
        auto offer = [&offered](int32_t& thick, CJgPart* jg) {
            // Example: 12 kept from an earlier foot stays 12 on a single angle, but becomes 10 on
            // a combined angle with a gap of 10.
            if (jg && (thick == 0 || (jg->classFlags & JG_CLASS_GROUP)))
                thick = offered(jg);
        };
        offer(m_nUpShoeThick, FootBaseJg(m_pFoot->baseJgHandle));
        offer(m_nDownShoeThick, FootBaseJg(m_pFoot->secondJgHandle));
    }
    // Has to follow the thicknesses, because OnSetPara copies them into the parameter dialog it
    // runs.
    OnSetPara();
    RebuildPreview();
}

void CFootPlankDlg::OnSetPara()
{
    // Kept between calls: the part numbers are not filled in below, so the dialog opens with those
    // its earlier runs left in it. The fields assigned below are loaded afresh from this record at
    // each call.
    static CFootPlankParaDlg para;
    // 'S' is entry 0, Q235, and anything else is shown as entry 1, Q345; the way back stores 'S'
    // or 'H'.
    para.m_iBaseMaterial = m_cBaseMaterial == 'S' ? 0 : 1;
    para.m_iShoeMaterial = m_cShoeMaterial == 'S' ? 0 : 1;
    para.m_iJgShoeLink = m_iJgShoeLink;
    para.m_nBaseWidth = m_nBaseWidth;
    para.m_nBaseThick = m_nBaseThick;
    para.m_iCutShoeAxis = m_iCutShoeAxis;
    para.m_nUpShoeThick = m_nUpShoeThick;
    para.m_nDownShoeThick = m_nDownShoeThick;
    para.m_nA = m_nA;
    para.m_nB = m_nB;
    para.m_nUpC = m_nUpC;
    para.m_nDownC = m_nDownC;
    para.m_nBaseLsSpace = m_nBaseLsSpace;
    para.m_bWeldJgToBase = m_bWeldJgToBase;
    para.m_pFoot = m_pFoot;
    para.m_iUpLsLayout = m_iUpLsLayout;
    para.m_iDownLsLayout = m_iDownLsLayout;
    // Uses the same bound of 0x20 as FootBaseJg. The flag opens the lower shoe's edits and brings
    // its thickness into the check at OK.
    para.m_bTwoBaseJg = m_pFoot && m_pFoot->baseJgHandle > 0x20 && m_pFoot->secondJgHandle > 0x20 ? 1 : 0;
    if (RunDialog(para) == IDOK) {
        m_iJgShoeLink = para.m_iJgShoeLink;
        // The foot gets the link type too, because ShoeFace, RebuildPreview and OnAddAnchorLs read
        // it from there and not from m_iJgShoeLink.
        if (m_pFoot)
            SetFootJgShoeLink(*m_pFoot, m_iJgShoeLink);
        m_cBaseMaterial = para.m_iBaseMaterial == 0 ? 'S' : 'H';
        m_cShoeMaterial = para.m_iShoeMaterial == 0 ? 'S' : 'H';
        m_nBaseWidth = para.m_nBaseWidth;
        m_nBaseThick = para.m_nBaseThick;
        m_iCutShoeAxis = para.m_iCutShoeAxis;
        m_nUpShoeThick = para.m_nUpShoeThick;
        m_nDownShoeThick = para.m_nDownShoeThick;
        m_nA = para.m_nA;
        m_nB = para.m_nB;
        m_nUpC = para.m_nUpC;
        m_nDownC = para.m_nDownC;
        m_nBaseLsSpace = para.m_nBaseLsSpace;
        m_bWeldJgToBase = para.m_bWeldJgToBase;
        m_iUpLsLayout = m_curJg.iUpLsLayout = para.m_iUpLsLayout;
        m_iDownLsLayout = m_curJg.iDownLsLayout = para.m_iDownLsLayout;
        CopyText(m_sBasePartNo, sizeof m_sBasePartNo, para.m_sBasePartNo, 8);
        // The edits come back/front by pairs; the record keeps front, then back, per axis.
        const int order[8] = { 1, 3, 0, 2, 5, 7, 4, 6 };
        // Traced: record entries 0 to 3 take edits 1, 3, 0 and 2, which are X front, Y front, X
        // back and Y back of the upper shoe; entries 4 to 7 repeat this for the lower one.
        for (int i = 0; i < 8; ++i)
            CopyText(m_sShoePartNo[i], sizeof m_sShoePartNo[i], para.m_sShoeNo[order[i]], 8);
    }
    RebuildPreview();
}

// The diameter is passed apart from the bolt because OnAddAnchorLs draws the typed value, while
// ls.holeD holds it without its fraction.
void CFootPlankDlg::AppendHoleCircle(const ANCHOR_LS_STRU& ls, double holeD)
{
    CDrawBuffer::Circle circle;
    circle.centre = ls.pos;
    circle.radius = holeD / 2;
    m_drawBuf.circles.push_back(circle);
}

void CFootPlankDlg::OnAddAnchorLs()
{
    // Static, so the position and the symmetry count carry over from one bolt to the next; bolt
    // and hole diameter are set again below from the base width and link type.
    static CAddBoltHoleDlg dlg;
    const int welded = m_pFoot ? FootJgShoeLink(*m_pFoot) : 0;
    dlg.m_sCaption = "添加螺栓孔";
    dlg.m_bSymEditable = 1;
    dlg.m_sDiameter = FormatInt(QueryAnchorLsPara(m_nBaseWidth, 'G', welded));
    dlg.m_fHoleD = QueryAnchorLsPara(m_nBaseWidth, 'D', welded);
    const int spacing = QueryAnchorLsPara(m_nBaseWidth, 'S', welded);
    // The spacing is put in as a suggestion when both coordinates are zero; a position typed
    // before is kept.
    if (std::fabs(dlg.m_fX) < 1e-9 && std::fabs(dlg.m_fY) < 1e-9)
        dlg.m_fX = dlg.m_fY = spacing;
    if (RunDialog(dlg) != IDOK)
        return;
    if (dlg.m_sDiameter.GetLength() > 3) {
        ShowMessage("错误的螺栓规格,可能是输入字符串太长");
        return;
    }
    const int d = std::atoi(dlg.m_sDiameter.Str().c_str());
    const double r = std::hypot(dlg.m_fX, dlg.m_fY);
    const double a0 = std::atan2(dlg.m_fY, dlg.m_fX);
    const int n = dlg.m_nSymIndex;
    // Spreads n bolts evenly about the foot's origin, starting at the typed point: (100, 100) with
    // n = 4 gives radius 141.4 and start angle 45 degrees, so the others fall at (-100, 100),
    // (-100, -100) and (100, -100). With n = 0 nothing is added.
    for (int i = 0; i < n; ++i) {
        const double a = a0 + 2 * std::numbers::pi * i / n;
        ANCHOR_LS_STRU ls;
        ls.lsD = d;
        ls.holeD = std::trunc(dlg.m_fHoleD);
        ls.pos.Set(r * std::cos(a), r * std::sin(a), 0);
        m_listAnchorLs.push_back(ls);
        AppendHoleCircle(ls, dlg.m_fHoleD);
    }
}

namespace {
// One shared record for adding ribs, so the next rib starts from the values of the last one.
// ModifyRibPlank uses a record of its own and does not disturb them.
CAddRibPlankDlg& AddRibDlg()
{
    static CAddRibPlankDlg dlg;
    return dlg;
}

// The height is taken with its sign, which carries the side: RibEnd and AppendRibFootprint treat a
// rib with nHeight above 0 as an upper one and any other as a lower one.
void RibFromDlg(RIB_PLANK_STRU& rib, const CAddRibPlankDlg& dlg)
{
    rib.cMaterial = dlg.m_iMaterial == 0 ? 'S' : 'H';
    rib.start.Set(dlg.m_nStartX, dlg.m_nStartY);
    rib.iDirection = dlg.m_iDirection;
    rib.nThick = dlg.m_nThick;
    rib.nHeight = dlg.m_nHeight;
    CopyText(rib.sPartNo, sizeof rib.sPartNo, dlg.m_sPartNo, 15);
    rib.nA = dlg.m_nA;
    rib.nB = dlg.m_nB;
}
} // namespace

void CFootPlankDlg::OnAddRibPlank()
{
    CAddRibPlankDlg& dlg = AddRibDlg();
    dlg.m_sCaption = "添加肋板";
    if (RunDialog(dlg) != IDOK)
        return;
    RIB_PLANK_STRU rib;
    RibFromDlg(rib, dlg);
    // The rib joins the list even when RibEnd finds no shoe face for it; the preview then shows
    // nothing for that rib.
    m_listRibPlank.push_back(rib);
    AppendRibFootprint(rib);
}

// Arms picking; the change itself happens in OnLButtonUp, which looks for a bolt when m_nPickType
// is 4. m_iOperMode has to be 2 as well, since UpdateOperType works out m_nOperType from it again
// at the next press or move.
void CFootPlankDlg::OnModifyAnchorLs()
{
    m_nOperType = 4;
    m_nPickType = 4;
    m_iOperMode = 2;
    m_nCursor = 140;
}

// Works like OnModifyAnchorLs, with pick type 2 making OnLButtonUp search the ribs.
void CFootPlankDlg::OnModifyRibPlank()
{
    m_nOperType = 4;
    m_nPickType = 2;
    m_iOperMode = 2;
    m_nCursor = 140;
}

void CFootPlankDlg::ModifyAnchorLs(ANCHOR_LS_STRU& ls)
{
    CAddBoltHoleDlg dlg;
    dlg.m_sCaption = "修改底脚螺栓";
    dlg.m_bSymEditable = 0;
    dlg.m_fX = ls.pos.x;
    dlg.m_fY = ls.pos.y;
    dlg.m_fHoleD = ls.holeD;
    dlg.m_sDiameter = FormatInt(ls.lsD);
    if (RunDialog(dlg) != IDOK)
        return;
    // Position and hole are stored before the diameter text is looked at, so a text over 3
    // characters keeps the old bolt diameter while the other changes stand.
    ls.pos.Set(dlg.m_fX, dlg.m_fY, 0);
    ls.holeD = dlg.m_fHoleD;
    if (dlg.m_sDiameter.GetLength() > 3)
        ShowMessage("错误的螺栓规格,可能是输入字符串太长");
    else
        ls.lsD = std::atoi(dlg.m_sDiameter.Str().c_str());
}

void CFootPlankDlg::ModifyRibPlank(RIB_PLANK_STRU& rib)
{
    CAddRibPlankDlg dlg;
    dlg.m_sCaption = "修改肋板";
    // The dialog holds whole numbers, so a fraction in the start point is cut off here and is gone
    // once IDOK writes the rib back.
    dlg.m_nStartX = static_cast<int32_t>(rib.start.x);
    dlg.m_nStartY = static_cast<int32_t>(rib.start.y);
    dlg.m_iDirection = rib.iDirection;
    dlg.m_nThick = rib.nThick;
    dlg.m_nHeight = rib.nHeight;
    dlg.m_sPartNo = rib.sPartNo;
    dlg.m_nA = rib.nA;
    dlg.m_nB = rib.nB;
    dlg.m_iMaterial = rib.cMaterial == 'S' ? 0 : 1;
    if (RunDialog(dlg) == IDOK)
        RibFromDlg(rib, dlg);
}

void CFootPlankDlg::OnClearDesign()
{
    // Just the two lists are emptied; sizes, thicknesses and part numbers stay, and the rebuild
    // still draws the plate and the angles.
    m_listRibPlank.clear();
    m_listAnchorLs.clear();
    RebuildPreview();
}

// ---- shoe faces -------------------------------------------------------------------------------

bool CFootPlankDlg::ShoeFace(f3dPoint& pt, f3dPoint& norm, int upper, bool xFace, bool back) const
{
    // Gives a point on one face of a shoe plate and the normal there, in the coordinates of the
    // angle; RibEnd takes them into the foot's. False without a foot or a usable base angle, and
    // the outputs must not be used then.
    if (!m_pFoot)
        return false;
    const UCS_STRU& fucs = m_pFoot->ucs;
    CJgPart* jg = FootBaseJg(m_pFoot->baseJgHandle);
    f3dPoint d;
    bool atStart = false;
    if (!FootJgDirection(jg, m_pFoot->baseNodeHandle, d, atStart))
        return false;
    const double dz = dot_prod(d, fucs.axis_z);
    // The first base angle serves the side it points to. For the other side the second one takes
    // its place, and jg, d and atStart then all describe that one. A first angle lying exactly in
    // the foot plane serves both sides.
    if ((upper && dz < 0) || (!upper && dz > 0)) {
        jg = FootBaseJg(m_pFoot->secondJgHandle);
        if (!FootJgDirection(jg, m_pFoot->baseNodeHandle, d, atStart))
            return false;
    }
    const f3dPoint nx = jg->GetWingNormX();
    const f3dPoint ny = jg->GetWingNormY();
    // A plate running along X has its normal near the foot's Y axis, so the leg normal closer to
    // that axis is chosen, and the other way round.
    const f3dPoint& axis = xFace ? fucs.axis_y : fucs.axis_x;
    norm = std::fabs(dot_prod(ny, axis)) > std::fabs(dot_prod(nx, axis)) ? ny : nx;
    const double t = upper ? m_nUpShoeThick : m_nDownShoeThick;
    const f3dPoint r = atStart ? jg->GetStartPos() : jg->GetEndPos();
    const bool welded = FootJgShoeLink(*m_pFoot) == 1;
    const bool group = (jg->classFlags & 128) != 0;
    // The face is shifted from the angle's ridge along the leg normal. With t = 12, front and back
    // lie at 0 and -12 when welded, at 12 and 0 when bolted to a single angle, and at 6 and -6 on
    // a combined one.
    double along;
    if (welded)
        along = back ? -t : 0;
    else if (!group)
        along = back ? 0 : t;
    else
        along = back ? -t / 2 : t / 2;
    pt = r + norm * along;
    return true;
}

bool CFootPlankDlg::GetXShoeFace(f3dPoint& pt, f3dPoint& norm, int upper) const { return ShoeFace(pt, norm, upper, true, false); }
bool CFootPlankDlg::GetYShoeFace(f3dPoint& pt, f3dPoint& norm, int upper) const { return ShoeFace(pt, norm, upper, false, false); }
bool CFootPlankDlg::GetXShoeBackFace(f3dPoint& pt, f3dPoint& norm, int upper) const { return ShoeFace(pt, norm, upper, true, true); }
bool CFootPlankDlg::GetYShoeBackFace(f3dPoint& pt, f3dPoint& norm, int upper) const { return ShoeFace(pt, norm, upper, false, true); }

// Finds where a rib, run from its start along the foot's X or Y axis, meets the shoe plate
// standing across its way: a rib along X ends on the Y shoe plate. False without a foot, without a
// shoe face, or when Int3dlf finds no single crossing; end is not to be used then.
bool CFootPlankDlg::RibEnd(const RIB_PLANK_STRU& rib, const f3dPoint& start, f3dPoint& end, bool& reversed, bool fallback) const
{
    reversed = false;
    if (!m_pFoot)
        return false;
    const int upper = rib.nHeight > 0 ? 1 : 0;
    const bool alongX = rib.iDirection == 0;
    const f3dPoint u = alongX ? f3dPoint(1, 0, 0) : f3dPoint(0, 1, 0);
    f3dPoint pt, norm;
    if (!(alongX ? GetYShoeFace(pt, norm, upper) : GetXShoeFace(pt, norm, upper)))
        return false;
    // The rib's start is in foot coordinates, so the face has to be brought there too: the point
    // is shifted and turned, the normal just turned.
    coord_trans(pt, m_pFoot->ucs, 0);
    vector_trans(norm, m_pFoot->ucs, 0);
    if (Int3dlf(&end, start, u, pt, norm) != 1)
        return false;
    const double before = alongX ? end.x - start.x : end.y - start.y;
    // The front face was met on the negative side of the start, so the back face is tried instead:
    // a start at x = 200 and a face at x = 6 give -194. Without fallback the crossing with the
    // front face stands.
    if (before < 0 && fallback) {
        if (!(alongX ? GetYShoeBackFace(pt, norm, upper) : GetXShoeBackFace(pt, norm, upper)))
            return false;
        coord_trans(pt, m_pFoot->ucs, 0);
        vector_trans(norm, m_pFoot->ucs, 0);
        if (Int3dlf(&end, start, u, pt, norm) != 1)
            return false;
        reversed = true;
    }
    return true;
}

// ---- the preview ------------------------------------------------------------------------------

void CFootPlankDlg::AppendRibFootprint(const RIB_PLANK_STRU& rib)
{
    const f3dPoint s(rib.start.x, rib.start.y, 0);
    f3dPoint e;
    bool reversed = false;
    if (!RibEnd(rib, s, e, reversed))
        return;
    e.z = 0;
    // The footprint is the line from start to end widened by half the thickness on either side:
    // along X at y = 80 with thickness 10, its long sides lie at y = 85 and 75.
    const f3dPoint across = rib.iDirection == 0 ? f3dPoint(0, 1, 0) : f3dPoint(1, 0, 0);
    const double h = rib.nThick / 2.0;
    const f3dPoint s1 = s + across * h, s2 = s - across * h, e1 = e + across * h, e2 = e - across * h;
    const int style = rib.nHeight > 0 ? 0 : 1;
    for (auto [a, b] : { std::pair { s1, e1 }, std::pair { s2, e2 }, std::pair { s1, s2 }, std::pair { e1, e2 } }) {
        f3dLine line(a, b);
        line.pen.style = style;
        m_drawBuf.lines.push_back(line);
    }
}

// Builds the buffer anew in foot coordinates, so it has to run after a change to sizes, link type,
// bolts or ribs. Pan and zoom do not need it, since Paint applies them.
void CFootPlankDlg::RebuildPreview()
{
    m_drawBuf.Empty();
    // The plate is centred on the foot's origin: a width of 400 reaches from -200 to 200.
    const double w = m_nBaseWidth / 2.0;
    CDrawBuffer::Rect plate;
    plate.topLeft.Set(-w, -w, 0);
    plate.bottomRight.Set(w, w, 0);
    m_drawBuf.rects.push_back(plate);
    if (m_pFoot) {
        const UCS_STRU& fucs = m_pFoot->ucs;
        for (uint32_t h : { m_pFoot->baseJgHandle, m_pFoot->secondJgHandle }) {
            CJgPart* jg = FootBaseJg(h);
            f3dPoint d;
            bool atStart = false;
            if (!FootJgDirection(jg, m_pFoot->baseNodeHandle, d, atStart))
                continue;
            const bool upper = dot_prod(d, fucs.axis_z) > 0;
            const double t = upper ? m_nUpShoeThick : m_nDownShoeThick;
            const int style = upper ? 0 : 1;
            // The section where the angle meets the foot plane: ridge, Y tip outer and inner,
            // inner corner, X tip inner and outer.
            const f3dPoint r = atStart ? jg->GetStartPos() : jg->GetEndPos();
            const f3dPoint vx = jg->GetWingVecX(), vy = jg->GetWingVecY();
            const f3dPoint nx = jg->GetWingNormX(), ny = jg->GetWingNormY();
            const double ww = jg->wingWide, wt = jg->wingThick;
            const f3dPoint corners[6] = { r, r + vy * ww, r + vy * ww - ny * wt, r - nx * wt - ny * wt,
                r + vx * ww - nx * wt, r + vx * ww };
            f3dPoint p[6];
            for (int i = 0; i < 6; ++i) {
                // The corner slides along the angle's direction into the foot plane. Where that
                // gives no single point, the corner itself is used, flattened by z = 0 below.
                if (Int3dlf(&p[i], corners[i], d, fucs.origin, fucs.axis_z) != 1)
                    p[i] = corners[i];
                coord_trans(p[i], fucs, 0);
                p[i].z = 0;
            }
            for (int i = 0; i < 6; ++i) {
                f3dLine line(p[i], p[(i + 1) % 6]);
                line.pen.style = style;
                m_drawBuf.lines.push_back(line);
            }
            // Shoe strips: the Y leg first, then the X leg.
            f3dPoint vxFoot = vx;
            vector_trans(vxFoot, fucs, 0);
            // 0.707 is about the cosine of 45 degrees: above it the X leg runs mainly along the
            // foot's Y axis, so its strip reaches the sides y = ±W/2 and the Y leg's strip the
            // sides x = ±W/2.
            const bool xAlongY = std::fabs(vxFoot.y) > 0.707;
            const bool welded = FootJgShoeLink(*m_pFoot) == 1;
            struct Leg {
                f3dPoint outerA, outerB, innerA, innerB, norm;
                bool toX; // the strip reaches the sides x = ±W/2
            };
            const Leg legs[2] = { { p[0], p[1], p[3], p[2], ny, xAlongY }, { p[0], p[5], p[3], p[4], nx, !xAlongY } };
            for (const Leg& leg : legs) {
                f3dPoint a1 = leg.outerA, a2 = leg.outerB, b1, b2;
                // A welded strip covers the leg itself, from outer to inner face; a bolted one
                // starts at the outer face and extends outward by t.
                if (welded) {
                    b1 = leg.innerA;
                    b2 = leg.innerB;
                } else {
                    f3dPoint n = leg.norm;
                    vector_trans(n, fucs, 0);
                    const double c = std::hypot(n.x, n.y);
                    f3dPoint off(n.x, n.y, 0);
                    // An inclined angle shortens the normal in the plan, so it is stretched to
                    // length t: with t = 12 and c = 0.96 the factor is 12.5. The test avoids
                    // dividing by zero when the normal has almost no part in the plan.
                    if (c > 1e-9)
                        off = off * (t / c);
                    b1 = a1 + off;
                    b2 = a2 + off;
                }
                f3dPoint q[4];
                int k = 0;
                for (auto [s, e] : { std::pair { a1, a2 }, std::pair { b1, b2 } }) {
                    for (double side : { w, -w }) {
                        // Both faces are cut with two opposite plate edges, written as lines far
                        // longer than the plate, so a strip runs from edge to edge.
                        f2dLine edge = leg.toX ? f2dLine(f2dPoint(side, -1e6), f2dPoint(side, 1e6))
                                               : f2dLine(f2dPoint(-1e6, side), f2dPoint(1e6, side));
                        double x = 0, y = 0;
                        Int2dll(f2dLine(f2dPoint(s.x, s.y), f2dPoint(e.x, e.y)), edge, x, y);
                        q[k++].Set(x, y, 0);
                    }
                }
                // q holds the two ends of one face and then those of the other; swapping the last
                // two walks round the outline instead of crossing it.
                const f3dPoint order[4] = { q[0], q[1], q[3], q[2] };
                for (int i = 0; i < 4; ++i) {
                    f3dLine line(order[i], order[(i + 1) % 4]);
                    line.pen.style = style;
                    m_drawBuf.lines.push_back(line);
                }
            }
        }
    }
    for (const ANCHOR_LS_STRU& ls : m_listAnchorLs)
        AppendHoleCircle(ls, ls.holeD);
    for (const RIB_PLANK_STRU& rib : m_listRibPlank)
        AppendRibFootprint(rib);
}

void CFootPlankDlg::SetPreviewFrame(const FootPreviewRect& rc)
{
    m_rcPreview = rc;
    // Pixel y grows downwards, so the preview's Y axis is (0, -1, 0), and Z is turned with it to
    // keep the axes right-handed. A call puts the origin back in the middle, undoing a pan, and
    // leaves the zoom.
    m_ucsPreview.axis_x.Set(1, 0, 0);
    m_ucsPreview.axis_y.Set(0, -1, 0);
    m_ucsPreview.axis_z.Set(0, 0, -1);
    m_ucsPreview.origin.Set((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, 0);
}

// Scales first and then moves to the preview origin: at scale 0.5 and origin (150, 150), foot
// point (100, 40) lands on pixel (200, 130).
void CFootPlankDlg::FootToPixel(const f3dPoint& p, double& x, double& y) const
{
    f3dPoint q = p * m_fScale;
    coord_trans(q, m_ucsPreview, 1);
    x = q.x;
    y = q.y;
}

// Undoes FootToPixel in the opposite order: pixel (200, 130) gives (50, 20) and, divided by 0.5,
// (100, 40). The scale must not be 0, which the lower bound in OnMouseMove ensures while zooming.
f3dPoint CFootPlankDlg::PixelToFoot(int x, int y) const
{
    f3dPoint q(x, y, 0);
    coord_trans(q, m_ucsPreview, 0);
    return q * (1 / m_fScale);
}

void CFootPlankDlg::Paint(IFootPreviewPainter& painter) const
{
    const int ox = static_cast<int>(m_ucsPreview.origin.x);
    const int oy = static_cast<int>(m_ucsPreview.origin.y);
    // The axis cross has a fixed size in pixels: it follows the pan but not the zoom, and it is
    // drawn without clipping.
    painter.Line(ox - 125, oy, ox + 125, oy, 3);
    painter.Line(ox + 125, oy, ox + 105, oy + 15, 3);
    painter.Line(ox + 125, oy, ox + 105, oy - 15, 3);
    painter.Text(ox + 125, oy, "X轴");
    painter.Line(ox, oy - 125, ox, oy + 125, 3);
    painter.Line(ox, oy - 125, ox - 10, oy - 105, 3);
    painter.Line(ox, oy - 125, ox + 10, oy - 105, 3);
    painter.Text(ox + 15, oy - 125, "Y");
    painter.Text(ox + 15, oy - 110, "轴");
    auto segment = [&](const f3dPoint& a, const f3dPoint& b, int pen) {
        double x1, y1, x2, y2;
        FootToPixel(a, x1, y1);
        FootToPixel(b, x2, y2);
        if (IsLineOutOfRect(x1, y1, x2, y2, m_rcPreview))
            return;
        ClipLineToRect(x1, y1, x2, y2, m_rcPreview);
        painter.Line(ftoi(x1), ftoi(y1), ftoi(x2), ftoi(y2), pen);
    };
    // A nonzero state takes pen 2 whatever the line style; otherwise style 1, given to parts on
    // the lower side, takes pen 1.
    for (const f3dLine& line : m_drawBuf.lines)
        segment(line.startPt, line.endPt, line.state ? 2 : line.pen.style == 1 ? 1 : 0);
    for (const CDrawBuffer::Circle& c : m_drawBuf.circles) {
        double x, y;
        FootToPixel(c.centre, x, y);
        // A circle is judged by its centre alone, so one near the border is drawn whole or not at
        // all.
        if (x < m_rcPreview.left || x > m_rcPreview.right || y < m_rcPreview.top || y > m_rcPreview.bottom)
            continue;
        const double r = c.radius * m_fScale;
        painter.Ellipse(ftoi(x - r), ftoi(y - r), ftoi(x + r), ftoi(y + r), c.state ? 2 : 0);
    }
    for (const CDrawBuffer::Rect& r : m_drawBuf.rects) {
        const f3dPoint a = r.topLeft, c = r.bottomRight;
        const f3dPoint b(c.x, a.y, 0), d(a.x, c.y, 0);
        const int pen = r.state ? 2 : 0;
        segment(a, b, pen);
        segment(b, c, pen);
        segment(c, d, pen);
        segment(d, a, pen);
    }
}

// m_nOperType, which the mouse handlers act on, is derived from the mode: 0 pans, 1 zooms, 2
// picks, and another value, such as the 3 set by OnRButtonDown, makes a drag do nothing.
void CFootPlankDlg::UpdateOperType()
{
    switch (m_iOperMode) {
    case 0:
        m_nOperType = 0;
        m_nCursor = 1003;
        break;
    case 1:
        m_nOperType = 2;
        m_nCursor = 1001;
        break;
    case 2:
        m_nOperType = 4;
        m_nCursor = 140;
        break;
    default:
        m_nOperType = 1000;
        m_nCursor = 1004;
    }
}

bool CFootPlankDlg::OnLButtonDown(int x, int y)
{
    m_bLButtonDown = 1;
    UpdateOperType();
    m_ptCurX = m_ptLastX = x;
    m_ptCurY = m_ptLastY = y;
    // The scale at the press is the base of a whole zoom drag, together with m_ptLastY.
    m_fScaleAtDown = m_fScale;
    return false;
}

bool CFootPlankDlg::OnMouseMove(int x, int y)
{
    m_ptCurX = x;
    m_ptCurY = y;
    const bool inside = x >= m_rcPreview.left && x <= m_rcPreview.right && y >= m_rcPreview.top && y <= m_rcPreview.bottom;
    // Outside the preview a drag pauses but does not end: the last point is kept, so on return a
    // pan catches up with the pointer.
    if (!inside) {
        m_nCursor = 1004;
        return false;
    }
    UpdateOperType();
    if (!m_bLButtonDown)
        return false;
    if (m_nOperType == 0) {
        m_ucsPreview.origin.x += x - m_ptLastX;
        m_ucsPreview.origin.y += y - m_ptLastY;
        // Moving the last point along makes the next step add just the movement since this one.
        m_ptLastX = x;
        m_ptLastY = y;
        return true;
    }
    // Here the last point stays where the button went down, so the factor counts from there: 100
    // pixels down gives 0.5 of the scale at the press, 100 up gives 1.5.
    if (m_nOperType == 2) {
        // A long drag downwards would reach a scale of zero and turn the drawing over: the
        // scale stops at a small positive value.
        m_fScale = std::max(kMinScale, m_fScaleAtDown * (1 - 0.005 * (y - m_ptLastY)));
        return true;
    }
    return false;
}

// Ends a drag and, in pick mode, opens the dialog of the first rib or bolt hit, then stops
// searching. A hit returns true even when that dialog is cancelled.
bool CFootPlankDlg::OnLButtonUp(int x, int y)
{
    m_bLButtonDown = 0;
    if (m_nOperType != 4)
        return false;
    const f3dPoint p = PixelToFoot(x, y);
    const f2dPoint at(p.x, p.y);
    double dist = 0;
    if (m_nPickType == 2) {
        for (RIB_PLANK_STRU& rib : m_listRibPlank) {
            const f3dPoint s(rib.start.x, rib.start.y, 0);
            f3dPoint e;
            bool reversed = false;
            // The fallback is off, so the line tested runs from the rib's start to the front face.
            if (!RibEnd(rib, s, e, reversed, false))
                continue;
            // The click was converted to foot coordinates, so the tolerance of 5 is in foot units
            // and its size on screen changes with the zoom.
            if (Snap2dLine(at, f2dLine(f2dPoint(s.x, s.y), f2dPoint(e.x, e.y)), 5, dist)) {
                ModifyRibPlank(rib);
                RebuildPreview();
                return true;
            }
        }
    } else if (m_nPickType == 4) {
        for (ANCHOR_LS_STRU& ls : m_listAnchorLs) {
            if (Snap2dCircle(at, f2dCircle(ls.holeD / 2, ls.pos.x, ls.pos.y), 10, dist)) {
                ModifyAnchorLs(ls);
                RebuildPreview();
                return true;
            }
        }
    }
    return false;
}

void CFootPlankDlg::OnRButtonDown()
{
    m_iOperMode = 3;
    UpdateOperType();
}

// ---- behaviour ---------------------------------------------------------------------------------

FootPreviewHost& CurrentFootPreview()
{
    // One host for the whole program, holding the open dialog's record and callbacks; a foot
    // dialog opened later overwrites the entry.
    static FootPreviewHost host;
    return host;
}

CFootPlankDlgBehaviour::CFootPlankDlgBehaviour(CFootPlankDlg& record) : m_r(record) { }

CFootPlankDlgBehaviour::~CFootPlankDlgBehaviour()
{
    FootPreviewHost& host = CurrentFootPreview();
    // The callbacks capture this object, so they must go with it, or they would run on a destroyed
    // behaviour. The comparison leaves the host alone when another record has taken it over.
    if (host.dlg == &m_r) {
        host.dlg = nullptr;
        host.readControls = nullptr;
        host.refreshControls = nullptr;
    }
}

void CFootPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "m_iOperMode", m_r.m_iOperMode);
}

void CFootPlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The callbacks use this pointer after the method has returned, so the controls have to live
    // as long as the host holds the callbacks.
    m_controls = &c;
    FootPreviewHost& host = CurrentFootPreview();
    host.dlg = &m_r;
    host.readControls = [this] {
        if (m_controls)
            UpdateData(*m_controls, true);
    };
    host.refreshControls = [this] {
        if (m_controls)
            UpdateData(*m_controls, false);
    };
    UpdateData(c, false);
}

void CFootPlankDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    (void)event;
    if (name == "btnAddRib")
        m_r.OnAddRibPlank();
    else if (name == "btnAddAnchorLs")
        m_r.OnAddAnchorLs();
    else if (name == "btnSetPara")
        m_r.OnSetPara();
    else if (name == "btnModifyLs")
        m_r.OnModifyAnchorLs();
    else if (name == "btnModifyRib")
        m_r.OnModifyRibPlank();
    else if (name == "btnClearDesign")
        m_r.OnClearDesign();
    else if (name == "m_iOperMode")
        UpdateData(c, true);
    // Written back whatever was clicked, because OnModifyAnchorLs and OnModifyRibPlank set the
    // mode to 2 and the radio buttons have to show it.
    UpdateData(c, false);
    if (FootPreviewHost& host = CurrentFootPreview(); host.repaint)
        host.repaint();
}
