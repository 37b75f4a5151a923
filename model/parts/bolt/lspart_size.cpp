// CLsPart sizes: the valid length from the bolt library by grip, and the washers for a gap.
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/ls_washers.h"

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

int DesignWashersInGap(CLsPart& bolt, double gap, double offset)
{
    if (!bolt.DesignWasher(gap))
        return 0;
    bolt.gasket.offset = bolt.gasket.count > 0 ? offset : 0;
    return 1;
}

namespace {

const WasherRule* WasherRuleOf(int32_t diameter)
{
    for (const WasherRule& r : kWasherRules)
        if (r.diameter == diameter)
            return &r;
    return nullptr;
}

// Washers of thickness t that make the grip up to at least gripMin, while it stays within gripMax;
// 0 when no count does.
int WashersToReach(double grip, double gripMin, double gripMax, int t)
{
    if (t <= 0 || grip >= gripMin)
        return 0;
    const int count = static_cast<int>(std::ceil((gripMin - grip) / t - 1e-9));
    return grip + count * t <= gripMax + 1e-9 ? count : 0;
}

} // namespace

int SizeForShortGrip(CLsPart& bolt, int d, double grip)
{
    const WasherRule* rule = WasherRuleOf(d);
    if (!rule || SelLsGuiGeRow(0, d, grip))
        return 0;
    const double grade = vek::detail::GradeOfText(bolt.grade, static_cast<int>(sizeof(bolt.grade)));
    const int count = LsGuiGeTbl.rowCount < kLibraryMaxRows ? LsGuiGeTbl.rowCount : kLibraryMaxRows;
    const LsGuiGeRow* best = nullptr;
    for (int pass = 0; pass < 2 && !best; ++pass) {
        for (int i = 0; i < count; ++i) {
            const LsGuiGeRow& row = LsGuiGeTbl.rows[i];
            if (row.diameter != d || row.gripMin <= grip || (pass == 0 && std::fabs(row.grade - grade) > 1e-9))
                continue;
            if (!best || row.gripMin < best->gripMin)
                best = &row;
        }
    }
    if (!best)
        return 0;
    const int washers = WashersToReach(grip, best->gripMin, best->gripMax, rule->thick);
    if (washers == 0 || !SelLsGuiGeByL0(&bolt, d, best->gripMin))
        return 0;
    bolt.gasket.gasketType = 0;
    bolt.gasket.thick = rule->thick;
    bolt.gasket.count = static_cast<int16_t>(washers);
    bolt.gasket.offset = grip; // under the nut, after the parts
    return washers;
}

int MakeUpGripWithWashers(CLsPart& bolt)
{
    const WasherRule* rule = WasherRuleOf(bolt.diameter);
    const LsGuiGeRow* row = FindLsGuiGe(bolt.diameter, bolt.validLen);
    if (!rule || !row || bolt.gasket.gasketType != 0 || bolt.gasket.count > 0)
        return 0;
    const int washers = WashersToReach(bolt.throughThick, row->gripMin, row->gripMax, rule->thick);
    if (washers == 0)
        return 0;
    bolt.gasket.thick = rule->thick;
    bolt.gasket.count = static_cast<int16_t>(washers);
    bolt.gasket.offset = bolt.throughThick; // under the nut, after the parts
    bolt.throughThick += washers * rule->thick;
    return washers;
}
