// Pick tests: is a plane point within a tolerance of a point, a segment, a circle or a rectangle
// outline.
#include <cmath>

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/rect.h"
#include "geometry/entities/tolerances.h"

int Snap2dPnt(double x1, double y1, double x2, double y2, double tol, double& dist)
{
    dist = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    return dist <= tol ? 1 : 0;
}

int Snap2dPnt(f2dPoint a, f2dPoint b, double tol, double& dist)
{
    return Snap2dPnt(a.x, a.y, b.x, b.y, tol, dist);
}

// Only points whose perpendicular foot falls on the segment are measured; the angle test at each
// end is the exact one of cal_angle_of_2vec, so a foot exactly on an end (pi / 2) still counts.
// (5, 3) against (0, 0) -> (10, 0) is 3 away; (10 + 1e-6, 3) is beyond the end and not measured.
int Snap2dLine(double px, double py, double x1, double y1, double x2, double y2, double tol, double& dist)
{
    if (std::fabs(y2 - y1) + std::fabs(x2 - x1) <= EPS) {
        return 0;
    }
    f3dPoint along(x2 - x1, y2 - y1, 0);
    if (cal_angle_of_2vec(f3dPoint(px - x1, py - y1, 0), along) > GEOM_HALF_PI) {
        return 0;
    }
    if (cal_angle_of_2vec(f3dPoint(px - x2, py - y2, 0), -along) > GEOM_HALF_PI) {
        return 0;
    }
    double ang = Cal2dLineAng(x1, y1, x2, y2);
    dist = std::fabs(std::cos(ang) * (py - y1) - std::sin(ang) * (px - x1));
    return dist <= tol ? 1 : 0;
}

int Snap2dLine(f2dPoint p, f2dLine l, double tol, double& dist)
{
    return Snap2dLine(p.x, p.y, l.startPt.x, l.startPt.y, l.endPt.x, l.endPt.y, tol, dist);
}

int Snap2dCircle(f2dPoint p, f2dCircle c, double tol, double& dist)
{
    double dx = p.x - c.centre.x;
    double dy = p.y - c.centre.y;
    dist = std::fabs(std::sqrt(dx * dx + dy * dy) - c.radius);
    return dist < tol ? 1 : 0;
}

// The sides in a fixed order from c1: (0,0)-(10,5) with p (5, 0.5) and tol 1 misses the first
// three sides (dist 5, 4.5, 5) and hits the fourth, (10, 0) -> (0, 0), with dist 0.5.
int Snap2dRect(f2dPoint p, f2dRect r, double tol, double& dist)
{
    const f2dPoint& c1 = r.startPt;
    const f2dPoint& c2 = r.endPt;
    const double sides[4][4] = {
        { c1.x, c1.y, c1.x, c2.y },
        { c1.x, c2.y, c2.x, c2.y },
        { c2.x, c2.y, c2.x, c1.y },
        { c2.x, c1.y, c1.x, c1.y },
    };
    for (const auto& s : sides) {
        if (Snap2dLine(p.x, p.y, s[0], s[1], s[2], s[3], tol, dist)) {
            return 1;
        }
    }
    return 0;
}
