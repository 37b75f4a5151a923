// Oddment labels from the host's command line on angle lines tagged as the structure drawings tag
// them: which ends are labelled, where the texts stand and how they run.
#include "../drawings/face_tower.h"

#include "label_drawing.h"

#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/labels/label_commands.h"
#include "model/parts/bolt/lsref.h"

#include <cmath>

using namespace facetest;

namespace {

struct OddTower : FaceTower {
    OddTower() { j1->wingWide = 100; }
    ~OddTower() override { g_sysSetPara.SetDefaults(); }
    cad::Handle AngleLine(f3dPoint s, f3dPoint e, uint32_t handle, int32_t kind = 1)
    {
        return NewLineWithXrec(GetModelSpaceRecord(), s, e, handle, kind);
    }
    // A bolt on j1 at height z (j1 runs up the z axis from z = 0).
    void Bolt(int d, double z)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->diameter = d;
        bolt->basePos = f3dPoint(-500, -500, z);
        j1->GetLsRefList()->Append(bolt, 1);
    }
    std::vector<const cad::Text*> Texts() { return labeltest::Drawn<cad::Text>(host.Db()); }
};

} // namespace

TEST_F(OddTower, EachEndWhoseOddmentIsNotTheEndDistanceGetsASignedTextInsideTheLine)
{
    j1->startOddment = -10;
    j1->endOddment = 120;
    const cad::Handle line = AngleLine(f3dPoint(0, 0), f3dPoint(200, 0), j1->handle);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line }), "" }), 0) << host.Transcript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // the start pulled in by (90 + 10) / 20 = 5 and 100 x 0.5 / 20 = 2.5 up; the end by 4.5
    EXPECT_EQ(texts[0]->text, "-10");
    EXPECT_EQ(texts[1]->text, "+120");
    const double k = g_sysSetPara.JgOddmentTextSize;
    // the rectangle around the start text reaches down to 2.5 - k / 2 - 0.3 = 0.95: free at once
    EXPECT_EQ(texts[0]->position, (cad::Point3 { 5, 2.5, 0 }));
    EXPECT_EQ(texts[0]->horizontalMode, 0);
    EXPECT_EQ(texts[0]->verticalMode, 2);
    EXPECT_EQ(texts[1]->position, (cad::Point3 { 195.5, 2.5, 0 }));
    EXPECT_EQ(texts[1]->horizontalMode, 2);
    EXPECT_DOUBLE_EQ(texts[0]->height, k);
    EXPECT_EQ(texts[0]->rotation, 0);
    EXPECT_EQ(texts[0]->layer, "0");
}

TEST_F(OddTower, TheOddmentIsComparedWithTheEndDistanceOfTheNearestBolt)
{
    struct Case {
        double oddment;
        bool labelled;
    };
    // an M20 bolt nearest the start: end distance 30
    const Case cases[] = { { 30, false }, { 30.4, false }, { 30.5, true }, { 29.5, true }, { 0, false }, { 0.4, false } };
    Bolt(20, 100);
    Bolt(16, 1900);
    for (const Case& c : cases) {
        j1->startOddment = c.oddment;
        j1->endOddment = 25; // the M16 at the end: 25, no label
        const size_t before = Texts().size();
        const cad::Handle line = AngleLine(f3dPoint(0, 100), f3dPoint(200, 100), j1->handle);
        ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line }), "" }), 0);
        EXPECT_EQ(Texts().size() - before, c.labelled ? 1u : 0u) << c.oddment;
    }
    // without bolts both ends compare with the end distance of M20
    j1->GetLsRefList()->Empty();
    j1->startOddment = 30;
    j1->endOddment = 25;
    const size_t before = Texts().size();
    const cad::Handle line = AngleLine(f3dPoint(0, 200), f3dPoint(200, 200), j1->handle);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line, line }), "" }), 0);
    ASSERT_EQ(Texts().size() - before, 1u);
    EXPECT_EQ(Texts().back()->text, "+25");
}

TEST_F(OddTower, ALineDrawnRightToLeftTurnsItsTextsAndSwapsTheirAlignment)
{
    j1->startOddment = 10;
    j1->endOddment = 15;
    const cad::Handle line = AngleLine(f3dPoint(200, 0), f3dPoint(0, 0), j1->handle);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line }), "" }), 0);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "+10");
    EXPECT_EQ(texts[0]->horizontalMode, 2);
    EXPECT_EQ(texts[1]->horizontalMode, 0);
    EXPECT_NEAR(texts[0]->rotation, 0, 1e-9);
    // turned: the side above the text is still +y
    EXPECT_EQ(texts[0]->position, (cad::Point3 { 195.5, 2.5, 0 }));
}

// "+45" is painted 1.69 heights long, the place looked for was 1.5: a text starting just past
// that place was written over.
TEST_F(OddTower, TheTextStaysClearOfATextJustPastTheShorterPlace)
{
    j1->startOddment = 45;
    j1->endOddment = 0;
    // The label would stand at (4.5, 2.5), painted over x 4.5 … 8.72; the place was 4.5 … 8.25.
    auto other = std::make_unique<cad::Text>();
    other->text = "888";
    other->height = 2.5;
    other->widthFactor = 0.75;
    other->position = other->alignPoint = { 8.5, 1.5, 0 };
    const cad::Handle otherId = host.Db().AppendEntity(std::move(other));
    const cad::Handle line = AngleLine(f3dPoint(0, 0), f3dPoint(200, 0), j1->handle);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line }), "" }), 0) << host.Transcript();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    const cad::Text* label = texts[0]->text == "+45" ? texts[0] : texts[1];
    EXPECT_EQ(label->text, "+45");
    EXPECT_FALSE(QuadsOverlap(TextRectOf(*label), TextRectOf(*host.Db().GetAs<cad::Text>(otherId))))
        << label->position.x << "," << label->position.y;
}

TEST_F(OddTower, NoFreeSpotLetsTheUserPlaceTheText)
{
    j1->startOddment = 10;
    for (int i = -30; i <= 30; ++i)
        AngleLine(f3dPoint(-30, i), f3dPoint(60, i), 0, 0);
    const cad::Handle line = AngleLine(f3dPoint(0, 0.5), f3dPoint(200, 0.5), j1->handle);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line }), "", "100,100" }), 0) << host.Transcript();
    EXPECT_TRUE(host.Printed("请选择合适的标注位置:"));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->position, (cad::Point3 { 100, 100, 0 }));
}

TEST_F(OddTower, OtherEntitiesAreSkippedAndABrokenBoltReferenceIsReported)
{
    j1->startOddment = 10;
    const cad::Handle untagged = AngleLine(f3dPoint(0, 0), f3dPoint(200, 0), 0, 0);
    const cad::Handle bolt = AngleLine(f3dPoint(0, 10), f3dPoint(200, 10), j1->handle, 2);
    const cad::Handle unknown = AngleLine(f3dPoint(0, 20), f3dPoint(200, 20), 0x7777, 1);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ untagged, bolt, unknown }), "" }), 0);
    EXPECT_TRUE(Texts().empty());
    ASSERT_EQ(host.Run({ "DimOddment" }), 0); // cancelled
    EXPECT_TRUE(Texts().empty());
    j1->GetLsRefList()->Append(nullptr, 1);
    const cad::Handle line = AngleLine(f3dPoint(0, 40), f3dPoint(200, 40), j1->handle);
    ASSERT_EQ(host.Run({ "DimOddment", labeltest::Pick({ line }), "" }), 0);
    EXPECT_TRUE(host.Printed("指针遭遇失败"));
}
