// CHuoQuJgPart::IsEqual: two bent angles compared segment by segment for numbering.
#include "model/parts/angle/huoqujg.h"

#include "model/parts/angle/jgpart.h"

int CHuoQuJgPart::IsEqual(CHuoQuJgPart* other, double tol)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    // Plain iterators, so that the segment lists' cursors stay where their owners left them.
    auto a = segList.begin();
    auto b = other->segList.begin();
    for (; a != segList.end() && b != other->segList.end(); ++a, ++b) {
        CJgPart* sa = *a;
        CJgPart* sb = *b;
        if (!sa || !sb)
            return 0;
        if (!sa->IsEqual(sb, tol) || sa->bendRadius != sb->bendRadius)
            return 0;
    }
    return a == segList.end() && b == other->segList.end() ? 1 : 0;
}
