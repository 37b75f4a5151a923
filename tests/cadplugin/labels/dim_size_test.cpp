// Model and drawing dimensions from the host's command line on the hand-worked tower's general
// front drawing.
#include "../drawings/face_tower.h"
#include "label_drawing.h"

#include "cadplugin/labels/label_commands.h"
#include "cadplugin/labels/label_dialogs.h"

#include <cmath>

using namespace facetest;

namespace {

std::vector<const cad::Dimension*> Dimensions(cad::Database& db) { return labeltest::Drawn<cad::Dimension>(db); }

// A dimension's extension lines start on the node marks: a later pick there would take it.
void EraseDimensions(cad::Database& db)
{
    for (const cad::Dimension* d : Dimensions(db))
        db.Erase(d->handle);
}

bool Near(cad::Point3 a, double x, double y) { return std::fabs(a.x - x) < 1e-9 && std::fabs(a.y - y) < 1e-9; }

struct DimTower : FaceTower {
    DimTower()
    {
        // n1 at (-5, 0) and n4 at (5, -20) under the ends of the diagonal (drawn last, so a pick
        // there takes the line); n3 at (-5, -20), n2 at (5, 0); one more mark of n4 at (20, -20)
        EXPECT_EQ(host.Run({ "SumFrontFace", "0,-10" }), 0) << host.Transcript();
        auto mark = std::make_unique<cad::PointEntity>();
        mark->position = { 20, -20, 0 };
        SetEntXrec(host.Db().AppendEntity(std::move(mark)), n4->handle);
        FreeLabelDialogs();
    }
};

} // namespace

TEST_F(DimTower, ModelDimensionsInSpaceJoinConsecutiveNodesWithTheirModelDistances)
{
    // The picks at n1 and n4 lie on the diagonal's ends too: a pick that asks for nodes takes
    // the node's mark, not the member line drawn over it.
    ASSERT_EQ(host.Run({ "DimSpaceSize", "Direction=2", "OK", "-5,0", "-5,-20", "5,-20", "5,0", "20,-20", "", "0,5" }), 0);
    EXPECT_EQ(host.CountPrinted("选中的不是节点"), 0) << host.Transcript();
    const auto dims = Dimensions(host.Db());
    ASSERT_EQ(dims.size(), 4u);
    EXPECT_EQ(dims[0]->text, "2000"); // n1 to n3
    EXPECT_EQ(dims[1]->text, "1000"); // n3 to n4
    EXPECT_EQ(dims[2]->text, "2000"); // n4 to n2
    EXPECT_EQ(dims[3]->text, "2000"); // n2 to n4's second mark
    EXPECT_EQ(dims[0]->kind, cad::DimensionKind::Aligned);
    EXPECT_TRUE(Near(dims[0]->xLine1, -5, 0));
    EXPECT_TRUE(Near(dims[2]->xLine1, 5, -20));
    EXPECT_TRUE(Near(dims[2]->xLine2, 5, 0));
    EXPECT_TRUE(Near(dims[3]->xLine2, 20, -20));
    EXPECT_TRUE(Near(dims[3]->dimLinePoint, 0, 5));
    EXPECT_EQ(dims[0]->style, "TOWERBZ");
    EXPECT_EQ(host.Db().Header().pdmode, 1);
}

TEST_F(DimTower, ModelDimensionDirectionsAndTheLastChoiceStays)
{
    struct Case {
        const char* direction;
        const char* text;
        cad::DimensionKind kind;
        double rotation;
    };
    // n3 to n2: 1000 along X, 0 along Y, 2000 along Z
    const Case cases[] = { { "Direction=0", "1000", cad::DimensionKind::Rotated, 0 },
        { "Direction=1", "0", cad::DimensionKind::Rotated, 0 }, { "Direction=3", "2000", cad::DimensionKind::Rotated, 90 } };
    for (const Case& c : cases) {
        ASSERT_EQ(host.Run({ "DimSpaceSize", c.direction, "OK", "-5,-20", "5,0", "", "0,5" }), 0);
        const auto dims = Dimensions(host.Db());
        EXPECT_EQ(dims.back()->text, c.text) << c.direction;
        EXPECT_EQ(dims.back()->kind, c.kind) << c.direction;
        EXPECT_DOUBLE_EQ(dims.back()->rotation, c.rotation) << c.direction;
        EraseDimensions(host.Db());
    }
    // the dialog opens on the last choice: Z
    ASSERT_EQ(host.Run({ "DimSpaceSize", "OK", "5,0", "20,-20", "", "0,5" }), 0);
    EXPECT_EQ(Dimensions(host.Db()).back()->text, "2000");
}

TEST_F(DimTower, FewerThanTwoNodesAsksAndNoGoesOnPickingCancelDrawsNothing)
{
    ASSERT_EQ(host.Run({ "DimSpaceSize", "OK", "5,0", "", "No", "-5,-20", "", "0,5" }), 0);
    EXPECT_EQ(host.CountPrinted("选中节点少于2个，退出吗?"), 1);
    EXPECT_EQ(Dimensions(host.Db()).size(), 1u);
    EraseDimensions(host.Db());
    ASSERT_EQ(host.Run({ "DimSpaceSize", "OK", "", "Yes" }), 0);
    EXPECT_EQ(Dimensions(host.Db()).size(), 0u);
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    ASSERT_EQ(host.Run({ "DimSpaceSize", "CANCEL" }), 0);
    EXPECT_EQ(host.Db().Header().pdmode, 0);
    // Enter at the dimension line draws nothing
    ASSERT_EQ(host.Run({ "DimSpaceSize", "OK", "5,0", "-5,-20", "", "" }), 0);
    EXPECT_EQ(Dimensions(host.Db()).size(), 0u);
    // Esc, or the end of a script, ends the picking without the question
    ASSERT_EQ(host.Run({ "DimSpaceSize", "OK", "5,0" }), 0);
    EXPECT_EQ(host.CountPrinted("选中节点少于2个，退出吗?"), 2);
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    ASSERT_EQ(host.Run({ "DimMapSize", "OK", "5,5" }), 0);
    EXPECT_FALSE(host.Printed("选中点少于2个"));
}

TEST_F(DimTower, APointThatIsNoModelNodeIsRefused)
{
    // a point without a tag
    auto point = std::make_unique<cad::PointEntity>();
    point->position = { 20, 20, 0 };
    host.Db().AppendEntity(std::move(point));
    ASSERT_EQ(host.Run({ "DimSpaceSize", "OK", "20,20", "", "Yes" }), 0);
    EXPECT_EQ(host.CountPrinted("选中的不是系统节点"), 1) << host.Transcript();
}

TEST_F(DimTower, DrawingDimensionsScaleTheDrawnDistanceWithTheirDecimals)
{
    // the defaults: aligned, scale 100, no decimals; the origins move 1.5 towards the line
    ASSERT_EQ(host.Run({ "DimMapSize", "OK", "30,0", "42.34,0", "", "36,10" }), 0);
    auto dims = Dimensions(host.Db());
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->text, "1234");
    EXPECT_EQ(dims[0]->kind, cad::DimensionKind::Aligned);
    EXPECT_TRUE(Near(dims[0]->xLine1, 30, 1.5));
    EXPECT_TRUE(Near(dims[0]->xLine2, 42.34, 1.5));
    // below the line the origins move down
    ASSERT_EQ(host.Run({ "DimMapSize", "OK", "30,0", "42.34,0", "", "36,-10" }), 0);
    EXPECT_TRUE(Near(Dimensions(host.Db()).back()->xLine1, 30, -1.5));
    struct Case {
        const char* direction;
        const char* decimals;
        const char* scale;
        const char* text;
    };
    const Case cases[] = { { "Direction=2", "Decimals=2", "Scale=1", "10.00" }, { "Direction=0", "Decimals=1", "Scale=2", "12.0" },
        { "Direction=1", "Decimals=0", "Scale=3", "24" } };
    for (const Case& c : cases) {
        ASSERT_EQ(host.Run({ "DimMapSize", c.direction, c.decimals, c.scale, "OK", "30,0", "36,8", "", "50,0" }), 0);
        dims = Dimensions(host.Db());
        EXPECT_EQ(dims.back()->text, c.text) << c.direction;
    }
    EXPECT_TRUE(Near(dims.back()->xLine1, 30, 0)); // only aligned dimensions move their origins
    EXPECT_DOUBLE_EQ(dims.back()->rotation, 90);
}

TEST_F(DimTower, DrawingDimensionsRefuseThreeDecimalsAndStopTakingPointsAtTwenty)
{
    ASSERT_EQ(host.Run({ "DimMapSize", "Decimals=3", "OK" }), 0);
    EXPECT_TRUE(host.Printed("请输入一个介于0和2之间的整数。"));
    EXPECT_TRUE(Dimensions(host.Db()).empty());
    // twenty points are taken; the 21st line answers the dimension line prompt
    std::vector<std::string> lines { "DimMapSize", "Decimals=0", "Direction=0", "Scale=1", "OK" };
    for (int i = 0; i < kMaxDimPicks; ++i)
        lines.push_back(std::to_string(i) + ",0");
    lines.push_back("5,5");
    ASSERT_EQ(host.Run(lines), 0) << host.Transcript();
    EXPECT_EQ(Dimensions(host.Db()).size(), size_t(kMaxDimPicks - 1));
    EXPECT_EQ(Dimensions(host.Db()).back()->text, "1");
    EXPECT_TRUE(Near(Dimensions(host.Db()).back()->dimLinePoint, 5, 5));
}

TEST_F(DimTower, NoToFewerThanTwoPointsKeepsThePointsPicked)
{
    ASSERT_EQ(host.Run({ "DimMapSize", "OK", "0,0", "", "No", "10,0", "", "5,5" }), 0);
    ASSERT_EQ(Dimensions(host.Db()).size(), 1u);
    EXPECT_EQ(Dimensions(host.Db())[0]->text, "1000");
    ASSERT_EQ(host.Run({ "DimMapSize", "OK", "", "Yes" }), 0);
    EXPECT_EQ(Dimensions(host.Db()).size(), 1u);
}
