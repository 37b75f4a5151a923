// A detailer's check of a designed tower, as done before fabrication: every bolt lies inside each
// part it passes (on a bent plate, inside the face its axis is square to, that face unfolded about
// its bend line into face 1's plane), at the end and edge distances of the bolt spacing table, its
// grip is the thicknesses it passes (with its washers), the parts and the washers where they are
// stored to stand do not overlap along it, two bolts of one part stand at least the single-row
// spacing apart, every plate outline is a simple polygon, and every node plate is bolted to its
// datum angle. Findings are plain lines naming the parts by handle.
#pragma once

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace detailcheck {

inline std::string Line(const char* format, uint32_t bolt, uint32_t part, double value = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, bolt, part, value);
    return text;
}

inline bool Holds(CLsRefList* list, const CLsPart* bolt)
{
    if (!list)
        return false;
    for (CLsRef& ref : *list)
        if (ref.GetLsPtr() == bolt)
            return true;
    return false;
}

// Where along the bolt's axis (from its base point) a slab of material between two parallel
// planes lies: the planes through `face` with normal `n`, from 0 to -depth along n.
struct Span {
    double lo = 0, hi = 0;
    uint32_t part = 0;
};

inline bool SlabOnAxis(const CLsPart& bolt, const f3dPoint& face, const f3dPoint& n, double depth, Span& out)
{
    const f3dPoint axis = bolt.workNorm;
    const double c = axis * n;
    if (std::fabs(c) < 1e-6)
        return false;
    const double s0 = ((face - bolt.basePos) * n) / c;
    const double s1 = ((face - n * depth - bolt.basePos) * n) / c;
    out.lo = std::min(s0, s1);
    out.hi = std::max(s0, s1);
    return true;
}

// Distance of a point to a segment in the plane.
inline double EdgeDistance(double x, double y, const f3dPoint& a, const f3dPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 1e-12 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + dx * t), y - (a.y + dy * t));
}

inline bool InsidePolygon(double x, double y, const std::vector<f3dPoint>& poly)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const f3dPoint& a = poly[i];
        const f3dPoint& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

inline void CheckOnAngle(const CLsPart& bolt, CJgPart& jg, const LsSpace* space, std::vector<std::string>& out, Span& span)
{
    const uint32_t b = bolt.handle, h = jg.handle;
    const f3dPoint nx = jg.GetWingNormX(), ny = jg.GetWingNormY();
    const bool onX = std::fabs(bolt.workNorm * nx) > 0.999;
    const bool onY = std::fabs(bolt.workNorm * ny) > 0.999;
    if (!onX && !onY) {
        out.push_back(Line("bolt 0x%X: its axis is square to no leg of angle 0x%X", b, h));
        return;
    }
    const f3dPoint n = onX ? nx : ny;
    const f3dPoint legDir = onX ? jg.GetWingVecX() : jg.GetWingVecY();
    const f3dPoint ridge0 = jg.GetStartPos();
    SlabOnAxis(bolt, ridge0, n, jg.GetThick(), span);
    span.part = h;
    // Where the axis meets the leg's outer face, in the angle's length and width.
    const f3dPoint q = bolt.basePos + bolt.workNorm * (((ridge0 - bolt.basePos) * n) / (bolt.workNorm * n));
    f3dPoint u = jg.GetEndPos() - ridge0;
    const double len = u.mod();
    u = u * (1 / len);
    const double along = (q - ridge0) * u + jg.startOddment;
    const double total = len + jg.startOddment + jg.endOddment;
    const double across = (q - ridge0) * legDir;
    const double hole = bolt.diameter + bolt.holeDIncrement;
    if (along < 0 || along > total || across < jg.GetThick() + hole / 2 - 0.5 || across > jg.GetWidth() - hole / 2) {
        char text[200];
        std::snprintf(text, sizeof text, "bolt 0x%X: off angle 0x%X (%.1f along of %.1f, %.1f across the leg)", b, h, along,
            total, across);
        out.push_back(text);
        return;
    }
    if (!space)
        return;
    if (std::min(along, total - along) < space->endSpace - 1)
        out.push_back(Line("bolt 0x%X: %.1f from an end of angle 0x%X", b, h, std::min(along, total - along)));
    if (jg.GetWidth() - across < space->rollingEdgeSpace - 1)
        out.push_back(Line("bolt 0x%X: %.1f from the leg edge of angle 0x%X", b, h, jg.GetWidth() - across));
}

// The outline of one face of a bent plate in the unfolded plane: its own vertices and those on its
// bend lines, in outline order (face 1 holds both bend lines). A plate of one face is all face 1.
// Where the outline of a three-face plate passes from face 3 straight on to face 2 (bendPoint
// given), the faces meet only at the bend point, where both bend lines cross: it is a corner of
// every face there, as the plate's own bolt edge-space check takes it.
inline std::vector<f3dPoint> FaceOutline(
    const std::vector<f3dPoint>& outline, int face, int faceCount, const f3dPoint* bendPoint = nullptr)
{
    if (faceCount < 2)
        return outline;
    std::vector<f3dPoint> part;
    bool inserted = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        const f3dPoint& v = outline[i];
        const int f = v.feature;
        const bool on = face == 1 ? (f <= 1 || f == 12 || f == 13) : (f == face || f == 10 + face);
        if (on)
            part.push_back(v);
        if (faceCount == 3 && bendPoint && !inserted && f == 3 && outline[(i + 1) % outline.size()].feature == 2) {
            part.push_back(*bendPoint);
            inserted = true;
        }
    }
    return part;
}

// The face of a plate a bolt passes: the one its axis is square to (0 for none). A plate bent by
// a degree or two at a slope change has faces that are all nearly square to the bolt: the one
// nearest square is taken.
inline int FaceOfBolt(const CPlankPart& plate, const CLsPart& bolt)
{
    int face = 0;
    double best = 0.999;
    for (int k = 1; k <= plate.faceCount; ++k) {
        const f3dPoint n = k == 1 ? plate.ucs.axis_z : plate.Bends().huoQuNorm[k - 2];
        const double square = std::fabs(bolt.workNorm * n);
        if (square >= best) {
            best = square;
            face = k;
        }
    }
    return face;
}

inline void CheckOnPlate(const CLsPart& bolt, CPlankPart& plate, const LsSpace* space, std::vector<std::string>& out, Span& span)
{
    const uint32_t b = bolt.handle, h = plate.handle;
    std::vector<f3dPoint> outline;
    for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i)
        outline.push_back(plate.vertexList[i]);
    if (outline.size() < 3) {
        out.push_back(Line("bolt 0x%X: plate 0x%X has no outline", b, h));
        return;
    }
    const UCS_STRU& ucs = plate.ucs;
    span.part = h;
    // The face the bolt passes: the one its axis is square to.
    const int face = FaceOfBolt(plate, bolt);
    if (face == 0) {
        out.push_back(Line("bolt 0x%X: its axis is square to no face of plate 0x%X", b, h));
        span.lo = span.hi = -1;
        return;
    }
    const double z0 = outline.front().z;
    f3dPoint q;
    if (face == 1) {
        SlabOnAxis(bolt, ucs.origin + ucs.axis_z * (z0 + plate.GetThick()), ucs.axis_z, plate.GetThick(), span);
        q = bolt.basePos + bolt.workNorm * (((ucs.origin - bolt.basePos) * ucs.axis_z) / (bolt.workNorm * ucs.axis_z));
    } else {
        // A bent face: the plate's material lies on the face's plane through its bend line as
        // face 1's lies on its own; the place where the axis meets that plane is turned about the
        // bend line into the plane of face 1.
        const f3dPoint n = plate.Bends().huoQuNorm[face - 2];
        f3dPoint b0 = plate.Bends().huoQuLine[face - 2].startPt;
        b0.z = 0;
        coord_trans(b0, ucs, 1);
        // (A folded plate's faces stand apart from its front face: their grip is not placed.)
        if (plate.designType == 5)
            span.lo = span.hi = -1;
        else
            SlabOnAxis(bolt, b0 + n * (z0 + plate.GetThick()), n, plate.GetThick(), span);
        q = bolt.basePos + bolt.workNorm * (((b0 - bolt.basePos) * n) / (bolt.workNorm * n));
        f3dPoint axis = n ^ ucs.axis_z;
        if (normalize(axis) != 0)
            rotate_point_around_axis(q, cal_angle_of_2vec(n, ucs.axis_z), b0, b0 + axis);
    }
    const f3dPoint d = q - ucs.origin;
    const double x = d * ucs.axis_x, y = d * ucs.axis_y;
    f3dPoint bendPoint = plate.Bends().huoQuPoint;
    bendPoint.z = 0;
    const bool folded = plate.designType == 5;
    if (!InsidePolygon(x, y, FaceOutline(outline, face, plate.faceCount, folded ? nullptr : &bendPoint))) {
        if (plate.faceCount < 2) {
            out.push_back(Line("bolt 0x%X: outside the outline of plate 0x%X", b, h));
        } else {
            char text[200];
            std::snprintf(text, sizeof text, "bolt 0x%X: outside face %d of plate 0x%X", b, face, h);
            out.push_back(text);
        }
        return;
    }
    double nearest = 1e9;
    for (size_t i = 0; i < outline.size(); ++i)
        nearest = std::min(nearest, EdgeDistance(x, y, outline[i], outline[(i + 1) % outline.size()]));
    if (space && nearest < space->cutEdgeSpace - 1)
        out.push_back(Line("bolt 0x%X: %.1f from the edge of plate 0x%X", b, h, nearest));
}

// Whether the segments a-b and c-d of the plane cross or touch.
inline bool SegmentsMeet(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c, const f3dPoint& d)
{
    auto side = [](const f3dPoint& p, const f3dPoint& q, const f3dPoint& r) {
        const double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return std::fabs(v) < 1e-9 ? 0 : v > 0 ? 1 : -1;
    };
    auto within = [](const f3dPoint& p, const f3dPoint& q, const f3dPoint& r) {
        return std::min(p.x, q.x) - 1e-9 <= r.x && r.x <= std::max(p.x, q.x) + 1e-9 && std::min(p.y, q.y) - 1e-9 <= r.y
            && r.y <= std::max(p.y, q.y) + 1e-9;
    };
    const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return true;
    return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) || (s3 == 0 && within(c, d, a))
        || (s4 == 0 && within(c, d, b));
}

// The first pair of edges of a closed outline that are not neighbours and meet; -1 when the outline
// is a simple polygon. Two vertices on one place count as a meeting.
inline std::pair<int, int> OutlineCrossing(const std::vector<f3dPoint>& v)
{
    const int n = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) {
                if (std::hypot(v[i].x - v[j].x, v[i].y - v[j].y) < 1e-6)
                    return { i, j };
                continue;
            }
            if (SegmentsMeet(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n]))
                return { i, j };
        }
    return { -1, -1 };
}

// Where a bolt's axis crosses a part, and the axis direction; the pairs of one part are compared.
struct Hole {
    const CLsPart* bolt;
    f3dPoint axis;
};

// Two bolts of one part on parallel axes stand at least the single-row spacing of the larger one
// apart.
inline void CheckSpacing(uint32_t part, const std::vector<Hole>& holes, std::vector<std::string>& out)
{
    for (size_t i = 0; i < holes.size(); ++i)
        for (size_t j = i + 1; j < holes.size(); ++j) {
            const CLsPart& a = *holes[i].bolt;
            const CLsPart& b = *holes[j].bolt;
            if (&a == &b || std::fabs(a.workNorm * b.workNorm) < 0.999)
                continue;
            f3dPoint d = b.basePos - a.basePos;
            // Bolts one beyond the other along their axes pass different faces of a folded plate:
            // they share no hole plane.
            if (std::fabs(d * a.workNorm) > std::max(a.throughThick, b.throughThick) + 1)
                continue;
            d = d - a.workNorm * (d * a.workNorm);
            LsSpace space {};
            if (!GetLsSpace(space, std::max(a.diameter, b.diameter)))
                continue;
            if (d.mod() < space.singleRowSpace - 1) {
                char text[200];
                std::snprintf(text, sizeof text, "bolts 0x%X and 0x%X: %.1f apart in part 0x%X", a.handle, b.handle,
                    d.mod(), part);
                out.push_back(text);
            }
        }
}

// The span of a bolt's washers among the parts it passes.
constexpr uint32_t kWashers = 1;

// The washers of a bolt, in mm.
inline double WasherThickness(const CLsPart& bolt)
{
    return bolt.gasket.gasketType == 0 && bolt.gasket.count > 0 ? double(bolt.gasket.count) * bolt.gasket.thick : 0;
}

// The findings of the check; empty when a detailer would pass the tower.
inline std::vector<std::string> Check(CTower& tower)
{
    std::vector<std::string> out;
    for (CPlankPart& plate : tower.Plank) {
        std::vector<f3dPoint> outline;
        for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i)
            outline.push_back(plate.vertexList[i]);
        const auto [i, j] = OutlineCrossing(outline);
        if (i >= 0) {
            char text[200];
            std::snprintf(text, sizeof text, "plate 0x%X: its outline meets itself at edges %d and %d", plate.handle, i, j);
            out.push_back(text);
        }
    }
    for (CJgPart& jg : tower.Jg) {
        std::vector<Hole> holes;
        if (jg.lsRefList)
            for (CLsRef& ref : *jg.lsRefList)
                if (const CLsPart* bolt = ref.GetLsPtr())
                    holes.push_back({ bolt, bolt->workNorm });
        CheckSpacing(jg.handle, holes, out);
    }
    for (CPlankPart& plate : tower.Plank) {
        std::vector<Hole> holes;
        if (plate.lsRefList)
            for (CLsRef& ref : *plate.lsRefList)
                if (const CLsPart* bolt = ref.GetLsPtr())
                    holes.push_back({ bolt, bolt->workNorm });
        CheckSpacing(plate.handle, holes, out);
    }
    for (CLsPart& bolt : tower.Ls) {
        LsSpace space {};
        const LsSpace* table = GetLsSpace(space, bolt.diameter) ? &space : nullptr;
        std::vector<Span> spans;
        double thick = 0;
        for (CJgPart& jg : tower.Jg) {
            if (!Holds(jg.lsRefList, &bolt))
                continue;
            Span span;
            CheckOnAngle(bolt, jg, table, out, span);
            spans.push_back(span);
            thick += jg.GetThick();
        }
        for (CPlankPart& plate : tower.Plank) {
            // A single-bolt connection's record (design type 6) is no plate: nothing is cut.
            if (plate.designType == 6 || !Holds(plate.lsRefList, &bolt))
                continue;
            Span span;
            CheckOnPlate(bolt, plate, table, out, span);
            spans.push_back(span);
            thick += plate.GetThick();
        }
        if (spans.empty()) {
            out.push_back(Line("bolt 0x%X: in no part", bolt.handle, 0));
            continue;
        }
        // An anchor bolt is set in the foundation through the base plate: no grip of its own.
        if (bolt.footAnchor)
            continue;
        const double washers = WasherThickness(bolt);
        if (std::fabs(bolt.throughThick - thick) > 0.5 && std::fabs(bolt.throughThick - thick - washers) > 0.5) {
            char text[200];
            std::snprintf(text, sizeof text, "bolt 0x%X: grip %.1f, the parts it passes %.1f thick (%.1f of washers)",
                bolt.handle, bolt.throughThick, thick, washers);
            out.push_back(text);
        }
        // The parts lie along the grip one after the other, the washers where they stand among them.
        std::erase_if(spans, [](const Span& s) { return s.part == 0 || (s.lo == -1 && s.hi == -1); });
        if (washers > 0)
            spans.push_back({ bolt.gasket.offset, bolt.gasket.offset + washers, kWashers });
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
        for (size_t i = 0; i < spans.size(); ++i) {
            if (spans[i].lo < -1 || spans[i].hi > bolt.throughThick + 1)
                out.push_back(Line(spans[i].part == kWashers ? "bolt 0x%X: its washers (0x%X) lie %.1f off its grip"
                                                             : "bolt 0x%X: part 0x%X lies %.1f off its grip",
                    bolt.handle, spans[i].part,
                    spans[i].lo < -1 ? -spans[i].lo : spans[i].hi - bolt.throughThick));
            if (i > 0 && spans[i].lo < spans[i - 1].hi - 0.5)
                out.push_back(Line(spans[i].part == kWashers || spans[i - 1].part == kWashers
                        ? "bolt 0x%X: its washers and part 0x%X overlap by %.1f"
                        : "bolt 0x%X: part 0x%X overlaps the part before it by %.1f",
                    bolt.handle, spans[i].part == kWashers ? spans[i - 1].part : spans[i].part,
                    spans[i - 1].hi - spans[i].lo));
        }
    }
    // Every angle of a combined member is cut as long as the member: each of its ends reaches as
    // far beyond (or stops as short of) the member's end node as the member's own, at a node with
    // a bent plate too.
    for (CGroupJgPart& group : tower.GroupJg)
        for (int slot = 1; slot <= 4; ++slot)
            if (CJgPart* sub = group.SonJg(slot)) {
                const double offStart = sub->startOddment - group.startOddment;
                const double offEnd = sub->endOddment - group.endOddment;
                if (std::fabs(offStart) > 0.5)
                    out.push_back(Line("combined angle 0x%X: its angle 0x%X starts %+.1f beyond the member's start", group.handle, sub->handle, offStart));
                if (std::fabs(offEnd) > 0.5)
                    out.push_back(Line("combined angle 0x%X: its angle 0x%X ends %+.1f beyond the member's end", group.handle, sub->handle, offEnd));
            }
    for (CPlankPart& plate : tower.Plank) {
        if (plate.designType != 0 || plate.datumJgHandle <= 0x20)
            continue;
        // A combined datum angle is bolted through its sub-angles.
        std::vector<CJgPart*> datums;
        if (CJgPart* datum = tower.Jg.FromHandle(plate.datumJgHandle))
            datums.push_back(datum);
        else if (CGroupJgPart* group = tower.GroupJg.FromHandle(plate.datumJgHandle))
            for (int slot = 1; slot <= 4; ++slot)
                if (CJgPart* sub = group->SonJg(slot))
                    datums.push_back(sub);
        bool bolted = false;
        if (plate.lsRefList)
            for (CJgPart* datum : datums)
                for (CLsRef& ref : *plate.lsRefList)
                    bolted = bolted || Holds(datum->lsRefList, ref.GetLsPtr());
        if (!bolted)
            out.push_back(Line("plate 0x%X: not bolted to its datum angle 0x%X", plate.handle, plate.datumJgHandle));
    }
    return out;
}

// Where a point of a bent plate's face lies in the plane of face 1 (a point of face 2 or 3 turned
// with its face about the bend line), in plate coordinates with z 0; a point off the face's plane
// is taken along the normal `along` onto it.
inline f3dPoint Unfolded(const CPlankPart& plate, f3dPoint p, const f3dPoint& along, int face)
{
    const UCS_STRU& ucs = plate.ucs;
    if (face <= 1) {
        p = p + along * (((ucs.origin - p) * ucs.axis_z) / (along * ucs.axis_z));
    } else {
        const f3dPoint n = plate.Bends().huoQuNorm[face - 2];
        f3dPoint b0 = plate.Bends().huoQuLine[face - 2].startPt;
        b0.z = 0;
        coord_trans(b0, ucs, 1);
        p = p + along * (((b0 - p) * n) / (along * n));
        f3dPoint axis = n ^ ucs.axis_z;
        if (normalize(axis) != 0)
            rotate_point_around_axis(p, cal_angle_of_2vec(n, ucs.axis_z), b0, b0 + axis);
    }
    coord_trans(p, ucs, 0);
    p.z = 0;
    return p;
}


// Plates a bolt runs through without being held by them: a plate with a face square to the bolt,
// lying against the bolt's grip (within the plate's thickness of either end of it), whose outline,
// widened by the hole's radius, the axis meets on that face. A bolt drilled there goes through the
// plate, which it does not list, so its grip and the plate's holes are wrong.
inline std::vector<std::string> PlatesPassedUnheld(CTower& tower)
{
    std::vector<std::string> out;
    for (CLsPart& bolt : tower.Ls) {
        for (CPlankPart& plate : tower.Plank) {
            if (plate.designType == 6 || Holds(plate.lsRefList, &bolt) || plate.vertexList.GetNodeNum() < 3)
                continue;
            const int face = FaceOfBolt(plate, bolt);
            if (face == 0)
                continue;
            std::vector<f3dPoint> outline;
            for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i)
                outline.push_back(plate.vertexList[i]);
            const double z0 = outline.front().z;
            const UCS_STRU& ucs = plate.ucs;
            f3dPoint n = ucs.axis_z, b0 = ucs.origin;
            if (face > 1) {
                n = plate.Bends().huoQuNorm[face - 2];
                b0 = plate.Bends().huoQuLine[face - 2].startPt;
                b0.z = 0;
                coord_trans(b0, ucs, 1);
            }
            Span span;
            if (!SlabOnAxis(bolt, b0 + n * (z0 + plate.GetThick()), n, plate.GetThick(), span))
                continue;
            const double t = plate.GetThick();
            if (span.hi < -t - 1 || span.lo > bolt.throughThick + t + 1)
                continue;
            const f3dPoint q = Unfolded(plate, bolt.basePos, bolt.workNorm, face);
            f3dPoint bendPoint = plate.Bends().huoQuPoint;
            bendPoint.z = 0;
            const std::vector<f3dPoint> own = FaceOutline(outline, face, plate.faceCount, plate.designType == 5 ? nullptr : &bendPoint);
            if (own.size() < 3)
                continue;
            double nearest = 1e9;
            for (size_t i = 0; i < own.size(); ++i)
                nearest = std::min(nearest, EdgeDistance(q.x, q.y, own[i], own[(i + 1) % own.size()]));
            const double radius = (bolt.diameter + bolt.holeDIncrement) / 2;
            if (InsidePolygon(q.x, q.y, own) || nearest < radius) {
                char text[200];
                std::snprintf(text, sizeof text, "bolt 0x%X: runs through face %d of plate 0x%X, which does not hold it",
                    bolt.handle, face, plate.handle);
                out.push_back(text);
            }
        }
    }
    return out;
}

// A bent node plate as a detailer checks its bends: about each bend line (between face 1 and face
// 2, or face 3 for the second line) every bolt of the two faces lies on its own face's side, at
// least the cut-edge distance of its diameter from the line; the legs of the angles it joins, from
// an end at the plate past their bolts by the end distance, lie on the side of the face their bolts
// pass (but for the pieces of a bent angle, whose legs run on through the bend of the angle: their
// square-cut ends at the bend are no ends of the leg); every outline corner labelled with one of
// the two faces lies on that face's side. A face's side is the one its bolts lie on, as most of
// them do.
inline std::vector<std::string> BendFindings(CTower& tower, CPlankPart& plate)
{
    std::vector<std::string> out;
    if (plate.faceCount < 2 || plate.designType != 0 || !plate.lsRefList)
        return out;
    struct Bolt {
        const CLsPart* bolt;
        int face;
        f3dPoint q;
    };
    std::vector<Bolt> bolts;
    for (CLsRef& ref : *plate.lsRefList)
        if (const CLsPart* bolt = ref.GetLsPtr())
            if (const int face = FaceOfBolt(plate, *bolt))
                bolts.push_back({ bolt, face, Unfolded(plate, bolt->basePos, bolt->workNorm, face) });
    for (int line = 0; line < plate.faceCount - 1; ++line) {
        const int bent = line + 2;
        f3dPoint a = plate.Bends().huoQuLine[line].startPt, b = plate.Bends().huoQuLine[line].endPt;
        f3dPoint u(b.x - a.x, b.y - a.y, 0);
        if (normalize(u) == 0)
            continue;
        // Signed distance in the unfolded plane, positive on face 1's side once `side` is known.
        auto across = [&](const f3dPoint& q) { return u.x * (q.y - a.y) - u.y * (q.x - a.x); };
        double vote = 0;
        for (const Bolt& x : bolts)
            vote += x.face == 1 ? across(x.q) : x.face == bent ? -across(x.q) : 0;
        const double side = vote >= 0 ? 1 : -1;
        auto fromLine = [&](const f3dPoint& q, int face) { return across(q) * side * (face == 1 ? 1 : -1); };
        char text[240];
        for (const Bolt& x : bolts) {
            if (x.face != 1 && x.face != bent)
                continue;
            LsSpace space {};
            if (!GetLsSpace(space, x.bolt->diameter))
                continue;
            const double d = fromLine(x.q, x.face);
            if (d < space.cutEdgeSpace - 1) {
                std::snprintf(text, sizeof text, "bolt 0x%X of face %d: %.1f from bend line %d of plate 0x%X (%d needed)",
                    x.bolt->handle, x.face, d, line + 1, plate.handle, space.cutEdgeSpace);
                out.push_back(text);
            }
        }
        for (CJgPart& jg : tower.Jg) {
            if (!jg.lsRefList || (jg.classFlags & JG_CLASS_SEGMENT))
                continue;
            int face = 0;
            double lo = 1e9, hi = -1e9;
            bool onX = true;
            f3dPoint ridge0 = jg.GetStartPos(), dir = jg.GetEndPos() - jg.GetStartPos();
            const double len = dir.mod();
            if (len < 1)
                continue;
            dir = dir * (1 / len);
            int endSpace = 0;
            for (const Bolt& x : bolts) {
                if (!Holds(jg.lsRefList, x.bolt) || (x.face != 1 && x.face != bent))
                    continue;
                face = x.face;
                onX = std::fabs(x.bolt->workNorm * jg.GetWingNormX()) > std::fabs(x.bolt->workNorm * jg.GetWingNormY());
                const double along = (x.bolt->basePos - ridge0) * dir;
                lo = std::min(lo, along);
                hi = std::max(hi, along);
                LsSpace space {};
                if (GetLsSpace(space, x.bolt->diameter))
                    endSpace = std::max(endSpace, space.endSpace);
            }
            if (face == 0)
                continue;
            // An end near the bolts is an end at the plate: the leg lies on it from there.
            const double first = -jg.startOddment, last = len + jg.endOddment;
            lo -= endSpace;
            hi += endSpace;
            if (lo - first < 3.0 * endSpace)
                lo = first;
            if (last - hi < 3.0 * endSpace)
                hi = last;
            lo = std::max(lo, first);
            hi = std::min(hi, last);
            const f3dPoint leg = (onX ? jg.GetWingVecX() : jg.GetWingVecY()) * jg.GetWidth();
            const f3dPoint n = onX ? jg.GetWingNormX() : jg.GetWingNormY();
            for (const f3dPoint& p : { ridge0 + dir * lo, ridge0 + dir * lo + leg, ridge0 + dir * hi, ridge0 + dir * hi + leg }) {
                const double d = fromLine(Unfolded(plate, p, n, face), face);
                if (d < -0.5) {
                    std::snprintf(text, sizeof text, "angle 0x%X of face %d: its leg reaches %.1f over bend line %d of plate 0x%X",
                        jg.handle, face, -d, line + 1, plate.handle);
                    out.push_back(text);
                    break;
                }
            }
        }
        for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i) {
            const f3dPoint& v = plate.vertexList[i];
            const int face = v.feature <= 1 ? 1 : v.feature;
            if (face != 1 && face != bent)
                continue;
            const double d = fromLine(f3dPoint(v.x, v.y, 0), face);
            if (d < -0.5) {
                std::snprintf(text, sizeof text, "outline corner %d (%.1f, %.1f) of plate 0x%X: labelled face %d, %.1f on the other side of bend line %d",
                    i, v.x, v.y, plate.handle, face, -d, line + 1);
                out.push_back(text);
            }
        }
    }
    return out;
}

} // namespace detailcheck
