// How a foot's shoe plates hold its main angles: 0 bolted, 1 welded. The foot record keeps it in
// its first designer word, which the model file stores unchanged.
#pragma once

#include "model/parts/plate/footplank.h"

inline int FootJgShoeLink(const CFootPlank& foot)
{
    return foot.designWord[0] == 1 ? 1 : 0;
}

inline void SetFootJgShoeLink(CFootPlank& foot, int link)
{
    foot.designWord[0] = link == 1 ? 1 : 0;
}
