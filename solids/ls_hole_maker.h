// CLsHoleMaker: punches one bolt hole, an n-sided prism, through a part body between two of its faces.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/entities/ucs.h"

// A stateless working object that the angle, bent-angle and plate builders make on the stack for
// their hole loops. The faces handed to it already belong to the body.
class CLsHoleMaker {
public:
    CLsHoleMaker() = default;
    virtual ~CLsHoleMaker() = default;

    // The hole frame: Z is the hole axis (normalised in place), the origin a point on the axis; X
    // and Y may be zero and are completed here. Adds 2n vertices (rim points A1[k] on the first
    // face's plane, A2[k] on the second's), one inner loop of n edges to each face (the first face's
    // against the rim, the second's along it, when Z points along the first face's normal; the
    // other way round when it points against it) and n side faces in the first face's colour.
    // Returns 1, or 0 with the body unchanged when the hole is refused: Z shorter than 1e-9, a
    // diameter below 1e-9, fewer than 3 sides, a missing face or body, a face without a plane, or an
    // axis that runs parallel to either face (the rim would not meet it).
    //   A 12-sided hole through the two 10 mm apart faces of a plate adds 24 vertices, a loop of 12
    //   edges to each face and 12 four-edged side faces.
    int CreateLsHole(UCS_STRU& ucs, double diameter, f3dPolyFace* firstFace, f3dPolyFace* secondFace,
        fBody* body, int n);
};
