// The near-leg and far-leg angle lists of a structure drawing: the angles drawn face-on, sorted by
// the side their drawn leg faces, so that the near ones are drawn before the plates and the far
// ones last, each dashing the outlines it covers.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

struct CJgPart;

extern CHandleList<CJgPart*> NearWingJgList;
extern CHandleList<CJgPart*> FarWingJgList;

// Lists a face-on angle by the side its drawn leg faces and returns true; false for a section (or
// a null angle), which is drawn at once. The z axis of ucs is normalised in place.
bool ClassifyStruJg(CJgPart* jg, UCS_STRU& ucs);
// Draws the near list (nearFlag 1) or the far list (0) in list order.
void DrawJgListStru(CHandleList<CJgPart*>& list, int nearFlag, cad::Handle record, UCS_STRU& ucs, double scale);
