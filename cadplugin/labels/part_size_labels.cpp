// The part size label list: labels made from the model's angles and plates, and their
// drawing at free spots.
#include "cadplugin/labels/part_size_labels.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

CPartSpecLabelList g_partSpecLabels;

namespace {

f3dPoint Dir(double angle) { return f3dPoint(std::cos(angle), std::sin(angle), 0); }
// Returns a + k * b: with b a unit direction k is a distance along it, and a negative k steps
// backwards.
f3dPoint Add(const f3dPoint& a, const f3dPoint& b, double k = 1.0) { return f3dPoint(a.x + k * b.x, a.y + k * b.y, a.z + k * b.z); }

void Host(std::vector<cad::CommandArg> answers) { cad::Ed().Command(answers); }

// Height of the numbers in the circle.
double NumberHeight(const SPEC_LABEL_STRU& label, bool mainMember)
{
    // Lengths are in bytes. With a counterpart the circle is halved, so two numbers of up to 3
    // bytes get 3.0 in a main member's circle and 2.0 elsewhere; one longer number brings a main
    // member down to 2.5.
    const size_t own = std::strlen(label.partNo);
    if (label.mirPartNo[0]) {
        if (own <= 3 && std::strlen(label.mirPartNo) <= 3)
            return mainMember ? 3.0 : 2.0;
        return mainMember ? 2.5 : 2.0;
    }
    if (own <= 3)
        return 3.0;
    if (own == 4)
        return mainMember ? 3.0 : 2.5;
    return mainMember ? 2.5 : 2.0;
}

void Text(cad::Handle record, const f3dPoint& at, const char* text, cad::Handle style, double height, double rotation, int h, int v)
{
    cad::Handle id = 0;
    NewText(id, record, at, text, style, height, rotation, h, v);
}

// The part number in the circle at C of radius r: split by a line with the counterpart's number.
void CircleNumbers(cad::Handle record, const SPEC_LABEL_STRU& label, const f3dPoint& c, double r, double s, cad::Handle style)
{
    if (label.mirPartNo[0]) {
        NewLineWithXrec(record, f3dPoint(c.x - r, c.y, c.z), f3dPoint(c.x + r, c.y, c.z));
        // The numbers come from 20-byte fields, so the prefix letter, at most 19 bytes and the
        // terminator take 21 of the 24.
        char text[24];
        std::snprintf(text, sizeof text, "Q%s", label.partNo);
        Text(record, f3dPoint(c.x, c.y + 0.5, 0), text, style, s, 0.0, 1, 1);
        std::snprintf(text, sizeof text, "H%s", label.mirPartNo);
        Text(record, f3dPoint(c.x, c.y - 0.5, 0), text, style, s, 0.0, 1, 3);
    } else {
        Text(record, c, label.partNo, style, s, 0.0, 1, 2);
    }
}

// A leader from where the label was attached to the circle's edge.
void Leader(cad::Handle record, const f3dPoint& from, const f3dPoint& centre, double radius)
{
    // The line stops one radius short of the centre: from (0,0) to a centre at (10,0) with radius
    // 4 it ends at (6,0). When both points coincide there is no direction, and the zero vector
    // avoids a division by zero; the line then has no length.
    f3dPoint u(centre.x - from.x, centre.y - from.y, centre.z - from.z);
    const double length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    u = length > 0 ? f3dPoint(u.x / length, u.y / length, u.z / length) : f3dPoint(0, 0, 0);
    NewLineWithXrec(record, from, Add(centre, u, -radius));
}

// Lets the user place what this label drew, in a window around the box; the anchor follows.
void PlaceByHand(f3dPoint& anchor, double minX, double maxX, double minY, double maxY)
{
    Host({ std::string("zoom"), cad::Point3 { minX, maxY, 0 }, cad::Point3 { maxX, minY, 0 } });
    // DragSelSet works on a plain array, so the anchor is copied in and read back afterwards. The
    // closing zoom "P" returns to the view that was there before the window was zoomed.
    double base[3] = { anchor.x, anchor.y, anchor.z };
    DragSelSet(base, "\n请选择一个合适的标注位置:\n");
    anchor = f3dPoint(base[0], base[1], base[2]);
    Host({ std::string("zoom"), std::string("P") });
}

// Case is ignored, so "a12" and "A12" are one number, both for repeats and for deciding whether a
// counterpart is worth showing.
bool SameNumber(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The grade a size label starts with: none for Q235, else its name, by the one rule of every
// document (SteelGradeOf).
const char* GradePrefix(char material)
{
    const CSteelGrade grade = SteelGradeOf(material);
    return grade.letter == 'S' ? "" : grade.name;
}

// The plate standing where the plate stands in the node's foot, in the foot of the mirror node:
// the feet of mirror legs list their plates in the same order. Null when either node has no foot
// or the plate is not in the node's foot.
CPlankPart* FootCounterpart(CTower& tower, const CNodeLinkRec& own, const CNodeLinkRec& other, uint32_t plate)
{
    CFootPlank* foot = own.footHandle >= kFirstHandle ? tower.Foot.FromHandle(own.footHandle) : nullptr;
    CFootPlank* mirror = other.footHandle >= kFirstHandle ? tower.Foot.FromHandle(other.footHandle) : nullptr;
    // One foot shared by both nodes would give the plate back as its own counterpart, so it counts
    // as having none.
    if (!foot || !mirror || foot == mirror)
        return nullptr;
    // The position is counted from 0: a plate found third gives index 2, and two steps from the
    // mirror foot's first plate reach its match. If the mirror foot's list is shorter, q runs out
    // and null is returned.
    int index = 0;
    CPlankPart* p = foot->GetFirstPlank();
    while (p && p->handle != plate) {
        p = foot->GetNextPlank();
        ++index;
    }
    if (!p)
        return nullptr;
    CPlankPart* q = mirror->GetFirstPlank();
    for (int i = 0; q && i < index; ++i)
        q = mirror->GetNextPlank();
    return q;
}

} // namespace

void CopyLabelText(char* field, size_t size, const char* text)
{
    if (!field || size == 0)
        return;
    // A null text is copied as an empty one. The scan is bounded, so a very long text is not read
    // to its end just to be cut.
    const std::string_view view = text ? std::string_view(text, strnlen(text, size * 4)) : std::string_view();
    // One byte is kept for the terminator. In a 20-byte field a three-byte character starting at
    // offset 17 would need offset 19, so the text is cut to 17 bytes.
    const size_t length = Utf8CharBoundary(view, size - 1);
    if (length > 0)
        std::memcpy(field, view.data(), length);
    field[length] = '\0';
}

SPEC_LABEL_STRU* CPartSpecLabelList::GetFirst()
{
    // The list has a single cursor, so two walks cannot be nested: starting a second one moves the
    // first.
    m_cursor = 0;
    return m_labels.empty() ? nullptr : &m_labels[0];
}

SPEC_LABEL_STRU* CPartSpecLabelList::GetNext()
{
    // Adding 1 to the cursor, rather than taking 1 from the size, keeps the test right for an
    // empty list, where the unsigned size would wrap. At the end the cursor stays put, so further
    // calls also return null.
    if (m_cursor + 1 >= m_labels.size())
        return nullptr;
    return &m_labels[++m_cursor];
}

SPEC_LABEL_STRU& CPartSpecLabelList::Append(const char* partNo)
{
    // The number is cut to the field's size before the comparison, so that it is matched in the
    // same form as the stored ones. The test ignores the kind, and it runs before the new label
    // joins the list, so that a label is not compared with itself.
    char number[20];
    CopyLabelText(number, sizeof number, partNo);
    const bool repeat = std::any_of(m_labels.begin(), m_labels.end(), [&](const SPEC_LABEL_STRU& l) { return SameNumber(l.partNo, number); });
    SPEC_LABEL_STRU& label = m_labels.emplace_back();
    label.repeat = repeat ? 1 : 0;
    std::memcpy(label.partNo, number, sizeof number);
    return label;
}

SPEC_LABEL_STRU* CPartSpecLabelList::AddJgLabel(CJgPart* angle, const f3dPoint& anchor, double rotation)
{
    if (!angle)
        return nullptr;
    SPEC_LABEL_STRU& label = Append(angle->partNo);
    label.rotation = rotation;
    label.kind = 1;
    label.handle = angle->handle;
    // An angle 100 wide and 8 thick gives "L100X8", with the grade's name in front unless it is
    // Q235. Both numbers are rounded to whole ones.
    std::snprintf(label.sizeText, sizeof label.sizeText, "%sL%.0fX%.0f", GradePrefix(angle->material), angle->GetWidth(),
        angle->GetThick());
    label.anchor = anchor;
    // Mode 0 asks for mirror type 2 and mode 1 for type 1; in mode 2 mirPartNo stays empty, which
    // later makes the circle undivided.
    if (m_symMode == 0 || m_symMode == 1)
        if (CJgPart* mirror = angle->GetMirJg(m_symMode == 0 ? 2 : 1); mirror && !SameNumber(mirror->partNo, angle->partNo))
            CopyLabelText(label.mirPartNo, sizeof label.mirPartNo, mirror->partNo);
    double length = AngleSize(*angle).length;
    // A segment of a bent angle is labelled with the whole bent angle's length; a segment whose
    // bent angle is gone keeps its own.
    if ((angle->classFlags & JG_CLASS_SEGMENT) && angle->bentJgHandle > 0x20)
        if (CHuoQuJgPart* bent = PluginTower().HuoQuJg.FromHandle(angle->bentJgHandle))
            length = BentAngleSize(*bent).length;
    std::snprintf(label.lengthText, sizeof label.lengthText, "%.0f", length);
    return &label;
}

SPEC_LABEL_STRU* CPartSpecLabelList::AddPlankLabel(CPlankPart* plate, const f3dPoint& anchor)
{
    if (!plate)
        return nullptr;
    SPEC_LABEL_STRU& label = Append(plate->partNo);
    label.kind = 3;
    label.handle = plate->handle;
    // The thickness is cut to a whole number: 12 gives "-12", or "Q345-12" for a Q345 plate.
    std::snprintf(label.sizeText, sizeof label.sizeText, "%s-%d", GradePrefix(plate->material), int(plate->thick));
    label.anchor = anchor;
    CTower& tower = PluginTower();
    CNode* node = tower.Node.FromHandle(plate->datumNodeHandle);
    // The label is already complete here, so each early return below leaves a valid one that
    // merely has no counterpart.
    if (!node || m_symMode == 2)
        return &label;
    CNode* mirror = node->GetMirNode(m_symMode == 0 ? 2 : 1);
    if (!mirror)
        return &label;
    const CNodeLinkRec* own = node->GetCurModuleRec();
    const CNodeLinkRec* other = mirror->GetCurModuleRec();
    CPlankPart* counterpart = nullptr;
    // A plate in one of the node's three slots is matched with the same slot of the mirror node.
    // Slot 3 means it was in none of them, and the match is then looked for by its position in the
    // foot.
    int slot = 0;
    while (slot < 3 && own->plankHandle[slot] != plate->handle)
        ++slot;
    if (slot < 3)
        counterpart = tower.Plank.FromHandle(other->plankHandle[slot]);
    else
        counterpart = FootCounterpart(tower, *own, *other, plate->handle);
    if (counterpart && !SameNumber(counterpart->partNo, plate->partNo))
        CopyLabelText(label.mirPartNo, sizeof label.mirPartNo, counterpart->partNo);
    return &label;
}

void CPartSpecLabelList::PlaceLabels(cad::Handle record, bool drawLeader)
{
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", g_sysSetPara.PartGuigeTextSize);
    // Labels are drawn one by one, so the earlier ones are already in the drawing when a later one
    // looks for its spot.
    for (SPEC_LABEL_STRU& label : m_labels) {
        if (label.kind == 1)
            PlaceJgLabel(record, label, drawLeader, style);
        else if (label.kind == 3)
            PlacePlankLabel(record, label, drawLeader, style);
    }
}

// Works in the label's own axes: d along the reading direction, n at a right angle to it. The
// circle of radius h touches the anchor and the size text follows it along d. A spot is searched
// first, then everything is drawn from the resulting anchor, and only a label without a free spot
// goes to the user.
void CPartSpecLabelList::PlaceJgLabel(cad::Handle record, SPEC_LABEL_STRU& label, bool drawLeader, cad::Handle style)
{
    CJgPart* angle = PluginTower().Jg.FromHandle(label.handle);
    // An angle no longer found by its handle is drawn in the smaller style.
    const bool mainMember = angle && angle->GetLayerChar(1)[0] == 'Z';
    const double h = mainMember ? 6.0 : 4.0;
    const double s = NumberHeight(label, mainMember);
    const double textSize = g_sysSetPara.PartGuigeTextSize;
    // Estimates 0.75 of the text size per character, plus the circle's radius and a gap. "L100X8"
    // at size 4 beside a circle of radius 6 gives 6 * 4 * 0.75 + 6.2 = 24.2.
    const double width = double(std::strlen(label.sizeText)) * textSize * 0.75 + h + 0.2;
    const f3dPoint d = Dir(label.rotation), n = Dir(label.rotation + cad::kPi / 2);
    // A copy, taken before the search is given label.anchor, so that the leader still starts at
    // the part if the anchor moves.
    const f3dPoint a0 = label.anchor;
    const f3dPoint c0 = Add(a0, d, -h), c1 = Add(a0, d, width);
    const f3dPoint corners[4] = { c0, c1, Add(c1, n, 2 * h), Add(c0, n, 2 * h) };
    const bool free = FindFreeLabelPos(label.anchor, corners) == 0;
    // Emptied before drawing, so that nothing left from an earlier label is in the set when the
    // drag starts.
    if (!free)
        g_entSelSet.Reset();
    const f3dPoint& a = label.anchor;
    const f3dPoint c = Add(a, n, h);
    NewCircleWithXrec(record, c, h);
    // With the anchor unmoved the circle's edge passes through a0, and the leader has no length.
    if (drawLeader)
        Leader(record, a0, c, h);
    if (mainMember)
        NewCircleWithXrec(record, c, h - 0.5);
    CircleNumbers(record, label, c, h, s, style);
    // Size and length are written only at the first label of a number; repeats show just the
    // circle.
    if (!label.repeat) {
        const f3dPoint t1 = Add(c, d, h + 0.2), t2 = Add(t1, d, width - h);
        const f3dPoint m((t1.x + t2.x) / 2, (t1.y + t2.y) / 2, (t1.z + t2.z) / 2);
        if (g_sysSetPara.DimStruJgLen) {
            NewLineWithXrec(record, t1, t2);
            Text(record, Add(m, n, 0.5), label.sizeText, style, textSize, label.rotation, 1, 1);
            Text(record, Add(m, n, -0.5), label.lengthText, style, textSize, label.rotation, 1, 3);
        } else {
            Text(record, Add(m, n, 0.5), label.sizeText, style, textSize, label.rotation, 1, 2);
        }
    }
    if (free)
        return;
    const f3dPoint box[4] = { Add(a, d, -(h + 20)), Add(a, d, width + 20), Add(c1, n, s + 20), Add(c0, n, s + 20) };
    // The label may be rotated, while the zoom window needs upright corners, so the extremes of
    // the four points are taken.
    double minX = box[0].x, maxX = box[0].x, minY = box[0].y, maxY = box[0].y;
    for (const f3dPoint& p : box) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    PlaceByHand(label.anchor, minX, maxX, minY, maxY);
}

// The circle and the thickness text are placed in two separate searches, each with its own drag
// when no spot is free. The repeat flag is not consulted, so each plate label carries its
// thickness.
void CPartSpecLabelList::PlacePlankLabel(cad::Handle record, SPEC_LABEL_STRU& label, bool drawLeader, cad::Handle style)
{
    const double s = NumberHeight(label, false);
    const f3dPoint a0 = label.anchor;
    const f3dPoint square[4] = { Add(a0, f3dPoint(-4, -4, 0)), Add(a0, f3dPoint(4, -4, 0)), Add(a0, f3dPoint(4, 4, 0)),
        Add(a0, f3dPoint(-4, 4, 0)) };
    const bool free = FindFreeLabelPos(label.anchor, square) == 0;
    if (!free)
        g_entSelSet.Reset();
    // A copy, because PlaceByHand changes label.anchor while the window is still given around the
    // drawn circle.
    const f3dPoint c = label.anchor;
    CircleNumbers(record, label, c, 4.0, s, style);
    NewCircleWithXrec(record, c, 4.0);
    if (drawLeader)
        Leader(record, a0, c, 4.0);
    if (!free)
        PlaceByHand(label.anchor, c.x - 24, c.x + 24, c.y - 24, c.y + 24);
    // Read after a possible drag, so the thickness text starts from where the circle ended up.
    const f3dPoint& a = label.anchor;
    // 3.2 to the right and up is about 4.5 from the centre, which puts the text's middle just
    // outside the radius of 4.
    f3dPoint p(a.x + 3.2, a.y + 3.2, a.z);
    const double w = double(std::strlen(label.sizeText)) * g_sysSetPara.PartGuigeTextSize * 0.75;
    const f3dPoint rect[4] = { Add(p, f3dPoint(-w / 2, -s / 2, 0)), Add(p, f3dPoint(w / 2, -s / 2, 0)), Add(p, f3dPoint(w / 2, s / 2, 0)),
        Add(p, f3dPoint(-w / 2, s / 2, 0)) };
    if (FindFreeLabelPos(p, rect) == 0) {
        Text(record, p, label.sizeText, style, s, 0.0, 1, 2);
        return;
    }
    // Emptied again so that the second drag does not start with the circle's selection.
    g_entSelSet.Reset();
    Text(record, p, label.sizeText, style, s, 0.0, 1, 2);
    Host({ std::string("zoom"), cad::Point3 { p.x - 20, p.y + 40, 0 }, cad::Point3 { p.x + 20, p.y - 40, 0 } });
    // The dragged position is not written back: label.anchor remains the circle's centre.
    double base[3] = { a.x, a.y, a.z };
    DragSelSet(base, "\n请选择一个合适的标注位置:\n");
    Host({ std::string("zoom"), std::string("P") });
}
