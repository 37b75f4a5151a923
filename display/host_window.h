// The window that hosts the display server: it shows finished frames, takes posted notices and input capture.
#pragma once

#include <cstdint>

// Notices the display server posts to its host window.
constexpr uint32_t WM_DRAW_PICKED = 1035; // a pick is complete: wParam identifier, lParam type code
constexpr uint32_t WM_DRAW_FENCED = 1036; // a fence caught entities: wParam their number
// The repaint notice posted by the default Invalidate below (the number of the window's paint
// message): the host answers it by calling IDrawEntities::Render.
constexpr uint32_t WM_DRAW_INVALIDATE = 0x000F;

// Implemented by the main view (and by the test host). Every call comes on the host's own thread.
class IHostWindow {
public:
    virtual ~IHostWindow() = default;

    // Client area in pixels.
    virtual void GetClientSize(int* width, int* height) = 0;
    // Queue a message for the host's event loop; it is handled after the current input handler returns.
    virtual void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Show one of the server's cursors (0 the arrow).
    virtual void SetCursor(int cursorId) = 0;
    // The picture the window shows: rows top-down, 4 bytes a pixel in R, G, B, A order, no row
    // padding. A finished frame, or the frame with the server's XOR feedback (rubber bands, focus
    // rectangles, the hover highlight) drawn over it; the latest call is what the window shows.
    virtual void PresentFrame(const uint8_t* rgba, int width, int height) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Run the host's pending events once; modal picks call this while they wait. It may block
    // until at least one event has been handled, so that the wait does not spin.
    virtual void ProcessEvents() = 0;
    // Mark the whole client area for repainting without erasing it; the host's paint handler then
    // calls IDrawEntities::Render. The server asks again only after a frame, so repaints are
    // coalesced. By default the repaint notice is posted to the host's own event loop.
    virtual void Invalidate() { PostMessage(WM_DRAW_INVALIDATE, 0, 0); }
    // Whether the window has the keyboard focus; a frame restores the operation's cursor only then.
    virtual bool HasFocus() { return true; }
};
