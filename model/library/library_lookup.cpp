// Lookups in the standard libraries.
#include "model/library/library_lookup.h"

#include "platform/text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// Rounds half away from zero; false when the value has no int (NaN or out of range).
bool RoundToInt(double x, int* out)
{
    double r = x > 0 ? x + 0.5 : x - 0.5;
    // The range is tested before the cast because converting an unrepresentable double to int is
    // undefined; the negated form makes NaN fail too.
    if (!(r > -2147483649.0 && r < 2147483648.0))
        return false;
    *out = static_cast<int>(r);
    return true;
}

const LsSpaceRow* FindLsSpaceRow(int diameter)
{
    for (const LsSpaceRow& row : LsSpaceTbl.rows)
        if (row.diameter == diameter)
            return &row;
    return nullptr;
}

} // namespace

int GetJgZhunJu(JgZhunJu* zhunju, double wingWide)
{
    // The second bound keeps the scan inside the array even if rowCount exceeds the capacity.
    for (int i = 0; i < JgZhunJuTbl.rowCount && i < kLibraryMaxRows; ++i) {
        const JgZhunJuRow& row = JgZhunJuTbl.rows[i];
        // The comparison is strict: 62.6 finds a 63 row, 62.5 does not.
        if (std::fabs(row.wingWide - wingWide) < 0.5) {
            zhunju->g = row.g;
            zhunju->g1 = row.g1;
            zhunju->g2 = row.g2;
            zhunju->g3 = row.g3;
            return 1;
        }
    }
    return 0;
}

double QueryJgInnerR(double wingWide)
{
    for (int i = 0; i < JgGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i)
        if (std::fabs(JgGuiGeTbl.rows[i].wingWide - wingWide) < 0.5)
            return JgGuiGeTbl.rows[i].innerR;
    // No match throws here, while the other lookups report a miss through their result, so callers
    // must be ready to catch a CString.
    throw CString("输入的角钢肢宽超出数据库范围");
}

double QueryJgUnitWeight(double wingWide, double wingThick)
{
    for (int i = 0; i < JgGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        const JgGuiGeRow& row = JgGuiGeTbl.rows[i];
        // The tolerance only absorbs floating-point noise; unlike the width-only lookups, a nearby
        // size is not accepted.
        if (std::fabs(row.wingWide - wingWide) < 1e-9 && std::fabs(row.wingThick - wingThick) < 1e-9)
            return row.unitWeight;
    }
    return 0;
}

int GetLsSpace(LsSpace* space, int diameter)
{
    const LsSpaceRow* row = FindLsSpaceRow(diameter);
    if (!row)
        return 0;
    space->diameter = row->diameter;
    // The hole diameter is derived, not stored: a 16 bolt gets 17.5.
    space->holeD = row->diameter + 1.5;
    space->singleRowSpace = row->singleRowSpace;
    space->doubleRowSpace = row->doubleRowSpace;
    space->endSpace = row->endSpace;
    space->rollingEdgeSpace = row->rollingEdgeSpace;
    space->cutEdgeSpace = row->cutEdgeSpace;
    return 1;
}

int CalLsGroupLen(int diameter, int n, int rows)
{
    // The lookup result is ignored below, so this zero initialisation is what makes an unknown
    // diameter yield length 0 rather than garbage.
    LsSpace space{};
    GetLsSpace(&space, diameter);
    if (rows == 1)
        return (n - 1) * space.singleRowSpace + 2 * space.endSpace;
    // The product is formed before the halving: n = 4 with a double spacing of 75 gives 225 / 2 =
    // 112, whereas halving first would give 111.
    return (n - 1) * space.doubleRowSpace / 2 + 2 * space.endSpace;
}

LsGuiGeRow* FindLsGuiGe(int diameter, double validLen)
{
    int len = 0;
    // A length of 44.5 looks for 45; NaN or a value beyond int matches no row.
    if (!RoundToInt(validLen, &len))
        return nullptr;
    for (int i = 0; i < LsGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        LsGuiGeRow& row = LsGuiGeTbl.rows[i];
        if (row.diameter == diameter && row.validLen == len)
            return &row;
    }
    return nullptr;
}

double QueryLsWeight(int diameter, int validLen, int kind)
{
    for (int i = 0; i < LsGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        const LsGuiGeRow& row = LsGuiGeTbl.rows[i];
        if (row.diameter == diameter && row.validLen == validLen) {
            if (kind == 1)
                return row.weight2;
            if (kind == 2)
                return row.weight3;
            return row.weight;
        }
    }
    return 0;
}

int GetLsHeadSize(int diameter, double* acrossCorners, double* height)
{
    for (int i = 0; i < LsGuiGeTbl.rowCount && i < kLibraryMaxRows; ++i) {
        const LsGuiGeRow& row = LsGuiGeTbl.rows[i];
        // Length is not compared, so the first row of a diameter speaks for all its lengths.
        if (row.diameter == diameter) {
            *acrossCorners = row.headDiameter;
            *height = row.headHeight;
            return 1;
        }
    }
    return 0;
}

// The factor is steel's density in kg per cubic millimetre: 1,000,000 mm³ weighs 7.85 kg.
double CalSteelWeight(double volume) { return volume * 7.85e-6; }

double CalLsPadWeight(int thick, int diameter)
{
    struct Fixed {
        int thick, diameter;
        double weight;
    };
    static constexpr Fixed kFixed[] = {
        {2, 12, 0.004685}, {3, 16, 0.01065}, {3, 20, 0.01637}, {4, 20, 0.02183}, {4, 24, 0.03108},
    };
    // A listed pair takes precedence over the formula below, and both numbers must match exactly.
    for (const Fixed& f : kFixed)
        if (f.thick == thick && f.diameter == diameter)
            return f.weight;
    // Any other pair: a square pad of side 2b.
    double b = diameter == 12 ? 20 : diameter == 16 ? 25 : diameter == 20 ? 30 : 40;
    // Thickness 5 under a 16 bolt has b = 25, so 4 * 625 * 5 = 12500 mm³, about 0.098 kg.
    return CalSteelWeight(4 * b * b * thick);
}

int NearestEvenInt(double x)
{
    // Written as a negation so that NaN enters this branch and never reaches the cast below.
    if (!(x >= 15)) {
        // Below 15, and NaN, by steps; NaN and everything below 3 give 2.
        for (int even = 14; even >= 4; even -= 2)
            if (x >= even - 1)
                return even;
        return 2;
    }
    // 16.9 gives trunc(8.95) = 8 and so 16; 17 gives 9 and so 18.
    double half = std::trunc((x + 1) / 2);
    // Tested while still a double, since both the cast and the doubling could otherwise overflow
    // int.
    if (half > 1073741823.0)
        return 2147483646;  // the largest even int; the value has no even int above it
    return 2 * static_cast<int>(half);
}

int QueryAnchorLsPara(int baseWidth, char column, int welded)
{
    const AnchorLsRow* table = AnchorLsTbl[welded ? 1 : 0];
    // Starting from the last row gives a base wider than every row a result, so row is never null.
    const AnchorLsRow* row = &table[kAnchorLsRows - 1];
    for (int i = 0; i < kAnchorLsRows; ++i) {
        // The first row that reaches the width wins, so the choice depends on table order.
        if (2 * (table[i].S + table[i].L) >= baseWidth) {
            row = &table[i];
            break;
        }
    }
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    switch (std::toupper(static_cast<unsigned char>(column))) {
    case 'A': return row->A;
    case 'B': return row->B;
    case 'C': return row->C;
    case 'D': return row->D;
    case 'E': return row->E;
    case 'L': return row->L;
    case 'S': return row->S;
    case 'T': return row->T;
    // Skips the leading letter of the name, so "M24" gives 24.
    default: return std::atoi(row->name + 1);
    }
}
