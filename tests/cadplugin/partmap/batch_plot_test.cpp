// Batch plotting of the part-drawing grid through the host's -PLOT: the window of every cell, one
// file per cell written whole (PDF header, one page), and the prompts that end it early.
#include "plugin_fixture.h"
#include "example_model.h"

#include "cadhost/plot/plotter.h"
#include "cadplugin/partmap/part_map_grid.h"

#include <QImage>

#include <cstdlib>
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

// A short line in each of the first `cells` cells of the grid, inside the window 0,0 to 240,-160
// about the cell's origin.
void DrawInCells(cad::Database& db, int cells)
{
    for (int i = 0; i < cells; ++i) {
        const f3dPoint o = GetPartMapCellOrigin(i);
        auto line = std::make_unique<cad::Line>();
        line->start = { o.x + 100, o.y - 80, 0 };
        line->end = { o.x + 140, o.y - 80, 0 };
        db.AppendEntity(std::move(line));
    }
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
    DrawInCells(host.Db(), 6);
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
    // Rows of four: cell 4 begins the second row, cell 5 beside it (each cell holds a line).
    DrawInCells(host.Db(), 6);
    ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "240,-160", "6" }), 0);
    ASSERT_EQ(plotter.plots.size(), 6u) << host.Transcript();
    EXPECT_DOUBLE_EQ(plotter.plots[4].window.min.x, 0);
    EXPECT_DOUBLE_EQ(plotter.plots[4].window.max.y, -165);
    EXPECT_DOUBLE_EQ(plotter.plots[5].window.min.x, 250);
    EXPECT_DOUBLE_EQ(plotter.plots[5].window.min.y, -325);
    EXPECT_DOUBLE_EQ(plotter.plots[3].window.min.x, 750);
    g_sysSetPara.SetDefaults();
}

// A count of 0 or below plotted nothing without a word; 100 cells for a drawing of 6 parts wrote
// 100 files, 94 of empty cells; an empty drawing a file of nothing. Only the cells that hold a
// drawing are plotted, and the rest are named.
TEST(BatchPlotPartMap, OnlyCellsThatHoldADrawingArePlottedAndTheRestNamed)
{
    struct Case {
        int drawnCells;
        std::string count;
        size_t plots;
        const char* said; // empty: nothing
    };
    const Case cases[] = {
        { 3, "0", 0, "打印单元数0不是正数,没有打印" },
        { 3, "-2", 0, "打印单元数-2不是正数,没有打印" },
        { 3, "3", 3, "" },
        { 3, "8", 3, "第4至8个打印单元中没有图形,没有打印(打印了3个单元)" },
        { 0, "3", 0, "打印单元中没有图形,没有打印" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count + " of " + std::to_string(c.drawnCells));
        RecordingPlotter plotter;
        PluginHost host(true, plotter.Plotter());
        const auto folder = vektest::Home() / ("cells-" + std::to_string(&c - cases));
        std::filesystem::create_directories(folder);
        ASSERT_EQ(host.Run({ "SAVEAS", (folder / "grid.dxf").string() }), 0);
        DrawInCells(host.Db(), c.drawnCells);
        ASSERT_EQ(host.Run({ "BatchPlotPartMap", "0,0", "240,-160", c.count }), 0);
        EXPECT_EQ(plotter.plots.size(), c.plots) << host.Transcript();
        size_t pdfs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            pdfs += entry.path().extension() == ".pdf";
        EXPECT_EQ(pdfs, c.plots);
        if (*c.said)
            EXPECT_TRUE(host.Printed(c.said)) << host.Transcript();
        else
            EXPECT_FALSE(host.Printed("没有打印")) << host.Transcript();
    }
}

namespace {

// The corners the README gives for a whole cell ("the corners `a` and `b` hold a whole <what>").
std::pair<std::string, std::string> ReadmeCorners(const std::string& what)
{
    const std::string readme = ReadFile(std::filesystem::path(CADPLUGIN_SOURCE_DIR).parent_path() / "README.md");
    std::string flat;
    for (char c : readme)
        flat += c == '\n' ? ' ' : c;
    std::smatch found;
    const std::regex corners("`([-0-9.]+,[-0-9.]+)`\\s+and\\s+`([-0-9.]+,[-0-9.]+)`\\s+holds?\\s+a\\s+whole\\s+" + what);
    EXPECT_TRUE(std::regex_search(flat, found, corners)) << what;
    return found.empty() ? std::pair<std::string, std::string>() : std::make_pair(found[1].str(), found[2].str());
}

std::pair<double, double> Point(const std::string& text)
{
    const size_t comma = text.find(',');
    return { std::strtod(text.c_str(), nullptr), std::strtod(text.c_str() + comma + 1, nullptr) };
}

} // namespace

// The README's example corners clipped every cell: a card reaches 164 above its cell's origin.
// The corners it gives now plot the whole of the first cell: every entity of the cell lies inside
// the window plotted, and the picture of that window has nothing on its border.
TEST(BatchPlotPartMap, TheReadmesCornersHoldTheWholeFirstCard)
{
    WriteBuiltSupportTowerSys();
    const auto [upperLeft, lowerRight] = ReadmeCorners("card");
    ASSERT_FALSE(upperLeft.empty());
    const auto model = WriteNumberedExample("plot-cards.vek", 2, 0);
    const auto folder = vektest::Home() / "plot-cards";
    std::filesystem::create_directories(folder);
    const auto drawing = folder / "cards.dxf", png = folder / "cell.png";
    const auto script = vektest::Home() / "plot-cards.scr";
    std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\nJgCard=" << VEK_SUPPORT_SYS_DIR << "JgCard.dwg\nOK\nImportVek\n"
                          << model.string() << "\nPartMapGroupJg\nSAVEAS\n" << drawing.string() << "\nBatchPlotPartMap\n"
                          << upperLeft << "\n" << lowerRight << "\n1\n"
                          << "-PLOT\nn\nW\n" << upperLeft << "\n" << lowerRight << "\n" << png.string() << "\n\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    size_t pdfs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf") {
            ++pdfs;
            EXPECT_EQ(PdfPages(Bytes(entry.path())), 1);
        }
    EXPECT_EQ(pdfs, 1u) << run.output;
    // The first cell: the card above the origin, the second card's top 1 below it.
    const auto [x0, y1] = Point(upperLeft);
    const auto [x1, y0] = Point(lowerRight);
    size_t inCell = 0;
    for (const DrawnItem& item : DrawingGeometry(drawing)) {
        if (item.kind != "LINE" && item.kind != "CIRCLE" && item.kind != "MTEXT" && item.kind != "TEXT")
            continue;
        const double x = item.v[0], y = item.v[1];
        if (y < -0.5 || x > 250.5)
            continue; // another cell
        ++inCell;
        EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << item.kind << " " << x << "," << y;
        if (item.kind == "LINE") {
            EXPECT_TRUE(item.v[2] >= x0 && item.v[2] <= x1 && item.v[3] >= y0 && item.v[3] <= y1)
                << item.v[2] << "," << item.v[3];
        }
    }
    EXPECT_GT(inCell, 50u);
    // Nothing of the drawing touches the picture's border: no line was cut by the window.
    QImage picture(QString::fromStdString(png.string()));
    ASSERT_FALSE(picture.isNull()) << run.output;
    const QRgb paper = picture.pixel(0, 0);
    int inked = 0;
    for (int x = 0; x < picture.width(); ++x)
        inked += (picture.pixel(x, 0) != paper) + (picture.pixel(x, picture.height() - 1) != paper);
    for (int y = 0; y < picture.height(); ++y)
        inked += (picture.pixel(0, y) != paper) + (picture.pixel(picture.width() - 1, y) != paper);
    EXPECT_EQ(inked, 0);
}

// With the README's corners every empty cell beside a card took in half a unit of the card's
// border (a card is as wide as its cell): 8 angle cards plotted to 12 files, the four extra pages a
// sliver of a neighbour's border, and 6 plate cards to 10. A cell holds a drawing only where
// something reaches into its own area: one file for each card, the other cells named.
TEST(BatchPlotPartMap, OneFileForEachCardTheNeighboursBorderIsNoDrawing)
{
    WriteBuiltSupportTowerSys();
    const auto [upperLeft, lowerRight] = ReadmeCorners("card");
    ASSERT_FALSE(upperLeft.empty());
    struct Case {
        const char* name;
        int angles, plates;
        const char* command;
        const char* setting;
        const char* said;
    };
    const Case cases[] = {
        { "angles", 8, 0, "PartMapGroupJg", "JgCard=" "JgCard.dwg", "第9至12个打印单元中没有图形,没有打印(打印了8个单元)" },
        { "plates", 0, 6, "PartMapGroupPlank", "PlankCard=" "PlankCard.dwg", "第7至12个打印单元中没有图形,没有打印(打印了6个单元)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = WriteNumberedExample(std::string("plot-") + c.name + ".vek", c.angles, c.plates);
        const auto folder = vektest::Home() / (std::string("plot-") + c.name);
        std::filesystem::create_directories(folder);
        const auto drawing = folder / "cards.dxf";
        const std::string setting = c.setting;
        const auto equals = setting.find('=');
        const auto script = vektest::Home() / (std::string("plot-") + c.name + ".scr");
        std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\n" << setting.substr(0, equals + 1) << VEK_SUPPORT_SYS_DIR
                              << setting.substr(equals + 1) << "\nOK\nImportVek\n" << model.string() << "\n" << c.command
                              << "\nSAVEAS\n" << drawing.string() << "\nBatchPlotPartMap\n" << upperLeft << "\n" << lowerRight
                              << "\n12\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        // The cards drawn: one cell of the grid for each.
        size_t cards = 0;
        for (const DrawnItem& item : DrawingGeometry(drawing))
            cards += (item.kind == "TEXT" || item.kind == "MTEXT") && item.text.rfind(c.angles ? "J" : "P", 0) == 0
                     && item.text.size() == 2;
        EXPECT_GE(cards, size_t(c.angles + c.plates)) << run.output;
        size_t pdfs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".pdf") {
                ++pdfs;
                EXPECT_EQ(PdfPages(Bytes(entry.path())), 1);
            }
        EXPECT_EQ(pdfs, size_t(c.angles + c.plates)) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
}
