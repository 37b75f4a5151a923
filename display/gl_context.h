// Off-screen OpenGL context of the display server: EGL without a window, a frame buffer object the size of
// the host window, and the "swap" that hands each frame to the host.
#pragma once

#include <cstdint>
#include <vector>

class IHostWindow;

// One rendering context with its own frame buffer object (RGBA8 colour, 24-bit depth). The EGL
// display is Mesa's surfaceless platform when there is one, else the default display; where the
// display cannot make a context current without a surface (or VEK_GL_PBUFFER=1 is set), the
// context gets a 1 × 1 pbuffer and still draws into its frame buffer object.
// The context is a compatibility-profile OpenGL context, so fixed-function drawing, display lists
// and GLU work as they do on a window. Nothing here throws: a failed set-up is shown through the
// message hook once and leaves the context invalid, and every later call then does nothing.
class CGlContext {
public:
    CGlContext() = default;
    ~CGlContext();
    CGlContext(const CGlContext&) = delete;
    CGlContext& operator=(const CGlContext&) = delete;

    // Creates the context for the host and a frame buffer of its client size, and makes it current.
    // Returns false (after showing the reason under the caption "OpenGL初始化") when OpenGL cannot be
    // had; the server then draws nothing.
    bool Create(IHostWindow* host);
    // As Create, but takes over the context that PrepareDisplay's thread makes, when that one is
    // still to be had: it returns at once then (true), the thread goes on making the context and
    // its frame buffer, and the context is taken at its first use here (MakeCurrent, IsValid, the
    // size, Swap, ReadRgb), which waits for the thread where needed. Nothing is current on the
    // calling thread after such a return. A display that cannot be had is shown here, as by Create;
    // a context the thread could not make is made (or its failure shown) at the first use.
    bool CreateWhenNeeded(IHostWindow* host);
    // Starts loading the driver and initialising the EGL display on a thread of its own, once per
    // process, so that a Create that follows finds it done or waits only for the rest. The same
    // thread then makes a context for the process's first CreateWhenNeeded: it runs warmUp in it
    // (the driver compiles its shader variants on the thread that draws, so drawing what a first
    // frame draws makes that frame cheap) and gives it a frame buffer of the latest SetSizeHint.
    // warmUp must leave the context's state as it found it. The thread is joined when the process
    // ends.
    static void PrepareDisplay(void (*warmUp)() = nullptr);
    // The host's client size now, while the context is still being made by PrepareDisplay's thread:
    // its frame buffer is made that size, so that the first MakeCurrent need not resize it.
    void SetSizeHint(int width, int height);
    // From a CreateWhenNeeded that left the context to PrepareDisplay's thread until its first use.
    bool IsPending() const { return m_pending; }
    // A context still pending is waited for and destroyed unused (teardown: the host may be gone).
    void DropPrepared();
    bool IsValid() const
    {
        TakePrepared();
        return m_context != nullptr && m_fbo != 0;
    }
    IHostWindow* Host() const { return m_host; }

    // Makes the context current on this thread and binds its frame buffer, following the host's
    // client size first (a resized window gets a resized frame buffer; a frame buffer that could
    // not be made is tried again). False when there is no context or no frame buffer.
    // followHost = false leaves the host alone (teardown, when the window may be gone already).
    bool MakeCurrent(bool followHost = true);
    // No context is current on this thread afterwards.
    static void ReleaseCurrent();
    // This context is the one current on the calling thread.
    bool IsCurrent() const;

    // Resizes the frame buffer (at least 1 × 1). The context must be current.
    bool Resize(int width, int height);
    int Width() const
    {
        TakePrepared();
        return m_width;
    }
    int Height() const
    {
        TakePrepared();
        return m_height;
    }

    // The "swap": waits for the frame, reads it back, flips it to top-down rows and hands it to the
    // host window's PresentFrame. The frame stays in the frame buffer and in LastFrame().
    bool Swap();
    // The last frame presented: rows top-down, 4 bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& LastFrame() const { return m_frame; }

    // Reads the frame buffer as tightly packed RGB bytes, bottom row first (pack alignment 1).
    bool ReadRgb(std::vector<uint8_t>& rgb);

private:
    friend class CGlSideContext; // makes its context in this one's share group

    // Keeps the host and has the shared display with the OpenGL API bound; a display that cannot
    // be had is shown to the user (Create's first half).
    bool TakeDisplay(IHostWindow* host);
    // Makes the context here after the display is had (Create's second half).
    bool CreateContext();
    // Takes over the context of PrepareDisplay's thread when CreateWhenNeeded left it pending
    // (waiting for the thread), or makes one here when the thread could not. The object's state
    // is what Create would have left; called from the const accessors, hence const. With
    // haveFrameMemory the memory of the first frame's read-back is had while the thread finishes
    // (the host's client size is asked for).
    void TakePrepared(bool haveFrameMemory = false) const;
    bool CreateFramebuffer(int width, int height);
    void DestroyFramebuffer();

    IHostWindow* m_host = nullptr;
    void* m_display = nullptr; // EGLDisplay
    void* m_context = nullptr; // EGLContext
    void* m_surface = nullptr; // EGLSurface: a 1 × 1 pbuffer, only on displays without surfaceless contexts
    uint32_t m_fbo = 0;
    uint32_t m_colour = 0; // renderbuffer RGBA8
    uint32_t m_depth = 0; // renderbuffer DEPTH_COMPONENT24
    int m_width = 0;
    int m_height = 0;
    bool m_pending = false; // CreateWhenNeeded claimed the prepared context; not taken over yet
    bool m_packInvert = false; // the driver reads pixels top row first on request (GL_MESA_pack_invert)
    std::vector<uint8_t> m_frame;
    std::vector<uint8_t> m_readBack; // bottom row first, where the driver cannot turn the rows
    std::vector<uint8_t> m_nextFrame; // the first frame's memory, had while the context was being made
};
