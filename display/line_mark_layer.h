// The start markers of a large wireframe, set on the processor by a side context's thread while the
// view's own thread draws the lines, then laid into the frame by depth: the pixels and depths of
// drawing them after the lines. The software renderer spends about a microsecond of its threads'
// time on every point sprite; set directly, a marker costs a tenth of that.
#pragma once

#include "display/gl_side_context.h"
#include "display/window_cells.h"

#include <array>
#include <cstdint>
#include <vector>

class CGlContext;

class CLineMarkLayer : public CSideLayer {
public:
    // With the main context current: a side context sharing its objects, and the program that lays
    // the markers in. IsValid is false where the driver lacks what that needs.
    explicit CLineMarkLayer(const CGlContext& main);
    // With the main context current where it still exists (the program is deleted in it).
    ~CLineMarkLayer();

    // Starts setting the markers at the centres (x, y, z in turn; untouched until Finish), with
    // arms `half` world units long, under the main context's matrices, viewport and depth range
    // of now, into a depth picture the size of the main frame buffer, rasterised as the renderer
    // rasterises the point sprites of DrawLineStartMarks, and has the side context take it into
    // its depth texture. Markers the same to the bit as those it holds from the last Begin, set
    // under the same transform into a frame buffer of the same size, are laid in from it again
    // without being set anew.
    void Begin(const std::vector<float>& centres, double half);
    // Waits for the markers and lays them into the main context's bound frame buffer: a marker's
    // pixel nearer than what is there takes its colour and depth, as the depth test would have
    // let it. Where the side context could not take them they are drawn here. Leaves the point
    // size at pointSize.
    void Finish(float pointSize);

private:
    const std::vector<float>* m_centres = nullptr;
    // What the side context's depth texture was last set from: the centres, the marker's picture,
    // the target (the frame's transform, viewport and depth range) and the frame buffer's size.
    std::vector<float> m_setCentres;
    std::array<uint8_t, sizeof(float) * 22> m_target {};
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_picture;
    std::vector<float> m_depth; // the markers' depths, 1 where there is none
    int m_pictureSide = 1;
    bool m_drawn = false; // the side context drew the markers of the last Begin
    CWindowCells m_covered; // the cells the markers reach; only they are laid in
};
