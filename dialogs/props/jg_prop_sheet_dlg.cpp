// "角钢属性" on its named controls.
#include "dialogs/props/jg_prop_sheet_dlg.h"

#include "dialogs/angle/cut_jg_dlg.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/angle/jg_zhunju_dlg.h"
#include "dialogs/combo_items.h"
#include "dialogs/nodecmd/handle_dlgs.h"
#include "dialogs/props/part_props.h"
#include "dialogs/props/props_text.h"
#include "dialogs/props/part_dialogs.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "dialogs/tools/modify_vertex_dlg.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/base/clipboard_files.h"
#include "model/library/library_combo.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"

namespace {


// The control name of an end's button ("btnStartLock", "btnEndDesign").
std::string EndButton(int end, const char* what) { return std::string(end == 0 ? "btnStart" : "btnEnd") + what; }

} // namespace

// The same list serves both directions: UpdateData(c, false) writes the record to the controls and
// UpdateData(c, true) reads them back. Each DDV check stands after the exchange of its own field,
// so on the way back it tests the value just read. A field left out here would be neither shown
// nor saved.
void CJgPropSheetBehaviour::DoDataExchange(CDataExchange& dx)
{
    // "常规"
    DDX_CBString(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_Text(dx, "m_sLayer", m_r.m_sLayer);
    // The limit counts bytes, not characters, so one Chinese character uses up more than one of
    // the three.
    DDV_MaxBytes(dx, "m_sLayer", m_r.m_sLayer, 3);
    DDX_Text(dx, "m_sFatherJgHandle", m_r.m_sFatherJgHandle);
    DDX_Text(dx, "m_sFatherOrSon", m_r.m_sFatherOrSon);
    DDX_Text(dx, "m_sMirYHandle", m_r.m_sMirYHandle);
    DDX_Text(dx, "m_sMirXHandle", m_r.m_sMirXHandle);
    DDX_Text(dx, "m_sMirZHandle", m_r.m_sMirZHandle);
    DDX_Point(dx, "m_startPos", m_r.m_startPos);
    DDX_Point(dx, "m_endPos", m_r.m_endPos);
    DDX_Text(dx, "m_fStartOddment", m_r.m_fStartOddment);
    DDX_Text(dx, "m_fEndOddment", m_r.m_fEndOddment);
    DDX_Text(dx, "m_sStartWingOddment", m_r.m_sStartWingOddment);
    DDX_Text(dx, "m_sEndWingOddment", m_r.m_sEndWingOddment);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 8);
    DDX_Text(dx, "m_nStatMatNo", m_r.m_nStatMatNo);
    DDX_Check(dx, "m_bShowHoles", m_r.m_bShowHoles);
    DDX_Check(dx, "m_bVirtual", m_r.m_bVirtual);
    DDX_Text(dx, "m_sCfgNo", m_r.m_sCfgNo);
    DDX_Text(dx, "m_nStatMatCoef", m_r.m_nStatMatCoef);
    DDX_Text(dx, "m_fLength", m_r.m_fLength);
    // OnInitDialog hides the spacing for a single angle. Leaving it out of the exchange as well
    // keeps the range check of 0 to 2000 from acting on a field the user cannot see.
    if (m_r.m_bGroupJg) {
        DDX_Text(dx, "m_fGroupJgSpace", m_r.m_fGroupJgSpace);
        DDV_MinMaxDouble(dx, "m_fGroupJgSpace", m_r.m_fGroupJgSpace, 0, 2000);
    }
    DDX_Text(dx, "m_sNotes", m_r.m_sNotes);
    DDV_MaxBytes(dx, "m_sNotes", m_r.m_sNotes, 49);
    DDX_Text(dx, "m_nSegNo", m_r.m_nSegNo);
    // "连接"
    DDX_CBString(dx, "m_sStartLsGuiGe", m_r.m_sStartLsGuiGe);
    DDX_Text(dx, "m_nStartLsCount", m_r.m_nStartLsCount);
    DDX_Text(dx, "m_nStartLsRows", m_r.m_nStartLsRows);
    DDX_CBString(dx, "m_sEndLsGuiGe", m_r.m_sEndLsGuiGe);
    DDX_Text(dx, "m_nEndLsCount", m_r.m_nEndLsCount);
    DDX_Text(dx, "m_nEndLsRows", m_r.m_nEndLsRows);
    DDX_Text(dx, "m_sStartNode", m_r.m_sStartNode);
    DDX_Text(dx, "m_sEndNode", m_r.m_sEndNode);
    DDX_Point(dx, "m_wingNormX", m_r.m_wingNormX);
    DDX_Point(dx, "m_wingNormY", m_r.m_wingNormY);
    DDX_Text(dx, "m_sWingAngle", m_r.m_sWingAngle);
    DDX_Text(dx, "m_sWingAngleTreatment", m_r.m_sWingAngleTreatment);
    DDX_Radio(dx, "m_iOpenWing", m_r.m_iOpenWing);
    DDX_Check(dx, "m_bUseOwnGauge", m_r.m_bUseOwnGauge);
    DDX_Radio(dx, "m_iFlatPos", m_r.m_iFlatPos);
    DDX_Radio(dx, "m_iFlatWing", m_r.m_iFlatWing);
    DDX_Text(dx, "m_fFlatLength", m_r.m_fFlatLength);
    DDV_MinMaxDouble(dx, "m_fFlatLength", m_r.m_fFlatLength, 0, 100000);
}

// The combo lists are filled before UpdateData(c, false), which has to find its entries in them.
// The end controls and the flattening controls are enabled last, from the state that is then
// shown. Without an angle the record is still displayed, and EnableEnd leaves the end buttons as
// they are.
void CJgPropSheetBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("角钢属性");
    CComboItems sizes;
    FillJgGuiGeCombo(&sizes);
    c.SetItems("m_sJgGuiGe", sizes.items);
    // m_iMaterial holds the index in this list, 0 for Q235 and 1 for Q345, so the order of the
    // entries is part of the stored value.
    c.SetItems("m_iMaterial", { "Q235", "Q345" });
    for (const char* name : { "m_sStartLsGuiGe", "m_sEndLsGuiGe" })
        c.SetItems(name, { "12", "16", "20", "24" });
    c.Show("lblGroupJgSpace", m_r.m_bGroupJg != 0);
    c.Show("m_fGroupJgSpace", m_r.m_bGroupJg != 0);
    CJgPart* jg = m_r.m_pJg;
    // OnControl sets this again when the check box is toggled, so both places must follow the same
    // condition.
    c.Show("btnZhunJu", m_r.m_bUseOwnGauge != 0);
    // A handle up to and including kFirstHandle does not count as a bent angle, and the button to
    // open one is then hidden.
    const bool segment = jg && jg->bentJgHandle > kFirstHandle;
    c.Show("btnHuoQuJg", segment);
    // The caption names the target: a bentJgHandle of 0x1A2B gives "火曲角钢0X1A2B".
    if (segment)
        c.SetText("btnHuoQuJg", FormatText("火曲角钢0X%X", jg->bentJgHandle));
    // A bent end is marked "火曲" on its design button, and EnableEnd keeps that button disabled.
    if (jg) {
        c.SetText(EndButton(0, "Design").c_str(), jg->startBent ? "火曲" : "设计");
        c.SetText(EndButton(1, "Design").c_str(), jg->endBent ? "火曲" : "设计");
    }
    UpdateData(c, false);
    EnableEnd(c, 0);
    EnableEnd(c, 1);
    EnableFlat(c);
}

// The state is read from the angle and not from the record, so this must run again after a lock
// changes, as OnRidgeButton does. For example, an unlocked bent end with a node has Lock, Modify
// and the oddment enabled, and Unlock and Design disabled.
void CJgPropSheetBehaviour::EnableEnd(IDialogControls& c, int end)
{
    CJgPart* jg = m_r.m_pJg;
    if (!jg)
        return;
    const bool locked = (end == 0 ? jg->startLocked : jg->endLocked) != 0;
    const bool node = (end == 0 ? jg->startNode : jg->endNode) != nullptr;
    const bool bent = (end == 0 ? jg->startBent : jg->endBent) != 0;
    const char* oddment = end == 0 ? "m_fStartOddment" : "m_fEndOddment";
    c.Enable(EndButton(end, "Lock").c_str(), !locked);
    c.Enable(EndButton(end, "Unlock").c_str(), locked);
    c.Enable(EndButton(end, "Modify").c_str(), !locked);
    c.Enable(oddment, !locked);
    // Design needs three things together: the end is unlocked, it has a node and it is not bent.
    c.Enable(EndButton(end, "Design").c_str(), !locked && node && !bent);
}

// Position 0 means no flattening, so leg and length have no use then. The choice is taken from the
// record, which is why callers transfer the controls first.
void CJgPropSheetBehaviour::EnableFlat(IDialogControls& c)
{
    const bool flat = m_r.m_iFlatPos != 0;
    c.Enable("m_iFlatWing", flat);
    c.Enable("m_fFlatLength", flat);
}

// OnControl has cut the prefix off the control name: "btnEndModify" arrives as end 1 and "Modify".
// A rest that matches no branch does nothing.
void CJgPropSheetBehaviour::OnRidgeButton(IDialogControls& c, int end, const std::string& what)
{
    CJgPart* jg = m_r.m_pJg;
    // This refers to the record's own field, so the assignment under "Modify" is what the next
    // UpdateData(c, false) shows.
    f3dPoint& point = end == 0 ? m_r.m_startPos : m_r.m_endPos;
    if (what == "Lock" || what == "Unlock") {
        if (!jg)
            return;
        if (what == "Lock")
            (end == 0 ? jg->startLocked : jg->endLocked) = 1; // at once, Cancel keeps it
        else
            (end == 0 ? jg->startLocked : jg->endLocked) = 0;
        // Lock and Unlock swap which controls are usable, so the end is set up again from the new
        // flag.
        EnableEnd(c, end);
    } else if (what == "Copy") {
        WriteClipPoint(point);
    } else if (what == "Modify") {
        CModifyVertexDlg dlg;
        dlg.m_sTitle = end == 0 ? "修改角钢起始端楞线坐标" : "修改角钢终止端楞线坐标";
        dlg.m_vertex = point;
        if (RunDialog(dlg) != IDOK)
            return;
        // Reached only after OK. The point goes into the record and, if there is an angle,
        // straight into the model as well, before the property sheet itself is closed.
        point = dlg.m_vertex;
        if (jg) {
            if (end == 0)
                jg->SetStartPos(point);
            else
                jg->SetEndPos(point);
            jg->SetModified();
        }
        UpdateData(c, false);
    } else if (what == "Actual") {
        // The calculation uses the points and oddments as typed, so they are read first; input
        // that fails the transfer ends the action here.
        if (!UpdateData(c, true))
            return;
        f3dPoint d = m_r.m_endPos - m_r.m_startPos;
        normalize(d);
        CModifyVertexDlg dlg;
        dlg.m_sTitle = end == 0 ? "角钢实际起始楞点坐标" : "角钢实际终止楞点坐标";
        // A positive oddment moves an end outwards along the axis, a negative one inwards. With
        // start (0,0,0), end (0,0,1000) and oddments -20 and 15, the actual points are (0,0,20)
        // and (0,0,1015).
        dlg.m_vertex = end == 0 ? m_r.m_startPos - d * m_r.m_fStartOddment : m_r.m_endPos + d * m_r.m_fEndOddment;
        RunDialog(dlg); // shown only
    } else if (what == "Design" && jg) {
        EditJgEndPosDesign(*jg, end);
    }
}

// Leg 0 is the X leg and 1 the Y leg. As with the ridge points, a confirmed change is written to
// the record and to the angle together, while "Copy" touches neither.
void CJgPropSheetBehaviour::OnNormButton(IDialogControls& c, int leg, const std::string& what)
{
    CJgPart* jg = m_r.m_pJg;
    f3dPoint& norm = leg == 0 ? m_r.m_wingNormX : m_r.m_wingNormY;
    if (what == "Copy") {
        WriteClipPoint(norm);
    } else if (what == "Modify") {
        CModifyVertexDlg dlg;
        dlg.m_sTitle = leg == 0 ? "修改角钢X肢法线" : "修改角钢Y肢法线";
        dlg.m_vertex = norm;
        if (RunDialog(dlg) != IDOK)
            return;
        norm = dlg.m_vertex;
        // Scaled to length 1 before it is passed on, so a typed (0,0,5) reaches both the record
        // and the angle as (0,0,1).
        normalize(norm);
        if (jg) {
            if (leg == 0)
                jg->SetWingNormX(norm, 1);
            else
                jg->SetWingNormY(norm, 1);
        }
        UpdateData(c, false);
    } else if (what == "Design" && jg) {
        EditJgWingNormDesign(*jg, leg);
    }
}

// Works in two passes: first the angle's own ends take the typed nodes, then the mirror angles
// receive the mirror images of those nodes. The second pass depends on the first having finished.
// m_pJg is used without a test, so the caller must make sure that there is an angle, as OnControl
// does.
void CJgPropSheetBehaviour::OnModifyNodes(IDialogControls& c)
{
    CJgPart* jg = m_r.m_pJg;
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    CModifyJgHandleDlg dlg;
    auto text = [](CNode* node) { return node ? FormatText("%X", node->handle) : CString("0x0"); };
    dlg.m_sStartHandle = text(jg->startNode);
    dlg.m_sEndHandle = text(jg->endNode);
    if (RunDialog(dlg) != IDOK)
        return;
    bool changed = false;
    // The dialog found both nodes; an end keeps its node unless another handle was typed.
    const uint32_t typed[2] = { dlg.m_hStartNode, dlg.m_hEndNode };
    for (int end = 0; end < 2; ++end) {
        // A reference to the angle's own pointer, so assigning to it below reconnects that end.
        CNode*& node = end == 0 ? jg->startNode : jg->endNode;
        if (node && node->handle == typed[end])
            continue;
        // A handle that finds no node in the tower leaves the end as it was.
        if (CNode* found = tower->Node.FromHandle(typed[end])) {
            node = found;
            (end == 0 ? m_r.m_sStartNode : m_r.m_sEndNode) = HandleText(found->handle);
            changed = true;
        }
    }
    if (changed)
        jg->SetModified();
    bool mirrored = false;
    // Only an angle whose father handle is below 0x20 passes its nodes on to mirror angles.
    if (jg->fatherJgHandle < 0x20) {
        std::vector<int> types;
        // Choices 1 to 3 name a single mirror type and 4 stands for all three. Any other choice
        // leaves the list empty, so no mirror angle is touched.
        if (dlg.m_iSymmetry >= 1 && dlg.m_iSymmetry <= 3)
            types = { dlg.m_iSymmetry };
        else if (dlg.m_iSymmetry == 4)
            types = { 1, 2, 3 };
        for (int type : types) {
            CJgPart* mir = jg->GetMirJg(type);
            // The mirror of an angle can be the angle itself. Going on in that case would replace
            // the nodes just chosen with their mirror images.
            if (!mir || mir == jg)
                continue;
            CNode* start = jg->startNode ? jg->startNode->GetMirNode(type) : nullptr;
            CNode* end = jg->endNode ? jg->endNode->GetMirNode(type) : nullptr;
            // A node without a mirror image is used for the mirror angle too, so neither end loses
            // its connection.
            start = start ? start : jg->startNode;
            end = end ? end : jg->endNode;
            // A mirror angle that already has both nodes is not marked as modified.
            if (mir->startNode == start && mir->endNode == end)
                continue;
            mir->startNode = start;
            mir->endNode = end;
            mir->SetModified();
            mirrored = true;
        }
    }
    // The mirror pass runs even when no handle was changed, so a corrected mirror angle alone is
    // reason enough to redraw.
    if (changed || mirrored) {
        UpdateData(c, false);
        if (IPartPropHost* host = m_r.Host())
            host->RefreshDisplay();
    }
}

// Controls are told apart by name. The prefixed button families are tried first and return at
// once, then single names follow. Most branches that work on the model also test jg, so without an
// angle those buttons do nothing.
void CJgPropSheetBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    CJgPart* jg = m_r.m_pJg;
    for (int end = 0; end < 2; ++end) {
        const std::string prefix = end == 0 ? "btnStart" : "btnEnd";
        // The two "Cut" buttons share the prefix but belong to a branch further down. Without this
        // exception "btnStartCut" would reach OnRidgeButton as "Cut" and be dropped there.
        if (name.rfind(prefix, 0) == 0 && name.find("Cut") == std::string::npos) {
            OnRidgeButton(c, end, name.substr(prefix.size()));
            return;
        }
    }
    for (int leg = 0; leg < 2; ++leg) {
        const std::string prefix = leg == 0 ? "btnNormX" : "btnNormY";
        if (name.rfind(prefix, 0) == 0) {
            OnNormButton(c, leg, name.substr(prefix.size()));
            return;
        }
    }
    if (name == "m_nStartLsCount" && event == ControlEvent::Changed) {
        // The start count is copied down to the end count.
        c.SetText("m_nEndLsCount", c.GetText("m_nStartLsCount"));
    } else if (name == "m_sStartLsGuiGe" && event == ControlEvent::Selected) {
        // The copy goes from start to end only, so a different bolt size can still be chosen for
        // the end afterwards.
        c.SetText("m_sEndLsGuiGe", c.GetText("m_sStartLsGuiGe"));
        UpdateData(c, true);
    } else if (name == "m_iFlatPos") {
        if (UpdateData(c, true))
            EnableFlat(c);
    } else if (name == "m_bUseOwnGauge") {
        if (!UpdateData(c, true))
            return;
        c.Show("btnZhunJu", m_r.m_bUseOwnGauge != 0);
        // Ticking the box starts both legs from the gauges looked up for the angle's width,
        // replacing what was set before. If the lookup fails, the present gauges stay.
        if (m_r.m_bUseOwnGauge && jg) {
            JgZhunJu zj {};
            if (GetJgZhunJu(zj, jg->GetWidth())) {
                const int32_t g[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
                for (int i = 0; i < 4; ++i)
                    jg->gaugeX[i] = jg->gaugeY[i] = g[i];
            }
        }
    } else if (name == "btnCfgNo" && jg) {
        // The dialog works on the angle's own cfgWord. The record holds just its text form, which
        // therefore has to be made again from the word.
        if (EditNumberMask(jg->cfgWord)) {
            m_r.m_sCfgNo = BitWordToNoText(jg->cfgWord);
            UpdateData(c, false);
        }
    } else if (name == "btnZhunJu" && jg) {
        if (EditSpecialGauges(jg->gaugeX, jg->gaugeY))
            jg->SetModified();
    } else if ((name == "btnStartCut" || name == "btnEndCut") && jg) {
        EditJgEndCut(*jg, name == "btnStartCut" ? 0 : 1);
    } else if (name == "btnModifyNodes" && jg) {
        OnModifyNodes(c);
    } else if (name == "btnHuoQuJg" && jg) {
        // The bent angle is looked up at each click, so a handle that no longer finds one opens
        // nothing.
        CTower* tower = CTower::GetCurTower();
        CHuoQuJgPart* bent = tower ? tower->HuoQuJg.FromHandle(jg->bentJgHandle) : nullptr;
        if (bent) {
            CHuoQuJgDlg dlg;
            dlg.m_pHuoQuJg = bent;
            dlg.DoModal();
        }
    }
}
