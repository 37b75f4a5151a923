// Geometries of entities for GEOS.
#include "cadhost/editor/geos_support.h"

#include <cstdarg>
#include <cstdio>

namespace cad {

namespace {

// Builds GEOS geometries from points, boxes and the paths of entities. The results are owned by
// GeomPtr and are null where the input has too few points. EntityGeometry joins the path
// geometries of one entity into a single one. Calls share the thread's context from Geos(), whose
// message handlers do nothing, so a failure shows only in return values.
void Ignore(const char*, void*) {}

struct Context {
    Context()
        : handle(GEOS_init_r())
    {
        GEOSContext_setNoticeMessageHandler_r(handle, Ignore, nullptr);
        GEOSContext_setErrorMessageHandler_r(handle, Ignore, nullptr);
    }
    ~Context() { GEOS_finish_r(handle); }
    GEOSContextHandle_t handle;
};

// With close set, the first point is repeated at the end: three points give four coordinates, the
// fourth read from index 0. Only x and y are kept.
GEOSCoordSequence* Sequence(const std::vector<Point3>& points, bool close)
{
    const std::size_t n = points.size() + (close ? 1 : 0);
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Geos(), static_cast<unsigned>(n), 2);
    for (std::size_t i = 0; i < n; ++i) {
        const Point3& p = points[i < points.size() ? i : 0];
        GEOSCoordSeq_setXY_r(Geos(), seq, static_cast<unsigned>(i), p.x, p.y);
    }
    return seq;
}

} // namespace

GEOSContextHandle_t Geos()
{
    // Built on the thread's first call and finished when the thread ends.
    thread_local Context context;
    return context.handle;
}

GeomPtr MakeLineString(const Path& path)
{
    if (path.size() == 1)
        return GeomPtr(GEOSGeom_createPointFromXY_r(Geos(), path[0].x, path[0].y));
    if (path.size() < 2)
        return nullptr;
    // The line string takes over the sequence, so it is not freed here.
    return GeomPtr(GEOSGeom_createLineString_r(Geos(), Sequence(path, false)));
}

GeomPtr MakePolygon(const std::vector<Point3>& points)
{
    std::vector<Point3> ring = points;
    // Sequence adds the closing point itself, so one already present is dropped; it would
    // otherwise count towards the minimum of three.
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    if (ring.size() < 3)
        return nullptr;
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(Geos(), Sequence(ring, true));
    if (!shell)
        return nullptr;
    return GeomPtr(GEOSGeom_createPolygon_r(Geos(), shell, nullptr, 0));
}

GeomPtr MakeBox(const Extents& box)
{
    // A box of no width (a point, a level line) is widened a hair so it stays a polygon.
    const double pad = 1e-9;
    return GeomPtr(GEOSGeom_createRectangle_r(Geos(), box.min.x - pad, box.min.y - pad, box.max.x + pad, box.max.y + pad));
}

GeomPtr EntityGeometry(const Database& db, const Entity& entity)
{
    std::vector<GEOSGeometry*> parts;
    // The parts are released to raw pointers because the collection takes ownership of them. Empty
    // paths give null and are skipped.
    for (const Path& path : EntityPaths(db, entity))
        if (GeomPtr part = MakeLineString(path))
            parts.push_back(part.release());
    if (parts.empty())
        return nullptr;
    if (parts.size() == 1)
        return GeomPtr(parts[0]);
    return GeomPtr(GEOSGeom_createCollection_r(Geos(), GEOS_GEOMETRYCOLLECTION, parts.data(), static_cast<unsigned>(parts.size())));
}

} // namespace cad
