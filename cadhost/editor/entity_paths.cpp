// The lines each kind of entity is drawn with.
#include "cadhost/editor/entity_paths.h"

#include "cadhost/sdk/cad_drawing.h"

#include <cmath>

namespace cad {

// Turns an entity into polylines in drawing coordinates. EntityPaths starts AddPaths at depth 0,
// which chooses the points by entity type, with arcs and bulged segments going through ArcPath.
// Dimensions and block references recurse into their parts. Each level gathers its own paths
// first, applies the matrix it was given and only then appends them to the caller's list, so
// nested block transforms take effect from the innermost outwards.
Path ArcPath(Point3 centre, double radius, double startDegrees, double endDegrees)
{
    // The sweep is brought into the range above 0 up to 360, always counter-clockwise: 350 to 10
    // gives -340 and then 20, while 0 to 360 gives 0 and then the full circle.
    double sweep = std::fmod(endDegrees - startDegrees, 360.0);
    if (sweep <= 0.0)
        sweep += 360.0;
    // A sweep of 90 gives 18 chords and 19 points. The minimum of two chords leaves at least one
    // point between the ends, which AddBulge needs when it cuts both ends off.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 5.0)));
    Path path;
    for (int i = 0; i <= steps; ++i) {
        const double a = DegToRad(startDegrees + sweep * i / steps);
        path.push_back(centre + Point3 { radius * std::cos(a), radius * std::sin(a), 0 });
    }
    return path;
}

namespace {

Path Rectangle(const Extents& box)
{
    return { box.min, { box.max.x, box.min.y, 0 }, box.max, { box.min.x, box.max.y, 0 }, box.min };
}

// A polyline segment with a bulge: the arc from a to b.
void AddBulge(Path& path, Point3 a, Point3 b, double bulge)
{
    // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle; a positive
    // one runs counter-clockwise from a to b.
    const double angle = 4.0 * std::atan(bulge);
    const double chord = Distance(a, b);
    // Needs a nonzero bulge and chord, which the caller checks. With bulge 1 and chord 2 the
    // radius is 1 and the centre falls on the middle of the chord.
    const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
    const Point3 middle = (a + b) * 0.5;
    // Negative for arcs of more than half a turn, which puts the centre on the other side of the
    // chord.
    const double toCentre = radius * std::cos(std::fabs(angle) / 2.0);
    Point3 normal { -(b.y - a.y) / chord, (b.x - a.x) / chord, 0 };
    const Point3 centre = middle + normal * (bulge > 0 ? toCentre : -toCentre);
    const double start = RadToDeg(std::atan2(a.y - centre.y, a.x - centre.x));
    const double end = RadToDeg(std::atan2(b.y - centre.y, b.x - centre.x));
    // ArcPath only runs counter-clockwise, so a clockwise segment is built from b to a and then
    // reversed.
    Path arc = bulge > 0 ? ArcPath(centre, radius, start, end) : ArcPath(centre, radius, end, start);
    if (bulge < 0)
        std::reverse(arc.begin(), arc.end());
    // The polyline loop adds the vertices themselves, so both ends are left out to avoid doubled
    // points.
    path.insert(path.end(), arc.begin() + 1, arc.end() - 1);
}

void AddPaths(const Database& db, const Entity& entity, const Matrix4* m, int depth, std::vector<Path>& out)
{
    std::vector<Path> paths;
    switch (entity.Type()) {
    case ObjectType::Line: {
        auto& line = static_cast<const Line&>(entity);
        paths.push_back({ line.start, line.end });
        break;
    }
    case ObjectType::Circle: {
        auto& circle = static_cast<const Circle&>(entity);
        paths.push_back(ArcPath(circle.centre, circle.radius, 0.0, 360.0));
        break;
    }
    case ObjectType::Arc: {
        auto& arc = static_cast<const Arc&>(entity);
        paths.push_back(ArcPath(arc.centre, arc.radius, arc.startAngle, arc.endAngle));
        break;
    }
    case ObjectType::Point: paths.push_back({ static_cast<const PointEntity&>(entity).position }); break;
    case ObjectType::LwPolyline: {
        auto& poly = static_cast<const LwPolyline&>(entity);
        Path path;
        const std::size_t n = poly.vertices.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PolyVertex& v = poly.vertices[i];
            const Point3 a { v.x, v.y, poly.elevation };
            path.push_back(a);
            const bool last = i + 1 == n;
            // The last vertex of an open polyline starts no segment, so its bulge is ignored.
            if (last && !poly.closed)
                break;
            const PolyVertex& w = poly.vertices[last ? 0 : i + 1];
            const Point3 b { w.x, w.y, poly.elevation };
            if (v.bulge != 0.0 && Distance(a, b) > 1e-12)
                AddBulge(path, a, b, v.bulge);
        }
        if (poly.closed && n > 1)
            path.push_back(path.front());
        paths.push_back(std::move(path));
        break;
    }
    case ObjectType::Dimension:
        // The parts get no matrix here because the loop at the end transforms everything in paths
        // once.
        for (const auto& part : DimensionGeometry(db, static_cast<const Dimension&>(entity)))
            AddPaths(db, *part, nullptr, depth + 1, paths);
        break;
    case ObjectType::Insert: {
        auto& insert = static_cast<const Insert&>(entity);
        const Handle block = db.FindBlock(insert.block);
        auto* record = db.GetAs<BlockRecord>(block);
        // A reference that cannot be expanded is reduced to its insertion point. The depth limit
        // ends the recursion of blocks that contain themselves, and model space is refused because
        // it would draw in the whole drawing.
        if (!record || depth > kMaxBlockNesting || block == db.ModelSpace()) {
            paths.push_back({ insert.position });
            break;
        }
        const Matrix4 inner = insert.BlockTransform(record->base);
        db.ForEachEntity(block, [&](const Entity& e) { AddPaths(db, e, &inner, depth + 1, paths); });
        // A block that yields no paths still leaves a point by which the reference can be found.
        if (paths.empty())
            paths.push_back({ insert.position });
        break;
    }
    default: {
        Extents box;
        entity.AddExtents(box);
        if (!box.IsEmpty())
            paths.push_back(Rectangle(box));
        break;
    }
    }
    for (Path& path : paths) {
        if (m)
            for (Point3& p : path)
                p = m->Apply(p);
        out.push_back(std::move(path));
    }
}

} // namespace

std::vector<Path> EntityPaths(const Database& db, const Entity& entity)
{
    std::vector<Path> paths;
    AddPaths(db, entity, nullptr, 0, paths);
    return paths;
}

} // namespace cad
