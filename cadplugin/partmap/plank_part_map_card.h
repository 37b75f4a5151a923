// The card form of a plate's part drawing: the plate card's values, the card drawn at the cell
// origin, and the drawing fitted into the card's sketch area beside the coordinate tables.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "cadplugin/partmap/process_card.h"
#include "geometry/entities/point3d.h"

struct CPlankPart;
class CPlankPartMap;

// The plate card: sizes of the outline box rounded to millimetres, the weight of their product.
PLANK_CARD_STRU FillPlankCard(CPlankPart* plate, int pieceCount);

// Draws the card at origin and fits the drawing into its sketch area: g_PartMapScale and origin
// are changed so that the drawing fills the area; with DimPlankCoord the two tables are drawn
// in the area's upper right corner. False when the card template cannot be used (said on the
// command line): nothing is drawn or changed, the drawing goes without a card.
bool FitPlankMapIntoCard(CPlankPartMap& map, CPlankPart* plate, int pieceCount, cad::Handle record, f3dPoint& origin);
