// Shapes shared by the container tests: outlines over a point list, boxes and prisms as bodies.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/containers/poly_face.h"
#include "geometry/containers/pt_list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shapes {

struct Xyz {
    double x, y, z;
};

// Appends the corners to `points` and the closed outline through them to `face`.
inline void Outline(fPtList& points, f3dPolyFace& face, const std::vector<Xyz>& corners)
{
    std::vector<f3dPoint*> made;
    for (const Xyz& c : corners)
        made.push_back(points.append(c.x, c.y, c.z, 0));
    for (std::size_t i = 0; i < made.size(); ++i)
        face.outerEdges.append(made[i], made[(i + 1) % made.size()]);
}

// The axis-aligned box [x0, x0 + dx] x [y0, y0 + dy] x [z0, z0 + dz], faces counter-clockwise seen from
// outside, built vertex by vertex and edge by edge like the part solids.
inline void Box(
    fBody& body, double x0, double y0, double z0, double dx, double dy, double dz, uint32_t color = 0x123456)
{
    const Xyz corners[8] = { { x0, y0, z0 }, { x0 + dx, y0, z0 }, { x0 + dx, y0 + dy, z0 },
        { x0, y0 + dy, z0 }, { x0, y0, z0 + dz }, { x0 + dx, y0, z0 + dz }, { x0 + dx, y0 + dy, z0 + dz },
        { x0, y0 + dy, z0 + dz } };
    for (const Xyz& c : corners)
        body.vertices.append(c.x, c.y, c.z, 0);
    const int cycles[6][4]
        = { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 1, 2, 6, 5 }, { 2, 3, 7, 6 }, { 3, 0, 4, 7 } };
    for (const auto& cycle : cycles) {
        f3dPolyFace* face = body.faces.append();
        face->color = color;
        body.NewEdgeLine(face, cycle[1], cycle[0], 1);
        body.NewEdgeLine(face, cycle[2], -1, 1);
        body.NewEdgeLine(face, cycle[3], -1, 1);
        body.NewEdgeLine(face, cycle[0], -1, 1);
    }
}

inline void Cube(fBody& body, double x0, double y0, double z0, double size)
{
    Box(body, x0, y0, z0, size, size, size);
}

} // namespace shapes
