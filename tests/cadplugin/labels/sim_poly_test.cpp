// Similar polygons from the host's command line: a region of axis lines found by BPOLY, scaled by
// SCALE about the picked point, its vertices cleaned and its sides labelled with their true
// lengths, in the drawing or on a bend face.
#include "plugin_fixture.h"

#include "label_drawing.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/labels/label_commands.h"

#include <algorithm>
#include <cmath>

using namespace plugintest;

namespace {

struct SimPolyDrawing : ::testing::Test {
    SimPolyDrawing()
    {
        g_simPolyBendFace = 0;
        g_simPolyBendNorm = f3dPoint(0, 0, 0);
        LastFaceUcs.axis_x = f3dPoint(1, 0, 0);
        LastFaceUcs.axis_y = f3dPoint(0, 1, 0);
        LastFaceUcs.axis_z = f3dPoint(0, 0, 1);
        LastFaceUcs.origin = f3dPoint(0, 0, 0);
        // A 30 x 20 region of axis lines.
        SetCurLayer("AXISLINE");
        Line(0, 0, 30, 0);
        Line(30, 0, 30, 20);
        Line(30, 20, 0, 20);
        Line(0, 20, 0, 0);
        SetCurLayer("0");
    }
    ~SimPolyDrawing() override
    {
        LastFaceUcs = UCS_STRU {};
        g_sysSetPara.SetDefaults();
    }
    cad::Handle Line(double x1, double y1, double x2, double y2)
    {
        return NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(x1, y1), f3dPoint(x2, y2));
    }
    const cad::LwPolyline* Polygon()
    {
        const auto all = labeltest::Drawn<cad::LwPolyline>(host.Db());
        return all.empty() ? nullptr : all.back();
    }
    std::vector<const cad::Text*> Texts() { return labeltest::Drawn<cad::Text>(host.Db()); }
    std::vector<std::string> SortedTexts()
    {
        std::vector<std::string> out;
        for (const cad::Text* t : Texts())
            out.push_back(t->text);
        std::sort(out.begin(), out.end());
        return out;
    }
    PluginHost host;
};

} // namespace

TEST_F(SimPolyDrawing, TheRegionBecomesASimilarPolygonWhoseSidesCarryTheTrueLengths)
{
    // scale 20, polygon scale 0.3: the 30-unit side becomes 9 units labelled 600
    ASSERT_EQ(host.Run({ "DimSimPoly", "10,10", "" }), 0) << host.Transcript();
    const cad::LwPolyline* poly = Polygon();
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->closed);
    EXPECT_EQ(poly->layer, "SIMPOLY");
    ASSERT_EQ(poly->vertices.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const cad::PolyVertex& v : poly->vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(minX, 7, 1e-9);
    EXPECT_NEAR(maxX, 16, 1e-9);
    EXPECT_NEAR(minY, 7, 1e-9);
    EXPECT_NEAR(maxY, 13, 1e-9);
    EXPECT_EQ(SortedTexts(), (std::vector<std::string> { "400", "400", "600", "600" }));
    // each text stands 0.5 to the right of its side in vertex order, reading left to right
    for (size_t i = 0; i < poly->vertices.size(); ++i) {
        const cad::PolyVertex a = poly->vertices[i], b = poly->vertices[(i + 1) % poly->vertices.size()];
        const double angle = std::atan2(b.y - a.y, b.x - a.x);
        const cad::Point3 at { (a.x + b.x) / 2 + 0.5 * std::sin(angle), (a.y + b.y) / 2 - 0.5 * std::cos(angle), 0 };
        const cad::Text* text = Texts()[i];
        EXPECT_NEAR(text->position.x, at.x, 1e-9) << i;
        EXPECT_NEAR(text->position.y, at.y, 1e-9) << i;
        EXPECT_EQ(text->horizontalMode, 1);
        // from 90 degrees up to 270 the text is turned by 180 and stands on its point
        const double degrees = std::fmod(angle * 180 / M_PI + 360, 360);
        const bool turned = degrees >= 90 - 1e-9 && degrees < 270 - 1e-9;
        EXPECT_EQ(text->verticalMode, turned ? 1 : 3) << i;
        EXPECT_NEAR(text->rotation, turned ? degrees - 180 : degrees, 1e-9) << i;
        EXPECT_EQ(text->style, "TOWER_TXT");
        EXPECT_DOUBLE_EQ(text->height, g_sysSetPara.DimTextSize);
    }
    // the command ends with every layer thawed, SIMPOLY current and its undo group closed
    for (cad::Handle h : host.Db().Table(cad::TableKind::Layer))
        EXPECT_FALSE(host.Db().GetAs<cad::LayerRecord>(h)->frozen);
    EXPECT_EQ(host.Db().Header().clayer, "SIMPOLY");
    EXPECT_FALSE(host.Db().InUndoStep());
    ASSERT_TRUE(host.Db().UndoStep());
    EXPECT_EQ(Polygon(), nullptr);
}

TEST_F(SimPolyDrawing, OnABendFaceTheSidesAcrossTheBendLineAreStretched)
{
    // the bend face turned 60 degrees about the drawing's X axis: sides along X keep their
    // length, sides along Y are doubled
    ASSERT_EQ(host.Run({ "DimSimPolyCfg", "BendFace=1", "NormX=0", "NormY=-0.8660254037844386", "NormZ=0.5", "DrawUcs=1", "OK",
                  "OK" }),
        0) << host.Transcript();
    EXPECT_EQ(g_simPolyBendFace, 1);
    EXPECT_NEAR(CalSimPolyEdgeLen(f3dPoint(0, 0), f3dPoint(0, 6)), 12, 1e-9);
    EXPECT_NEAR(CalSimPolyEdgeLen(f3dPoint(0, 0), f3dPoint(9, 0)), 9, 1e-9);
    EXPECT_NEAR(CalSimPolyEdgeLen(f3dPoint(0, 0), f3dPoint(3, 4)), std::sqrt(9.0 + 64.0), 1e-9);
    ASSERT_EQ(host.Run({ "DimSimPoly", "10,10", "" }), 0) << host.Transcript();
    EXPECT_EQ(SortedTexts(), (std::vector<std::string> { "600", "600", "800", "800" }));
    // a normal along the drawing's Z axis measures as in the drawing
    g_simPolyBendNorm = f3dPoint(0, 0, 3);
    EXPECT_NEAR(CalSimPolyEdgeLen(f3dPoint(0, 0), f3dPoint(3, 4)), 5, 1e-9);
    // Cancel changes nothing
    ASSERT_EQ(host.Run({ "DimSimPolyCfg", "BendFace=0", "CANCEL" }), 0);
    EXPECT_EQ(g_simPolyBendFace, 1);
}

TEST_F(SimPolyDrawing, LabelsOverOtherEntitiesLetTheUserDragThePolygonWithItsTexts)
{
    Line(0, 6, 30, 6); // on layer 0: no part of the region, but under the bottom label
    ASSERT_EQ(host.Run({ "DimSimPoly", "10,10", "20,30", "" }), 0) << host.Transcript();
    EXPECT_TRUE(host.Printed("请选择一个合适的相似形标注位置:"));
    const cad::LwPolyline* poly = Polygon();
    ASSERT_NE(poly, nullptr);
    double minX = 1e9, minY = 1e9;
    for (const cad::PolyVertex& v : poly->vertices)
        minX = std::min(minX, v.x), minY = std::min(minY, v.y);
    EXPECT_NEAR(minX, 17, 1e-9); // moved by (10, 20) with its texts
    EXPECT_NEAR(minY, 27, 1e-9);
    for (const cad::Text* t : Texts())
        EXPECT_GT(t->position.y, 20);
}

TEST_F(SimPolyDrawing, EnterAtOnceDrawsNothingAndAPointOutsideEveryRegionAsksAgain)
{
    ASSERT_EQ(host.Run({ "DimSimPoly", "" }), 0);
    EXPECT_EQ(Polygon(), nullptr);
    EXPECT_EQ(host.Db().Header().clayer, "SIMPOLY");
    for (cad::Handle h : host.Db().Table(cad::TableKind::Layer))
        EXPECT_FALSE(host.Db().GetAs<cad::LayerRecord>(h)->frozen);
    ASSERT_EQ(host.Run({ "DimSimPoly", "100,100", "10,10", "" }), 0);
    EXPECT_EQ(host.CountPrinted("请点相似形区域内任一点"), 4);
    EXPECT_NE(Polygon(), nullptr);
    EXPECT_FALSE(host.Db().InUndoStep());
}

TEST_F(SimPolyDrawing, AfterAPointInNoRegionTheNextRegionIsStillBoundedByAxisLinesOnly)
{
    // A line on layer 0 across the region (an outline of a part, say). A first point in no region
    // made the command ask again with every layer thawed, and the next point's region was closed
    // by that line: 20 x 20, labelled 400 all round.
    Line(20, -5, 20, 25);
    ASSERT_EQ(host.Run({ "DimSimPoly", "100,100", "10,10", "" }), 0) << host.Transcript();
    const cad::LwPolyline* poly = Polygon();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->vertices.size(), 4u);
    EXPECT_EQ(SortedTexts(), (std::vector<std::string> { "400", "400", "600", "600" }));
    EXPECT_EQ(host.Db().Header().clayer, "SIMPOLY");
    for (cad::Handle h : host.Db().Table(cad::TableKind::Layer))
        EXPECT_FALSE(host.Db().GetAs<cad::LayerRecord>(h)->frozen);
}

TEST_F(SimPolyDrawing, ARegionTooSmallToKeepThreeCornersIsNotLabelled)
{
    // Slivers where axis lines cross just beside each other: reduced by 0.3, a triangle of sides
    // 0.1 keeps one corner (a dot was left on the drawing, unlabelled) and one with a side of 0.1
    // keeps two (a line was left, labelled twice). Neither is drawn; the command asks again and
    // labels the next region.
    SetCurLayer("AXISLINE");
    Line(100, 0, 100.1, 0);
    Line(100.1, 0, 100, 0.1);
    Line(100, 0.1, 100, 0);
    Line(200, 0, 203, 0);
    Line(203, 0, 200, 0.1);
    Line(200, 0.1, 200, 0);
    SetCurLayer("0");
    ASSERT_EQ(host.Run({ "DimSimPoly", "100.02,0.02", "200.5,0.02", "10,10", "" }), 0) << host.Transcript();
    EXPECT_EQ(host.CountPrinted("相似形区域太小"), 2) << host.Transcript();
    const auto polygons = labeltest::Drawn<cad::LwPolyline>(host.Db());
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->vertices.size(), 4u);
    EXPECT_EQ(SortedTexts(), (std::vector<std::string> { "400", "400", "600", "600" }));
    EXPECT_FALSE(host.Db().InUndoStep());
}

TEST_F(SimPolyDrawing, APolygonScaleOfZeroIsRefused)
{
    // Mend: the lengths are divided by the polygon scale, and SCALE takes no factor of 0.
    g_sysSetPara.SimTriScale = 0;
    ASSERT_EQ(host.Run({ "DimSimPoly" }), 0);
    EXPECT_TRUE(host.Printed("相似形比例必须大于0")) << host.Transcript();
    EXPECT_EQ(Polygon(), nullptr);
    EXPECT_FALSE(host.Db().InUndoStep());
}

TEST(SimPolyVertices, StraightRunsAndShortSidesAreCleaned)
{
    g_simPolyBendFace = 0;
    using Points = std::vector<f3dPoint>;
    struct Case {
        const char* what;
        Points in, out;
    };
    const Case cases[] = {
        { "a square stays", { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(9, 6), f3dPoint(0, 6) },
            { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(9, 6), f3dPoint(0, 6) } },
        { "the middle of three in a line goes", { f3dPoint(0, 0), f3dPoint(4, 0), f3dPoint(9, 0), f3dPoint(9, 6), f3dPoint(0, 6) },
            { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(9, 6), f3dPoint(0, 6) } },
        { "a side shorter than 0.05 loses its end", { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(9, 0.03), f3dPoint(0, 6) },
            { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(0, 6) } },
        // A region's corner beside a tiny side (where two axis lines cross just off the corner)
        // was taken out with the tiny side: the side after it, going on in the tiny side's
        // direction, replaced the corner, and the polygon lost a side.
        { "a side after a dropped short one keeps the corner before it",
            { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(9, 0.03), f3dPoint(9, 6), f3dPoint(0, 6) },
            { f3dPoint(0, 0), f3dPoint(9, 0), f3dPoint(9, 6), f3dPoint(0, 6) } },
        { "the closing side is not cleaned", { f3dPoint(0, 0), f3dPoint(0, 6), f3dPoint(9, 0), f3dPoint(4, 0) },
            { f3dPoint(0, 0), f3dPoint(0, 6), f3dPoint(9, 0), f3dPoint(4, 0) } },
    };
    for (const Case& c : cases) {
        const Points out = CleanSimPolyVertices(c.in);
        ASSERT_EQ(out.size(), c.out.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], c.out[i]) << c.what << " " << i;
    }
}
