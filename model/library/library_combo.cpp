// Combo texts of the angle size library.
#include "model/library/library_combo.h"

#include <cmath>

namespace {

bool HasTenths(double value)
{
    // 50.5 scales to 505, whose last digit 5 counts; 40.05 truncates to 400 and does not.
    double scaled = std::trunc(value * 10);
    // The negated test also rejects NaN, keeping the cast below defined.
    if (!(std::fabs(scaled) < 2147483647.0))
        return false;
    return static_cast<int>(scaled) % 10 > 0;
}

} // namespace

CString JgGuiGeComboText(double wingWide, double wingThick)
{
    if (HasTenths(wingWide) || HasTenths(wingThick))
        return FormatText("%.1fX%.1f", wingWide, wingThick);
    return FormatText("%.0fX%.0f", wingWide, wingThick);
}
