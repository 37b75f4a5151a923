// Dragging the selection set and the searches over the drawing.
#include "cadplugin/cad/selection_helpers.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/outline_grid.h"
#include "cadplugin/cad/text_boxes.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/containers/polygon_rgn.h"

#include <algorithm>
#include <cmath>

namespace {

// The drag's state lives for one drag only; drags do not nest.
cad::Point3 g_dragBase;
// DragTransform rewrites this on every call, and DragSelSetPlaced applies it to the set once the
// drag has ended.
cad::Matrix4 g_lastTransform;

// The cursor offset turned by the matrix handed in becomes the translation.
int DragTransform(cad::Point3 cursor, cad::Matrix4& m)
{
    // The offset is measured from the fixed base point and written over the translation in m, so
    // callbacks do not add up.
    const cad::Point3 moved = m.ApplyToVector(cursor - g_dragBase);
    m.m[0][3] = moved.x;
    m.m[1][3] = moved.y;
    m.m[2][3] = moved.z;
    g_lastTransform = m;
    return cad::RTNORM;
}

// A zero-length vector skips the division and gives a default point instead of NaN.
f3dPoint Unit(const f3dPoint& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? f3dPoint(v.x / length, v.y / length, v.z / length) : f3dPoint();
}

double Distance(const f3dPoint& a, const f3dPoint& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

// The bool is dropped here, so a caller that has to tell a cancel from a placement needs
// DragSelSetPlaced.
int DragSelSet(double point[3], const char* prompt)
{
    DragSelSetPlaced(point, prompt);
    return cad::RTNORM;
}

bool DragSelSetPlaced(double point[3], const char* prompt)
{
    cad::Editor& ed = cad::Ed();
    g_dragBase = { point[0], point[1], point[2] };
    g_lastTransform = cad::Matrix4();
    cad::Point3 released;
    const bool placed = ed.Drag(g_entSelSet.Set(), prompt ? prompt : "", g_dragBase, DragTransform, released) == cad::RTNORM;
    if (placed) {
        // The transform of the released point, whatever the last callback saw.
        cad::Matrix4 m;
        DragTransform(released, m);
        ed.TransformSelection(g_entSelSet.Set(), g_lastTransform);
        // The set still holds the same handles but their coordinates have changed, so the outline
        // grid must learn that its cells are out of date.
        g_entSelSet.Moved();
        point[0] = released.x;
        point[1] = released.y;
        point[2] = released.z;
    }
    return placed;
}

void SelectAllOnLayer(cad::SelectionSet& out, const char* layerPattern, bool useLayerFilter)
{
    cad::FilterList filter;
    // With the flag off or a null pattern the filter stays empty and the search is not limited to
    // a layer.
    if (useLayerFilter && layerPattern)
        filter.push_back(cad::DataItem::String(8, layerPattern));
    out.Clear();
    cad::Ed().Select("X", {}, filter, out);
}

int CountEntsInPolygon(const f3dPoint corners[4], const cad::FilterList* filter)
{
    std::vector<cad::Point3> points;
    for (int i = 0; i < 4; ++i)
        points.push_back(ToCadPoint(corners[i]));
    cad::SelectionSet set;
    // A search that does not return RTNORM counts as zero, which FindFreeLabelPos reads as nothing
    // in the way.
    if (cad::Ed().Select("CP", points, filter ? *filter : cad::FilterList(), set) != cad::RTNORM)
        return 0;
    return static_cast<int>(set.Length());
}

// Each line is handled by where its ends lie: wholly inside changes layer, one end inside is cut
// in two, both ends outside is cut in three. The original entity keeps an outside piece. The
// current layer is left at whatever the last cut set.
void SplitOutlineByRegion(cad::Handle record, const std::vector<f3dPoint>& polygon, const char* layerName)
{
    if (polygon.size() < 3)
        return;
    fPolygonRgn region;
    if (!region.CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size())))
        return;
    const size_t n = polygon.size();
    f3dPoint low = polygon[0], high = polygon[0];
    for (const f3dPoint& p : polygon) {
        low = f3dPoint(std::min(low.x, p.x), std::min(low.y, p.y), 0);
        high = f3dPoint(std::max(high.x, p.x), std::max(high.y, p.y), 0);
    }
    cad::Database& db = GetCurDatabase();
    // Only this command's lines (the selection set) near the polygon, in drawing order.
    for (cad::Handle h : OutlineGrid().LinesNear(low, high)) {
        const auto* line = db.GetAs<cad::Line>(h);
        // Pieces that an earlier polygon moved to another layer fail this test and are not cut
        // again.
        if (!line || !cad::MatchesPattern(line->layer, "OUTLINE"))
            continue;
        // The ends are copied because the branches below change the stored line and still need its
        // old ends for the new pieces.
        const f3dPoint s = FromCadPoint(line->start), e = FromCadPoint(line->end);
        if (std::max(s.x, e.x) < low.x || std::min(s.x, e.x) > high.x || std::max(s.y, e.y) < low.y
            || std::min(s.y, e.y) > high.y)
            continue; // clear of the polygon
        f3dLine whole;
        whole.startPt = s;
        whole.endPt = e;
        if (region.LineInRgn(whole) == RGN_LINE_BOTH_INSIDE) {
            SetEntityLayer(*db.OpenAs<cad::Line>(h), layerName);
            continue;
        }
        const bool sInside = region.PtInRgn(s) == RGN_PT_INSIDE;
        const bool eInside = region.PtInRgn(e) == RGN_PT_INSIDE;
        std::vector<f3dPoint> kept;
        for (size_t k = 0; k < n; ++k) {
            f3dPoint p;
            if (Int3dll(s, e, polygon[k], polygon[(k + 1) % n], p) > 0)
                kept.push_back(p);
        }
        auto farthestFrom = [&](const f3dPoint& from, f3dPoint& out) {
            // Strictly farther than the best so far, from 0 up: a point at the end itself never counts.
            double best = 0.0;
            for (const f3dPoint& p : kept)
                if (Distance(p, from) > best) {
                    best = Distance(p, from);
                    out = p;
                }
            return best > 0.0;
        };
        f3dPoint p;
        if (sInside) {
            if (!farthestFrom(s, p))
                continue;
            SetCurLayer(layerName);
            db.OpenAs<cad::Line>(h)->start = ToCadPoint(p);
            NewLineWithXrec(record, s, p);
        } else if (eInside) {
            if (!farthestFrom(e, p))
                continue;
            SetCurLayer(layerName);
            db.OpenAs<cad::Line>(h)->end = ToCadPoint(p);
            NewLineWithXrec(record, p, e);
        } else {
            if (kept.size() < 2)
                continue;
            const f3dPoint dir(e.x - s.x, e.y - s.y, e.z - s.z);
            auto along = [&](const f3dPoint& q) { return (q.x - s.x) * dir.x + (q.y - s.y) * dir.y + (q.z - s.z) * dir.z; };
            f3dPoint a = kept[0], b = kept[1];
            if (along(b) < along(a))
                std::swap(a, b);
            // After the swap a is not beyond b, so a point before a cannot also lie past b and the
            // else is enough.
            for (size_t i = 2; i < kept.size(); ++i) {
                if (along(kept[i]) < along(a))
                    a = kept[i];
                else if (along(kept[i]) > along(b))
                    b = kept[i];
            }
            SetCurLayer(layerName);
            NewLineWithXrec(record, a, b);
            SetCurLayer("OUTLINE");
            NewLineWithXrec(record, b, e);
            db.OpenAs<cad::Line>(h)->end = ToCadPoint(a);
        }
    }
}

// The corners must run round the rectangle, since its sides 0-1 and 1-2 give the search axes.
// Offsets are whole drawing units, up to 20 along each axis. Only mode 1 swaps the axes. The
// anchor changes only when a free offset is found.
int FindFreeLabelPos(f3dPoint& anchor, const f3dPoint corners[4], const cad::FilterList* filter, const int* order,
                     double minDistance, int mode)
{
    const f3dPoint side0(corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z);
    const f3dPoint side1(corners[2].x - corners[1].x, corners[2].y - corners[1].y, corners[2].z - corners[1].z);
    const f3dPoint x = Unit(mode == 1 ? side1 : side0);
    const f3dPoint y = Unit(mode == 1 ? side0 : side1);
    // A crossing polygon catches a text only where it meets the box the host keeps of it, which
    // stands at the text's insertion point whatever its alignment, and misses a text whose box
    // holds the whole polygon: without a filter a place is also taken where it covers a text
    // (or a dimension's text) as painted.
    const std::vector<TEXT_RECT> texts = filter ? std::vector<TEXT_RECT>() : DrawnTextRects(GetCurDatabase());
    // The text list is built once per call because the walk may test up to 440 offsets in four
    // quadrants, 1760 places.
    auto taken = [&](const f3dPoint c[4]) {
        if (CountEntsInPolygon(c, filter) >= 1)
            return true;
        TEXT_RECT area;
        for (int k = 0; k < 4; ++k)
            area[size_t(k)] = ToCadPoint(c[k]);
        return std::any_of(texts.begin(), texts.end(), [&](const TEXT_RECT& text) { return QuadsOverlap(text, area); });
    };
    if (!taken(corners))
        return 0;
    // Candidate offsets in search order.
    std::vector<std::pair<int, int>> walk;
    // Goes by diagonals of equal i + j: for s=2 that is (2,0), (1,1), (0,2). The order follows the
    // sum of the steps, not the true distance.
    if (mode == 0) {
        for (int s = 0; s <= 40; ++s)
            for (int j = 0; j <= 20; ++j)
                if (s - j >= 0 && s - j <= 20)
                    walk.push_back({ s - j, j });
    } else {
        // Here j runs through 0 to 20 before i grows by one, so the search goes the full way along
        // y first.
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j)
                walk.push_back({ i, j });
    }
    // Row 0 is a filler, so the quadrant codes 1 to 4 index the table directly.
    static const int kSigns[5][2] = { { 0, 0 }, { 1, 1 }, { -1, 1 }, { -1, -1 }, { 1, -1 } };
    auto tryOffset = [&](int i, int j, int sx, int sy) {
        const double dx = sx * i, dy = sy * j;
        const f3dPoint shift(x.x * dx + y.x * dy, x.y * dx + y.y * dy, x.z * dx + y.z * dy);
        f3dPoint moved[4];
        for (int k = 0; k < 4; ++k)
            moved[k] = f3dPoint(corners[k].x + shift.x, corners[k].y + shift.y, corners[k].z + shift.z);
        if (taken(moved))
            return false;
        anchor = f3dPoint(anchor.x + shift.x, anchor.y + shift.y, anchor.z + shift.z);
        return true;
    };
    // Compared as squares: with minDistance 5 the offset (3,4) passes at 25 and (3,3) fails at 18.
    // The starting place was tested before this limit applies.
    auto candidate = [&](int i, int j) { return !(i == 0 && j == 0) && double(i) * i + double(j) * j >= minDistance * minDistance; };
    if (order) {
        // A preferred quadrant is searched to its full reach before the next one, so a far place
        // there wins over a near one in a later quadrant.
        for (int q = 0; q < 4; ++q) {
            if (order[q] < 1 || order[q] > 4)
                continue;
            for (auto [i, j] : walk)
                if (candidate(i, j) && tryOffset(i, j, kSigns[order[q]][0], kSigns[order[q]][1]))
                    return 0;
        }
        return 1;
    }
    // Without an order each offset is tried in all four quadrants before the walk moves on.
    for (auto [i, j] : walk)
        if (candidate(i, j))
            for (int q = 1; q <= 4; ++q)
                if (tryOffset(i, j, kSigns[q][0], kSigns[q][1]))
                    return 0;
    return 1;
}
