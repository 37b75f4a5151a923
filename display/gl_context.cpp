// Off-screen OpenGL context: EGL display (Mesa surfaceless, else the default display with a pbuffer), frame
// buffer object and read-back.
#include "display/gl_context.h"

#include "display/gl_egl.h"
#include "display/gl_report.h"
#include "display/host_window.h"
#include "platform/huge_pages.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Blocks from this size up are mapped on their own by the heap and go straight back to the system
// when freed (KeepFrameMemory).
constexpr size_t kHeapBlockLimit = size_t(32) << 20;

// A context made by PrepareDisplay's thread, current on no thread, with its frame buffer.
struct PreparedContext {
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    bool packInvert = false;
};

// The thread that PrepareDisplay starts, joined when the library or the process ends, and the
// context it makes for the first CreateWhenNeeded.
struct DisplayPreparation {
    enum class State { None, Making, Made, Failed };
    std::once_flag started;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable done;
    State state = State::None; // of the prepared context
    bool claimed = false; // a CreateWhenNeeded has it (or will have it once made)
    int hintWidth = 1, hintHeight = 1;
    PreparedContext prepared;
    ~DisplayPreparation()
    {
        if (thread.joinable())
            thread.join();
    }
};

DisplayPreparation g_preparation;

// Whether the current context reads pixels top row first on request.
bool CanReadTopRowFirst()
{
    return glegl::HasExtension(
        reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_MESA_pack_invert");
}

// The software renderer takes a frame buffer's colour and depth from the heap of the thread that
// makes it and clears both at once: some 4,000 page faults for a screen-sized pair, and as many
// pages to give back when the program ends. Room for the two, offered for huge pages and returned
// to the heap just before they are made, has them come from 2 MiB pages instead. Advice only: where
// the heap hands out other memory, or the kernel has no huge pages, nothing changes.
void OfferRoomForFramebuffer([[maybe_unused]] int width, [[maybe_unused]] int height)
{
#if !defined(__SANITIZE_ADDRESS__)
    const size_t bytes = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 8 + (size_t(4) << 20);
    if (bytes < (size_t(8) << 20) || bytes >= kHeapBlockLimit)
        return;
    if (void* room = std::malloc(bytes)) {
        AdviseHugePages(room, bytes);
        std::free(room);
    }
#endif
}

// A frame's pixels sized to bytes; memory newly had for them is offered for huge pages before it is
// first written.
void SizeFrame(std::vector<uint8_t>& frame, size_t bytes)
{
    if (frame.capacity() < bytes) {
        std::vector<uint8_t> fresh;
        fresh.reserve(bytes);
        AdviseHugePages(fresh.data(), bytes);
        frame.swap(fresh);
    }
    frame.resize(bytes);
}

// A frame buffer object of an RGBA8 colour and a 24-bit depth renderbuffer, bound, with the
// viewport, draw and read buffers on it. False (nothing left made or bound) when incomplete.
bool MakeFramebuffer(int width, int height, GLuint& fbo, GLuint& colour, GLuint& depth)
{
    OfferRoomForFramebuffer(width, height);
    GLuint rb[2] = { 0, 0 };
    fbo = 0;
    glegl::fbo.genFramebuffers(1, &fbo);
    glegl::fbo.genRenderbuffers(2, rb);
    glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, fbo);
    glegl::fbo.bindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glegl::fbo.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glegl::fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glegl::fbo.bindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glegl::fbo.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glegl::fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    glegl::fbo.bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glegl::fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
        glegl::fbo.deleteRenderbuffers(2, rb);
        glegl::fbo.deleteFramebuffers(1, &fbo);
        fbo = 0;
        return false;
    }
    colour = rb[0];
    depth = rb[1];
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void DeleteFramebuffer(GLuint fbo, GLuint colour, GLuint depth)
{
    glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint rb[2] = { colour, depth };
    glegl::fbo.deleteRenderbuffers(2, rb);
    glegl::fbo.deleteFramebuffers(1, &fbo);
}

// PrepareDisplay's thread, after the display: the context for the first CreateWhenNeeded. The
// warm-up draws into a small frame buffer of its own, which goes again; the context's frame
// buffer is made afterwards, of the size last hinted, and as a new one would be (untouched).
void PrepareContext(void (*warmUp)())
{
    PreparedContext made;
    EGLDisplay display = glegl::SharedDisplay();
    bool ok = display != EGL_NO_DISPLAY && eglBindAPI(EGL_OPENGL_API)
        && glegl::MakeContext(display, made.context, made.surface) == nullptr;
    if (ok && (!eglMakeCurrent(display, made.surface, made.surface, made.context) || !glegl::fbo.Load())) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        glegl::DestroyContext(display, made.context, made.surface);
        ok = false;
    }
    if (ok) {
        made.packInvert = CanReadTopRowFirst();
        GLuint fbo = 0, colour = 0, depth = 0;
        if (warmUp && MakeFramebuffer(16, 16, fbo, colour, depth)) {
            warmUp();
            glFinish();
            DeleteFramebuffer(fbo, colour, depth);
        }
        {
            std::lock_guard<std::mutex> lock(g_preparation.mutex);
            made.width = g_preparation.hintWidth;
            made.height = g_preparation.hintHeight;
        }
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
        if (maxSize > 0) {
            made.width = std::min(made.width, static_cast<int>(maxSize));
            made.height = std::min(made.height, static_cast<int>(maxSize));
        }
        // A frame buffer that cannot be made now is tried again by the first MakeCurrent.
        if (!MakeFramebuffer(made.width, made.height, made.fbo, made.colour, made.depth))
            made.width = made.height = 0;
        glFlush();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    std::lock_guard<std::mutex> lock(g_preparation.mutex);
    g_preparation.prepared = made;
    g_preparation.state = ok ? DisplayPreparation::State::Made : DisplayPreparation::State::Failed;
    g_preparation.done.notify_all();
}

// The software renderer takes the bins and vertex uploads of every frame from the heap and frees
// them when the frame is done. With the C library's default thresholds the freed top of the heap
// goes back to the system after a frame, more often than not, and the next frame has it mapped
// and cleared again page by page: a frame of 100,000 lines over 10,000 solids then takes twice
// its time. Blocks of up to 32 MiB come from the heap, and up to 256 MiB of it freed are kept for
// the next frame. Once per process; nothing under AddressSanitizer, which has its own heap.
void KeepFrameMemory()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
#endif
}

} // namespace

CGlContext::~CGlContext()
{
    DropPrepared();
    if (m_context) {
        auto display = static_cast<EGLDisplay>(m_display);
        if (eglMakeCurrent(display, static_cast<EGLSurface>(m_surface), static_cast<EGLSurface>(m_surface),
                static_cast<EGLContext>(m_context)))
            DestroyFramebuffer();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        glegl::DestroyContext(
            display, static_cast<EGLContext>(m_context), static_cast<EGLSurface>(m_surface));
    }
}

void CGlContext::PrepareDisplay(void (*warmUp)())
{
    std::call_once(g_preparation.started, [warmUp] {
        // Before the thread: its frames' memory comes from the heap already.
        KeepFrameMemory();
        std::lock_guard<std::mutex> lock(g_preparation.mutex);
        try {
            g_preparation.thread = std::thread([warmUp] {
                glegl::SharedDisplay();
                PrepareContext(warmUp);
            });
            g_preparation.state = DisplayPreparation::State::Making;
        } catch (const std::system_error&) {
            // No thread to spare: Create initialises the display and makes the context itself.
        }
    });
}

bool CGlContext::TakeDisplay(IHostWindow* host)
{
    m_host = host;
    EGLDisplay display = glegl::SharedDisplay();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) {
        ShowGlMessage(kGlNoPixelFormat, kGlInitCaption);
        return false;
    }
    m_display = display;
    return true;
}

bool CGlContext::Create(IHostWindow* host)
{
    KeepFrameMemory();
    if (m_context || m_pending)
        return IsValid();
    return TakeDisplay(host) && CreateContext();
}

bool CGlContext::CreateWhenNeeded(IHostWindow* host)
{
    KeepFrameMemory();
    if (m_context || m_pending)
        return IsValid();
    // The driver is loaded by now (the host built its window meanwhile); a display that cannot be
    // had is shown now.
    if (!TakeDisplay(host))
        return false;
    {
        std::lock_guard<std::mutex> lock(g_preparation.mutex);
        const DisplayPreparation::State state = g_preparation.state;
        if (!g_preparation.claimed
            && (state == DisplayPreparation::State::Making || state == DisplayPreparation::State::Made)) {
            g_preparation.claimed = true;
            m_pending = true;
        }
    }
    if (!m_pending)
        return CreateContext();
    int width = 1, height = 1;
    if (m_host)
        m_host->GetClientSize(&width, &height);
    SetSizeHint(width, height);
    return true;
}

void CGlContext::SetSizeHint(int width, int height)
{
    if (!m_pending)
        return;
    std::lock_guard<std::mutex> lock(g_preparation.mutex);
    g_preparation.hintWidth = std::max(width, 1);
    g_preparation.hintHeight = std::max(height, 1);
}

bool CGlContext::CreateContext()
{
    auto display = static_cast<EGLDisplay>(m_display);
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    if (const char* failure = glegl::MakeContext(display, context, surface)) {
        ShowGlMessage(failure, kGlInitCaption);
        return false;
    }
    m_context = context;
    m_surface = surface == EGL_NO_SURFACE ? nullptr : surface;
    if (!eglMakeCurrent(display, surface, surface, context) || !glegl::fbo.Load()) {
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
        return false;
    }
    m_packInvert = CanReadTopRowFirst();
    int width = 1, height = 1;
    if (m_host)
        m_host->GetClientSize(&width, &height);
    if (!CreateFramebuffer(std::max(width, 1), std::max(height, 1))) {
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
        return false;
    }
    return true;
}

void CGlContext::TakePrepared(bool haveFrameMemory) const
{
    if (!m_pending)
        return;
    auto* self = const_cast<CGlContext*>(this);
    self->m_pending = false;
    PreparedContext made;
    bool ok = false;
    {
        std::unique_lock<std::mutex> lock(g_preparation.mutex);
        if (haveFrameMemory && m_host && g_preparation.state == DisplayPreparation::State::Making) {
            // While the thread finishes, the memory of the first frame's read-back is had here.
            lock.unlock();
            int width = 0, height = 0;
            m_host->GetClientSize(&width, &height);
            SizeFrame(self->m_nextFrame,
                static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) * 4);
            lock.lock();
        }
        g_preparation.done.wait(
            lock, [] { return g_preparation.state != DisplayPreparation::State::Making; });
        ok = g_preparation.state == DisplayPreparation::State::Made;
        made = g_preparation.prepared;
        g_preparation.prepared = PreparedContext();
    }
    if (!ok) {
        self->CreateContext(); // shows what fails
        return;
    }
    self->m_context = made.context;
    self->m_surface = made.surface == EGL_NO_SURFACE ? nullptr : made.surface;
    self->m_packInvert = made.packInvert;
    self->m_fbo = made.fbo;
    self->m_colour = made.colour;
    self->m_depth = made.depth;
    self->m_width = made.width;
    self->m_height = made.height;
    // Create leaves its context current; so does the taking over.
    auto display = static_cast<EGLDisplay>(m_display);
    eglBindAPI(EGL_OPENGL_API);
    if (!eglMakeCurrent(display, made.surface, made.surface, made.context)) {
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
        return;
    }
    if (m_fbo)
        glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    else if (!self->CreateFramebuffer(std::max(made.width, 1), std::max(made.height, 1)))
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
}

void CGlContext::DropPrepared()
{
    if (!m_pending)
        return;
    m_pending = false;
    PreparedContext made;
    {
        std::unique_lock<std::mutex> lock(g_preparation.mutex);
        g_preparation.done.wait(
            lock, [] { return g_preparation.state != DisplayPreparation::State::Making; });
        made = g_preparation.prepared;
        g_preparation.prepared = PreparedContext();
    }
    if (made.context != EGL_NO_CONTEXT)
        glegl::DestroyContext(static_cast<EGLDisplay>(m_display), made.context, made.surface);
}

bool CGlContext::MakeCurrent(bool followHost)
{
    TakePrepared(followHost);
    if (!m_context)
        return false;
    // The rendering API is a per-thread setting of EGL; a context made current from a thread that
    // never chose desktop OpenGL would otherwise be looked for among the ES contexts.
    eglBindAPI(EGL_OPENGL_API);
    auto surface = static_cast<EGLSurface>(m_surface);
    if (!eglMakeCurrent(
            static_cast<EGLDisplay>(m_display), surface, surface, static_cast<EGLContext>(m_context)))
        return false;
    int width = m_width, height = m_height;
    if (followHost && m_host) {
        m_host->GetClientSize(&width, &height);
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    if (!m_fbo || width != m_width || height != m_height)
        return Resize(width, height);
    glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

void CGlContext::ReleaseCurrent()
{
    EGLDisplay display = eglGetCurrentDisplay();
    eglBindAPI(EGL_OPENGL_API);
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool CGlContext::IsCurrent() const
{
    return m_context && eglGetCurrentContext() == static_cast<EGLContext>(m_context);
}

bool CGlContext::Resize(int width, int height)
{
    TakePrepared();
    if (!m_context || !glegl::fbo.genFramebuffers)
        return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (maxSize > 0) {
        width = std::min(width, static_cast<int>(maxSize));
        height = std::min(height, static_cast<int>(maxSize));
    }
    if (m_fbo && width == m_width && height == m_height) {
        glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        return true;
    }
    DestroyFramebuffer();
    return CreateFramebuffer(width, height);
}

bool CGlContext::CreateFramebuffer(int width, int height)
{
    GLuint fbo = 0, colour = 0, depth = 0;
    if (!MakeFramebuffer(width, height, fbo, colour, depth))
        return false;
    m_fbo = fbo;
    m_colour = colour;
    m_depth = depth;
    m_width = width;
    m_height = height;
    return true;
}

void CGlContext::DestroyFramebuffer()
{
    if (!m_fbo || !glegl::fbo.genFramebuffers)
        return;
    DeleteFramebuffer(m_fbo, m_colour, m_depth);
    m_fbo = m_colour = m_depth = 0;
}

bool CGlContext::Swap()
{
    TakePrepared();
    if (!IsValid() || !IsCurrent())
        return false;
    size_t row = static_cast<size_t>(m_width) * 4;
    if (m_frame.size() != row * static_cast<size_t>(m_height)
        && m_nextFrame.size() == row * static_cast<size_t>(m_height))
        m_frame.swap(m_nextFrame);
    m_nextFrame = std::vector<uint8_t>();
    SizeFrame(m_frame, row * static_cast<size_t>(m_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // The host wants the top row first; OpenGL returns the bottom row first unless the driver turns
    // the rows itself.
    glFinish();
    if (m_packInvert) {
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_frame.data());
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    } else {
        SizeFrame(m_readBack, m_frame.size());
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
        for (int y = 0; y < m_height; ++y)
            std::memcpy(m_frame.data() + row * static_cast<size_t>(y),
                m_readBack.data() + row * static_cast<size_t>(m_height - 1 - y), row);
    }
    if (m_host)
        m_host->PresentFrame(m_frame.data(), m_width, m_height);
    return true;
}

bool CGlContext::ReadRgb(std::vector<uint8_t>& rgb)
{
    TakePrepared();
    if (!IsValid() || !IsCurrent())
        return false;
    rgb.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return true;
}
