// The lines an entity is drawn with, as polylines in drawing coordinates: what selection,
// picking and the boundary search see of it (arcs and circles as fine chords).
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <vector>

namespace cad {

using Path = std::vector<Point3>; // one point: a point entity
std::vector<Path> EntityPaths(const Database& db, const Entity& entity);
// An arc as chords no longer than a few degrees; start and end exactly on the arc.
Path ArcPath(Point3 centre, double radius, double startDegrees, double endDegrees);

} // namespace cad
