// Batch plotting of the part-drawing grid through the host's -PLOT: the window of every cell, one
// file per cell written whole (PDF header, one page), and the prompts that end it early.
#include "plugin_fixture.h"

#include "cadhost/plot/plotter.h"

#include <fstream>
#include <regex>
#include <set>

using namespace plugintest;

namespace {

struct PlottedWindow {
    cad::Extents window;
    std::filesystem::path file;
};

// The host's plotter, with every window and file it was asked for.
struct RecordingPlotter {
    std::vector<PlottedWindow> plots;
    cad::Plotter Plotter()
    {
        return [this](const cad::Database& db, const cad::Extents& window, const std::filesystem::path& file,
                      std::string* error) {
            plots.push_back({ window, file });
            return cad::PlotToFile(db, window, file, error);
        };
    }
};

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int PdfPages(const std::string& pdf)
{
    static const std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

} // namespace

TEST(BatchPlotPartMap, PlotsEveryCellOfTheGridIntoAFileOfItsOwn)
{
    RecordingPlotter plotter;
    PluginHost host(true, plotter.Plotter());
    const auto drawing = vektest::Home() / "cells" / "grid.dxf";
    std::filesystem::create_directories(drawing.parent_path());
    ASSERT_EQ(host.Run({ "PartMapGroupJg", "SAVEAS", drawing.string() }), 0);
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "240,-160", "6" }), 0);
    ASSERT_EQ(plotter.plots.size(), 6u) << host.Transcript();
    // Cells go down a column of four, then to the next column: cell 5 at (250, -165).
    const std::pair<double, double> offsets[] = { { 0, 0 }, { 0, -165 }, { 0, -330 }, { 0, -495 }, { 250, 0 }, { 250, -165 } };
    std::set<std::filesystem::path> files;
    for (size_t i = 0; i < 6; ++i) {
        const cad::Extents& w = plotter.plots[i].window;
        EXPECT_DOUBLE_EQ(w.min.x, offsets[i].first) << i;
        EXPECT_DOUBLE_EQ(w.max.x, 240 + offsets[i].first) << i;
        EXPECT_DOUBLE_EQ(w.max.y, offsets[i].second) << i;
        EXPECT_DOUBLE_EQ(w.min.y, -160 + offsets[i].second) << i;
        const std::filesystem::path& file = plotter.plots[i].file;
        files.insert(file);
        EXPECT_EQ(file.parent_path(), drawing.parent_path());
        const std::string pdf = Bytes(file);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << file;
        EXPECT_EQ(PdfPages(pdf), 1) << file;
    }
    EXPECT_EQ(files.size(), 6u);
    // Only whole plots are left in the folder: the drawing and the six files.
    size_t inFolder = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drawing.parent_path()))
        inFolder += entry.is_regular_file();
    EXPECT_EQ(inFolder, 7u);
    EXPECT_EQ(host.Ed().CommandEcho(), 0);
}

TEST(BatchPlotPartMap, RowLayoutAndEveryWayOfEndingBeforeAPlot)
{
    RecordingPlotter plotter;
    PluginHost host(true, plotter.Plotter());
    g_sysSetPara.CardLayoutBaseRow = 0;
    const auto drawing = vektest::Home() / "rows.dxf";
    ASSERT_EQ(host.Run({ "SAVEAS", drawing.string() }), 0);
    // Enter at each prompt, Esc, and a count of 0 plot nothing.
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "" }), 0);
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "^C" }), 0);
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "240,-160", "" }), 0);
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "240,-160", "0" }), 0);
    EXPECT_TRUE(plotter.plots.empty());
    EXPECT_TRUE(host.Printed("请选择第一个打印单元的左上角,<Enter退出>: "));
    EXPECT_TRUE(host.Printed("请选择需要打印的单元数,<Enter退出>: "));
    // Rows of four: cell 4 begins the second row, cell 5 beside it.
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "240,-160", "6" }), 0);
    ASSERT_EQ(plotter.plots.size(), 6u) << host.Transcript();
    EXPECT_DOUBLE_EQ(plotter.plots[4].window.min.x, 0);
    EXPECT_DOUBLE_EQ(plotter.plots[4].window.max.y, -165);
    EXPECT_DOUBLE_EQ(plotter.plots[5].window.min.x, 250);
    EXPECT_DOUBLE_EQ(plotter.plots[5].window.min.y, -325);
    EXPECT_DOUBLE_EQ(plotter.plots[3].window.min.x, 750);
    g_sysSetPara.SetDefaults();
}
