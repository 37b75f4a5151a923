// BPOLY around a point in a table grid and in a bent outline, and -PLOT to PDF and PNG with the
// answers the batch plot gives.
#include "host_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace cad;

namespace {

Extents BoxOf(const LwPolyline& poly)
{
    Extents box;
    for (const PolyVertex& v : poly.vertices)
        box.Add({ v.x, v.y, 0 });
    return box;
}

// A table of 3 × 2 cells, 50 wide and 10 high, drawn as its ruling lines.
void DrawTable(cadtest::Host& host)
{
    for (int row = 0; row <= 2; ++row)
        host.AddLine({ 0, 10.0 * row, 0 }, { 150, 10.0 * row, 0 });
    for (int col = 0; col <= 3; ++col)
        host.AddLine({ 50.0 * col, 0, 0 }, { 50.0 * col, 20, 0 });
}

TEST(Boundary, FindsTheCellOfATableGrid)
{
    cadtest::Host host;
    DrawTable(host);
    EXPECT_EQ(host.Ed().Command({ std::string("bpoly"), Point3 { 75, 15, 0 }, std::string("") }), RTNORM);
    auto* poly = host.Db().GetAs<LwPolyline>(host.Db().LastEntity());
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->closed);
    EXPECT_EQ(poly->vertices.size(), 4u);
    const Extents box = BoxOf(*poly);
    EXPECT_EQ(box.min, (Point3 { 50, 10, 0 }));
    EXPECT_EQ(box.max, (Point3 { 100, 20, 0 }));
    EXPECT_EQ(poly->layer, host.Db().Header().clayer);
    // Outside the table nothing is found and the command says so.
    const Handle last = host.Db().LastEntity();
    EXPECT_EQ(host.Ed().Command({ std::string("bpoly"), Point3 { 200, 15, 0 }, std::string("") }), RTERROR);
    EXPECT_EQ(host.Db().LastEntity(), last);
    EXPECT_TRUE(host.Printed("Valid boundary not found."));
}

TEST(Boundary, FollowsABentOutlineAndIgnoresFrozenLayers)
{
    cadtest::Host host;
    auto hidden = std::make_unique<LayerRecord>();
    hidden->name = "AXISLINE";
    hidden->frozen = true;
    host.Db().AddRecord(TableKind::Layer, std::move(hidden));
    // An L-shaped plate with a rounded corner (a quarter arc of radius 20 at (80, 40)).
    auto outline = std::make_unique<LwPolyline>();
    outline->vertices = { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 40, 0.41421356237309503 }, { 80, 60, 0 }, { 40, 60, 0 },
        { 40, 100, 0 }, { 0, 100, 0 } };
    outline->closed = true;
    host.Db().AppendEntity(std::move(outline));
    // A frozen axis line across the plate does not split it.
    host.AddLine({ 20, -10, 0 }, { 20, 110, 0 }, "AXISLINE");
    EXPECT_EQ(host.Ed().Command({ std::string("bpoly"), Point3 { 10, 10, 0 }, std::string("") }), RTNORM);
    auto* poly = host.Db().GetAs<LwPolyline>(host.Db().LastEntity());
    ASSERT_NE(poly, nullptr);
    const Extents box = BoxOf(*poly);
    EXPECT_NEAR(box.min.x, 0, 1e-9);
    EXPECT_NEAR(box.max.x, 100, 1e-9);
    EXPECT_NEAR(box.max.y, 100, 1e-9);
    EXPECT_GT(poly->vertices.size(), 8u); // the arc comes as chords
}

std::string Head(const std::filesystem::path& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

TEST(Plot, TheBatchPlotAnswersWriteTheWindowToAPdf)
{
    cadtest::Host host;
    DrawTable(host);
    auto text = std::make_unique<Text>();
    text->text = "件号 101";
    text->position = { 5, 3, 0 };
    host.Db().AppendEntity(std::move(text));
    const auto pdf = vektest::Home() / "cell1.pdf";
    std::vector<CommandArg> answers { std::string("-plot"), std::string("y") };
    for (int i = 0; i < 6; ++i)
        answers.push_back(std::string(""));
    answers.push_back(std::string("w"));
    answers.push_back(Point3 { 0, 20, 0 });
    answers.push_back(Point3 { 150, 0, 0 });
    for (int i = 0; i < 6; ++i)
        answers.push_back(std::string(""));
    answers.push_back(pdf.string()); // the file name; the last two keep their defaults
    answers.push_back(std::string(""));
    answers.push_back(std::string(""));
    EXPECT_EQ(host.Ed().Command({ std::string("CMDECHO"), 0 }), RTNORM);
    EXPECT_EQ(host.Ed().Command(answers), RTNORM);
    EXPECT_EQ(Head(pdf, 5), "%PDF-");
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);
}

TEST(Plot, APngOfTheExtentsAndARefusedFileKind)
{
    cadtest::Host host;
    DrawTable(host);
    const auto png = vektest::Home() / "table.png";
    EXPECT_EQ(host.Run({ "-PLOT", "n", "", png.string(), "" }), 0);
    EXPECT_EQ(Head(png, 8), "\x89PNG\r\n\x1a\n");
    const auto wrong = vektest::Home() / "table.bmp";
    host.Run({ "-PLOT", "n", "", wrong.string(), "" });
    EXPECT_TRUE(host.Printed("a plot is written as .pdf or .png"));
    EXPECT_FALSE(std::filesystem::exists(wrong));
}

} // namespace
