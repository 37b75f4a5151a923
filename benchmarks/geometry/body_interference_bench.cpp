// Speed of fBody::IsIntWith on two prisms of 200 faces each, beside the plain edge-by-face scan that
// rebuilds a region for every edge and face.
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "geometry/containers/polygon_rgn.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSides = 198; // 198 side faces and two ends: 200 faces

// A prism standing on the circle of the given centre and radius, from z0 to z0 + height.
void Prism(fBody& body, double cx, double cy, double z0, double radius, double height)
{
    for (int level = 0; level < 2; ++level) {
        for (int k = 0; k < kSides; ++k) {
            const double a = 2 * M_PI * k / kSides;
            body.vertices.append(
                cx + radius * std::cos(a), cy + radius * std::sin(a), z0 + level * height, 0);
        }
    }
    for (int k = 0; k < kSides; ++k) {
        const int next = (k + 1) % kSides;
        f3dPolyFace* side = body.faces.append();
        body.NewEdgeLine(side, next, k, 1);
        body.NewEdgeLine(side, kSides + next, -1, 1);
        body.NewEdgeLine(side, kSides + k, -1, 1);
        body.NewEdgeLine(side, k, -1, 1);
    }
    f3dPolyFace* bottom = body.faces.append();
    body.NewEdgeLine(bottom, kSides - 1, 0, 1);
    for (int k = kSides - 2; k >= 0; --k)
        body.NewEdgeLine(bottom, k, -1, 1);
    f3dPolyFace* top = body.faces.append();
    body.NewEdgeLine(top, kSides + 1, kSides, 1);
    for (int k = 2; k <= kSides; ++k)
        body.NewEdgeLine(top, kSides + k % kSides, -1, 1);
}

// The layouts measured: 0 overlapping, 1 apart with overlapping boxes, 2 one inside the other, 3 far apart.
void Layout(int which, fBody& a, fBody& b)
{
    Prism(a, 0, 0, 0, 100, 1000);
    switch (which) {
    case 0:
        Prism(b, 150, 0, 500, 100, 1000);
        break;
    case 1:
        Prism(b, 160, 160, 0, 100, 1000);
        break;
    case 2:
        Prism(b, 0, 0, 100, 50, 500);
        break;
    default:
        Prism(b, 5000, 0, 0, 100, 1000);
        break;
    }
}

const char* kLayoutNames[] = { "overlapping", "apart, boxes overlap", "nested", "far apart" };

void BM_IsIntWith(benchmark::State& state)
{
    fBody a, b;
    Layout(static_cast<int>(state.range(0)), a, b);
    int result = 0;
    for (auto _ : state) {
        result = a.IsIntWith(&b);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::string(kLayoutNames[state.range(0)]) + (result ? ": interfere" : ": clear"));
}
BENCHMARK(BM_IsIntWith)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The plain scan: every outline edge of one body against every face of the other, the face's region
// built afresh for each pair, then the roles exchanged.
bool PlainPass(const fBody& edges, const fBody& faces)
{
    bool hit = false;
    edges.faces.ForEach([&](f3dPolyFace& f) {
        return f.outerEdges.ForEach([&](f3dAtomLine& e) {
            return faces.faces.ForEach([&](f3dPolyFace& g) {
                std::vector<f3dPoint> corners;
                g.outerEdges.ForEach([&](f3dAtomLine& ge) {
                    corners.push_back(*ge.pStart);
                    return true;
                });
                fPolygonRgn rgn;
                UCS_STRU ucs;
                if (!rgn.CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()))
                    || !rgn.GetPolyUcs(ucs))
                    return true;
                f3dPoint p = *e.pStart, q = *e.pEnd;
                coord_trans(p, ucs, 0);
                coord_trans(q, ucs, 0);
                if (p.z * q.z > 0)
                    return true;
                f3dPoint meet;
                if (Int3dlf(&meet, *e.pStart, *e.pEnd - *e.pStart, ucs.origin, ucs.axis_z) != 1)
                    return true;
                hit = rgn.PtInRgn(meet) == RGN_PT_INSIDE
                    && f3dLine(*e.pStart, *e.pEnd).PtInLine(meet, EPS) > 0;
                return !hit;
            });
        });
    });
    return hit;
}

void BM_PlainScan(benchmark::State& state)
{
    fBody a, b;
    Layout(static_cast<int>(state.range(0)), a, b);
    int result = 0;
    for (auto _ : state) {
        result = (PlainPass(a, b) || PlainPass(b, a)) ? 1 : 0;
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::string(kLayoutNames[state.range(0)]) + (result ? ": interfere" : ": clear"));
}
BENCHMARK(BM_PlainScan)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
