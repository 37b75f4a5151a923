// The side context: made, fed with jobs and ended on a thread of its own, with a target of two
// textures that the main context samples.
#include "display/gl_side_context.h"

#include "display/gl_context.h"
#include "display/gl_egl.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <system_error>

CGlSideContext::CGlSideContext(const CGlContext& main)
{
    // IsValid has to run before the members are read: it takes over a context still pending from
    // the preparing thread, and until then the display and context may be null.
    if (!main.IsValid())
        return;
    void* display = main.m_display;
    void* share = main.m_context;
    std::unique_lock<std::mutex> lock(m_mutex);
    try {
        m_thread = std::thread([this, display, share] { Run(display, share); });
    } catch (const std::system_error&) {
        // The object stays invalid with no thread to join: Post drops its jobs, Wait returns at
        // once and the destructor has nothing to do.
        return; // no thread to spare: the frame draws everything itself
    }
    // Run writes m_valid under the mutex before m_started and not again afterwards, so once this
    // wait ends IsValid and Post can read it without locking.
    m_changed.wait(lock, [this] { return m_started; });
}

CGlSideContext::~CGlSideContext()
{
    // A thread that could not make its context has already left Run but is still joinable, and
    // must be joined before the std::thread is destroyed.
    if (!m_thread.joinable())
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// Blocks while an earlier job is unfinished, so the single slot m_job is not overwritten. Calling
// Post or Wait from inside a job would block for good, as m_busy clears only after that job
// returns. A job must not let an exception out: it would leave the thread function and end the
// process.
void CGlSideContext::Post(std::function<void()> job)
{
    if (!m_valid)
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        m_job = std::move(job);
        m_busy = true;
    }
    m_changed.notify_all();
}

void CGlSideContext::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void CGlSideContext::Run(void* display, void* share)
{
    auto eglDisplay = static_cast<EGLDisplay>(display);
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // EGL keeps the bound API per thread, so the main thread's binding does not count here.
    bool made = eglBindAPI(EGL_OPENGL_API)
        && glegl::MakeContext(eglDisplay, context, surface, static_cast<EGLContext>(share)) == nullptr;
    // The entry points are loaded only after the context is current, as Load requires. If either
    // step fails, the context is released before it is destroyed.
    if (made && (!eglMakeCurrent(eglDisplay, surface, surface, context) || !glegl::fbo.Load())) {
        eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        glegl::DestroyContext(eglDisplay, context, surface);
        made = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_valid = made;
        m_started = true;
    }
    m_changed.notify_all();
    if (!made)
        return;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Work goes before quitting: the loop ends only when it wakes with no job posted,
            // which means m_quit is set.
            m_changed.wait(lock, [this] { return m_quit || m_busy; });
            if (!m_busy)
                break;
            job = std::move(m_job);
        }
        // Runs without the mutex, so that other threads can enter Post and Wait and sleep there.
        // m_busy stays true meanwhile and keeps the slot closed.
        job();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_changed.notify_all();
    }
    // The target has to go while the context is still current, since its GL calls act on the
    // current context.
    DeleteTarget();
    eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    glegl::DestroyContext(eglDisplay, context, surface);
}

bool CGlSideContext::BindTarget(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A target of the same size is used again with its old contents; clearing is left to the job.
    // Sizes are compared after clamping, so 0 × 600 matches a target of 1 × 600.
    if (m_fbo && width == m_width && height == m_height) {
        glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glViewport(0, 0, width, height);
        return true;
    }
    DeleteTarget();
    GLuint textures[2] = { 0, 0 };
    glGenTextures(2, textures);
    // For each texture: internal format, then the format and type that describe the pixel data.
    // The data is null, so only storage is made.
    const GLenum formats[2][3] = { { GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE },
        { GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT } };
    for (int k = 0; k < 2; ++k) {
        glBindTexture(GL_TEXTURE_2D, textures[k]);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(formats[k][0]), width, height, 0, formats[k][1],
            formats[k][2], nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint fbo = 0;
    glegl::fbo.genFramebuffers(1, &fbo);
    glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, fbo);
    glegl::fbo.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[0], 0);
    glegl::fbo.framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures[1], 0);
    // The names are stored before the completeness check so that DeleteTarget can free them when
    // it fails.
    m_fbo = fbo;
    m_colourTexture = textures[0];
    m_depthTexture = textures[1];
    m_width = width;
    m_height = height;
    if (glegl::fbo.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DeleteTarget();
        return false;
    }
    // Draw and read buffers are state of the frame buffer object, so the path that reuses a target
    // need not set them again.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width, height);
    return true;
}

// Belongs on the side thread: textures are shared with the main context, but frame buffer objects
// are not. Zeroing m_fbo makes the next BindTarget build a new target, and a second call does
// nothing.
void CGlSideContext::DeleteTarget()
{
    if (!m_fbo)
        return;
    glegl::fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glegl::fbo.deleteFramebuffers(1, &m_fbo);
    const GLuint textures[2] = { m_colourTexture, m_depthTexture };
    glDeleteTextures(2, textures);
    m_fbo = m_colourTexture = m_depthTexture = 0;
    m_width = m_height = 0;
}

namespace {

// The program entry points (ARB_fragment_program), fetched once through EGL.
struct ProgramApi {
    PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deletePrograms = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programString = nullptr;

    bool Load()
    {
        static std::once_flag once;
        std::call_once(once, [this] {
            genPrograms = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(eglGetProcAddress("glGenProgramsARB"));
            deletePrograms
                = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(eglGetProcAddress("glDeleteProgramsARB"));
            bindProgram = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(eglGetProcAddress("glBindProgramARB"));
            programString
                = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(eglGetProcAddress("glProgramStringARB"));
        });
        // Checked on every call, so a driver that lacks one of the four fails each time.
        return genPrograms && deletePrograms && bindProgram && programString;
    }
};

ProgramApi g_program;

} // namespace

uint32_t layin::MakeProgram(const char* text)
{
    // The list also has to name depth textures and float depth, because the side target's depth is
    // a GL_DEPTH_COMPONENT32F texture for the program to read.
    const char* exts = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!glegl::HasExtension(exts, "GL_ARB_fragment_program") || !glegl::HasExtension(exts, "GL_ARB_depth_texture")
        || !glegl::HasExtension(exts, "GL_ARB_depth_buffer_float") || !g_program.Load())
        return 0;
    GLuint program = 0;
    g_program.genPrograms(1, &program);
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
    g_program.programString(
        GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)), text);
    // The error position is -1 when the driver accepted the text, otherwise the offset where it
    // stopped.
    GLint errorAt = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, 0);
    if (errorAt != -1) {
        g_program.deletePrograms(1, &program);
        return 0;
    }
    return program;
}

void layin::DeleteProgram(uint32_t program)
{
    if (program && g_program.Load())
        g_program.deletePrograms(1, &program);
}

void layin::DrawPass(uint32_t program, int width, int height, const std::vector<std::array<int, 4>>* only)
{
    // The enable group covers the tests and the program switch, the depth group the function and
    // mask, and the current group the texture coordinates set below. Matrices are not among them
    // and are pushed by hand.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // With both matrices at identity, the vertices below are clip coordinates already.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
    // Pixel edges to texture and clip coordinates: exact in single precision for any frame buffer
    // a context has.
    const std::vector<std::array<int, 4>> whole { { 0, 0, width, height } };
    // At least 1, so that an empty frame does not divide by zero.
    const double w = std::max(width, 1), h = std::max(height, 1);
    glBegin(GL_QUADS);
    // A null list means the whole frame, while an empty list draws nothing.
    for (const std::array<int, 4>& r : only ? *only : whole) {
        // In a frame of 800 × 600, the rectangle 200, 150, 400, 300 gives texture coordinates 0.25
        // to 0.5 both ways and clip coordinates -0.5 to 0, which the viewport maps back to the
        // same pixel edges.
        const double s0 = r[0] / w, t0 = r[1] / h, s1 = r[2] / w, t1 = r[3] / h;
        glTexCoord2d(s0, t0);
        glVertex2d(2 * s0 - 1, 2 * t0 - 1);
        glTexCoord2d(s1, t0);
        glVertex2d(2 * s1 - 1, 2 * t0 - 1);
        glTexCoord2d(s1, t1);
        glVertex2d(2 * s1 - 1, 2 * t1 - 1);
        glTexCoord2d(s0, t1);
        glVertex2d(2 * s0 - 1, 2 * t1 - 1);
    }
    glEnd();
    g_program.bindProgram(GL_FRAGMENT_PROGRAM_ARB, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

CSideLayer::CSideLayer(const CGlContext& main, const char* program)
    : m_main(main)
    , m_side(main)
{
    // Made on the calling thread, in the main context. Without a side context the program is not
    // tried and stays 0.
    if (m_side.IsValid())
        m_program = layin::MakeProgram(program);
}

CSideLayer::~CSideLayer()
{
    // The job in hand may still be running; m_side itself is destroyed, and its thread joined,
    // only after this body.
    m_side.Wait();
    // A program name means something only in its own share group, so with another context current,
    // or none, it is left undeleted.
    if (m_main.IsCurrent())
        layin::DeleteProgram(m_program);
}
