// In the host's window the plug-in's dialogs open as their Qt forms: every dialog a built command
// runs shows as a modal window over the host when the command is typed, and every dialog record of
// the plug-in's sources has its form registered, so a new dialog without one fails here instead of
// in a user's hands.
#include "modal_windows.h"
#include "plugin_fixture.h"
#include "source_files.h"
#include "window/host_window_fixture.h"

#include "cadplugin/forms/mapzun_forms.h"
#include "cadplugin/model/import_vek.h"
#include "model/file/towerfile.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <fstream>
#include <regex>
#include <set>

namespace {

const auto* const g_widgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

// A window that showed: its title, the widget it was shown over, and the command running then.
struct Shown {
    QString title;
    QWidget* parent = nullptr;
    std::string command;
};

// The user of the tests: picks the model file in the file dialog, takes every message, and closes
// every other dialog with Cancel once it has been seen.
class Answerer {
public:
    explicit Answerer(std::filesystem::path model)
        : m_model(std::move(model))
    {
    }
    std::vector<Shown> shown;
    std::string command;

private:
    void Answer(QWidget* window)
    {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        shown.push_back({ dialog->windowTitle(), dialog->parentWidget(), command });
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            vektest::ChooseInFileDialog(files, m_model);
        } else if (qobject_cast<QMessageBox*>(dialog)) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    }
    std::filesystem::path m_model;
    vektest::EveryModalAnswered m_answers { [this](QWidget* window) { Answer(window); } };
};

// A model file of one module whose front face in segment 1 is two legs: enough for every dialog
// of the face, segment and table commands to open.
std::filesystem::path WriteFaceModel()
{
    CTower& tower = PluginTower();
    tower.Empty();
    CTowerModule* module = tower.Module.Add(true);
    module->number = 1;
    std::strcpy(module->name, "呼高1");
    tower.m_hActiveModule = module->handle;
    tower.m_nSegNum = 1;
    CNode* ends[4];
    const f3dPoint at[4] = { { -500, -500, 0 }, { -500, -500, 2000 }, { 500, -500, 0 }, { 500, -500, 2000 } };
    for (int i = 0; i < 4; ++i) {
        ends[i] = tower.Node.Add(true);
        ends[i]->pos = at[i];
        std::strcpy(ends[i]->layer, "SZQ");
        ends[i]->linkRec.segNo = 1;
    }
    for (int i = 0; i < 4; i += 2) {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = ends[i];
        jg->endNode = ends[i + 1];
        jg->startPos = at[i];
        jg->endPos = at[i + 1];
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        std::strcpy(jg->layer, "SZQ");
        jg->segNo = 1;
    }
    CArchive ar(CArchive::store);
    SaveTowerFile(ar, tower, "Vekora", "2.71.1.6");
    const std::vector<uint8_t> bytes = ar.TakeBytes();
    const auto path = vektest::Home() / "face.vek";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    tower.Empty();
    return path;
}

TEST(WindowDialogs, ThePlugInsDialogOpensAsItsFormOverTheHost)
{
    plugintest::WriteDefaultTowerSys();
    // The user answers every window that shows (the start-up's message box among them).
    std::vector<QString> titles;
    std::vector<QWidget*> parents;
    vektest::EveryModalAnswered answers([&](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        titles.push_back(dialog->windowTitle());
        parents.push_back(dialog->parentWidget());
        dialog->accept();
    });
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    host.Drive({
        [&](const std::string&) { host.Type("EnvScaleSet"); },
    });
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "设置绘图比例");
    EXPECT_EQ(parents.back(), &host.Window());
    EXPECT_FALSE(host.Printed("control=value"));
}

// Each built command that runs a dialog, typed on the host's command line with a model open: its
// form shows over the host window.
TEST(WindowDialogs, EveryDialogOfABuiltCommandOpensAsAWindowFromItsCommand)
{
    plugintest::WriteDefaultTowerSys();
    Answerer user(WriteFaceModel());
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    // A closed cell for the table template's pick.
    const cad::Point3 corners[] = { { 1000, 1000, 0 }, { 1100, 1000, 0 }, { 1100, 1050, 0 }, { 1000, 1050, 0 } };
    for (int i = 0; i < 4; ++i)
        host.AddLine(corners[i], corners[(i + 1) % 4]);
    struct Case {
        const char* command;
        const char* title;
    };
    const Case cases[] = {
        { "FileProp", "塔属性" },
        { "EnvGeneralSet", "绘图设置" },
        { "EnvScaleSet", "设置绘图比例" },
        { "SelModuleNo", "设定当前绘制模型" },
        { "SelSegI", "选择当前分段号" },
        { "FrontSegLine", "输入工作面法线" },
        { "PartBOM", "明细表" },
        { "InsertMapFrm", "插入图框" },
        { "PartMapOneByOne", "输入构件编号" },
        { "DefTable", "设定基单元格" },
    };
    std::vector<std::function<void(const std::string&)>> steps;
    steps.push_back([&](const std::string&) { user.command = "ImportVek"; host.Type("ImportVek"); });
    for (const Case& c : cases)
        steps.push_back([&, c](const std::string&) {
            user.command = c.command;
            host.Type(c.command);
        });
    // DefTable asks for a point inside a cell, then for the next one until Enter.
    steps.push_back([&](const std::string&) { host.Click({ 1050, 1025, 0 }); });
    steps.push_back([&](const std::string&) { host.Click({ 1050, 1025, 0 }, Qt::RightButton); });
    host.Drive(steps);
    EXPECT_TRUE(host.Printed("数据顺利导入")) << "the model was not opened";
    for (const Case& c : cases) {
        const auto found = std::find_if(user.shown.begin(), user.shown.end(),
            [&](const Shown& s) { return s.command == c.command && s.title == QString::fromUtf8(c.title); });
        ASSERT_NE(found, user.shown.end()) << c.command << " showed no window " << c.title;
        EXPECT_EQ(found->parent, &host.Window()) << c.command;
    }
    // None of them fell back to the command line's "control=value" answers.
    EXPECT_FALSE(host.Printed("control=value"));
}

// ImportVek's file dialog starts in the home folder, then in the folder of the model imported last:
// it opened in the folder the host happened to run in, away from the user's models. So did the
// plug-in's other file dialogs.
TEST(WindowDialogs, TheModelFileDialogStartsAtHomeThenWhereTheLastModelWas)
{
    plugintest::WriteDefaultTowerSys();
    SetWorkingFolder({});
    NoteFileDialogChoice({});
    const std::filesystem::path folder = vektest::Home() / "models";
    std::filesystem::create_directories(folder);
    const std::filesystem::path model = folder / "face.vek";
    std::filesystem::rename(WriteFaceModel(), model);
    std::vector<std::string> starts;
    vektest::EveryModalAnswered answers([&](QWidget* window) {
        if (auto* files = qobject_cast<QFileDialog*>(window)) {
            starts.push_back(files->directory().absolutePath().toStdString());
            vektest::ChooseInFileDialog(files, model);
        } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->accept();
        }
    });
    cadtest::WindowHost host({ MAPZUN_MODULE }, true);
    host.Drive({
        [&](const std::string&) { host.Type("ImportVek"); },
        [&](const std::string&) { host.Type("ImportVek"); },
        [&](const std::string&) { host.Type("SysSetImport"); },
    });
    EXPECT_TRUE(host.Printed("数据顺利导入"));
    ASSERT_EQ(starts.size(), 3u);
    const QString home = QString::fromStdString(GetUserHomeFolder().string());
    EXPECT_EQ(starts[0], QDir(home).absolutePath().toStdString());
    EXPECT_EQ(starts[1], folder.string());
    // The other dialogs without a folder of their own start where the last file was chosen.
    EXPECT_EQ(starts[2], folder.string());
    SetWorkingFolder({});
    NoteFileDialogChoice({});
}

// The dialog names the plug-in's sources give their records (the kDialogName constants).
std::set<std::string> PlugInDialogNames()
{
    std::set<std::string> names;
    const std::regex constant(R"(kDialogName\s*=\s*"(C\w+)\")");
    vektest::ForEachSourceFile(CADPLUGIN_SOURCE_DIR, [&](const std::filesystem::path& path, const std::string& s) {
        for (auto it = std::sregex_iterator(s.begin(), s.end(), constant); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
        // A record named some other way would escape the scan.
        EXPECT_EQ(s.find("CDialogRecord(\""), std::string::npos) << path;
    });
    return names;
}

TEST(WindowDialogs, EveryDialogRecordOfThePlugInHasItsForm)
{
    const std::set<std::string> names = PlugInDialogNames();
    // The scan sees the plug-in's dialogs: the scale dialog among them.
    EXPECT_GE(names.size(), 9u);
    EXPECT_TRUE(names.count("CDrawScaleDlg"));
    for (const std::string& name : names)
        EXPECT_NE(FindMapZunDialogForm(CString(name)), nullptr) << "no form for " << name;
}

} // namespace
