// The off-screen context: creation without a window, frame buffer sizing, and the swap that hands top-down
// frames to the host.
#include "display/gl_context.h"
#include "display/renderer.h"
#include "render_test_host.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using rendertest::TestHost;

namespace {

void ClearTo(float r, float g, float b)
{
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

TEST(GlContext, CreatesCompatibilityContextSizedToTheHost)
{
    TestHost host(64, 48);
    CGlContext context;
    ASSERT_TRUE(context.Create(&host));
    EXPECT_TRUE(context.IsValid());
    EXPECT_EQ(context.Width(), 64);
    EXPECT_EQ(context.Height(), 48);
    // Fixed-function drawing and display lists need the compatibility profile.
    GLint mask = 0;
    glGetIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &mask);
    EXPECT_EQ(mask & 0x1 /* core */, 0);
    GLuint list = glGenLists(1);
    EXPECT_NE(list, 0u);
    glDeleteLists(list, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, SwapHandsTheFrameTopRowFirst)
{
    TestHost host(8, 6);
    CGlContext context;
    ASSERT_TRUE(context.Create(&host));
    ASSERT_TRUE(context.MakeCurrent());
    ClearTo(0, 0, 1);
    // The lower half (OpenGL rows 0..2) red, the upper half stays blue.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 3);
    ClearTo(1, 0, 0);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(context.Swap());
    ASSERT_EQ(host.presented, 1);
    ASSERT_EQ(host.frameWidth, 8);
    ASSERT_EQ(host.frameHeight, 6);
    EXPECT_EQ(host.Pixel(0, 0), 0xFF0000u); // top row: blue
    EXPECT_EQ(host.Pixel(7, 5), 0x0000FFu); // bottom row: red
    EXPECT_EQ(host.frame[3], 255); // opaque
    EXPECT_EQ(context.LastFrame(), host.frame);

    std::vector<uint8_t> rgb;
    ASSERT_TRUE(context.ReadRgb(rgb));
    ASSERT_EQ(rgb.size(), 8u * 6u * 3u);
    EXPECT_EQ(rgb[0], 255); // bottom row first, packed RGB
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(rgb[rgb.size() - 1], 255); // last pixel: top row, blue
}

TEST(GlContext, FrameBufferFollowsTheHostSize)
{
    TestHost host(32, 16);
    CGlContext context;
    ASSERT_TRUE(context.Create(&host));
    host.width = 50;
    host.height = 0; // a minimised window still gets a 1-pixel buffer
    ASSERT_TRUE(context.MakeCurrent());
    EXPECT_EQ(context.Width(), 50);
    EXPECT_EQ(context.Height(), 1);
    ClearTo(0, 1, 0);
    ASSERT_TRUE(context.Swap());
    EXPECT_EQ(host.frameWidth, 50);
    EXPECT_EQ(host.frameHeight, 1);
    EXPECT_EQ(host.Pixel(49, 0), 0x00FF00u);
}

TEST(GlContext, TwoContextsKeepTheirOwnFrames)
{
    TestHost hostA(4, 4), hostB(4, 4);
    CGlContext a, b;
    ASSERT_TRUE(a.Create(&hostA));
    ASSERT_TRUE(b.Create(&hostB));
    ASSERT_TRUE(a.MakeCurrent());
    ClearTo(1, 0, 0);
    ASSERT_TRUE(b.MakeCurrent());
    ClearTo(0, 0, 1);
    ASSERT_TRUE(a.MakeCurrent());
    ASSERT_TRUE(a.Swap());
    ASSERT_TRUE(b.MakeCurrent());
    ASSERT_TRUE(b.Swap());
    EXPECT_EQ(hostA.Pixel(1, 1), 0x0000FFu);
    EXPECT_EQ(hostB.Pixel(1, 1), 0xFF0000u);
}

TEST(GlContext, UnusedContextDoesNothing)
{
    CGlContext context;
    EXPECT_FALSE(context.IsValid());
    EXPECT_FALSE(context.MakeCurrent());
    EXPECT_FALSE(context.Swap());
    std::vector<uint8_t> rgb;
    EXPECT_FALSE(context.ReadRgb(rgb));
}

TEST(GlContext, SwapOfAContextThatIsNotCurrentPresentsNothing)
{
    TestHost host(4, 4);
    CGlContext context;
    ASSERT_TRUE(context.Create(&host));
    CGlContext::ReleaseCurrent();
    EXPECT_FALSE(context.Swap());
    EXPECT_EQ(host.presented, 0);
}

// Without any EGL driver the set-up shows the pixel-format message under "OpenGL初始化", reports
// failure and leaves a context that draws nothing. Run in a fresh process: the EGL display of a
// process is opened once.
TEST(GlContextDeathTest, MissingDriverIsReportedNotFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    std::string saved = old ? old : "";
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
    EXPECT_EXIT(
        {
            rendertest::MessageLog log;
            TestHost host(4, 4);
            CGlContext context;
            bool created = context.Create(&host);
            bool drew = context.MakeCurrent() || context.Swap();
            if (!created && !drew && log.Messages().size() == 1 && log.Messages()[0].second == kGlInitCaption
                && log.Messages()[0].first == kGlNoPixelFormat) {
                std::fprintf(stderr, "reported: %s\n", log.Messages()[0].first.c_str());
                std::exit(0);
            }
            std::exit(1);
        },
        testing::ExitedWithCode(0), "reported: ");
    if (old)
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", saved.c_str(), 1);
    else
        unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
}

// The host window may be gone before the server object: tearing the renderer down (display
// lists and context) must not ask it for anything.
TEST(GlContext, TeardownLeavesTheHostAlone)
{
    struct CountingHost : TestHost {
        using TestHost::TestHost;
        void GetClientSize(int* w, int* h) override
        {
            ++asked;
            TestHost::GetClientSize(w, h);
        }
        int asked = 0;
    } host(16, 16);
    int askedBeforeTeardown = 0;
    {
        CRenderer renderer;
        ASSERT_TRUE(renderer.Init(&host));
        SCOPE_STRU scope;
        renderer.CompileSolids([] {}, scope);
        ASSERT_NE(renderer.solidList.name, 0u);
        askedBeforeTeardown = host.asked;
    }
    EXPECT_EQ(host.asked, askedBeforeTeardown);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

// Frames may come from another thread than the one that made the context (each thread chooses
// its EGL rendering API for itself).
TEST(GlContext, MakeCurrentFromAnotherThread)
{
    TestHost host(4, 4);
    CGlContext context;
    ASSERT_TRUE(context.Create(&host));
    CGlContext::ReleaseCurrent();
    bool presented = false;
    std::thread other([&] {
        if (context.MakeCurrent()) {
            ClearTo(0, 1, 0);
            presented = context.Swap();
            CGlContext::ReleaseCurrent();
        }
    });
    other.join();
    EXPECT_TRUE(presented);
    EXPECT_EQ(host.Pixel(2, 2), 0x00FF00u);
}

// The way for displays without surfaceless contexts: a 1 × 1 pbuffer carries the context, and the
// frame buffer object still has the host's size.
TEST(GlContext, PbufferWayDrawsTheSame)
{
    setenv("VEK_GL_PBUFFER", "1", 1);
    TestHost host(20, 10);
    CGlContext context;
    bool created = context.Create(&host);
    unsetenv("VEK_GL_PBUFFER");
    ASSERT_TRUE(created);
    ASSERT_TRUE(context.MakeCurrent());
    ClearTo(1, 1, 0);
    ASSERT_TRUE(context.Swap());
    EXPECT_EQ(host.frameWidth, 20);
    EXPECT_EQ(host.frameHeight, 10);
    EXPECT_EQ(host.Pixel(19, 9), 0x00FFFFu);
}
