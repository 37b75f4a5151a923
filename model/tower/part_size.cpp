// The one rule of a part's size, length and weight (see part_size.h).
#include "model/tower/part_size.h"

#include "geometry/entities/rect.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/workbook.h"

#include <algorithm>
#include <cmath>

namespace {

// No part is a kilometre long; a damaged part must not give an overflowing size.
constexpr double kLargestSize = 1e8;

CPartSize AngleOf(double width, double thick, double length)
{
    CPartSize size;
    size.width = width;
    size.thick = thick;
    size.length = WholeMillimetres(length);
    // The unit weight is per metre and the length in millimetres, hence 0.001: at 15 kg/m, 3605.4
    // mm is first rounded to 3605 and weighs 54.075 kg. Width and thickness go to the library as
    // stored.
    size.weight = size.netWeight = QueryJgUnitWeight(width, thick) * size.length * 0.001;
    return size;
}

} // namespace

double WholeMillimetres(double size)
{
    // Written as a negated comparison so that not-a-number, which fails every comparison, also
    // ends here. Infinity passes and is cut to the largest size below.
    if (!(size > 0))
        return 0.0;
    return std::round(std::min(size, kLargestSize));
}

double HolePosition(double position)
{
    // Infinity gives 0 here, unlike in WholeMillimetres, where it gives the largest size.
    if (!std::isfinite(position))
        return 0.0;
    const double tenths = std::round(std::clamp(position, -kLargestSize, kLargestSize) * 10.0);
    // A position of -0.04 becomes -0.4 tenths and rounds to negative zero, which would print with
    // a minus sign; it equals 0, so plain 0.0 is returned.
    return tenths == 0 ? 0.0 : tenths / 10.0; // never -0.0
}

bool HoleOnAngle(double position, double length)
{
    constexpr double kSlack = 1.0;
    // For a length of 3605 the range is -1 to 3606, both ends included. Not-a-number fails both
    // comparisons and is refused.
    return position >= -kSlack && position <= length + kSlack;
}

double ShownPieceWeight(double pieceWeight) { return RoundedAsShown(pieceWeight, "0.0"); }

double ShownBoltsWeight(double piecesWeight) { return RoundedAsShown(piecesWeight, "0.0"); }

double PiecesWeight(double pieceWeight, double pieces) { return ShownPieceWeight(pieceWeight) * pieces; }

CStatedWeights StatedWeights(double pieceWeight, double pieces)
{
    // Rounding comes before multiplying: three pieces of 0.26 kg are stated as 0.3 and 0.9, not
    // 0.78.
    const double unit = ShownPieceWeight(pieceWeight);
    return { unit, unit * pieces };
}

CPartSize AngleSize(const CJgPart& jg) { return AngleOf(jg.wingWide, jg.wingThick, jg.GetLength()); }

CPartSize BentAngleSize(CHuoQuJgPart& bent)
{
    // The length walk leaves the bent angle's system on its last segment.
    const UCS_STRU ucs = bent.ucs;
    const double length = bent.GetLength();
    bent.ucs = ucs;
    return AngleOf(bent.wingWide, bent.wingThick, length);
}

CPartSize PlateSize(CPlankPart& plate)
{
    CPartSize size;
    const f2dRect rect = plate.GetMinWrapRect(0);
    // Only the extents matter, so signs are dropped, and min and max below make width the shorter
    // side however the rectangle lies.
    const double w = std::fabs(rect.Width()), h = std::fabs(rect.Height());
    size.width = WholeMillimetres(std::min(w, h));
    size.length = WholeMillimetres(std::max(w, h));
    size.thick = plate.GetThick();
    // The outline runs either way round; its area counts positive.
    size.area = std::fabs(plate.CalArea());
    size.weight = CalSteelWeight(size.length * size.thick * size.width);
    // The gross weight uses the rounded sides, the net weight the unrounded outline area, so the
    // two can differ slightly even for a rectangular plate.
    size.netWeight = CalSteelWeight(size.thick * size.area);
    return size;
}

std::string WasherSizeText(int thick, int diameter) { return "-" + std::to_string(thick) + "X" + std::to_string(diameter); }

int DoubleNutLibraryLength(int diameter, int length)
{
    switch (diameter) {
    case 12:
    case 16:
        return length - 10;
    case 20:
        return length - 15;
    case 24:
        return length - 20;
    default:
        return 0;
    }
}

double BoltPieceWeight(int diameter, int length, bool doubleNut, bool springWasher)
{
    // The double nut is decided first, so a spring washer on such a bolt does not change its
    // weight.
    if (doubleNut) {
        const int l = DoubleNutLibraryLength(diameter, length);
        // Zero or less means a diameter without a rule or a bolt no longer than the deduction,
        // such as M12 with length 10; the library is not asked then.
        return l > 0 ? QueryLsWeight(diameter, l, 2) : 0;
    }
    return QueryLsWeight(diameter, length, springWasher ? 1 : 0);
}

double BoltPieceWeight(const CLsPart& bolt)
{
    // The cast drops any fraction of the valid length instead of rounding it.
    return BoltPieceWeight(bolt.diameter, static_cast<int>(bolt.validLen), bolt.doubleNut != 0, bolt.springWasher != 0);
}
