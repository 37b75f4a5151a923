// Building a tower from Pemra files: nodes, angles, mirror copies, layers, leg words, father angles and the view's lock.
#include "pemra_fixture.h"
#include "pemra_two_panels.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"

#include <map>

namespace {

// The view as the import sees it: a lock that may be busy, and what was asked of it.
class FakeView : public IPemraView {
public:
    bool BeginFuncCommand() override
    {
        if (busy)
            return false;
        ++locks;
        return true;
    }
    void EndFuncCommand() override { --locks; }
    void ZoomAll(double fill) override { zoom = fill; }
    void DisplayFrontView() override { ++frontViews; }

    bool busy = false;
    int locks = 0;
    double zoom = 0;
    int frontViews = 0;
};

} // namespace

TEST_F(PemraTest, TowerOfTwoPanelsIsBuiltWithItsMirrorCopies)
{
    const auto dat = Write("Tower.dat", pemratest::kTwoPanelsDat);
    Write("Tower.ifo", pemratest::kTwoPanelsIfo);
    FakeView view;
    ASSERT_TRUE(import.ImportTower(&Tower(), dat, &view));
    EXPECT_EQ(view.locks, 0); // taken and given back
    EXPECT_EQ(view.zoom, 0.95);
    EXPECT_EQ(view.frontViews, 2);

    CTower& tower = Tower();
    ASSERT_EQ(tower.Node.GetNodeNum(), 16);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 4 + 4 + 2 + 2);
    std::map<int, CNode*> node;
    for (CNode& n : tower.Node)
        node[n.nodeNo] = &n;
    EXPECT_STREQ(node[10]->layer, "SP1");
    EXPECT_STREQ(node[11]->layer, "SP2");
    EXPECT_STREQ(node[12]->layer, "SP3");
    EXPECT_STREQ(node[33]->layer, "LP4"); // a node of the leg
    EXPECT_EQ(node[40]->attachType, 5);
    EXPECT_DOUBLE_EQ(node[40]->attachScale, 0.5);
    EXPECT_EQ(node[40]->attachNode[0], node[10]->handle);
    EXPECT_DOUBLE_EQ(node[43]->pos.x, -1250);
    EXPECT_DOUBLE_EQ(node[43]->pos.z, 1500);
    // Mirror links and parents between the four images.
    EXPECT_EQ(node[10]->mirYHandle, node[11]->handle);
    EXPECT_EQ(node[10]->mirXHandle, node[12]->handle);
    EXPECT_EQ(node[10]->mirZHandle, node[13]->handle);
    EXPECT_EQ(node[11]->fatherNodeHandle, node[10]->handle);
    EXPECT_EQ(node[10]->fatherNodeHandle, 0u);

    std::map<std::pair<int, int>, CJgPart*> jg;
    for (CJgPart& a : tower.Jg)
        jg[{a.startNode->nodeNo, a.endNode->nodeNo}] = &a;
    auto J = [&](int start, int end) { return jg[{start, end}]; };
    const struct {
        int start, end;
        const char* layer;
        double width;
        char material;
        int bolts;
    } want[] = {
        {10, 20, "SZ1", 110, 'H', 6}, {11, 21, "SZ2", 110, 'H', 6}, {12, 22, "SZ3", 110, 'H', 6},
        {13, 23, "SZ4", 110, 'H', 6}, {20, 30, "LZ1", 100, 'H', 5}, {23, 33, "LZ4", 100, 'H', 5},
        {20, 21, "SXQ", 63, 'S', 2},  {22, 23, "SXH", 63, 'S', 2},  {40, 41, "SBQ", 45, 'S', 1},
        {42, 43, "SBH", 45, 'S', 1},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(std::to_string(w.start) + "-" + std::to_string(w.end));
        CJgPart* a = J(w.start, w.end);
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->layer, w.layer);
        EXPECT_EQ(a->wingWide, w.width);
        EXPECT_EQ(a->material, w.material);
        EXPECT_EQ(a->cfgWord, 1u);
    }
    // The primary angles take the bolt counts of their rows; the copies those of their source.
    EXPECT_EQ(J(10, 20)->startLink.lsCount, 6);
    EXPECT_EQ(J(20, 21)->endLink.lsCount, 2);
    // Mirror partners of the main member.
    EXPECT_EQ(J(10, 20)->mirYHandle, J(11, 21)->handle);
    EXPECT_EQ(J(10, 20)->mirZHandle, J(13, 23)->handle);
    // Father angles: the main members own their end nodes and the node inside their span;
    // the diagonal and the auxiliary member take none of them over.
    EXPECT_EQ(node[10]->fatherJgHandle, J(10, 20)->handle);
    EXPECT_EQ(node[20]->fatherJgHandle, J(10, 20)->handle);
    EXPECT_EQ(node[30]->fatherJgHandle, J(20, 30)->handle);
    EXPECT_EQ(node[40]->fatherJgHandle, J(10, 20)->handle);
    EXPECT_EQ(node[42]->fatherJgHandle, J(12, 22)->handle);
    EXPECT_EQ(node[40]->attachJg[0], J(10, 20)->handle);
    // Initial leg normals square to the member and to each other.
    CJgPart* main = J(10, 20);
    const f3dPoint v = main->endPos - main->startPos;
    EXPECT_NEAR(main->normX * v, 0, 1e-6);
    EXPECT_NEAR(main->normY * v, 0, 1e-6);
    EXPECT_NEAR(main->normX * main->normY, 0, 1e-9);
}

TEST_F(PemraTest, LegWordsFollowTheSegmentLines)
{
    // One body segment up to first-class node 30, leg 1 from 31 to 40 and leg 2 from 41 to 50.
    import.m_nBodyCount = 1;
    import.m_nLegCount = 2;
    import.m_segs = {{0, 0, 30, 60, 0, 0}, {31, 0, 40, 70, 1, 0}, {41, 0, 50, 80, 1, 0}};
    import.m_legs = {{1, 1}, {2, 1}};
    CNode a, b;
    a.nodeNo = 25;
    a.SetLayer("SP1");
    b.nodeNo = 45;
    b.SetLayer("SP1");
    EXPECT_EQ(import.GetNodeLegWord(a), 3u);
    EXPECT_STREQ(a.layer, "SP1");
    EXPECT_EQ(import.GetNodeLegWord(b), 2u);
    EXPECT_STREQ(b.layer, "LP1");
    // Second-class numbers by s4: 65 lies in leg 1's range, 75 in leg 2's.
    CNode c, d;
    c.nodeNo = 65;
    d.nodeNo = 75;
    EXPECT_EQ(import.GetNodeLegWord(c), 1u);
    EXPECT_EQ(import.GetNodeLegWord(d), 2u);
    EXPECT_EQ(c.layer[0], 'L');
}

TEST_F(PemraTest, AngleLayersFollowTheQuadrantsAndTheMemberType)
{
    const struct {
        double sx, sy, ex, ey;
        int type;
        const char* layer;
    } cases[] = {
        {1, 1, -1, 1, 1, "SZQ"}, {1, 1, 1, -1, 1, "SZY"}, {1, 1, -1, -1, 1, "SZT"},
        {1, -1, 2, -1, 1, "SZ3"}, {-1, 1, -1, -1, 3, "SXZ"}, {1, -1, -1, -1, 5, "SBH"},
        {1, 1, 2, 2, 2, "LX1"},  {1, 1, 2, 2, 7, "SZ1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        CNode s, e;
        s.pos = f3dPoint(c.sx, c.sy, 0);
        e.pos = f3dPoint(c.ex, c.ey, 0);
        SetPemraNodeLayer(s);
        SetPemraNodeLayer(e);
        CJgPart jg;
        jg.startNode = &s;
        jg.endNode = &e;
        SetPemraJgLayer(jg, c.type);
        EXPECT_STREQ(jg.layer, c.layer);
    }
}

TEST_F(PemraTest, BusyLockAndFailuresLeaveTheLockAsItWas)
{
    const auto dat = Write("Tower.dat", pemratest::kTwoPanelsDat);
    FakeView view;
    view.busy = true;
    EXPECT_FALSE(import.ImportTower(&Tower(), dat, &view));
    EXPECT_EQ(Tower().Node.GetNodeNum(), 0);

    view.busy = false;
    CPemraImport bad;
    const auto broken = Write("Bad.dat", "0,0,0,0,0,0\nx\n");
    EXPECT_FALSE(bad.ImportTower(&Tower(), broken, &view));
    EXPECT_EQ(view.locks, 0);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].Str(), "第一类节点总数非正数,数据错误");
    EXPECT_EQ(messages.back().Str(), "铁塔文本数据文件导入失败!");
}

TEST_F(PemraTest, RefusedSymmetryIsReportedAndTheImportGoesOn)
{
    // Node 10 and 11 lie 0.01 m apart across x = 0: the mirror image of 10 -> 11 falls on its own end.
    const auto dat = Write("Sym.dat", "0,2,0,1,0,0\n\n10,0,0.005,1.0,0\n11,0,-0.005,1.0,0\n10,11,0,1,1\n");
    ASSERT_TRUE(import.ImportTower(&Tower(), dat, nullptr));
    const std::vector<CString> messages = ui.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Str(), "可能10->11角钢对称信息不对,无法对称");
    EXPECT_EQ(Tower().Jg.GetNodeNum(), 1);
}

TEST_F(PemraTest, MembersWithoutARowOfTheInformationFileAreNamed)
{
    // The information file leaves out the auxiliary member 40-41 and the diagonal 20-21.
    const auto dat = Write("Tower.dat", pemratest::kTwoPanelsDat);
    Write("Tower.ifo", "   MEMBER       SIZE     LENGTH        BOLT  \n"
                       "10-20 L 110X10H 3.1 2.0,1,6\n"
                       "20-30 L 100X8H 3.1 2.0,1,5\n"
                       "           TOWER       WEIGHT :  ( Kg )\n");
    ASSERT_TRUE(import.ImportTower(&Tower(), dat, nullptr));
    EXPECT_EQ(Tower().Jg.GetNodeNum(), 12);
    EXPECT_EQ(ui.LastMessage().Str(), "构件信息文件中没有以下角钢的规格和材质,已按缺省规格导入,请核实:\n"
                                      "角钢20-->21\n角钢40-->41");
}

TEST_F(PemraTest, AnInformationFileWithEveryRowNamesNoMember)
{
    const auto dat = Write("Tower.dat", pemratest::kTwoPanelsDat);
    Write("Tower.ifo", pemratest::kTwoPanelsIfo);
    ASSERT_TRUE(import.ImportTower(&Tower(), dat, nullptr));
    EXPECT_TRUE(ui.Messages().empty());
}
