// The solids of a frame that shows a large wireframe over them, drawn by a side context while the
// view's own thread draws the wireframe, then laid into the frame by depth: the pixels and depths
// of drawing them after the wireframe, as the frame does. The view's thread is the frame's
// bottleneck there (the software renderer sets up every primitive on the drawing thread); the
// two halves then go side by side.
#pragma once

#include "display/gl_side_context.h"
#include "display/window_cells.h"

#include <cstdint>
#include <functional>

class CGlContext;

class CSolidLayer : public CSideLayer {
public:
    // With the main context current: a side context sharing its objects (the solids' lists and
    // buffers), and the program that lays the solids in. IsValid is false where the driver lacks
    // what that needs.
    explicit CSolidLayer(const CGlContext& main);
    // With the main context current where it still exists (the program is deleted in it).
    ~CSolidLayer();

    // Starts drawing the solids: `draw` runs on the side context's thread, with the side context
    // current and its target (the size of the main frame buffer) bound and cleared to no colour
    // and depth 1; it sets the drawing state it needs itself, and marks the cells of the target
    // its drawing may reach (all of them, when it cannot tell). Everything it uses must stay
    // untouched until Finish.
    void Begin(std::function<void(CWindowCells& covered)> draw);
    // Instead of Begin, where the solids would be drawn as the last time: true when the target
    // still holds that drawing, which Finish then lays in again; false (nothing started) where it
    // does not, and the caller begins anew.
    bool Reuse();
    // Waits for the solids and lays them into the main context's bound frame buffer: a solid's
    // pixel nearer than what is there takes its colour and depth, as the depth test would have let
    // it. False, with nothing laid in, where the side context could not draw them: the caller
    // draws them itself then.
    bool Finish();

private:
    bool m_drawn = false; // the side context drew the solids of the last Begin
    CWindowCells m_covered; // the cells its drawing reached; only they are laid in
};
