// "螺栓属性": the position and normal designs run through their dialogs, the base point shown in the
// display system, and the work normal that follows a typed Y on an angle or a plate.
#include "dialogs/nodecmd/handle_dlgs.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/props/ls_prop_dlg.h"
#include "dialogs/props/props_text.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cmath>

namespace {

// The part is looked up again by its handle and not cast, so the result is an angle that the
// current tower really holds. A null part, another part type or no current tower gives null, which
// callers use as the test for "not an angle".
CJgPart* AngleOf(CPart* part)
{
    CTower* tower = CTower::GetCurTower();
    return part && tower && part->partType == PART_TYPE_ROD ? tower->Jg.FromHandle(part->handle) : nullptr;
}

// Works as AngleOf does, on the tower's plates.
CPlankPart* PlateOf(CPart* part)
{
    CTower* tower = CTower::GetCurTower();
    return part && tower && part->partType == PART_TYPE_PLATE ? tower->Plank.FromHandle(part->handle) : nullptr;
}

// A point between world and display coordinates; an unset system (zero axes) leaves it as it is.
bool IsSet(const UCS_STRU& ucs)
{
    // Three axes of non-zero length are required before is_ucs_valid is asked at all.
    return ucs.axis_x.mod() > 1e-9 && ucs.axis_y.mod() > 1e-9 && ucs.axis_z.mod() > 1e-9 && is_ucs_valid(ucs);
}
// Mode 0 leads from world into the system, and mode 1 in ToWorld leads back. Both skip an unset
// system under the same test, so a point taken there and back is unchanged.
void ToDisplay(f3dPoint& p, const UCS_STRU& ucs)
{
    if (IsSet(ucs))
        coord_trans(p, ucs, 0);
}
void ToWorld(f3dPoint& p, const UCS_STRU& ucs)
{
    if (IsSet(ucs))
        coord_trans(p, ucs, 1);
}

// A designed base point (world) as the dialog shows it: on an angle the distance from its start,
// the gauge (negative on the X leg) and the normal offset; on a plate its unfolded frame.
f3dPoint DisplayPoint(const CLsPropDlg& r, f3dPoint world)
{
    if (CJgPart* jg = AngleOf(r.m_pWorkPart)) {
        UCS_STRU jgUcs;
        jg->BuildUCS(jgUcs, 0);
        f3dPoint local = world;
        coord_trans(local, jgUcs, 0);
        double offset = 0;
        double g = jg->GetLsGByPosNorm(r.m_norm, world, &offset);
        // Absolute values, because the bolt normal may point along a leg normal or against it.
        const double onX = std::fabs(dot_prod(r.m_norm, jg->GetWingNormX()));
        const double onY = std::fabs(dot_prod(r.m_norm, jg->GetWingNormY()));
        // The leg whose normal is nearer to the bolt normal sets the sign of Y. On the X leg, 300
        // along the angle with a gauge of 45 is shown as (300, -45, offset); on the Y leg as (300,
        // 45, offset). OnPosYChanged relies on this sign to find the leg again.
        f3dPoint shown(local.z, onX > onY ? -g : g, offset);
        ToDisplay(shown, r.m_ucs);
        return shown;
    }
    if (CPlankPart* plate = PlateOf(r.m_pWorkPart)) {
        // SpreadPoint changes its argument, so it works on a copy of the world point.
        f3dPoint spread = world;
        plate->SpreadPoint(r.m_norm, spread);
        ToDisplay(spread, r.m_ucs);
        return spread;
    }
    return world;
}

} // namespace

// Fills the dialog from the design record, and after OK stores the answers back and tries the
// design on a temporary bolt to find the base point to show. Cancel leaves the design as it was.
void CLsPropDlgBehaviour::OnDesignPos(IDialogControls& c)
{
    CLsPosPara& pos = m_r.m_posDesign;
    CDesLsPosDlg dlg;
    dlg.m_iPosType = pos.posStyle;
    dlg.m_sDatumJg1 = HandleText(pos.datumJg1Handle);
    dlg.m_sDatumJg2 = HandleText(pos.datumJg2Handle);
    // Bolt and node handles share one input field. Here the old style picks which is shown; after
    // OK the new style picks which is stored, and the other handle keeps its value.
    const bool boltDatum = pos.posStyle >= 4 && pos.posStyle <= 6;
    dlg.m_sDatumNodeOrLs = HandleText(boltDatum ? pos.datumLsHandle : pos.datumNodeHandle);
    dlg.m_fLenOffset = pos.lenOffset;
    dlg.m_fWingOffset = pos.wingOffset;
    dlg.m_iLenDirect = pos.direction;
    dlg.m_iOffsetWing = pos.offsetWing;
    dlg.m_fNormOffset = pos.normOffset;
    dlg.m_fG1 = pos.gauge1;
    dlg.m_fG2 = pos.gauge2;
    if (RunDialog(dlg) != IDOK)
        return;
    // Brings pending edits of the property dialog into the record before the refresh at the end
    // writes it back to the controls.
    UpdateData(c, true);
    pos.datumJg1Handle = ScanHandle(dlg.m_sDatumJg1);
    pos.datumJg2Handle = ScanHandle(dlg.m_sDatumJg2);
    // Anything outside 1 to 6, such as -1 for no selection, is stored as 0. This must come before
    // the next statement, which uses the style to choose the handle to store.
    pos.posStyle = dlg.m_iPosType >= 1 && dlg.m_iPosType <= 6 ? dlg.m_iPosType : 0;
    (pos.posStyle >= 4 ? pos.datumLsHandle : pos.datumNodeHandle) = ScanHandle(dlg.m_sDatumNodeOrLs);
    pos.lenOffset = dlg.m_fLenOffset;
    pos.wingOffset = dlg.m_fWingOffset;
    pos.offsetWing = dlg.m_iOffsetWing;
    pos.normOffset = dlg.m_fNormOffset;
    pos.gauge1 = dlg.m_fG1;
    pos.gauge2 = dlg.m_fG2;
    // Styles 4 and 5 keep their own codes in the direction.
    if (pos.posStyle != 4 && pos.posStyle != 5 && dlg.m_iLenDirect >= 0)
        pos.direction = dlg.m_iLenDirect;
    if (m_r.m_bPosEditable) {
        // The design is tried on a temporary bolt, so the real one is not moved and only the
        // displayed position changes.
        CLsPart scratch;
        scratch.EditPosDesign() = pos;
        // A zero vector has no direction to normalise, so it is not passed on.
        if (m_r.m_norm.mod() >= 1e-9)
            scratch.SetWorkNorm(m_r.m_norm.normalized());
        if (m_r.m_pLs)
            scratch.basePos = m_r.m_pLs->basePos;
        // If no base point can be calculated, the position shown before stays.
        if (scratch.CalBasePos())
            m_r.m_pos = DisplayPoint(m_r, scratch.basePos);
    }
    UpdateData(c, false);
}

// Like OnDesignPos, this stores the confirmed design in the record and calculates its effect on a
// temporary bolt. The design has to be set there before CalWorkNorm, which derives the normal from
// it.
void CLsPropDlgBehaviour::OnDesignNorm(IDialogControls& c)
{
    CDesignVector& norm = m_r.m_normDesign;
    CDesBoltNormDlg dlg;
    dlg.m_sDatumJg = HandleText(static_cast<uint32_t>(norm.hDatumPart));
    dlg.m_iDatumLeg = norm.norm_wing;
    dlg.m_iDirection = norm.direction;
    dlg.m_bSpecNorm = norm.bManual;
    if (RunDialog(dlg) != IDOK)
        return;
    UpdateData(c, true);
    norm.hDatumPart = static_cast<int32_t>(ScanHandle(dlg.m_sDatumJg));
    norm.norm_wing = dlg.m_iDatumLeg;
    norm.direction = dlg.m_iDirection;
    norm.bManual = dlg.m_bSpecNorm;
    CLsPart scratch;
    scratch.SetWorkNorm(m_r.m_norm);
    scratch.EditNormDesign() = norm;
    scratch.CalWorkNorm();
    if (m_r.m_pLs) {
        for (const char* axis : { "m_normX", "m_normY", "m_normZ" })
            c.SetReadOnly(axis, norm.bManual != 0);
        m_r.m_norm = scratch.GetWorkNorm();
    } else if (!norm.bManual) {
        // With no bolt yet, a specified normal stays as typed; only a designed one is replaced by
        // the calculated vector.
        m_r.m_norm = scratch.GetWorkNorm();
    }
    UpdateData(c, false);
}

// Keeps the work normal in step with a typed Y. On a plain angle the sign picks the leg: 45
// selects the Y leg, while -45 and 0 select the X leg. On a plate the normal is the plate's z axis
// whatever the sign. On any other part nothing is written back.
void CLsPropDlgBehaviour::OnPosYChanged(IDialogControls& c)
{
    // A lone "-" is the beginning of a negative number still being typed, so it is left alone
    // until a digit follows.
    if (c.GetText("m_posY") == "-" || !UpdateData(c, true))
        return;
    // Works on a copy, so the record keeps the point in display coordinates as typed.
    f3dPoint world = m_r.m_pos;
    ToWorld(world, m_r.m_ucs);
    if (CJgPart* jg = AngleOf(m_r.m_pWorkPart); jg && (jg->classFlags & JG_CLASS_PLAIN)) {
        // The manual flag is cleared because the normal now follows from the leg, and norm_wing is
        // set to the same leg so that the design agrees with the vector.
        m_r.m_normDesign.bManual = 0;
        const bool yLeg = world.y > 0;
        m_r.m_normDesign.norm_wing = yLeg ? 1 : 0;
        m_r.m_norm = yLeg ? jg->GetWingNormY() : jg->GetWingNormX();
    } else if (CPlankPart* plate = PlateOf(m_r.m_pWorkPart)) {
        m_r.m_norm = plate->ucs.axis_z;
    } else {
        return;
    }
    UpdateData(c, false);
}
