// A host window for the renderer tests: a fixed client size, and the frames it was handed kept for reading
// pixels.
#pragma once

#include "display/gl_report.h"
#include "display/host_window.h"
#include "display/renderer.h"
#include "platform/scripted_ui.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rendertest {

class TestHost : public IHostWindow {
public:
    TestHost(int width, int height)
        : width(width)
        , height(height)
    {
    }

    void GetClientSize(int* w, int* h) override
    {
        *w = width;
        *h = height;
    }
    void PostMessage(uint32_t, uintptr_t, intptr_t) override { }
    void SetCursor(int) override { }
    void PresentFrame(const uint8_t* rgba, int w, int h) override
    {
        frame.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        frameWidth = w;
        frameHeight = h;
        ++presented;
    }
    void SetCapture() override { }
    void ReleaseCapture() override { }
    void ProcessEvents() override { }

    // Pixel (x, y) of the last frame, y counted from the top, as 0x00BBGGRR.
    uint32_t Pixel(int x, int y) const
    {
        const uint8_t* p
            = &frame[(static_cast<size_t>(y) * static_cast<size_t>(frameWidth) + static_cast<size_t>(x)) * 4];
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
            | (static_cast<uint32_t>(p[2]) << 16);
    }
    // Pixel at world (x, y) under PixelView: world units are pixels, y up from the bottom.
    uint32_t At(int x, int y) const { return Pixel(x, frameHeight - 1 - y); }

    int width;
    int height;
    std::vector<uint8_t> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    int presented = 0;
};

// The scripted UI seam while it lives; Messages() gives (text, caption) of each message box shown.
class MessageLog {
public:
    std::vector<std::pair<std::string, std::string>> Messages() const
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const UIEvent& e : ui.Events())
            if (e.kind == UIEvent::message)
                out.emplace_back(e.text.Str(), e.caption.Str());
        return out;
    }
    CScriptedUI ui;
};

// A view in which one world unit is one pixel: the box (0, w) × (0, h), no rotation, no axes.
inline CFrameView PixelView(int w, int h)
{
    CFrameView view;
    view.viewBox.fMinX = 0;
    view.viewBox.fMaxX = w;
    view.viewBox.fMinY = 0;
    view.viewBox.fMaxY = h;
    view.viewBox.fMinZ = -1000;
    view.viewBox.fMaxZ = 1000;
    view.clientRight = w;
    view.clientBottom = h;
    view.showAxes = 0;
    view.showLineEnds = 0;
    return view;
}

inline int Red(uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}
inline int Green(uint32_t c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int Blue(uint32_t c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

} // namespace rendertest
