// The part editor's drawing: a plate's outline, bend lines and bolt holes, an angle unfolded into its
// two legs, a combined angle's sub-angles and attached plates, each entity naming what it stands for.
#include "commands/parteditor/part_editor.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/rect.h"
#include "model/parts/angle/jg_utils.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kBendLineColour = 255; // red
constexpr int32_t kBendLineStyle = 4;

// Upper-case hex with a 0X prefix, so handle 26 reads 0X1A.
CString HandleText(uint32_t h)
{
    CString text;
    text.Format("0X%X", h);
    return text;
}

// Distance of p from the infinite line through a and b (from a when a and b coincide).
double DistToLine(const f3dPoint& p, const f3dPoint& a, const f3dPoint& b)
{
    f3dPoint d = b - a;
    double len = d.mod();
    if (len < 1e-12)
        return (p - a).mod();
    // The cross product's length is the distance times the length of d, so dividing leaves the
    // distance. With a = (0,0), b = (10,0) and p = (20,3) it is 30 / 10 = 3: a point beyond the
    // ends still counts as on the line.
    return ((p - a) ^ d).mod() / len;
}

// Builds a new point from x and y alone, so the vertex's feature does not come along; code that
// tests feature must read the unflattened point.
f3dPoint Flat(const f3dPoint& v) { return f3dPoint(v.x, v.y, 0); }

// The editor's entities go to the server through these; a record's own pen, tag and id travel.
struct Canvas {
    // Borrowed from the host; RedrawEditPart returns before making a Canvas when it is null, so
    // the methods here do not check.
    IDrawEntities* entities;
    void Point(const f3dPoint& p, int32_t id) { entities->AddPointXyz(p.x, p.y, p.z, id); }
    void Line(const f3dPoint& a, const f3dPoint& b, int32_t tag, int32_t id, PEN_STRU pen)
    {
        f3dLine line(a, b);
        line.atom_type = ATOM_LINE;
        line.feature = tag;
        line.id = id;
        line.pen = pen;
        entities->AddLine(line);
    }
    void Circle(const f3dPoint& centre, double radius, int32_t id, int32_t width)
    {
        f3dCircle c;
        c.centre = centre;
        c.radius = radius;
        c.norm = f3dPoint(0, 0, 1);
        c.id = id;
        c.pen.width = width;
        entities->AddCircle(c);
    }
    void Rect(const f3dPoint& a, const f3dPoint& b, int32_t id)
    {
        f3dRect r;
        r.SetRect(a, b);
        r.id = id;
        r.pen.crColor = 0;
        r.pen.width = 1;
        r.pen.style = 0;
        entities->AddRect(r);
    }
};

PEN_STRU Pen(uint32_t colour, int32_t width, int32_t style)
{
    PEN_STRU pen;
    pen.crColor = colour;
    pen.width = width;
    pen.style = style;
    return pen;
}

const PEN_STRU kDefaultPen = Pen(0, 1, 0);

CLsPart* BoltOf(const CLsRef& ref)
{
    // A reference without a bolt ends the whole redraw by exception instead of leaving one hole
    // out.
    if (!ref.pLs)
        throw CPtrException();
    return ref.pLs;
}

// The hole is drawn, not the shank: diameter 20 with increment 1.5 gives radius 10.75.
double HoleRadius(const CLsPart& bolt) { return (bolt.diameter + bolt.holeDIncrement) / 2; }

// The ends of a bend line as drawn: the outline vertices that lie on it, else its stored ends.
void BendLineEnds(CPlankPart& plank, int face, f3dPoint& start, f3dPoint& end)
{
    // Face 1 has no bend line of its own, so faces 2 and 3 map to entries 0 and 1; the caller
    // keeps face within that range.
    const f3dLine& stored = plank.Bends().huoQuLine[face - 2];
    start = Flat(stored.startPt);
    end = Flat(stored.endPt);
    // The line of face 3 accepts vertices up to 0.03 away, that of face 2 practically exact hits.
    const double tol = face == 2 ? 1e-9 : 0.03;
    int found = 0;
    // The first vertex on the line replaces the start and the second the end; returning false then
    // stops the walk, so a third one cannot overwrite the end. Distances are taken on the
    // unflattened points.
    plank.vertexList.ForEach([&](const f3dPoint& v) {
        if (DistToLine(v, stored.startPt, stored.endPt) < tol) {
            (found == 0 ? start : end) = Flat(v);
            ++found;
        }
        return found < 2;
    });
    // On a three-face plate the meeting point of the bends may stand in for an end no vertex
    // supplied: with one vertex found it becomes the end, with none the start.
    if (plank.faceCount == 3 && plank.designType != 5 && found < 2
        && DistToLine(plank.Bends().huoQuPoint, stored.startPt, stored.endPt) < 1e-9) {
        (found == 0 ? start : end) = Flat(plank.Bends().huoQuPoint);
    }
}

void DrawPlank(Canvas& canvas, CTower& tower, CPlankPart& plank, std::vector<CString>& handles)
{
    const int32_t id = static_cast<int32_t>(plank.handle);
    // The same condition as in BendLineEnds; the two must agree, or the outline and the bend lines
    // would treat the meeting point differently.
    const bool meeting = plank.faceCount == 3 && plank.designType != 5;
    if (meeting)
        canvas.Point(Flat(plank.Bends().huoQuPoint), id);
    std::vector<f3dPoint> outline = PlankOutline(plank);
    for (size_t i = 0; i < outline.size(); ++i) {
        canvas.Point(Flat(outline[i]), id);
        if (i > 0) {
            const f3dPoint& a = outline[i - 1];
            const f3dPoint& b = outline[i];
            // Where the outline steps from a face 3 vertex to a face 2 vertex, the edge is led
            // through the meeting point as two lines. The test is directional: a step from 2 to 3
            // is drawn straight.
            if (meeting && a.feature == 3 && b.feature == 2) {
                canvas.Line(Flat(a), Flat(plank.Bends().huoQuPoint), EDITOR_TAG_PLAIN, 0, kDefaultPen);
                canvas.Line(Flat(plank.Bends().huoQuPoint), Flat(b), EDITOR_TAG_PLAIN, 0, kDefaultPen);
            } else {
                canvas.Line(Flat(a), Flat(b), EDITOR_TAG_PLAIN, 0, kDefaultPen);
            }
        }
    }
    // The closing edge from the last vertex to the first, with the same detour. A single vertex
    // has no edge and stays a bare point.
    if (outline.size() > 1) {
        const f3dPoint& a = outline.back();
        const f3dPoint& b = outline.front();
        if (meeting && a.feature == 3 && b.feature == 2) {
            canvas.Line(Flat(a), Flat(plank.Bends().huoQuPoint), EDITOR_TAG_PLAIN, 0, kDefaultPen);
            canvas.Line(Flat(plank.Bends().huoQuPoint), Flat(b), EDITOR_TAG_PLAIN, 0, kDefaultPen);
        } else {
            canvas.Line(Flat(a), Flat(b), EDITOR_TAG_PLAIN, 0, kDefaultPen);
        }
    }
    for (int face = 2; face <= plank.faceCount && face <= 3; ++face) {
        f3dPoint start, end;
        BendLineEnds(plank, face, start, end);
        // The id here is the bend's number, 1 or 2, not a part handle; the tag is what tells the
        // two kinds of id apart.
        canvas.Line(start, end, EDITOR_TAG_BEND_LINE, face - 1, Pen(kBendLineColour, 1, kBendLineStyle));
    }
    for (const CLsRef& ref : *plank.lsRefList) {
        CLsPart* bolt = BoltOf(ref);
        f3dPoint pos;
        plank.GetLsSpreadPos(bolt, pos);
        // Rounding noise from the unfolding is set to exact zero, so -3e-12 becomes 0.
        for (double* c : {&pos.x, &pos.y, &pos.z})
            if (std::fabs(*c) < 1e-9)
                *c = 0;
        canvas.Circle(pos, HoleRadius(*bolt), static_cast<int32_t>(bolt->handle), bolt->footNail ? 2 : 1);
    }
    // Attached plates are listed in the handle bar but not drawn on this plate.
    if (plank.attachPlankList)
        for (uint32_t h : *plank.attachPlankList)
            handles.push_back(HandleText(h));
    (void)tower;
}

// Bolt position (s along the member, leg) of a bolt of an angle: true for the X leg.
bool BoltOnXLeg(const CJgPart& jg, const CLsPart& bolt)
{
    // Compares how squarely the bolt's normal stands to each leg; the sign of the normal does not
    // matter, and a tie counts as the Y leg.
    return std::fabs(bolt.workNorm * jg.normX) > std::fabs(bolt.workNorm * jg.normY);
}

double AlongMember(CJgPart& jg, const CLsPart& bolt)
{
    // The angle's system has z along the member, so the local z of the bolt is its x in the
    // unfolded drawing.
    UCS_STRU ucs;
    jg.BuildUCS(ucs, 0);
    f3dPoint p = bolt.basePos;
    coord_trans(p, ucs, 0);
    return p.z;
}

void DrawPlainJg(Canvas& canvas, CJgPart& jg)
{
    // Oddments extend the bar at both ends, and negative ones shorten it: length 5000 with
    // oddments -10 and -15 runs from x = 10 to x = 4985.
    const double so = jg.startOddment;
    const double eo = jg.endOddment;
    const double L = (jg.endPos - jg.startPos).mod();
    const double w = jg.wingWide;
    const double t = jg.wingThick;
    // The corners name the angle, as a plate's vertices name the plate: an angle selected whole
    // copies its holes.
    for (double x : {-so, L + eo})
        for (double y : {0.0, t, w, -t, -w})
            canvas.Point(f3dPoint(x, y, 0), static_cast<int32_t>(jg.handle));
    // The unfolded angle has its heel at y = 0, the X leg below and the Y leg above. These lines
    // carry id 0 and so name no part; the corner points do that.
    canvas.Line(f3dPoint(-so, -w, 0), f3dPoint(-so, w, 0), 0, 0, kDefaultPen);
    canvas.Line(f3dPoint(-so, -w, 0), f3dPoint(L + eo, -w, 0), 0, 0, kDefaultPen);
    canvas.Line(f3dPoint(-so, w, 0), f3dPoint(L + eo, w, 0), 0, 0, kDefaultPen);
    canvas.Line(f3dPoint(L + eo, -w, 0), f3dPoint(L + eo, w, 0), 0, 0, kDefaultPen);
    const PEN_STRU dashed = Pen(0, 1, PEN_STYLE_DASH);
    canvas.Line(f3dPoint(-so, -t, 0), f3dPoint(L + eo, -t, 0), 0, 0, dashed);
    canvas.Line(f3dPoint(-so, t, 0), f3dPoint(L + eo, t, 0), 0, 0, dashed);
    canvas.Line(f3dPoint(-so, 0, 0), f3dPoint(L + eo, 0, 0), 0, 0, dashed);
    for (CLsRef& ref : *jg.lsRefList) {
        CLsPart* bolt = BoltOf(ref);
        const double s = AlongMember(jg, *bolt);
        const double g = jg.GetLsRefG(&ref);
        // The gauge counts from the heel, so its sign alone places the hole on the proper half: 50
        // on the X leg gives y = -50.
        const double y = BoltOnXLeg(jg, *bolt) ? -g : g;
        canvas.Circle(f3dPoint(s, y, 0), HoleRadius(*bolt), static_cast<int32_t>(bolt->handle),
                      bolt->footNail ? 2 : 1);
    }
}

void DrawGroupJg(Canvas& canvas, CTower& tower, CGroupJgPart& group, std::vector<CString>& handles)
{
    const double g = group.jgSpace;
    const bool flat = group.groupStyle == GROUP_JG_T;
    for (int slot = 1; slot <= 4; ++slot) {
        CJgPart* son = group.SonJg(slot);
        if (!son)
            continue;
        handles.push_back(HandleText(son->handle));
        int leg = 0;
        // The call hands back the leg through its pointer, and its result decides, together with
        // that leg, the side and the plane below.
        const bool same = JudgeWorkWing(son, group.normY, &leg) != 0;
        const bool yLeg = leg == 1;
        // Which side of the X axis the leg's rectangle lies on, and its plane.
        const double side = (yLeg == same) ? 1.0 : -1.0;
        // The T style puts its legs in one plane; otherwise they lie half the gap to either side
        // of zero.
        const double z = flat ? 0.0 : (same ? -g / 2 : g / 2);
        const double so = son->startOddment;
        const double eo = son->endOddment;
        const double L = (son->endPos - son->startPos).mod();
        const double w = son->wingWide;
        const double t = son->wingThick;
        // Legs start half the gap from the axis: gap 12, width 100 and side -1 give y from -6 to
        // -106. The x range counts from this sub-angle's own start, as AlongMember does for its
        // bolts.
        canvas.Rect(f3dPoint(-so, side * g / 2, z), f3dPoint(L + eo, side * (g / 2 + w), z),
                    static_cast<int32_t>(son->handle));
        canvas.Line(f3dPoint(-so, side * (g / 2 + t), z), f3dPoint(L + eo, side * (g / 2 + t), z), 0, 0,
                    kDefaultPen);
        for (CLsRef& ref : *son->lsRefList) {
            CLsPart* bolt = BoltOf(ref);
            // Equal values mean the bolt sits on the leg that is not drawn: on X while Y is shown,
            // or on Y while X is shown.
            if (BoltOnXLeg(*son, *bolt) == yLeg)
                continue; // on the other leg
            const double s = AlongMember(*son, *bolt);
            const double gauge = son->GetLsRefG(&ref);
            canvas.Circle(f3dPoint(s, side * (g / 2 + gauge), 0), HoleRadius(*bolt),
                          static_cast<int32_t>(bolt->handle), bolt->footNail ? 2 : 1);
        }
    }
    if (!group.attachPlankList)
        return;
    UCS_STRU jgUcs;
    group.BuildUCS(jgUcs, 1);
    for (uint32_t h : *group.attachPlankList) {
        // Listed before the check below, so a handle whose plate is not found, or has no outline,
        // still shows in the handle bar.
        handles.push_back(HandleText(h));
        CPlankPart* plank = tower.Plank.FromHandle(h);
        if (!plank || plank->vertexList.GetNodeNum() == 0)
            continue;
        // The limits start inverted so that the first vertex sets them all. Without the check for
        // an empty outline above, they would stay at the extremes and give an enormous rectangle.
        double lo1 = std::numeric_limits<double>::max(), hi1 = -lo1, lo2 = lo1, hi2 = -lo1;
        // With unit axes 0.97 allows a tilt of about 14 degrees, whichever way the plate faces.
        const bool parallel = std::fabs(plank->ucs.axis_z * group.normY) > 0.97;
        plank->vertexList.ForEach([&](const f3dPoint& v) {
            f3dPoint p = v;
            coord_trans(p, plank->ucs, 1);
            double a, b;
            if (parallel) {
                // Flag 1 on this stored system leads from the model to the drawing, because
                // CalPartAssemblyUcs keeps it reversed; it must have been set for this part before
                // the redraw.
                coord_trans(p, tower.m_partEditorAcs, 1);
                a = p.x;
                b = p.y;
            } else {
                coord_trans(p, jgUcs, 0);
                a = p.z;
                b = p.y;
            }
            lo1 = std::min(lo1, a);
            hi1 = std::max(hi1, a);
            lo2 = std::min(lo2, b);
            hi2 = std::max(hi2, b);
            return true;
        });
        // A plate lying in the view is drawn as its bounding rectangle, one seen edge-on as a
        // strip of its thickness down from its highest y: 40 with thickness 8 spans 40 to 32.
        if (parallel)
            canvas.Rect(f3dPoint(lo1, hi2, 0), f3dPoint(hi1, lo2, 0), static_cast<int32_t>(h));
        else
            canvas.Rect(f3dPoint(lo1, hi2, 0), f3dPoint(hi1, hi2 - plank->thick, 0), static_cast<int32_t>(h));
    }
}

} // namespace

EditorPick EditorPickOf(const fAtom& atom)
{
    EditorPick pick;
    pick.type = atom.atom_type;
    pick.tag = atom.feature;
    pick.id = atom.id;
    // The type decides the cast, so it must match the atom's real class. Other types keep the
    // position, end and radius the pick was created with.
    switch (atom.atom_type) {
    case ATOM_POINT:
        pick.pos = static_cast<const f3dPoint&>(atom);
        break;
    case ATOM_LINE:
        pick.pos = static_cast<const f3dLine&>(atom).startPt;
        pick.end = static_cast<const f3dLine&>(atom).endPt;
        break;
    case ATOM_CIRCLE:
        pick.pos = static_cast<const f3dCircle&>(atom).centre;
        pick.radius = static_cast<const f3dCircle&>(atom).radius;
        break;
    case ATOM_RECT:
        pick.pos = static_cast<const f3dRect&>(atom).startPt;
        pick.end = static_cast<const f3dRect&>(atom).endPt;
        break;
    default:
        break;
    }
    return pick;
}

// Null while no part is being edited; callers have to check.
CPart* EditPartOf(CTower& tower) { return tower.m_pEditPart; }

// A reference to the tower's own system, so changes made through it persist.
UCS_STRU& WorkUcsOf(CTower& tower) { return tower.m_partEditorWorkUcs; }

UCS_STRU DefaultEditorUcs()
{
    UCS_STRU ucs;
    LoadDefaultUCS(&ucs);
    ucs.origin = f3dPoint(0, 0, 0);
    return ucs;
}

// A copy, features included, which DrawPlank needs; changing it leaves the plate alone until
// SetPlankOutline writes it back.
std::vector<f3dPoint> PlankOutline(CPlankPart& plank)
{
    std::vector<f3dPoint> vertices;
    vertices.reserve(static_cast<size_t>(plank.vertexList.GetNodeNum()));
    plank.vertexList.ForEach([&](const f3dPoint& v) {
        vertices.push_back(v);
        return true;
    });
    return vertices;
}

// Replaces the whole outline, and an empty vector leaves the plate without vertices. It sets no
// modified flag; MarkPlankModified is a separate call.
void SetPlankOutline(CPlankPart& plank, const std::vector<f3dPoint>& vertices)
{
    plank.vertexList.Empty();
    for (const f3dPoint& v : vertices)
        plank.vertexList.append(v);
}

void MarkPlankModified(CTower& tower, CPlankPart& plank)
{
    plank.isModified = 1;
    plank.MarkModified();
    tower.SetModified();
}

void RedrawEditPart(IPartEditorHost& host, CTower& tower)
{
    IDrawEntities* entities = host.Entities();
    IDrawSetup* setup = host.Setup();
    // Cleared before the part is looked up, so the old drawing also vanishes when nothing is
    // edited.
    if (entities)
        entities->ClearEntities();
    CPart* part = EditPartOf(tower);
    if (!part) {
        host.SetHandleBar("无", {});
        return;
    }
    // Names the part even when there is nothing to draw on; the call at the end repeats it with
    // the handles gathered while drawing.
    host.SetHandleBar(HandleText(part->handle), {});
    if (!entities || !setup)
        return;
    setup->SetPenCsw(0, 0, 1);
    UCS_STRU frame = DefaultEditorUcs();
    // Entities are added under the plain frame, and the display turns to the part's assembly
    // system only after the last one.
    setup->SetDisplayUcs(&frame);
    Canvas canvas{entities};
    std::vector<CString> handles;
    if (part->partType == PART_TYPE_PLATE) {
        DrawPlank(canvas, tower, static_cast<CPlankPart&>(*part), handles);
    } else if (part->partType == PART_TYPE_ROD) {
        CRodPart& rod = static_cast<CRodPart&>(*part);
        // Tested before any cast to CJgPart, since a bent angle is handled through its segments.
        // The first segment present is drawn, while each one present is listed.
        if (rod.classFlags & JG_CLASS_BENT) {
            CHuoQuJgPart& huoqu = static_cast<CHuoQuJgPart&>(rod);
            bool first = true;
            for (CJgPart* seg : huoqu.segList) {
                if (!seg)
                    continue;
                if (first)
                    DrawPlainJg(canvas, *seg);
                first = false;
                handles.push_back(HandleText(seg->handle));
            }
        } else if (rod.classFlags & JG_CLASS_GROUP) {
            DrawGroupJg(canvas, tower, static_cast<CGroupJgPart&>(rod), handles);
        } else {
            DrawPlainJg(canvas, static_cast<CJgPart&>(rod));
        }
    }
    setup->SetDisplayUcs(&tower.m_partEditorAcs);
    host.SetHandleBar(HandleText(part->handle), handles);
}

void CalPartAssemblyUcs(CTower& tower, CPart* part)
{
    // With no part, a bent angle or another part type, the stored system stays as it was.
    if (!part)
        return;
    if (part->partType == PART_TYPE_PLATE) {
        // Reversed on a copy, so the plate's own system is untouched.
        UCS_STRU ucs = static_cast<CPlankPart&>(*part).ucs;
        ReverseUCS(&ucs);
        tower.m_partEditorAcs = ucs;
        return;
    }
    if (part->partType != PART_TYPE_ROD)
        return;
    CRodPart& rod = static_cast<CRodPart&>(*part);
    if (rod.classFlags & JG_CLASS_BENT)
        return;
    const bool group = (rod.classFlags & JG_CLASS_GROUP) != 0;
    UCS_STRU jgUcs;
    static_cast<CJgPart&>(rod).BuildUCS(jgUcs, group ? 1 : 0);
    // The drawing axes in the angle's system: (z, -x, -y) for an angle, (z, y, -x) for a combined one.
    UCS_STRU drawing;
    drawing.origin = jgUcs.origin;
    drawing.axis_x = jgUcs.axis_z;
    // Both sets stay right-handed when the angle's system is: z cross -x is -y, and z cross y is
    // -x. Changing one sign alone would mirror the drawing.
    drawing.axis_y = group ? jgUcs.axis_y : -jgUcs.axis_x;
    drawing.axis_z = group ? -jgUcs.axis_x : -jgUcs.axis_y;
    // Stored as the inverse, which is why callers use flag 1 to go from model to drawing and flag
    // 0 to come back.
    ReverseUCS(&drawing);
    tower.m_partEditorAcs = drawing;
}
