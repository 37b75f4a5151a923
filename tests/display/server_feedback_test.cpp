// The XOR feedback on the host window: rubber bands, focus rectangles, the hover highlight and the
// test line drawn over the last frame, read back from the picture the host was handed.
#include "server_test_host.h"

#include <algorithm>
#include <cmath>

using namespace servertest;

namespace {

// Pixels where the host's picture differs from a clean frame, with the XOR that separates them.
struct Difference {
    int x, y;
    uint32_t xorColour;
};

std::vector<Difference> Differences(const TestHost& host, const std::vector<uint8_t>& clean)
{
    std::vector<Difference> out;
    EXPECT_EQ(host.frame.size(), clean.size());
    for (size_t i = 0; i + 3 < std::min(host.frame.size(), clean.size()); i += 4) {
        uint32_t x = 0;
        for (int k = 0; k < 3; ++k)
            x |= static_cast<uint32_t>(host.frame[i + k] ^ clean[i + k]) << (8 * k);
        if (x)
            out.push_back(
                { static_cast<int>(i / 4 % host.frameWidth), static_cast<int>(i / 4 / host.frameWidth), x });
    }
    return out;
}

TEST(ServerFeedback, ALineBandFollowsTheMouseAndGoesWithTheSecondClick)
{
    PickServer s;
    const std::vector<uint8_t> clean = s.host.frame;
    s.setup->SetPickMode(DRAW_SHAPE_LINE);
    s.Click(100, 300);
    EXPECT_TRUE(Differences(s.host, clean).empty()); // the first click alone draws nothing
    const int framesBefore = s.host.frames;
    s.Move(300, 300);
    EXPECT_GT(s.host.frames, framesBefore); // the picture with the band was presented
    // Dotted: three pixels on, three off, XOR with white on the black background.
    EXPECT_EQ(s.host.Pixel(100, 300), 0xFFFFFFu);
    EXPECT_EQ(s.host.Pixel(102, 300), 0xFFFFFFu);
    EXPECT_EQ(s.host.Pixel(103, 300), 0u);
    EXPECT_EQ(s.host.Pixel(106, 300), 0xFFFFFFu);
    for (const Difference& d : Differences(s.host, clean)) {
        EXPECT_EQ(d.y, 300);
        EXPECT_EQ(d.xorColour, 0xFFFFFFu);
        EXPECT_TRUE(d.x >= 100 && d.x < 300) << d.x;
    }
    // Moving on erases the old band and draws the new one: one picture presented for both.
    const int framesAtMove = s.host.frames;
    s.Move(100, 100);
    EXPECT_EQ(s.host.frames, framesAtMove + 1);
    EXPECT_EQ(s.host.Pixel(106, 300), 0u);
    for (const Difference& d : Differences(s.host, clean))
        EXPECT_EQ(d.x, 100);
    // The second click completes the fence and erases the band.
    s.Click(100, 100);
    EXPECT_TRUE(Differences(s.host, clean).empty());
    EXPECT_EQ(s.Object().Overlay().ShownCount(), 0u);
}

TEST(ServerFeedback, CircleAndRectangleBands)
{
    PickServer s;
    const std::vector<uint8_t> clean = s.host.frame;
    s.setup->SetPickMode(DRAW_SHAPE_CIRCLE);
    s.Click(200, 200);
    s.Move(230, 240); // 50 pixels away
    auto diffs = Differences(s.host, clean);
    ASSERT_FALSE(diffs.empty());
    for (const Difference& d : diffs) {
        const double r = std::hypot(d.x - 199.5, d.y - 199.5); // the box 150 .. 249 about its middle
        EXPECT_NEAR(r, 49.5, 1.0) << d.x << ',' << d.y;
    }
    // A right click ends the operation and erases the band through the previous mouse position.
    s.operate->CancelOperation(230, 240);
    EXPECT_TRUE(Differences(s.host, clean).empty());

    s.setup->SetPickMode(DRAW_SHAPE_RECT);
    s.Click(300, 300);
    s.Move(200, 250); // dragged up and left: the band is normalised
    diffs = Differences(s.host, clean);
    ASSERT_FALSE(diffs.empty());
    for (const Difference& d : diffs) {
        const bool onOutline = ((d.x == 200 || d.x == 299) && d.y >= 250 && d.y <= 299)
            || ((d.y == 250 || d.y == 299) && d.x >= 200 && d.x <= 299);
        EXPECT_TRUE(onOutline) << d.x << ',' << d.y;
    }
    // Another operation ends this one: the rectangle band goes with its clicks.
    s.setup->SetOperType(DRAW_OPER_DEFAULT);
    EXPECT_TRUE(Differences(s.host, clean).empty());
}

TEST(ServerFeedback, TheZoomWindowShowsAFocusRectangle)
{
    for (int32_t oper : { DRAW_OPER_ZOOM_WINDOW, DRAW_OPER_BITMAP_WINDOW }) {
        PickServer s;
        const std::vector<uint8_t> clean = s.host.frame;
        s.setup->SetOperType(oper);
        s.Click(100, 100);
        s.Move(200, 150);
        // Every other pixel of the outline 100 .. 199 × 100 .. 149, inverted.
        EXPECT_EQ(s.host.Pixel(100, 100), 0xFFFFFFu);
        EXPECT_EQ(s.host.Pixel(101, 100), 0u);
        EXPECT_EQ(s.host.Pixel(151, 149), 0xFFFFFFu);
        EXPECT_EQ(Differences(s.host, clean).size(), 148u); // half the 296 pixels of the outline
        s.Move(250, 250);
        EXPECT_EQ(s.host.Pixel(151, 149), 0u); // the old rectangle erased
        EXPECT_EQ(s.host.Pixel(247, 249), 0xFFFFFFu);
        // The second click zooms (or reports the window); the rectangle does not stay behind.
        s.Click(250, 250);
        EXPECT_TRUE(Differences(s.host, clean).empty()) << oper;
        EXPECT_EQ(s.Object().Overlay().ShownCount(), 0u);
    }
}

TEST(ServerFeedback, ABandOutlivesARepaintAndIsStillErased)
{
    PickServer s;
    s.setup->SetPickMode(DRAW_SHAPE_LINE);
    s.Click(100, 300);
    s.Move(300, 300);
    s.entities->Render(); // the host repaints while the band is shown
    EXPECT_EQ(s.host.Pixel(100, 300), 0xFFFFFFu); // drawn over the new frame
    s.Move(300, 200);
    EXPECT_EQ(s.host.Pixel(106, 300), 0u);
    s.Click(300, 200);
    EXPECT_EQ(s.Object().Overlay().ShownCount(), 0u);
    EXPECT_EQ(s.host.Pixel(100, 300), 0u);
    EXPECT_EQ(s.host.Pixel(250, 250), 0u);
}

TEST(ServerFeedback, HoverHighlightsTheEntityWithItsPenXorAndARepaintWipesIt)
{
    PickServer s;
    s.setup->SetPenCsw(0x0000FF, 0, 1); // red line
    s.entities->AddLineXyz(0, 25, 0, 100, 25, 0, 0x30); // pixel row 300
    s.entities->Render();
    const std::vector<uint8_t> clean = s.host.frame;
    s.Move(200, 302);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_HOVER_LINE);
    auto diffs = Differences(s.host, clean);
    // Pen width 1 + 1: two pixels wide, colour red XOR 0x720BFF.
    ASSERT_GE(diffs.size(), 2u * 390u);
    for (const Difference& d : diffs) {
        EXPECT_EQ(d.xorColour, 0x0000FFu ^ 0x720BFFu);
        EXPECT_TRUE(d.y >= 299 && d.y <= 301) << d.y;
    }
    // Leaving the line erases the highlight and shows the operation's cursor again.
    s.Move(200, 350);
    EXPECT_TRUE(Differences(s.host, clean).empty());
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_SELECT);

    // A repaint wipes the highlight and the hover; moving away then leaves nothing behind.
    s.Move(200, 301);
    ASSERT_FALSE(Differences(s.host, clean).empty());
    s.entities->Render();
    EXPECT_TRUE(Differences(s.host, clean).empty());
    s.Move(200, 350);
    EXPECT_TRUE(Differences(s.host, clean).empty());

    // In solid display there is no hover highlight.
    s.setup->SetDisplayMode(DRAW_MODE_SOLID);
    s.setup->SetWireOverSolid(1);
    s.entities->Render();
    const std::vector<uint8_t> solid = s.host.frame;
    s.Move(200, 301);
    EXPECT_TRUE(Differences(s.host, solid).empty());
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_SELECT);
}

TEST(ServerFeedback, AFrameRestoresTheCursorOnlyWithTheKeyboardFocus)
{
    PickServer s;
    s.entities->AddPointXyz(50, 50, 0, 0x32);
    s.Move(200, 201);
    ASSERT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_HOVER_POINT);
    s.host.focused = false;
    s.entities->Render();
    f3dPoint hovered;
    EXPECT_EQ(s.operate->GetHoverPoint(&hovered), 0); // the frame ended the hover all the same
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_HOVER_POINT);
    s.host.focused = true;
    s.entities->Render();
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_SELECT);
}

TEST(ServerFeedback, DeletingTheHoveredEntityErasesItsHighlight)
{
    PickServer s;
    s.entities->AddPointXyz(50, 50, 0, 0x31);
    s.entities->Render();
    const std::vector<uint8_t> clean = s.host.frame;
    s.Move(201, 201);
    f3dPoint hovered;
    ASSERT_EQ(s.operate->GetHoverPoint(&hovered), 1);
    auto diffs = Differences(s.host, clean);
    ASSERT_FALSE(diffs.empty());
    for (const Difference& d : diffs) // the square about (200, 200), pen 2 wide
        EXPECT_TRUE(std::abs(d.x - 200) <= 3 && std::abs(d.y - 200) <= 3) << d.x << ',' << d.y;
    EXPECT_EQ(s.entities->DelEntity(0x31), 1);
    EXPECT_EQ(s.operate->GetHoverPoint(&hovered), 0);
    EXPECT_TRUE(Differences(s.host, clean).empty());
}

TEST(ServerFeedback, TheTestLineIsAnXorLineDrawnTwiceToErase)
{
    PickServer s(600, 600);
    const std::vector<uint8_t> clean = s.host.frame;
    ASSERT_EQ(s.operate->DrawTestLine(0, 0, 0, 0), S_OK);
    EXPECT_EQ(s.host.Pixel(300, 300), 0x720BFFu); // RGB(255, 11, 114) on black
    EXPECT_EQ(s.host.Pixel(301, 301), 0x720BFFu); // two pixels wide
    EXPECT_EQ(s.host.Pixel(300, 310), 0u);
    // 400 steps of a 2 × 2 pen along the diagonal: 401 + 400 + 400 pixels.
    EXPECT_EQ(Differences(s.host, clean).size(), 1201u);
    s.operate->DrawTestLine(0, 0, 0, 0);
    EXPECT_TRUE(Differences(s.host, clean).empty());
}

TEST(ServerFeedback, RasterisedFigures)
{
    auto shape = [](XorShape::Kind k, int x1, int y1, int x2, int y2, int width = 1, int style = 0) {
        XorShape s;
        s.kind = k;
        s.x1 = x1;
        s.y1 = y1;
        s.x2 = x2;
        s.y2 = y2;
        s.width = width;
        s.style = style;
        return s;
    };
    struct {
        const char* what;
        XorShape shape;
        size_t pixels;
    } cases[] = {
        { "line without its last pixel", shape(XorShape::Line, 0, 0, 5, 0), 5 },
        { "diagonal", shape(XorShape::Line, 0, 0, 10, 10), 10 },
        { "rectangle outline, right and bottom exclusive", shape(XorShape::Rect, 0, 0, 4, 4), 12 },
        { "rectangle with swapped corners", shape(XorShape::Rect, 4, 4, 0, 0), 12 },
        { "focus rectangle: every other pixel", shape(XorShape::FocusRect, 0, 0, 4, 4), 6 },
        { "wide pen covers each pixel once", shape(XorShape::Line, 0, 5, 10, 5, 3), 33 },
        { "dotted: three on, three off", shape(XorShape::Line, 0, 0, 12, 0, 1, 2), 6 },
        { "dashed wider than 1 is solid", shape(XorShape::Line, 0, 0, 12, 0, 2, 1), 26 },
        { "null pen", shape(XorShape::Line, 0, 0, 12, 0, 1, 5), 0 },
        { "far outside", shape(XorShape::Line, -1000000000, -5, 1000000000, -5), 0 },
        { "crossing from far outside", shape(XorShape::Line, -1000000000, 5, 1000000000, 5), 20 },
        { "empty rectangle", shape(XorShape::Rect, 3, 3, 3, 8), 0 },
    };
    std::vector<size_t> px;
    for (const auto& c : cases) {
        CXorOverlay::Rasterise(c.shape, 20, 20, px);
        EXPECT_EQ(px.size(), c.pixels) << c.what;
    }
    // An ellipse in the box 0 .. 10 touches the middle of each side and is symmetric.
    CXorOverlay::Rasterise(shape(XorShape::Ellipse, 0, 0, 11, 11), 20, 20, px);
    for (size_t i : { size_t(5 * 20 + 0), size_t(5 * 20 + 10), size_t(0 * 20 + 5), size_t(10 * 20 + 5) })
        EXPECT_TRUE(std::binary_search(px.begin(), px.end(), i)) << i;
    for (size_t i : px) {
        const size_t x = i % 20, y = i / 20;
        EXPECT_TRUE(std::binary_search(px.begin(), px.end(), y * 20 + (10 - x))) << x << ',' << y;
        EXPECT_LE(x, 10u);
        EXPECT_LE(y, 10u);
    }
}

} // namespace
