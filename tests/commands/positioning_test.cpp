// Whole-tower and single-angle positioning: the progress it reports and its messages.
#include "command_fixture.h"

#include "commands/model_commands.h"

using namespace cmdtest;

namespace {

// Positions small towers and reads the outcome from recorded ui events: the percent values in
// order, the begin and end of the progress and the closing message.
class PositioningTest : public CommandTest {
protected:
    std::vector<int> Progress() const
    {
        std::vector<int> out;
        for (const UIEvent& e : ui.EventsOf(UIEvent::progressSet))
            out.push_back(e.percent);
        return out;
    }
};

TEST_F(PositioningTest, ProgressRunsThroughNodesLegNormalsAndPositions)
{
    std::vector<CNode*> nodes;
    for (int i = 0; i < 40; ++i)
        nodes.push_back(Node(1000 + 10 * i, 1000 + 20 * (i % 7), 300.0 * i));
    // The guard keeps an angle from starting and ending at the same node.
    for (int i = 0; i < 200; ++i)
        Jg(nodes[i % 40], nodes[(i * 7 + 1) % 40 == i % 40 ? (i + 1) % 40 : (i * 7 + 1) % 40]);
    OnWholeTowerPos(tower);
    const std::vector<int> p = Progress();
    // One step per node, then one per angle for the leg normals and one per angle for the
    // positions; the three runs end at 10, 30 and 100.
    ASSERT_EQ(p.size(), 40u + 200u + 200u);
    EXPECT_EQ(p[39], 10);
    EXPECT_EQ(p[239], 30);
    EXPECT_EQ(p.back(), 100);
    for (int v : p)
        EXPECT_LE(v, 100);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressBegin).size(), 1u);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), 1u);
}

TEST_F(PositioningTest, ATowerWithoutAnglesStopsAtTen)
{
    Node(0, 0, 0);
    Node(0, 0, 1000);
    OnWholeTowerPos(tower);
    // Without angles the last two runs have no steps, yet the progress is closed.
    EXPECT_EQ(Progress().back(), 10);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), 1u);
}

TEST_F(PositioningTest, SingleAngleRecomputesItsOffsetEndFirst)
{
    CNode* s = Node(0, 0, 0);
    CNode* top = Node(0, 0, 3000);
    CJgPart* datum = Jg(s, top, "SZQ");
    CNode* off = Node(0, 0, 0);
    off->attachType = NODE_ATTACH_OFFSET;
    off->attachNode[0] = s->handle;
    off->attachJg[0] = datum->handle;
    off->fatherJgHandle = datum->handle;
    // off starts at the datum's foot, so a distance of 1000 shows that it was recomputed from the
    // datum angle.
    off->attachOffset = 1000;
    CJgPart* g = Jg(Node(1000, 0, 0), off);
    EXPECT_EQ(FinishSingleJgPos(host, tower, g), 1);
    EXPECT_EQ(ui.LastMessage(), CString("单角钢到位计算成功"));
    EXPECT_NEAR((off->pos - s->pos).mod(), 1000, 1e-6);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(FinishSingleJgPos(host, tower, s), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件!"));
}

} // namespace
