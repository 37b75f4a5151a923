// Fitting a part drawing into its card's sketch area.
#include "cadplugin/partmap/part_map_fit.h"

#include <algorithm>
#include <cmath>

namespace {

bool Positive(double v) { return std::isfinite(v) && v > 1e-9; }

// Room left by a margin; the whole extent when the margin would take it all.
double Room(double extent, double margin) { return extent - margin > 0.03 ? extent - margin : extent; }

} // namespace

PART_MAP_FIT FitPartMapIntoCard(const f2dRect& sketch, const f2dRect& mapRect, double textRoom, double plainScale,
                                const f3dPoint& origin)
{
    PART_MAP_FIT fit;
    fit.scale = Positive(plainScale) ? plainScale : 1.0;
    fit.origin = origin;
    const double width = std::fabs(sketch.endPt.x - sketch.startPt.x);
    const double height = std::fabs(sketch.endPt.y - sketch.startPt.y);
    if (!(width > 0.03 && height > 0.03) || !std::isfinite(width) || !std::isfinite(height))
        return fit;
    // The box runs from its top left to its bottom right; an empty drawing's box is inverted.
    double mapWidth = mapRect.endPt.x - mapRect.startPt.x, mapHeight = mapRect.startPt.y - mapRect.endPt.y;
    if (!(mapWidth >= 0 && mapHeight >= 0 && std::isfinite(mapWidth) && std::isfinite(mapHeight)))
        mapWidth = mapHeight = 0;
    const double sx = mapWidth / Room(width, 20);
    const double sy = mapHeight / Room(height, std::isfinite(textRoom) ? std::max(textRoom, 0.0) : 0.0);
    const double scale = std::max(sx, sy);
    if (Positive(scale))
        fit.scale = scale;
    const double stretch = Positive(sy) ? 0.9 * fit.scale / sy : 1.0;
    fit.yScale = std::isfinite(stretch) && stretch > 1.0 ? stretch : 1.0;
    const double left = std::min(sketch.startPt.x, sketch.endPt.x);
    const double mapLeft = mapWidth > 0 ? mapRect.startPt.x : 0.0;
    fit.origin.x = left + 10 - mapLeft / fit.scale;
    fit.origin.y = (sketch.startPt.y + sketch.endPt.y) / 2;
    fit.fitted = true;
    return fit;
}
