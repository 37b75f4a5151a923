// Fuzz target of the point clipboard's list file (SniporaPoints.txt, which a user may edit by
// hand): every list read is written and read back to the same points and names.
#include "fuzz_support.h"

#include "tools/point_list.h"

#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    int skipped = 0;
    const std::vector<ClipListPoint> points
        = ParsePointList(std::string_view(reinterpret_cast<const char*>(data), size), &skipped);
    if (skipped < 0)
        vekfuzz::Fail("a negative count of skipped lines");
    int again = 0;
    const std::vector<ClipListPoint> back = ParsePointList(FormatPointList(points), &again);
    if (again != 0 || back.size() != points.size())
        vekfuzz::Fail("a written list does not read back whole");
    for (size_t i = 0; i < points.size(); ++i) {
        const double a[3] = { points[i].point.x, points[i].point.y, points[i].point.z };
        const double b[3] = { back[i].point.x, back[i].point.y, back[i].point.z };
        for (int c = 0; c < 3; ++c) {
            const bool same = a[c] == b[c] || (std::isnan(a[c]) && std::isnan(b[c]))
                || std::fabs(a[c] - b[c]) <= 1e-13 * std::max(1.0, std::fabs(a[c]));
            if (!same)
                vekfuzz::Fail("a coordinate changed on writing");
        }
        if (back[i].name.find_first_of("\r\n") != std::string::npos)
            vekfuzz::Fail("a name holds a line end");
    }
    FormatPointsForCopy(points);
    return 0;
}
