// Selection sets: filter lists, "X" with a layer pattern, windows and crossing polygons, picks,
// the pick-first set and entities handed over by handle.
#include "host_fixture.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {

// Checks which entities a selection returns, both by calling the editor directly and through
// commands whose prompts are answered by script lines. The fixture drawing holds three lines on
// visible layers, one line on a frozen layer and a point that shares the outline's layer. The
// point's handle is not kept, so tests see it only in their counts. Tests that change the drawing
// or the pick-first set select again afterwards, so the order of their steps matters.
struct Grid : cadtest::Host {
    Handle outline, dim, axis, frozen;
    Grid()
    {
        for (const char* name : { "OUTLINE", "DIMLINE", "AXISLINE", "HIDDEN" }) {
            auto layer = std::make_unique<LayerRecord>();
            layer->name = name;
            layer->frozen = std::string(name) == "HIDDEN";
            Db().AddRecord(TableKind::Layer, std::move(layer));
        }
        outline = AddLine({ 0, 0, 0 }, { 10, 0, 0 }, "OUTLINE");
        dim = AddLine({ 0, 5, 0 }, { 10, 5, 0 }, "DIMLINE");
        axis = AddLine({ 20, 20, 0 }, { 30, 30, 0 }, "AXISLINE");
        frozen = AddLine({ 0, 2, 0 }, { 10, 2, 0 }, "HIDDEN");
        auto point = std::make_unique<PointEntity>();
        point->position = { 5, 3, 0 };
        point->layer = "OUTLINE";
        Db().AppendEntity(std::move(point));
    }
    // Drops the status and returns only the handles, so a test that needs RTNORM, RTERROR or RTCAN
    // has to call the editor's Select itself.
    std::vector<Handle> Select(const std::string& mode, std::vector<Point3> points, FilterList filter = {})
    {
        SelectionSet set;
        Ed().Select(mode, points, filter, set);
        return set.Items();
    }
};

TEST(Selection, PatternsMatchNamesAsTheHostDoes)
{
    EXPECT_TRUE(MatchesPattern("OUTLINE", "*"));
    EXPECT_TRUE(MatchesPattern("outline", "OUT*"));
    EXPECT_TRUE(MatchesPattern("AXISLINE2", "AXISLINE#"));
    EXPECT_TRUE(MatchesPattern("SIMPOLY", "AXISLINE,HUOQULINE,SIMPOLY"));
    // The tilde negates the pattern: DIMLINE fits DIM*, so the negated form must fail.
    EXPECT_FALSE(MatchesPattern("DIMLINE", "~DIM*"));
    EXPECT_TRUE(MatchesPattern("A1", "@#"));
    // The question mark uses up the A, which leaves no character for the digit that # requires.
    EXPECT_FALSE(MatchesPattern("A", "?#"));
}

TEST(Selection, EveryEntityWithAFilterByTypeAndLayer)
{
    Grid g;
    // "X" counts the line on the frozen layer too; the window and crossing modes leave it out.
    EXPECT_EQ(g.Select("X", {}).size(), 5u);
    // The outline and the point are both on OUTLINE, hence 2.
    EXPECT_EQ(g.Select("X", {}, { DataItem::String(8, "OUT*") }).size(), 2u);
    EXPECT_EQ(g.Select("X", {}, { DataItem::String(0, "LINE"), DataItem::String(8, "OUTLINE") }),
        std::vector<Handle> { g.outline });
    EXPECT_EQ(g.Select("all", {}, { DataItem::String(0, "POINT,MTEXT") }).size(), 1u);
    EXPECT_TRUE(g.Select("X", {}, { DataItem::String(8, "NOSUCH") }).empty());
    SelectionSet none;
    EXPECT_EQ(g.Ed().Select("X", {}, { DataItem::String(8, "NOSUCH") }, none), RTERROR);
}

TEST(Selection, WindowsTakeWholeEntitiesCrossingsTouchedOnesAndFrozenLayersNone)
{
    Grid g;
    // Crossing the middle of the two lower lines and the point; the frozen line is skipped.
    const auto crossing = g.Select("C", { { 4, -1, 0 }, { 6, 6, 0 } });
    EXPECT_EQ(crossing.size(), 3u);
    EXPECT_TRUE(g.Select("W", { { 4, -1, 0 }, { 6, 6, 0 } }).size() == 1u); // the point only
    // This window encloses both visible horizontal lines and the point. The frozen line at y 2
    // also lies inside and would make it 4.
    EXPECT_EQ(g.Select("W", { { -1, -1, 0 }, { 11, 6, 0 } }).size(), 3u);
    // The polygon's first edge cuts the axis line at 22,22, so its start at 20,20 is outside and
    // its end at 30,30 inside: touched, not enclosed.
    const auto polygon = g.Select("CP", { { 19, 25, 0 }, { 25, 19, 0 }, { 40, 40, 0 } }, { DataItem::String(0, "LINE") });
    EXPECT_EQ(polygon, std::vector<Handle> { g.axis });
    EXPECT_TRUE(g.Select("CP", { { 50, 50, 0 }, { 60, 50, 0 }, { 55, 60, 0 } }).empty());
}

TEST(Selection, TheUserPicksCrossesAndHandsEntitiesByHandle)
{
    Grid g;
    SelectionSet set;
    int status = 0;
    // The set and the status outlive each run, so the checks after a run see what the last Select
    // left in them.
    g.Ed().AddCommand("T", "SEL", 0, [&](Editor& ed) {
        status = ed.Select("", {}, { DataItem::String(0, "LINE") }, set);
        return RTNORM;
    });
    // The first point picks the outline from 0.2 above it, C with two corners takes in the axis
    // line, and the empty line ends the selection.
    g.Run({ "SEL", "5,0.2", "C", "19,19", "31,31", "" });
    EXPECT_EQ(status, RTNORM);
    EXPECT_EQ(set.Items(), (std::vector<Handle> { g.outline, g.axis }));
    SelectionSet given;
    given.Add(g.dim);
    g.Run({ "SEL", SelectionText(given), "" });
    // Only the dim line may remain: the handles from the previous run must not linger in the
    // reused set.
    EXPECT_EQ(set.Items(), std::vector<Handle> { g.dim });
    g.Run({ "SEL", "\x1b" });
    EXPECT_EQ(status, RTCAN);
    // Ending the prompt with nothing chosen gives RTERROR, distinct from the RTCAN of Escape.
    g.Run({ "SEL", "" });
    EXPECT_EQ(status, RTERROR);
}

TEST(Selection, ThePickFirstSetReachesOnlyCommandsThatUseIt)
{
    Grid g;
    // 99 is a length neither command can report here, so a command that never ran fails its check.
    std::size_t seen = 99, ignored = 99;
    g.Ed().AddCommand("T", "USES", kUsesPickFirst, [&](Editor& ed) {
        SelectionSet set;
        ed.Select("I", {}, {}, set);
        seen = set.Length();
        return RTNORM;
    });
    g.Ed().AddCommand("T", "IGNORES", 0, [&](Editor& ed) {
        SelectionSet set;
        ed.Select("I", {}, {}, set);
        ignored = set.Length();
        return RTNORM;
    });
    g.Ed().PickFirst().Add(g.outline);
    g.Run({ "USES" });
    EXPECT_EQ(seen, 1u);
    // Filled again so the second command has a pick-first set to ignore, whatever the first run
    // left of it.
    g.Ed().PickFirst().Add(g.outline);
    g.Run({ "IGNORES" });
    EXPECT_EQ(ignored, 0u);
}

TEST(Selection, TheIndexFollowsChangesToTheDrawing)
{
    Grid g;
    EXPECT_EQ(g.Select("C", { { 100, 100, 0 }, { 110, 110, 0 } }).size(), 0u);
    // Both ends lie outside the box, at y 0 and y 200; only the stretch between them passes
    // through it.
    const Handle added = g.AddLine({ 105, 0, 0 }, { 105, 200, 0 });
    EXPECT_EQ(g.Select("C", { { 100, 100, 0 }, { 110, 110, 0 } }), std::vector<Handle> { added });
    // Moving both ends to x 500 must also take the line out of the results at its old place.
    g.Db().OpenAs<Line>(added)->start = { 500, 0, 0 };
    g.Db().OpenAs<Line>(added)->end = { 500, 1, 0 };
    EXPECT_TRUE(g.Select("C", { { 100, 100, 0 }, { 110, 110, 0 } }).empty());
}

} // namespace

// A node mark under the end of a line drawn after it: a plain pick takes the line drawn on top,
// a pick that asks for points takes the mark (and the nearer of two marks), and without a mark
// near it still takes the line.
TEST(Selection, APickThatAsksForPointsPrefersAPointOverALineThroughIt)
{
    cadtest::Host host;
    auto mark = std::make_unique<PointEntity>();
    mark->position = { 10, 0, 0 };
    const Handle node = host.Db().AppendEntity(std::move(mark));
    const Handle line = host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
    host.Ed().SetAperture(1.0);
    EXPECT_EQ(host.Ed().PickAt({ 10, 0, 0 }), line);
    EXPECT_EQ(host.Ed().PickAt({ 10, 0, 0 }, true), node);
    // The mark is about 0.41 away and the line only 0.1, yet the mark wins because points are
    // asked for.
    EXPECT_EQ(host.Ed().PickAt({ 9.6, 0.1, 0 }, true), node);
    EXPECT_EQ(host.Ed().PickAt({ 5, 0.1, 0 }, true), line);
    auto other = std::make_unique<PointEntity>();
    other->position = { 10.8, 0, 0 };
    host.Db().AppendEntity(std::move(other));
    // The first mark is 0.3 away and the second 0.5, both within reach, so distance decides
    // between them.
    EXPECT_EQ(host.Ed().PickAt({ 10.3, 0, 0 }, true), node);
}
