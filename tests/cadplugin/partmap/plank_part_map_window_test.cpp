// The plate drawings as a user reaches them: PartMapGroupPlank typed in the host's window with
// its options answered in their form, and the cadhost program drawing the plates of a script,
// its drawing read back by ezdxf.
#include "plugin_fixture.h"
#include "window/host_window_fixture.h"

#include "model/file/towerfile.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "platform/archive.h"
#include "platform/process.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>

#include <cstring>
#include <fstream>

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
    bent->huoQuLine[0] = f3dLine(f3dPoint(-50, 0, 0), f3dPoint(50, 0, 0));
    bent->huoQuLine[0].feature = 10;
    bent->huoQuNorm[0] = f3dPoint(0, -1, 0);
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
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        titles.push_back(dialog->windowTitle());
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(QString::fromStdString(model.string()));
            dialog->accept();
        } else if (auto* guige = dialog->findChild<QCheckBox*>("Guige")) {
            EXPECT_TRUE(guige->isChecked());
            guige->click();
            dialog->findChild<QPushButton*>("IDOK")->click();
        } else {
            dialog->accept();
        }
    });
    answer.start(20);
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    host.Drive({
        [&](const std::string&) { host.Type("ImportVek"); },
        [&](const std::string&) { host.Type("PartMapGroupPlank"); },
    });
    answer.stop();
    EXPECT_TRUE(std::find(titles.begin(), titles.end(), QStringLiteral("板大样图明细输出")) != titles.end());
    size_t plateTitles = 0, sizes = 0;
    for (const cad::Text* t : host.All<cad::Text>()) {
        plateTitles += t->text.find("单重:") != std::string::npos;
        sizes += t->text.find("(mm)") != std::string::npos;
    }
    EXPECT_EQ(plateTitles, 23u); // the example's 22 plates and the bent one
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
    EXPECT_EQ(titles, 23u); // the example's 22 plates and the bent one
    EXPECT_NE(listing.find("  B1*1  Q235 -8 100*100(mm) "), std::string::npos) << listing.substr(0, 2000);
}
