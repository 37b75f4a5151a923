// Datum points by every style, datum lines and planes, their messages and cycles among them.
#include "model/parts/datum/datumitems.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The positions come out of floating-point geometry, so each coordinate is compared within 1e-9
// and not for equality.
void ExpectAt(const f3dPoint& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Google Test builds a new fixture for each TEST_F, so no handle, item or message passes between
// tests. Within a test the messages pile up until ClearEvents.
struct DatumFixture : ::testing::Test {
    CTower tower;
    CScriptedUI ui;
    CNode* startNode = nullptr;
    CNode* endNode = nullptr;
    CJgPart* jg = nullptr; // (0,0,0) -> (1000,0,0); X leg along -y, normal +z; Y leg along -z, normal +y

    DatumFixture()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        startNode = tower.Node.Add(true);
        endNode = tower.Node.Add(true);
        endNode->pos.Set(1000, 0, 0);
        jg = tower.Jg.Add(true);
        jg->startNode = startNode;
        jg->endNode = endNode;
        // The end positions are held apart from the nodes and have to agree with them here.
        // DerivedItemsFollowTheAngle moves endPos alone and expects the ridge points to follow.
        jg->startPos.Set(0, 0, 0);
        jg->endPos.Set(1000, 0, 0);
        jg->normX.Set(0, 0, 1);
        jg->normY.Set(0, 1, 0);
        startNode->fatherJgHandle = endNode->fatherJgHandle = jg->handle;
    }

    // A new point has style 0, so these coordinates stand until a test picks another style. For a
    // derived style they serve as the old position, which a refused update has to leave alone.
    CDatumPoint* Point(double x, double y, double z)
    {
        CDatumPoint* p = tower.DatumPoint.Add(true);
        p->pos.Set(x, y, z);
        return p;
    }

    // The line holds handles, not pointers, and startPt and endPt keep their initial values until
    // UpdateLine fetches the points. A point deleted later is found missing by its handle.
    CDatumLine* Line(CDatumPoint* a, CDatumPoint* b)
    {
        CDatumLine* line = tower.DatumLine.Add(true);
        line->hPointArr[0] = a->handle;
        line->hPointArr[1] = b->handle;
        return line;
    }

    CDatumLine* Line(f3dPoint a, f3dPoint b) { return Line(Point(a.x, a.y, a.z), Point(b.x, b.y, b.z)); }

    CDatumPlane* Plane(CDatumPoint* a, CDatumPoint* b, CDatumPoint* c)
    {
        CDatumPlane* plane = tower.DatumPlane.Add(true);
        plane->hPointArr[0] = a->handle;
        plane->hPointArr[1] = b->handle;
        plane->hPointArr[2] = c->handle;
        return plane;
    }

    CDatumPlane* Plane(f3dPoint a, f3dPoint b, f3dPoint c)
    {
        return Plane(Point(a.x, a.y, a.z), Point(b.x, b.y, b.z), Point(c.x, c.y, c.z));
    }
};

// These items are locals outside a tower, so the values checked are what their constructors leave.
// Past the last style, 5, the text is a null pointer and not an empty string.
TEST(DatumItems, NewItemsAndStyleTexts)
{
    CDatumPoint p;
    EXPECT_EQ(p.datum_pos_style, 0);
    EXPECT_EQ(p.permission, 0x80000000u);
    EXPECT_EQ(p.cfgWord, 0u);
    EXPECT_EQ(p.partType, PART_TYPE_UNSET);
    EXPECT_EQ(p.pos.atom_type, 0);
    CDatumLine line;
    EXPECT_EQ(line.permission, 0x80000000u);
    EXPECT_EQ(line.endPt, f3dPoint(0, 0, 0));
    CDatumPlane plane;
    EXPECT_EQ(plane.GetNorm(), f3dPoint(0, 0, 0));
    EXPECT_STREQ(DatumPosStyleText(0), "手动输入");
    EXPECT_STREQ(DatumPosStyleText(5), "基准面上指定轴向点");
    EXPECT_EQ(DatumPosStyleText(6), nullptr);
}

// The 30 characters need 60 bytes, more than the field takes. The cut falls between characters,
// since filling byte 49 would store half of a two-byte one, and a shortened text still counts as
// success with 1.
TEST(DatumItems, DescriptionIsCutToTheRecordField)
{
    CDatumPoint p;
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "角"; // 2 bytes each in code page 936
    EXPECT_EQ(p.SetDescription(longText.c_str()), 1);
    std::string expected;
    for (int i = 0; i < 24; ++i) // 48 of the 49 bytes: a 25th character would need 50
        expected += "角";
    EXPECT_EQ(p.description.Str(), expected);
    EXPECT_EQ(p.SetDescription("ok"), 1);
    // A text that can't be converted returns 0 and leaves the description from the call before, so
    // a refusal neither empties nor half fills the field.
    EXPECT_EQ(p.SetDescription("\xF0\x9F\x98\x80"), 0); // no code page 936 form
    EXPECT_EQ(p.description.Str(), "ok");
}

// A style outside 1 to 5 has nothing to derive from, so UpdatePos reports success and keeps the
// stored position. 6 and -1 lie just beyond the two ends of the known range, 0 to 5.
TEST_F(DatumFixture, ManualAndUnknownStylesKeepThePosition)
{
    for (int style : { 0, 6, -1 }) {
        CDatumPoint* p = Point(1, 2, 3);
        p->datum_pos_style = style;
        EXPECT_EQ(p->UpdatePos(), 1);
        ExpectAt(p->pos, 1, 2, 3);
    }
}

TEST_F(DatumFixture, PointOnTheRidgeOfAnAngle)
{
    struct Case {
        int16_t direction, wing;
        double len, wingOffset, normalOffset;
        f3dPoint expected;
    };
    // Direction 0 measures from the start, other values from the end backwards. In the last case
    // 1000 - 100 gives x = 900, the wing offset 10 along the Y leg gives z = -10, and the normal
    // offset 5 gives y = 5.
    const Case cases[] = {
        { 0, 0, 100, 0, 0, { 100, 0, 0 } }, { 1, 0, 100, 0, 0, { 900, 0, 0 } },
        { 0, 0, 100, 10, 5, { 100, -10, 5 } }, // X leg: along -y, normal +z
        { 7, 1, 100, 10, 5, { 900, 5, -10 } }, // Y leg: along -z, normal +y; any non-zero direction
    };
    for (const Case& c : cases) {
        CDatumPoint* p = Point(0, 0, 0);
        p->datum_pos_style = DATUM_POS_JG_BER;
        p->hDatumRod = jg->handle;
        p->direction = c.direction;
        p->offset_wing = c.wing;
        p->len_offset = c.len;
        p->wing_offset = c.wingOffset;
        p->normal_offset = c.normalOffset;
        EXPECT_EQ(p->UpdatePos(), 1);
        ExpectAt(p->pos, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST_F(DatumFixture, PointOnAnAngleByANode)
{
    CNode* mid = tower.Node.Add(true);
    mid->pos.Set(300, 50, 20);
    mid->fatherJgHandle = jg->handle;
    struct Case {
        CNode* node;
        int16_t direction, wing;
        double len, wingOffset;
        f3dPoint expected;
    };
    // The length is counted from the node's foot on the ridge, forwards for direction 0 and
    // backwards for 1: from (300, 0, 0) a length of 100 gives x = 400 or x = 200. The wing offset
    // of 10 is then laid along the chosen leg, -y for wing 0 and -z for wing 1.
    const Case cases[] = {
        { startNode, 0, 0, 50, 0, { 50, 0, 0 } },
        { mid, 0, 0, 100, 0, { 400, 0, 0 } }, // from the foot (300, 0, 0)
        { mid, 1, 0, 100, 10, { 200, -10, 0 } },
        { endNode, 1, 1, 0, 10, { 1000, 0, -10 } },
    };
    for (const Case& c : cases) {
        CDatumPoint* p = Point(0, 0, 0);
        p->datum_pos_style = DATUM_POS_JG_NODE;
        p->hDatumRod = jg->handle;
        p->hDatumNode = c.node->handle;
        p->direction = c.direction;
        p->offset_wing = c.wing;
        p->len_offset = c.len;
        p->wing_offset = c.wingOffset;
        EXPECT_EQ(p->UpdatePos(), 1);
        ExpectAt(p->pos, c.expected.x, c.expected.y, c.expected.z);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// A bent angle is a datum rod by its segments: a ridge point by its first segment from the start
// and its last from the end, a node point by the segment nearest to the node.
TEST_F(DatumFixture, PointOnABentAngle)
{
    CNode* top = tower.Node.Add(true);
    top->pos.Set(1000, 0, 1000);
    CJgPart* upper = tower.Jg.Add(true);
    upper->startNode = endNode;
    upper->endNode = top;
    upper->startPos.Set(1000, 0, 0);
    upper->endPos.Set(1000, 0, 1000);
    upper->normX.Set(1, 0, 0);
    upper->normY.Set(0, 1, 0);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    bent->segList.Append(jg);
    bent->segList.Append(upper);
    CNode* high = tower.Node.Add(true);
    // The node is 10 away from the upper segment and 600 from the line of the first, so the choice
    // is clear. Its foot is (1000, 0, 600), and 100 further towards the end gives z = 700.
    high->pos.Set(1010, 0, 600);
    high->fatherJgHandle = upper->handle;
    struct Case {
        int16_t style;
        CNode* node;
        int16_t direction;
        f3dPoint expected;
    } cases[] = {
        { DATUM_POS_JG_BER, nullptr, 0, { 100, 0, 0 } }, // 100 from the first segment's start
        { DATUM_POS_JG_BER, nullptr, 1, { 1000, 0, 900 } }, // 100 back from the last segment's end
        { DATUM_POS_JG_NODE, high, 0, { 1000, 0, 700 } }, // the upper segment, from the foot
    };
    for (const Case& c : cases) {
        CDatumPoint* p = Point(0, 0, 0);
        p->datum_pos_style = c.style;
        p->hDatumRod = bent->handle;
        p->hDatumNode = c.node ? c.node->handle : 0;
        p->direction = c.direction;
        p->len_offset = 100;
        EXPECT_EQ(p->UpdatePos(), 1);
        ExpectAt(p->pos, c.expected.x, c.expected.y, c.expected.z);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// Comparing the whole message list asserts exactly one message for a failed update, so a lookup
// that fails further down must not be reported a second time by its caller.
TEST_F(DatumFixture, MissingObjectsAreShownAndLeaveThePoint)
{
    CDatumLine* line = Line({ 0, 0, 0 }, { 10, 10, 10 });
    CDatumPlane* plane = Plane({ 0, 0, 5 }, { 10, 0, 5 }, { 10, 10, 5 });
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    struct Case {
        const char* what;
        int style;
        uint32_t rod, node, line1, line2, plane;
    };
    const uint32_t lost = 0x999;
    // A handle that resolves is not enough: a bent angle without segments has no ridge to measure
    // on, and a datum line named as the plane is of the wrong kind. Both end like a lost handle.
    const Case cases[] = {
        { "style 1 without angle", 1, lost, 0, 0, 0, 0 },
        { "style 1 on a bent angle without segments", 1, bent->handle, 0, 0, 0, 0 },
        { "style 2 without angle", 2, lost, startNode->handle, 0, 0, 0 },
        { "style 2 without node", 2, jg->handle, lost, 0, 0, 0 },
        { "style 3 without second line", 3, 0, 0, line->handle, lost, 0 },
        { "style 4 without line", 4, 0, 0, lost, 0, 0 },
        { "style 5 without plane", 5, 0, 0, 0, 0, lost },
        { "style 5 with a line as plane", 5, 0, 0, 0, 0, line->handle },
    };
    (void)plane;
    for (const Case& c : cases) {
        ui.ClearEvents();
        CDatumPoint* p = Point(7, 8, 9);
        p->datum_pos_style = c.style;
        p->hDatumRod = c.rod;
        p->hDatumNode = c.node;
        p->hDatumLine1 = c.line1;
        p->hDatumLine2 = c.line2;
        p->hDatumLine = c.line1;
        p->hDatumPlane = c.plane;
        EXPECT_EQ(p->UpdatePos(), 0) << c.what;
        ExpectAt(p->pos, 7, 8, 9);
        EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("指针遭遇失败") }) << c.what;
    }
}

TEST_F(DatumFixture, CrossingOfTwoDatumLines)
{
    struct Case {
        const char* what;
        f3dPoint a1, a2, b1, b2;
        int result;
        f3dPoint expected;
    };
    // The lines run on past their points, as the second case shows. Skew lines succeed too, with
    // the point on the first line nearest to the second: (5, 0, 0) here, not (5, 0, 3) or the
    // middle. Parallel and coincident lines have no single crossing and are refused.
    const Case cases[] = {
        { "skew", { 0, 0, 0 }, { 10, 0, 0 }, { 5, -5, 3 }, { 5, 5, 3 }, 1, { 5, 0, 0 } },
        { "meeting beyond the points", { 0, 0, 0 }, { 1, 1, 0 }, { 10, 0, 0 }, { 10, 1, 0 }, 1,
            { 10, 10, 0 } },
        { "at an end point", { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, 1, { 10, 0, 0 } },
        { "parallel", { 0, 0, 0 }, { 10, 0, 0 }, { 0, 5, 0 }, { 10, 5, 0 }, 0, { 7, 8, 9 } },
        { "coincident", { 0, 0, 0 }, { 10, 0, 0 }, { 2, 0, 0 }, { 5, 0, 0 }, 0, { 7, 8, 9 } },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        CDatumPoint* p = Point(7, 8, 9);
        p->datum_pos_style = DATUM_POS_LINE_CROSS;
        p->hDatumLine1 = Line(c.a1, c.a2)->handle;
        p->hDatumLine2 = Line(c.b1, c.b2)->handle;
        EXPECT_EQ(p->UpdatePos(), c.result) << c.what;
        ExpectAt(p->pos, c.expected.x, c.expected.y, c.expected.z);
        if (c.result == 0) {
            EXPECT_EQ(ui.LastMessage(), "两基准线平行重合或异面!") << c.what;
        } else {
            EXPECT_TRUE(ui.Messages().empty()) << c.what;
        }
    }
}

TEST_F(DatumFixture, PointOnADatumLineKeepingOneCoordinate)
{
    struct Case {
        const char* what;
        f3dPoint a, b;
        int16_t axis;
        f3dPoint before;
        int result;
        f3dPoint expected;
    };
    // The kept coordinate fixes how far along the line the point lies, and the other two are
    // recomputed. For y = 10 on a line rising to y = 20 that is half way, giving (5, 10, 15). A
    // line whose ends share that coordinate is refused, as is axis code 3.
    const Case cases[] = {
        { "x kept", { 0, 0, 0 }, { 10, 10, 10 }, 0, { 4, 0, 0 }, 1, { 4, 4, 4 } },
        { "y kept", { 0, 0, 0 }, { 10, 20, 30 }, 1, { 0, 10, 0 }, 1, { 5, 10, 15 } },
        { "z kept", { 1, 1, 0 }, { 1, 3, 10 }, 2, { 9, 9, 5 }, 1, { 1, 2, 5 } },
        { "line across the x axis", { 0, 0, 0 }, { 0, 10, 0 }, 0, { 4, 5, 6 }, 0, { 4, 5, 6 } },
        { "horizontal line, z kept", { 0, 0, 0 }, { 10, 10, 0 }, 2, { 4, 5, 6 }, 0, { 4, 5, 6 } },
        { "axis code 3", { 0, 0, 0 }, { 10, 10, 10 }, 3, { 4, 5, 6 }, 0, { 4, 5, 6 } },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        CDatumPoint* p = Point(c.before.x, c.before.y, c.before.z);
        p->datum_pos_style = DATUM_POS_LINE_AXIS;
        p->hDatumLine = Line(c.a, c.b)->handle;
        p->axis = c.axis;
        EXPECT_EQ(p->UpdatePos(), c.result) << c.what;
        ExpectAt(p->pos, c.expected.x, c.expected.y, c.expected.z);
        if (c.result == 0) {
            EXPECT_EQ(ui.LastMessage(), "基准线与基准轴向平行!") << c.what;
        }
    }
}

TEST_F(DatumFixture, WhereAnAxisMeetsADatumPlane)
{
    CDatumPlane* flat = Plane({ 0, 0, 5 }, { 10, 0, 5 }, { 10, 10, 5 }); // z = 5
    CDatumPlane* tilted = Plane({ 10, 0, 0 }, { 0, 10, 0 }, { 0, 0, 10 }); // x + y + z = 10
    struct Case {
        const char* what;
        CDatumPlane* plane;
        int16_t axis;
        int result;
        const char* message;
        f3dPoint expected;
    };
    // The axis runs through the origin, so the two other coordinates of a result are 0: on x + y +
    // z = 10 the x axis gives (10, 0, 0). Axis code 5 is answered like an axis parallel to the
    // plane.
    const Case cases[] = {
        { "z axis on z = 5", flat, 2, 1, nullptr, { 0, 0, 5 } },
        { "x axis parallel", flat, 0, 0, "基准面与基准轴向平行!", { 7, 8, 9 } },
        { "axis code 5", flat, 5, 0, "基准面与基准轴向平行!", { 7, 8, 9 } },
        { "x axis on the tilted plane", tilted, 0, 1, nullptr, { 10, 0, 0 } },
        { "y axis on the tilted plane", tilted, 1, 1, nullptr, { 0, 10, 0 } },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        CDatumPoint* p = Point(7, 8, 9); // the old position plays no part
        p->datum_pos_style = DATUM_POS_PLANE_AXIS;
        p->hDatumPlane = c.plane->handle;
        p->axis = c.axis;
        EXPECT_EQ(p->UpdatePos(), c.result) << c.what;
        ExpectAt(p->pos, c.expected.x, c.expected.y, c.expected.z);
        if (c.message) {
            EXPECT_EQ(ui.LastMessage(), c.message) << c.what;
        } else {
            EXPECT_TRUE(ui.Messages().empty()) << c.what;
        }
    }
    // UpdatePlane refuses collinear points without a message, so the one expected here has to come
    // from the point that needs the plane.
    CDatumPlane* collinear = Plane({ 0, 0, 0 }, { 10, 0, 0 }, { 20, 0, 0 });
    CDatumPoint* p = Point(7, 8, 9);
    p->datum_pos_style = DATUM_POS_PLANE_AXIS;
    p->hDatumPlane = collinear->handle;
    p->axis = 2;
    ui.ClearEvents();
    EXPECT_EQ(p->UpdatePos(), 0);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("基准面定义有误!") });
}

TEST_F(DatumFixture, LineTakesItsPointsAndKeepsOldEndsWhenOneIsGone)
{
    CDatumPoint* a = Point(1, 2, 3);
    CDatumPoint* b = Point(0, 0, 0);
    b->datum_pos_style = DATUM_POS_JG_BER;
    b->hDatumRod = jg->handle;
    b->len_offset = 250;
    CDatumLine* line = Line(a, b);
    EXPECT_EQ(line->UpdateLine(), 1);
    ExpectAt(line->startPt, 1, 2, 3);
    ExpectAt(line->endPt, 250, 0, 0); // the point was updated first

    tower.DatumPoint.DeleteByHandle(b->handle);
    // The remaining point is moved as well, so that a half-done update would show: startPt has to
    // stay (1, 2, 3) and not take (4, 5, 6) while endPt keeps its old value.
    a->pos.Set(4, 5, 6);
    EXPECT_EQ(line->UpdateLine(), 0);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("指针遭遇失败") });
    ExpectAt(line->startPt, 1, 2, 3);
    ExpectAt(line->endPt, 250, 0, 0);
}

TEST_F(DatumFixture, PlaneFromThreePoints)
{
    struct Case {
        const char* what;
        f3dPoint a, b, c;
        int result;
        f3dPoint norm, base;
    };
    // The normal is a unit vector and the base is the first point. The two degenerate cases
    // differ: collinear distinct points return 0 and leave the plane alone, while a repeated point
    // returns 1 with a zero normal and a new base, which users of the normal must reckon with.
    const Case cases[] = {
        { "right angle", { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, 1, { 0, 0, 1 }, { 0, 0, 0 } },
        { "reversed order", { 0, 0, 0 }, { 10, 10, 0 }, { 10, 0, 0 }, 1, { 0, 0, -1 }, { 0, 0, 0 } },
        { "collinear", { 0, 0, 0 }, { 10, 0, 0 }, { 20, 0, 0 }, 0, { 9, 9, 9 }, { 9, 9, 9 } },
        { "two coincident points", { 3, 3, 3 }, { 3, 3, 3 }, { 20, 0, 0 }, 1, { 0, 0, 0 }, { 3, 3, 3 } },
    };
    for (const Case& c : cases) {
        CDatumPlane* plane = Plane(c.a, c.b, c.c);
        plane->work_norm.Set(9, 9, 9);
        plane->base_pos.Set(9, 9, 9);
        EXPECT_EQ(plane->UpdatePlane(), c.result) << c.what;
        ExpectAt(plane->GetNorm(), c.norm.x, c.norm.y, c.norm.z);
        ExpectAt(plane->GetBasePt(), c.base.x, c.base.y, c.base.z);
    }
    EXPECT_TRUE(ui.Messages().empty()); // collinear points are refused silently

    CDatumPlane* broken = Plane({ 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 });
    broken->hPointArr[2] = 0x999;
    EXPECT_EQ(broken->UpdatePlane(), 0);
    EXPECT_EQ(ui.LastMessage(), "指针遭遇失败");
}

TEST_F(DatumFixture, DerivedItemsFollowTheAngle)
{
    // A point on a line between two points on the angle follows the angle when it moves.
    CDatumPoint* a = Point(0, 0, 0);
    a->datum_pos_style = DATUM_POS_JG_BER;
    a->hDatumRod = jg->handle;
    CDatumPoint* b = Point(0, 0, 0);
    b->datum_pos_style = DATUM_POS_JG_BER;
    b->hDatumRod = jg->handle;
    b->direction = 1;
    CDatumPoint* p = Point(500, 0, 0);
    p->datum_pos_style = DATUM_POS_LINE_AXIS;
    p->hDatumLine = Line(a, b)->handle;
    p->axis = 0;
    // Just the angle is changed and just p is asked to update; p has its line updated, the line
    // its points, and they read the angle. b moves to (1000, 0, 1000), and x = 500 is half way
    // along, so z becomes 500.
    jg->endPos.Set(1000, 0, 1000);
    EXPECT_EQ(p->UpdatePos(), 1);
    ExpectAt(p->pos, 500, 0, 500);
}

TEST_F(DatumFixture, PointOnALineThroughItselfIsACycle)
{
    CDatumPoint* other = Point(10, 0, 0);
    CDatumPoint* p = Point(1, 1, 1);
    CDatumLine* own = Line(p, other);
    p->datum_pos_style = DATUM_POS_LINE_AXIS;
    p->hDatumLine = own->handle;
    p->axis = 0;
    own->startPt.Set(-1, -1, -1);
    // The way is p, own, then p again, where the recursion has to stop. One message comes out, for
    // the item the update was started on, and the levels in between add none.
    EXPECT_EQ(p->UpdatePos(), 0);
    ExpectAt(p->pos, 1, 1, 1);
    ExpectAt(own->startPt, -1, -1, -1);
    char expected[128];
    snprintf(expected, sizeof(expected), "0X%X基准点的定义依赖自身,构成循环引用,位置未更新!", p->handle);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString(expected) });

    // Entered from the line, the line is the one reported.
    ui.ClearEvents();
    EXPECT_EQ(own->UpdateLine(), 0);
    snprintf(expected, sizeof(expected), "0X%X基准线的定义依赖自身,构成循环引用,位置未更新!", own->handle);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString(expected) });
    ExpectAt(own->startPt, -1, -1, -1);
}

TEST_F(DatumFixture, CrossingAndPlaneCyclesEnd)
{
    // p is the crossing of l1 (through p) and l2.
    CDatumPoint* p = Point(1, 1, 1);
    CDatumLine* l1 = Line(p, Point(10, 0, 0));
    CDatumLine* l2 = Line({ 5, -5, 0 }, { 5, 5, 0 });
    p->datum_pos_style = DATUM_POS_LINE_CROSS;
    p->hDatumLine1 = l2->handle; // the good line first: it is updated, the cycle found after
    p->hDatumLine2 = l1->handle;
    EXPECT_EQ(p->UpdatePos(), 0);
    ExpectAt(p->pos, 1, 1, 1);
    // Nothing set this end before, so (5, 5, 0) proves that l2 was updated and stays so even
    // though the point that asked for it is refused.
    ExpectAt(l2->endPt, 5, 5, 0);
    EXPECT_EQ(ui.Messages().size(), 1u);

    // q lies where the z axis meets a plane through q itself.
    ui.ClearEvents();
    CDatumPoint* q = Point(2, 2, 2);
    CDatumPlane* plane = Plane(q, Point(10, 0, 0), Point(0, 10, 0));
    q->datum_pos_style = DATUM_POS_PLANE_AXIS;
    q->hDatumPlane = plane->handle;
    q->axis = 2;
    EXPECT_EQ(q->UpdatePos(), 0);
    ExpectAt(q->pos, 2, 2, 2);
    ASSERT_EQ(ui.Messages().size(), 1u); // the cycle, not "基准面定义有误!"
    EXPECT_NE(ui.LastMessage().Find("基准点的定义依赖自身"), -1);
    // A node on that plane is positioned from the plane's last values and the cycle is shown.
    ui.ClearEvents();
    CNode* node = tower.Node.Add(true);
    node->fatherJgHandle = jg->handle;
    node->attachType = NODE_ATTACH_PLANE_XY;
    node->datumPlaneHandle = plane->handle;
    // A cycle below the plane doesn't make the node fail: the result is 1, in contrast to the
    // points and lines above. The position itself isn't checked here.
    EXPECT_EQ(node->CalPosition(), 1);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

} // namespace
