// The edge record of the line list and its conversion to a space line.
#include "geometry/entities/atomline.h"

f3dAtomLine::f3dAtomLine()
    : id(0)
    , next(nullptr)
    , prev(nullptr)
    , pStart(nullptr)
    , pEnd(nullptr)
    , feature(0)
    , flag(0)
{
}

int32_t f3dAtomLine::GetId() const
{
    return id;
}

f3dAtomLine::operator f3dLine() const
{
    f3dLine line;
    line.feature = feature;
    if (pStart)
        line.startPt = *pStart;
    if (pEnd)
        line.endPt = *pEnd;
    return line;
}
