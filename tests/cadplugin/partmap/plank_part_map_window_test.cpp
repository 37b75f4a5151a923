// The plate drawings as a user reaches them: PartMapGroupPlank typed in the host's window with
// its options answered in their form, and the cadhost program drawing the plates of a script,
// its drawing read back by ezdxf.
#include "modal_windows.h"
#include "plugin_fixture.h"
#include "example_model.h"
#include "window/host_window_fixture.h"

#include "model/file/towerfile.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"
#include "platform/archive.h"
#include "platform/process.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <map>

using namespace plugintest;

namespace {

const auto* const g_plankWidgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

// The example tower with its plates numbered in segment 1, and a plate bent once at a right angle.
std::filesystem::path WritePlateModel(const char* name)
{
    PluginTower().Empty();
    CArchive in(ReadModelFileBytes(Example("tower-with-feet.vek")));
    LoadTowerFile(in, PluginTower(), "Vekora", "65535.65535.65535.65535");
    // A node's segment number is its plates' when the file is read.
    for (CNode& node : PluginTower().Node)
        node.linkRec.segNo = 1;
    for (CPlankPart& plate : PluginTower().Plank) {
        plate.segNo = 1;
        std::snprintf(plate.partNo, sizeof plate.partNo, "P%X", plate.handle);
    }
    CPlankPart* bent = PluginTower().Plank.Add(true);
    std::strcpy(bent->partNo, "B1");
    bent->segNo = 1;
    bent->faceCount = 2;
    bent->ucs.axis_x = f3dPoint(1, 0, 0);
    bent->ucs.axis_y = f3dPoint(0, 1, 0);
    bent->ucs.axis_z = f3dPoint(0, 0, 1);
    for (auto [x, y, face] : { std::tuple { -50.0, -50.0, 1 }, { 50.0, -50.0, 1 }, { 50.0, 0.0, 12 }, { 50.0, 50.0, 2 },
                               { -50.0, 50.0, 2 }, { -50.0, 0.0, 12 } })
        bent->vertexList.append(x, y, 0)->feature = face;
    bent->EditBends().huoQuLine[0] = f3dLine(f3dPoint(-50, 0, 0), f3dPoint(50, 0, 0));
    bent->EditBends().huoQuLine[0].feature = 10;
    bent->EditBends().huoQuNorm[0] = f3dPoint(0, -1, 0);
    CArchive ar(CArchive::store);
    SaveTowerFile(ar, PluginTower(), "Vekora", "2.71.1.6");
    const std::vector<uint8_t> bytes = ar.TakeBytes();
    const auto path = vektest::Home() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    PluginTower().Empty();
    return path;
}

} // namespace

TEST(PlankPartMapWindow, TheGroupCommandAsksItsOptionsInTheirFormOverTheHost)
{
    WriteDefaultTowerSys();
    const auto model = WritePlateModel("plates-window.vek");
    std::vector<QString> titles;
    auto answer = std::make_unique<vektest::EveryModalAnswered>([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        titles.push_back(dialog->windowTitle());
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            vektest::ChooseInFileDialog(files, model);
        } else if (auto* guige = dialog->findChild<QCheckBox*>("Guige")) {
            EXPECT_TRUE(guige->isChecked());
            guige->click();
            dialog->findChild<QPushButton*>("IDOK")->click();
        } else {
            dialog->accept();
        }
    });
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    host.Drive({
        [&](const std::string&) { host.Type("ImportVek"); },
        [&](const std::string&) { host.Type("PartMapGroupPlank"); },
    });
    answer.reset();
    EXPECT_TRUE(std::find(titles.begin(), titles.end(), QStringLiteral("板大样图明细输出")) != titles.end());
    size_t plateTitles = 0, sizes = 0;
    for (const cad::Text* t : host.All<cad::Text>()) {
        plateTitles += t->text.find("单重:") != std::string::npos;
        sizes += t->text.find("(mm)") != std::string::npos;
    }
    EXPECT_EQ(plateTitles, 25u); // the example's 24 plates and the bent one
    EXPECT_EQ(sizes, 0u);
    EXPECT_FALSE(host.Printed("未能绘制"));
}

TEST(PlankPartMapScript, TheCadhostProgramDrawsThePlatesAndEzdxfReadsThemBack)
{
    WriteDefaultTowerSys();
    const auto model = WritePlateModel("plates-script.vek");
    const auto saved = vektest::Home() / "plates.dxf";
    const auto script = vektest::Home() / "plates.scr";
    std::ofstream(script) << "ImportVek\n" << model.string() << "\nPartMapGroupPlank\nOK\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing.substr(0, 2000);
    EXPECT_NE(listing.find("text 外曲90.0°\n"), std::string::npos) << listing.substr(0, 2000);
    EXPECT_NE(listing.find(" HUOQULINE\n"), std::string::npos);
    EXPECT_NE(listing.find(" DASHLINE\n"), std::string::npos); // the bend zone of radius 10
    size_t titles = 0;
    for (size_t at = listing.find("单重:"); at != std::string::npos; at = listing.find("单重:", at + 1))
        ++titles;
    EXPECT_EQ(titles, 25u); // the example's 24 plates and the bent one
    EXPECT_NE(listing.find("  B1*1  Q235 -8 外接矩形100*100(mm) "), std::string::npos) << listing.substr(0, 2000);
}

// A plate's title gave "211*401(mm)" beside drawn sizes of 335 and 401: the title's sizes are
// the plate's smallest enclosing rectangle, as the tables count them, turned against the drawing.
// Every title names them as that rectangle, with the sizes the tables give.
TEST(PlankPartMapScript, TheTitleNamesItsSizesAsTheEnclosingRectangles)
{
    WriteDefaultTowerSys();
    const auto model = WritePlateModel("plates-rectangle.vek");
    std::map<std::string, std::string> expected; // part number: "外接矩形W*L(mm)" by the tables' rule
    {
        CArchive in(ReadModelFileBytes(model.string()));
        LoadTowerFile(in, PluginTower(), "Vekora", "65535.65535.65535.65535");
        for (CPlankPart& plate : PluginTower().Plank) {
            const CPartSize size = PlateSize(plate);
            expected[plate.partNo] = FormatText("外接矩形%.0f*%.0f(mm)", size.width, size.length).Str();
        }
        PluginTower().Empty();
    }
    const auto saved = vektest::Home() / "plates-rectangle.dxf";
    const auto script = vektest::Home() / "plates-rectangle.scr";
    std::ofstream(script) << "ImportVek\n" << model.string() << "\nPartMapGroupPlank\nOK\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    ASSERT_TRUE(RunHostScript(script).started);
    size_t titles = 0;
    for (const DrawnItem& item : DrawingGeometry(saved)) {
        if (item.kind != "TEXT" || item.text.find("单重:") == std::string::npos)
            continue;
        ++titles;
        std::istringstream words(item.text);
        std::string partNo;
        words >> partNo;
        partNo = partNo.substr(0, partNo.find('*'));
        ASSERT_EQ(expected.count(partNo), 1u) << item.text;
        EXPECT_NE(item.text.find(" " + expected[partNo] + " "), std::string::npos) << item.text;
    }
    EXPECT_EQ(titles, 25u); // the example's 24 plates and the bent one
}

namespace {

struct TextBox {
    double x0, y0, x1, y1;
    std::string text;
};

// The texts of a drawing as boxes: texts and multi-line texts as read, a dimension's text
// estimated about its middle (a character 0.7 of the dimension text height wide), turned with its
// line.
std::vector<TextBox> TextBoxes(const std::vector<DrawnItem>& drawn, double dimTextHeight)
{
    std::vector<TextBox> boxes;
    for (const DrawnItem& item : drawn) {
        if (item.kind == "TEXT" || item.kind == "MTEXT")
            boxes.push_back({ item.v[3], item.v[4], item.v[5], item.v[6], item.text });
        else if (item.kind == "DIM") {
            const double w = 0.7 * dimTextHeight * double(item.text.size()) / 2, h = dimTextHeight / 2;
            const bool upright = std::fabs(std::fmod(item.v[8], 180.0) - 90) < 1;
            const double hx = upright ? h : w, hy = upright ? w : h;
            boxes.push_back({ item.v[6] - hx, item.v[7] - hy, item.v[6] + hx, item.v[7] + hy, item.text });
        }
    }
    return boxes;
}

bool Collide(const TextBox& a, const TextBox& b)
{
    constexpr double touch = 0.05;
    return a.x0 + touch < b.x1 && b.x0 + touch < a.x1 && a.y0 + touch < b.y1 && b.y0 + touch < a.y1;
}

} // namespace

// With the shipped settings a plate drawing had its outline and holes and no size at all; with
// the outline sizes switched on, an edge's size and the overall size shared one line and their
// texts ran into each other. Now the shipped settings give the sizes, each row of dimensions
// holds stretches that do not overlap, and no two texts collide.
TEST(PlankPartMapScript, ShippedSettingsDrawPlatesWithTheirSizesAndNoCollidingTexts)
{
    WriteBuiltSupportTowerSys();
    const auto model = WriteNumberedExample("plates-shipped.vek", 0, 3);
    const std::filesystem::path folder = DRAWING_PNG_DIR;
    std::filesystem::create_directories(folder);
    const auto saved = vektest::Home() / "plates-shipped.dxf";
    const auto script = vektest::Home() / "plates-shipped.scr";
    std::ofstream(script) << "ImportVek\n" << model.string() << "\nPartMapGroupPlank\nOK\nSAVEAS\n" << saved.string() << "\n"
                          << PlotWindowLines("-125,-100", "250,165", folder / "plate.png") << "QUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
    const CSysSetPara shipped;
    const auto drawn = DrawingGeometry(saved);
    // Three plates, one a cell down the first column.
    for (int cell = 0; cell < 3; ++cell) {
        const double top = -cell * shipped.RowHigh + shipped.RowHigh / 2, bottom = top - shipped.RowHigh;
        std::vector<DrawnItem> dims, inCell;
        for (const DrawnItem& item : drawn) {
            const double y = item.kind == "DIM" ? item.v[7] : item.v.size() > 1 ? item.v[1] : 0;
            if (y <= top && y > bottom && item.v[0] < shipped.nColumnWidth) {
                inCell.push_back(item);
                if (item.kind == "DIM")
                    dims.push_back(item);
            }
        }
        EXPECT_GE(dims.size(), 2u) << "cell " << cell; // at least the width and the height
        // Dimensions on one line measure stretches that do not overlap.
        for (size_t i = 0; i < dims.size(); ++i)
            for (size_t j = i + 1; j < dims.size(); ++j) {
                const DrawnItem &a = dims[i], &b = dims[j];
                if (std::fabs(a.v[8] - b.v[8]) > 1e-6)
                    continue;
                const bool vertical = std::fabs(std::fmod(a.v[8], 180.0) - 90) < 1;
                const int along = vertical ? 1 : 0, across = vertical ? 0 : 1;
                if (std::fabs(a.v[4 + across] - b.v[4 + across]) > 0.01)
                    continue;
                const double a0 = std::min(a.v[along], a.v[2 + along]), a1 = std::max(a.v[along], a.v[2 + along]);
                const double b0 = std::min(b.v[along], b.v[2 + along]), b1 = std::max(b.v[along], b.v[2 + along]);
                EXPECT_FALSE(a0 < b1 - 0.01 && b0 < a1 - 0.01) << "cell " << cell << ": " << a.text << " and " << b.text;
            }
        const auto boxes = TextBoxes(inCell, shipped.DimTextSize);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Collide(boxes[i], boxes[j])) << "cell " << cell << ": " << boxes[i].text << " and " << boxes[j].text;
    }
    EXPECT_GT(std::filesystem::exists(folder / "plate.png") ? std::filesystem::file_size(folder / "plate.png") : 0, 1000u);
}
