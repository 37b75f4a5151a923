// The host window driven as a user drives it, under the offscreen platform: commands typed on the
// command line, entities picked and windowed with the mouse, a group dragged and placed, points
// snapped to POINT entities, the plug-in's menu; the result found in the drawing and its file.
#include "modal_windows.h"
#include "host_window_fixture.h"
#include "sample_drawing.h"

#include "cadhost/commands/host_commands.h"
#include "cadhost/sdk/cad_dxf.h"
#include "cadhost/window/drawing_canvas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace cad;
using cadtest::WindowHost;

namespace {

const auto* const g_widgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

TEST(HostWindow, TypedCommandAndPickedEntitiesEndInTheSavedDrawing)
{
    WindowHost host;
    const Handle a = host.AddLine({ 0, 0, 0 }, { 100, 0, 0 });
    const Handle b = host.AddLine({ 0, 50, 0 }, { 100, 50, 0 });
    host.Window().Canvas()->ShowWindow({ { -10, -10, 0 }, { 110, 60, 0 } });
    const auto saved = vektest::Home() / "picked.dxf";
    std::vector<std::string> prompts;
    host.Drive({
        [&](const std::string& p) { prompts.push_back(p); host.Type("ERASE"); },
        [&](const std::string& p) { prompts.push_back(p); host.Click({ 50, 0.4, 0 }); },
        [&](const std::string& p) { prompts.push_back(p); host.Click({ 50, 0, 0 }, Qt::RightButton); },
        [&](const std::string&) { host.Type("SAVEAS"); },
        [&](const std::string&) { host.Type(saved.string()); },
    });
    EXPECT_EQ(prompts, (std::vector<std::string> { "Command: ", "Select objects: ", "Select objects: " }));
    EXPECT_EQ(host.Db().Get(a), nullptr);
    EXPECT_NE(host.Db().Get(b), nullptr);
    Database read;
    std::string error;
    ASSERT_TRUE(ReadDxf(read, saved, &error)) << error;
    EXPECT_EQ(read.Get(a), nullptr);
    EXPECT_NE(read.Get(b), nullptr);
    // The command line shows what was typed, and the file joined the recent files.
    EXPECT_TRUE(host.Window().History()->toPlainText().contains("Command: ERASE"));
    // The picked point is echoed as a drawing's units are shown, four decimals at most.
    const QRegularExpression echo(R"(Select objects: -?\d+(\.\d{1,4})?,-?\d+(\.\d{1,4})?\n)");
    EXPECT_TRUE(echo.match(host.Window().History()->toPlainText() + "\n").hasMatch())
        << host.Window().History()->toPlainText().toStdString();
    EXPECT_EQ(host.Window().RecentFiles().front(), saved.string());
}

TEST(HostWindow, TypingOverTheDrawingGoesToTheCommandLineButMenuKeysDoNot)
{
    WindowHost host;
    DrawingCanvas* canvas = host.Window().Canvas();
    QTest::keyClick(canvas, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(host.Window().CommandInput()->text(), "");
    QTest::keyClicks(canvas, "zoom");
    EXPECT_EQ(host.Window().CommandInput()->text(), "zoom");
}

TEST(HostWindow, WindowAndCrossingSelectionsBeforeACommand)
{
    WindowHost host;
    const Handle inside = host.AddLine({ 10, 10, 0 }, { 20, 10, 0 });
    const Handle crossing = host.AddLine({ 10, 20, 0 }, { 60, 20, 0 });
    const Handle away = host.AddLine({ 80, 80, 0 }, { 90, 80, 0 });
    host.Window().Canvas()->ShowWindow({ { 0, 0, 0 }, { 100, 100, 0 } });
    SelectionSet windowed, crossed;
    QImage shown;
    QTransform world;
    host.Drive({
        // Rightwards: what lies wholly inside.
        [&](const std::string&) {
            host.Click({ 5, 5, 0 });
            host.Click({ 30, 30, 0 });
            windowed = host.Ed().PickFirst();
            shown = host.Window().Canvas()->grab().toImage();
            world = host.Window().Canvas()->WorldTransform();
        },
        // Esc drops the selection; leftwards: what the window crosses.
        [&](const std::string&) {
            host.Key(Qt::Key_Escape);
            host.Click({ 30, 30, 0 });
            host.Click({ 5, 5, 0 });
            crossed = host.Ed().PickFirst();
        },
    });
    EXPECT_EQ(windowed.Items(), (std::vector<Handle> { inside }));
    // The selected white line shows dashed (lit and dark along it), the other one solid.
    auto litAlong = [&](Point3 a, Point3 b) {
        const QPoint from = world.map(QPointF(a.x, a.y)).toPoint(), to = world.map(QPointF(b.x, b.y)).toPoint();
        int lit = 0;
        for (int x = from.x() + 2; x <= to.x() - 2; ++x) {
            bool on = false; // on the line's row or a neighbour (it lies between pixels)
            for (int y = from.y() - 1; y <= from.y() + 1; ++y)
                on = on || qGray(shown.pixel(x, y)) > 128;
            lit += on;
        }
        return std::pair<int, int>(lit, to.x() - from.x() - 3);
    };
    const auto dashed = litAlong({ 10, 10, 0 }, { 20, 10, 0 });
    EXPECT_GT(dashed.first, 0);
    EXPECT_LT(dashed.first, dashed.second);
    const auto solid = litAlong({ 80, 80, 0 }, { 90, 80, 0 });
    EXPECT_EQ(solid.first, solid.second);
    EXPECT_EQ(crossed.Items().size(), 2u);
    EXPECT_TRUE(crossed.Contains(inside) && crossed.Contains(crossing) && !crossed.Contains(away));
}

TEST(HostWindow, ADraggedGroupFollowsTheCursorUntilAClick)
{
    WindowHost host({ CAD_TEST_PLUGIN });
    host.Window().Canvas()->ShowWindow({ { -20, -20, 0 }, { 100, 100, 0 } });
    bool followed = false;
    host.Drive({
        [&](const std::string&) { host.Type("TestDrag"); },
        [&](const std::string&) { host.Move({ 30, 40, 0 }); },
        [&](const std::string&) {
            followed = !host.Window().Canvas()->Dragged().empty();
            host.Click({ 50, 20, 0 });
        },
        // Esc ends the second drag: that circle stays where it was made.
        [&](const std::string&) { host.Type("TestDrag"); },
        [&](const std::string&) { host.Move({ 30, 40, 0 }); host.Key(Qt::Key_Escape); },
    });
    EXPECT_TRUE(followed);
    const auto circles = host.All<Circle>();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0]->centre.x, 50.0, 0.5);
    EXPECT_NEAR(circles[0]->centre.y, 20.0, 0.5);
    EXPECT_EQ(circles[1]->centre, Point3());
    EXPECT_TRUE(host.Window().Canvas()->Dragged().empty());
}

// Whether a pixel within `reach` of `at` passes the test (a shape at fractional pixels lands on
// either neighbour); columns: look up and down only.
bool LitNear(const QImage& picture, QPoint at, bool (*lit)(QRgb), int reachX = 2)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -reachX; dx <= reachX; ++dx)
            if (picture.rect().contains(at + QPoint(dx, dy)) && lit(picture.pixel(at + QPoint(dx, dy))))
                return true;
    return false;
}

bool Blue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 150; }
bool Green(QRgb c) { return qGreen(c) > 150 && qBlue(c) < 150; }
bool White(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }

// How many columns of the edge from a to b (one row) show the edge colour, of how many.
std::pair<int, int> EdgeColumns(const QImage& picture, QPoint a, QPoint b, bool (*lit)(QRgb))
{
    int shown = 0, columns = 0;
    for (int x = std::min(a.x(), b.x()) + 3; x <= std::max(a.x(), b.x()) - 3; ++x, ++columns)
        shown += LitNear(picture, QPoint(x, a.y()), lit, 0);
    return { shown, columns };
}

TEST(HostWindow, RubberShapesFollowTheCursorWhilePointsAreAskedFor)
{
    WindowHost host({ CAD_TEST_PLUGIN });
    DrawingCanvas* canvas = host.Window().Canvas();
    canvas->ShowWindow({ { -20, -20, 0 }, { 100, 100, 0 } });
    struct Seen {
        Rubber kind;
        Point3 base;
        QImage picture;
        QTransform world;
        QPoint Pixel(Point3 p) const { return world.map(QPointF(p.x, p.y)).toPoint(); }
    };
    std::vector<Seen> seen;
    auto look = [&](Point3 cursor) {
        host.Move(cursor);
        seen.push_back({ canvas->RubberKind(), canvas->RubberBase(), canvas->grab().toImage(), canvas->WorldTransform() });
    };
    host.Drive({
        // A pick beside every entity opens a selection window: rightwards a window, leftwards a
        // crossing.
        [&](const std::string&) { host.Type("ERASE"); },
        [&](const std::string&) { host.Click({ 10, 10, 0 }); },
        [&](const std::string&) {
            look({ 60, 60, 0 });
            look({ -40, 60, 0 });
            host.Key(Qt::Key_Escape);
        },
        // The dragged group: a line from the base point to the cursor.
        [&](const std::string&) { host.Type("TestDrag"); },
        [&](const std::string&) { look({ 60, 40, 0 }); },
        [&](const std::string&) { host.Key(Qt::Key_Escape); },
        // ZOOM Window: a rectangle from the first corner.
        [&](const std::string&) { host.Type("ZOOM"); },
        [&](const std::string&) { host.Type("W"); },
        [&](const std::string&) { host.Click({ 20, 20, 0 }); },
        [&](const std::string&) {
            look({ 70, 60, 0 });
            host.Click({ 70, 60, 0 });
        },
        [&](const std::string&) { look({ 50, 50, 0 }); },
    });
    ASSERT_EQ(seen.size(), 5u);
    const Extents zoomed = canvas->VisibleWindow();
    EXPECT_TRUE(zoomed.min.x <= 20 && zoomed.min.y <= 20 && zoomed.max.x >= 70 && zoomed.max.y >= 60);
    EXPECT_LT(zoomed.max.y - zoomed.min.y, 60);
    // Window: a solid blue edge along the bottom row.
    EXPECT_EQ(seen[0].kind, Rubber::Selection);
    EXPECT_EQ(seen[0].base, (Point3 { 10, 10, 0 }));
    const auto window = EdgeColumns(seen[0].picture, seen[0].Pixel({ 10, 10, 0 }), seen[0].Pixel({ 60, 10, 0 }), Blue);
    EXPECT_EQ(window.first, window.second);
    // Crossing: a dashed green edge, lit and dark in turn.
    const QPoint left = seen[1].Pixel({ -40, 10, 0 }), right = seen[1].Pixel({ 10, 10, 0 });
    const auto crossing = EdgeColumns(seen[1].picture, left, right, Green);
    EXPECT_GT(crossing.first, crossing.second / 4);
    EXPECT_LT(crossing.first, crossing.second);
    EXPECT_EQ(EdgeColumns(seen[1].picture, left, right, Blue).first, 0);
    // Dragging: the line from the base point, lit half way to the cursor.
    EXPECT_EQ(seen[2].kind, Rubber::Line);
    EXPECT_EQ(seen[2].base, Point3());
    EXPECT_TRUE(LitNear(seen[2].picture, seen[2].Pixel({ 30, 20, 0 }), White));
    EXPECT_FALSE(LitNear(seen[1].picture, seen[1].Pixel({ 30, 20, 0 }), White));
    // ZOOM Window: a plain rectangle; the view then shows the window, and nothing follows the
    // cursor at the command prompt.
    EXPECT_EQ(seen[3].kind, Rubber::Rectangle);
    EXPECT_EQ(seen[3].base, (Point3 { 20, 20, 0 }));
    const auto zoom = EdgeColumns(seen[3].picture, seen[3].Pixel({ 20, 20, 0 }), seen[3].Pixel({ 70, 20, 0 }), White);
    EXPECT_EQ(zoom.first, zoom.second);
    EXPECT_EQ(seen[4].kind, Rubber::None);
}

TEST(HostWindow, PickedPointsSnapToPointEntities)
{
    WindowHost host({ CAD_TEST_PLUGIN });
    auto node = std::make_unique<PointEntity>();
    node->position = { 40, 30, 0 };
    host.Db().AppendEntity(std::move(node));
    host.Window().Canvas()->ShowWindow({ { 0, 0, 0 }, { 100, 100, 0 } });
    host.Drive({
        [&](const std::string&) { host.Type("TestDraw"); },
        [&](const std::string&) { host.Type("1"); },
        [&](const std::string&) { host.Type("标签"); },
        // A pixel or two beside the node.
        [&](const std::string&) { host.ClickPixel(host.Window().Canvas()->ToPixel({ 40, 30, 0 }).toPoint() + QPoint(2, -1)); },
    });
    const auto lines = host.All<Line>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->start, (Point3 { 40, 30, 0 }));
    EXPECT_EQ(host.All<Text>().at(0)->text, "标签");
}

TEST(HostWindow, PlugInCommandsHaveTheirMenuAndTheTitleIsThePlugIns)
{
    WindowHost host({ CAD_TEST_PLUGIN });
    EXPECT_EQ(host.Window().windowTitle(), "Vekora");
    QMenu* menu = host.Window().menuBar()->findChild<QMenu*>("TEST-MENU");
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* action : menu->actions())
        names << action->text();
    EXPECT_EQ(names, (QStringList { "TestDraw", "TestDrag", "TestSelect", "TestAsk", "TestLoaded" }));
    host.Drive({
        [&](const std::string&) { menu->actions().at(4)->trigger(); },
    });
    EXPECT_TRUE(host.Printed("Drawings loaded: "));
}

TEST(HostWindow, WheelZoomsAboutTheCursorAndTheMiddleButtonPans)
{
    WindowHost host;
    DrawingCanvas* canvas = host.Window().Canvas();
    canvas->ShowWindow({ { 0, 0, 0 }, { 100, 100, 0 } });
    const QPoint at(100, 80);
    const Point3 before = canvas->ToDrawing(at);
    const double scale = canvas->Scale();
    host.Wheel(at, 120);
    EXPECT_NEAR(canvas->Scale(), scale * 1.25, 1e-9);
    const Point3 after = canvas->ToDrawing(at);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    canvas->repaint();
    host.MiddleDrag(at, at + QPoint(40, 0));
    EXPECT_NEAR(canvas->ToDrawing(at + QPoint(40, 0)).x, before.x, 1e-9);
    // The pan showed the last picture shifted; a zoom paints it whole.
    canvas->repaint();
    EXPECT_TRUE(canvas->Frame().LastWasShifted());
    host.Wheel(at, -120);
    canvas->repaint();
    EXPECT_FALSE(canvas->Frame().LastWasShifted());
}

// A picture of the sample drawing (every kind of entity, texts in Chinese among them) as the
// window draws it, kept for people to look at.
TEST(HostWindow, PictureOfADrawingIsKept)
{
    WindowHost host;
    cadtest::FillSampleDrawing(host.Db(), vektest::Home());
    DrawingCanvas* canvas = host.Window().Canvas();
    canvas->ZoomExtents();
    const QImage picture = canvas->Render(canvas->size());
    int lit = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            lit += picture.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_GT(lit, 50);
    const std::filesystem::path folder = VEK_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture.save(QString::fromStdString((folder / "cadhost-window.png").string())));
}

} // namespace

// A question of the host or a plug-in is answered with buttons in the language of its text: a
// plug-in's message (under the program's caption, or none) in Chinese, the host's own question
// under the host's name in English.
TEST(HostWindow, MessageBoxButtonsSpeakTheMessagesLanguage)
{
    WindowHost host;
    cad::WindowUI ui(host.Ed(), &host.Window());
    struct Case {
        const char* text;
        const char* caption;
        QStringList buttons;
        QString title;
    };
    const Case cases[] = {
        { "是否保存修改?", "", { "取消", "否(&N)", "是(&Y)" }, "cadhost" },
        { "是否保存修改?", "Vek", { "取消", "否(&N)", "是(&Y)" }, "Vek" },
        { "Save changes to a.dxf?", cad::kHostName, { "&No", "&Yes", "Cancel" }, "cadhost" },
    };
    for (const Case& c : cases) {
        QStringList texts;
        QString title;
        vektest::OnNextModal([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ui.MessageBox(c.text, c.caption, MB_YESNOCANCEL), IDNO) << c.text;
        QStringList expected = c.buttons;
        texts.sort();
        expected.sort();
        EXPECT_EQ(texts, expected) << c.text;
        EXPECT_EQ(title, c.title) << c.text;
    }
}

// The progress texts of a command that draws part after part (PartMapGroupJg: "正在生成第%d个角钢类
// 构件") stand over the window while the command goes on: no box waits for a click per part, each
// text replaces the last, the empty text takes it away, and the command line keeps them all.
TEST(HostWindow, ProgressTextsStandOverTheWindowWithoutWaitingForAClick)
{
    WindowHost host;
    cad::WindowUI ui(host.Ed(), &host.Window());
    int boxes = 0;
    vektest::EveryModalAnswered closeEvery([&](QWidget* window) {
        ++boxes;
        window->close();
    });
    auto shown = [&]() {
        QStringList texts;
        for (QLabel* label : host.Window().findChildren<QLabel*>(QStringLiteral("progressText")))
            if (label->isVisible())
                texts << label->text();
        return texts;
    };
    ui.ShowMessageWindow("正在生成第1个角钢类构件");
    EXPECT_EQ(shown(), QStringList { "正在生成第1个角钢类构件" });
    ui.ShowMessageWindow("正在生成第2个角钢类构件");
    EXPECT_EQ(shown(), QStringList { "正在生成第2个角钢类构件" });
    ui.ShowMessageWindow("");
    QApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(boxes, 0);
    EXPECT_TRUE(host.Printed("正在生成第1个角钢类构件"));
    EXPECT_TRUE(host.Printed("正在生成第2个角钢类构件"));
}
