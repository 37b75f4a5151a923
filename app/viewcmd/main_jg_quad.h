// The main-member quadrilateral: from the four main angles caught by a fence, their corner order
// around the section and the design records of the legs that face the neighbouring corners.
#pragma once

#include "dialogs/tools/modify_vertex_dlg.h"
#include "dialogs/tower/tower_tables.h"
#include "geometry/entities/point3d.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

class CTower;

// The run's one placement dialog record.
CQuadPlaceDlg& QuadPlaceDialog();

// What one successful run found: angles in corner order and the direction flags (0 same way as the
// first angle found, 1 against it) in fence order.
struct MainJgQuadResult {
    std::vector<uint32_t> cornerHandles;
    std::vector<uint32_t> fenceHandles;
    std::vector<int32_t> directionFlags;
};

// 1 when the four main angles were set up and their leg normals designed, 0 otherwise (fewer than
// four handles, a dialog cancelled, too few or too many main angles with their messages). Geometry
// text exceptions are left to the caller. Main angles are angles and combined angles whose second
// layer letter is 'Z'. The second to fourth main angles found take their direction flag
// (CPart::dirFlag) only once the step goes through: a refusal or a cancel changes no angle.
int DefineMainJgQuad(CTower& tower, const uint32_t* ids, int count, MainJgQuadResult* result = nullptr);
