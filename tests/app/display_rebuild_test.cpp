// The display rebuild: quadrants, the permission and leg tests, the line fill of the view sets, the
// solid-draw callback, refresh, the solid toggle and the part-editor switch.
#include "body_figures.h"
#include "fake_server.h"
#include "view_test_support.h"

#include "app/display_rebuild.h"
#include "geometry/containers/body.h"
#include "model/base/bitword.h"
#include "model/base/client_mode.h"

#include <algorithm>
#include <limits>
#include <vector>

using namespace viewtest;

namespace {

TEST(DisplayQuadrants, PointsByTheSignsOfXAndY)
{
    struct Case {
        double x, y;
        int quad;
    } cases[]
        = { { 0, 0, 1 }, { 0, -5, 3 }, { -5, 0, 2 }, { -1, -1, 4 }, { 3, 4, 1 }, { -1e-12, -1e-12, 4 } };
    for (const Case& c : cases)
        EXPECT_EQ(PointQuadrant(c.x, c.y), c.quad) << c.x << "," << c.y;
}

class DisplayTest : public G2Fixture {
protected:
    DisplayTest()
    {
        view = std::make_unique<CVekView>(&doc, nullptr);
        view->m_cfgPath = vektest::Home() / "vek.cfg";
        server.calls.clear();
    }
    ~DisplayTest() override { view.reset(); }

    // Puts the parts and nodes into the view sets.
    void ShowInView(std::initializer_list<CPart*> parts, std::initializer_list<CNode*> nodes)
    {
        tower.DispPartSet.Empty();
        tower.DispNodeSet.Empty();
        for (CPart* p : parts)
            tower.DispPartSet.Append(p);
        for (CNode* n : nodes)
            tower.DispNodeSet.Append(n);
    }
    // The bodies the server received, as the handles of the parts that own them.
    std::vector<uint32_t> DrawnHandles()
    {
        std::vector<uint32_t> out;
        for (const void* b : server.bodies) {
            for (CJgPart& jg : tower.Jg)
                if (jg.body == b)
                    out.push_back(jg.handle);
            for (CLsPart& ls : tower.Ls)
                if (&ls.Solid() == b)
                    out.push_back(ls.handle);
        }
        return out;
    }

    FakeDrawServer server;
    FakeServerRegistration registration { server };
    std::unique_ptr<CVekView> view;
};

TEST_F(DisplayTest, RodQuadrantsByTheirEndNodes)
{
    struct Case {
        double sx, sy, ex, ey;
        char quad;
    } cases[] = {
        { 5e-10, 5, -3, 5, '2' },
        { -1, 5, 3, 5, '1' },
        { 1, -1, 2, -3, '3' },
        { -1, -1, -2, -3, '4' },
        { 0, 0, 0, 0, '1' },
    };
    for (const Case& c : cases) {
        CJgPart* jg = AddJg(AddNode(c.sx, c.sy, 0), AddNode(c.ex, c.ey, 1000));
        EXPECT_EQ(RodQuadrantChar(*jg), c.quad) << c.sx << " " << c.ex;
    }
    CJgPart* loose = tower.Jg.Add(true);
    EXPECT_EQ(RodQuadrantChar(*loose), '0');
}

TEST_F(DisplayTest, LegPartsFollowTheActiveLegOfTheirQuadrantAndOthersTheBody)
{
    tower.m_arrActiveQuadLegNo[2] = 5; // quadrant 3 shows leg 5
    CJgPart* leg = AddJg(AddNode(100, -100, 0), AddNode(200, -200, -1000));
    leg->SetLayer("LX1");
    leg->cfgWord = NumToBit(5);
    EXPECT_TRUE(PassesLegTest(*leg));
    leg->cfgWord = NumToBit(4);
    EXPECT_FALSE(PassesLegTest(*leg));
    // A lower-case layer letter counts as well.
    leg->SetLayer("lx1");
    EXPECT_FALSE(PassesLegTest(*leg));
    CNode* legNode = AddNode(-1, -1, 0);
    legNode->SetLayer("L");
    tower.m_arrActiveQuadLegNo[3] = 2;
    legNode->cfgWord = NumToBit(2);
    EXPECT_TRUE(PassesLegTest(*legNode));

    CJgPart* body = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    body->SetLayer("SZ1");
    uint32_t bodyBit = NumToBit(tower.GetActiveModule()->GetBodyNo());
    body->cfgWord = bodyBit;
    EXPECT_TRUE(PassesLegTest(*body));
    body->cfgWord = ~bodyBit;
    EXPECT_FALSE(PassesLegTest(*body));
}

TEST_F(DisplayTest, OwnershipDecidesUnlessAllPartsAreShown)
{
    CNode* mine = AddNode(0, 0, 0);
    CNode* theirs = AddNode(0, 0, 1000);
    theirs->permission = 0x1; // user 1
    EXPECT_TRUE(PassesPermissionTest(*mine));
    EXPECT_FALSE(PassesPermissionTest(*theirs));
    SetShowAllParts(true);
    EXPECT_TRUE(PassesPermissionTest(*theirs));
}

TEST_F(DisplayTest, LineFillAddsTheVisibleNodesAndAnglesLastFirst)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CNode* other = AddNode(1000, 0, 0);
    other->permission = 0x2;
    CJgPart* j1 = AddJg(a, b);
    CJgPart* j2 = AddJg(b, other);
    CJgPart* hidden = AddJg(a, other);
    hidden->isVirtual = 1;
    CJgPart* theirs = AddJg(a, other);
    theirs->permission = 0x2;
    PartShowFlag(*j1) = 0;
    sys.showHiddenJg = 0;
    ShowInView({ j1, j2, hidden, theirs }, { a, b, other });
    view->SetViewUcs(&tower.DispNodeSet, &tower.DispPartSet, nullptr);
    EXPECT_EQ(server.points, (std::vector<int32_t> { int32_t(b->handle), int32_t(a->handle) }));
    EXPECT_EQ(server.lines, (std::vector<int32_t> { int32_t(j2->handle), int32_t(j1->handle) }));
    EXPECT_EQ(PartShowFlag(*j1), 1); // the fill shows what it passes
    EXPECT_EQ(view->m_bRebuildPending, 1);
    // Without a system the view's system is the front frame over the tower's.
    EXPECT_EQ(view->m_viewUcs.axis_y, f3dPoint(0, 0, -1));
    EXPECT_EQ(server.displayUcs.axis_x, tower.m_towerAxisX);

    sys.showHiddenJg = 1;
    SetShowAllParts(true);
    view->SetViewUcs(&tower.DispNodeSet, &tower.DispPartSet, nullptr);
    EXPECT_EQ(server.points.size(), 3u);
    EXPECT_EQ(server.lines.size(), 4u);

    // The switches turn each kind off.
    sys.dispLineNode = 0;
    sys.dispLineJg = 0;
    view->SetViewUcs(&tower.DispNodeSet, &tower.DispPartSet, nullptr);
    EXPECT_TRUE(server.points.empty());
    EXPECT_TRUE(server.lines.empty());
}

TEST_F(DisplayTest, TheWholeTowerWalkTakesPlainAnglesWithBothEnds)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* plain = AddJg(a, b);
    CJgPart* group = AddJg(a, b);
    group->classFlags = JG_CLASS_GROUP;
    CJgPart* open = AddJg(a, b);
    open->endNode = nullptr;
    view->SetViewUcs(nullptr, nullptr, nullptr);
    EXPECT_EQ(server.lines, (std::vector<int32_t> { int32_t(plain->handle) }));
    EXPECT_EQ(server.points.size(), 2u);
    (void)open;
}

TEST_F(DisplayTest, AGivenSystemBecomesTheViewsAndTheWorldExpressedInItTheServers)
{
    UCS_STRU side;
    side.axis_x = f3dPoint(0, 1, 0);
    side.axis_y = f3dPoint(0, 0, 1);
    side.axis_z = f3dPoint(1, 0, 0);
    side.origin = f3dPoint(10, 0, 0);
    view->SetViewUcs(nullptr, nullptr, &side);
    EXPECT_EQ(view->m_viewUcs.axis_x, side.axis_x);
    // World X seen from the side system is its Z, and the world origin lies at -10 along its Z.
    EXPECT_EQ(server.displayUcs.axis_x, f3dPoint(0, 0, 1));
    EXPECT_EQ(server.displayUcs.axis_y, f3dPoint(1, 0, 0));
    EXPECT_EQ(server.displayUcs.origin, f3dPoint(0, 0, -10));
}

TEST_F(DisplayTest, SolidCallbackDrawsTheVisibleAnglesAndTheirBolts)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 2000);
    CJgPart* shown = AddJg(a, b);
    CJgPart* flagged = AddJg(AddNode(1000, 0, 0), AddNode(1000, 0, 2000));
    PartShowFlag(*flagged) = 0; // hidden by the hide command
    CJgPart* theirs = AddJg(AddNode(2000, 0, 0), AddNode(2000, 0, 2000));
    theirs->SetPermission(0x4);
    CJgPart* virtualJg = AddJg(AddNode(3000, 0, 0), AddNode(3000, 0, 2000));
    virtualJg->isVirtual = 1;
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->workNorm = virtualJg->normX;
    bolt->basePos = f3dPoint(3000, 0, 500);
    virtualJg->lsRefList->Append(bolt, 1);
    sys.showHiddenJg = 0;
    view->OnInitialUpdate(); // its line fill shows every angle: the sets and flags come after it
    PartShowFlag(*flagged) = 0;
    ShowInView({ shown, flagged, theirs, virtualJg }, {});
    server.entities_RebuildSolids();
    // The hidden virtual angle still shows its bolt.
    EXPECT_EQ(DrawnHandles(), (std::vector<uint32_t> { shown->handle, bolt->handle }));
    EXPECT_EQ(PartShowFlag(*flagged), 0);
    EXPECT_TRUE(ui.Messages().empty());

    sys.dispSolidLs = 0;
    server.entities_RebuildSolids();
    EXPECT_EQ(DrawnHandles(), (std::vector<uint32_t> { shown->handle }));
    sys.dispSolidJg = 0; // only what the nodes draw is left
    server.entities_RebuildSolids();
    EXPECT_TRUE(server.bodies.empty());
}

TEST_F(DisplayTest, SolidCallbackDrawsTheSubAnglesOfACombinedAngleAndBentAnglesOnce)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 2000);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->groupStyle = GROUP_JG_CROSS;
    std::vector<uint32_t> sons;
    for (int slot = 0; slot < 4; ++slot) {
        CJgPart* son = AddJg(AddNode(slot * 100.0, 0, 0), AddNode(slot * 100.0, 0, 2000));
        group->sonJgHandle[slot] = son->handle;
        sons.push_back(son->handle);
    }
    group->startNode = a;
    group->endNode = b;
    // A bent angle of two segments: both segments in the set, drawn from the first only.
    CJgPart* seg1 = AddJg(AddNode(5000, 0, 0), AddNode(5000, 0, 1000));
    CJgPart* seg2 = AddJg(seg1->endNode, AddNode(5000, 500, 2000));
    seg1->classFlags = JG_CLASS_SEGMENT;
    seg2->classFlags = JG_CLASS_SEGMENT;
    CHuoQuJgPart* huoqu = tower.HuoQuJg.Add(true);
    huoqu->segList.Append(seg1);
    huoqu->segList.Append(seg2);
    static int bentBuilds = 0;
    bentBuilds = 0;
    auto* maker = g_pfnCreateHuoQuJgSolid;
    g_pfnCreateHuoQuJgSolid = [](CHuoQuJgPart*) { ++bentBuilds; };
    view->OnInitialUpdate();
    ShowInView({ group, seg1, seg2 }, {});
    server.entities_RebuildSolids();
    g_pfnCreateHuoQuJgSolid = maker;
    EXPECT_EQ(DrawnHandles(), sons);
    EXPECT_EQ(bentBuilds, 1);
}

TEST_F(DisplayTest, NodesDrawTheirJointAnglesAndShortAnglesOfTheActiveLegs)
{
    CNode* n = AddNode(0, 0, 0);
    CJgPart* shortJg = AddJg(AddNode(0, 0, 0), AddNode(0, 300, 0));
    n->AppendShortJg(shortJg->handle);
    CJgPart* theirs = AddJg(AddNode(0, 0, 0), AddNode(300, 0, 0));
    theirs->SetPermission(0x8);
    n->AppendShortJg(theirs->handle);
    view->OnInitialUpdate();
    ShowInView({}, { n });
    server.entities_RebuildSolids();
    EXPECT_EQ(DrawnHandles(), (std::vector<uint32_t> { shortJg->handle }));
}

TEST_F(DisplayTest, NodesDrawThePlatesOfTheirFootPlates)
{
    // A foot at a node of the active legs with two plates, one of which is gone from the tower.
    CNode* n = AddNode(0, 0, 0);
    CFootPlank* foot = tower.Foot.Add(true);
    foot->baseNodeHandle = n->handle;
    CPlankPart* kept = foot->AppendPlank();
    CPlankPart* gone = foot->AppendPlank();
    ASSERT_TRUE(kept && gone);
    for (CPlankPart* plank : { kept, gone })
        for (int i = 0; i < 4; ++i)
            plank->vertexList.append(f3dPoint(i % 2 * 300.0, i / 2 * 300.0, 0));
    tower.Plank.DeleteByHandle(gone->handle);
    n->linkRec.footHandle = foot->handle;
    n->linkRec.cfgWord = 0xFFFFFFFF;
    static std::vector<uint32_t> built;
    built.clear();
    auto* maker = g_pfnCreatePlankSolid;
    g_pfnCreatePlankSolid = [](CPlankPart* plank) { built.push_back(plank->handle); };
    view->OnInitialUpdate();
    ShowInView({}, { n });
    server.entities_RebuildSolids();
    // Without the foot in the node's record nothing of it is drawn.
    n->linkRec.footHandle = 0;
    std::vector<uint32_t> drawnWithFoot = built;
    built.clear();
    server.entities_RebuildSolids();
    g_pfnCreatePlankSolid = maker;
    EXPECT_EQ(drawnWithFoot, (std::vector<uint32_t> { kept->handle }));
    EXPECT_TRUE(built.empty());
}

TEST_F(DisplayTest, AThrowingSolidIsReportedWithThePartsHandle)
{
    CJgPart* broken = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    broken->normY = broken->normX; // legs on top of each other
    CJgPart* after = AddJg(AddNode(100, 0, 0), AddNode(100, 0, 1000));
    view->OnInitialUpdate();
    ShowInView({ broken, after }, {});
    server.entities_RebuildSolids();
    ASSERT_EQ(ui.Messages().size(), 1u);
    CString expected;
    expected.Format("角钢两肢方向重合,数据错误出错角钢句柄为0X%X", broken->handle);
    EXPECT_EQ(ui.LastMessage(), expected);
}

// An angle whose body has a NaN corner (read from a damaged file before such files were refused)
// ended the program in the display's tessellator: the display leaves it out, and the rebuild names it.
TEST_F(DisplayTest, ABodyTheDisplayLeavesOutIsNamed)
{
    CJgPart* damaged = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    CJgPart* sound = AddJg(AddNode(100, 0, 0), AddNode(100, 0, 1000));
    view->OnInitialUpdate();
    ShowInView({ damaged, sound }, {});
    server.entities_RebuildSolids();
    ASSERT_TRUE(ui.Messages().empty());
    ASSERT_NE(damaged->body, nullptr);
    damaged->body->vertices.GetFirst()->y = std::numeric_limits<double>::quiet_NaN();
    server.entities_RebuildSolids();
    EXPECT_EQ(DrawnHandles(), (std::vector<uint32_t> { sound->handle }));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.LastMessage().Find(FormatText("0X%X角钢", damaged->handle).GetString()), -1) << ui.LastMessage().Str();
    EXPECT_EQ(ui.LastMessage().Find(FormatText("0X%X角钢", sound->handle).GetString()), -1) << ui.LastMessage().Str();
}

// The solids of a big view take seconds: the window shows their progress, from the walk that gathers
// what to make (the first 8 %, a part weighing four nodes) through the angles made ahead of the walk
// that draws (an angle made weighs ten times a part walked past or a body drawn) to a step for each
// part and node of the view sets with the bodies drawn before it, and the whole; a small view is drawn
// without it.
TEST_F(DisplayTest, TheSolidsOfABigViewShowTheirProgress)
{
    std::vector<CJgPart*> angles;
    for (int i = 0; i < 3; ++i)
        angles.push_back(AddJg(AddNode(1000.0 * i, 0, 0), AddNode(1000.0 * i, 0, 2000)));
    CNode* node = AddNode(5000, 0, 0);
    view->OnInitialUpdate();
    ShowInView({ angles[0], angles[1], angles[2] }, { node });
    const int savedFrom = g_solidProgressFrom;
    struct Case {
        int from;
        std::vector<int> steps; // empty: no progress window
    } cases[] = { { 4, { 2, 4, 7, 8, 82, 85, 90, 95, 100 } }, { 1, { 2, 4, 7, 8, 82, 85, 90, 95, 100 } }, { 5, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        g_solidProgressFrom = c.from;
        for (CJgPart* jg : angles)
            jg->SetModified(); // made anew each time
        ui.ClearEvents();
        server.entities_RebuildSolids();
        std::vector<int> steps;
        for (const UIEvent& e : ui.EventsOf(UIEvent::progressSet))
            steps.push_back(e.percent);
        EXPECT_EQ(steps, c.steps);
        const size_t windows = c.steps.empty() ? 0 : 1;
        EXPECT_EQ(ui.EventsOf(UIEvent::progressBegin).size(), windows);
        EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), windows);
    }
    g_solidProgressFrom = savedFrom;
    EXPECT_EQ(DrawnHandles().size(), 3u);
    EXPECT_TRUE(ui.Messages().empty());
}

// The bolts of a view, most of its bodies, are made first, several at a time: each once, though two
// angles hold it; the bodies go to the server in the order of the walk as before, the progress counts
// the bolts too, each percentage set once, and a bolt that cannot be made is said once.
TEST_F(DisplayTest, TheBoltsOfAViewAreMadeTogetherAndDrawnInTheirPlaces)
{
    std::vector<CJgPart*> angles;
    for (int i = 0; i < 3; ++i)
        angles.push_back(AddJg(AddNode(1000.0 * i, 0, 0), AddNode(1000.0 * i, 0, 20000)));
    std::vector<CLsPart*> bolts;
    for (int k = 0; k < 600; ++k) {
        CJgPart* jg = angles[static_cast<size_t>(k % 3)];
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->workNorm = jg->normX;
        bolt->basePos = f3dPoint(1000.0 * (k % 3), 0, 100.0 + 30 * k);
        jg->lsRefList->Append(bolt, 1);
        if (k % 3 == 0 && k % 5 == 0)
            angles[1]->lsRefList->Append(bolt, 1); // held by a second angle as well
        bolts.push_back(bolt);
    }
    bolts[301]->workNorm.Set(0, 0, 0);
    view->OnInitialUpdate();
    ShowInView({ angles[0], angles[1], angles[2] }, {});
    std::vector<uint32_t> expected;
    for (CJgPart* jg : angles) {
        expected.push_back(jg->handle);
        for (CLsRef& ref : *jg->lsRefList)
            expected.push_back(ref.GetLsPtr()->handle);
    }
    const int savedFrom = g_solidProgressFrom;
    g_solidProgressFrom = 1;
    ui.ClearEvents();
    server.entities_RebuildSolids();
    g_solidProgressFrom = savedFrom;
    EXPECT_EQ(DrawnHandles(), expected);
    for (CLsPart* bolt : bolts)
        EXPECT_EQ(bolt->solidDirty, 0);
    EXPECT_EQ(bolts[0]->Solid().shape->faces.GetNodeNum(), 24);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("螺栓方向为空值") });
    std::vector<int> steps;
    for (const UIEvent& e : ui.EventsOf(UIEvent::progressSet))
        steps.push_back(e.percent);
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    // Each percentage once: the window's text is formatted at each setting.
    EXPECT_TRUE(std::adjacent_find(steps.begin(), steps.end()) == steps.end());
    EXPECT_EQ(steps.back(), 100);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressBegin).size(), 1u);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), 1u);
}

// The angles and plates of a big view are made several at a time before the walk that draws them:
// the same bodies, drawn in the same order, as one thread makes them; each made part is no longer
// marked changed; a part that cannot be made is made again by the walk, which says so in its turn
// and stops there as before.
TEST_F(DisplayTest, TheAnglesAndPlatesOfAViewAreMadeTogetherAsOneByOne)
{
    std::vector<CJgPart*> angles;
    std::vector<CPlankPart*> plates;
    for (int i = 0; i < 300; ++i) {
        CJgPart* jg = AddJg(AddNode(1000.0 * (i % 20), 1000.0 * (i / 20), 0),
            AddNode(1000.0 * (i % 20), 1000.0 * (i / 20), 2000 + 10.0 * i));
        jg->cutAngle[0] = i % 3 == 0 ? 20 : 0; // some cut at the start
        jg->cutAngle[1] = 10;
        angles.push_back(jg);
        if (i % 2 == 0) {
            CPlankPart* plate = tower.Plank.Add(true);
            plate->ucs.origin = f3dPoint(1000.0 * (i % 20), 1000.0 * (i / 20), 500);
            plate->ucs.axis_x = f3dPoint(1, 0, 0);
            plate->ucs.axis_y = f3dPoint(0, 0, 1);
            plate->ucs.axis_z = f3dPoint(0, -1, 0);
            for (int k = 0; k < 4; ++k)
                plate->vertexList.append(f3dPoint(k % 2 * 200.0 + i, k / 2 * 300.0, 0));
            jg->MakeAttachPlankList().Append(plate->handle);
            plates.push_back(plate);
        }
    }
    CJgPart* broken = angles[250];
    view->OnInitialUpdate();
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    for (CJgPart* jg : angles)
        tower.DispPartSet.Append(jg);
    // What a rebuild draws and makes: the owners of the bodies drawn, in order, and every body.
    struct Drawn {
        std::vector<uint32_t> owners;
        std::vector<std::vector<double>> bodies;
        std::vector<CString> messages;
        bool operator==(const Drawn&) const = default;
    };
    auto rebuild = [&](size_t togetherFrom, bool withBroken) {
        for (CJgPart* jg : angles)
            jg->SetModified();
        for (CPlankPart* plate : plates)
            plate->isModified = 1;
        broken->normY = withBroken ? broken->normX : f3dPoint(-1, 0, 0);
        const size_t saved = g_solidsTogetherFrom;
        g_solidsTogetherFrom = togetherFrom;
        ui.ClearEvents();
        server.entities_RebuildSolids();
        g_solidsTogetherFrom = saved;
        Drawn d;
        for (const void* b : server.bodies) {
            for (CJgPart* jg : angles)
                if (jg->body == b)
                    d.owners.push_back(jg->handle);
            for (CPlankPart* plate : plates)
                if (plate->body == b)
                    d.owners.push_back(plate->handle);
        }
        for (CJgPart* jg : angles)
            d.bodies.push_back(BodyFigures(jg->body));
        for (CPlankPart* plate : plates)
            d.bodies.push_back(BodyFigures(plate->body));
        d.messages = ui.Messages();
        return d;
    };
    for (bool withBroken : { false, true }) {
        SCOPED_TRACE(withBroken);
        const Drawn alone = rebuild(SIZE_MAX, withBroken);
        const Drawn together = rebuild(1, withBroken);
        EXPECT_EQ(together.owners, alone.owners);
        EXPECT_EQ(together.messages, alone.messages);
        if (!withBroken) {
            EXPECT_EQ(together.bodies, alone.bodies);
            EXPECT_EQ(together.owners.size(), angles.size() + plates.size());
            EXPECT_TRUE(together.messages.empty());
        } else {
            CString expected;
            expected.Format("角钢两肢方向重合,数据错误出错角钢句柄为0X%X", broken->handle);
            EXPECT_EQ(together.messages, std::vector<CString> { expected });
            EXPECT_EQ(broken->isModified, 1);
        }
        for (CJgPart* jg : angles) {
            if (jg != broken) {
                EXPECT_EQ(jg->isModified, 0);
            }
        }
        for (CPlankPart* plate : plates)
            EXPECT_EQ(plate->isModified, 0);
        ASSERT_NE(plates[0]->body, nullptr);
        EXPECT_EQ(plates[0]->body->faces.GetNodeNum(), 6);
    }
}

TEST_F(DisplayTest, RefreshInSolidDisplayMarksEverySolidChanged)
{
    CJgPart* jg = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    CLsPart* bolt = tower.Ls.Add(true);
    view->OnInitialUpdate();
    view->m_bSolidDisplay = 1;
    tower.SetModified(0);
    jg->isModified = 0;
    bolt->solidDirty = 0;
    server.calls.clear();
    view->RefreshDisplay();
    EXPECT_TRUE(tower.IsModified());
    EXPECT_EQ(server.displayMode, DRAW_MODE_SOLID);
    EXPECT_EQ(server.Count("RebuildSolids"), 1);
    // The picture is drawn once, by the paint the refresh asks for, not by the refresh as well: a big
    // tower's solids drawn twice for one refresh kept the window waiting for the second drawing.
    EXPECT_EQ(server.Count("Render"), 0);
    view->OnDraw();
    EXPECT_EQ(server.Count("Render"), 1);
    EXPECT_EQ(server.Count("RebuildSolids"), 1);
    // The single lines are refilled over the solids before they are compiled, so that the rebuild
    // their filling asks for is the refresh's own: the paint that follows has none left to do.
    auto at = [&](const std::string& name) {
        return std::find(server.calls.begin(), server.calls.end(), name) - server.calls.begin();
    };
    EXPECT_LT(at("ClearEntities"), at("RebuildSolids"));
    EXPECT_LT(at("RebuildSolids"), at("Render"));
    EXPECT_EQ(view->m_bRebuildPending, 0);
    sys.dispLineJg = 0;
    view->RefreshDisplay();
    EXPECT_EQ(view->m_bRebuildPending, 0);
}

TEST_F(DisplayTest, TheSolidToggleSwitchesModeAndBackground)
{
    sys.partColor[kColorBackground] = 0x111111;
    sys.partColor[kColorBackground2] = 0x222222;
    server.calls.clear();
    view->OnSolidView();
    EXPECT_EQ(view->m_bSolidDisplay, 1);
    // The switch makes the solids and draws them at once, not in the next paint.
    EXPECT_EQ(view->m_bRebuildPending, 0);
    EXPECT_EQ(server.Count("RebuildSolids"), 1);
    EXPECT_EQ(server.Count("Render"), 1);
    EXPECT_EQ(server.displayMode, DRAW_MODE_SOLID);
    EXPECT_EQ(server.backColor, 0x111111u);
    view->m_bPartEditMode = 1;
    view->OnSolidView();
    EXPECT_EQ(server.displayMode, DRAW_MODE_WIREFRAME);
    EXPECT_EQ(server.backColor, 0x222222u);
}

TEST_F(DisplayTest, ThePartEditorHasItsOwnCallback)
{
    CJgPart* jg = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    view->m_nPickOperCode = 5;
    view->SetPartEditMode(1);
    EXPECT_EQ(server.solidCallback, &EditorSolidDrawCallback);
    EXPECT_EQ(view->m_bPartEditMode, 1);
    EXPECT_EQ(server.showWorkUcs, 1);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    tower.m_pEditPart = jg;
    server.entities_RebuildSolids();
    EXPECT_EQ(DrawnHandles(), (std::vector<uint32_t> { jg->handle }));
    EXPECT_EQ(jg->showHoles, 0); // restored after the build
    tower.m_pEditPart = nullptr;
    server.entities_RebuildSolids();
    EXPECT_TRUE(server.bodies.empty());
    view->SetPartEditMode(0);
    EXPECT_EQ(server.solidCallback, &SolidDrawCallback);
    EXPECT_EQ(server.Count("PopView"), 1);
    EXPECT_EQ(server.showWorkUcs, 0);
}

} // namespace
