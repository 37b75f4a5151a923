// Off-screen OpenGL context: EGL display (Mesa surfaceless, else the default display with a pbuffer), frame
// buffer object and read-back.
#include "display/gl_context.h"

#include "display/gl_report.h"
#include "display/host_window.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Frame buffer object entry points (OpenGL 3.0), fetched once through EGL.
struct FboApi {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    bool Load()
    {
        if (genFramebuffers)
            return true;
        auto get = [](const char* name) { return eglGetProcAddress(name); };
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
        deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
        deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
        renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
        framebufferRenderbuffer
            = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
        checkFramebufferStatus
            = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
        bool ok = genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers
            && deleteRenderbuffers && bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer
            && checkFramebufferStatus;
        if (!ok)
            genFramebuffers = nullptr;
        return ok;
    }
};

FboApi g_fbo;

bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk)
            return true;
    }
    return false;
}

// The process keeps one initialised EGL display for all contexts; it is never terminated, since
// terminating it would take every other server object's context with it.
EGLDisplay SharedDisplay()
{
    static EGLDisplay display = [] {
        const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay && HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
                return d;
        }
        EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr))
            return d;
        return EGL_NO_DISPLAY;
    }();
    return display;
}

// The thread that PrepareDisplay starts, joined when the library or the process ends.
struct DisplayPreparation {
    std::once_flag started;
    std::thread thread;
    ~DisplayPreparation()
    {
        if (thread.joinable())
            thread.join();
    }
};

DisplayPreparation g_preparation;

// Whether the EGL display can make a context current without any surface and without a config.
// VEK_GL_PBUFFER=1 in the environment takes the pbuffer way regardless (to diagnose a driver).
bool CanGoSurfaceless(EGLDisplay display)
{
    const char* force = std::getenv("VEK_GL_PBUFFER");
    if (force && std::strcmp(force, "1") == 0)
        return false;
    const char* exts = eglQueryString(display, EGL_EXTENSIONS);
    return HasExtension(exts, "EGL_KHR_surfaceless_context")
        && (HasExtension(exts, "EGL_KHR_no_config_context")
            || HasExtension(exts, "EGL_MESA_configless_context"));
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
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
#endif
}

} // namespace

CGlContext::~CGlContext()
{
    if (m_context) {
        auto display = static_cast<EGLDisplay>(m_display);
        if (eglMakeCurrent(display, static_cast<EGLSurface>(m_surface), static_cast<EGLSurface>(m_surface),
                static_cast<EGLContext>(m_context)))
            DestroyFramebuffer();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(m_context));
        if (m_surface)
            eglDestroySurface(display, static_cast<EGLSurface>(m_surface));
    }
}

void CGlContext::PrepareDisplay()
{
    std::call_once(g_preparation.started, [] {
        try {
            g_preparation.thread = std::thread([] { SharedDisplay(); });
        } catch (const std::system_error&) {
            // No thread to spare: Create initialises the display itself.
        }
    });
}

bool CGlContext::Create(IHostWindow* host)
{
    KeepFrameMemory();
    if (m_context)
        return IsValid();
    m_host = host;
    EGLDisplay display = SharedDisplay();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) {
        ShowGlMessage(kGlNoPixelFormat, kGlInitCaption);
        return false;
    }
    m_display = display;

    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    if (!CanGoSurfaceless(display)) {
        const EGLint want[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE };
        EGLint found = 0;
        if (!eglChooseConfig(display, want, &config, 1, &found) || found < 1) {
            ShowGlMessage(kGlNoPixelFormat, kGlInitCaption);
            return false;
        }
        const EGLint size[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
        surface = eglCreatePbufferSurface(display, config, size);
        if (surface == EGL_NO_SURFACE) {
            ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
            return false;
        }
    }

    // The compatibility profile keeps glBegin/glEnd, display lists and the fixed-function lights.
    const EGLint attribs[]
        = { EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE };
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
    if (context == EGL_NO_CONTEXT)
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
        return false;
    }
    m_context = context;
    m_surface = surface == EGL_NO_SURFACE ? nullptr : surface;
    if (!eglMakeCurrent(display, surface, surface, context) || !g_fbo.Load()) {
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
        return false;
    }
    int width = 1, height = 1;
    if (m_host)
        m_host->GetClientSize(&width, &height);
    if (!CreateFramebuffer(std::max(width, 1), std::max(height, 1))) {
        ShowGlMessage(kGlSetPixelFormatFailed, kGlInitCaption);
        return false;
    }
    return true;
}

bool CGlContext::MakeCurrent(bool followHost)
{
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
    g_fbo.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

void CGlContext::ReleaseCurrent()
{
    EGLDisplay display = eglGetCurrentDisplay();
    eglBindAPI(EGL_OPENGL_API);
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool CGlContext::Resize(int width, int height)
{
    if (!m_context || !g_fbo.genFramebuffers)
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
        g_fbo.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        return true;
    }
    DestroyFramebuffer();
    return CreateFramebuffer(width, height);
}

bool CGlContext::CreateFramebuffer(int width, int height)
{
    GLuint fbo = 0, rb[2] = { 0, 0 };
    g_fbo.genFramebuffers(1, &fbo);
    g_fbo.genRenderbuffers(2, rb);
    g_fbo.bindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_fbo.bindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    g_fbo.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    g_fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    g_fbo.bindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    g_fbo.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    g_fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    g_fbo.bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (g_fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        g_fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
        g_fbo.deleteRenderbuffers(2, rb);
        g_fbo.deleteFramebuffers(1, &fbo);
        return false;
    }
    m_fbo = fbo;
    m_colour = rb[0];
    m_depth = rb[1];
    m_width = width;
    m_height = height;
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void CGlContext::DestroyFramebuffer()
{
    if (!m_fbo || !g_fbo.genFramebuffers)
        return;
    g_fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint rb[2] = { m_colour, m_depth };
    g_fbo.deleteRenderbuffers(2, rb);
    GLuint fbo = m_fbo;
    g_fbo.deleteFramebuffers(1, &fbo);
    m_fbo = m_colour = m_depth = 0;
}

bool CGlContext::Swap()
{
    if (!IsValid() || eglGetCurrentContext() != static_cast<EGLContext>(m_context))
        return false;
    size_t row = static_cast<size_t>(m_width) * 4;
    m_readBack.resize(row * static_cast<size_t>(m_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
    // OpenGL returns the bottom row first; the host wants the top row first.
    m_frame.resize(m_readBack.size());
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_frame.data() + row * static_cast<size_t>(y),
            m_readBack.data() + row * static_cast<size_t>(m_height - 1 - y), row);
    if (m_host)
        m_host->PresentFrame(m_frame.data(), m_width, m_height);
    return true;
}

bool CGlContext::ReadRgb(std::vector<uint8_t>& rgb)
{
    if (!IsValid() || eglGetCurrentContext() != static_cast<EGLContext>(m_context))
        return false;
    rgb.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return true;
}
