// Output of part drawings as entities of the working drawing's model space: the mapping of the
// drawing frame into the drawing (scale divisor, vertical factor, origin) and the straight angle's
// whole drawing. Every entity goes through the plug-in's selection set; none names its part.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "cadhost/sdk/cad_editor.h"

struct CJgPart;
struct CHuoQuJgPart;
class CJgPartMap;
class CHuoQuJgPartMap;

// Scale divisor and vertical factor of the drawing being output; both start at 1.
extern double g_PartMapScale;
extern double g_PartMapYScale;

// point / g_PartMapScale, then x * sx + origin.x, y * sy + origin.y, z + origin.z.
void TransPartMapPoint(f3dPoint* point, const f3dPoint& origin, double sx, double sy);
void TransPartMapLine(f3dLine* line, const f3dPoint& origin, double sx, double sy);
// A line on the current layer.
cad::Handle NewPartMapLine(cad::Handle record, const f3dLine& line);

// The drawing scale of a part drawing: nPartMapScale, 1 when it is not a positive number.
double PartMapScaleDivisor();

// Outputs the record with its frame origin at origin; returns 1. The bent angle's output adds the
// bend lines and notes, and always writes the zone notes.
int OutputJgPartMap(CJgPartMap* map, const f3dPoint& origin);
int OutputHuoQuJgPartMap(CHuoQuJgPartMap* map, const f3dPoint& origin);
// The part drawing of a straight angle in grid cell index (-1 or 0: at the origin) with its title
// naming the piece count. Errors in building the record throw before anything is drawn.
void DrawJgPartMap(CJgPart* jg, int index, int pieceCount);
// The part drawing of a bent angle, developed, in grid cell index with its title "... 需要制弯".
// Errors in building the record throw before anything is drawn; the model is left as it was.
int DrawHuoQuJgPartMap(CHuoQuJgPart* bent, int index, int pieceCount);
