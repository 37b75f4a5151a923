// Making the bodies of many angles and plates at once, before a walk over the view draws them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

struct CJgPart;
struct CPlankPart;

// The bodies of the straight angles and plates (each at most once in its list) made several at a
// time for long lists, as CJgSolidMaker::CreateJgSolid and CPlankSolidMaker::CreatePlankSolid make
// them in the plate style's colour: each part made whole has its modified flag cleared (and its
// owning list marked modified) afterwards on the calling thread. A part whose build fails is left
// marked modified and says nothing here: the walk that draws it makes it again and shows why, in
// its turn. Lists of fewer than `togetherFrom` parts are made on the calling thread alone.
// `progress`, when given, is told on the calling thread between the slices it makes how many parts
// are made so far (the last time all of them).
void CreateSolidsAhead(const std::vector<CJgPart*>& angles, const std::vector<CPlankPart*>& plates,
    size_t togetherFrom = 256, const std::function<void(size_t made)>& progress = {});
