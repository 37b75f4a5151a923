// The marker symbol CMark of the solid display: a square, a diagonal cross or both.
#pragma once

#include "geometry/entities/line2d.h"
#include "geometry/entities/point3d.h"

enum : int32_t {
    MARK_SQUARE = 1,
    MARK_CROSS = 2,
    MARK_SQUARE_CROSS = 3,
};

// No header.
struct CMark {
    static constexpr int MAX_LINE = 16;

    f2dLine line[MAX_LINE]; // the figure's plane lines; the first line_count are valid
    int32_t line_count;
    int32_t size; // half-size of the figure, set by the display server
    int32_t id; // the model object it marks
    f3dPoint pos; // place in space
    int32_t kind; // MARK_*
    int32_t flag;

    // 16 lines as from f2dLine(), pos zero, kind 2, flag 1, line_count, size and id 0.
    CMark();
    CMark(const CMark& other) = default;
    // Copies pos, flag, kind, id, size, line_count and the first line_count lines; the other line
    // slots keep their old content.
    CMark& operator=(CMark other);

    // Builds the figure's lines for kind around centre with half-size size (an unknown kind
    // writes nothing and keeps line_count).
    void CreateMark(int size, const f2dPoint& centre);
    int GetLineN() const;
    // Copies line i into *out when 0 <= i < line_count; otherwise nothing happens.
    void GetLine(f2dLine* out, int i) const;
};
