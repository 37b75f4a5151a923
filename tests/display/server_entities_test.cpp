// The entity interface in a display coordinate system that is not the world's: every kind of
// entity and the solid bodies are kept in world coordinates; and the bitmap export's limits.
#include "server_test_host.h"

#include "geometry/containers/body.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>

using namespace servertest;

namespace {

// Display x along world y, display y along world −x, origin at world (10, 0, 0): display
// (x, y, z) is world (10 − y, x, z).
UCS_STRU TurnedUcs()
{
    UCS_STRU ucs;
    ucs.axis_x.Set(0, 1, 0);
    ucs.axis_y.Set(-1, 0, 0);
    ucs.axis_z.Set(0, 0, 1);
    ucs.origin.Set(10, 0, 0);
    return ucs;
}

void ExpectPoint(const f3dPoint& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

TEST(ServerEntities, EveryKindIsConvertedFromTheDisplaySystem)
{
    Server s;
    UCS_STRU ucs = TurnedUcs();
    ASSERT_EQ(s.setup->SetDisplayUcs(&ucs), 1);
    const CEntityStore& store = s.Object().Store();

    s.entities->AddPointXyz(1, 2, 3, 0x30);
    ExpectPoint(store.buffer.ptList.GetByIndex(0)->Copy(), 8, 1, 3);
    s.entities->AddLineByPts(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), 0x31);
    ExpectPoint(store.buffer.lineList.GetByIndex(0)->Copy().startPt, 10, 0, 0);
    ExpectPoint(store.buffer.lineList.GetByIndex(0)->Copy().endPt, 10, 1, 0);
    EXPECT_EQ(store.buffer.lineList.GetByIndex(0)->AtomType(), ATOM_LINE);

    f3dCircle circle;
    circle.centre.Set(0, 5, 0);
    circle.norm.Set(1, 0, 0); // a direction: turned, not moved
    circle.radius = 2;
    circle.id = 0x32;
    s.entities->AddCircle(circle);
    ExpectPoint(store.buffer.circleList.GetByIndex(0)->centre, 5, 0, 0);
    ExpectPoint(store.buffer.circleList.GetByIndex(0)->norm, 0, 1, 0);
    EXPECT_EQ(store.buffer.circleList.GetByIndex(0)->radius, 2);

    f3dRect rect;
    rect.SetRect(f3dPoint(0, 0, 0), f3dPoint(2, 1, 0));
    rect.id = 0x33;
    s.entities->AddRect(rect);
    ExpectPoint(rect.endPt, 9, 2, 0); // the caller's corners are converted in place
    ExpectPoint(store.buffer.rectList.GetByIndex(0)->endPt, 9, 2, 0);

    s.entities->AddMark(f3dPoint(0, 0, 1), 4, 0);
    ExpectPoint(store.buffer.markList.GetByIndex(0)->pos, 10, 0, 1);

    s.entities->AddPointVector(f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), 3);
    ExpectPoint(store.pointVectors.GetByIndex(0)->pos, 10, 1, 0);
    ExpectPoint(store.pointVectors.GetByIndex(0)->vec, -1, 0, 0);

    // Deleting by identifier, each kind in turn.
    for (int32_t id : { 0x30, 0x31, 0x32, 0x33 })
        EXPECT_EQ(s.entities->DelEntity(id), 1) << id;
    EXPECT_EQ(store.buffer.ptList.GetNodeNum() + store.buffer.lineList.GetNodeNum()
            + store.buffer.circleList.GetNodeNum() + store.buffer.rectList.GetNodeNum(),
        0);
}

// A cube of half-size h about c, faces counter-clockwise seen from outside.
void MakeBox(fBody& body, const f3dPoint& c, double h)
{
    for (int i = 0; i < 8; ++i) {
        const double x = (i == 1 || i == 2 || i == 5 || i == 6) ? h : -h;
        const double y = (i == 2 || i == 3 || i == 6 || i == 7) ? h : -h;
        body.vertices.append(f3dPoint(c.x + x, c.y + y, c.z + (i >= 4 ? h : -h)));
    }
    for (auto idx : { std::vector<int> { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 },
             { 0, 4, 7, 3 }, { 1, 2, 6, 5 } }) {
        f3dPolyFace* face = body.faces.append();
        face->color = 0x808080;
        body.NewEdgeLine(face, idx[1], idx[0]);
        for (size_t i = 2; i < idx.size(); ++i)
            body.NewEdgeLine(face, idx[i]);
        body.NewEdgeLine(face, idx[0]);
    }
}

IDrawEntities* g_entities = nullptr;
fBody* g_body = nullptr;

TEST(ServerEntities, BodiesAreDrawnInDisplayCoordinatesAndSizeTheScope)
{
    TestHost host(64, 64);
    {
        Server s;
        s.setup->Init(&host);
        s.entities->InitDisplay();
        UCS_STRU ucs = TurnedUcs();
        s.setup->SetDisplayUcs(&ucs);
        fBody body;
        MakeBox(body, f3dPoint(0, 20, 0), 1); // display centre (0, 20, 0): world (-10, 0, 0)
        g_entities = s.entities.Get();
        g_body = &body;
        s.setup->SetSolidDrawCallback([] {
            g_entities->DrawBody(nullptr); // nothing
            g_entities->DrawPolyFace(nullptr);
            g_entities->DrawBody(g_body);
        });
        s.entities->RebuildSolids();
        const SCOPE_STRU& scope = s.Object().EntityScope();
        EXPECT_NEAR(scope.fMinX, -11, 1e-9);
        EXPECT_NEAR(scope.fMaxX, -9, 1e-9);
        EXPECT_NEAR(scope.fMinY, -1, 1e-9);
        EXPECT_NEAR(scope.fMaxZ, 1, 1e-9);
        // Shown in solid display, fitted to the window: the body covers the middle.
        uint32_t back = 0;
        s.setup->SetBackColor(&back);
        s.setup->SetShowAxes(0);
        s.setup->SetDisplayMode(DRAW_MODE_SOLID);
        s.operate->ZoomAll(0.5);
        s.entities->Render();
        EXPECT_NE(host.Pixel(32, 32), 0u);
        EXPECT_EQ(host.Pixel(2, 2), 0u);
        s.setup->SetSolidDrawCallback(nullptr);
    }
    g_entities = nullptr;
    g_body = nullptr;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

TEST(ServerBitmap, ImpossiblePictureSizesAreRefusedWithAMessage)
{
    struct {
        int32_t width, height;
    } cases[] = {
        { 0, 10 }, { 10, 0 }, { -5, 10 }, { 10, -1 }, { 100000, 100000 }, // 30 GB of pixels
        { std::numeric_limits<int32_t>::max(), 2 }, // wraps in 32 bits
        { 1431655766, 1 }, // one row beyond the format's 4 GB
        { 65536, 32768 }, // 6 GB
    };
    TestHost host(16, 16);
    Server s;
    s.setup->Init(&host);
    s.entities->InitDisplay();
    const std::filesystem::path file = vektest::Home() / "huge.bmp";
    for (const auto& c : cases) {
        CScriptedUI ui;
        EXPECT_EQ(s.entities->SaveBmp(file.c_str(), 0, 0, 16, 16, c.width, c.height), 0) << c.width;
        ASSERT_EQ(ui.Messages().size(), 1u) << c.width;
        EXPECT_EQ(ui.LastMessage().Str(), "Error allocating memory");
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(s.Object().SavedViewCount(), 0u);
    }
}

TEST(ServerBitmap, WithoutARenderedViewNothingIsWritten)
{
    TestHost host(16, 16);
    Server s;
    s.setup->Init(&host); // no InitDisplay: the server renders nothing yet
    CScriptedUI ui;
    const std::filesystem::path file = vektest::Home() / "blank.bmp";
    EXPECT_EQ(s.entities->SaveBmp(file.c_str(), 0, 0, 16, 16, 16, 16), 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage().Str(), kBmpErrorRendering);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(ServerBitmap, AWindowWiderThanTheFrameBufferIsTiledByTheFrameBuffer)
{
    // 20000 pixels is wider than the renderer's largest frame on common drivers: the frame buffer
    // is clamped, and the tiles must follow it rather than the window.
    TestHost host(20000, 4);
    Server s;
    s.setup->Init(&host);
    s.entities->InitDisplay();
    s.setup->SetShowAxes(0);
    uint32_t green = 0x00FF00;
    s.setup->SetBackColor(&green);
    s.entities->AddPointXyz(0, 0, 0, 1);
    s.entities->AddPointXyz(100, 1, 0, 2);
    s.operate->ZoomAll(1.0);
    s.entities->Render();
    ASSERT_GT(host.frameWidth, 0);
    RecordProperty("frameWidth", host.frameWidth);
    const std::filesystem::path file = vektest::Home() / "wide.bmp";
    ASSERT_EQ(s.entities->SaveBmp(file.c_str(), 0, 0, 20000, 4, 20000, 4), 1);
    const std::vector<uint8_t> bytes = ReadAll(file);
    const size_t stride = 3 * 20000;
    ASSERT_EQ(bytes.size(), 54 + 4 * stride);
    // Away from the two points every pixel is the background: none is left black.
    size_t black = 0;
    for (size_t row = 0; row < 4; ++row)
        for (size_t x = 16; x < 19984; ++x) {
            const uint8_t* p = &bytes[54 + row * stride + 3 * x];
            black += p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
    EXPECT_EQ(black, 0u) << "frame buffer " << host.frameWidth << " wide";
}

} // namespace
