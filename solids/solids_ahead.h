// Making the bodies of many angles and plates at once, before a walk over the view draws them.
#pragma once

#include <cstddef>
#include <vector>

struct CJgPart;
struct CPlankPart;

// The bodies of the straight angles and plates (each at most once in its list) made several at a
// time for long lists, as CJgSolidMaker::CreateJgSolid and CPlankSolidMaker::CreatePlankSolid make
// them in the plate style's colour: each part made whole has its modified flag cleared (and its
// owning list marked modified) afterwards on the calling thread. A part whose build fails is left
// marked modified and says nothing here: the walk that draws it makes it again and shows why, in
// its turn. Lists of fewer than `togetherFrom` parts are made on the calling thread alone.
void CreateSolidsAhead(
    const std::vector<CJgPart*>& angles, const std::vector<CPlankPart*>& plates, size_t togetherFrom = 256);
