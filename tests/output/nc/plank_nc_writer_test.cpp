// The plate drilling file, line by line as the machine reads it: frame along the longest edge,
// tools, bolts, marking point, outline.
#include "nc_fixture.h"

#include "output/nc/plank_nc_writer.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace nctest;

std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

TEST(PlankNcWriter, ARectangleWithThreeBoltsOfTwoSizes)
{
    NcTower t;
    CPlankPart* plate = t.Plate("P1", 8, { { 0, 0, 0 }, { 300, 0, 0 }, { 300, 200, 0 }, { 0, 200, 0 } });
    t.PlateBolt(plate, 50, 50, 20);
    t.PlateBolt(plate, 150, 100, 16);
    t.PlateBolt(plate, 250, 150, 20);
    CScriptedUI ui;
    CPlankNcWriter w;
    const std::filesystem::path base = vektest::Home() / "P1";
    ASSERT_EQ(w.WritePbjFile(plate, base), 1);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(vektest::Home() / "P1.pbj", bytes));
    EXPECT_EQ(bytes, Crlf({ "P: 8", "T1: \"P1\"", "T2: 21.5", "T3: 17.5", "T4: 0.0", "T2", "X50 Y50", "T3", "X150 Y100",
                            "T2", "X250 Y150", "MK", "X30 Y15", "M30", "X0 Y0", "X300 Y0", "X300 Y200", "X0 Y200",
                            "END" }));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(PlankNcWriter, TheFrameRunsAlongTheFirstLongestEdgeAndLeavesNoVertexLeftOfIt)
{
    NcTower t;
    // The first and third edges are both 300 long: the first sets the frame; the last vertex lies
    // 50 left of the first, so the origin moves there.
    CPlankPart* plate = t.Plate("P2", 10, { { 0, 0, 0 }, { 300, 0, 0 }, { 250, 100, 0 }, { -50, 100, 0 } });
    CPlankNcWriter w;
    std::string bytes;
    ASSERT_TRUE(w.RenderPbj(*plate, bytes));
    EXPECT_EQ(bytes, Crlf({ "P: 10", "T1: \"P2\"", "T2: 0.0", "T3: 0.0", "T4: 0.0", "MK", "X80 Y15", "M30", "X50 Y0",
                            "X350 Y0", "X300 Y100", "X0 Y100", "END" }));

    // A longest edge that runs up the y axis: machine x along world y, machine y along world -x.
    CPlankPart* tall = t.Plate("P3", 6, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 200, 0 }, { 0, 200, 0 } });
    t.PlateBolt(tall, 50, 20, 24);
    ASSERT_TRUE(w.RenderPbj(*tall, bytes));
    EXPECT_EQ(bytes, Crlf({ "P: 6", "T1: \"P3\"", "T2: 25.5", "T3: 0.0", "T4: 0.0", "T2", "X20 Y50", "MK", "X30 Y115",
                            "M30", "X0 Y100", "X0 Y0", "X200 Y0", "X200 Y100", "END" }));
}

TEST(PlankNcWriter, MoreThanThreeHoleSizesWriteNoFile)
{
    NcTower t;
    CPlankPart* plate = t.Plate("P4", 8, { { 0, 0, 0 }, { 300, 0, 0 }, { 300, 200, 0 } });
    for (int d : { 12, 16, 20, 24 })
        t.PlateBolt(plate, d * 5, 20, d);
    CScriptedUI ui;
    CPlankNcWriter w;
    EXPECT_EQ(w.WritePbjFile(plate, vektest::Home() / "P4"), 0);
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "P4.pbj")) << "no partial file";
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "同一板中出现了三种以上的螺栓孔径,此数据控机床暂无法处理!");
}

TEST(PlankNcWriter, PlatesWithoutAnOutlineOrBoltsHaveNoFile)
{
    NcTower t;
    CPlankPart* line = t.Plate("P5", 8, { { 0, 0, 0 }, { 300, 0, 0 } });
    CPlankNcWriter w;
    std::string error;
    EXPECT_EQ(w.WritePbjFile(line, vektest::Home() / "P5", &error), 0);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(w.WritePbjFile(nullptr, vektest::Home() / "P5"), 0);
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "P5.pbj"));

    CPlankPart* lost = t.Plate("P6", 8, { { 0, 0, 0 }, { 300, 0, 0 }, { 300, 200, 0 } });
    lost->lsRefList->AppendEmpty();
    EXPECT_THROW(w.WritePbjFile(lost, vektest::Home() / "P6"), CPtrException);
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "P6.pbj"));
}

} // namespace
