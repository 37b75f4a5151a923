// The plate of a structure drawing: its outline seen in full or edge-on, its tag point and bend
// lines, the registration of its bolts for the bolt symbols, and its bolt rays with their special
// spacings.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/containers/pt_list.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

#include <cstdint>
#include <vector>

struct CPlankPart;
class CLsRefList;

// Drawing modes of DrawPlankStru.
enum : int {
    PLANK_DRAW_FULL = 0, // the outline as seen in the drawing plane
    PLANK_DRAW_EDGE_ON = 1, // each face seen edge-on as a rectangle of the plate's thickness
    PLANK_DRAW_AUTO = 2, // full when |drawing z . plate z| > 0.707, else edge-on
};

// Draws the plate into the block (model space) in the drawing system at 1 : scale. The outline lines
// are untagged; a POINT at the outline's wire centroid carries the plate's handle (kind 3). In full
// view the outline drawn earlier by this command under the plate goes to DASHLINE2 first, and the
// plate's bolts are registered end-on (DrawJgLsRefs) and its rays checked for special spacings.
// OUTLINE is the current layer afterwards. 1 drawn; 0 with a message and nothing drawn for a scale
// that is zero or not finite and for an outline of zero perimeter (which has no centroid).
// A bolt reference without a bolt throws CPtrException.
int DrawPlankStru(cad::Handle record, CPlankPart& plank, const UCS_STRU& ucs, double scale, int mode);

// Registers the bolts of the references in the structure bolt list against normal (null: the drawing
// z axis); forceEndOn marks them seen end-on. A bolt's pad plate is drawn in full the first time the
// bolt is met end-on. References without a bolt are passed over.
void DrawJgLsRefs(cad::Handle record, CLsRefList& refs, const UCS_STRU& ucs, double scale, bool forceEndOn,
                  const f3dPoint* normal);

// The bolts of one ray of a plate, ordered along the ray. Each point carries the bolt's diameter in
// `feature` and its handle in `id`.
struct PT_GROUP_STRU {
    int32_t rayNo = 0; // 1 to 32
    fPtList ptList;
};

// The bolts of one plate grouped by ray, made for one plate drawing.
class CPlankLsRays {
public:
    // Groups the plate's bolts (their positions in the unfolded plane) by the rays of their ray
    // masks; with DimSpecialLsSpace set, appends the special spacings to LsSpaceDimList. A reference
    // without a bolt throws CPtrException.
    void Build(CPlankPart& plank);
    // Puts the point into the group of the ray: at its place along the ray once two points fixed
    // its direction (within 0.03 of the line), else at the end.
    void AddLs(int rayNo, const f3dPoint& p);
    // Appends a record for every pair of neighbouring bolts whose distance is not the library's:
    // the single-row spacing (within 0.5) for equal diameters, else the end distance (within 3).
    void CheckSpecialSpace();

    std::vector<PT_GROUP_STRU> groups;
};
