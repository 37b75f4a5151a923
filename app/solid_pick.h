// Plates picked in the solid display. The display server searches only its point and line
// entities, and plates have none: a click on a plate's solid is found here, along the ray under the
// cursor, against the bodies of the plates the last solid drawing of the model showed.
#pragma once

#include <cstdint>
#include <vector>

class CVekView;
class CViewHostWindow;
class CPlankPart;
struct f3dPoint;
class fBody;

// The plates the last solid drawing of the model showed, by handle.
std::vector<uint32_t>& SolidPlatesShown();

// The colour of a selected plate's faces: the green the display gives selected lines.
inline constexpr uint32_t kSelectedSolidColour = 0x0000FF00;

// Paints the plate's body for the solid drawing: its faces in the selection's green while it is
// selected, in the colours they had before once it is no longer (the body's piece is made again).
void PaintSolidPlate(CPlankPart& plank, bool selected);

// Where the ray from a to b first meets the body: the parameter t (0 at a, 1 at b) of the nearest
// face it passes through inside the face's outline; a negative value when it meets none.
double RayHitsBody(fBody& body, const f3dPoint& a, const f3dPoint& b);

// The handle of the nearest shown plate under the window point (client pixels); 0 when none.
uint32_t SolidPlateAt(CVekView& view, int x, int y);

// After a press in the solid display that the server picked nothing with: a plate under the cursor
// is selected and posted as the pick, for the selection (properties, the part editor) or for the
// property pick that waits; other picks want what the server's entities give.
void PickSolidPlate(CVekView& view, CViewHostWindow& host, int x, int y);
