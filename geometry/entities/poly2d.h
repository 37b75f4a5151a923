// The small plane polygon f2dPoly (up to 16 vertices) with its inside test.
#pragma once

#include "geometry/entities/line2d.h"

struct f2dPoly : fAtom {
    static constexpr int MAX_VERTEX = 16;

    int32_t vertex_count;
    f2dPoint vertex[MAX_VERTEX];
    f2dLine edge[MAX_VERTEX];

    // 16 zero vertices, 16 edges as from f2dLine(), vertex_count 0; atom_type 4.
    f2dPoly();

    // Copies n vertices from points and returns 1; for n outside 1 to 16 (or no points) returns 0
    // with vertex_count 0.
    int CreatePoly(const f2dPoint* points, int n);
    // Builds the closed edge loop from the vertices: edge i from vertex i to i + 1, the last back to
    // vertex 0. Returns 1, or 0 when vertex_count is not within 1 to 16.
    int CreateEdge();
    // 1 when the point lies on one side of every edge (or on an edge), else 0; exact only for convex
    // polygons. No vertices: 1; a vertex_count above 16: 0. A degenerate edge throws
    // GEOM_TEXT_2DLINE_DEGENERATE.
    int PtInPoly(const f2dPoint& pt) const;
};
