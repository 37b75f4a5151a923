// XOR drawing over the last finished frame: rubber bands, focus rectangles and the hover highlight
// drawn into a copy of the frame and handed to the host window as the picture it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class IHostWindow;

// One XOR figure on the window, in client pixels (y from the top). Rectangles and ellipses are
// given by their bounding box as GDI takes it: right and bottom exclusive, corners in any order.
struct XorShape {
    enum Kind : int32_t { Line, Rect, Ellipse, FocusRect };
    int32_t kind = Line;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t colour = 0xFFFFFF; // COLORREF 0x00BBGGRR XOR-ed into the pixels
    int32_t width = 1; // pen width in pixels; a pen wider than 1 is drawn solid
    int32_t style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 nothing

    bool operator==(const XorShape&) const = default;
};

// Two layers: the hover highlight and the test line are wiped by the next frame, as a repaint
// wipes what was drawn on a window; the bands of a pick under way are drawn again over it, so that
// erasing them later restores the picture instead of leaving a stale band.
enum class XorLayer { Band, Transient };

// The picture the host shows is the last frame with every shown figure XOR-ed into it. Each
// figure is drawn once: drawing a figure already shown and erasing one not shown do nothing, so
// the server's record of what is on the window and the window itself never part. Nothing here
// throws: without memory for the picture the window keeps showing the plain frame.
class CXorOverlay {
public:
    // Where the last finished frame is read from: rows top-down, 4 bytes a pixel (R, G, B, A).
    // False (or an empty frame) while no frame has been made.
    using FrameSource = std::function<bool(const uint8_t** rgba, int* width, int* height)>;

    void SetHost(IHostWindow* host) { m_host = host; }
    void SetFrameSource(FrameSource source) { m_source = std::move(source); }

    // A new frame has been handed to the host: the transient figures are gone with the old one;
    // bands still shown are drawn over the new frame and the result is presented.
    void OnFrame();
    // XOR-draws the figure (when not shown yet) and presents the picture.
    void Draw(const XorShape& shape, XorLayer layer);
    // XOR-draws the figure again (when shown), which restores the pixels under it, and presents.
    void Erase(const XorShape& shape);
    // Erases one figure and draws another, presenting the picture once: a band that moves.
    void Replace(const XorShape& before, const XorShape& now, XorLayer layer);
    // Erase when shown, Draw otherwise: what drawing it twice with GDI does.
    void Toggle(const XorShape& shape, XorLayer layer);
    // Erases every band (the end of a pick's clicks).
    void ClearBands();

    bool IsShown(const XorShape& shape) const;
    size_t ShownCount() const { return m_shown.size(); }
    // The picture last presented (empty before the first frame).
    const std::vector<uint8_t>& Picture() const { return m_picture; }

    // The pixels a figure covers on a width × height window, each once, as y · width + x.
    static void Rasterise(const XorShape& shape, int width, int height, std::vector<size_t>& pixels);

private:
    struct Shown {
        XorShape shape;
        XorLayer layer;
    };
    // Copies the frame into the picture when a new frame came since the last copy and XORs the
    // figures shown; false when there is no frame to draw on.
    bool Prepare();
    // Draw and Erase without presenting: true when the picture changed.
    bool Add(const XorShape& shape, XorLayer layer);
    bool Remove(const XorShape& shape);
    void Xor(const XorShape& shape);
    void Present();
    void Drop();

    IHostWindow* m_host = nullptr;
    FrameSource m_source;
    std::vector<Shown> m_shown;
    std::vector<uint8_t> m_picture;
    int m_width = 0;
    int m_height = 0;
    bool m_stale = true; // the picture is not the last frame any more
    std::vector<size_t> m_scratch;
};

// The figures of the picking feedback, in client pixels.
// A rubber band: dotted one-pixel XOR line from a to b.
XorShape BandLine(int32_t ax, int32_t ay, int32_t bx, int32_t by);
// A rubber circle about a centre through a point: the ellipse in the square of the centre ± the
// distance truncated to whole pixels.
XorShape BandCircle(int32_t cx, int32_t cy, int32_t x, int32_t y);
// A rubber rectangle with corners a and b.
XorShape BandRect(int32_t ax, int32_t ay, int32_t bx, int32_t by);
// A focus rectangle (window zoom, bitmap window) with corners a and b, normalised.
XorShape FocusRectShape(int32_t ax, int32_t ay, int32_t bx, int32_t by);
