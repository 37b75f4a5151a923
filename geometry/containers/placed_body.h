// fPlacedBody: one solid shared by parts that differ only in where they stand (bolts of one size and
// grip), and where one of those parts stands.
#pragma once

#include <cstdint>
#include <memory>

class fBody;
struct f3dPoint;
struct UCS_STRU;

// Where a shape stands: the unit axes and the origin of its system in model coordinates.
struct fPlacement {
    double axisX[3] = { 1, 0, 0 };
    double axisY[3] = { 0, 1, 0 };
    double axisZ[3] = { 0, 0, 1 };
    double origin[3] = { 0, 0, 0 };
    // False: the shape stays where it is (the system given had axes that are not orthogonal).
    bool moves = false;

    // The system's axes made unit and its origin; false, and a placement that moves nothing, when the
    // unit axes are not pairwise orthogonal.
    bool SetFrom(const UCS_STRU& ucs);
    // The model point of a point of the system, as coord_trans (flag 1) gives it: o + x·X + y·Y + z·Z,
    // added in that order, so that a body placed here has the very coordinates of one moved there
    // vertex by vertex.
    void Place(f3dPoint& p) const;
};

// A shape in its own system, shared, and where one part places it. The generation is a body
// generation number (fBody::NextGeneration): a new one whenever shape or placement is set, so that a
// drawing kept of the placed body can tell it is stale, and no body ever had it.
struct fPlacedBody {
    std::shared_ptr<const fBody> shape;
    fPlacement where;
    uint64_t generation = 0;
};

// Makes target the shape placed: each vertex of target set to the shape's vertex in the same place of
// the list, moved by the placement. Target is a copy of the shape or a body placed from it before (one
// with another number of vertices or faces is made a copy first); faces and edges are left as they are.
void PlaceBody(const fBody& shape, const fPlacement& where, fBody& target);
