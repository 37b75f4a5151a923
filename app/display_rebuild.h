// What the display shows of the model: the visibility tests, the line fill and the solid-draw callback.
#pragma once

#include <cstddef>
#include <cstdint>

struct CPart;
struct CNode;
struct CJgPart;
struct CRodPart;
struct CPlankPart;
struct CHuoQuJgPart;
class CTower;

// The show flag of a part (the display skips parts whose flag is 0; the hide command clears it,
// every fill that draws the part sets it). It is the base record's second reserved word, 1 for a
// new part.
inline int32_t& PartShowFlag(CPart& part);

// Visibility tests of both fills.
// Passed when all parts are shown or the owner mask holds the current user's bit.
bool PassesPermissionTest(const CPart& part);
// Leg parts (layer beginning with 'L'): the active leg of the part's quadrant must be in its leg
// word; every other part: the active module's body number.
bool PassesLegTest(CPart& part);

// Quadrant 1 to 4 of a point from x and y, exact comparisons: 1 (x >= 0, y >= 0), 2 (x <= 0,
// y >= 0), 3 (x >= 0, y <= 0), 4 otherwise.
int PointQuadrant(double x, double y);
// Quadrant character of a rod from its end nodes, '1' when undecided (a 1e-9 band around 0);
// '0' for a rod without both end nodes.
char RodQuadrantChar(const CRodPart& rod);

// The solid makers of plates and bent angles (CPlankSolidMaker and CJgSolidMaker by default). Each
// builds the part's cached body when it has none or is marked modified, showing its own failures.
// Null: the display shows no body of that kind (bolts and attached parts are still drawn).
extern void (*g_pfnCreatePlankSolid)(CPlankPart* plank);
extern void (*g_pfnCreateHuoQuJgSolid)(CHuoQuJgPart* huoqu);
// Whether the plates' solids are the program's own (g_pfnCreatePlankSolid not replaced), which the
// solid view then makes several at a time before it draws them.
bool PlankSolidsMadeAhead();

// The solid-draw callback registered with the display server: draws the view sets of the current
// view's tower (CVekView::GetCurrent()). Never lets an exception out into the server. Views of at
// least g_solidProgressFrom parts and nodes show the progress window while their solids are made.
void SolidDrawCallback();
extern int g_solidProgressFrom;
// Views with at least this many angles and plates to make make them several at a time.
extern size_t g_solidsTogetherFrom;
// The part editor's callback: draws the part under edit. Never throws into the server.
void EditorSolidDrawCallback();

// The solids a refresh makes again (display_rebuild_changes.cpp). A part's solid is made again when the
// inputs of its maker (CSolidInputKeys: its record and those of the parts the maker reads) are not
// those noted when the display last made it, when the display has not noted it, or when the solid
// was made by other means since. All solids are made again for a tower or solid settings other than
// those of the last note, and when `all` is set. The parts are marked modified as the makers read
// it (angles by CJgPart::SetModified, bent angles, plates and bolts by their solid flags), and the
// tower modified. Returns how many parts were marked.
size_t MarkSolidsToRemake(CTower& tower, bool all);
// Notes the inputs of every solid made whole by the display after the body generation `since`
// (fBody::NextGeneration taken before the display began making them).
void NoteSolidsMade(CTower& tower, uint64_t since);
// Forgets every note (a test's fresh start).
void ForgetSolidsMade();
// The count the last MarkSolidsToRemake returned.
size_t SolidsMarkedByLastRefresh();
// How many part records the last MarkSolidsToRemake wrote to find what changed: after a design in a
// user's command only those of the parts the design made (the others' records its undo step wrote
// when it compared the tower), otherwise every part's.
size_t RecordsWrittenByLastRefresh();

// ---- inline ---------------------------------------------------------------------------------
#include "model/parts/part.h"
inline int32_t& PartShowFlag(CPart& part)
{
    return part.reserved2;
}
