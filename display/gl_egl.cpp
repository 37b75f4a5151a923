// The EGL side of the off-screen contexts: the process's display, contexts and the frame buffer
// object entry points.
#include "display/gl_egl.h"

#include "display/gl_report.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Whether the EGL display can make a context current without any surface and without a config.
// VEK_GL_PBUFFER=1 in the environment takes the pbuffer way regardless (to diagnose a driver).
bool CanGoSurfaceless(EGLDisplay display)
{
    // The variable must be exactly "1"; another value, or none, leaves the choice to the display's
    // extensions below.
    const char* force = std::getenv("VEK_GL_PBUFFER");
    if (force && std::strcmp(force, "1") == 0)
        return false;
    const char* exts = eglQueryString(display, EGL_EXTENSIONS);
    // Both abilities are needed together, because MakeContext passes a null config on the
    // surfaceless way. A display that reports no extension string fails the test too and gets the
    // pbuffer.
    return glegl::HasExtension(exts, "EGL_KHR_surfaceless_context")
        && (glegl::HasExtension(exts, "EGL_KHR_no_config_context")
            || glegl::HasExtension(exts, "EGL_MESA_configless_context"));
}

} // namespace

namespace glegl {

bool FboApi::Load()
{
    // The flag belongs to the function, not to the object, so the process fetches a single time
    // for whichever FboApi calls first; `fbo` is meant to be that one. A failed fetch is not
    // repeated: later calls return false as well.
    static std::once_flag once;
    std::call_once(once, [this] { Fetch(); });
    return genFramebuffers != nullptr;
}

void FboApi::Fetch()
{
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
    framebufferTexture2D = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(get("glFramebufferTexture2D"));
    bool ok = genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers
        && deleteRenderbuffers && bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer
        && checkFramebufferStatus && framebufferTexture2D;
    // One missing entry point clears this pointer, which Load tests as the mark for the whole set,
    // so callers need not check the others.
    if (!ok)
        genFramebuffers = nullptr;
}

FboApi fbo;

// Each hit of strstr counts only when a space or an end of the list stands on both sides. Looking
// for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the hit at 0 is followed by '_' and
// refused; the scan goes on from 13 and accepts the hit at 19. A null list holds nothing. The name
// must not be empty, since the scan advances by its length.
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

EGLDisplay SharedDisplay()
{
    // The initialiser of a static local runs once, and other threads arriving meanwhile wait for
    // it. Its result is kept even when it is EGL_NO_DISPLAY, so a failure is not tried again.
    static EGLDisplay display = [] {
        // Asked without a display, EGL lists its client extensions, or returns null where it has
        // no such list; HasExtension then says no and the default display is used.
        const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay && HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // A surfaceless display that does not initialise falls through to the default one
            // instead of ending the search.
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

// Returns null on success. The rendering API bound on the calling thread decides what kind of
// context this makes, so eglBindAPI(EGL_OPENGL_API) has to come first on each thread that calls
// it.
const char* MakeContext(EGLDisplay display, EGLContext& context, EGLSurface& surface, EGLContext share)
{
    context = EGL_NO_CONTEXT;
    surface = EGL_NO_SURFACE;
    // Stays null on the surfaceless way, which the config-less extensions allow eglCreateContext
    // to take.
    EGLConfig config = nullptr;
    if (!CanGoSurfaceless(display)) {
        // No depth bits are asked for: the pbuffer only serves to make the context current, and
        // drawing goes to frame buffer objects with depth of their own.
        const EGLint want[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE };
        EGLint found = 0;
        if (!eglChooseConfig(display, want, &config, 1, &found) || found < 1)
            return kGlNoPixelFormat;
        const EGLint size[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
        surface = eglCreatePbufferSurface(display, config, size);
        if (surface == EGL_NO_SURFACE)
            return kGlSetPixelFormatFailed;
    }
    // The compatibility profile keeps glBegin/glEnd, display lists and the fixed-function lights.
    const EGLint attribs[]
        = { EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE };
    context = eglCreateContext(display, config, share, attribs);
    // A display that refuses the attribute list gets a second chance with the defaults, still in
    // the same share group.
    if (context == EGL_NO_CONTEXT)
        context = eglCreateContext(display, config, share, nullptr);
    if (context == EGL_NO_CONTEXT) {
        // On failure the caller receives neither a context nor a surface, so it has nothing to
        // destroy.
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        surface = EGL_NO_SURFACE;
        return kGlSetPixelFormatFailed;
    }
    return nullptr;
}

// EGL puts off destroying a context that is still current on a thread, so callers release it
// first.
void DestroyContext(EGLDisplay display, EGLContext context, EGLSurface surface)
{
    eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
}

} // namespace glegl
