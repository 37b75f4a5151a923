// The label and dimension commands that work on drawings already drawn: bolt information and
// washer labels, part size labels, oddment labels, similar polygons, model and drawing
// dimensions.
#pragma once

#include "geometry/entities/point3d.h"

#include <vector>

void DimSpaceSize();
void DimMapSize();
void DimSimPolyCfg();
void DimSimPoly();
void DimLsInfo();
void DimBoltPad();
void DimPartSpec();
void DimOddment();

// The dialogs that keep their values from run to run go at unload.
void FreeLabelDialogs();
void FreePartSpecDialog();

// The similar-polygon settings (the drawing system is LastFaceUcs of the face drawings).
extern int g_simPolyBendFace;
extern f3dPoint g_simPolyBendNorm;
// The length of a side a to b: in the drawing, or with the switch on, on the bend face.
double CalSimPolyEdgeLen(const f3dPoint& a, const f3dPoint& b);

// The polygon's vertices without those that continue a side in a straight line (the place of the
// one taken out is where the next side is measured from) and those that end a side shorter than
// 0.05; the closing side is not cleaned.
std::vector<f3dPoint> CleanSimPolyVertices(const std::vector<f3dPoint>& vertices);

// Most points a dimension command takes in one run.
inline constexpr int kMaxDimPicks = 20;
