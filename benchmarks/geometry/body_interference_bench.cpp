// Speed of fBody::IsIntWith on two prisms of 200 faces each, beside the plain edge-by-face scan that
// rebuilds a region for every edge and face.
#include "tests/geometry/containers/plain_interference.h"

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

// The plain scan, for comparison: the region's own point test, without the box and grid filters.
bool PlainPass(const fBody& edges, const fBody& faces)
{
    return plainscan::PlainPass(edges, faces, [](fPolygonRgn& rgn, const f3dPoint& p) { return rgn.PtInRgn(p); });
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
