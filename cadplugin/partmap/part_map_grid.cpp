// The grid of part-drawing cells.
#include "cadplugin/partmap/part_map_grid.h"

#include "cadplugin/settings/sys_set_para.h"

#include <algorithm>

f3dPoint GetPartMapCellOrigin(int index)
{
    if (index <= 0)
        return f3dPoint(0, 0, 0);
    const int rows = std::max(g_sysSetPara.PartRowsN, 1);
    // The cell sizes are widened to 64 bits so the products below cannot overflow int. With
    // PartRowsN 3, index 5 gives major 1 and minor 2: (w, -2h) or (2w, -h).
    const long long w = g_sysSetPara.nColumnWidth, h = g_sysSetPara.RowHigh;
    const long long major = index / rows, minor = index % rows;
    if (g_sysSetPara.CardLayoutBaseRow)
        return f3dPoint(double(major * w), double(-minor * h), 0);
    return f3dPoint(double(minor * w), double(-major * h), 0);
}
