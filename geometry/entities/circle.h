// Circles, arcs and ellipses of the plane and of space.
#pragma once

#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"

struct f2dCircle : fAtom {
    f2dPoint centre;
    double radius;

    // Zero-filled like f2dLine(), then atom_type 3.
    f2dCircle();
    // Radius and centre (copied whole); atom_type 3.
    f2dCircle(double radius, const f2dPoint& centre);
    // Radius and centre coordinates (fresh point header); atom_type 3.
    f2dCircle(double radius, double x, double y);
};

// The solid builders use it as the record of one bolt hole.
struct f3dCircle : fAtom {
    f3dPoint centre;
    double radius;
    f3dPoint norm; // normal of the circle's plane

    // Centre, radius and normal zero; atom_type 3.
    f3dCircle();
    // Returns 0 and leaves the rectangle unchanged.
    int GetRect(f3dRect* rect) const;
};

// An arc of a plane circle, swept counter-clockwise by angle (radians) from startPt.
struct f2dArc : fAtom {
    f2dPoint startPt; // the arc's start on the circle
    f2dPoint centre;
    double angle;

    // Zero-filled, then atom_type 8.
    f2dArc();
    // Distance from startPt to centre.
    double Radius() const;
    // The arc's end point (fresh header): the start turned by angle about the centre.
    f2dPoint endPt() const;
};

// Named after f2dArc and f3dCircle; no operation reads the fields.
struct f3dArc : fAtom {
    f3dPoint startPt;
    f3dPoint centre;
    f3dPoint norm;
    double angle;

    // All zero; atom_type 8.
    f3dArc();
};

// Same layout as f2dLine; no operation reads the points.
struct f2dEllipse : fAtom {
    f2dPoint startPt;
    f2dPoint endPt;

    // Zero-filled, then atom_type 9.
    f2dEllipse();
};

// Same layout as f3dRect; no operation reads the points.
struct f3dEllipse : fAtom {
    f3dPoint startPt;
    f3dPoint endPt;
    f3dPoint thirdPt;

    // All zero; atom_type 9.
    f3dEllipse();
    // Returns 0 and leaves the rectangle unchanged.
    int GetRect(f3dRect* rect) const;
};
