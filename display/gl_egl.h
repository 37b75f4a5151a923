// The EGL side of the off-screen contexts, shared by their source files: the process's display, the
// making of a compatibility-profile context and the frame buffer object entry points.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace glegl {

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
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;

    // Once per process, whichever thread comes first (a context must be current); false when the
    // driver lacks any of them.
    bool Load();

private:
    void Fetch();
};

extern FboApi fbo;

// Whether the space-separated extension list holds the name as a whole word.
bool HasExtension(const char* list, const char* name);
// The process keeps one initialised EGL display for all contexts; it is never terminated, since
// terminating it would take every other server object's context with it. EGL_NO_DISPLAY when
// there is none.
EGLDisplay SharedDisplay();
// A compatibility-profile context on the display, sharing the objects of `share` unless that is
// EGL_NO_CONTEXT: surfaceless where the display allows it, else with a 1 × 1 pbuffer. The text of
// the failure (a message of gl_report.h) otherwise.
const char* MakeContext(
    EGLDisplay display, EGLContext& context, EGLSurface& surface, EGLContext share = EGL_NO_CONTEXT);
void DestroyContext(EGLDisplay display, EGLContext context, EGLSurface surface);

} // namespace glegl
