// fPtList: the point list of the containers library, with a merge check on append.
#pragma once

#include "geometry/containers/chain.h"
#include "geometry/entities/point3d.h"

// A list of whole point records (header and coordinates). Unlike the other lists, appending moves the
// cursor onto the new point, GetFirst/GetTail leave the cursor alone on an empty list, and deleting a
// middle point by position leaves the cursor on the point before it.
class fPtList : public fChain<fListNode<f3dPoint>, fChainRulesPoints> {
public:
    // Appends the point (0, 0, 0).
    f3dPoint* append();
    // With merge non-zero, the first listed point closer than 1e-9 is returned (and becomes the cursor)
    // instead of adding one; otherwise a copy of the whole record is appended.
    f3dPoint* append(const f3dPoint& pt, int merge = 0);
    f3dPoint* append(double x, double y, double z, int merge = 0);
    // Index -1 inserts before the cursor, any other negative index at the head, an index at or past the
    // count at the tail; otherwise before the point at that position.
    f3dPoint* insert(const f3dPoint& pt, int32_t index);
    // Throws "索引号超界" and changes nothing outside 0 .. count - 1; returns 1.
    int DeleteAt(int32_t index);
    f3dPoint* GetCursor() { return ElemOf(CursorNode()); }
    // Deletes the cursor point; the cursor lands on the point before it, or on the new head.
    // 0 when there is no cursor.
    int DeleteCursor();
};
