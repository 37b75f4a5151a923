// The CAD host's use of GEOS (C API, reentrant): one context, geometries of entities and
// polygons, and an owner that destroys geometries.
#pragma once

#include "cadhost/editor/entity_paths.h"

#include <geos_c.h>

#include <memory>

namespace cad {

// The GEOS context of the host (one per thread that asks).
GEOSContextHandle_t Geos();

struct GeomDeleter {
    void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(Geos(), g); }
};
using GeomPtr = std::unique_ptr<GEOSGeometry, GeomDeleter>;

struct PreparedDeleter {
    void operator()(const GEOSPreparedGeometry* g) const { GEOSPreparedGeom_destroy_r(Geos(), g); }
};
using PreparedPtr = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

GeomPtr MakeLineString(const Path& path);
// A closed ring through the points (closed for the caller); null for fewer than three points.
GeomPtr MakePolygon(const std::vector<Point3>& points);
GeomPtr MakeBox(const Extents& box);
// The entity as GEOS sees it: its paths as lines and points.
GeomPtr EntityGeometry(const Database& db, const Entity& entity);

} // namespace cad
