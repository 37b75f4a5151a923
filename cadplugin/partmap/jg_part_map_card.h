// The process cards of straight and bent angles: the card record filled from the part, and the
// card drawn into the part's grid cell with the part drawing fitted into its sketch area.
#pragma once

#include "cadplugin/partmap/process_card.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"

struct CJgPart;
struct CHuoQuJgPart;
class CJgPartMap;

// The values of a straight angle's card; the open, close and leg angle only when the drawing has
// open/close-angle zones.
JG_CARD_STRU FillJgCard(CJgPart* jg, int pieceCount, const CJgPartMap& map);
// The values of a bent angle's card (first segment's number, material and root treatment).
JG_CARD_STRU FillHuoQuJgCard(CHuoQuJgPart* bent, int pieceCount);

// Draws the card at origin and fits the drawing of box mapRect (taken at the present scale) into
// its sketch area: g_PartMapScale, g_PartMapYScale and origin are set for the output. textRoom is
// the height kept free for the texts under the drawing. False when the card template cannot be
// used (said on the command line): nothing is drawn or changed, the drawing goes without a card.
bool DrawAngleCardAndFit(const JG_CARD_STRU& card, const f2dRect& mapRect, double textRoom, f3dPoint& origin);
