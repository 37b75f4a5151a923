// The off-screen context: creation without a window, frame buffer sizing, and the swap that hands top-down
// frames to the host.
#include "display/entity_store.h"
#include "display/gl_context.h"
#include "display/renderer.h"
#include "render_test_host.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

// Runs `attempt` in a fresh process without any EGL driver (the EGL display of a process is opened
// once) and expects it to hold: it prints "reported: <message>" and returns true when the failure
// was shown as it should be.
void ExpectHeldWithoutADriver(bool (*attempt)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    std::string saved = old ? old : "";
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
    EXPECT_EXIT(std::exit(attempt() ? 0 : 1), testing::ExitedWithCode(0), "reported: ");
    if (old)
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", saved.c_str(), 1);
    else
        unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
}

} // namespace

// Without any EGL driver the set-up shows the pixel-format message under "OpenGL初始化", reports
// failure and leaves a context that draws nothing.
TEST(GlContextDeathTest, MissingDriverIsReportedNotFatal)
{
    ExpectHeldWithoutADriver([] {
        rendertest::MessageLog log;
        TestHost host(4, 4);
        CGlContext context;
        bool created = context.Create(&host);
        bool drew = context.MakeCurrent() || context.Swap();
        if (!created && !drew && log.Messages().size() == 1 && log.Messages()[0].second == kGlInitCaption
            && log.Messages()[0].first == kGlNoPixelFormat) {
            std::fprintf(stderr, "reported: %s\n", log.Messages()[0].first.c_str());
            return true;
        }
        return false;
    });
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

namespace {

// The state a frame could depend on, as a context has it when it is made current.
struct ContextState {
    GLboolean depthTest = 0, lighting = 0, colourMaterial = 0, lineStipple = 0, scissor = 0;
    GLfloat clearColour[4] = {}, currentColour[4] = {}, currentNormal[3] = {};
    GLdouble clearDepth = 0;
    GLint depthFunc = 0, matrixMode = 0, shadeModel = 0, packInvert = 0, packAlignment = 0;
    GLint viewport[4] = {}, attribDepth = 0, clientAttribDepth = 0, modelViewDepth = 0, projectionDepth = 0;
    GLdouble modelView[16] = {}, projection[16] = {};

    static ContextState Read()
    {
        ContextState s;
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
        s.lineStipple = glIsEnabled(GL_LINE_STIPPLE);
        s.scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour);
        glGetFloatv(GL_CURRENT_COLOR, s.currentColour);
        glGetFloatv(GL_CURRENT_NORMAL, s.currentNormal);
        glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
        glGetIntegerv(0x8758 /* GL_PACK_INVERT_MESA */, &s.packInvert);
        glGetIntegerv(GL_PACK_ALIGNMENT, &s.packAlignment);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
        glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientAttribDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
        glGetDoublev(GL_MODELVIEW_MATRIX, s.modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
        glGetError(); // a driver without the pack-invert query says so here
        return s;
    }
    bool operator==(const ContextState& o) const
    {
        auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        return depthTest == o.depthTest && lighting == o.lighting && colourMaterial == o.colourMaterial
            && lineStipple == o.lineStipple && scissor == o.scissor && same(clearColour, o.clearColour)
            && same(currentColour, o.currentColour) && same(currentNormal, o.currentNormal)
            && clearDepth == o.clearDepth && depthFunc == o.depthFunc && matrixMode == o.matrixMode
            && shadeModel == o.shadeModel && packInvert == o.packInvert && packAlignment == o.packAlignment
            && same(viewport, o.viewport) && attribDepth == o.attribDepth
            && clientAttribDepth == o.clientAttribDepth && modelViewDepth == o.modelViewDepth
            && projectionDepth == o.projectionDepth && same(modelView, o.modelView)
            && same(projection, o.projection);
    }
};

} // namespace

// The context the preparation thread makes (and warms up by drawing a first frame in it) is taken
// over at its first use: sized by the last hint, current, and in the state of a context made
// there and then. Run in a fresh process: the preparation is once per process.
TEST(GlContextDeathTest, APreparedContextIsTakenOverAsAMadeOneWouldBe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto fail = [](const char* what) {
                std::fprintf(stderr, "failed: %s\n", what);
                std::exit(1);
            };
            CGlContext::PrepareDisplay(&CRenderer::WarmUp);
            TestHost host(40, 30);
            CGlContext prepared;
            if (!prepared.CreateWhenNeeded(&host) || !prepared.IsPending())
                fail("the prepared context was not claimed");
            if (eglGetCurrentContext() != EGL_NO_CONTEXT)
                fail("a context is current before the first use");
            host.width = 64;
            host.height = 48;
            prepared.SetSizeHint(64, 48);
            if (!prepared.MakeCurrent() || prepared.IsPending() || !prepared.IsValid())
                fail("the prepared context was not taken over");
            if (prepared.Width() != 64 || prepared.Height() != 48)
                fail("the frame buffer does not have the hinted size");
            const ContextState taken = ContextState::Read();
            ClearTo(0, 0, 1);
            if (!prepared.Swap() || host.frameWidth != 64 || host.Pixel(63, 47) != 0xFF0000u)
                fail("the taken context does not present its frame");

            // A second claim makes its own context, as Create does.
            TestHost otherHost(64, 48);
            CGlContext made;
            if (!made.CreateWhenNeeded(&otherHost) || made.IsPending() || !made.IsValid())
                fail("the second context was not made at once");
            if (!made.MakeCurrent())
                fail("the second context cannot be made current");
            if (!(ContextState::Read() == taken))
                fail("the taken context's state differs from a made one's");
            std::fprintf(stderr, "taken over\n");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "taken over");
}

// Without any EGL driver the renderer's way through the preparation thread shows the pixel-format
// message once, when the renderer is made, and draws nothing.
TEST(GlContextDeathTest, MissingDriverIsReportedWhenThePreparedContextIsClaimed)
{
    ExpectHeldWithoutADriver([] {
        rendertest::MessageLog log;
        CGlContext::PrepareDisplay(&CRenderer::WarmUp);
        TestHost host(4, 4);
        CGlContext context;
        bool created = context.CreateWhenNeeded(&host);
        bool shownAtOnce = log.Messages().size() == 1;
        bool drew = context.MakeCurrent() || context.Swap();
        if (!created && shownAtOnce && !drew && log.Messages().size() == 1
            && log.Messages()[0].first == kGlNoPixelFormat) {
            std::fprintf(stderr, "reported: %s\n", log.Messages()[0].first.c_str());
            return true;
        }
        return false;
    });
}

namespace {

// TheFirstFrameOnAPreparedContextIsTheFrameOfAMadeOne in its own process: 0 when the frames match.
int CompareFirstFrames()
{
    constexpr int W = 240;
    constexpr int H = 180;
    CGlContext::PrepareDisplay(&CRenderer::WarmUp);
    TestHost preparedHost(W, H);
    TestHost madeHost(W, H);
    CRenderer prepared;
    CRenderer made;
    bool ok = prepared.Init(&preparedHost) && prepared.Context().IsPending();
    prepared.InitDisplayState();
    ok = ok && made.Init(&madeHost) && !made.Context().IsPending();
    made.InitDisplayState();
    CFrameView view = rendertest::PixelView(W, H);
    view.showAxes = 1;
    view.backColor = 0x00402010;
    CEntityStore store;
    f3dLine line;
    line.startPt.Set(20, 20, 0);
    line.endPt.Set(200, 150, 0);
    line.pen = { 0x0000FFFF, 1, 0 };
    store.buffer.lineList.Append(CWireLine(line));
    store.buffer.ptList.Append(CWirePoint(f3dPoint(120, 40, 0)));
    SCOPE_STRU scopeA;
    SCOPE_STRU scopeB;
    CFrameMatrices matricesA;
    CFrameMatrices matricesB;
    ok = ok && prepared.RenderFrame(view, store, scopeA, matricesA);
    ok = ok && made.RenderFrame(view, store, scopeB, matricesB);
    size_t drawn = 0;
    for (int y = 0; ok && y < H; ++y)
        for (int x = 0; x < W; ++x)
            drawn += preparedHost.Pixel(x, y) != 0x00402010u ? 1 : 0;
    const bool same = preparedHost.frame == madeHost.frame;
    std::fprintf(stderr, "%s (ok %d, drawn %zu)\n",
        ok && drawn > 100 && same ? "same frame" : "frames differ", ok ? 1 : 0, drawn);
    return ok && drawn > 100 && same ? 0 : 1;
}

} // namespace

// The renderer's first frame on the context the preparation thread made and warmed up is the frame
// a renderer with a context of its own draws, pixel for pixel: the axis icon, a line and a point,
// with the first drawing state the renderer asked for before the context was taken over.
TEST(GlContextDeathTest, TheFirstFrameOnAPreparedContextIsTheFrameOfAMadeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CompareFirstFrames()), testing::ExitedWithCode(0), "same frame");
}
