// Solids compiled into the display list: lit faces, holes, the odd winding rule, the scope they grow and
// invalid faces.
#include "display/entity_store.h"
#include "display/render_internal.h"
#include "display/renderer.h"
#include "geometry/containers/body.h"
#include "render_test_host.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

constexpr uint32_t kBack = 0x00000000;
constexpr uint32_t kGrey = 0x00C0C0C0;

// A face over the body's vertices, running through the given indices and back to the first.
f3dPolyFace* AddFace(fBody& body, std::initializer_list<int> indices, uint32_t colour)
{
    f3dPolyFace* face = body.faces.append();
    face->color = colour;
    std::vector<int> idx(indices);
    body.NewEdgeLine(face, idx[1], idx[0]);
    for (size_t i = 2; i < idx.size(); ++i)
        body.NewEdgeLine(face, idx[i]);
    body.NewEdgeLine(face, idx[0]);
    return face;
}

// A cube of half-size s about c, every face counter-clockwise seen from outside.
void MakeBox(fBody& body, const f3dPoint& c, double s, uint32_t colour)
{
    for (int i = 0; i < 8; ++i) {
        double x = (i == 1 || i == 2 || i == 5 || i == 6) ? s : -s;
        double y = (i == 2 || i == 3 || i == 6 || i == 7) ? s : -s;
        double z = i >= 4 ? s : -s;
        body.vertices.append(f3dPoint(c.x + x, c.y + y, c.z + z));
    }
    AddFace(body, { 0, 3, 2, 1 }, colour);
    AddFace(body, { 4, 5, 6, 7 }, colour);
    AddFace(body, { 0, 1, 5, 4 }, colour);
    AddFace(body, { 2, 3, 7, 6 }, colour);
    AddFace(body, { 0, 4, 7, 3 }, colour);
    AddFace(body, { 1, 2, 6, 5 }, colour);
}

// Column-major rotation about x by a, then about y by b (degrees): R = Rx(a) · Ry(b).
void Rotation(double a, double b, double m[16])
{
    double ca = std::cos(a * M_PI / 180), sa = std::sin(a * M_PI / 180);
    double cb = std::cos(b * M_PI / 180), sb = std::sin(b * M_PI / 180);
    double rx[9] = { 1, 0, 0, 0, ca, sa, 0, -sa, ca }; // column-major 3 × 3
    double ry[9] = { cb, 0, -sb, 0, 1, 0, sb, 0, cb };
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1 : 0;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            double v = 0;
            for (int k = 0; k < 3; ++k)
                v += rx[row + 3 * k] * ry[k + 3 * col];
            m[row + 4 * col] = v;
        }
}

f3dPoint Apply(const double m[16], const f3dPoint& p)
{
    return f3dPoint(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
        m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13], m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

class RenderSolidsTest : public testing::Test {
protected:
    static constexpr int W = 300;
    static constexpr int H = 300;

    void SetUp() override
    {
        ASSERT_TRUE(renderer.Init(&host));
        renderer.InitDisplayState();
        view = PixelView(W, H);
        view.viewBox.fMinX = view.viewBox.fMinY = -150;
        view.viewBox.fMaxX = view.viewBox.fMaxY = 150;
        view.displayMode = 2;
    }

    void Compile(const std::function<void()>& draw) { renderer.CompileSolids(draw, scope); }
    // Twelve small grey boxes in three rows at three depths, compiled as the solids of the frame.
    void CompileTwelveBoxes(std::vector<std::unique_ptr<fBody>>& boxes)
    {
        for (int i = 0; i < 12; ++i) {
            boxes.push_back(std::make_unique<fBody>());
            MakeBox(*boxes.back(), f3dPoint((i % 4) * 40 - 60, (i / 4) * 40 - 40, (i % 3) * 10 - 10), 9, kGrey);
        }
        Compile([&] {
            for (auto& box : boxes)
                renderer.DrawBody(box.get(), view.displayUcs, scope);
        });
    }
    void Frame() { ASSERT_TRUE(renderer.RenderFrame(view, store, scope, matrices)); }
    // A frame drawn without a side layer (its threshold one above `at`), then with it (the
    // threshold at `at`): the bytes in which the two pictures differ. `layered` is the layer's count
    // of frames, which only the second frame may raise (by one).
    size_t DifferenceWithLayer(int& threshold, int at, const size_t& layered)
    {
        const size_t before = layered;
        threshold = at + 1;
        Frame();
        EXPECT_EQ(layered, before) << "the layer drew the frame it should have left alone";
        const std::vector<uint8_t> picture = host.frame;
        threshold = at;
        Frame();
        EXPECT_EQ(layered, before + 1) << "the layer was not used";
        return DifferingFrom(picture);
    }
    // The depth buffer of the last frame, as the renderer keeps it (rows from the bottom).
    std::vector<uint32_t> DepthNow() const
    {
        std::vector<uint32_t> depth(size_t(host.width) * size_t(host.height));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, host.width, host.height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
        return depth;
    }
    // The pixels whose depth in the last frame differs from an earlier depth buffer (DepthNow).
    size_t DepthsDifferingFrom(const std::vector<uint32_t>& depth) const
    {
        const std::vector<uint32_t> now = DepthNow();
        if (now.size() != depth.size())
            return std::max(now.size(), depth.size());
        size_t differ = 0;
        for (size_t i = 0; i < depth.size(); ++i)
            differ += now[i] != depth[i];
        return differ;
    }
    // A square window of the given side, for the frames from here on.
    void Window(int size)
    {
        host.width = host.height = size;
        view.clientRight = view.clientBottom = size;
    }
    // The bytes in which the frame differs from an earlier picture (all of them where the sizes differ).
    size_t DifferingFrom(const std::vector<uint8_t>& picture) const
    {
        if (host.frame.size() != picture.size())
            return std::max(host.frame.size(), picture.size());
        size_t differ = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            differ += host.frame[i] != picture[i];
        return differ;
    }
    // Pixel at world (x, y) of the unrotated view (-150 .. 150 on both axes).
    uint32_t AtWorld(double x, double y) const
    {
        return host.At(static_cast<int>(std::floor(x + 150)), static_cast<int>(std::floor(y + 150)));
    }

    // Boxes with the wireframe over them in a turned view: 60 boxes, and kCrowdedLines lines of every
    // pen, selected or not, at depths in front of, among and behind the boxes, with their start
    // markers.
    static constexpr int kCrowdedLines = 2000;
    // kCrowdedLines lines into the store, each from a random point within `reach` of the centre in x
    // and y and within `deep` in z, up to `run` further in x and y to another random depth; `style`
    // gives the i-th line its pen and state.
    void AddRandomLines(unsigned seed, double reach, double run, double deep,
        const std::function<void(int i, f3dLine& line)>& style)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> at(-reach, reach), step(-run, run), depth(-deep, deep);
        for (int i = 0; i < kCrowdedLines; ++i) {
            f3dLine line;
            line.startPt.Set(at(random), at(random), depth(random));
            line.endPt.Set(line.startPt.x + step(random), line.startPt.y + step(random), depth(random));
            style(i, line);
            store.buffer.lineList.Append(CWireLine(line));
        }
    }
    void CrowdedScene(std::vector<std::unique_ptr<fBody>>& boxes)
    {
        for (int i = 0; i < 60; ++i) {
            boxes.push_back(std::make_unique<fBody>());
            MakeBox(*boxes.back(), f3dPoint((i % 8) * 34 - 120, (i / 8) * 34 - 120, (i % 5) * 9 - 20), 12,
                i % 3 ? kGrey : 0x003070E0);
        }
        Compile([&] {
            for (auto& box : boxes)
                renderer.DrawBody(box.get(), view.displayUcs, scope);
        });
        AddRandomLines(70, 140, 40, 60, [](int i, f3dLine& line) {
            line.pen = { i % 3 ? 0x00FFFFFFu : 0x00FF8000u, i % 13 == 0 ? 2 : 1, i % 7 == 0 ? 1 : 0 };
            line.state = i % 11 == 0 ? 1 : 0;
        });
        view.wireOverSolid = 1;
        view.showLineEnds = 1;
        Rotation(50, 30, view.rotation);
    }

    TestHost host { W, H };
    CRenderer renderer;
    CEntityStore store;
    CFrameView view;
    SCOPE_STRU scope;
    CFrameMatrices matrices;
};

} // namespace

TEST_F(RenderSolidsTest, BoxFacesAreLitDifferently)
{
    fBody box;
    MakeBox(box, f3dPoint(0, 0, 0), 60, kGrey);
    Compile([&] { renderer.DrawBody(&box, view.displayUcs, scope); });
    Rotation(35, -40, view.rotation);
    Frame();

    // The centre of every face turned towards the viewer shows a shade of grey of its own.
    std::set<uint32_t> shades;
    int visible = 0;
    for (f3dPolyFace* face = box.faces.GetFirst(); face; face = box.faces.GetNext()) {
        UCS_STRU ucs;
        ASSERT_EQ(face->GetPolyUCS(ucs), 1);
        f3dPoint n = Apply(view.rotation, ucs.axis_z) - Apply(view.rotation, f3dPoint());
        if (n.z <= 0.1)
            continue;
        f3dPoint sum;
        int count = 0;
        for (f3dAtomLine* e = face->outerEdges.GetFirst(); e; e = face->outerEdges.GetNext(), ++count)
            sum += *e->pStart;
        f3dPoint centre = Apply(view.rotation, sum * (1.0 / count));
        uint32_t c = AtWorld(centre.x, centre.y);
        EXPECT_NE(c, kBack);
        EXPECT_EQ(Red(c), Green(c)); // the face colour is grey; the light is white
        EXPECT_EQ(Green(c), Blue(c));
        shades.insert(c);
        ++visible;
    }
    EXPECT_EQ(visible, 3);
    EXPECT_EQ(shades.size(), 3u);
    EXPECT_EQ(AtWorld(-140, -140), kBack);
}

TEST_F(RenderSolidsTest, FaceTowardsTheViewerIsBrighterThanItsColourAmbient)
{
    fBody box;
    MakeBox(box, f3dPoint(0, 0, 0), 60, kGrey);
    Compile([&] { renderer.DrawBody(&box, view.displayUcs, scope); });
    Frame();
    // Top face facing the eye: ambient 0.2 + model ambient 0.2 + diffuse 0.7 of 0xC0, clamped.
    uint32_t c = AtWorld(0, 0);
    EXPECT_GE(Red(c), 0xC0 * 9 / 10);
    // Without lighting the wireframe mode shows no solid at all.
    view.displayMode = 0;
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kBack);
}

TEST_F(RenderSolidsTest, InnerLoopIsAHole)
{
    fBody plate;
    for (auto [x, y] : { std::pair { -100, -100 }, { 100, -100 }, { 100, 100 }, { -100, 100 }, { -40, -40 },
             { -40, 40 }, { 40, 40 }, { 40, -40 } })
        plate.vertices.append(f3dPoint(x, y, 0));
    f3dPolyFace* face = AddFace(plate, { 0, 1, 2, 3 }, 0x000000FF);
    fLoop* hole = face->innerLoops.append();
    for (int i = 0; i < 4; ++i)
        hole->append(plate.vertices.GetByIndex(4 + i), plate.vertices.GetByIndex(4 + (i + 1) % 4));
    Compile([&] { renderer.DrawPolyFace(face, view.displayUcs, scope); });
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kBack);
    EXPECT_NE(AtWorld(-70, -70), kBack);
    EXPECT_GT(Red(AtWorld(70, 70)), 0x80);
    EXPECT_EQ(AtWorld(-120, 0), kBack);
}

TEST_F(RenderSolidsTest, SelfCrossingOutlineIsFilledByTheOddRule)
{
    // A five-pointed star drawn in one stroke: the pentagon in the middle is wound twice.
    fBody star;
    for (int k = 0; k < 5; ++k) {
        double a = (90 + 144.0 * k) * M_PI / 180;
        star.vertices.append(f3dPoint(120 * std::cos(a), 120 * std::sin(a), 0));
    }
    f3dPolyFace* face = AddFace(star, { 0, 1, 2, 3, 4 }, 0x0000FF00);
    MessageLog log;
    Compile([&] { renderer.DrawPolyFace(face, view.displayUcs, scope); });
    Frame();
    EXPECT_EQ(AtWorld(0, 0), kBack); // winding 2: outside by the odd rule
    EXPECT_NE(AtWorld(0, 100), kBack); // the upper tip, winding 1
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(RenderSolidsTest, CompiledFacesGrowTheScopeInWorldCoordinates)
{
    fBody box;
    MakeBox(box, f3dPoint(0, 0, 0), 10, kGrey);
    UCS_STRU display = view.displayUcs;
    display.origin.Set(100, 0, 0);
    scope.VerifyVertex(f3dPoint(-9999, -9999, -9999)); // emptied first
    Compile([&] { renderer.DrawBody(&box, display, scope); });
    EXPECT_DOUBLE_EQ(scope.fMinX, 90);
    EXPECT_DOUBLE_EQ(scope.fMaxX, 110);
    EXPECT_DOUBLE_EQ(scope.fMinY, -10);
    EXPECT_DOUBLE_EQ(scope.fMaxZ, 10);
}

TEST_F(RenderSolidsTest, EmptyCompileGivesTheThousandBox)
{
    for (bool withCallback : { false, true }) {
        scope.ClearScope();
        Compile(withCallback ? std::function<void()>([] {}) : std::function<void()>());
        EXPECT_DOUBLE_EQ(scope.fMinX, -1000);
        EXPECT_DOUBLE_EQ(scope.fMaxX, 1000);
        EXPECT_DOUBLE_EQ(scope.fMinY, -1000);
        EXPECT_DOUBLE_EQ(scope.fMaxY, 1000);
        EXPECT_DOUBLE_EQ(scope.fMinZ, -1000);
        EXPECT_DOUBLE_EQ(scope.fMaxZ, 1000);
    }
    EXPECT_NE(renderer.solidList.name, 0u);
}

TEST_F(RenderSolidsTest, RecompileReplacesTheListUnderTheSameName)
{
    fBody left, right;
    MakeBox(left, f3dPoint(-80, 0, 0), 30, kGrey);
    MakeBox(right, f3dPoint(80, 0, 0), 30, kGrey);
    Compile([&] { renderer.DrawBody(&left, view.displayUcs, scope); });
    uint32_t name = renderer.solidList.name;
    Compile([&] { renderer.DrawBody(&right, view.displayUcs, scope); });
    EXPECT_EQ(renderer.solidList.name, name);
    Frame();
    EXPECT_EQ(AtWorld(-80, 0), kBack);
    EXPECT_NE(AtWorld(80, 0), kBack);
}

// Big draws go to the driver in parts with a flush after each, so that the software renderer's
// raster threads start on them early. The parts must give the picture of the whole draws to the
// pixel: boxes with the wireframe over them in a turned view, crowded lines of every pen and their
// start markers, drawn whole and then in parts of 7 primitives (parts ending amid every kind of draw,
// and an odd number of segments, vertices and indices per part), and every pixel compared.
TEST_F(RenderSolidsTest, BigDrawsInPartsGiveThePictureOfTheWholeDraws)
{
    std::vector<std::unique_ptr<fBody>> boxes;
    CrowdedScene(boxes);

    const int whole = render::flushPrimitives;
    const size_t before = render::partsFlushed;
    Frame();
    ASSERT_EQ(render::partsFlushed, before); // nothing here is big enough to be split
    const std::vector<uint8_t> picture = host.frame;
    render::flushPrimitives = 7;
    Frame();
    render::flushPrimitives = whole;
    // The markers alone come in 2000 / 7 parts, and the boxes' triangles and the lines in many more.
    EXPECT_GT(render::partsFlushed - before, size_t(kCrowdedLines / 7 * 2));
    EXPECT_EQ(DifferingFrom(picture), 0u);
    // The frame shows all three: boxes, lines and yellow markers.
    std::set<uint32_t> colours;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            colours.insert(host.At(x, y));
    EXPECT_TRUE(colours.count(0x0000FFFFu)); // a marker
    EXPECT_TRUE(colours.count(0x00FFFFFFu)); // a white line
    EXPECT_GT(colours.size(), 6u); // and the shades of the lit boxes
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The start markers of many lines are drawn by a side context while this one draws the lines, then
// laid into the frame by depth. That must give the picture of drawing them after the lines, to the
// pixel: markers in front of and behind other lines and boxes, and on their own lines. The frame is
// drawn with the markers in its own context, then with the side context, at two window sizes (the
// side context's target follows the size).
TEST_F(RenderSolidsTest, MarkersDrawnBesideTheLinesGiveThePictureOfTheFrameAlone)
{
    std::vector<std::unique_ptr<fBody>> boxes;
    CrowdedScene(boxes);
    const int many = render::layerMarks;
    for (int size : { W, 211 }) {
        Window(size);
        EXPECT_EQ(DifferenceWithLayer(render::layerMarks, kCrowdedLines, render::marksLayered), 0u)
            << "at " << size << " pixels";
        size_t markers = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                markers += host.At(x, y) == 0x0000FFFFu;
        EXPECT_GT(markers, size_t(kCrowdedLines));
    }
    render::layerMarks = many;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderSolidsTest, InvalidFaceEndsItsBodyWithOneMessage)
{
    // The outline's second edge has no length, and the first edge has corners on both sides, so the
    // face's coordinate system meets the degenerate edge and the geometry library throws.
    fBody broken;
    for (auto [x, y] : { std::pair { -140, 0 }, { -60, 0 }, { -60, 0 }, { -60, 80 }, { -100, -60 } })
        broken.vertices.append(f3dPoint(x, y, 0));
    broken.vertices.append(f3dPoint(-140, 100, 0));
    broken.vertices.append(f3dPoint(-100, 100, 0));
    broken.vertices.append(f3dPoint(-100, 140, 0));
    AddFace(broken, { 0, 1, 2, 3, 4 }, kGrey);
    AddFace(broken, { 5, 6, 7 }, kGrey); // never reached
    fBody good;
    MakeBox(good, f3dPoint(80, 0, 0), 30, kGrey);

    MessageLog log;
    Compile([&] {
        renderer.DrawBody(&broken, view.displayUcs, scope);
        renderer.DrawBody(&good, view.displayUcs, scope);
    });
    Frame();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].second, "OpenGL网格化错误");
    EXPECT_FALSE(log.Messages()[0].first.empty());
    EXPECT_EQ(AtWorld(-120, 110), kBack); // the body's later face is skipped
    EXPECT_NE(AtWorld(80, 0), kBack); // the next body is drawn

    // Called directly, DrawPolyFace lets the text reach its caller.
    EXPECT_ANY_THROW(renderer.DrawPolyFace(broken.faces.GetFirst(), view.displayUcs, scope));
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(RenderSolidsTest, NullFaceAndBodyDoNothing)
{
    MessageLog log;
    scope.ClearScope();
    renderer.DrawPolyFace(nullptr, view.displayUcs, scope);
    renderer.DrawBody(nullptr, view.displayUcs, scope);
    EXPECT_GT(scope.fMinX, scope.fMaxX);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(RenderSolidsTest, ExceptionFromTheHostCallbackIsShownAndTheListStillEnds)
{
    MessageLog log;
    Compile([] { throw "模型数据有误"; });
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].first, "模型数据有误");
    // The list is closed: a frame calls it without error and draws.
    Frame();
    EXPECT_EQ(host.presented, 1);
}

TEST(DisplayList, EndClosesOnlyItsOwnListAndCallMayBracketTheState)
{
    TestHost host(8, 8);
    CRenderer renderer;
    ASSERT_TRUE(renderer.Init(&host));
    CDisplayList a, b;
    a.Call(); // never compiled: nothing happens
    a.Begin();
    ASSERT_NE(a.name, 0u);
    glColor3f(0.25f, 0.5f, 0.75f);
    glMatrixMode(GL_MODELVIEW);
    glTranslated(5, 0, 0);
    b.End(); // not the list being compiled
    GLint index = 0;
    glGetIntegerv(GL_LIST_INDEX, &index);
    EXPECT_EQ(static_cast<uint32_t>(index), a.name);
    a.End();
    glGetIntegerv(GL_LIST_INDEX, &index);
    EXPECT_EQ(index, 0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    a.pushAttributes = 1;
    a.Call();
    GLdouble m[16];
    GLfloat colour[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_DOUBLE_EQ(m[12], 0.0);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    a.pushAttributes = 0;
    a.Call();
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_DOUBLE_EQ(m[12], 5.0);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}


// The laid-in markers are set on the processor as the renderer rasterises point sprites. Where a
// centre falls on a whole or half pixel, the renderer's rounding decides which pixels a marker
// covers and which texel each shows; views whose world units are whole pixels put every centre
// there. Lines at random, whole and half units, with small and large markers, in three turns and
// at two window sizes, give the same picture with the markers laid in as drawn in the frame.
TEST_F(RenderSolidsTest, LaidInMarkersMatchTheRenderersSpritesAtWholeAndHalfPixels)
{
    const int many = render::layerMarks;
    view.displayMode = 0;
    view.showLineEnds = 1;
    for (int grid : { 0, 1, 2 }) {
        store.buffer.lineList.Empty();
        std::mt19937 random(70 + grid);
        std::uniform_real_distribution<double> at(-160, 160), step(-40, 40), deep(-60, 60);
        for (int i = 0; i < kCrowdedLines; ++i) {
            f3dPoint a(at(random), at(random), deep(random));
            f3dPoint d(step(random), step(random), deep(random));
            if (grid > 0) {
                // Whole (or half) units, and a step of tens: the marker a tenth along lands on one too.
                const double offset = grid == 2 ? 0.5 : 0.0;
                a.Set(std::round(a.x) + offset, std::round(a.y) + offset, std::round(a.z));
                d.Set(std::round(d.x / 10) * 10, std::round(d.y / 10) * 10, 0);
            }
            f3dLine line;
            line.startPt = a;
            line.endPt = a + d;
            line.pen = { 0x00FFFFFFu, 1, 0 };
            store.buffer.lineList.Append(CWireLine(line));
        }
        for (float pointSize : { 1.0f, 8.0f })
            for (auto [a, b] : { std::pair { 0.0, 0.0 }, { 50.0, 30.0 }, { 180.0, 0.0 } })
                for (int size : { W, 97 }) {
                    store.pointSize = pointSize;
                    Rotation(a, b, view.rotation);
                    Window(size);
                    EXPECT_EQ(DifferenceWithLayer(render::layerMarks, kCrowdedLines, render::marksLayered), 0u)
                        << "grid " << grid << ", point size " << pointSize << ", turn " << a
                                          << "/" << b << ", " << size << " pixels";
                }
    }
    render::layerMarks = many;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Under a large wireframe the solids are drawn by a side context while this one draws the wireframe,
// then laid in by depth. That must give the picture of drawing them after the wireframe, to the
// pixel: boxes in front of and behind lines, lines on the boxes' faces, with the markers drawn in
// the frame or laid in too, at two window sizes and in two turns; and the next frame without the
// layer is the same picture again (the layer leaves the frame's state as it was).
TEST_F(RenderSolidsTest, SolidsDrawnBesideTheWireframeGiveThePictureOfTheFrameAlone)
{
    std::vector<std::unique_ptr<fBody>> boxes;
    CrowdedScene(boxes);
    const int marks = render::layerMarks, solids = render::layerSolids;
    for (int layMarks : { 0, 1 })
        for (auto [a, b] : { std::pair { 50.0, 30.0 }, { -20.0, 65.0 } })
            for (int size : { W, 211 }) {
                Window(size);
                Rotation(a, b, view.rotation);
                render::layerMarks = layMarks ? kCrowdedLines : kCrowdedLines + 1;
                EXPECT_EQ(DifferenceWithLayer(render::layerSolids, kCrowdedLines, render::solidsLayered), 0u)
                    << "markers " << (layMarks ? "laid in" : "in the frame") << ", turn " << a << "/" << b << ", "
                    << size << " pixels";
                const std::vector<uint8_t> picture = host.frame;
                render::layerSolids = kCrowdedLines + 1;
                Frame();
                EXPECT_EQ(DifferingFrom(picture), 0u) << "the frame after";
            }
    // Solids tessellated into the list instead of the mesh: the layer lays in the whole frame.
    renderer.fastSolids = 0;
    Compile([&] {
        for (auto& box : boxes)
            renderer.DrawBody(box.get(), view.displayUcs, scope);
    });
    Window(W);
    EXPECT_EQ(DifferenceWithLayer(render::layerSolids, kCrowdedLines, render::solidsLayered), 0u) << "from the list";
    renderer.fastSolids = 1;
    render::layerMarks = marks;
    render::layerSolids = solids;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame redrawn with nothing of the solids' or the markers' picture changed (a line selected, the
// cursor moved) lays in again what the side contexts hold, without drawing the solids or setting
// the markers anew. Every change that reaches their picture has them drawn again: each step's frame
// is compared with the frame drawn without the layers, to the pixel, and the side contexts' draws are
// counted.
TEST_F(RenderSolidsTest, LayersAreLaidInAgainUntilWhatTheyShowChanges)
{
    std::vector<std::unique_ptr<fBody>> boxes;
    CrowdedScene(boxes);
    const int marks = render::layerMarks, solids = render::layerSolids;
    auto moveBox = [&](double dx) {
        fBody& box = *boxes[5];
        for (f3dPoint* v = box.vertices.GetFirst(); v; v = box.vertices.GetNext())
            v->x += dx;
        box.Touch();
        Compile([&] {
            for (auto& b : boxes)
                renderer.DrawBody(b.get(), view.displayUcs, scope);
        });
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool solidsAnew, marksAnew;
    };
    const std::vector<Step> steps {
        { "the first frame", [] {}, true, true },
        { "the same frame again", [] {}, false, false },
        { "a line selected", [&] { store.buffer.lineList.GetFirst()->SetState(1); }, false, false },
        { "a line's start moved", [&] {
             CWireLine& first = *store.buffer.lineList.GetFirst();
             f3dLine moved = first.Copy();
             moved.startPt.x += 9;
             first.Set(moved);
         },
            false, true },
        { "a line added", [&] {
             f3dLine line;
             line.startPt.Set(-30, -40, 70);
             line.endPt.Set(60, 50, 70);
             store.buffer.lineList.Append(CWireLine(line));
         },
            false, true },
        { "the view turned", [&] { Rotation(52, 30, view.rotation); }, true, true },
        { "the view zoomed", [&] { view.viewBox.fMinX = -140; }, true, true },
        { "the window resized", [&] { Window(211); }, true, true },
        { "a box moved", [&] { moveBox(7); }, true, false },
        { "the same solids compiled again", [&] { moveBox(0); }, true, false },
        { "faces turned away drawn too", [&] { renderer.SolidMesh().SetBackFaceCulling(false); }, true, false },
        { "larger markers", [&] { store.pointSize = 6; }, false, true },
        { "the same frame at last", [] {}, false, false },
    };
    for (const Step& step : steps) {
        step.change();
        render::layerMarks = render::layerSolids = kCrowdedLines;
        const size_t solidsBefore = render::solidsDrawnAside, marksBefore = render::marksSetAside;
        const size_t solidsLaid = render::solidsLayered, marksLaid = render::marksLayered;
        Frame();
        EXPECT_EQ(render::solidsLayered, solidsLaid + 1) << step.what;
        EXPECT_EQ(render::marksLayered, marksLaid + 1) << step.what;
        EXPECT_EQ(render::solidsDrawnAside - solidsBefore, step.solidsAnew ? 1u : 0u) << step.what;
        EXPECT_EQ(render::marksSetAside - marksBefore, step.marksAnew ? 1u : 0u) << step.what;
        const std::vector<uint8_t> picture = host.frame;
        render::layerMarks = render::layerSolids = kCrowdedLines + 10;
        Frame();
        EXPECT_EQ(DifferingFrom(picture), 0u) << step.what;
    }
    renderer.SolidMesh().SetBackFaceCulling(true);
    render::layerMarks = marks;
    render::layerSolids = solids;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Many plain lines (width 1, solid, drawn last) are set on the processor by the side context of the
// start markers, as the renderer rasterises them, and laid in by depth. That must give the renderer's
// own lines to the pixel and to the depth: lines of seven colours crossing each other at random, at
// whole and half units (ends on pixel centres and pixel edges, where the renderer's rounding and its
// rule for the end pixels decide), level, upright and at 45 degrees, many in one plane so that
// crossings tie in depth and the first line drawn keeps the pixel; in four turns, at two window
// sizes (one in which the lines are shorter than a pixel), alone, with the markers laid in over them
// and under boxes laid in by their own side context. Both the pictures and the depth buffers are
// compared.
TEST_F(RenderSolidsTest, LaidInLinesMatchTheRenderersLinesToThePixelAndTheDepth)
{
    std::vector<std::unique_ptr<fBody>> boxes;
    CompileTwelveBoxes(boxes);
    const int lines = render::layerLines, marks = render::layerMarks, solids = render::layerSolids;
    const uint32_t colours[7] = { 0x00FFFFFF, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF, 0x00FF00FF, 0x00808080 };
    const f3dPoint directions[6] = { { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, -1, 0 }, { 3, 1, 0 }, { 1, 3, 0 } };
    for (int grid : { 0, 1, 2 }) {
        store.buffer.lineList.Empty();
        std::mt19937 random(170 + grid);
        std::uniform_real_distribution<double> at(-60, 60), step(-30, 30), deep(-30, 30);
        std::uniform_int_distribution<int> pick(0, 5), length(-12, 12);
        for (int i = 0; i < kCrowdedLines; ++i) {
            f3dPoint a(at(random), at(random), deep(random));
            f3dPoint d(step(random), step(random), deep(random) / 3);
            if (grid > 0) {
                const double offset = grid == 2 ? 0.5 : 0.0;
                a.Set(std::round(a.x) + offset, std::round(a.y) + offset, i % 2 ? 0.0 : std::round(a.z));
                d = directions[pick(random)] * length(random);
            }
            f3dLine line;
            line.startPt = a;
            line.endPt = a + d;
            line.pen = { colours[i % 7], 1, 0 };
            store.buffer.lineList.Append(CWireLine(line));
        }
        for (auto [a, b] : { std::pair { 0.0, 0.0 }, { 50.0, 30.0 }, { 180.0, 0.0 }, { 90.0, 0.0 }, { -35.0, 20.0 } })
            for (int size : { W, 97 })
                for (int with : { 0, 1, 2 }) {
                    // The last turn under a box off the centre (the projection moves as well as scales).
                    const double shift = b == 20.0 ? 13.7 : 0.0;
                    view.viewBox.fMinX = -150 + shift;
                    view.viewBox.fMaxX = 150 + shift;
                    view.viewBox.fMinY = -150 - shift;
                    view.viewBox.fMaxY = 150 - shift;
                    view.viewBox.fMinZ = -1000 + 10 * shift;
                    Rotation(a, b, view.rotation);
                    Window(size);
                    view.showLineEnds = with >= 1;
                    view.displayMode = with == 2 ? 2 : 0;
                    view.wireOverSolid = with == 2;
                    render::layerMarks = with >= 1 ? kCrowdedLines : kCrowdedLines + 1;
                    render::layerSolids = with == 2 ? kCrowdedLines : kCrowdedLines + 1;
                    const std::string what = "grid " + std::to_string(grid) + ", turn " + std::to_string(int(a))
                        + "/" + std::to_string(int(b)) + ", " + std::to_string(size) + " pixels"
                        + (with == 0 ? ", lines alone" : with == 1 ? ", with markers" : ", under boxes");
                    render::layerLines = kCrowdedLines + 1;
                    const size_t before = render::linesLayered;
                    Frame();
                    EXPECT_EQ(render::linesLayered, before) << what;
                    const std::vector<uint8_t> picture = host.frame;
                    const std::vector<uint32_t> depth = DepthNow();
                    render::layerLines = kCrowdedLines;
                    Frame();
                    EXPECT_EQ(render::linesLayered, before + 1) << what << ": the lines were not laid in";
                    EXPECT_EQ(DifferingFrom(picture), 0u) << what;
                    EXPECT_EQ(DepthsDifferingFrom(depth), 0u) << what << ": depths";
                }
    }
    render::layerLines = lines;
    render::layerMarks = marks;
    render::layerSolids = solids;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}



// Among many plain lines laid in by the side context, a line selected or let go, moved or recoloured
// has only the cells its segments reach set again; the frame must be that of the lines drawn anew, to
// the pixel and the depth, under the markers and the boxes laid in beside them. Lines cross in one
// plane so that ties in depth decide pixels near the changes. A change the markers see, many lines
// changed at once or a turned view set the whole layer again, by several threads where the test may
// use several cores.
TEST_F(RenderSolidsTest, LaidInLinesChangedInAFewSegmentsGiveThePictureOfTheFrameAlone)
{
    std::vector<std::unique_ptr<fBody>> boxes;
    CompileTwelveBoxes(boxes);
    const int lines = render::layerLines, marks = render::layerMarks, solids = render::layerSolids;
    // The whole layer set by as many threads as the test may use.
    const size_t threadsFrom = render::layerThreadsFrom;
    render::layerThreadsFrom = 100;
    const uint32_t colours[5] = { 0x00FFFFFF, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x00808080 };
    std::mt19937 random(270);
    std::uniform_real_distribution<double> at(-60, 60), step(-30, 30), deep(-30, 30);
    for (int i = 0; i < kCrowdedLines; ++i) {
        f3dLine line;
        line.startPt.Set(at(random), at(random), i % 2 ? 0.0 : deep(random));
        line.endPt.Set(line.startPt.x + step(random), line.startPt.y + step(random), i % 2 ? 0.0 : deep(random));
        line.pen = { colours[i % 5], 1, i % 9 == 0 ? 1 : 0 };
        store.buffer.lineList.Append(CWireLine(line));
    }
    std::vector<CWireLine*> all;
    for (CWireLine* line = store.buffer.lineList.GetFirst(); line; line = store.buffer.lineList.GetNext())
        all.push_back(line);
    auto edit = [&](int n, const std::function<void(f3dLine&)>& how) {
        f3dLine line = all[size_t(n)]->Copy();
        how(line);
        all[size_t(n)]->Set(line);
    };
    auto selectMany = [&](int32_t state) {
        for (size_t i = 0; i < all.size(); i += 4)
            all[i]->SetState(state);
    };
    view.displayMode = 2;
    view.wireOverSolid = 1;
    view.showLineEnds = 1;
    Rotation(50, 30, view.rotation);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool setAnew, inPart;
    };
    const std::vector<Step> steps {
        { "the first frame", [] {}, true, false },
        { "a line selected", [&] { all[10]->SetState(1); }, true, true },
        { "another selected, the first let go", [&] {
             all[10]->SetState(0);
             all[1001]->SetState(1);
         },
            true, true },
        { "a dashed line selected", [&] { all[18]->SetState(1); }, false, false },
        { "a line moved", [&] { edit(20, [](f3dLine& l) { l.endPt.x += 7; }); }, true, false },
        { "a line recoloured", [&] { edit(31, [](f3dLine& l) { l.pen.crColor = 0x000080FF; }); }, true, true },
        { "the first and the last lines selected", [&] {
             all.front()->SetState(1);
             all.back()->SetState(1);
         },
            true, true },
        { "a quarter of the lines selected", [&] { selectMany(1); }, true, false },
        { "one let go among them", [&] { all[4]->SetState(0); }, true, true },
        { "the quarter let go", [&] { selectMany(0); }, true, false },
        { "the view turned", [&] { Rotation(52, 30, view.rotation); }, true, false },
        { "a line selected in the turned view", [&] { all[502]->SetState(1); }, true, true },
        { "the same frame again", [] {}, false, false },
    };
    for (const Step& step : steps) {
        step.change();
        render::layerLines = 1000;
        render::layerMarks = render::layerSolids = kCrowdedLines;
        const size_t setBefore = render::marksSetAside, inPartBefore = render::linesSetInPart;
        const size_t laidBefore = render::linesLayered;
        Frame();
        EXPECT_EQ(render::linesLayered, laidBefore + 1) << step.what << ": the lines were not laid in";
        EXPECT_EQ(render::marksSetAside - setBefore, step.setAnew ? 1u : 0u) << step.what;
        EXPECT_EQ(render::linesSetInPart - inPartBefore, step.inPart ? 1u : 0u) << step.what;
        const std::vector<uint8_t> picture = host.frame;
        const std::vector<uint32_t> depth = DepthNow();
        render::layerLines = render::layerMarks = render::layerSolids = 10 * kCrowdedLines;
        Frame();
        EXPECT_EQ(DifferingFrom(picture), 0u) << step.what;
        EXPECT_EQ(DepthsDifferingFrom(depth), 0u) << step.what << ": depths";
    }
    render::layerLines = lines;
    render::layerMarks = marks;
    render::layerSolids = solids;
    render::layerThreadsFrom = threadsFrom;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A layer of plain lines and markers set anew at the same window size clears only what the layer set
// before and hands the side context only the cells it covers now: as the lines move over the window
// (the view panned, zoomed out and in, turned), every frame must still be that of the lines drawn anew,
// to the pixel and the depth, with nothing left of the frames before.
TEST_F(RenderSolidsTest, LinesLaidInAnewAsTheViewMovesLeaveNothingOfTheFramesBefore)
{
    const int lines = render::layerLines, marks = render::layerMarks;
    AddRandomLines(370, 40, 20, 30, [](int i, f3dLine& line) { line.pen = { i % 2 ? 0x00FFFFFFu : 0x000000FFu, 1, 0 }; });
    view.displayMode = 0;
    view.showLineEnds = 1;
    // The view box as (centre x, centre y, half side) and the turn, one after the other.
    struct View {
        double x, y, half, a, b;
    };
    const View views[] = { { 0, 0, 150, 0, 0 }, { 90, 0, 150, 0, 0 }, { -90, 60, 150, 0, 0 }, { 0, 0, 400, 0, 0 },
        { 0, 0, 70, 0, 0 }, { 40, -80, 150, 50, 30 }, { 40, -80, 150, 52, 30 }, { -60, -60, 150, 0, 0 } };
    for (const View& v : views) {
        view.viewBox.fMinX = v.x - v.half;
        view.viewBox.fMaxX = v.x + v.half;
        view.viewBox.fMinY = v.y - v.half;
        view.viewBox.fMaxY = v.y + v.half;
        Rotation(v.a, v.b, view.rotation);
        const std::string what = "view at " + std::to_string(int(v.x)) + "/" + std::to_string(int(v.y)) + ", half side "
            + std::to_string(int(v.half)) + ", turn " + std::to_string(int(v.a));
        render::layerLines = render::layerMarks = kCrowdedLines;
        const size_t set = render::marksSetAside, laid = render::linesLayered;
        Frame();
        EXPECT_EQ(render::marksSetAside, set + 1) << what << ": the layer was not set anew";
        EXPECT_EQ(render::linesLayered, laid + 1) << what << ": the lines were not laid in";
        const std::vector<uint8_t> picture = host.frame;
        const std::vector<uint32_t> depth = DepthNow();
        render::layerLines = render::layerMarks = kCrowdedLines + 1;
        Frame();
        EXPECT_EQ(DifferingFrom(picture), 0u) << what;
        EXPECT_EQ(DepthsDifferingFrom(depth), 0u) << what << ": depths";
    }
    render::layerLines = lines;
    render::layerMarks = marks;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
