// The part editor's commands that change the shape or place of the edited part: moving it, taking
// over or designing a plate's outline, bending a plate along a new bend line, rolling an edge up
// into a new face, cutting a plate by a plane, and stacked and inclined rib plates on it.
#include "commands/parteditor/part_editor.h"

#include "dialogs/parteditor/editor_dialogs.h"
#include "dialogs/props/props_text.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// Null when no part is loaded or the loaded part is not a plate; the plate commands below stop on
// it.
CPlankPart* EditPlank(CTower& tower)
{
    CPart* part = EditPartOf(tower);
    return part && part->partType == PART_TYPE_PLATE ? static_cast<CPlankPart*>(part) : nullptr;
}

// Heights are ignored; two points within 1e-9 in both x and y count as the same place.
bool SameXy(const f3dPoint& a, const f3dPoint& b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// A new plate on the edited plate: appended with a new handle, attached to it, with its base node,
// leg word and segment number, the material of the dialog's index, thickness and part number.
CPlankPart* NewAttachedPlank(CTower& tower, CPlankPart& on, int32_t material, int32_t thick, const CString& partNo)
{
    // The tower holds the new plate, and the pointer is only for filling it in. The caller still
    // has to set its frame and outline, as neither is given here.
    CPlankPart* plank = tower.Plank.Add(true);
    plank->plankStyle = PLANK_STYLE_ORDINARY;
    on.AppendAttachPlank(plank->handle);
    plank->datumNodeHandle = on.datumNodeHandle;
    plank->cfgWord = on.cfgWord;
    plank->segNo = on.segNo;
    plank->material = material == 1 ? 'H' : 'S';
    plank->SetThick(thick);
    CopyTextField(plank->partNo, sizeof(plank->partNo), partNo, static_cast<int>(kPartNoWidth) - 1);
    plank->faceCount = 1;
    return plank;
}

} // namespace

// Moves the edited part by offsets along its own axes. An angle takes separate offsets for its
// start and end, a plate only the first set, applied to its origin.
void OnModifyPartPos(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    if (!part)
        return;
    // Bent angles are turned away: the cast to CJgPart and the two end positions below hold only
    // for a straight one.
    const bool jg = part->partType == PART_TYPE_ROD && !(static_cast<CRodPart&>(*part).classFlags & JG_CLASS_BENT);
    if (!jg && part->partType != PART_TYPE_PLATE)
        return;
    CModifyPartPosDlg dlg;
    dlg.m_bJg = jg ? 1 : 0;
    if (RunDialog(dlg) != IDOK)
        return;
    if (jg) {
        CJgPart& angle = static_cast<CJgPart&>(*part);
        UCS_STRU ucs;
        // The frame is built once, before either end moves. Both offsets therefore refer to the
        // old axes, even though moving the start alone may turn the angle.
        angle.BuildUCS(ucs, 0);
        angle.SetStartPos(angle.startPos + ucs.axis_x * dlg.m_fOffsetX1 + ucs.axis_y * dlg.m_fOffsetY1
                          + ucs.axis_z * dlg.m_fOffsetZ1);
        angle.SetEndPos(angle.endPos + ucs.axis_x * dlg.m_fOffsetX2 + ucs.axis_y * dlg.m_fOffsetY2
                        + ucs.axis_z * dlg.m_fOffsetZ2);
        angle.SetModified();
        tower.SetModified();
        host.SetDocModified();
        RedrawEditPart(host, tower);
        return;
    }
    CPlankPart& plank = static_cast<CPlankPart&>(*part);
    plank.ucs.origin = plank.ucs.origin + plank.ucs.axis_x * dlg.m_fOffsetX1 + plank.ucs.axis_y * dlg.m_fOffsetY1
        + plank.ucs.axis_z * dlg.m_fOffsetZ1;
    // The drawing is in the plate's own frame and does not change; the moved plate must still be
    // saved, so it is marked modified.
    MarkPlankModified(tower, plank);
    host.SetDocModified();
}

// Takes over outline and bend lines from another plate, given by handle. The new shape is drawn
// first and then confirmed; on a no, the saved copies are put back.
void OnImportPlankProfile(IPartEditorHost& host, CTower& tower)
{
    CPlankPart* plank = EditPlank(tower);
    if (!plank)
        return;
    std::optional<uint32_t> h = host.AskHandle();
    if (!h)
        return;
    CPlankPart* other = tower.Plank.FromHandle(*h);
    // The source must exist and have at least four vertices.
    if (!other || other->vertexList.GetNodeNum() <= 3)
        return;
    // Copies by value, taken before the first change, since they are the only way back if the user
    // declines.
    const std::vector<f3dPoint> savedOutline = PlankOutline(*plank);
    const f3dLine savedLines[2] = { plank->Bends().huoQuLine[0], plank->Bends().huoQuLine[1] };
    SetPlankOutline(*plank, PlankOutline(*other));
    plank->EditBends().huoQuLine[0] = other->Bends().huoQuLine[0];
    plank->EditBends().huoQuLine[1] = other->Bends().huoQuLine[1];
    RedrawEditPart(host, tower);
    if (IDrawOperate* operate = host.Operate())
        operate->ZoomAll(0.95);
    if (ShowMessage("你确认这种板外形吗?(Y/N)", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The design type is copied only after the yes, so the way back need not restore it.
        plank->designType = other->designType;
        MarkPlankModified(tower, *plank);
        host.SetDocModified();
        return;
    }
    SetPlankOutline(*plank, savedOutline);
    plank->EditBends().huoQuLine[0] = savedLines[0];
    plank->EditBends().huoQuLine[1] = savedLines[1];
    RedrawEditPart(host, tower);
}

void OnAutoPlankProfile(IPartEditorHost& host, CTower& tower)
{
    CPlankPart* plank = EditPlank(tower);
    if (!plank)
        return;
    // The plate is marked and redrawn only if the design call reports success.
    if (plank->DesignProfile(static_cast<double>(sys.minPlankEdgeAngle))) {
        MarkPlankModified(tower, *plank);
        host.SetDocModified();
        RedrawEditPart(host, tower);
    }
}

// Bends the plate along the line between two picked outline vertices. Everything that can be
// refused, including the dialog and an empty normal, is settled before the plate is changed.
int FinishHuoQuPlank(IPartEditorHost& host, CTower& tower, const EditorPick& first, const EditorPick& second)
{
    CPlankPart* plank = EditPlank(tower);
    if (!plank || first.type != ATOM_POINT || second.type != ATOM_POINT)
        return 0;
    // Both picks are checked before anything changes: each must be an outline vertex, and the two
    // must differ, or the walk below has nothing to start or end on.
    const int32_t i1 = FindPlankVertex(*plank, first.pos);
    const int32_t i2 = FindPlankVertex(*plank, second.pos);
    if (i1 < 0 || i2 < 0 || i1 == i2) {
        ShowMessage("新火曲线端点必须是两个不同的钢板轮廓顶点,钢板火曲失败!");
        return 0;
    }
    std::vector<f3dPoint> outline = PlankOutline(*plank);
    // A vertex that already ends a bend line has no room in its number for a second bend.
    if (outline[static_cast<size_t>(i1)].feature > 10 || outline[static_cast<size_t>(i2)].feature > 10) {
        ShowMessage("选择了火曲点为新火曲线端点,钢板火曲失败!");
        return 0;
    }
    if (plank->faceCount >= 3) {
        ShowMessage("本系统现不能处理三面以上的火曲板,钢板火曲失败!");
        return 0;
    }
    // Long-lived: the mode and values of the last use come back.
    static EditorHuoQuFaceMode s_mode;
    // Modes 1 and 2 hold the normal as a vector, in the model's frame and the plate's frame
    // respectively. The preset starts in the model's frame and is converted for mode 2 only.
    if (s_mode.mode == 1 || s_mode.mode == 2) {
        f3dPoint preset = plank->faceCount == 2 ? plank->Bends().huoQuNorm[0] : plank->ucs.axis_z;
        if (s_mode.mode == 2)
            vector_trans(preset, plank->ucs, 0);
        s_mode.normal = preset;
    }
    if (!host.ChooseHuoQuFaceMode(s_mode))
        return 0;
    f3dPoint normal;
    // In mode 0 the base normal, (0,0,1) in the plate's frame, is turned about the new bend line
    // by the angle given in degrees. The axis runs from the first pick to the second, so swapping
    // the picks turns the face the other way.
    if (s_mode.mode == 0) {
        normal = f3dPoint(0, 0, 1);
        RotateVectorAroundVector(normal, s_mode.angle * kDegToRad, second.pos - first.pos);
        vector_trans(normal, plank->ucs, 1);
    } else if (s_mode.mode == 1) {
        normal = s_mode.normal;
    } else {
        normal = s_mode.normal;
        vector_trans(normal, plank->ucs, 1);
    }
    // A zero vector has no direction to store as the face's normal, so this must stop before the
    // face count goes up.
    if (normal.normalize() == 0) {
        ShowMessage("火曲面法线为空,钢板火曲失败!");
        return 0;
    }
    // A flat plate gets face 2, bend entry 0 and end vertices numbered 12; a plate with two faces
    // gets face 3, entry 1 and 13.
    const int k = plank->faceCount + 1;
    plank->faceCount = k;
    f3dLine line(f3dPoint(first.pos.x, first.pos.y, 0), f3dPoint(second.pos.x, second.pos.y, 0));
    line.feature = 0;
    plank->EditBends().huoQuLine[k - 2] = line;
    // The stretch after the first pick up to the second, in list order, goes onto the new face; the
    // walk goes round the list at most once.
    const size_t n = outline.size();
    outline[static_cast<size_t>(i1)].feature = 10 + k;
    // The order of the picks chooses the side that bends. In a list of six, picks 1 and 4 put
    // vertices 2 and 3 on the new face, while picks 4 and 1 put 5 and 0 there. Vertices not on the
    // base face keep their number.
    for (size_t j = (static_cast<size_t>(i1) + 1) % n; j != static_cast<size_t>(i2); j = (j + 1) % n)
        if (outline[j].feature == PLANK_FACE_BASE)
            outline[j].feature = k;
    outline[static_cast<size_t>(i2)].feature = 10 + k;
    SetPlankOutline(*plank, outline);
    plank->EditBends().huoQuNorm[k - 2] = normal;
    // Design type 5 keeps such a plate out of the huoQuPoint case in FinishAddVertex.
    if (k == 3)
        plank->designType = 5;
    MarkPlankModified(tower, *plank);
    host.SetDocModified();
    RedrawEditPart(host, tower);
    return 1;
}

// Tells whether an edge may be picked at all: it needs a plate with fewer than three faces.
bool OnRollEdge(IPartEditorHost& host, CTower& tower)
{
    (void)host;
    CPlankPart* plank = EditPlank(tower);
    if (!plank)
        return false;
    if (plank->faceCount >= 3) {
        ShowMessage("VEK现在只能最多处理三面火曲的连接板，此板现在已是三面板，不能再进行卷边处理！");
        return false;
    }
    return true;
}

// Turns a picked outline edge into a bend line moved out by the plate's thickness, and adds a
// strip of the given height beyond it as a new face.
int FinishRollEdge(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    CPlankPart* plank = EditPlank(tower);
    if (!host.InPartEditor() || !plank)
        return 0;
    if (plank->faceCount >= 3) {
        // The pick mode is ended here because no edge of this plate could be accepted.
        ShowMessage("VEK现在只能最多处理三面火曲的连接板，此板现在已是三面板，不能再进行卷边处理！");
        host.ResetPickMode();
        return 0;
    }
    if (pick.type != ATOM_LINE || pick.tag == EDITOR_TAG_BEND_LINE) {
        ShowMessage("选择的不是连接板边！");
        return 0;
    }
    std::vector<f3dPoint> outline = PlankOutline(*plank);
    const size_t n = outline.size();
    size_t i = 0;
    // Looks for the edge by both ends and in list direction; the modulo includes the edge from the
    // last vertex back to the first.
    for (; i < n; ++i)
        if (SameXy(outline[i], pick.pos) && SameXy(outline[(i + 1) % n], pick.end))
            break;
    if (i == n)
        return 1;
    // Long-lived: the height typed last comes back; the offset is always the plate's thickness.
    static CRollEdgeDlg s_dlg;
    s_dlg.m_fRollLineOffset = plank->thick;
    if (RunDialog(s_dlg) != IDOK)
        return 0;
    const int k = plank->faceCount + 1;
    plank->faceCount = k;
    if (k == 3)
        plank->designType = 5;
    const size_t j = (i + 1) % n;
    // Copies, since both vertices are overwritten below while their old places are still needed.
    const f3dPoint start = outline[i], end = outline[j];
    f3dPoint d = end - start;
    d.normalize();
    // The edge direction turned a quarter to the right, which points outward when the outline runs
    // counter-clockwise. From (0,0) to (100,0) it is (0,-1,0).
    f3dPoint p(end.y - start.y, start.x - end.x, 0);
    p.normalize();
    // The new face stands upright on the plate: its normal lies in the plate's plane, square to
    // the edge, and is then turned into the model's frame for storage.
    f3dPoint normal = f3dPoint(0, 0, 1) ^ d;
    vector_trans(normal, plank->ucs, 1);
    normal.normalize();
    plank->EditBends().huoQuNorm[k - 2] = normal;
    // With thickness 6 and height 50 the edge from (0,0) to (100,0) moves to y = -6, where the
    // bend line lies, and the strip's far edge comes to y = -56.
    const f3dPoint s2 = start + p * s_dlg.m_fRollLineOffset;
    const f3dPoint e2 = end + p * s_dlg.m_fRollLineOffset;
    plank->EditBends().huoQuLine[k - 2] = f3dLine(s2, e2);
    plank->EditBends().huoQuLine[k - 2].feature = 0;
    outline[i].x = s2.x;
    outline[i].y = s2.y;
    outline[i].feature = 10 + k;
    outline[j].x = e2.x;
    outline[j].y = e2.y;
    outline[j].feature = 10 + k;
    const f3dPoint top1 = s2 + p * s_dlg.m_fRollHeight;
    const f3dPoint top2 = e2 + p * s_dlg.m_fRollHeight;
    // The far corners carry the plain face number k, while the edge's two ends became bend
    // vertices 10 + k.
    const f3dPoint v1 = MakePlankVertex(top1.x, top1.y, 0, k, 0);
    const f3dPoint v2 = MakePlankVertex(top2.x, top2.y, 0, k, 0);
    // Right after start' (for the closing edge: at the end of the list, where it is also before end').
    outline.insert(outline.begin() + static_cast<long>(i) + 1, { v1, v2 });
    SetPlankOutline(*plank, outline);
    MarkPlankModified(tower, *plank);
    host.SetDocModified();
    RedrawEditPart(host, tower);
    return 1;
}

// Lays a plate of the same outline on the edited one, shifted along its normal, with the same
// bolts, and then loads the new plate into the editor.
void OnAddStackPlank(IPartEditorHost& host, CTower& tower)
{
    CPlankPart* on = EditPlank(tower);
    if (!on) {
        ShowMessage("构件编辑器中没有导入钢板!");
        return;
    }
    static CStackPlankDlg s_dlg;
    s_dlg.m_iMaterial = on->material == 'S' ? 0 : 1;
    s_dlg.m_nThick = on->thick;
    if (RunDialog(s_dlg) != IDOK)
        return;
    // All references are checked before the plate is created, so that a missing bolt cannot leave
    // a half-filled plate in the tower.
    for (const CLsRef& ref : *on->lsRefList)
        if (!ref.pLs)
            throw CPtrException();
    CPlankPart* plank = NewAttachedPlank(tower, *on, s_dlg.m_iMaterial, s_dlg.m_nThick, s_dlg.m_sPartNo);
    plank->ucs = on->ucs;
    f3dPoint n = on->ucs.axis_z;
    // Normalized so that the dialog's offset is a true distance.
    n.normalize();
    plank->ucs.origin = on->ucs.origin + n * s_dlg.m_fNormOffset;
    std::vector<f3dPoint> outline = PlankOutline(*on);
    // The new plate has one face, so the face and bend numbers copied from a bent plate must not
    // stay.
    for (f3dPoint& v : outline)
        v.feature = PLANK_FACE_BASE;
    SetPlankOutline(*plank, outline);
    for (const CLsRef& ref : *on->lsRefList)
        plank->AppendLsRef(ref.pLs->GetLsRef(ref.rayNo), 1);
    MarkPlankModified(tower, *plank);
    host.SetDocModified();
    LoadEditPart(host, tower, plank);
}

// Adds a rectangular rib on the edited plate, from a start and an end point given in the work
// system and an angle of inclination.
void OnAddSlopeRibPlank(IPartEditorHost& host, CTower& tower)
{
    CPlankPart* on = EditPlank(tower);
    if (!on) {
        ShowMessage("构件编辑器中没有导入钢板!");
        return;
    }
    static CSlopeRibPlankDlg s_dlg;
    s_dlg.m_iMaterial = on->material == 'S' ? 0 : 1;
    s_dlg.m_nThick = on->thick;
    if (RunDialog(s_dlg) != IDOK)
        return;
    // Both points start at a height equal to the plate's thickness.
    f3dPoint s(s_dlg.m_fStartX, s_dlg.m_fStartY, on->thick);
    f3dPoint e(s_dlg.m_fEndX, s_dlg.m_fEndY, on->thick);
    // Two frames are left in turn: out of the work system into the plate's frame, then out of that
    // into the model's, where the rib's own frame is set.
    for (f3dPoint* p : { &s, &e }) {
        coord_trans(*p, WorkUcsOf(tower), 1);
        coord_trans(*p, on->ucs, 1);
    }
    // Measured before x is normalized. The zero test on x follows before any plate is added, so
    // coinciding points leave the tower unchanged.
    const double length = (e - s).mod();
    f3dPoint x = e - s;
    if (x.normalize() == 0) {
        ShowMessage("肋板起点与终点重合,无法添加肋板!");
        return;
    }
    CPlankPart* plank = NewAttachedPlank(tower, *on, s_dlg.m_iMaterial, s_dlg.m_nThick, s_dlg.m_sPartNo);
    f3dPoint n = on->ucs.axis_z;
    n.normalize();
    // Horizontal to the plate and square to the rib's line: the rib's normal when it stands
    // upright.
    f3dPoint q = x ^ n;
    q.normalize();
    // At 90 degrees a is 0 and the normal is q, so the rib rises straight along n. At 120 degrees
    // a is 30 degrees, the normal is 0.5 n + 0.87 q and the rib leans by 30 degrees.
    const double a = (s_dlg.m_fAngle - 90) * kDegToRad;
    f3dPoint z = n * std::sin(a) + q * std::cos(a);
    z.normalize();
    plank->ucs.origin = s;
    plank->ucs.axis_x = x;
    plank->ucs.axis_z = z;
    plank->ucs.axis_y = z ^ x;
    const double h = s_dlg.m_fHeight;
    // The rectangle is in the rib's own frame: x runs along the line from its start, y up to the
    // height, with all four corners on face 1.
    SetPlankOutline(*plank, { MakePlankVertex(0, 0, 0, 1, 0), MakePlankVertex(length, 0, 0, 1, 0),
                                MakePlankVertex(length, h, 0, 1, 0), MakePlankVertex(0, h, 0, 1, 0) });
    MarkPlankModified(tower, *plank);
    host.SetDocModified();
    LoadEditPart(host, tower, plank);
}

// Cuts off the part of the plate on the side the plane's normal points to. Sides are judged on the
// folded plate in the model, while the new outline is put together in the flat drawing.
void OnCutPlankByPlane(IPartEditorHost& host, CTower& tower)
{
    CPlankPart* plank = EditPlank(tower);
    if (!plank)
        return;
    // The steps below use only the first bend line, which is enough for at most two faces.
    if (plank->faceCount >= 3) {
        ShowMessage("很抱歉,目前暂不能切割三面板!");
        return;
    }
    if (plank->vertexList.GetNodeNum() <= 2)
        return;
    // Long-lived: the plane given last comes back.
    static f3dPoint s_base, s_normal;
    if (!host.EditCutPlane(s_base, s_normal))
        return;
    // Tested before normalizing, as a zero vector defines no plane.
    if (std::fabs(s_normal.x) + std::fabs(s_normal.y) + std::fabs(s_normal.z) < 1e-9) {
        ShowMessage("指定切割面法线为空,为非法切割面!");
        return;
    }
    UCS_STRU plane;
    plane.origin = s_base;
    plane.axis_z = s_normal;
    plane.axis_z.normalize();
    // Any vector not parallel to the normal would do as a start; the two cross products then make
    // the axes square to each other. The distances depend only on the z axis and the origin.
    plane.axis_x = inters_vec(plane.axis_z);
    plane.axis_y = plane.axis_z ^ plane.axis_x;
    plane.axis_y.normalize();
    plane.axis_x = plane.axis_y ^ plane.axis_z;
    plane.axis_x.normalize();

    std::vector<f3dPoint> outline = PlankOutline(*plank);
    const size_t n = outline.size();
    std::vector<f3dPoint> model(n);
    std::vector<double> dist(n);
    // Vertices beyond the plane are marked apart from their face numbers: a point an earlier cut
    // made carries face number 0, which a negated mark could not tell.
    std::vector<bool> beyond(n);
    for (size_t i = 0; i < n; ++i) {
        // The outline is stored flat, so each vertex is first folded back into the plate's frame
        // and then taken into the model's.
        f3dPoint p = plank->UnSpreadPoint(outline[i]);
        coord_trans(p, plank->ucs, 1);
        model[i] = p;
        coord_trans(p, plane, 0);
        // In the plane's own frame z is the signed distance, positive on the side to be cut off. A
        // vertex exactly on the plane gives 0 and stays.
        dist[i] = p.z;
        beyond[i] = dist[i] > 0;
    }
    struct Cut {
        f3dPoint v;
        bool beyond;
    };
    std::vector<Cut> cut;
    for (size_t i = 0; i < n; ++i) {
        cut.push_back({ outline[i], beyond[i] });
        const size_t j = (i + 1) % n;
        // Only ends on strictly opposite sides make a crossing. An end lying on the plane gives a
        // product of 0, and no second point is made beside it.
        if (dist[i] * dist[j] >= 0)
            continue;
        f3dPoint at;
        if (Int3dlf(&at, f3dLine(model[i], model[j]), plane.origin, plane.axis_z) != 1)
            continue;
        coord_trans(at, plank->ucs, 0);
        const int32_t fi = outline[i].feature, fj = outline[j].feature;
        // When both ends have the same number, the point is unfolded back into the flat drawing
        // with that face; two bend vertices have no single face and use the base.
        if (fi == fj)
            at = plank->SpreadVertex(at, fi < 10 ? fi : PLANK_FACE_BASE);
        cut.push_back({ MakePlankVertex(at.x, at.y, outline[j].z, 0, 0), false });
    }
    std::vector<Cut> kept;
    // Plain vertices beyond the plane are dropped; bend vertices are kept for the step below. A
    // 100 by 100 square cut at x = 60 with the normal along +x loses the two corners at x = 100
    // and gains (60,0) and (60,100), so four remain.
    for (const Cut& c : cut)
        if (!(c.beyond && c.v.feature <= 9))
            kept.push_back(c);
    MarkPlankModified(tower, *plank);
    host.SetDocModified();
    // Fewer than three points enclose no area, so the outline is emptied and the command ends
    // before the neighbours are used.
    if (kept.size() < 3) {
        plank->vertexList.Empty();
        ShowMessage("钢板被全部切割掉!");
        return;
    }
    const size_t m = kept.size();
    for (size_t i = 0; i < m; ++i) {
        if (!kept[i].beyond)
            continue;
        // A bend point beyond the plane slides along its bend line to the neighbours' line; where
        // that line does not cross the bend line the point stays where it was.
        const f3dPoint& prev = kept[(i + m - 1) % m].v;
        const f3dPoint& next = kept[(i + 1) % m].v;
        f3dPoint at;
        if (Int3dpl(f3dLine(prev, next), plank->Bends().huoQuLine[0], at) == 1) {
            kept[i].v.x = at.x;
            kept[i].v.y = at.y;
        }
    }
    // The marks were needed only for sorting out and moving the vertices; just the points go into
    // the plate.
    std::vector<f3dPoint> vertices;
    for (const Cut& c : kept)
        vertices.push_back(c.v);
    SetPlankOutline(*plank, vertices);
    RedrawEditPart(host, tower);
    if (IDrawOperate* operate = host.Operate()) {
        operate->ResetView();
        operate->ZoomAll(0.95);
    }
    host.Invalidate();
    ShowMessage("钢板切割成功!");
}
