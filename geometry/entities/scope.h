// The axis-aligned box SCOPE_STRU.
#pragma once

#include "geometry/entities/point3d.h"

// Empty box: every minimum DBL_MAX, every maximum -DBL_MAX. A box holding one vertex has
// minimum equal to maximum on every axis.
struct SCOPE_STRU {
    double fMinX;
    double fMaxX;
    double fMinY;
    double fMaxY;
    double fMinZ;
    double fMaxZ;

    // An empty box.
    SCOPE_STRU();
    // Makes the box empty.
    void ClearScope();
    // Grows the box to contain the point. Both tests run on every call, so the first vertex
    // (1, 2, 3) added to an empty box sets the box to 1..1, 2..2, 3..3. Inline: a frame grows the
    // box of its entities by some 200,000 points.
    void VerifyVertex(const f3dPoint& pt)
    {
        if (pt.x < fMinX)
            fMinX = pt.x;
        if (pt.x > fMaxX)
            fMaxX = pt.x;
        if (pt.y < fMinY)
            fMinY = pt.y;
        if (pt.y > fMaxY)
            fMaxY = pt.y;
        if (pt.z < fMinZ)
            fMinZ = pt.z;
        if (pt.z > fMaxZ)
            fMaxZ = pt.z;
    }
    // True when the boxes overlap with positive extent on all three axes; touching boxes and the
    // empty box intersect nothing.
    bool IsIntersWith(const SCOPE_STRU& other) const;
    // Extents in x, y and z: maximum minus minimum, 0 when negative (so 0 for the empty box).
    double wide() const;
    double high() const;
    double depth() const;
    // Writes (min + max) / 2 of each axis; a NULL pointer skips that axis.
    void centre(double* x, double* y, double* z) const;
};
