// Bolt holes in part bodies: rim points on both faces, an inner loop in each face and the side walls.
#include "solids/ls_hole_maker.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/tolerances.h"

#include <cmath>
#include <vector>

namespace {

// Y = Z x X; when X is zero or parallel to Z the frame is made from inters_vec(Z) instead.
void CompleteFrame(UCS_STRU& ucs)
{
    f3dPoint y = ucs.axis_z ^ ucs.axis_x;
    if (normalize(y)) {
        ucs.axis_y = y;
        ucs.axis_x = y ^ ucs.axis_z;
        normalize(ucs.axis_x);
        return;
    }
    ucs.axis_y = inters_vec(ucs.axis_z);
    ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
}

// Index k of the rim walked backwards: n - i, and n - i - 1 with n - 1 in place of -1.
int Back(int n, int i) { return ((n - i) % n + n) % n; }

} // namespace

int CLsHoleMaker::CreateLsHole(
    UCS_STRU& ucs, double diameter, f3dPolyFace* firstFace, f3dPolyFace* secondFace, fBody* body, int n)
{
    if (diameter < EPS || n < 3 || !firstFace || !secondFace || !body)
        return 0;
    if (!normalize(ucs.axis_z))
        return 0;
    UCS_STRU plane1;
    UCS_STRU plane2;
    if (!firstFace->GetPolyUCS(plane1) || !secondFace->GetPolyUCS(plane2))
        return 0;
    CompleteFrame(ucs);
    const bool reversed = ucs.axis_z * plane1.axis_z < 0;

    // Every rim point is found before the body is touched, so that a refused hole leaves no trace.
    const double r = diameter / 2.0;
    // Holes of up to 32 sides (the builders pass 12) keep their rims on the stack.
    constexpr int kStackSides = 32;
    f3dPoint rimStack[2][kStackSides];
    std::vector<f3dPoint> rimHeap(n > kStackSides ? 2 * size_t(n) : 0);
    f3dPoint* rim1 = n > kStackSides ? rimHeap.data() : rimStack[0];
    f3dPoint* rim2 = n > kStackSides ? rimHeap.data() + n : rimStack[1];
    for (int k = 0; k < n; ++k) {
        const double a = GEOM_2PI * k / n;
        f3dPoint p(r * std::cos(a), r * std::sin(a), 0);
        coord_trans(p, ucs, 1);
        if (Int3dlf(&rim1[size_t(k)], p, ucs.axis_z, plane1.origin, plane1.axis_z) != 1
            || Int3dlf(&rim2[size_t(k)], p, ucs.axis_z, plane2.origin, plane2.axis_z) != 1)
            return 0;
    }
    f3dPoint* ptrStack[2][kStackSides];
    std::vector<f3dPoint*> ptrHeap(n > kStackSides ? 2 * size_t(n) : 0);
    f3dPoint** A1 = n > kStackSides ? ptrHeap.data() : ptrStack[0];
    f3dPoint** A2 = n > kStackSides ? ptrHeap.data() + n : ptrStack[1];
    for (int k = 0; k < n; ++k) {
        A1[size_t(k)] = body->vertices.append(rim1[size_t(k)]);
        A2[size_t(k)] = body->vertices.append(rim2[size_t(k)]);
    }

    fLoop* loop1 = firstFace->innerLoops.append();
    fLoop* loop2 = secondFace->innerLoops.append();
    const uint32_t color = firstFace->color;
    for (int i = 1; i <= n; ++i) {
        const size_t k = size_t(i - 1);
        const size_t j = size_t(i % n);
        const size_t b0 = size_t(Back(n, i));
        const size_t b1 = size_t(Back(n, i + 1));
        f3dPolyFace* side = body->faces.append();
        side->color = color;
        if (reversed) {
            loop1->append(A1[k], A1[j]);
            loop2->append(A2[b0], A2[b1]);
            side->outerEdges.append(A1[j], A1[k]);
            side->outerEdges.append(A1[k], A2[k]);
            side->outerEdges.append(A2[k], A2[j]);
            side->outerEdges.append(A2[j], A1[j]);
        } else {
            loop1->append(A1[b0], A1[b1]);
            loop2->append(A2[k], A2[j]);
            side->outerEdges.append(A1[k], A1[j]);
            side->outerEdges.append(A1[j], A2[j]);
            side->outerEdges.append(A2[j], A2[k]);
            side->outerEdges.append(A2[k], A1[k]);
        }
    }
    return 1;
}
