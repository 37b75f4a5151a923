// Part size labels from the host's command line on lines and points tagged as the
// structure drawings tag angles and plates, over the hand-worked tower of the face drawings.
#include "../drawings/face_tower.h"

#include "label_drawing.h"

#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/labels/label_commands.h"
#include "cadplugin/labels/part_size_labels.h"

#include <cmath>
#include <cstring>

using namespace facetest;

namespace {

// Fixture for DimPartSpec: it gives a few parts fixed numbers, sizes and counterparts, so each
// expected label text can be worked out by hand. A test tags lines and points with AngleLine and
// PlatePoint, runs the command with a scripted selection and dialog answers, then reads the drawn
// texts and circles back from model space.
struct SizeLabelTower : FaceTower {
    SizeLabelTower()
    {
        // A label dialog opens on the last choice made, so an earlier test's SymMode would carry
        // over into a run that answers only OK.
        FreeLabelDialogs();
        // With this switch on, an angle's length is drawn under its size. It sits in a global that
        // outlives the fixture, which is why the destructor restores the defaults.
        g_sysSetPara.DimStruJgLen = 1;
        // Q235 parts, whose labels carry no material prefix, but for the brace.
        for (CJgPart* angle = tower.Jg.GetFirst(); angle; angle = tower.Jg.GetNext())
            angle->material = 'S';
        std::strcpy(j1->partNo, "101");
        j1->wingWide = 75, j1->wingThick = 6;
        std::strcpy(j1b->partNo, "102");
        std::strcpy(j3->partNo, "1234");
        std::strcpy(j3->layer, "SXQ"); // a brace
        // This letter gives the Q345 prefix, so the brace reads Q345L50X5 where j1, with S, reads
        // plain L75X6.
        j3->material = 'H';
        j3->wingWide = 50, j3->wingThick = 5;
        // The plate counterpart is reached through this link: from the plate's datum node n1 to
        // n1b, then to the plate in the same slot there.
        n1->mirXHandle = n1b->handle;
        plate = tower.Plank.Add(true);
        std::strcpy(plate->partNo, "201");
        plate->thick = 8;
        plate->material = 'S';
        plate->datumNodeHandle = n1->handle;
        mirPlate = tower.Plank.Add(true);
        std::strcpy(mirPlate->partNo, "202");
        mirPlate->material = 'S';
        // Both plates must sit at the same index, because the slot is what pairs 201 with 202.
        // Keep the two lines in step.
        n1->linkRec.plankHandle[1] = plate->handle;
        n1b->linkRec.plankHandle[1] = mirPlate->handle;
    }
    ~SizeLabelTower() override { g_sysSetPara.SetDefaults(); }
    // Draws a line tagged as the structure drawings tag an angle, kind 1. Handle 0 with kind 0
    // gives a line that belongs to no part and serves only as an obstacle or as an entity to skip.
    cad::Handle AngleLine(f3dPoint s, f3dPoint e, uint32_t handle, int32_t kind = 1)
    {
        const cad::Handle h = NewLineWithXrec(GetModelSpaceRecord(), s, e, handle, kind);
        return h;
    }
    // The tag is written after the append because SetEntXrec needs the handle that the database
    // hands out; by then the database owns the point. Kind 3 marks a plate.
    cad::Handle PlatePoint(f3dPoint at, uint32_t handle)
    {
        auto point = std::make_unique<cad::PointEntity>();
        point->position = ToCadPoint(at);
        const cad::Handle h = host.Db().AppendEntity(std::move(point));
        SetEntXrec(h, handle, 3);
        return h;
    }
    // Finds the text that equals the given one exactly, counting matches from 0 in drawing order,
    // and returns null if there are too few.
    const cad::Text* TextOf(const std::string& text, size_t nth = 0)
    {
        const cad::Text* found = nullptr;
        host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
            // The order of the conditions matters: nth goes down only on a matching text, and not
            // once one is found. With nth = 1 the first match lowers it to 0 and the second is
            // taken.
            if (auto* t = dynamic_cast<const cad::Text*>(&e); t && t->text == text && !found && nth-- == 0)
                found = t;
        });
        return found;
    }
    // Counts whole texts only, so a number drawn with a prefix, such as Q101, does not count as
    // 101.
    int Count(const std::string& text)
    {
        int n = 0;
        host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
            if (auto* t = dynamic_cast<const cad::Text*>(&e); t && t->text == text)
                ++n;
        });
        return n;
    }
    // The circles come in drawing order, so the two of a main member stand next to each other and
    // a second such label starts at index 2.
    std::vector<const cad::Circle*> Circles() { return labeltest::Drawn<cad::Circle>(host.Db()); }
    CPlankPart* plate = nullptr;
    CPlankPart* mirPlate = nullptr;
};

// Checks the insertion point, the rotation and the alignment codes: h is 0 left, 1 centre, 2
// right; v is 1 bottom, 2 middle, 3 top.
void ExpectAt(const cad::Text* t, double x, double y, double rotation, int h, int v)
{
    // A failed ASSERT leaves only this helper. The calling test goes on with its next check.
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->position.x, x, 1e-9) << t->text;
    EXPECT_NEAR(t->position.y, y, 1e-9) << t->text;
    EXPECT_NEAR(t->rotation, rotation, 1e-9) << t->text;
    EXPECT_EQ(t->horizontalMode, h) << t->text;
    EXPECT_EQ(t->verticalMode, v) << t->text;
}

} // namespace

TEST_F(SizeLabelTower, AnAngleLabelStandsAtTheFirstFreeSpotWithItsCounterpartSizeAndLength)
{
    const cad::Handle line = AngleLine(f3dPoint(0, 0), f3dPoint(100, 0), j1->handle);
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ line }), "", "OK" }), 0) << host.Transcript();
    // anchor (30, 0) three tenths along; the rectangle above it touches the line, the first free
    // offset is one unit up: circle at (30, 7) of radius 6 (a main member), and one of 5.5
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->centre, (cad::Point3 { 30, 7, 0 }));
    EXPECT_DOUBLE_EQ(circles[0]->radius, 6);
    EXPECT_DOUBLE_EQ(circles[1]->radius, 5.5);
    // The two numbers share the circle around its centre at y = 7: the part's own stands on 7.5
    // with its bottom, the counterpart's hangs from 6.5 with its top.
    ExpectAt(TextOf("Q101"), 30, 7.5, 0, 1, 1);
    ExpectAt(TextOf("H102"), 30, 6.5, 0, 1, 3);
    EXPECT_DOUBLE_EQ(TextOf("Q101")->height, 3.0);
    // the size beside the circle: W = 5 x 2.5 x 0.75 + 6.2 = 15.575
    const double mid = 30 + 6.2 + 9.575 / 2;
    // Size and length are both centred on x = 40.9875 and split above and below y = 7 just as the
    // numbers are.
    ExpectAt(TextOf("L75X6"), mid, 7.5, 0, 1, 1);
    ExpectAt(TextOf("2000"), mid, 6.5, 0, 1, 3);
    EXPECT_DOUBLE_EQ(TextOf("L75X6")->height, g_sysSetPara.PartGuigeTextSize);
    EXPECT_EQ(TextOf("L75X6")->layer, "0");
    EXPECT_EQ(host.Db().Header().pdmode, 1);
}

TEST_F(SizeLabelTower, ASecondLineOfTheSameNumberIsARepeatWithoutSize)
{
    const cad::Handle a = AngleLine(f3dPoint(0, 0), f3dPoint(100, 0), j1->handle);
    // drawn right to left: turned by pi, anchored three tenths from its end
    const cad::Handle b = AngleLine(f3dPoint(100, 50), f3dPoint(0, 50), j1->handle);
    // SymMode=2 labels without counterparts, so the numbers are drawn bare, as 101 and not Q101.
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ a, b }), "", "SymMode=2", "OK" }), 0);
    EXPECT_EQ(Count("101"), 2);
    EXPECT_EQ(Count("L75X6"), 1);
    EXPECT_EQ(Circles().size(), 4u);
    EXPECT_EQ(Circles()[2]->centre, (cad::Point3 { 30, 57, 0 }));
    ASSERT_EQ(g_partSpecLabels.Count(), 2u);
    SPEC_LABEL_STRU* second = g_partSpecLabels.GetFirst();
    // GetFirst has to come first because it sets the list's cursor to the start; GetNext then
    // steps from there to the second label.
    second = g_partSpecLabels.GetNext();
    // A repeat still gets its number and circles, which is why 101 is counted twice but L75X6
    // once.
    EXPECT_EQ(second->repeat, 1);
    EXPECT_EQ(second->rotation, 0.0);
    EXPECT_STREQ(second->mirPartNo, "");
}

TEST_F(SizeLabelTower, VerticalLinesReadUpwardsAndTheNumberHeightFollowsTheNumbers)
{
    struct Case {
        f3dPoint s, e;
        const char* number;
        double height;
    };
    // Three, four and five digits step the height down from 3.0 to 2.5 to 2.0. The second line
    // runs downwards, and the lines stand 100 apart to keep the labels away from each other.
    const Case cases[] = { { f3dPoint(0, 0), f3dPoint(0, 80), "123", 3.0 }, { f3dPoint(100, 80), f3dPoint(100, 0), "1234", 2.5 },
        { f3dPoint(200, 0), f3dPoint(200, 80), "12345", 2.0 } };
    for (const Case& c : cases) {
        std::strcpy(j3->partNo, c.number);
        const cad::Handle line = AngleLine(c.s, c.e, j3->handle);
        ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ line }), "", "SymMode=2", "OK" }), 0);
        const cad::Text* number = TextOf(c.number);
        ASSERT_NE(number, nullptr) << c.number;
        EXPECT_DOUBLE_EQ(number->height, c.height) << c.number;
        // Each pass adds one more text with the same size, so the last match is the one just
        // drawn.
        const cad::Text* sizeLabel = TextOf("Q345L50X5", Count("Q345L50X5") - 1);
        EXPECT_NEAR(sizeLabel->rotation, 90, 1e-9) << c.number; // 90 and 270 degrees both read upwards
        // The length is the part's own from the model, not the 80 units of the drawn line. It
        // hangs below the size, hence top alignment.
        EXPECT_EQ(TextOf("2236", Count("2236") - 1)->verticalMode, 3);
    }
}

TEST_F(SizeLabelTower, WithoutTheLengthSwitchTheSizeStandsAloneAndBentSegmentsTakeTheBentLength)
{
    g_sysSetPara.DimStruJgLen = 0;
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    // The two oddments lengthen the segment j2 from 2000 to 2000 + 5 + 5 = 2010, a figure that
    // cannot be confused with j3's own 2236.
    j2->startOddment = j2->endOddment = 5;
    bent->segList.Append(j2);
    // The line is tagged with j3, but the flag and the handle lead from j3 to the bent angle,
    // whose segment list gives the length.
    j3->classFlags |= JG_CLASS_SEGMENT;
    j3->bentJgHandle = bent->handle;
    const cad::Handle line = AngleLine(f3dPoint(0, 0), f3dPoint(100, 0), j3->handle);
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ line }), "", "SymMode=2", "OK" }), 0);
    ASSERT_EQ(g_partSpecLabels.Count(), 1u);
    // The label record holds the length even with the switch off; only the drawing of it is left
    // out.
    EXPECT_STREQ(g_partSpecLabels.GetFirst()->lengthText, "2010");
    EXPECT_EQ(Count("2010"), 0);
    const cad::Text* sizeLabel = TextOf("Q345L50X5");
    ASSERT_NE(sizeLabel, nullptr);
    EXPECT_EQ(sizeLabel->verticalMode, 2);
    EXPECT_NEAR(sizeLabel->position.y, 5 + 0.5, 1e-9); // circle of a brace at 1 + 4 above the line
}

TEST_F(SizeLabelTower, PlateLabelsTakeTheCounterpartAtTheMirrorNodesSameSlot)
{
    const cad::Handle point = PlatePoint(f3dPoint(200, 0), plate->handle);
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ point }), "", "OK" }), 0) << host.Transcript();
    // the square around the point holds the point: five units along +x is the first free spot
    const auto circles = Circles();
    // A plate gets a single circle, where a main member gets two.
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->centre, (cad::Point3 { 205, 0, 0 }));
    EXPECT_DOUBLE_EQ(circles[0]->radius, 4);
    ExpectAt(TextOf("Q201"), 205, 0.5, 0, 1, 1);
    ExpectAt(TextOf("H202"), 205, -0.5, 0, 1, 3);
    EXPECT_DOUBLE_EQ(TextOf("Q201")->height, 2.0);
    // the thickness beside it where its rectangle meets nothing but itself
    const cad::Text* sizeLabel = TextOf("-8");
    ASSERT_NE(sizeLabel, nullptr);
    EXPECT_EQ(sizeLabel->verticalMode, 2);
    // Rebuilds the rectangle of the thickness text from its middle: two characters at 0.75 of the
    // text height give the half width w, and s is the half height.
    const double w = 2 * g_sysSetPara.PartGuigeTextSize * 0.75 / 2, s = 1.0;
    const f3dPoint p = FromCadPoint(sizeLabel->position);
    const f3dPoint rect[4] = { f3dPoint(p.x - w, p.y - s), f3dPoint(p.x + w, p.y - s), f3dPoint(p.x + w, p.y + s), f3dPoint(p.x - w, p.y + s) };
    // The one entity found is the thickness text itself, so the circle and the numbers stay
    // outside.
    EXPECT_EQ(CountEntsInPolygon(rect), 1);
    // "Y轴对称": the node has no counterpart across x
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ point }), "", "SymMode=1", "OK" }), 0);
    // The first run drew Q201, which Count does not match, so this 1 comes from the second run
    // alone.
    EXPECT_EQ(Count("201"), 1);
}

TEST_F(SizeLabelTower, NoFreeSpotLetsTheUserPlaceTheLabelAndItsThickness)
{
    // Lines one unit apart from y = -40 to 40 leave no room for a circle of radius 4 near the
    // point.
    for (int i = -40; i <= 40; ++i)
        AngleLine(f3dPoint(-40, i), f3dPoint(40, i), 0, 0);
    const cad::Handle point = PlatePoint(f3dPoint(0, 0.5), plate->handle);
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ point }), "", "SymMode=2", "DrawLeader=1", "OK", "100,100" }), 0)
        << host.Transcript();
    // One prompt is enough: the thickness looks for its own spot starting from the place the user
    // gave.
    EXPECT_EQ(host.CountPrinted("请选择一个合适的标注位置:"), 1);
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->centre, (cad::Point3 { 100, 100, 0 }));
    // A number without a counterpart stands in the middle of the circle.
    ExpectAt(TextOf("201"), 100, 100, 0, 1, 2);
    // the thickness's own spot at (103.2, 103.2) crosses the circle: three units along +x is free
    ExpectAt(TextOf("-8"), 106.2, 103.2, 0, 1, 2);
}

TEST_F(SizeLabelTower, UntaggedWrongKindAndUnknownPartsAreSkippedSilentlyAndCancelDrawsNothing)
{
    // One case each: no tag, a kind that is not a part's, a handle the tower does not know, a
    // plate tagged as an angle, and an angle tagged as a plate.
    const cad::Handle untagged = AngleLine(f3dPoint(0, 0), f3dPoint(100, 0), 0, 0);
    const cad::Handle bolt = AngleLine(f3dPoint(0, 20), f3dPoint(100, 20), j1->handle, 2);
    const cad::Handle gone = AngleLine(f3dPoint(0, 40), f3dPoint(100, 40), 0x7777, 1);
    const cad::Handle plateAsAngle = AngleLine(f3dPoint(0, 60), f3dPoint(100, 60), plate->handle, 1);
    const cad::Handle anglePoint = PlatePoint(f3dPoint(0, 80), j1->handle);
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ untagged, bolt, gone, plateAsAngle, anglePoint }), "", "OK" }), 0);
    EXPECT_EQ(g_partSpecLabels.Count(), 0u);
    EXPECT_TRUE(Circles().empty());
    const size_t printed = host.Ed().Transcript().size();
    ASSERT_EQ(host.Run({ "DimPartSpec", labeltest::Pick({ bolt }), "", "CANCEL" }), 0);
    // Cancelling the dialog leaves the point style at 1, unlike DimSpaceSize, which has 0 after a
    // cancel.
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    ASSERT_EQ(host.Run({ "DimPartSpec" }), 0);
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    EXPECT_TRUE(Circles().empty());
    EXPECT_GT(host.Ed().Transcript().size(), printed);
}

TEST_F(SizeLabelTower, ThePickFirstSelectionIsTaken)
{
    const cad::Handle line = AngleLine(f3dPoint(0, 0), f3dPoint(100, 0), j1->handle);
    host.Ed().PickFirst().Add(line);
    // The script has no pick and no Enter, so OK reaches the dialog only if the command does not
    // ask for a selection.
    ASSERT_EQ(host.Run({ "DimPartSpec", "OK" }), 0) << host.Transcript();
    EXPECT_EQ(Count("L75X6"), 1);
    EXPECT_FALSE(host.Printed("Select objects"));
}

// An angle or plate without a material letter (a new tower body's) is Q345, as the tables list it.
TEST_F(SizeLabelTower, APartWithoutMaterialIsLabelledQ345)
{
    j1->material = 0;
    host.Ed().PickFirst().Add(AngleLine(f3dPoint(0, 0), f3dPoint(100, 0), j1->handle));
    ASSERT_EQ(host.Run({ "DimPartSpec", "OK" }), 0) << host.Transcript();
    EXPECT_EQ(Count("Q345L75X6"), 1);
    CPartSpecLabelList labels;
    // This plate hides the fixture's member of the same name and belongs to no tower; the label
    // text is built from its fields alone.
    CPlankPart plate;
    plate.material = 0;
    plate.thick = 8;
    EXPECT_STREQ(labels.AddPlankLabel(&plate, f3dPoint(0, 0))->sizeText, "Q345-8");
}

TEST(SpecLabelText, NumbersAreCopiedIntoTheirFieldsBetweenCharacters)
{
    // Seven bytes are left for text beside the terminator. At three bytes a character, two take 6
    // and a third would need 9, so the copy stops at a whole character; plain digits fill all
    // seven.
    char field[8];
    CopyLabelText(field, sizeof field, "铁塔一号"); // 12 bytes: two characters fit
    EXPECT_STREQ(field, "铁塔");
    CopyLabelText(field, sizeof field, "1234567890");
    EXPECT_STREQ(field, "1234567");
    // A null source gives an empty field, so the previous number does not stay behind.
    CopyLabelText(field, sizeof field, nullptr);
    EXPECT_STREQ(field, "");
}
