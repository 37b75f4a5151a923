// The part editor's bolts: a bolt's properties edited through the bolt dialog with its position in
// the work coordinate system, existing bolts referenced, new bolts made, ray numbers set, and the
// pad and filler plates added to an edited angle.
#include "commands/parteditor/part_editor.h"

#include "dialogs/props/part_props.h"
#include "dialogs/props/props_text.h"
#include "model/parts/plate/plankpart_fields.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/library/library_bolt.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Leg rule: the Y leg when |n . Y-leg normal| >= |n . X-leg normal|.
bool OnYLeg(const CJgPart& jg, const f3dPoint& n)
{
    // The absolute values make a normal pointing into or out of the leg count alike: products of
    // -0.9 with normY and 0.1 with normX give the Y leg. A tie also goes to the Y leg.
    return std::fabs(n * jg.normY) >= std::fabs(n * jg.normX);
}

// The distance of a point along the angle, read as the z coordinate in the frame that
// BuildUCS(ucs, 0) gives. The point is copied first because coord_trans changes its argument in
// place; its last argument 0 goes into a frame, 1 comes back out.
double AlongMember(CJgPart& jg, const f3dPoint& pos)
{
    UCS_STRU ucs;
    jg.BuildUCS(ucs, 0);
    f3dPoint p = pos;
    coord_trans(p, ucs, 0);
    return p.z;
}

// The size text into grade, diameter and length; false (and nothing changed) when it does not parse.
bool ApplySizeText(CLsPart& bolt, const CString& text, double holeD)
{
    // The text is parsed into a scratch bolt so that a failed parse cannot leave the real one half
    // changed.
    CLsPart scratch;
    // The whole grade field is copied back below, so it starts with the present grade: what the
    // parser does not write stays as it was.
    std::memcpy(scratch.grade, bolt.grade, sizeof(scratch.grade));
    if (!ParseLsGuiGe(text, &scratch))
        return false;
    std::memcpy(bolt.grade, scratch.grade, sizeof(bolt.grade));
    bolt.SetDiameter(scratch.diameter);
    bolt.SetLength(scratch.validLen);
    // The hole is stored as its excess over the bolt diameter, so this must follow SetDiameter: a
    // hole of 21.5 on a diameter of 20 gives 1.5.
    bolt.holeDIncrement = holeD - bolt.diameter;
    return true;
}

} // namespace

// Finds the bolt's reference in the edited part, turns its position into the work system for the
// dialog, and takes the entered values back along the reverse path. Each return of 0 comes before
// the first write to the bolt, which OnImportBolt relies on when it withdraws its reference.
int EditBoltProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    CPart* part = EditPartOf(tower);
    if (!part)
        return 0;
    // The pick's id is the bolt's handle; its type and position are not used here.
    const uint32_t h = static_cast<uint32_t>(pick.id);
    CJgPart* jg = nullptr;
    CPlankPart* plank = nullptr;
    CLsRef* ref = nullptr;
    f3dPoint pos;
    if (part->partType == PART_TYPE_ROD) {
        CRodPart& rod = static_cast<CRodPart&>(*part);
        // The flag is tested before the cast below, as a bent angle is not handled as a CJgPart.
        if (rod.classFlags & JG_CLASS_BENT)
            return 0;
        jg = &static_cast<CJgPart&>(rod);
        ref = jg->lsRefList->FromHandle(h);
        if (!ref || !ref->pLs)
            return 0;
        const double s = AlongMember(*jg, ref->pLs->basePos);
        const double g = jg->GetLsRefG(ref);
        // In the flat drawing x runs along the angle and the sign of y tells the leg: a bolt 300
        // along with a gauge of 40 lies at (300, 40) on the Y leg and at (300, -40) on the X leg.
        pos = f3dPoint(s, OnYLeg(*jg, ref->pLs->workNorm) ? g : -g, 0);
    } else if (part->partType == PART_TYPE_PLATE) {
        plank = static_cast<CPlankPart*>(part);
        ref = plank->lsRefList->FromHandle(h);
        if (!ref || !ref->pLs)
            return 0;
        plank->GetLsSpreadPos(ref->pLs, pos);
    } else {
        return 0;
    }
    CLsPart& bolt = *ref->pLs;
    // Both branches leave pos in drawing coordinates; the user sees and types it in the work
    // system.
    coord_trans(pos, WorkUcsOf(tower), 0);

    CLsPropDlg dlg;
    dlg.m_sHandle.Format("0X%X", bolt.handle);
    dlg.m_sGuiGe.Format("%sM%dX%.0f", bolt.grade, bolt.diameter, bolt.validLen);
    dlg.m_fHoleD = bolt.diameter + bolt.holeDIncrement;
    dlg.m_pos = pos;
    dlg.m_norm = bolt.workNorm;
    dlg.m_normDesign = bolt.NormDesign();
    dlg.m_posDesign = bolt.PosDesign();
    // This ray number belongs to the part's reference, whereas rayNoWord below belongs to the bolt
    // itself.
    dlg.m_iStatType = ref->rayNo;
    dlg.m_fThroughThick = bolt.throughThick;
    dlg.m_bDoubleNut = bolt.doubleNut;
    dlg.m_bFootNail = bolt.footNail;
    // The dialog and the bolt hold this value with opposite signs, so it is negated here and again
    // when it is taken back.
    dlg.m_iSpringWasher = -bolt.springWasher;
    dlg.m_bNonStatHole = bolt.nonStatHole;
    dlg.m_iAntiTheft = bolt.antiTheft;
    dlg.m_dwRayNo = bolt.rayNoWord;
    dlg.m_gasket = bolt.gasket;
    dlg.m_pLs = &bolt;
    dlg.m_pWorkPart = part;
    if (RunDialog(dlg) != IDOK)
        return 0;

    bolt.throughThick = dlg.m_fThroughThick;
    bolt.doubleNut = dlg.m_bDoubleNut;
    bolt.antiTheft = dlg.m_iAntiTheft;
    bolt.springWasher = -dlg.m_iSpringWasher;
    bolt.footNail = dlg.m_bFootNail;
    bolt.nonStatHole = dlg.m_bNonStatHole;
    bolt.gasket = dlg.m_gasket;
    bolt.rayNoWord = dlg.m_dwRayNo;
    bolt.EditNormDesign() = dlg.m_normDesign;
    // The new normal has to be in place before the position is written, because the leg or plate
    // face below is chosen from workNorm.
    bolt.SetWorkNorm(dlg.m_norm);
    bolt.EditPosDesign() = dlg.m_posDesign;
    ref->rayNo = static_cast<uint16_t>(dlg.m_iStatType);

    // The reverse of the way in: from the work system back to drawing coordinates, and then onto
    // the leg or face.
    f3dPoint entered = dlg.m_pos;
    coord_trans(entered, WorkUcsOf(tower), 1);
    if (jg) {
        // The leg follows from the normal just entered, not from the sign of y. For the X leg y is
        // negated again, so -40 in the drawing becomes a gauge of 40.
        if (OnYLeg(*jg, bolt.workNorm))
            jg->SetLsPosInWingY(ref, entered.x, entered.y, 0);
        else
            jg->SetLsPosInWingX(ref, entered.x, -entered.y, 0);
        jg->SetModified();
        // basePos is shared by the parts that reference the bolt, so the plate moves it just while
        // refCount is at most 2. Above that the entered position is not applied, though the other
        // values are.
        tower.SetModified();
    } else if (plank && bolt.refCount <= 2) {
        // The normal selects the face, GetRealVertex turns the flat point into one on that face,
        // and the plate's ucs then takes it to model coordinates.
        const int face = plank->GetNormFaceI(bolt.workNorm);
        f3dPoint real = plank->GetRealVertex(entered, face);
        coord_trans(real, plank->ucs, 1);
        bolt.basePos = real;
        MarkPlankModified(tower, *plank);
    } else if (plank) {
        MarkPlankModified(tower, *plank);
    }
    // A size text that does not parse leaves the bolt's size as it was.
    if (!ApplySizeText(bolt, dlg.m_sGuiGe, dlg.m_fHoleD))
        ShowMessage("输入螺栓规格非法,螺栓规格未修改!");
    // Reached after a rejected size text too, since the other values have been taken over by then.
    bolt.solidDirty = 1;
    bolt.MarkModified();
    tower.SetModified();
    host.SetDocModified();
    RedrawEditPart(host, tower);
    return 1;
}

namespace {

// Which end's reference a bolt of an angle gets: standalone the middle; in client mode by the
// user's permission bit in the angle's own, start or end mask; nullopt with the message when none.
std::optional<uint16_t> AnglePlace(IPartEditorHost& host, const CJgPart& jg)
{
    // The order of the tests decides for a user with several permissions: the angle's own mask
    // wins and gives the middle, then the start comes before the end.
    if (!host.IsClientMode() || host.HasPermission(jg.permission))
        return LS_REF_MID;
    if (host.HasPermission(jg.startPermission))
        return LS_REF_START;
    if (host.HasPermission(jg.endPermission))
        return LS_REF_END;
    return std::nullopt;
}

// The group flag is tested first because a combined angle has its own append functions, which take
// the bolt and ray number, while a single angle takes a ready CLsRef. A place other than start or
// end counts as the middle.
CLsRef* AppendAngleRef(CJgPart& jg, CLsPart* bolt, int ray, uint16_t place)
{
    if (jg.classFlags & JG_CLASS_GROUP) {
        CGroupJgPart& group = static_cast<CGroupJgPart&>(jg);
        if (place == LS_REF_START)
            return group.AppendStartLsRef(bolt, ray, 0, 0, 1);
        if (place == LS_REF_END)
            return group.AppendEndLsRef(bolt, ray, 0, 0, 1);
        return group.AppendMidLsRef(bolt, ray, 0, 0, 1);
    }
    CLsRef ref = bolt->GetLsRef(ray);
    if (place == LS_REF_START)
        return jg.AppendStartLsRef(ref, 1);
    if (place == LS_REF_END)
        return jg.AppendEndLsRef(ref, 1);
    return jg.AppendMidLsRef(ref, 1);
}

// Gives null for no part, a part that is not a rod and a bent angle. A combined angle passes, so a
// caller that cannot handle one must test JG_CLASS_GROUP itself.
CJgPart* PlainAngle(CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    CRodPart& rod = static_cast<CRodPart&>(*part);
    return (rod.classFlags & JG_CLASS_BENT) ? nullptr : &static_cast<CJgPart&>(rod);
}

} // namespace

// References the bolt first and then opens its properties, because EditBoltProp looks the bolt up
// in the part's own list. When that returns 0, a reference added here is withdrawn.
void OnImportBolt(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    if (!part)
        return;
    std::optional<uint32_t> h = host.AskHandle();
    if (!h)
        return;
    CLsPart* bolt = tower.Ls.FromHandle(*h);
    if (!bolt) {
        ShowMessage("没有找到此句柄所指向的螺栓");
        return;
    }
    // Stands in for a picked circle, so that the same function serves a mouse pick and a typed
    // handle.
    EditorPick circle;
    circle.type = ATOM_CIRCLE;
    circle.pos = bolt->basePos;
    circle.id = static_cast<int32_t>(bolt->handle);
    CLsRefList* list = nullptr;
    bool added = false;
    if (part->partType == PART_TYPE_PLATE) {
        CPlankPart& plank = static_cast<CPlankPart&>(*part);
        list = plank.lsRefList;
        // Looked up before and after the append: added becomes true just when this call really put
        // the reference into the list, not when the bolt was there already or the append took
        // nothing.
        const bool had = list->FromHandle(bolt->handle) != nullptr;
        plank.AppendLsRef(bolt->GetLsRef(1), 1);
        added = !had && list->FromHandle(bolt->handle) != nullptr;
    } else if (part->partType == PART_TYPE_ROD) {
        CRodPart& rod = static_cast<CRodPart&>(*part);
        if (rod.classFlags & JG_CLASS_BENT)
            return;
        CJgPart& jg = static_cast<CJgPart&>(rod);
        // Settled before the list is touched, so a user without permission leaves the angle
        // unchanged.
        std::optional<uint16_t> place = AnglePlace(host, jg);
        if (!place) {
            ShowMessage("没有相应的权限！");
            return;
        }
        list = jg.lsRefList;
        const bool had = list->FromHandle(bolt->handle) != nullptr;
        AppendAngleRef(jg, bolt, 1, *place);
        added = !had && list->FromHandle(bolt->handle) != nullptr;
    } else {
        return;
    }
    tower.SetModified();
    // Drawn before the dialog opens, so the bolt already shows in the part.
    RedrawEditPart(host, tower);
    if (EditBoltProp(host, tower, circle) == 0) {
        // Only a reference this command made goes again: a bolt the part already had keeps its hole.
        if (added) {
            list->DeleteByLsHandle(bolt->handle);
            // No redraw follows a withdrawn reference, so its circle has to be taken out of the
            // display by hand.
            if (IDrawEntities* entities = host.Entities())
                entities->DelEntity(circle.id);
        }
    }
    host.SetDocModified();
}

// Makes the bolt in the order values, position, size, reference. The reference comes after the
// size check, so a bolt with an unreadable size can be deleted without the part pointing to it.
void OnNewBolt(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    if (!host.InPartEditor() || !part)
        return;
    CPlankPart* plank = part->partType == PART_TYPE_PLATE ? static_cast<CPlankPart*>(part) : nullptr;
    CJgPart* jg = PlainAngle(part);
    if (!plank && !jg)
        return;
    // Long-lived: the values last entered are the defaults of the next bolt.
    static CLsPropDlg s_dlg;
    // The dialog is reused, so what belonged to an earlier bolt or part is cleared or replaced
    // before it opens.
    s_dlg.m_sHandle = "";
    s_dlg.m_pWorkPart = part;
    s_dlg.m_pLs = nullptr;
    // A plate proposes its own z axis as the normal; for an angle the normal of the last use
    // stays.
    if (plank)
        s_dlg.m_norm = plank->ucs.axis_z;
    if (RunDialog(s_dlg) != IDOK)
        return;
    // One of the three masks is enough. The test stands before Ls.Add, so a refusal has no bolt to
    // remove.
    if (jg && host.IsClientMode() && !host.HasPermission(jg->permission) && !host.HasPermission(jg->startPermission)
        && !host.HasPermission(jg->endPermission)) {
        ShowMessage("没有相应的权限！");
        return;
    }
    // From here on the bolt is in the tower's list, and an early return has to delete it again.
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->throughThick = s_dlg.m_fThroughThick;
    bolt->doubleNut = s_dlg.m_bDoubleNut;
    bolt->antiTheft = s_dlg.m_iAntiTheft;
    bolt->springWasher = -s_dlg.m_iSpringWasher;
    bolt->EditPosDesign() = s_dlg.m_posDesign;
    bolt->EditNormDesign() = s_dlg.m_normDesign;
    const int ray = s_dlg.m_iStatType;
    f3dPoint pos = s_dlg.m_pos;
    coord_trans(pos, WorkUcsOf(tower), 1);
    if (jg) {
        // A temporary reference serves for placing the bolt; the lasting one is appended further
        // down.
        CLsRef place = bolt->GetLsRef(ray);
        // Here the sign of y chooses the leg, matching the drawing: (300, -40) goes to the X leg
        // with a gauge of 40. A y of exactly 0 also goes to the X leg.
        if (pos.y > 0)
            jg->SetLsPosInWingY(&place, pos.x, pos.y, 0);
        else
            jg->SetLsPosInWingX(&place, pos.x, -pos.y, 0);
    } else {
        // The point is now in the plate's frame; this second step takes it to model coordinates.
        coord_trans(pos, plank->ucs, 1);
        bolt->basePos = pos;
    }
    if (!ApplySizeText(*bolt, s_dlg.m_sGuiGe, s_dlg.m_fHoleD)) {
        tower.Ls.DeleteByHandle(bolt->handle);
        ShowMessage("输入螺栓规格非法,螺栓生成失败!");
        return;
    }
    // For an angle the permission test above already ensures that AnglePlace finds a place, so the
    // middle is just a fallback.
    if (jg)
        AppendAngleRef(*jg, bolt, ray, AnglePlace(host, *jg).value_or(LS_REF_MID));
    else
        plank->AppendLsRef(bolt->GetLsRef(ray), 1);
    bolt->SetWorkNorm(s_dlg.m_norm);
    tower.SetModified();
    host.SetDocModified();
    RedrawEditPart(host, tower);
}

// Ray numbers are bits of rayNoWord, number n being bit n - 1. The number typed replaces the whole
// word of each selected bolt.
void OnSetLsRayNo(IPartEditorHost& host, CTower& tower)
{
    if (!host.InPartEditor())
        return;
    std::vector<CLsPart*> bolts;
    // The selection may hold other entities as well; ids that are not bolt handles are skipped.
    for (uint32_t id : host.SelectedIds())
        if (CLsPart* bolt = tower.Ls.FromHandle(id))
            bolts.push_back(bolt);
    if (bolts.empty())
        return;
    // The proposal is the lowest number set in the last selected bolt, or 0 for none: a word of
    // 0x14 has bits 2 and 4 and proposes 3.
    int initial = 0;
    for (int n = 1; n <= 32; ++n) {
        if (bolts.back()->rayNoWord & (1u << (n - 1))) {
            initial = n;
            break;
        }
    }
    std::optional<int32_t> typed = host.InputInteger("螺栓射线号1~32", initial);
    if (!typed)
        return;
    int n = *typed;
    // Limits the shift below to 31, since shifting a 32-bit value by 32 is undefined.
    if (n > 32)
        n = 32;
    for (CLsPart* bolt : bolts) {
        // 0 clears the word and a negative number counts as 1; 5 gives 0x10. The unsigned 1u is
        // needed for number 32, which uses the top bit.
        if (n == 0)
            bolt->rayNoWord = 0;
        else if (n < 0)
            bolt->rayNoWord = 1;
        else
            bolt->rayNoWord = 1u << (n - 1);
    }
    tower.SetModified();
    host.SetDocModified();
}

void OnAddPadPlank(IPartEditorHost& host, CTower& tower)
{
    CJgPart* jg = PlainAngle(EditPartOf(tower));
    // PlainAngle lets combined angles through, so they are excluded here.
    if (!host.InPartEditor() || !jg || (jg->classFlags & JG_CLASS_GROUP))
        return;
    std::vector<CLsPart*> bolts;
    bool yLeg = false;
    for (uint32_t id : host.SelectedIds()) {
        CLsPart* bolt = tower.Ls.FromHandle(id);
        if (!bolt)
            continue;
        const bool onY = OnYLeg(*jg, bolt->workNorm);
        // The first bolt fixes the leg and later ones must match it, because the pad lies flat on
        // one leg. A mixed selection ends the command before a plate is made.
        if (!bolts.empty() && onY != yLeg) {
            ShowMessage("所选螺栓不在同一角钢肢上!无法设计螺栓垫板!");
            return;
        }
        yLeg = onY;
        bolts.push_back(bolt);
    }
    if (bolts.empty()) {
        ShowMessage("未选中螺栓无法添加垫板!");
        return;
    }
    static EditorPadPlank s_pad;
    if (!host.EditPadPlank(s_pad))
        return;
    CPlankPart* pad = tower.Plank.Add(true);
    pad->plankStyle = PLANK_STYLE_PAD;
    pad->SetThick(s_pad.thick);
    CopyTextField(pad->partNo, sizeof(pad->partNo), s_pad.partNo, static_cast<int>(kPartNoWidth) - 1);
    pad->datumJgHandle = jg->handle;
    f3dPoint x = jg->endPos - jg->startPos;
    x.normalize();
    f3dPoint z = yLeg ? jg->normY : jg->normX;
    // With x along the angle and z as the leg's normal, z ^ x completes a right-handed frame: z
    // (0,0,1) and x (1,0,0) give y (0,1,0). It is normalized because z and x may not be exactly
    // perpendicular.
    f3dPoint y = z ^ x;
    y.normalize();
    pad->ucs.axis_x = x;
    pad->ucs.axis_y = y;
    pad->ucs.axis_z = z;
    // The foot of the perpendicular from the first bolt onto the ridge line.
    pad->ucs.origin = jg->startPos + x * ((bolts.front()->basePos - jg->startPos) * x);
    for (CLsPart* bolt : bolts)
        pad->AppendLsRef(bolt->GetLsRef(1), 1);
    // Called once thickness, frame and bolt references are set, so that the outline can be
    // designed from them.
    pad->DesignRectProfile();
    // The pad is linked through the first selected bolt, which stores its handle; the other bolts'
    // gasket data stay unchanged.
    CLsPart* first = bolts.front();
    first->gasket.gasketType = 1;
    first->gasket.padMaster = 1;
    first->gasket.padHandle = pad->handle;
    MarkPlankModified(tower, *pad);
    host.SetDocModified();
}

void OnAddFillPlank(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    if (!part || part->partType != PART_TYPE_ROD || !(static_cast<CRodPart&>(*part).classFlags & JG_CLASS_GROUP))
        return;
    CGroupJgPart& group = static_cast<CGroupJgPart&>(*part);
    static EditorFillPlank s_fill;
    // The gap between the group's angles is proposed until a thickness has been entered; after
    // that the last value is kept, even for another group.
    if (s_fill.thick <= 1e-9)
        s_fill.thick = group.jgSpace;
    if (!host.EditFillPlank(s_fill))
        return;
    CPlankPart* plank = group.AppendAttachPlank();
    if (!plank)
        return;
    CopyTextField(plank->partNo, sizeof(plank->partNo), s_fill.partNo, static_cast<int>(kPartNoWidth) - 1);
    // SetThick gets a whole number, so a fraction is cut off: 11.8 becomes 11.
    plank->SetThick(static_cast<int>(s_fill.thick));
    plank->material = 'S';
    plank->datumJgHandle = group.handle;
    // Half sizes centre the rectangle on the plate's origin: width 100 and height 60 give corners
    // at (-50, 30), (-50, -30), (50, -30) and (50, 30), counterclockwise.
    const double w = s_fill.width / 2, h = s_fill.height / 2;
    plank->vertexList.Empty();
    for (const f3dPoint& v : { f3dPoint(-w, h, 0), f3dPoint(-w, -h, 0), f3dPoint(w, -h, 0), f3dPoint(w, h, 0) })
        plank->vertexList.append(MakePlankVertex(v.x, v.y, 0, PLANK_FACE_BASE, 0));
    f3dPoint origin = s_fill.base;
    // Out of the work system into drawing coordinates, then into the assembly system, in whose
    // coordinates the attached plate's frame is stored.
    coord_trans(origin, WorkUcsOf(tower), 1);
    coord_trans(origin, tower.m_partEditorAcs, 0);
    plank->ucs.origin = origin;
    const bool standing = s_fill.direction == 1;
    // Lying flat keeps the axes of the work system. Standing turns y and z by 90 degrees about x,
    // to (0,0,1) and (0,-1,0), which keeps the frame right-handed.
    f3dPoint axes[3] = { f3dPoint(1, 0, 0), standing ? f3dPoint(0, 0, 1) : f3dPoint(0, 1, 0),
        standing ? f3dPoint(0, -1, 0) : f3dPoint(0, 0, 1) };
    for (f3dPoint& a : axes) {
        // The axes take the same two steps as the origin, but as directions, so the origins of the
        // two systems must not shift them.
        vector_trans(a, WorkUcsOf(tower), 1);
        vector_trans(a, tower.m_partEditorAcs, 0);
    }
    plank->ucs.axis_x = axes[0];
    plank->ucs.axis_y = axes[1];
    plank->ucs.axis_z = axes[2];
    MarkPlankModified(tower, *plank);
    host.SetDocModified();
    RedrawEditPart(host, tower);
    host.Invalidate();
}
