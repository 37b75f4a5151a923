// CPlankSolidMaker: bolt holes by face, the show switches, and every failure with its message.
#include "closed_solid.h"
#include "plank_fixture.h"

#include <cmath>

using solidtest::ClosedSolidProblems;
using solidtest::PlankSolidTest;
using solidtest::SignedVolume;

namespace {

// Which faces carry a hole: the loop count of each face, in face order.
std::vector<int> LoopCounts(fBody* body, int faces)
{
    std::vector<int> out;
    // The body lists its bottom faces first and its top faces next, so asking for twice the
    // plate's face count covers exactly these. Side faces and hole walls come later and are left
    // out.
    for (int i = 0; i < faces; ++i)
        out.push_back(body->faces.GetByIndex(i)->innerLoops.GetNodeNum());
    return out;
}

// Area of a regular n-gon of circumradius r.
double Ngon(int n, double r)
{
    // The n-gon is n triangles about the centre, each of area r * r * sin(2 pi / n) / 2. For n =
    // 12 the sine is 0.5, so the area is 3 * r * r.
    return 0.5 * n * r * r * std::sin(2 * GEOM_PI / n);
}

} // namespace

using PlankHole = PlankSolidTest;

TEST_F(PlankHole, HoleThroughAFlatPlate)
{
    CPlankPart* plate = MakePlank(1, 10, { { 0, 0, 1 }, { 200, 0, 1 }, { 200, 100, 1 }, { 0, 100, 1 } });
    plate->showHoles = 1;
    AddPlankHole(plate, f3dPoint(50, 50, 0), f3dPoint(0, 0, 1));
    // This bolt starts on the top plane and points down, the other starts on the bottom plane and
    // points up; both must pierce the whole thickness.
    AddPlankHole(plate, f3dPoint(150, 50, 10), f3dPoint(0, 0, -1), 16);
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    fBody* body = plate->body;
    // A hole is a prism of 12 sides: 12 vertices below, 12 above and 12 wall faces, added to the 8
    // vertices and 6 faces of the plain box.
    EXPECT_EQ(body->vertices.GetNodeNum(), 8 + 2 * 24);
    EXPECT_EQ(body->faces.GetNodeNum(), 6 + 2 * 12);
    EXPECT_EQ(LoopCounts(body, 2), (std::vector<int> { 2, 2 }));
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    // The hole's corners lie at radius (d + 1.5) / 2: 10.75 for d = 20 and 8.75 for d = 16.
    // Together the prisms take 5763.75 from the box's 200000.
    const double holes = (Ngon(12, 10.75) + Ngon(12, 8.75)) * 10;
    EXPECT_NEAR(SignedVolume(*body), 200.0 * 100 * 10 - holes, 1e-6);
}

// On a two-face plate a bolt goes to the face whose normal is nearer its own, face 2 on a tie; the
// hole runs through the top and the bottom face of that face.
TEST_F(PlankHole, HolesByFaceOnATwoFacePlate)
{
    struct Case {
        f3dPoint base;
        f3dPoint norm;
        std::vector<int> loops; // bottom 1, bottom 2, top 1, top 2
    };
    const double s = std::sqrt(0.5);
    // Face 1 has the normal (0, 0, 1) and the flap (-1, 0, 0). The third bolt makes 45 degrees
    // with both, which is the tie.
    const Case cases[] = {
        { f3dPoint(-50, 50, 0), f3dPoint(0, 0, 1), { 1, 0, 1, 0 } },
        { f3dPoint(0, 50, 50), f3dPoint(-1, 0, 0), { 0, 1, 0, 1 } },
        { f3dPoint(0, 50, 50), f3dPoint(-s, 0, s), { 0, 1, 0, 1 } },
    };
    for (const Case& c : cases) {
        CPlankPart* plate = MakeTwoFace(true);
        plate->showHoles = 1;
        AddPlankHole(plate, c.base, c.norm);
        CPlankSolidMaker maker;
        maker.CreatePlankSolid(plate);
        EXPECT_EQ(LoopCounts(plate->body, 4), c.loops) << c.norm.x;
        EXPECT_EQ(ClosedSolidProblems(*plate->body), "") << c.norm.x;
    }
}

// On a three-face plate a tie between faces 1 and 2 goes to face 1, between 2 and 3 to face 2.
TEST_F(PlankHole, HolesByFaceOnAThreeFacePlate)
{
    struct Case {
        f3dPoint base;
        f3dPoint norm;
        std::vector<int> loops; // bottom 1, 2, 3, top 1, 2, 3
    };
    const double s = std::sqrt(0.5);
    // The faces of MakeCorner have the normals (0, 0, 1), (0, 1, 0) and (1, 0, 0). The third bolt
    // points against the normal of face 3 and still belongs to it, so the sign does not count. The
    // last bolt's base lies in neither wall, with x and y at 30 and walls 10 thick, so its
    // direction has to pick the face.
    const Case cases[] = {
        { f3dPoint(50, 50, 0), f3dPoint(0, s, s), { 1, 0, 0, 1, 0, 0 } },
        { f3dPoint(50, 0, 50), f3dPoint(0, 1, 0), { 0, 1, 0, 0, 1, 0 } },
        { f3dPoint(0, 50, 50), f3dPoint(-1, 0, 0), { 0, 0, 1, 0, 0, 1 } },
        { f3dPoint(30, 30, 60), f3dPoint(s, s, 0), { 0, 1, 0, 0, 1, 0 } },
    };
    for (const Case& c : cases) {
        CPlankPart* plate = MakeCorner();
        plate->showHoles = 1;
        AddPlankHole(plate, c.base, c.norm);
        CPlankSolidMaker maker;
        maker.CreatePlankSolid(plate);
        EXPECT_EQ(LoopCounts(plate->body, 6), c.loops) << c.base.x << " " << c.base.z;
        EXPECT_EQ(ClosedSolidProblems(*plate->body), "");
    }
}

TEST_F(PlankHole, HolesFollowTheShowSwitches)
{
    for (int own : { 0, 1 }) {
        for (int all : { 0, 1 }) {
            CPlankPart* plate = MakeFolded();
            plate->showHoles = own;
            // The fixture's destructor sets this switch back to 0, so it does not reach later
            // tests.
            sys.showAllHoles = all;
            AddPlankHole(plate, f3dPoint(50, 50, 0), f3dPoint(0, 0, 1));
            AddPlankHole(plate, f3dPoint(0, 50, 50), f3dPoint(1, 0, 0));
            AddPlankHole(plate, f3dPoint(20, 50, 0), f3dPoint(0, 0, -1));
            CPlankSolidMaker maker;
            maker.CreatePlankSolid(plate);
            // Either switch is enough. The plain channel has 3 bottom, 3 top and 16 side faces;
            // three holes of 12 walls raise the 22 to 58.
            const int holes = own || all ? 3 : 0;
            EXPECT_EQ(plate->body->faces.GetNodeNum(), 22 + 12 * holes) << own << all;
            EXPECT_EQ(ClosedSolidProblems(*plate->body), "") << own << all;
        }
    }
}

// Each failure is shown once; the plate keeps its partial body and its modified flag stays clear.
TEST_F(PlankHole, FailuresAreShownWithTheirTexts)
{
    struct Case {
        const char* what;
        int faces;
        std::vector<solidtest::PlankVertex> outline;
        const char* message;
    };
    const std::vector<solidtest::PlankVertex> square
        = { { -100, 0, 1 }, { 0, 0, 12 }, { 100, 0, 2 }, { 100, 100, 2 }, { 0, 100, 12 }, { -100, 100, 1 } };
    // Works on a copy, so each case differs from the valid outline in a single code. Vertices 1
    // and 4 are the bend vertices, 3 and 5 are corners of the flap and of the base.
    auto with = [&](size_t i, int code) {
        std::vector<solidtest::PlankVertex> v = square;
        v[i].code = code;
        return v;
    };
    const char* const badCode = "连接板顶点中发现了错误的面号标识,连接板实体创建失败";
    // A valid two-face outline uses 1 and 2 for the faces and 12 for the bend. Codes 3 and 13 are
    // good only with a third face, so they are refused here. Code 20 is refused too, but with a
    // message of its own.
    const Case cases[] = {
        { "no face", 0, square, "连接板面数为零或负数,数据错误,连接板实体生成失败" },
        { "negative", -1, square, "连接板面数为零或负数,数据错误,连接板实体生成失败" },
        { "four faces", 4, square, "系统不能生成多于三面的连接板,连接板实体生成失败" },
        { "no face 1", 2, { { -100, 0, 2 }, { 0, 0, 12 }, { 100, 0, 2 }, { 0, 100, 12 } },
            "未找到连接板第一面的拾取点,连接板实体创建失败" },
        { "no face 2", 2, { { -100, 0, 1 }, { 0, 0, 12 }, { 0, 100, 12 } },
            "未找到连接板第二面的拾取点,连接板实体创建失败" },
        { "code 0", 2, with(5, 0), badCode },
        { "code 5", 2, with(5, 5), badCode },
        { "code 10", 2, with(1, 10), badCode },
        { "code 11", 2, with(1, 11), badCode },
        { "code 14", 2, with(1, 14), badCode },
        { "face 3 of two", 2, with(3, 3), badCode },
        { "bend 13 of two", 2, with(4, 13), badCode },
        { "code 20", 2, with(1, 20), "节点板中包含不合理的面,数据错误!" },
        { "no bend vertex", 2,
            { { -100, 0, 1 }, { 0, 0, 1 }, { 100, 0, 2 }, { 100, 100, 2 }, { 0, 100, 2 }, { -100, 100, 1 } },
            "没有找到多面板第一根火曲线的火曲顶点,实体创建失败" },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        std::vector<solidtest::PlankVertex> outline = c.outline;
        // The bend line and its normal stay as MakeTwoFace sets them; only the face count and the
        // outline are replaced, so the failure comes from these.
        CPlankPart* plate = MakeTwoFace(true);
        plate->faceCount = c.faces;
        plate->vertexList.Empty();
        int id = 1;
        for (const solidtest::PlankVertex& v : outline)
            plate->vertexList.append(MakePlankVertex(v.x, v.y, 0, v.code, id++));
        CPlankSolidMaker maker;
        maker.CreatePlankSolid(plate);
        ASSERT_EQ(ui.Messages().size(), 1u) << c.what;
        EXPECT_EQ(ui.LastMessage(), c.message) << c.what;
        EXPECT_EQ(plate->isModified, 0) << c.what;
        ASSERT_NE(plate->body, nullptr);
        EXPECT_EQ(plate->body->faces.GetNodeNum(), 0) << c.what;
        // The failed body stays cached until the plate changes.
        maker.CreatePlankSolid(plate);
        // The first call left isModified at 0, so the second one does not build. Another attempt
        // would fail again and make this 2.
        EXPECT_EQ(ui.Messages().size(), 1u) << c.what;
    }
}

TEST_F(PlankHole, ThreeFaceFailures)
{
    struct Case {
        const char* what;
        std::vector<solidtest::PlankVertex> outline;
        bool folded;
        const char* message;
    };
    // Cases two and three give vertex (0, 100) code 1 instead of 13, which leaves the second bend
    // without its far vertex. In the last case a face 1 vertex stands between the last vertex of
    // face 3 and the first of face 2, so no outline edge leads straight from one to the other.
    const Case cases[] = {
        { "no face 3", { { 0, -100, 2 }, { 100, 0, 12 }, { 100, 100, 1 } }, false,
            "未找到连接板第三面的拾取点,连接板实体创建失败" },
        { "no bend to face 3",
            { { 0, -100, 2 }, { 100, -100, 2 }, { 100, 0, 12 }, { 100, 100, 1 }, { 0, 100, 1 },
                { -100, 100, 3 }, { -100, 0, 3 } },
            false, "没有找到多面板第二根火曲线的火曲顶点,实体创建失败" },
        { "folded without bend to face 3",
            { { 0, -100, 2 }, { 100, -100, 2 }, { 100, 0, 12 }, { 100, 100, 1 }, { 0, 100, 1 },
                { -100, 100, 3 } },
            true, "没有找到多面板第二根火曲线的火曲顶点,实体创建失败" },
        { "no cut",
            { { 100, -100, 2 }, { 100, 0, 12 }, { 100, 100, 1 }, { 0, 100, 13 }, { -100, 100, 3 },
                { -100, 0, 3 }, { -50, -50, 1 } },
            false, "没有找到三面连接板的被剪面,连接板实体创建失败" },
    };
    for (const Case& c : cases) {
        ui.ClearEvents();
        CPlankPart* plate = MakeCorner();
        // 5 is the value MakeFolded sets; the maker must report the missing bend for this design
        // as well.
        plate->designType = c.folded ? 5 : 0;
        plate->vertexList.Empty();
        int id = 1;
        for (const solidtest::PlankVertex& v : c.outline)
            plate->vertexList.append(MakePlankVertex(v.x, v.y, 0, v.code, id++));
        CPlankSolidMaker maker;
        maker.CreatePlankSolid(plate);
        ASSERT_EQ(ui.Messages().size(), 1u) << c.what;
        EXPECT_EQ(ui.LastMessage(), c.message) << c.what;
    }
}

// A bolt reference without its bolt fails the build only while holes are shown.
TEST_F(PlankHole, LostBoltOnlyMattersWithHoles)
{
    CPlankPart* plate = MakeTwoFace(true);
    plate->lsRefList->AppendEmpty();
    CPlankSolidMaker maker;
    maker.CreatePlankSolid(plate);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ClosedSolidProblems(*plate->body), "");

    plate->showHoles = 1;
    // Setting showHoles directly does not mark the plate as changed. Without this line the maker
    // would keep the body from the first call and never meet the empty reference.
    plate->isModified = 1;
    maker.CreatePlankSolid(plate);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "指针遭遇失败");
    // The good body of the first call had 14 faces; the failed rebuild must not leave them behind.
    EXPECT_EQ(plate->body->faces.GetNodeNum(), 0);
    EXPECT_EQ(plate->isModified, 0);
}
