// The part-drawing commands as a user reaches them: in the host's window (the model file chosen in
// its file dialog, the part number typed into the dialog's form, the drawing placed and the cells
// plotted with clicks), and in the cadhost program run by a script, its drawing read back by ezdxf.
#include "modal_windows.h"
#include "plugin_fixture.h"
#include "partmap/bent_tower.h"
#include "window/host_window_fixture.h"

#include "model/file/towerfile.h"
#include "platform/archive.h"
#include "platform/process.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

using namespace plugintest;

namespace {

const auto* const g_partMapWidgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

// A model file of tower type T1 with the bent angle 105, bent 15 degrees about its X leg.
std::filesystem::path WriteBentModel(const char* name)
{
    PluginTower().Empty();
    std::strcpy(PluginTower().m_sTaType, "T1");
    benttest::AddBentAngle("105", 63, 5, 2000, 2500, 1, 15);
    CArchive ar(CArchive::store);
    SaveTowerFile(ar, PluginTower(), "Vekora", "2.71.1.6");
    const std::vector<uint8_t> bytes = ar.TakeBytes();
    const auto path = vektest::Home() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    PluginTower().Empty();
    PluginTower().m_sTaType[0] = 0;
    return path;
}

std::vector<std::filesystem::path> PdfsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path());
    return pdfs;
}

std::string Head(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(5, '\0');
    in.read(bytes.data(), 5);
    return bytes;
}

} // namespace

TEST(PartMapWindow, OnePartIsTypedIntoItsDialogPlacedWithAClickAndTheCellsPlotted)
{
    WriteDefaultTowerSys();
    const auto model = WriteBentModel("bent-window.vek");
    const auto folder = vektest::Home() / "window-plots";
    std::filesystem::create_directories(folder);
    // The user answers the windows that open: the file dialog, the part number's form, messages.
    std::vector<QString> titles;
    auto answer = std::make_unique<vektest::EveryModalAnswered>([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        titles.push_back(dialog->windowTitle());
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            vektest::ChooseInFileDialog(files, model);
        } else if (auto* partNo = dialog->findChild<QLineEdit*>("PartNo")) {
            partNo->setText("105");
            dialog->findChild<QPushButton*>("IDOK")->click();
        } else {
            dialog->accept();
        }
    });
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    cad::Point3 placedAt {};
    host.Drive({
        [&](const std::string&) { host.Type("ImportVek"); },
        [&](const std::string&) { host.Type("PartMapOneByOne"); },
        [&](const std::string& prompt) {
            EXPECT_NE(prompt.find("请点取构件图的插入点"), std::string::npos) << prompt;
            placedAt = { 300, 200, 0 };
            host.Click(placedAt);
        },
        [&](const std::string&) { host.Type("SAVEAS"); },
        [&](const std::string&) { host.Type((folder / "placed.dxf").string()); },
        [&](const std::string&) { host.Type("BatchPlotPartMap"); },
        // the first cell about the placed part (its title 32.6 below the click); the second one
        // 165 lower still holds the title
        [&](const std::string&) { host.Click({ 250, 400, 0 }); },
        [&](const std::string&) { host.Click({ 700, 100, 0 }); },
        [&](const std::string&) { host.Type("2"); },
    });
    answer.reset();
    EXPECT_TRUE(std::find(titles.begin(), titles.end(), QStringLiteral("输入构件编号")) != titles.end());
    // The title stood 32.6 below the origin before the drawing was dragged to the click.
    const cad::Text* title = nullptr;
    for (const cad::Text* t : host.All<cad::Text>())
        if (t->text.find("需要制弯") != std::string::npos)
            title = t;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "塔型-T1 件号. 105* 1  Q345L63X5 长度=4500 mm 需要制弯"); // the grade as PartBOM gives it
    EXPECT_NEAR(title->position.x, placedAt.x, 5);
    EXPECT_NEAR(title->position.y, placedAt.y - 32.6, 5);
    const auto pdfs = PdfsIn(folder);
    ASSERT_EQ(pdfs.size(), 2u);
    for (const auto& pdf : pdfs)
        EXPECT_EQ(Head(pdf), "%PDF-") << pdf;
}

TEST(PartMapScript, TheCadhostProgramDrawsTheBentAngleAndEzdxfReadsItBack)
{
    WriteDefaultTowerSys();
    const auto model = WriteBentModel("bent-script.vek");
    const auto saved = vektest::Home() / "bent.dxf";
    const auto script = vektest::Home() / "bent.scr";
    std::ofstream(script) << "ImportVek\n" << model.string() << "\nPartMapGroupJg\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const StartResult run = RunHostScript(script);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output.find("未能绘制"), std::string::npos) << run.output;
    const std::string listing = EzdxfListing(saved);
    EXPECT_EQ(listing.rfind("errors 0\n", 0), 0u) << listing;
    for (const char* text : { "text 塔型-T1 件号. 105* 1  Q345L63X5 长度=4500 mm 需要制弯\n", "text X肢内曲15.0度\n" })
        EXPECT_NE(listing.find(text), std::string::npos) << text << listing;
    EXPECT_NE(listing.find(" HUOQULINE\n"), std::string::npos) << listing;
}
