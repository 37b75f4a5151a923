// The elevations of a tower foot from its four sides.
#include "cadplugin/drawings/foot_planform.h"

#include "cadplugin/drawings/stru_ls_list.h"
#include "cadplugin/drawings/stru_map.h"
#include "model/parts/plate/footplank.h"

UCS_STRU FootElevationUcs(const CFootPlank& foot, int view)
{
    // Seen from the front, right, back and left, z toward the viewer and y downwards.
    static const double axes[4][3][3] = {
        { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
        { { 0, -1, 0 }, { 0, 0, -1 }, { 1, 0, 0 } },
        { { -1, 0, 0 }, { 0, 0, -1 }, { 0, -1, 0 } },
        { { 0, 1, 0 }, { 0, 0, -1 }, { -1, 0, 0 } },
    };
    const auto& a = axes[view >= 0 && view < 4 ? view : 0];
    UCS_STRU ucs;
    ucs.origin = foot.ucs.origin;
    ucs.axis_x = f3dPoint(a[0][0], a[0][1], a[0][2]);
    ucs.axis_y = f3dPoint(a[1][0], a[1][1], a[1][2]);
    ucs.axis_z = f3dPoint(a[2][0], a[2][1], a[2][2]);
    return ucs;
}

void DrawFootElevation(cad::Handle record, CFootPlank& foot, int view, double scale)
{
    const UCS_STRU ucs = FootElevationUcs(foot, view);
    DrawFootPlankStru(record, &foot, ucs, scale);
    StruLsList.DrawLsSymbols(record, ucs, scale);
}
