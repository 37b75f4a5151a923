// The rendering path of the server object: Init, InitDisplay, entities, a frame handed to the host,
// solids compiled through the host's callback, and the bitmap export.
#include "server_test_host.h"

#include "platform/scripted_ui.h"
#include "test_env.h"

#include <fstream>
#include <iterator>

using namespace servertest;

namespace {

// The host outlives the server object: it is the first base.
struct HostHolder {
    HostHolder(int w, int h)
        : host(w, h)
    {
    }
    TestHost host;
};

struct RenderServer : HostHolder, Server {
    explicit RenderServer(int w = 64, int h = 48)
        : HostHolder(w, h)
    {
        setup->Init(&host);
        entities->InitDisplay();
    }
};

TEST(ServerRender, AFrameReachesTheHostInTheBackgroundColour)
{
    RenderServer s;
    ASSERT_EQ(s.Object().GlReady(), 1);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_SELECT);
    uint32_t blue = 0xFF0000; // 0x00BBGGRR
    s.setup->SetBackColor(&blue);
    s.setup->SetShowAxes(0);
    s.entities->AddLineXyz(0, 0, 0, 10, 10, 0, 1);
    s.operate->ZoomAll(0.95);
    ASSERT_EQ(s.entities->Render(), S_OK);
    ASSERT_EQ(s.host.frames, 1);
    EXPECT_EQ(s.host.frameWidth, 64);
    EXPECT_EQ(s.host.frameHeight, 48);
    EXPECT_EQ(s.host.Pixel(0, 0), 0xFF0000u);
    // A frame answers the pending repaint: the next change asks again.
    const int before = s.host.PostedCount(WM_DRAW_INVALIDATE);
    s.entities->AddPointXyz(1, 1, 0, 2);
    EXPECT_EQ(s.host.PostedCount(WM_DRAW_INVALIDATE), before + 1);
}

TEST(ServerRender, RenderBeforeInitDisplayDrawsNothing)
{
    TestHost host(32, 32);
    Server s;
    s.setup->Init(&host);
    s.entities->Render();
    EXPECT_EQ(host.frames, 0);
}

int g_solidCalls = 0;

TEST(ServerRender, SolidsAreCompiledThroughTheHostsCallback)
{
    RenderServer s;
    g_solidCalls = 0;
    s.setup->SetSolidDrawCallback([] { ++g_solidCalls; });
    s.setup->SetDisplayMode(DRAW_MODE_SOLID);
    s.entities->RebuildSolids();
    EXPECT_EQ(g_solidCalls, 1);
    s.entities->Render();
    s.entities->Render();
    EXPECT_EQ(g_solidCalls, 1); // frames replay the list
    EXPECT_EQ(s.Object().EntityScope().fMinY, -1000);
    s.setup->SetSolidDrawCallback(nullptr);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

TEST(ServerRender, SaveBmpRendersTilesIntoOnePicture)
{
    RenderServer s(16, 16);
    s.setup->SetShowAxes(0);
    uint32_t green = 0x00FF00;
    s.setup->SetBackColor(&green);
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    s.entities->Render();
    const SCOPE_STRU boxBefore = s.Object().ViewBox();
    const std::filesystem::path file = vektest::Home() / "view.bmp";
    // 33 pixels wide: three tile columns of a 16-pixel window, one pixel from the last.
    ASSERT_EQ(s.entities->SaveBmp(file.c_str(), 0, 0, 16, 16, 33, 20), 1);
    std::vector<uint8_t> bytes = ReadFile(file);
    const size_t stride = 3 * 33 + 33 % 4;
    ASSERT_EQ(bytes.size(), 54 + 20 * stride);
    // Every pixel is the background: green, stored blue, green, red.
    for (size_t row = 0; row < 20; row += 19)
        for (size_t x = 0; x < 33; x += 16) {
            const uint8_t* p = &bytes[54 + row * stride + 3 * x];
            EXPECT_EQ(p[0], 0) << row << ',' << x;
            EXPECT_EQ(p[1], 255) << row << ',' << x;
            EXPECT_EQ(p[2], 0) << row << ',' << x;
        }
    // The view is restored.
    EXPECT_EQ(s.Object().ViewBox().fMinX, boxBefore.fMinX);
    EXPECT_EQ(s.Object().ViewBox().fMaxY, boxBefore.fMaxY);
    EXPECT_EQ(s.Object().SavedViewCount(), 0u);
}

TEST(ServerRender, SaveBmpIntoAMissingFolderFailsWithTheWritersMessage)
{
    CScriptedUI ui;
    RenderServer s(16, 16);
    const std::filesystem::path file = vektest::Home() / "no" / "such" / "view.bmp";
    EXPECT_EQ(s.entities->SaveBmp(file.c_str(), 0, 0, 16, 16, 16, 16), 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage().Str(), "Error opening file");
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
