// Large draws handed to the driver in parts.
#include "display/render_internal.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>

namespace {

// Independent primitives of `per` vertices (or indices) each, from `first` on, `count` in all:
// drawn whole when smaller than a part, otherwise in parts, each part followed by glFlush.
template <class Draw>
void InParts(int first, int count, int per, Draw draw, const std::function<void(int handed)>& handed = {})
{
    const int part = render::PartIndices(per);
    if (count < part) {
        draw(first, count);
        if (handed)
            handed(count);
        return;
    }
    for (int done = 0; done < count;) {
        const int n = std::min(part, count - done);
        draw(first + done, n);
        glFlush();
        ++render::partsFlushed;
        done += n;
        if (handed)
            handed(done);
    }
}

} // namespace

int render::PartIndices(int perPrimitive)
{
    return std::max(1, std::min(render::flushPrimitives, INT_MAX / perPrimitive)) * perPrimitive;
}

void render::DrawArraysInParts(unsigned mode, int first, int count, int perPrimitive)
{
    InParts(first, count, perPrimitive, [mode](int from, int n) { glDrawArrays(mode, from, n); });
}

void render::DrawElementsInParts(
    unsigned mode, int count, const uint32_t* indices, int perPrimitive, const std::function<void(int handed)>& handed)
{
    InParts(
        0, count, perPrimitive,
        [mode, indices](int from, int n) { glDrawElements(mode, n, GL_UNSIGNED_INT, indices + from); }, handed);
}
