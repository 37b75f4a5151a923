// The label and dimension commands driven in the host's window as a user drives them: picks and
// selections by clicks, the cursor moved, right clicks and Esc, a pick-first selection, and the
// dialogs answered on their forms.
#include "modal_windows.h"
#include "plugin_fixture.h"
#include "window/host_window_fixture.h"

#include "cadhost/host/host_ui.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/forms/mapzun_forms.h"
#include "cadplugin/labels/label_commands.h"

#include <QApplication>
#include <QDialog>

namespace {

const auto* const g_widgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

// The plug-in started in the test process over a window host, its dialogs on their forms, and
// every dialog that opens accepted as it stands.
struct PluginWindow {
    PluginWindow()
    {
        plugintest::WriteDefaultTowerSys();
        g_sysSetPara.SetDefaults();
        cad::SetDialogWindowRunner([](CDialogRecord& record, void* parent) {
            const FormEntry* form = FindMapZunDialogForm(record.GetDialogName());
            return form ? RunBoundForm(*form, record, static_cast<QWidget*>(parent)) : -1;
        });
        MapZunEntryPoint(cad::kInitAppMsg, this);
        MapZunEntryPoint(cad::kLoadDwgMsg, this);
        FreeLabelDialogs();
        titles.clear(); // the start-up's message
        tower.Empty();
    }
    ~PluginWindow()
    {
        tower.Empty();
        MapZunEntryPoint(cad::kUnloadAppMsg, this);
        cad::SetDialogWindowRunner({});
    }
    std::vector<std::string> titles;
    vektest::EveryModalAnswered answer { [this](QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            titles.push_back(dialog->windowTitle().toStdString());
            dialog->accept();
        }
    } };
    cadtest::WindowHost host { {}, true };
    CTower& tower = PluginTower();
};

} // namespace

TEST(LabelCommandsWindow, WasherLeadersFollowTheCursorAndEndOnAClickARightClickOrEsc)
{
    PluginWindow w;
    CLsPart* bolt = w.tower.Ls.Add(true);
    bolt->diameter = 20;
    const cad::Handle marks[3] = { w.host.Db().AppendEntity(std::make_unique<cad::PointEntity>()),
        w.host.Db().AppendEntity(std::make_unique<cad::PointEntity>()), w.host.Db().AppendEntity(std::make_unique<cad::PointEntity>()) };
    const double xs[3] = { 20, 50, 80 };
    for (int i = 0; i < 3; ++i) {
        w.host.Db().OpenAs<cad::PointEntity>(marks[i])->position = { xs[i], 20, 0 };
        SetEntXrec(marks[i], bolt->handle, 2, "-4X2");
    }
    w.host.Window().Canvas()->ShowWindow({ { 0, 0, 0 }, { 100, 100, 0 } });
    w.host.Drive({
        [&](const std::string&) { w.host.Type("DimBoltPad"); },
        // a window around the three marks, then Enter by a right click
        [&](const std::string&) { w.host.Click({ 10, 10, 0 }); w.host.Click({ 90, 30, 0 }); },
        [&](const std::string&) { w.host.Click({ 50, 50, 0 }, Qt::RightButton); },
        // the first leader follows the cursor and stays where it is clicked
        [&](const std::string&) { w.host.Move({ 30, 60, 0 }); },
        [&](const std::string&) { w.host.Click({ 30, 60, 0 }); },
        // the second is moved, then a right click leaves it there
        [&](const std::string&) { w.host.Move({ 60, 70, 0 }); },
        [&](const std::string&) { w.host.Click({ 60, 70, 0 }, Qt::RightButton); },
        // Esc leaves the third at its corner
        [&](const std::string&) { w.host.Key(Qt::Key_Escape); },
    });
    const auto lines = w.host.All<cad::Line>();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NEAR(lines[0]->end.x, 30, 0.5);
    EXPECT_NEAR(lines[0]->end.y, 60, 0.5);
    EXPECT_NEAR(lines[2]->end.x, 60, 0.5);
    EXPECT_NEAR(lines[2]->end.y, 70, 0.5);
    EXPECT_EQ(lines[4]->end, (cad::Point3 { 73, 32, 0 }));
    EXPECT_EQ(w.host.All<cad::Text>().size(), 3u);
    EXPECT_EQ(w.host.Db().Header().pdmode, 1);
}

TEST(LabelCommandsWindow, PartLabelsTakeTheLinesSelectedBeforeTheCommand)
{
    PluginWindow w;
    CJgPart* angle = w.tower.Jg.Add(true);
    std::strcpy(angle->partNo, "7");
    angle->wingWide = 63, angle->wingThick = 5;
    const cad::Handle line = NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(100, 0), angle->handle, 1);
    w.host.Window().Canvas()->ShowWindow({ { -10, -50, 0 }, { 110, 50, 0 } });
    cad::SelectionSet before;
    w.host.Drive({
        [&](const std::string&) { w.host.Click({ 50, 0, 0 }); before = w.host.Ed().PickFirst(); },
        [&](const std::string&) { w.host.Type("DimPartSpec"); },
    });
    EXPECT_TRUE(before.Contains(line));
    EXPECT_EQ(w.titles, (std::vector<std::string> { "前后对称方式" }));
    EXPECT_FALSE(w.host.Printed("Select objects"));
    const auto texts = w.host.All<cad::Text>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, "7");
    EXPECT_EQ(texts[1]->text, "Q345L63X5"); // no material letter: Q345
    EXPECT_EQ(w.host.All<cad::Circle>().size(), 1u);
}

TEST(LabelCommandsWindow, ASimilarPolygonAndADrawingDimensionByClicks)
{
    PluginWindow w;
    SetCurLayer("AXISLINE");
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 0), f3dPoint(60, 0));
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(60, 0), f3dPoint(0, 40));
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(0, 40), f3dPoint(0, 0));
    SetCurLayer("0");
    w.host.Window().Canvas()->ShowWindow({ { -10, -10, 0 }, { 110, 90, 0 } });
    w.host.Drive({
        [&](const std::string&) { w.host.Type("DimSimPoly"); },
        [&](const std::string&) { w.host.Click({ 10, 10, 0 }); },
        [&](const std::string&) { w.host.Click({ 90, 80, 0 }, Qt::RightButton); },
        [&](const std::string&) { w.host.Type("DimMapSize"); },
        [&](const std::string&) { w.host.Click({ 80, 10, 0 }); },
        [&](const std::string&) { w.host.Click({ 100, 10, 0 }); },
        [&](const std::string&) { w.host.Click({ 90, 80, 0 }, Qt::RightButton); },
        [&](const std::string&) { w.host.Click({ 90, 30, 0 }); },
    });
    ASSERT_EQ(w.host.All<cad::LwPolyline>().size(), 1u);
    EXPECT_EQ(w.host.All<cad::LwPolyline>()[0]->vertices.size(), 3u);
    EXPECT_EQ(w.titles, (std::vector<std::string> { "图面尺寸标注" }));
    const auto dims = w.host.All<cad::Dimension>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_NEAR(std::stod(dims[0]->text), 2000, 60); // 20 units at scale 100, as near as the pixels
    EXPECT_FALSE(w.host.Db().InUndoStep());
}
