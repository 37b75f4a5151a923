// The grid of part-drawing cells: where drawing i of a group command (or of batch plotting) lies.
#pragma once

#include "geometry/entities/point3d.h"

// Origin of a grid cell in drawing units, z 0: (0, 0) for index 0 or below (a single drawing);
// else PartRowsN cells down a column of nColumnWidth (CardLayoutBaseRow set) or along a row of
// RowHigh, the next column to the right or row below. Defaults: cell 5 at (250, -165).
// A PartRowsN of 0 or below counts as 1.
f3dPoint GetPartMapCellOrigin(int index);
