// The four tool windows worked through their boxes and buttons, and the clipboard files they share
// with Vek's dialogs.
#include "model/base/clipboard_files.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "qt_app.h"
#include "test_env.h"
#include "tools/coord_trans_window.h"
#include "tools/point_clip_window.h"
#include "tools/tool_widgets.h"
#include "tools/vector_angle_window.h"
#include "tools/vector_locate_window.h"
#include "widget_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Drives the tool windows through their named boxes and buttons, then checks the text they show,
// the points they hold and the messages they raise. Input goes in through the Qt widgets, so a
// result appears only if the window's own signals carry the change through. Points and systems
// shared with Vek pass through the clipboard files, which the tests read and write directly to
// play the other side. The fixture's scripted UI records the messages for the tests to inspect.
class ToolWindows : public testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs an application object before a widget can be constructed, so this must run
        // before a test body creates its window.
        vektest::EnsureQtApp();
        // ADD_FAILURE marks the test failed but lets it run on, so the remaining checks still
        // report.
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    static QString Text(QWidget* root, const char* name) { return Child<QLineEdit>(root, name)->text(); }
    // Fills the boxes named row + "X", "Y" and "Z" one after another, so "Second" reaches SecondX,
    // SecondY and SecondZ. In between, the window can hold a mix of old and new coordinates; check
    // results only after the call returns.
    static void TypePoint(QWidget* root, const QString& row, double x, double y, double z)
    {
        const double xyz[3] = { x, y, z };
        const char* axes[3] = { "X", "Y", "Z" };
        for (int i = 0; i < 3; ++i)
            TypeInto(root, (row + axes[i]).toUtf8().constData(), FormatNumber(xyz[i]));
    }
    static f3dPoint Shown(QWidget* root, const QString& row)
    {
        return f3dPoint(Text(root, (row + "X").toUtf8().constData()).toDouble(),
                        Text(root, (row + "Y").toUtf8().constData()).toDouble(),
                        Text(root, (row + "Z").toUtf8().constData()).toDouble());
    }

    CScriptedUI ui;
};

} // namespace

TEST_F(ToolWindows, VectorAngleOfTwoVectorsAndOfTwoLines)
{
    CVectorAngleWindow window;
    window.show();
    EXPECT_EQ(window.Result()->text(), "90"); // the rows start at X and Y
    TypePoint(&window, "Second", 1, 1, 0);
    EXPECT_EQ(window.Result()->text(), "45");
    // 45 degrees is pi/4 = 0.785398 radians, rounded to six decimals.
    EXPECT_EQ(Text(&window, "Radians"), "0.785398");
    TypeInto(&window, "SecondX", "abc");
    EXPECT_EQ(window.Result()->text(), "坐标不是数字");
    // This also overwrites the "abc" in SecondX, so the complaint moves from a bad number to a
    // vector without length.
    TypePoint(&window, "Second", 0, 0, 0);
    EXPECT_EQ(window.Result()->text(), "矢量长度为零,没有方向");

    // Two lines, each from its start point to its end point.
    Click(&window, "ByLines");
    // First to Second is (100,0,0) and Third to Fourth is (0,0,300); their dot product is 0, hence
    // 90.
    TypePoint(&window, "First", 100, 100, 0);
    TypePoint(&window, "Second", 200, 100, 0);
    TypePoint(&window, "Third", 100, 100, 0);
    TypePoint(&window, "Fourth", 100, 100, 300);
    EXPECT_EQ(window.Result()->text(), "90");
    // Third to Fourth is now (-100,0,0), directly against the first line; the lines count as
    // directed, so this gives 180 and not 0.
    TypePoint(&window, "Fourth", 0, 100, 0);
    EXPECT_EQ(window.Result()->text(), "180");
    TypePoint(&window, "Fourth", 100, 100, 0);
    EXPECT_EQ(window.Result()->text(), "直线的两点重合,没有方向");
}

TEST_F(ToolWindows, VectorLocateGivesThePointAndCopiesItForVek)
{
    CVectorLocateWindow window;
    window.show();
    TypePoint(&window, "Base", 100, 0, 0);
    TypePoint(&window, "Direction", 0, 3, 4);
    // The direction (0,3,4) has length 5, so its unit vector is (0,0.6,0.8); ten times that added
    // to (100,0,0) gives (100,6,8).
    TypeInto(&window, "Distance", "10");
    EXPECT_EQ(window.Status()->text(), "");
    const f3dPoint result = Shown(&window, "Result");
    EXPECT_DOUBLE_EQ(result.x, 100);
    EXPECT_DOUBLE_EQ(result.y, 6);
    EXPECT_DOUBLE_EQ(result.z, 8);
    // 复制 writes the clipboard file that Vek's paste buttons read.
    Click(&window, "ResultCopy");
    f3dPoint pasted;
    // An assertion and not an expectation, because the coordinates below mean nothing unless the
    // read succeeded.
    ASSERT_EQ(ReadClipPoint(pasted), 1);
    EXPECT_DOUBLE_EQ(pasted.y, 6);
    EXPECT_DOUBLE_EQ(pasted.z, 8);

    TypePoint(&window, "Direction", 0, 0, 0);
    EXPECT_EQ(window.Status()->text(), "方向矢量长度为零,没有方向");
    EXPECT_FALSE(window.ResultRow()->isEnabled());
}

TEST_F(ToolWindows, PasteTakesThePointVekCopied)
{
    CVectorLocateWindow window;
    ASSERT_EQ(WriteClipPoint(f3dPoint(1200, -300, 45)), 1);
    Click(&window, "BasePaste");
    const f3dPoint base = Shown(&window, "Base");
    EXPECT_DOUBLE_EQ(base.x, 1200);
    EXPECT_DOUBLE_EQ(base.y, -300);
    EXPECT_DOUBLE_EQ(base.z, 45);
    // Nothing copied: Vek's own message, and the boxes stay.
    std::filesystem::remove(ClipFilePath(kClipPointFileName));
    Click(&window, "DirectionPaste");
    EXPECT_EQ(ui.LastMessage(), CString(kClipNothingToPasteText));
    // Nothing was typed into Direction, so "1" is the value its X box started with.
    EXPECT_EQ(Text(&window, "DirectionX"), "1");
}

TEST_F(ToolWindows, CoordinateTransformationWithAPastedSystem)
{
    CCoordTransWindow window;
    window.show();
    // From the world system into one at (10,0,0) turned 90° about Z.
    TypePoint(&window, "ToOrigin", 10, 0, 0);
    TypePoint(&window, "ToAxisX", 0, 1, 0);
    TypePoint(&window, "ToAxisY", -1, 0, 0);
    // Seen from the new origin the point lies at (0,10,0): 10 along the new X axis (0,1,0) and 0
    // along the new Y axis (-1,0,0).
    TypePoint(&window, "Point", 10, 10, 0);
    f3dPoint result = Shown(&window, "Result");
    EXPECT_NEAR(result.x, 10, 1e-6);
    EXPECT_NEAR(result.y, 0, 1e-6);
    EXPECT_NEAR(result.z, 0, 1e-6);

    // The same system as Vek's coordinate-system dialogs copy it, pasted as the source.
    UCS_STRU ucs;
    ucs.origin = f3dPoint(10, 0, 0);
    ucs.axis_x = f3dPoint(0, 1, 0);
    ucs.axis_y = f3dPoint(-1, 0, 0);
    // The struct is filled by hand here, without MakeSystem, so the Z axis has to be given as
    // well.
    ucs.axis_z = f3dPoint(0, 0, 1);
    ASSERT_EQ(WriteClipUcs(ucs), 1);
    // Source and target are now the same system, so the point must come back as it was typed,
    // (10,10,0).
    Click(&window, "FromPasteUcs");
    result = Shown(&window, "Result");
    EXPECT_NEAR(result.x, 10, 1e-6);
    EXPECT_NEAR(result.y, 10, 1e-6);

    // Length plays no part: (0,2,0) and the X axis (0,1,0) have the same unit vector, and their
    // cross product is zero.
    TypePoint(&window, "FromAxisY", 0, 2, 0); // parallel to the pasted X axis
    EXPECT_EQ(window.Status()->text(), "坐标系不合法:轴不是数字,为零,或X轴与Y轴平行");
    EXPECT_FALSE(window.ResultRow()->isEnabled());
}

TEST_F(ToolWindows, PointClipboardKeepsItsListAndHandsPointsOn)
{
    const std::filesystem::path file = vektest::Home() / "SniporaPoints.txt";
    {
        CPointClipWindow window(file);
        ASSERT_EQ(WriteClipPoint(f3dPoint(1, 2, 3)), 1);
        // Take appends (1,2,3) and Add appends the origin; neither brings a name, so the window
        // numbers them.
        Click(&window, "Take");
        Click(&window, "Add");
        ASSERT_EQ(window.Table()->rowCount(), 2);
        EXPECT_EQ(window.Table()->item(0, 0)->text(), "点1");
        // The second point edited in its cells.
        window.Table()->item(1, 1)->setText("1500");
        // Column 0 is the name, so columns 1 and 3 are X and Z; Y keeps its 0 and the point
        // becomes (1500,0,-12.5).
        window.Table()->item(1, 3)->setText("-12.5");
        window.Table()->setCurrentCell(1, 0);
        Click(&window, "CopyToVek");
        f3dPoint pasted;
        ASSERT_EQ(ReadClipPoint(pasted), 1);
        EXPECT_DOUBLE_EQ(pasted.x, 1500);
        EXPECT_DOUBLE_EQ(pasted.z, -12.5);
        Click(&window, "CopyText");
        EXPECT_EQ(QApplication::clipboard()->text(), "1,2,3\n1500,0,-12.5\n");
    }
    // A new start shows the same list.
    CPointClipWindow again(file);
    // The first window is destroyed by now, so these points can only have come from the file.
    ASSERT_EQ(again.Points().size(), 2u);
    EXPECT_DOUBLE_EQ(again.Points()[1].point.x, 1500);
    again.Table()->setCurrentCell(0, 1);
    Click(&again, "Remove");
    ASSERT_EQ(again.Points().size(), 1u);
    // A third window reads the file while the second is still open, which shows that the removal
    // was saved at once.
    EXPECT_EQ(CPointClipWindow(file).Points().size(), 1u);
}

TEST_F(ToolWindows, PointClipboardSaysWhatItLeftOutOfADamagedList)
{
    const std::filesystem::path file = vektest::Home() / "SniporaPoints.txt";
    // The first line parses as the point (1,2,3) named "a"; the second has no leading numbers and
    // is the one counted in the message.
    ASSERT_TRUE(WriteFileAtomically(file, std::string_view("1 2 3 a\nnot a point\n")));
    CPointClipWindow window(file);
    EXPECT_EQ(window.Points().size(), 1u);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.LastMessage().Find("1 行不是坐标"), -1);
    // Nothing selected: said, and the clipboard file is not touched.
    window.Table()->clearSelection();
    // Clearing the selection leaves the current cell in place, and copying goes by the current
    // row, so that is reset too.
    window.Table()->setCurrentCell(-1, -1);
    Click(&window, "CopyToVek");
    EXPECT_EQ(ui.LastMessage(), CString("请先选中一个点!"));
}
