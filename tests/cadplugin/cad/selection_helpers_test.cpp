// Dragging the drawn group, hidden stretches under a plate, and the free-spot search of labels.
#include "plugin_fixture.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"

using namespace plugintest;

namespace {

std::vector<const cad::Line*> Lines(cad::Database& db)
{
    std::vector<const cad::Line*> found;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* l = dynamic_cast<const cad::Line*>(&e))
            found.push_back(l);
    });
    return found;
}

} // namespace

TEST(DragSelSet, MovesTheDrawnGroupToTheReleasedPoint)
{
    PluginHost host;
    g_entSelSet.Reset();
    const Handle line = NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(10, 0));
    host.input.SetLines({ "100,50" });
    host.Ed().SetInput(&host.input);
    double point[3] = { 0, 0, 0 };
    EXPECT_EQ(DragSelSet(point, "输入插入点"), cad::RTNORM);
    EXPECT_EQ(host.Db().GetAs<cad::Line>(line)->start, (cad::Point3 { 100, 50, 0 }));
    EXPECT_EQ(point[0], 100.0);
    EXPECT_EQ(point[1], 50.0);
}

TEST(DragSelSet, CancelledMovesNothingAndKeepsTheBasePoint)
{
    PluginHost host;
    g_entSelSet.Reset();
    const Handle line = NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(10, 0));
    host.input.SetLines({});
    host.Ed().SetInput(&host.input);
    double point[3] = { 3, 4, 0 };
    EXPECT_EQ(DragSelSet(point, "输入插入点"), cad::RTNORM);
    EXPECT_EQ(host.Db().GetAs<cad::Line>(line)->start, (cad::Point3 { 0, 0, 0 }));
    EXPECT_EQ(point[0], 3.0);
    EXPECT_EQ(point[1], 4.0);
}

TEST(SplitOutlineByRegion, HiddenStretchesMoveToTheGivenLayer)
{
    PluginHost host;
    SetCurLayer("OUTLINE");
    g_entSelSet.Reset();
    const Handle ms = GetModelSpaceRecord();
    const Handle inside = NewLineWithXrec(ms, f3dPoint(2, 2), f3dPoint(8, 2));
    const Handle through = NewLineWithXrec(ms, f3dPoint(-5, 5), f3dPoint(15, 5));
    const Handle touching = NewLineWithXrec(ms, f3dPoint(-5, 15), f3dPoint(10, 10));
    const Handle fromInside = NewLineWithXrec(ms, f3dPoint(5, 8), f3dPoint(5, 20));
    const Handle other = host.Db().AppendEntity([] {
        auto l = std::make_unique<cad::Line>();
        l->start = { 2, 3, 0 };
        l->end = { 8, 3, 0 };
        l->layer = "OUTLINE";
        return l;
    }());
    const std::vector<f3dPoint> plate { f3dPoint(0, 0), f3dPoint(10, 0), f3dPoint(10, 10), f3dPoint(0, 10) };
    SplitOutlineByRegion(ms, plate, "DASHLINE2");

    auto* db = &host.Db();
    EXPECT_EQ(db->GetAs<cad::Line>(inside)->layer, "DASHLINE2");
    EXPECT_EQ(db->GetAs<cad::Line>(other)->layer, "OUTLINE"); // drawn by someone else
    EXPECT_EQ(db->GetAs<cad::Line>(through)->end, (cad::Point3 { 0, 5, 0 }));
    EXPECT_EQ(db->GetAs<cad::Line>(touching)->end, (cad::Point3 { 10, 10, 0 }));
    EXPECT_EQ(db->GetAs<cad::Line>(fromInside)->start, (cad::Point3 { 5, 10, 0 }));
    int hidden = 0, outline = 0;
    for (const cad::Line* l : Lines(host.Db())) {
        if (l->layer == "DASHLINE2")
            ++hidden;
        else
            ++outline;
    }
    // The inside line, the middle of the crossing line and the inside end of the last one.
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(outline, 5);
}

TEST(FindFreeLabelPos, FreeAlreadyOrTheFirstFreeOffsetInSearchOrder)
{
    PluginHost host;
    const f3dPoint rect[4] = { f3dPoint(0, 0), f3dPoint(4, 0), f3dPoint(4, 2), f3dPoint(0, 2) };
    f3dPoint anchor(1, 1);
    EXPECT_EQ(FindFreeLabelPos(anchor, rect), 0);
    EXPECT_EQ(anchor.x, 1.0);

    // A wall along x = 2: with minimum distance 5 the first candidate of mode 0 is (5, 0), free.
    auto wall = std::make_unique<cad::Line>();
    wall->start = { 2, -30, 0 };
    wall->end = { 2, 30, 0 };
    const Handle wallId = host.Db().AppendEntity(std::move(wall));
    anchor = f3dPoint(1, 1);
    EXPECT_EQ(FindFreeLabelPos(anchor, rect, nullptr, nullptr, 5.0), 0);
    EXPECT_EQ(anchor.x, 6.0);
    EXPECT_EQ(anchor.y, 1.0);
    host.Db().Erase(wallId);

    // Lines at y = 1 … 23 block all of +x+y; order 1, 4 then finds the first +x-y spot, (0, 2).
    for (int y = 1; y <= 23; ++y) {
        auto line = std::make_unique<cad::Line>();
        line->start = { -30, double(y), 0 };
        line->end = { 30, double(y), 0 };
        host.Db().AppendEntity(std::move(line));
    }
    anchor = f3dPoint(1, 1);
    const int order[4] = { 1, 4, 0, 0 };
    EXPECT_EQ(FindFreeLabelPos(anchor, rect, nullptr, order), 0);
    EXPECT_EQ(anchor.x, 1.0);
    EXPECT_EQ(anchor.y, -1.0);
    const int onlyPlusY[4] = { 1, 2, 0, 0 };
    anchor = f3dPoint(1, 1);
    EXPECT_EQ(FindFreeLabelPos(anchor, rect, nullptr, onlyPlusY), 1);
    EXPECT_EQ(anchor.y, 1.0);
}

// A length text of a splice angle, centred and hung below its point, stood where an oddment label
// was then written: the host's box of a text starts at its insertion point whatever its alignment,
// and a crossing polygon inside a text's box catches nothing. A place is taken where it covers a
// text as it is painted, and stays free beside one.
TEST(FindFreeLabelPos, APlaceCoveringATextAsPaintedIsTaken)
{
    PluginHost host;
    const f3dPoint rect[4] = { f3dPoint(0, 0), f3dPoint(4, 0), f3dPoint(4, 2), f3dPoint(0, 2) };
    struct Case {
        const char* what;
        const char* text;
        double height, rotation;
        cad::Point3 at;
        int h, v;
        bool taken;
    } cases[] = {
        // Painted over y 0.6 … 3, its host box over y 3 … 5.4.
        { "centred and hung below its point", "8305", 2.4, 0, { 2, 3, 0 }, 1, 3, true },
        // Its host box holds the whole rectangle.
        { "much larger than the rectangle", "长度", 8, 0, { -2, -3, 0 }, 0, 0, true },
        // Turned to run upwards from (7, 1): painted over x 4.5 … 7, beside the rectangle.
        { "beside the rectangle", "310", 2.5, 90, { 7, 1, 0 }, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Db().Clear();
        auto text = std::make_unique<cad::Text>();
        text->text = c.text;
        text->height = c.height;
        text->rotation = c.rotation;
        text->widthFactor = 0.75;
        text->horizontalMode = c.h;
        text->verticalMode = c.v;
        text->position = text->alignPoint = c.at;
        host.Db().AppendEntity(std::move(text));
        f3dPoint anchor(1, 1);
        EXPECT_EQ(FindFreeLabelPos(anchor, rect), 0);
        EXPECT_EQ(anchor.x != 1.0 || anchor.y != 1.0, c.taken) << anchor.x << "," << anchor.y;
    }
}

TEST(SelectAllOnLayer, EveryEntityOrThoseOfMatchingLayers)
{
    PluginHost host;
    SetCurLayer("OUTLINE");
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(1, 0));
    SetCurLayer("DIMLINE");
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 1), f3dPoint(1, 1));
    NewCircleWithXrec(GetModelSpaceRecord(), f3dPoint(5, 5), 1);
    cad::SelectionSet set;
    SelectAllOnLayer(set, "*", false);
    EXPECT_EQ(set.Length(), 3u);
    SelectAllOnLayer(set, "DIM*", true);
    EXPECT_EQ(set.Length(), 2u);
    SelectAllOnLayer(set, "NONE", true);
    EXPECT_EQ(set.Length(), 0u);
}

TEST(GetNodeDist, DistancesOfTwoNodesOfTheLoadedModel)
{
    PluginHost host;
    CTower& tower = PluginTower();
    CNode* a = tower.Node.Add(true);
    a->pos = f3dPoint(0, 0, 0);
    CNode* b = tower.Node.Add(true);
    b->pos = f3dPoint(3, -4, 12);
    EXPECT_EQ(GetNodeDist(a->handle, b->handle, 0), 3.0);
    EXPECT_EQ(GetNodeDist(a->handle, b->handle, 1), 4.0);
    EXPECT_EQ(GetNodeDist(a->handle, b->handle, 2), 13.0);
    EXPECT_EQ(GetNodeDist(a->handle, b->handle, 7), 12.0);
    EXPECT_EQ(GetNodeDist(a->handle, 0x7FFFFF, 2), 0.0);
}
