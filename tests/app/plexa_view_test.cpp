// The main view with the real display server library: a small tower shows on the frame read back, a
// click injected into the view reaches the pick dispatcher, and a picked combined angle is resolved
// through the event sink before the dispatcher sees it.
#include "view_test_support.h"

#include "app/qt_ui.h"
#include "frame_test_support.h"

#include "app/cmdlock_dispatch.h"
#include "app/event_sink.h"
#include "geometry/algorithms/ucs_funcs.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace viewtest;

namespace {

class PlexaViewTest : public G2Fixture {
protected:
    PlexaViewTest()
    {
        RegisterPlexaWithTestColours();
    }
    ~PlexaViewTest() override
    {
        UnregisterPickOperation(kTestCode);
        view.reset();
    }

    // A square frame of four nodes and four angles, 3 m wide and 6 m high, in the x-z plane.
    void BuildFrame()
    {
        nodes = { AddNode(0, 0, 0), AddNode(3000, 0, 0), AddNode(3000, 0, 6000), AddNode(0, 0, 6000) };
        for (int i = 0; i < 4; ++i)
            angles.push_back(AddJg(nodes[i], nodes[(i + 1) % 4]));
    }
    void MakeView()
    {
        view = std::make_unique<CVekView>(&doc, nullptr);
        view->m_cfgPath = vektest::Home() / "vek.cfg";
        view->resize(240, 240);
        ASSERT_TRUE(view->IsDisplayBound()) << ComponentLoadError();
        view->OnInitialUpdate();
        view->OnSize(240, 240);
    }
    int ForegroundPixels() const
    {
        const QImage& frame = view->LastFrame();
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                n += (frame.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }
    // The window pixel of a model point (given in the display system, as the view gives them).
    QPoint ScreenOf(f3dPoint world)
    {
        coord_trans(world, view->m_serverUcs, 1);
        f2dPoint out;
        view->Operate()->PointToScreen(&world, &out);
        return QPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)));
    }
    void Click(QPoint p)
    {
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &release);
        QCoreApplication::processEvents();
    }
    void ArmRecorder(int32_t filter)
    {
        PickOperation op;
        op.code = kTestCode;
        op.arming.filter = filter;
        op.step = [this](CVekView& v) {
            for (CPart* p : v.m_arrPickPart)
                picked.push_back(p->handle);
            return 1;
        };
        RegisterPickOperation(op);
        ASSERT_TRUE(view->ArmPickOperation(kTestCode));
    }

    static constexpr int32_t kTestCode = 2;
    std::vector<CNode*> nodes;
    std::vector<CJgPart*> angles;
    std::vector<uint32_t> picked;
    std::unique_ptr<CVekView> view;
};

TEST_F(PlexaViewTest, AnEmptyTowerShowsOnlyTheBackground)
{
    MakeView();
    view->Setup()->SetShowAxes(0);
    view->OnDraw();
    ASSERT_FALSE(view->LastFrame().isNull());
    EXPECT_EQ(view->LastFrame().width(), 240);
    EXPECT_EQ(ForegroundPixels(), 0);
}

TEST_F(PlexaViewTest, ASmallTowerShowsInLinesAndInSolids)
{
    BuildFrame();
    MakeView();
    view->Setup()->SetShowAxes(0);
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    int lines = ForegroundPixels();
    EXPECT_GT(lines, 100);

    view->OnSolidView();
    view->OnDraw(); // the pending rebuild runs the solid-draw callback
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().GetString();
    for (CJgPart* jg : angles)
        EXPECT_NE(jg->body, nullptr);
    EXPECT_GT(ForegroundPixels(), lines); // solids cover more than single lines
}

TEST_F(PlexaViewTest, TheShownWidgetPaintsTheServersFrame)
{
    BuildFrame();
    MakeView();
    view->Setup()->SetShowAxes(0);
    view->show();
    view->Operate()->ZoomAll(0.95);
    view->update();
    QCoreApplication::processEvents();
    QImage shown = view->grab().toImage();
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            lit += (shown.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 100);
    EXPECT_EQ(shown.size(), QSize(240, 240));
}

TEST_F(PlexaViewTest, AClickInjectedIntoTheViewReachesTheDispatcher)
{
    BuildFrame();
    MakeView();
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ArmRecorder(1); // nodes only
    Click(ScreenOf(nodes[2]->pos));
    EXPECT_EQ(picked, (std::vector<uint32_t> { nodes[2]->handle }));
    // Still armed: the next node is the next step.
    Click(ScreenOf(nodes[0]->pos));
    EXPECT_EQ(picked, (std::vector<uint32_t> { nodes[2]->handle, nodes[0]->handle }));
    EXPECT_EQ(view->m_nPickCount, 0);
    // Esc disarms: a click reaches no step.
    view->OnKeyDown(27);
    Click(ScreenOf(nodes[1]->pos));
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(PlexaViewTest, APickedCombinedAngleReachesTheDispatcherAsTheChosenSubAngle)
{
    BuildFrame();
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->groupStyle = GROUP_JG_T;
    group->sonJgHandle[0] = angles[0]->handle;
    group->sonJgHandle[1] = angles[2]->handle;
    MakeView();
    // The combined angle stands in the display as one diagonal line.
    view->Entities()->AddLineByPts(nodes[0]->pos, nodes[2]->pos, static_cast<int32_t>(group->handle));
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ArmRecorder(2);
    ui.AnswerDialogAs<CGroupJgChoiceRecord>(
        "CTGroupJgDlg", IDOK, [](CGroupJgChoiceRecord& r) { r.m_iSonJg = 2; });
    f3dPoint middle(1500, 0, 3000);
    Click(ScreenOf(middle));
    EXPECT_EQ(picked, (std::vector<uint32_t> { angles[2]->handle }));
    ui.Verify();
}

// The same pick with the program's real window: the cross form offers the combined angle and its
// four sub-angles; Cancel keeps the combined angle whatever was chosen.
TEST_F(PlexaViewTest, TheSubAngleIsChosenInItsWindow)
{
    struct FormsUI : CScriptedUI {
        FormsUI() : CScriptedUI(false) {}
        int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
    } forms;
    CScopedUI scope(forms);
    BuildFrame();
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->groupStyle = GROUP_JG_CROSS;
    for (int i = 0; i < 4; ++i)
        group->sonJgHandle[i] = angles[i]->handle;
    MakeView();
    view->Entities()->AddLineByPts(nodes[0]->pos, nodes[2]->pos, static_cast<int32_t>(group->handle));
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ArmRecorder(2);
    const f3dPoint middle(1500, 0, 3000);
    auto choose = [](const char* radio, const char* button) {
        frametest::OnNextModal([radio, button](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("十字交叉组合角钢"));
            auto* first = dialog->findChild<QRadioButton*>("rdoGroup");
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(first->isChecked()); // "组合角钢" at first
            EXPECT_NE(dialog->findChild<QRadioButton*>("rdoSon4"), nullptr);
            auto* choice = dialog->findChild<QRadioButton*>(radio);
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, QPoint(6, choice->height() / 2));
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    };
    choose("rdoSon3", "IDOK");
    Click(ScreenOf(middle));
    EXPECT_EQ(picked, (std::vector<uint32_t> { angles[2]->handle }));
    choose("rdoSon4", "IDOK");
    view->Entities()->ClearSelection(); // a selected line clicked again is not picked again
    Click(ScreenOf(middle));
    EXPECT_EQ(picked, (std::vector<uint32_t> { angles[2]->handle, angles[3]->handle }));
    choose("rdoSon4", "IDCANCEL");
    view->Entities()->ClearSelection();
    Click(ScreenOf(middle));
    EXPECT_EQ(picked, (std::vector<uint32_t> { angles[2]->handle, angles[3]->handle, group->handle }));
}

} // namespace
