// Fitting an angle's part drawing into the sketch area of its process card: the scale divisor,
// the vertical stretch and the drawing's origin.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"

struct PART_MAP_FIT {
    double scale = 1.0;  // g_PartMapScale
    double yScale = 1.0; // g_PartMapYScale
    f3dPoint origin;
    bool fitted = false; // false: the sketch area was empty, everything as given
};

// The drawing's box mapRect (at the plain scale) fitted into the sketch rectangle: 10 free on
// either side, textRoom free in height; the scale the larger of the two ratios, a drawing
// limited by its width stretched vertically to fill 90% of the free height; the origin 10 in
// from the sketch's left, halfway up. A sketch of 0.03 or less across leaves plainScale, 1 and
// origin. A margin that would leave no room falls back to the whole sketch, and a drawing without
// extent keeps plainScale, so the scales are never 0, negative or infinite.
PART_MAP_FIT FitPartMapIntoCard(const f2dRect& sketch, const f2dRect& mapRect, double textRoom, double plainScale,
                                const f3dPoint& origin);
