// Adding nodes and angles to the current view: the view sets and the display entities handed to the sink.
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "model/tower/view_items.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stores a copy of each entity in call order, so the tests can examine them after the calls
// return.
struct RecordingSink : IViewEntitySink {
    std::vector<f3dPoint> points;
    std::vector<f3dLine> lines;
    void AddPoint(const f3dPoint& point) override { points.push_back(point); }
    void AddLine(const f3dLine& line) override { lines.push_back(line); }
};

class ViewItems : public testing::Test {
protected:
    void SetUp() override
    {
        // The functions under test work on the current tower and sink, which are global. Both
        // setters return the previous value, kept for TearDown.
        m_previousTower = CTower::SetCurTower(&tower);
        m_previousSink = SetViewEntitySink(&sink);
    }
    void TearDown() override
    {
        // Without this the globals would still point at members of a destroyed fixture when the
        // next test runs.
        SetViewEntitySink(m_previousSink);
        CTower::SetCurTower(m_previousTower);
    }

    CNode* MakeNode(double x, double y, double z)
    {
        CNode* node = tower.Node.Add(true);
        node->pos.Set(x, y, z);
        return node;
    }

    CTower tower;
    RecordingSink sink;

private:
    CTower* m_previousTower = nullptr;
    IViewEntitySink* m_previousSink = nullptr;
};

TEST_F(ViewItems, NodeIsAppendedEveryTimeAndShownAsAPoint)
{
    CNode* node = MakeNode(1, 2, 3);
    AddViewNode(node);
    AddViewNode(node);
    // A null node is ignored: the counts below stay at two, from the two calls with a real node.
    AddViewNode(nullptr);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 2);
    ASSERT_EQ(sink.points.size(), 2u);
    EXPECT_EQ(sink.points[0].id, static_cast<int32_t>(node->handle));
    EXPECT_TRUE(sink.points[0].x == 1 && sink.points[0].y == 2 && sink.points[0].z == 3);
}

TEST_F(ViewItems, AngleIsAppendedOnceAndShownAsALineInTheAngleLineColour)
{
    // The colour table is global, so the old value is put back at the end for other tests.
    const int32_t savedColour = sys.partColor[kColorJgLine];
    sys.partColor[kColorJgLine] = 0x00123456;
    CJgPart* jg = tower.Jg.Add(true);
    // The ends differ in z and x, so swapped ends would fail the checks on the line.
    jg->startNode = MakeNode(0, 0, 10);
    jg->endNode = MakeNode(5, 0, 0);
    AddViewRod(jg);
    AddViewRod(jg);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 1);
    // The second call finds the angle in the set and adds no entry, yet still sends its line
    // again.
    ASSERT_EQ(sink.lines.size(), 2u);
    const f3dLine& line = sink.lines[0];
    EXPECT_EQ(line.id, static_cast<int32_t>(jg->handle));
    EXPECT_EQ(line.pen.crColor, 0x00123456u);
    EXPECT_EQ(line.startPt.z, 10.0);
    EXPECT_EQ(line.endPt.x, 5.0);
    sys.partColor[kColorJgLine] = savedColour;
}

TEST_F(ViewItems, AngleWithoutBothEndsOrWithoutSinkOrTower)
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->startNode = MakeNode(0, 0, 0);
    jg->endNode = nullptr;
    AddViewRod(jg);
    AddViewRod(nullptr);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 0);
    EXPECT_TRUE(sink.lines.empty());

    // Without a sink only the sets change.
    jg->endNode = MakeNode(1, 1, 1);
    // Both sets are still empty here, so each count of one below comes from a call made without a
    // sink.
    SetViewEntitySink(nullptr);
    AddViewRod(jg);
    AddViewNode(jg->endNode);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 1);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 1);

    // Without a current tower nothing happens.
    SetViewEntitySink(&sink);
    CTower::SetCurTower(nullptr);
    AddViewNode(jg->endNode);
    AddViewRod(jg);
    EXPECT_TRUE(sink.points.empty());
    EXPECT_TRUE(sink.lines.empty());
    CTower::SetCurTower(&tower);
}

} // namespace
