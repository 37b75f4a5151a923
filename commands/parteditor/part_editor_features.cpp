// The part editor's feature picks: properties of a vertex, line, bolt or attached part, the work
// coordinate system from picked points, deleting features, measuring, inserting outline vertices
// and moving a bend point onto its bend line.
#include "commands/parteditor/part_editor.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/entities/line3d.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives the edited part as a plate, or null when no part is loaded or the loaded one is an angle.
// Callers tell the two apart through this null, so it must be tested before the plate is used.
CPlankPart* EditPlank(CTower& tower)
{
    CPart* part = EditPartOf(tower);
    return part && part->partType == PART_TYPE_PLATE ? static_cast<CPlankPart*>(part) : nullptr;
}

// Bolt circles count as points wherever a pick only has to supply a position.
bool IsPointLike(const EditorPick& pick) { return pick.type == ATOM_POINT || pick.type == ATOM_CIRCLE; }

// The larger of the tens and the units digit of a face number: the face a vertex belongs to.
int FaceDigit(int32_t feature)
{
    // A plain face number has a zero tens digit, so 3 gives 3; a bend vertex such as 12 or 13
    // gives 2 or 3, the face beyond its bend line. The sign is dropped first, so -12 also gives 2.
    const int v = std::abs(feature);
    return std::max(v / 10 % 10, v % 10);
}

// The bolt list that the edited part's holes are in: a bent angle shows its first segment's.
CLsRefList* EditLsRefList(CPart& part)
{
    // Null means that the part has no list to work on: an unhandled part type, or a bent angle
    // without a single segment. The result still belongs to the part.
    if (part.partType == PART_TYPE_PLATE)
        return static_cast<CPlankPart&>(part).lsRefList;
    if (part.partType != PART_TYPE_ROD)
        return nullptr;
    CRodPart& rod = static_cast<CRodPart&>(part);
    if (rod.classFlags & JG_CLASS_BENT) {
        for (CJgPart* seg : static_cast<CHuoQuJgPart&>(rod).segList)
            if (seg)
                return seg->lsRefList;
        return nullptr;
    }
    return static_cast<CJgPart&>(rod).lsRefList;
}

// Removes the face beyond the picked bend line. The face number comes from a bend vertex at either
// end of the line; the vertices are then renumbered in a copy of the outline, which is written
// back in one go.
int DeleteBendFace(IPartEditorHost& host, CTower& tower, CPlankPart& plank, const EditorPick& pick)
{
    std::vector<f3dPoint> outline = PlankOutline(plank);
    // Zero stands for not found. The bound check after the loop catches it, together with numbers
    // that the plate's face count does not cover.
    int k = 0;
    for (const f3dPoint& v : outline) {
        const bool atEnd = (std::fabs(v.x - pick.pos.x) < 1e-9 && std::fabs(v.y - pick.pos.y) < 1e-9)
            || (std::fabs(v.x - pick.end.x) < 1e-9 && std::fabs(v.y - pick.end.y) < 1e-9);
        if (atEnd && v.feature > 10) {
            k = FaceDigit(v.feature);
            break;
        }
    }
    // Without a bend point at either end the face to delete is unknown: nothing may change.
    if (k < 2 || k > plank.faceCount) {
        ShowMessage("所选火曲线的端点不是火曲点,无法确定要删除的火曲面!");
        return 0;
    }
    MarkPlankModified(tower, plank);
    plank.faceCount -= 1;
    // Vertices of the deleted face and of its bend line fall back to the base face. A face that
    // remains beyond the base can only be the second, so its numbers close up: with three faces
    // and k = 2, vertex 3 becomes PLANK_FACE_2 and 13 becomes PLANK_FACE_BEND_12, while 2 and 12
    // become PLANK_FACE_BASE.
    for (f3dPoint& v : outline) {
        const int c = FaceDigit(v.feature);
        if (c == k)
            v.feature = PLANK_FACE_BASE;
        else if (v.feature <= 10 && c > 1)
            v.feature = PLANK_FACE_2;
        else if (v.feature > 10 && c > 1)
            v.feature = PLANK_FACE_BEND_12;
    }
    SetPlankOutline(plank, outline);
    // Entry 0 of the bend arrays belongs to face 2 and entry 1 to face 3. When face 2 goes, the
    // former third face takes its number, so its normal and line must move down too. Deleting face
    // 3 needs no shift.
    if (k == 2) {
        plank.EditBends().huoQuNorm[0] = plank.Bends().huoQuNorm[1];
        plank.EditBends().huoQuNorm[1] = f3dPoint(0, 0, 0);
        plank.EditBends().huoQuLine[0] = plank.Bends().huoQuLine[1];
    }
    RedrawEditPart(host, tower);
    ShowMessage("成功删除火曲面!");
    return 1;
}

// Deletes a bolt from the whole tower or only from the edited part, as the user answers. The
// result is what the chosen delete call returns, or 0 if the part has no bolt list.
int DeleteBolt(CTower& tower, CPart& part, uint32_t h)
{
    // A bent angle is left out because it is handled as a CHuoQuJgPart with segments, so the cast
    // to CJgPart would not fit it.
    if (part.partType == PART_TYPE_PLATE)
        MarkPlankModified(tower, static_cast<CPlankPart&>(part));
    else if (part.partType == PART_TYPE_ROD && !(static_cast<CRodPart&>(part).classFlags & JG_CLASS_BENT))
        static_cast<CJgPart&>(part).SetModified();
    CString question;
    question.Format("是否将所有其它构件上的相关螺栓(0X%X)及孔也清除掉吗?", h);
    if (AskYesNo(question, true))
        return tower.DelLsPart(h);
    // After a no, only the reference in this part's own list goes; the tower is not asked to
    // delete the bolt.
    CLsRefList* refs = EditLsRefList(part);
    if (!refs)
        return 0;
    tower.SetModified();
    return refs->DeleteByLsHandle(h);
}

int DeleteAttachedPlank(CTower& tower, CJgPart& group, uint32_t h)
{
    CPlankPart* plank = tower.Plank.FromHandle(h);
    if (!plank)
        return 0;
    // The handles are collected first because deleting bolts may change the very list being
    // walked. A reference without a bolt throws here, before anything has been deleted.
    std::vector<uint32_t> bolts;
    for (const CLsRef& ref : *plank->lsRefList) {
        if (!ref.pLs)
            throw CPtrException();
        bolts.push_back(ref.pLs->handle);
    }
    for (uint32_t hBolt : bolts)
        tower.DelLsPart(hBolt);
    // The plate's bolts go before the plate itself, while its reference list can still be read.
    group.DeleteAttachPlank(h);
    tower.SetModified();
    return 1;
}

} // namespace

// Compares x and y within 1e-9 and ignores z. Gives the list index of the first match, or -1 if no
// vertex lies there, so callers must test the result before indexing.
int32_t FindPlankVertex(CPlankPart& plank, const f3dPoint& p)
{
    int32_t index = -1, i = 0;
    plank.vertexList.ForEach([&](const f3dPoint& v) {
        if (std::fabs(v.x - p.x) < 1e-9 && std::fabs(v.y - p.y) < 1e-9) {
            index = i;
            return false;
        }
        ++i;
        return true;
    });
    return index;
}

// Sends the pick to the dialog for its kind. For a rectangle the pick's id is a part handle; if
// that part no longer exists no dialog opens, yet the pick still counts as handled.
int FinishFeatureProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    switch (pick.type) {
    case ATOM_POINT:
        return EditVertexProp(host, tower, pick);
    case ATOM_LINE:
        return EditLineProp(host, tower, pick);
    case ATOM_CIRCLE:
        return EditBoltProp(host, tower, pick);
    case ATOM_RECT: {
        CPart* part = tower.FromHandle(static_cast<uint32_t>(pick.id));
        if (part)
            host.ShowPartProperty(part);
        return 1;
    }
    default:
        return 0;
    }
}

int EditVertexProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    CPlankPart* plank = EditPlank(tower);
    f3dPoint p = pick.pos;
    // The user sees and types coordinates in the work system: flag 0 converts into that frame and
    // flag 1 converts back out of it. The second conversion is needed before the values can go
    // into the outline.
    coord_trans(p, WorkUcsOf(tower), 0);
    // The second argument allows editing only for a plate. For an angle the point is merely shown,
    // and whatever the dialog returns is not stored.
    if (host.EditPoint(p, plank != nullptr) && plank) {
        coord_trans(p, WorkUcsOf(tower), 1);
        std::vector<f3dPoint> outline = PlankOutline(*plank);
        for (f3dPoint& v : outline) {
            // The match is exact, so the picked position has to carry the vertex's own unrounded x
            // and y. Only x and y are replaced; z and the face number stay.
            if (v.x == pick.pos.x && v.y == pick.pos.y) {
                v.x = p.x;
                v.y = p.y;
                SetPlankOutline(*plank, outline);
                break;
            }
        }
        MarkPlankModified(tower, *plank);
        RedrawEditPart(host, tower);
    }
    if (IDrawEntities* entities = host.Entities())
        entities->ClearSelection();
    return 1;
}

int EditLineProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    CPlankPart* plank = EditPlank(tower);
    EditorLineProp line;
    line.start = pick.pos;
    line.end = pick.end;
    coord_trans(line.start, WorkUcsOf(tower), 0);
    coord_trans(line.end, WorkUcsOf(tower), 0);
    line.length = (pick.end - pick.pos).mod();
    // For a bend line the pick's id is its number, 1 or 2, and its entry in huoQuLine is one
    // lower. Other ids are refused here, which keeps the index within the array.
    const bool bend = pick.tag == EDITOR_TAG_BEND_LINE && plank && (pick.id == 1 || pick.id == 2);
    line.kind = plank ? pick.tag : 0;
    line.hasRadius = bend;
    // The bend radius is kept in the feature field of the bend line. It is the one value taken
    // back from the dialog; the ends and the length are for display.
    if (bend)
        line.radius = plank->Bends().huoQuLine[pick.id - 1].feature;
    if (host.EditLineProp(line) && bend) {
        plank->EditBends().huoQuLine[pick.id - 1].feature = line.radius;
        MarkPlankModified(tower, *plank);
    }
    return 1;
}

// Sets either the origin or the x axis of the work system, depending on the command code. Returns
// 0 with the system unchanged when the pick is unusable.
int FinishWorkUcsPick(IPartEditorHost& host, CTower& tower, const EditorPick& pick, int32_t code)
{
    if (!IsPointLike(pick))
        return 0;
    f3dPoint p = pick.pos;
    // The frame is kept in the plane of the drawing, whatever height the picked point has.
    p.z = 0;
    UCS_STRU& work = WorkUcsOf(tower);
    if (code == kPickWorkUcsOrigin) {
        work.origin = p;
    } else {
        // The direction runs from the current origin to the pick, so the origin has to be set
        // before the axis is picked.
        f3dPoint x = p - work.origin;
        if (x.normalize() == 0)
            return 0; // the origin itself gives no direction
        work.axis_x = x;
        work.axis_y = work.axis_z ^ x;
        work.axis_z = f3dPoint(0, 0, 1);
    }
    if (IDrawSetup* setup = host.Setup())
        setup->SetWorkUcs(&work);
    host.Invalidate();
    return 1;
}

// Deletes what was picked, by its kind: an outline vertex, a bolt, a bend face or a plate attached
// to an angle group. Returns 0 when nothing was deleted.
int FinishDeleteFeature(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    CPart* part = EditPartOf(tower);
    if (!part)
        return 0;
    CPlankPart* plank = EditPlank(tower);
    switch (pick.type) {
    case ATOM_POINT: {
        if (!plank) {
            ShowMessage("角钢特征点不能删除!");
            return 0;
        }
        int32_t i = FindPlankVertex(*plank, pick.pos);
        if (i < 0)
            return 0;
        // Numbers from 11 up mark the ends of a bend line. Removing one alone would leave the line
        // without its vertex, so bends are deleted as a whole through their line.
        if (plank->vertexList[i].feature >= 11) {
            ShowMessage("火曲点不能删除!");
            return 0;
        }
        plank->vertexList.DeleteAt(i);
        MarkPlankModified(tower, *plank);
        return 1;
    }
    case ATOM_CIRCLE:
        return DeleteBolt(tower, *part, static_cast<uint32_t>(pick.id));
    case ATOM_LINE:
        if (plank && pick.tag == EDITOR_TAG_BEND_LINE)
            return DeleteBendFace(host, tower, *plank, pick);
        return 0;
    // Only an angle group carries attached plates, so the flag is tested before the part is cast
    // and the pick's id is used as a plate handle.
    case ATOM_RECT:
        if (part->partType == PART_TYPE_ROD && (static_cast<CRodPart&>(*part).classFlags & JG_CLASS_GROUP))
            return DeleteAttachedPlank(tower, static_cast<CJgPart&>(*part), static_cast<uint32_t>(pick.id));
        return 0;
    default:
        return 0;
    }
}

// Shows the distance with one decimal: points at (0,0,0) and (30,40,0) give 50.0. A height
// difference counts as well, since z is not dropped.
int FinishMeasureVertexDist(IPartEditorHost& host, const EditorPick& a, const EditorPick& b)
{
    if (!IsPointLike(a) || !IsPointLike(b))
        return 0;
    CString text;
    text.Format("两点间距离为%.1fmm ", (a.pos - b.pos).mod());
    ShowMessage(text);
    if (IDrawEntities* entities = host.Entities())
        entities->ClearSelection();
    return 1;
}

// Inserts a vertex into the picked outline edge. The position is edited in the work system,
// starting from the edge's start, and the edge's ends decide the list position and the face
// number.
int FinishAddVertex(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    CPlankPart* plank = EditPlank(tower);
    if (!plank) {
        ShowMessage("只能在编辑板时添加轮廓顶点!");
        return 0;
    }
    if (pick.tag == EDITOR_TAG_BEND_LINE) {
        ShowMessage("当前所选直线为火曲线,火曲线上不能添加轮廓点!");
        return 0;
    }
    f3dPoint start = pick.pos, end = pick.end;
    coord_trans(start, WorkUcsOf(tower), 0);
    coord_trans(end, WorkUcsOf(tower), 0);
    double x = start.x, y = start.y;
    if (!host.EditProfileVertex(start, end, x, y))
        return 0;
    f3dPoint vertex(x, y, 0);
    coord_trans(vertex, WorkUcsOf(tower), 1);

    std::vector<f3dPoint> outline = PlankOutline(*plank);
    auto sameXy = [](const f3dPoint& a, const f3dPoint& b) { return a.x == b.x && a.y == b.y; };
    int32_t startFace = 0;
    for (const f3dPoint& v : outline)
        if (sameXy(v, pick.pos))
            startFace = v.feature;
    // Numbers above 9 belong to a bend vertex, which lies on two faces, so they cannot be handed
    // on; the base face is used instead.
    const int32_t startOwn = startFace <= 9 ? startFace : PLANK_FACE_BASE;
    // On such a plate an edge may end at huoQuPoint instead of at the next list vertex. The new
    // vertex is then placed right after the start, since looking for the end would not find the
    // place.
    const bool meeting = plank->faceCount == 3 && plank->designType != 5;
    for (size_t i = 0; i < outline.size(); ++i) {
        // A copy, because the insertion below would invalidate a reference into the vector.
        const f3dPoint cur = outline[i];
        if (meeting && pick.end.x == plank->Bends().huoQuPoint.x && sameXy(cur, pick.pos)) {
            f3dPoint v = MakePlankVertex(vertex.x, vertex.y, cur.z, startOwn, 0);
            outline.insert(outline.begin() + static_cast<long>(i) + 1, v);
            SetPlankOutline(*plank, outline);
            break;
        }
        // Inserting before the end vertex also suits the closing edge: the new vertex then becomes
        // the first in the list, which in the ring still lies between the last and the old first.
        if (sameXy(cur, pick.end)) {
            // The end's face wins unless the end is a bend vertex. An edge from 12 to 2 gives 2
            // from its end, and one from 2 to 12 gives 2 from its start.
            const int32_t face = cur.feature <= 9 ? cur.feature : startOwn;
            f3dPoint v = MakePlankVertex(vertex.x, vertex.y, cur.z, face, 0);
            outline.insert(outline.begin() + static_cast<long>(i), v);
            SetPlankOutline(*plank, outline);
            break;
        }
    }
    MarkPlankModified(tower, *plank);
    RedrawEditPart(host, tower);
    return 1;
}

// Moves a bend vertex to where the line through its two neighbours crosses its bend line.
int FinishCalHuoQuPoint(IPartEditorHost& host, CTower& tower, const EditorPick& pick)
{
    (void)host;
    CPlankPart* plank = EditPlank(tower);
    if (!plank) {
        ShowMessage("角钢构件图没有火曲点!");
        return 0;
    }
    int32_t i = FindPlankVertex(*plank, pick.pos);
    if (i < 0)
        return 0;
    std::vector<f3dPoint> outline = PlankOutline(*plank);
    f3dPoint& v = outline[static_cast<size_t>(i)];
    if (v.feature < 10) {
        ShowMessage("选择节点不是火曲点!");
        return 0;
    }
    // The units digit names the face beyond the bend, so 13 gives 3 and selects huoQuLine[1].
    const int k = v.feature % 10;
    const size_t n = outline.size();
    if (k >= 2 && k <= 3 && n >= 3) {
        // Adding n before subtracting keeps the unsigned index from going below zero, so vertex 0
        // takes the last one as its predecessor. With at least three vertices the two neighbours
        // are different entries.
        const f3dPoint& prev = outline[(static_cast<size_t>(i) + n - 1) % n];
        const f3dPoint& next = outline[(static_cast<size_t>(i) + 1) % n];
        f3dPoint at;
        // Without a single crossing, for instance with parallel lines, the vertex keeps its place.
        if (Int3dpl(f3dLine(prev, next), plank->Bends().huoQuLine[k - 2], at) == 1) {
            v.x = at.x;
            v.y = at.y;
            v.z = at.z;
            SetPlankOutline(*plank, outline);
        }
    }
    MarkPlankModified(tower, *plank);
    return 1;
}
