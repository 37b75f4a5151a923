// The tower and model dialogs through the frame with their real windows: File New's tower body,
// the tower properties, the control centre, the calculators, the bitmap export and the tables.
#include "app/qt_ui.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "frame_test_support.h"
#include "widget_input.h"
#include "model/parts/joint/supplementpart.h"
#include "platform/file_dialog.h"
#include "model/tower/tower.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include <filesystem>

using namespace frametest;

namespace {

// The scripted interface with the program's real dialog windows; file dialogs stay scripted.
class WindowsUI : public CScriptedUI {
public:
    // Sends every record but the file dialog to RunDialogForm, so a test drives real widgets. The
    // file dialog goes to the base class, which takes the answer a test has queued with
    // AnswerDialogAs.
    int RunDialog(CDialogRecord& record) override
    {
        if (record.GetDialogName() == "CFileDialog")
            return CScriptedUI::RunDialog(record);
        return RunDialogForm(record, nullptr);
    }
};

// Gives an empty string when Child finds no line edit of that name, so a comparison with expected
// text fails without dereferencing null.
QString TextOf(QWidget* root, const char* name)
{
    auto* edit = Child<QLineEdit>(root, name);
    return edit ? edit->text() : QString();
}

// Runs f on the modal dialog of this caption once it is shown (windows of other captions are
// passed over).
void OnModal(const QString& caption, std::function<void(QWidget*)> f) { OnModalTitled(caption, std::move(f)); }

// Fixture for tests that open dialogs through frame commands. Handlers for modal dialogs must be
// registered with OnModal before the command runs, because the command returns only after the
// dialog has closed.
class TowerDialogWindows : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        // The start-up splash takes the first key or click for itself.
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->HideSplashScreen();
        // The interface is replaced only after Start has succeeded, since app and the frame are
        // used from here on. Both the application and the global interface get the same object, so
        // dialogs from either route end up in WindowsUI::RunDialog.
        app->SetUserInterface(&windows);
        SetUI(&windows);
        windows.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
    }
    // The windows member is destroyed after TearDown, so the global pointer to it is cleared
    // first.
    void TearDown() override { SetUI(nullptr); }

    WindowsUI windows;
    CVekView* view = nullptr;
};

TEST_F(TowerDialogWindows, FileNewBuildsTheSimpleSquareTowerWithTheDefaults)
{
    // The two flags prove that the handlers ran. Without them a dialog that never appeared would
    // skip its expectations silently.
    bool sawInput = false;
    bool sawNewTower = false;
    OnModal(QStringLiteral("塔身输入"), [&](QWidget* input) {
        sawInput = true;
        // The inner handler is registered while the first dialog is still open, ahead of the IDOK
        // click that leads on to the second one.
        OnModal(QStringLiteral("新建"), [&](QWidget* dlg) {
            sawNewTower = true;
            EXPECT_EQ(TextOf(dlg, "m_fTopOpening"), QStringLiteral("1800"));
            EXPECT_EQ(TextOf(dlg, "m_fBottomOpening"), QStringLiteral("6000"));
            EXPECT_EQ(TextOf(dlg, "m_fBodyHeight"), QStringLiteral("26000"));
            EXPECT_FALSE(Child<QLineEdit>(dlg, "m_fSlopeHeight")->isEnabled());
            EXPECT_EQ(Child<QLabel>(dlg, "picPreview")->property("vekBitmap").toInt(), 170);
            // Body type 1 enables the slope height and changes the preview from picture 170 to
            // 169. The test then goes back to type 0, so the tower is built from the defaults
            // checked above.
            Click(dlg, "m_iBodyType_1");
            EXPECT_TRUE(Child<QLineEdit>(dlg, "m_fSlopeHeight")->isEnabled());
            EXPECT_EQ(Child<QLabel>(dlg, "picPreview")->property("vekBitmap").toInt(), 169);
            Click(dlg, "m_iBodyType_0");
            Click(dlg, "IDOK");
        });
        Click(input, "m_iInputMethod_1");
        Click(input, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(57600));
    EXPECT_TRUE(sawInput);
    EXPECT_TRUE(sawNewTower);
    CTower* tower = CTower::GetCurTower();
    ASSERT_NE(tower, nullptr);
    EXPECT_GT(tower->Node.GetNodeNum(), 0);
    ASSERT_GT(tower->Jg.GetNodeNum(), 0);
    double top = 0;
    // The body is symmetric about the axis, so an opening is twice the distance of a node from it:
    // nodes at x = 3000 or -3000 give 6000.
    for (CNode* node = tower->Node.GetFirst(); node; node = tower->Node.GetNext())
        top = std::max(top, std::fabs(node->pos.x) * 2);
    EXPECT_NEAR(top, 6000, 1e-6); // the widest opening of the body
    // The view shows the new body: selecting all selects its lines.
    ASSERT_TRUE(Frame()->OnCommand(57642));
    int32_t* ids = nullptr;
    EXPECT_GT(view->Pick()->GetSelectedIds(&ids), 0);
}

TEST_F(TowerDialogWindows, FileNewManualTableKeepsTypedValuesAndRefusesZeroOpenings)
{
    OnModal(QStringLiteral("塔身输入"), [&](QWidget* input) {
        OnModal(QStringLiteral("定义塔身主材"), [&](QWidget* dlg) {
            auto* table = Child<QTableWidget>(dlg, "m_listBody");
            TypeInto(dlg, "m_fZ", "0");
            TypeInto(dlg, "m_fFrontOpening", "0");
            TypeInto(dlg, "m_fSideOpening", "1500");
            Click(dlg, "btnAdd"); // a front opening of 0 is refused
            EXPECT_EQ(table->rowCount(), 0);
            TypeInto(dlg, "m_fFrontOpening", "1500.25");
            Click(dlg, "btnAdd");
            // The second level is accepted, so the table ends with two rows; the refused attempt
            // left none behind.
            TypeInto(dlg, "m_fZ", "9000.4");
            TypeInto(dlg, "m_fFrontOpening", "4000");
            TypeInto(dlg, "m_fSideOpening", "4000");
            Click(dlg, "btnAdd");
            ASSERT_EQ(table->rowCount(), 2);
            // The cell shows no fraction, so its text cannot tell whether 1500.25 was kept. The
            // node search after the command settles that.
            EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("1500"));
            Click(dlg, "IDOK");
        });
        Click(input, "IDOK"); // the manual wizard
    });
    ASSERT_TRUE(Frame()->OnCommand(57600));
    // One message in all: the refused zero opening reported itself, and the two accepted rows
    // added nothing.
    EXPECT_EQ(windows.Messages().size(), 1u);
    EXPECT_NE(windows.LastMessage().Find("1"), -1); // the range message
    CTower* tower = CTower::GetCurTower();
    ASSERT_NE(tower, nullptr);
    EXPECT_GT(tower->Jg.GetNodeNum(), 0);
    bool typed = false;
    // Half of the typed opening is 750.125. The inner fabs accepts a node on either side of the
    // axis, and the tight tolerance rules out a value rounded to 750.
    for (CNode* node = tower->Node.GetFirst(); node; node = tower->Node.GetNext())
        typed = typed || std::fabs(std::fabs(node->pos.x) - 1500.25 / 2) < 1e-9;
    EXPECT_TRUE(typed);
}

TEST_F(TowerDialogWindows, TowerPropertiesTakeAFortyNineByteName)
{
    const QString name = QString(49, QLatin1Char('A'));
    OnModal(QStringLiteral("塔属性"), [&](QWidget* dlg) {
        // Fifty characters are typed and 49 are expected in the tower, so the last one must be
        // dropped without losing the rest.
        TypeInto(dlg, "m_sPrjName", name + "B"); // the fiftieth byte is refused
        TypeInto(dlg, "m_nTaNum", "3");
        Click(dlg, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32797));
    CTower* tower = CTower::GetCurTower();
    EXPECT_EQ(CString(tower->m_sPrjName), CString(name.toStdString()));
    EXPECT_EQ(tower->m_nTaNum, 3);
}

TEST_F(TowerDialogWindows, ControlCentreSetsRotationCentreAndZoomCentre)
{
    OnModal(QStringLiteral("操作控制中心"), [&](QWidget* dlg) {
        TypeInto(dlg, "m_fX", "100.125");
        Click(dlg, "m_iZoomCentre_2");
        Click(dlg, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32972));
    f3dPoint centre;
    view->Setup()->GetRotateCentre(&centre);
    // Exact comparison is fine here, as 100.125 has an exact binary form.
    EXPECT_EQ(centre.x, 100.125);
    // Starts at a value no choice gives, so a getter that wrote nothing would fail the check.
    int32_t mode = -1;
    view->Setup()->GetZoomCentreMode(&mode);
    EXPECT_EQ(mode, 2);
}

TEST_F(TowerDialogWindows, CalculatorsAreModelessWindowsOfTheFrame)
{
    ASSERT_TRUE(Frame()->OnCommand(32877));
    QWidget* wnd = Frame()->LinePlaneIntersWindow();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->isModal());
    EXPECT_EQ(wnd->parentWidget(), Frame());
    ASSERT_TRUE(Frame()->OnCommand(32877));
    EXPECT_EQ(Frame()->LinePlaneIntersWindow(), wnd); // an open window stays as it is
    // Taking the untouched coordinates as zero, the line runs along z from -5 to 5 and meets the
    // plane z = 0 between its ends.
    TypeInto(wnd, "m_lineStartZ", "-5");
    TypeInto(wnd, "m_lineEndZ", "5");
    TypeInto(wnd, "m_planeNormZ", "1");
    Click(wnd, "btnCalc");
    EXPECT_EQ(Child<QLabel>(wnd, "m_sResult")->text(), QStringLiteral("取得有效交点"));
    Click(wnd, "IDOK");
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions here, so they are sent explicitly;
    // otherwise the closed window could still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame()->LinePlaneIntersWindow(), nullptr);
    // The values outlive the window.
    ASSERT_TRUE(Frame()->OnCommand(32877));
    EXPECT_EQ(TextOf(Frame()->LinePlaneIntersWindow(), "m_lineEndZ"), QStringLiteral("5"));

    ASSERT_TRUE(Frame()->OnCommand(32902));
    QWidget* lines = Frame()->LineLineIntersWindow();
    ASSERT_NE(lines, nullptr);
    // Taking the other coordinates as zero, one line covers x from 1 to 2 and the other y from 1
    // to 2. Extended, they meet at the origin, outside both segments, hence the invalid result.
    TypeInto(lines, "m_start1X", "1");
    TypeInto(lines, "m_end1X", "2");
    TypeInto(lines, "m_start2Y", "1");
    TypeInto(lines, "m_end2Y", "2");
    Click(lines, "btnCalc");
    EXPECT_EQ(Child<QLabel>(lines, "m_sResult")->text(), QStringLiteral("交点无效（直线外点）"));
}

TEST_F(TowerDialogWindows, CoordinateSystemRefusesLeftHandedAxes)
{
    CRelativeUcsDlgRecord record;
    OnModal(QStringLiteral("相对坐标系"), [&](QWidget* dlg) {
        TypeInto(dlg, "m_axisZZ", "-1");
        Click(dlg, "IDOK");
        EXPECT_EQ(windows.LastMessage(), "坐标系不合法(不是右手螺旋且正交的坐标系)");
        EXPECT_TRUE(dlg->isVisible());
        TypeInto(dlg, "m_axisZZ", "0");
        Click(dlg, "IDOK"); // a zero axis
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(windows.Messages().size(), 2u);
        // The length of an axis is not restricted to 1: a z axis of 5 passes, and the record keeps
        // it unnormalised.
        TypeInto(dlg, "m_axisZZ", "5");
        Click(dlg, "IDOK");
    });
    // Called directly instead of through a frame command; the global interface set in SetUp brings
    // up the real window.
    EXPECT_EQ(RunDialog(record), IDOK);
    EXPECT_EQ(record.ucs.axis_z.z, 5);
}

TEST_F(TowerDialogWindows, BitmapExportWritesTheFile)
{
    const std::filesystem::path bmp = vektest::Home() / "view.bmp";
    // The scripted answer supplies the path, while the size dialog below is a real window.
    windows.AnswerDialogAs<CFileDialogRecord>("CFileDialog", IDOK, [&](CFileDialogRecord& d) { d.m_sFileName = bmp.string(); });
    OnModal(QStringLiteral("定义图片大小"), [&](QWidget* dlg) {
        TypeInto(dlg, "m_nWidth", "64");
        TypeInto(dlg, "m_nHeight", "48");
        Click(dlg, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32982));
    // Hands the window corners straight to the view's event sink, in place of picking them with
    // the mouse.
    view->EventSink().OnExportWindow(0, 0, 100, 80);
    EXPECT_TRUE(std::filesystem::exists(bmp));
    // The image has 64 x 48 = 3072 pixels, so the file must hold more than one byte for each; a
    // bare header would fail.
    EXPECT_GT(std::filesystem::file_size(bmp), 64u * 48u);
}

TEST_F(TowerDialogWindows, SupplementTableAddsARowThroughTheRecordDialog)
{
    CTower* tower = CTower::GetCurTower();
    OnModal(QStringLiteral("添加附加构件"), [&](QWidget* table) {
        OnModal(QStringLiteral("附加构件"), [&](QWidget* record) {
            TypeInto(record, "m_sPartNo", "S-1");
            TypeInto(record, "m_nCount", "4");
            TypeInto(record, "m_fLength", "1234.56");
            Click(record, "IDOK");
        });
        // The record dialog opens and closes within this click, so the new row can be checked
        // right after it.
        Click(table, "btnNew");
        auto* list = Child<QTableWidget>(table, "m_listPart");
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("S-1"));
        // The list rounds to one decimal, while the part checked at the end keeps the full
        // 1234.56.
        EXPECT_EQ(list->item(0, 3)->text(), QStringLiteral("1234.6"));
        Click(table, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32819));
    CSupplementPart* part = tower->SupplementPart.GetFirst();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->count, 4);
    EXPECT_EQ(part->length, 1234.56);
}

} // namespace
