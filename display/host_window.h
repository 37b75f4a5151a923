// The window that hosts the display server: it shows finished frames, takes posted notices and input capture.
#pragma once

#include <cstdint>

// Notices the display server posts to its host window.
constexpr uint32_t WM_DRAW_PICKED = 1035; // a pick is complete: wParam identifier, lParam type code
constexpr uint32_t WM_DRAW_FENCED = 1036; // a fence caught entities: wParam their number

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
    // A finished frame: rows top-down, 4 bytes a pixel in R, G, B, A order, no row padding.
    virtual void PresentFrame(const uint8_t* rgba, int width, int height) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Run the host's pending events once; modal picks call this while they wait.
    virtual void ProcessEvents() = 0;
};
