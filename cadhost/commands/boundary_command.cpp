// BPOLY: the closed polyline around a picked point, from the visible lines, arcs, circles and
// polylines that enclose it (noded and polygonised by GEOS).
#include "cadhost/commands/registration.h"
#include "cadhost/editor/geos_support.h"

#include <cmath>

namespace cad {

// Gathers the outlines as line strings, splits them where they meet, forms faces from the pieces
// and returns the outer ring of the smallest face around the point. The points have z 0 and the
// first is not repeated; an empty result means that no face encloses the point.
std::vector<Point3> FindBoundary(const Database& db, Point3 point)
{
    std::vector<GEOSGeometry*> lines;
    db.ForEachEntity(db.ModelSpace(), [&](const Entity& e) {
        const ObjectType t = e.Type();
        if (t != ObjectType::Line && t != ObjectType::Arc && t != ObjectType::Circle && t != ObjectType::LwPolyline)
            return;
        // An entity whose layer is not found still counts as visible.
        if (auto* layer = db.FindLayer(e.layer); layer && (layer->frozen || layer->off))
            return;
        for (const Path& path : EntityPaths(db, e))
            if (path.size() >= 2)
                if (GeomPtr line = MakeLineString(path))
                    lines.push_back(line.release());
    });
    if (lines.empty())
        return {};
    // The collection takes ownership of the released line strings, though not of the vector that
    // lists them.
    GeomPtr all(GEOSGeom_createCollection_r(Geos(), GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size())));
    // The union splits lines at their crossings. Polygonizing joins pieces only at shared end
    // points, so without it two lines crossing midway would bound nothing.
    GeomPtr noded(GEOSUnaryUnion_r(Geos(), all.get()));
    if (!noded)
        return {};
    const GEOSGeometry* pieces[] = { noded.get() };
    GeomPtr faces(GEOSPolygonize_r(Geos(), pieces, 1));
    GeomPtr at(GEOSGeom_createPointFromXY_r(Geos(), point.x, point.y));
    // Borrowed from faces, which must outlive it.
    const GEOSGeometry* best = nullptr;
    double bestArea = 0.0;
    const int count = faces ? GEOSGetNumGeometries_r(Geos(), faces.get()) : 0;
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry* face = GEOSGetGeometryN_r(Geos(), faces.get(), i);
        // GEOS answers 1 for yes, 0 for no and 2 for an error, hence the exact test; a point on a
        // face's edge is not contained.
        if (GEOSContains_r(Geos(), face, at.get()) != 1)
            continue;
        double area = 0.0;
        GEOSArea_r(Geos(), face, &area);
        if (!best || area < bestArea) {
            best = face;
            bestArea = area;
        }
    }
    std::vector<Point3> ring;
    if (!best)
        return ring;
    // Only the outer ring is taken: a pick between a square and a circle inside it gives the
    // square alone.
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(Geos(), GEOSGetExteriorRing_r(Geos(), best));
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(Geos(), seq, &size);
    for (unsigned i = 0; i + 1 < size; ++i) { // the ring repeats its first point at the end
        double x = 0, y = 0;
        GEOSCoordSeq_getXY_r(Geos(), seq, i, &x, &y);
        ring.push_back({ x, y, 0 });
    }
    return ring;
}

namespace {

int Boundary(Editor& ed)
{
    int made = 0, failed = 0;
    for (;;) {
        Point3 point;
        const int status = ed.GetPoint("Pick internal point: ", point);
        if (status == RTNONE)
            break;
        if (status != RTNORM)
            return RTCAN;
        const std::vector<Point3> ring = FindBoundary(ed.Db(), point);
        // A failed pick is counted and the prompt comes again, so one miss does not end the
        // command.
        if (ring.size() < 3) {
            ed.Print("Valid boundary not found.\n");
            ++failed;
            continue;
        }
        auto poly = std::make_unique<LwPolyline>();
        for (const Point3& p : ring)
            poly->vertices.push_back({ p.x, p.y, 0.0 });
        // The ring came without its repeated end point, so this flag supplies the last side: a
        // square has four vertices.
        poly->closed = true;
        poly->layer = ed.Db().Header().clayer;
        ed.Db().AppendEntity(std::move(poly));
        ++made;
    }
    ed.Print("BOUNDARY created " + std::to_string(made) + " polyline" + (made == 1 ? "" : "s") + "\n");
    if (ed.Display())
        ed.Display()->Regenerate();
    // One failed pick is enough for RTERROR, even after two polylines were made, and so is ending
    // without any pick.
    return made > 0 && failed == 0 ? RTNORM : RTERROR;
}

} // namespace

void RegisterBoundaryCommand(Editor& editor)
{
    editor.AddCommand(kHostGroup, "BPOLY", 0, Boundary);
    editor.AddCommand(kHostGroup, "BOUNDARY", 0, Boundary);
}

} // namespace cad
