// The faceted solid of a bolt (head, shank, nut and washers): one shape shared by the bolts of a kind,
// placed by each bolt (PlaceLsSolid), and the body in model coordinates made from it (CreateLsSolid).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

struct CLsPart;

// Returns 1 when the bolt's cached body is current or was rebuilt, 0 when the build failed. The body
// is built in the bolt's own system (Z along the work normal, origin at the base point): a hexagonal
// head below the base point, a hexagonal shank closed at both ends, a hexagonal nut at the
// through-thickness (a triangular one for an anti-theft bolt, a double-height one for a double-nut
// bolt) and one twelve-sided washer disc when the bolt has washers and no pad plate. The head size
// comes from the bolt library into the bolt (a diameter missing there keeps the bolt's values); the
// modified flag is cleared before the build. A zero work normal shows "螺栓方向为空值" and gives 0;
// a failed move into model coordinates gives 0 silently.
//   An M20 bolt of length 60 without washers has 36 vertices and 24 faces; with washers 60 and 38.
//   The body is the bolt's placed solid (made first when it is stale) moved into model coordinates:
// vertex for vertex the body built there, face for face, edge for edge.
int CreateLsSolid(CLsPart* pLs);

// The bolt's solid as it is drawn, in pLs->Solid(): the shape of its kind (the solid CreateLsSolid
// describes, in the bolt's own system, shared by every bolt of the same measures, nut, washers and
// colours) and where the bolt places it. Returns 1 when it is current (pLs->Solid() has a shape and the
// modified flag is clear) or was made again, 0 when it failed: a zero work normal shows "螺栓方向为空值"
// and leaves a shape without faces, a failed placement leaves the shape in the bolt's system. Making it
// again gives it a new generation, clears the modified flag and lets go of the body made from the one
// before. A bolt of a kind no other bolt holds any more makes its shape anew.
int PlaceLsSolid(CLsPart* pLs);

// CreateLsSolid for each bolt of the list (each at most once in it), several at a time for a long
// list: the bodies are those CreateLsSolid makes one after another, and the messages of the bolts
// whose build failed are shown afterwards in the order of the list. `progress`, when given, is told
// on the calling thread how many bolts are made after each slice of the list any thread made, the
// last time with the whole list's count.
void CreateLsSolids(const std::vector<CLsPart*>& bolts, const std::function<void(size_t made)>& progress = {});

// PlaceLsSolid for each bolt of the list (each at most once in it), as CreateLsSolids makes bodies.
void PlaceLsSolids(const std::vector<CLsPart*>& bolts, const std::function<void(size_t made)>& progress = {});
