// The start markers of a large wireframe, and its plain lines where they are many, set on the processor
// by a side context's thread while the view's own thread draws the rest of the wireframe, then laid
// into the frame by depth: the pixels and depths of drawing them in the frame. The software renderer
// spends about a microsecond of its threads' time on every point sprite and two on every short
// line; set directly, a marker or a line costs a tenth of that.
#pragma once

#include "display/gl_side_context.h"
#include "display/window_cells.h"

#include <array>
#include <cstdint>
#include <memory>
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
    // its depth texture. Where `lines` is given (segments of width 1 drawn without stipple: two
    // vertices of x, y, z each and their r, g, b bytes, as the frame would hand them to the
    // renderer in one draw), the segments are set before the markers, pixel by pixel as the
    // renderer rasterises them, and the frame then leaves them to the layer: true where the layer
    // takes them. It takes them only where every vertex lies within the view volume (the renderer
    // clips nothing then). Markers and segments the same to the bit as those it holds from the
    // last Begin, set under the same transform into a frame buffer of the same size, are laid in
    // from it again without being set anew. Where `lineKeys` gives each segment a key (rising along
    // the segments, the same for a segment from frame to frame) and only a few segments went, came or
    // changed under the same markers and transform, only the cells they reach are set again.
    bool Begin(const std::vector<float>& centres, double half, const std::vector<float>* lineXyz = nullptr,
        const std::vector<uint8_t>* lineRgb = nullptr, const std::vector<uint32_t>* lineKeys = nullptr);
    // Waits for the layer and lays it into the main context's bound frame buffer: a pixel of a
    // segment or marker nearer than what is there takes its colour and depth, as the depth test
    // would have let it. Where the side context could not set them they are drawn here. Leaves
    // the point size at pointSize.
    void Finish(float pointSize);

private:
    struct Kept;

    const std::vector<float>* m_centres = nullptr;
    // What the side context's depth texture was last set from: the centres, the marker's picture,
    // the target (the frame's transform, viewport and depth range) and the frame buffer's size.
    std::vector<float> m_setCentres;
    std::vector<float> m_setLineXyz; // the segments taken by the last Begin (none where it took none)
    std::vector<uint8_t> m_setLineRgb;
    bool m_setLines = false;
    std::array<uint8_t, sizeof(float) * 22> m_target {};
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_picture;
    std::vector<float> m_depth; // the depths of the segments and markers, 1 where there is none
    std::vector<uint32_t> m_colour; // their colours (RGBA bytes) where the depth is below 1
    int m_pictureSide = 1;
    bool m_drawn = false; // the side context drew the markers of the last Begin
    CWindowCells m_covered; // the cells the markers reach; only they are laid in
    std::unique_ptr<Kept> m_kept; // the segments and markers as placed for the side context's picture
};
