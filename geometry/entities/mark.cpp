// The marker symbol: its figure lines and its partial copy.
#include "geometry/entities/mark.h"

#include <algorithm>

// Keeps a marker's figure as plane lines: CreateMark() fills the slots from the kind, and
// GetLine() hands them out by index. Set kind before calling CreateMark(), which reads it but
// stores neither the half-size nor the centre it is given.
CMark::CMark()
    : line_count(0)
    , size(0)
    , id(0)
    , kind(MARK_CROSS)
    , flag(1)
{
}

// The source arrives by value, so assigning a mark to itself reads from a separate copy.
CMark& CMark::operator=(CMark other)
{
    pos = other.pos;
    flag = other.flag;
    kind = other.kind;
    id = other.id;
    size = other.size;
    line_count = other.line_count;
    // A count outside the 16 slots copies only what exists.
    int n = std::clamp<int>(other.line_count, 0, MAX_LINE);
    for (int i = 0; i < n; i++)
        line[i] = other.line[i];
    return *this;
}

// Kind 2, size 5 at (0, 0): (-5,-5) -> (5,5) and (-5,5) -> (5,-5).
void CMark::CreateMark(int size_, const f2dPoint& centre)
{
    double h = size_;
    // Corners run round the square, so neighbouring indices form sides and 0-2 and 1-3 form the
    // diagonals.
    const f2dPoint p[4] = {
        f2dPoint(centre.x - h, centre.y - h),
        f2dPoint(centre.x - h, centre.y + h),
        f2dPoint(centre.x + h, centre.y + h),
        f2dPoint(centre.x + h, centre.y - h),
    };
    int n = 0;
    auto add = [&](int a, int b) {
        line[n].startPt = p[a];
        line[n].endPt = p[b];
        n++;
    };
    if (kind == MARK_SQUARE || kind == MARK_SQUARE_CROSS) {
        add(0, 1);
        add(1, 2);
        add(2, 3);
        add(3, 0);
    }
    // Kind 3 passes both tests: sides in slots 0 to 3, diagonals in 4 and 5, line_count 6.
    if (kind == MARK_CROSS || kind == MARK_SQUARE_CROSS) {
        add(0, 2);
        add(1, 3);
    }
    if (n > 0)
        line_count = n;
}

int CMark::GetLineN() const
{
    return line_count;
}

void CMark::GetLine(f2dLine* out, int i) const
{
    // MAX_LINE is tested separately because assignment copies line_count unclamped, so it can
    // exceed the 16 slots.
    if (out == nullptr || i < 0 || i >= line_count || i >= MAX_LINE)
        return;
    *out = line[i];
}
