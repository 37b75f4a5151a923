// Angle placement and layer codes: quadrants and position letters of members, mirror layer codes, placement
// styles and the leg normals that follow from them.
#pragma once

#include "geometry/entities/point3d.h"

struct CPart;
struct CJgPart;

// Quadrant of a point from its x and y: 1 x >= 0, y >= 0; 2 x <= 0, y >= 0; 3 x >= 0, y <= 0;
// 4 x <= 0, y <= 0; the first that fits, so points on an axis take the lower number. 0 only for
// coordinates that are not numbers. CalPtQuad((0, -5)) == 3.
int CalPtQuad(const f3dPoint& pt);

// Quadrant letter '1' to '4' of a member from its end nodes (a band of 1e-9 about the axes for
// '2' to '4'; '1' when none fits). A member without both end nodes throws CPtrException.
char CalRodQuadChar(CJgPart* jg);

// Position letter of a member from its end nodes: '1' to '4' a quadrant, 'Q' / 'H' the sides
// y >= 0 / y <= 0, 'Z' / 'Y' the sides x <= 0 / x >= 0 (the other way round for members whose
// second layer letter is 'Z'), 'T' none. A member without both end nodes throws CPtrException.
char CalRodPosChar(CJgPart* jg);

// The layer code of the part's mirror image into dst (room for four characters): the code with
// its position letter swapped by mirror type (1 x negated, 2 y negated, 3 both); any other type or
// letter copies the code unchanged. Nodes and rods give their code upper-cased, other parts as
// stored. TX1 -> TX2 for type 1; SXQ -> SXH for type 3.
void MirPartLayer(CPart* part, int mirType, char* dst);

// Leg normals of an angle from its placement style and the view direction: fills the leg-normal
// and end position design records, designs the normals and the end positions; 1. The nonzero
// flags put the base point of that end on the father angle's ridge line. Failures throw (the
// changes made before stay): a CString for coinciding end nodes, a view along the member or a
// lost father angle of a node attached to an angle, CPtrException for a missing end node or a
// missing father angle at the base-point step.
int CalJgWingNorm(CJgPart* jg, f3dPoint viewDir, int startBaseOnRidge, int endBaseOnRidge);

// Leg normals of an angle lying in one plane with a reference angle. With askStyle the placement
// dialog asks for the style (0 and nothing changed unless it is confirmed); otherwise the angle's
// own style is taken. The designed leg's normal is the plane normal turned against (styles 1, 4)
// or along (styles 2, 3) the view direction; with otherLegFollows the other leg is designed
// from it. Sets placeStyle; 1. Angles in no common plane throw a CString.
int CalWingNormByRefJg(CJgPart* jg, CJgPart* refJg, f3dPoint viewDir, int otherLegFollows, int askStyle);

// Placement style of a new angle: members of layer "SX?" with a side letter get style 1 or 3 from
// their direction; all others ask in the placement dialog, preset to presetStyle when above 0, and
// take its mode whatever closes it.
void SelJgPlaceStyle(CJgPart* jg, int presetStyle);

// The normal of the leg of angle a that works against angle b into *out (nothing when out is
// null): for crossing members the leg whose normal is most nearly parallel to one of b's, for
// nearly parallel ones the leg facing the plane of both. Ties go to the Y leg.
void CalWorkWingNorm(CJgPart* a, CJgPart* b, f3dPoint* out);
