// f3dCoord: a space point held as its three coordinates only, for records that keep many points.
#pragma once

#include "geometry/entities/point3d.h"

// An f3dPoint without the entity header: 24 bytes instead of 80, for a point that a model object
// keeps as a value and never hands to the display as an entity (a bolt's axis and base point). It
// reads like an f3dPoint: it takes an f3dPoint's coordinates, gives an f3dPoint with a fresh header
// (atom_type 0, id 0, ...) wherever one is asked for, and so adds, subtracts, crosses and dots with
// f3dPoint through that conversion. A function that writes into an f3dPoint& is handed a copy.
struct f3dCoord {
    double x = 0;
    double y = 0;
    double z = 0;

    f3dCoord() = default;
    f3dCoord(double x_, double y_, double z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {
    }
    // The coordinates of p; its header is not kept.
    f3dCoord(const f3dPoint& p)
        : x(p.x)
        , y(p.y)
        , z(p.z)
    {
    }
    operator f3dPoint() const { return f3dPoint(x, y, z); }

    void Set(double x_ = 0, double y_ = 0, double z_ = 0)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    double mod() const { return f3dPoint(x, y, z).mod(); }
    // Equal as f3dPoint compares: every coordinate within 1e-9.
    bool operator==(const f3dPoint& other) const { return f3dPoint(x, y, z) == other; }
    // The scaled vector. Declared here so that `norm * 2.5` scales: through the conversion alone the
    // scalar would become the point (2.5, 0, 0) and the product a dot product.
    f3dPoint operator*(double k) const { return f3dPoint(x, y, z) * k; }
};
