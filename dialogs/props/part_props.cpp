// Bolt and plate connection properties, the node's plate on the current design face, and the
// dispatch of a part's properties by its type.
#include "dialogs/props/part_props.h"

#include "dialogs/props/part_dialogs.h"
#include "dialogs/props/props_text.h"
#include "geometry/algorithms/quessel.h"
#include "model/base/client_mode.h"
#include "model/library/library_bolt.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

#include <cstring>
#include <stdexcept>

bool PartPropsReadOnly(const CPart& part)
{
    // Permissions count in client mode alone; standalone, each part can be edited.
    if (!IsClientMode())
        return false;
    // The type is tested before the cast, since classFlags belongs to rods. A plain angle needs
    // all three masks: holding the body and start but not the end still makes it read only. A bent
    // angle falls through to the single mask below.
    if (part.partType == PART_TYPE_ROD && !(static_cast<const CRodPart&>(part).classFlags & JG_CLASS_BENT)) {
        const auto& jg = static_cast<const CJgPart&>(part);
        return !HasPermission(jg.permission) || !HasPermission(jg.startPermission) || !HasPermission(jg.endPermission);
    }
    return !HasPermission(part.permission);
}

bool RefusedReadOnly(const CDialogRecord& dlg)
{
    if (!dlg.m_bViewOnly)
        return false;
    ShowMessage("没有相应构件的修改权限！");
    return true;
}

bool ShowLsProperty(IPartPropHost& host, CLsPart* bolt)
{
    (void)host;
    CLsPropDlg dlg;
    dlg.m_bViewOnly = PartPropsReadOnly(*bolt);
    // Grade "6.8", diameter 20 and length 50 give "6.8M20X50", the form ParseLsGuiGe has to read
    // back after OK.
    dlg.m_sGuiGe.Format("%sM%dX%.0f", bolt->grade, bolt->diameter, bolt->validLen);
    // The dialog shows the full hole diameter while the bolt stores the excess over its own
    // diameter: 20 + 1.5 is shown as 21.5.
    dlg.m_fHoleD = bolt->diameter + bolt->holeDIncrement;
    dlg.m_pos = bolt->basePos;
    dlg.m_sHandle.Format("0X%X", bolt->handle);
    dlg.m_fThroughThick = bolt->throughThick;
    dlg.m_bDoubleNut = bolt->doubleNut;
    dlg.m_bFootNail = bolt->footNail;
    dlg.m_iSpringWasher = -bolt->springWasher;
    dlg.m_bNonStatHole = bolt->nonStatHole;
    dlg.m_norm = bolt->workNorm;
    dlg.m_normDesign = bolt->NormDesign();
    dlg.m_iAntiTheft = bolt->antiTheft;
    dlg.m_gasket = bolt->gasket;
    dlg.m_pLs = bolt;
    // The refusal is asked after OK only, so cancelling a read-only dialog brings no message.
    // Either way nothing below runs and the bolt stays as it was.
    if (RunDialog(dlg) != IDOK || RefusedReadOnly(dlg))
        return false;
    bolt->throughThick = dlg.m_fThroughThick;
    // The dialog shows the flag negated; negating it back keeps the bolt's own sign, so opening
    // and closing the dialog never flips the flag.
    bolt->springWasher = -dlg.m_iSpringWasher;
    bolt->doubleNut = dlg.m_bDoubleNut;
    // The typed size is parsed into a scratch bolt, so text that fails to parse leaves grade,
    // diameter and length of the real bolt unchanged while the other fields are still applied.
    CLsPart scratch;
    std::memcpy(scratch.grade, bolt->grade, sizeof(scratch.grade));
    if (ParseLsGuiGe(dlg.m_sGuiGe, &scratch)) {
        std::memcpy(bolt->grade, scratch.grade, sizeof(bolt->grade));
        bolt->SetDiameter(scratch.diameter);
        bolt->SetLength(scratch.validLen);
    }
    bolt->footNail = dlg.m_bFootNail;
    bolt->EditNormDesign() = dlg.m_normDesign;
    bolt->antiTheft = dlg.m_iAntiTheft;
    // Must follow the size change above, because the excess is taken from the bolt's new diameter:
    // a hole of 25.5 on a bolt changed from 20 to 24 stores 1.5, not 5.5.
    bolt->holeDIncrement = dlg.m_fHoleD - bolt->diameter;
    bolt->SetWorkNorm(dlg.m_norm);
    bolt->nonStatHole = dlg.m_bNonStatHole;
    bolt->gasket = dlg.m_gasket;
    return true;
}

namespace {

// The bend face normal made perpendicular to its bend line (plate coordinates to world).
f3dPoint BendNormal(CPlankPart& plate, int i, f3dPoint norm)
{
    // Example: with the bend line along (1,0,0) in world axes, a typed normal (0.6,0,0.8) loses
    // its part along the line, leaving (0,0,0.8), and is normalized to (0,0,1).
    f3dPoint line = plate.Bends().huoQuLine[i].endPt - plate.Bends().huoQuLine[i].startPt;
    vector_trans(line, plate.ucs, 1);
    project_vector(norm, line);
    normalize(norm);
    return norm;
}

} // namespace

void ShowPlankLinkProperty(IPartPropHost& host, CPlankPart* plate)
{
    if (!plate)
        return;
    CLinkPropDlg dlg;
    dlg.m_bViewOnly = PartPropsReadOnly(*plate);
    dlg.m_sPartNo = LeftBytes(plate->partNo, 8);
    dlg.m_nThick = plate->GetThick();
    dlg.m_iMaterial = plate->material == 'S' ? 0 : 1;
    dlg.m_bShowHoles = plate->showHoles;
    dlg.m_sNode.Format("0X%X", plate->datumNodeHandle);
    dlg.m_sNotes = LeftBytes(plate->Notes(), 49);
    dlg.m_nStatMatCoef = plate->statMatCoef;
    dlg.m_nSegNo = plate->segNo;
    dlg.m_datumNorm = plate->ucs.axis_z;
    dlg.m_huoQuNorm[0] = plate->Bends().huoQuNorm[0];
    dlg.m_huoQuNorm[1] = plate->Bends().huoQuNorm[1];
    dlg.m_pPlank = plate;
    const int answer = RunDialog(dlg);
    // A read-only plate leaves here whatever the answer, ahead of the modified marks at the end.
    if (dlg.m_bViewOnly) {
        if (answer == IDOK)
            RefusedReadOnly(dlg);
        return; // nothing of the plate was changed
    }
    if (answer == IDOK) {
        plate->material = dlg.m_iMaterial == 0 ? 'S' : 'H';
        plate->SetThick(dlg.m_nThick);
        // The box takes 8 characters; a longer record is cut at a character boundary.
        CopyTextField(plate->partNo, sizeof(plate->partNo), dlg.m_sPartNo, 8);
        plate->segNo = dlg.m_nSegNo;
        plate->showHoles = dlg.m_bShowHoles;
        f3dPoint norm = dlg.m_datumNorm;
        // The axis is replaced only if the typed normal could be normalized; a zero vector has no
        // direction, so the old axis stays.
        if (normalize(norm))
            plate->ucs.axis_z = norm;
        // The first bend exists from two faces on and the second from three, so a flat plate keeps
        // both stored normals untouched.
        if (plate->faceCount > 1)
            plate->EditBends().huoQuNorm[0] = BendNormal(*plate, 0, dlg.m_huoQuNorm[0]);
        if (plate->faceCount > 2)
            plate->EditBends().huoQuNorm[1] = BendNormal(*plate, 1, dlg.m_huoQuNorm[1]);
        if (dlg.m_bSendToEditor)
            host.SendToPartEditor(plate);
        char notes[kNotesRoom] = {};
        CopyTextField(notes, sizeof notes, dlg.m_sNotes, 49);
        plate->SetNotes(notes);
        // The model file keeps no counting factor for a plate: one other than 1 holds until the
        // model is closed, and the user is told so rather than find it gone after reopening.
        if (dlg.m_nStatMatCoef != plate->statMatCoef && dlg.m_nStatMatCoef != 1)
            ShowMessage(FormatText("板的统材系数%d只在本次打开模型时有效:模型文件中的板没有统材系数,保存后重新打开时为1",
                                   static_cast<int>(dlg.m_nStatMatCoef)),
                        MB_OK | MB_ICONWARNING);
        // Stored after the comparison above, which needs the old factor: changing 1 to 3 warns,
        // while a later OK with 3 still in place does not.
        plate->statMatCoef = dlg.m_nStatMatCoef;
    }
    // Reached after cancel as well as after OK, so an editable plate is marked modified in both
    // cases.
    plate->isModified = 1;
    plate->MarkModified();
    host.SetDocModified();
}

void ShowNodeLinkProperty(IPartPropHost& host, CTower& tower, const CSysPara& para, CPart* picked)
{
    // The picked part is looked up among the nodes by its handle, so nothing picked and a part
    // that is no node both end in the same message.
    CNode* node = picked ? tower.Node.FromHandle(picked->handle) : nullptr;
    if (!node) {
        ShowMessage("选择了错误的塔构件");
        return;
    }
    int32_t view = host.GetViewType();
    // Views 1 and 2 give face 0, views 3 and 4 give face 1, and any other view gives 2. This is
    // the answer itself, or the dialog's preset when the setting asks for a prompt.
    int32_t face = (view == 1 || view == 2) ? 0 : (view == 3 || view == 4) ? 1 : 2;
    if (para.promptPlankDesignFace) {
        CDesignFaceDlg dlg;
        dlg.m_iFace = face;
        if (RunDialog(dlg) != IDOK) {
            ShowMessage("操作取消");
            return;
        }
        // The face indexes plankHandle below, so a value outside 0 to 2 is ignored and the face
        // from the view is kept.
        if (dlg.m_iFace >= 0 && dlg.m_iFace <= 2)
            face = dlg.m_iFace;
    }
    CNodeLinkRec* rec = node->GetCurModuleRec();
    // Without a record for the current module the handle is 0, which fails the test below, and the
    // function ends without a dialog or message.
    uint32_t h = rec ? rec->plankHandle[face] : 0;
    if (h > kFirstHandle) {
        ShowPlankLinkProperty(host, tower.Plank.FromHandle(h));
        host.SetEntitySelected(node->handle, 0);
    }
}

bool ShowPartProperty(IPartPropHost& host, CTower& tower, CPart* part)
{
    if (!part) {
        ShowMessage("此构件已不存在，可能已被删除！");
        return false;
    }
    switch (part->partType) {
    case PART_TYPE_NODE: {
        // The part is fetched again from the tower by its handle, which gives the typed pointer;
        // the result tells whether the tower still had it, not how the sheet was answered.
        CNode* node = tower.Node.FromHandle(part->handle);
        ShowNodeProperty(host, tower, node);
        return node != nullptr;
    }
    case PART_TYPE_ROD: {
        CRodPart* rod = tower.FromRodHandle(part->handle);
        ShowRodProperty(host, tower, rod);
        return rod != nullptr;
    }
    case PART_TYPE_BOLT:
        // The comma operator drops the bolt dialog's own answer: true here means the dialog was
        // shown, even if it was cancelled.
        if (CLsPart* bolt = tower.Ls.FromHandle(part->handle))
            return ShowLsProperty(host, bolt), true;
        return false;
    case PART_TYPE_PLATE:
        ShowPlankLinkProperty(host, tower.Plank.FromHandle(part->handle));
        return true;
    case PART_TYPE_JOINT: {
        CJointDlg dlg;
        dlg.m_pJoint = tower.Joint.FromHandle(part->handle);
        if (!dlg.m_pJoint)
            return false;
        // The lambda comes back into this dispatch for a part of the joint. Capturing by reference
        // works because the dialog is local and runs to its end inside this call.
        dlg.showPartProperty = [&host, &tower](CPart* shown) { ShowPartProperty(host, tower, shown); };
        // Its OK writes the joint's angles and plates.
        dlg.m_bViewOnly = PartPropsReadOnly(*dlg.m_pJoint);
        // One angle or plate the user may not change is enough to make the whole joint read only.
        // For angles the body mask alone is checked here, not the start and end masks.
        for (const CJointPartKey& e : dlg.m_pJoint->jgList)
            if (CJgPart* jg = tower.Jg.FromHandle(e.handle); jg && IsClientMode() && !HasPermission(jg->permission))
                dlg.m_bViewOnly = true;
        for (const CJointPartKey& e : dlg.m_pJoint->plankList)
            if (CPlankPart* plate = tower.Plank.FromHandle(e.handle); plate && PartPropsReadOnly(*plate))
                dlg.m_bViewOnly = true;
        if (dlg.DoModal() == IDOK)
            RefusedReadOnly(dlg);
        // Done after the dialog has closed and whatever its answer; the handle stays 0 unless a
        // part was chosen for the editor. It is looked up anew, so a part no longer in the tower
        // is skipped.
        if (dlg.m_hEditPart >= kFirstHandle)
            if (CPart* edited = tower.FromHandle(dlg.m_hEditPart))
                host.SendToPartEditor(edited);
        return true;
    }
    default: {
        CGroupPartDlg dlg;
        dlg.m_pPart = part;
        // Going on takes OK, the open flag and a real handle together; otherwise the dialog was
        // still shown, so the result is true.
        if (dlg.DoModal() != IDOK || !dlg.m_bOpenPart || dlg.m_hSelPart < kFirstHandle)
            return true;
        // Angles are tried first and any other handle is taken as a plate. If it is neither, the
        // plate lookup yields null and ShowPlankLinkProperty returns at once.
        if (CJgPart* jg = tower.Jg.FromHandle(dlg.m_hSelPart))
            ShowPartProperty(host, tower, jg);
        else
            ShowPlankLinkProperty(host, tower.Plank.FromHandle(dlg.m_hSelPart));
        return true;
    }
    }
}
