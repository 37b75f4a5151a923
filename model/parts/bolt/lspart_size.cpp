// CLsPart sizes: the valid length from the bolt library by grip, and the washers for a gap.
#include "model/parts/bolt/lspart.h"

#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"

#include <cmath>

int CLsPart::CalGuiGe()
{
    if (!SelLsGuiGeByL0(this, diameter, throughThick))
        return 0;
    if (doubleNut && !footNail) {
        // The extra nut's height in whole 5 mm steps, halves away from zero.
        double acrossCorners = 0, height = 0;
        if (GetLsHeadSize(diameter, &acrossCorners, &height))
            validLen += 5 * std::round(0.2 * height);
    }
    return 1;
}

namespace {

struct WasherRule {
    int32_t diameter;
    int16_t thick;   // thickness of the standard washer
    double limit;    // from this gap on one washer of the gap's even thickness
};

constexpr WasherRule kWasherRules[] = {{12, 2, 7}, {16, 3, 7}, {20, 3, 7}, {24, 4, 9}};

// Washers of the standard thickness that fill the gap, rounded to the nearest count (M12 with
// 2 mm washers rounds up from an odd millimetre: 3 mm takes two).
int16_t WasherCount(int32_t diameter, double gap)
{
    switch (diameter) {
    case 12: return static_cast<int16_t>(std::trunc((gap + 1) * 0.5));
    case 24: return static_cast<int16_t>(std::trunc(gap * 0.25 + 0.5));
    default: return static_cast<int16_t>(std::trunc(gap / 3 + 0.5));
    }
}

} // namespace

int CLsPart::DesignWasher(double gap)
{
    const WasherRule* rule = nullptr;
    for (const WasherRule& r : kWasherRules)
        if (r.diameter == diameter)
            rule = &r;
    if (!rule)
        return 0;
    if (gap < 0) {
        gasket.count = 0;
    } else if (gap < rule->limit) {
        gasket.thick = rule->thick;
        gasket.count = WasherCount(diameter, gap);
    } else {
        // The record holds the thickness in 16 bits; no real gap comes near the limit.
        int thick = RoundUpEven(gap);
        gasket.thick = static_cast<int16_t>(thick < 32766 ? thick : 32766);
        gasket.count = 1;
    }
    return 1;
}
