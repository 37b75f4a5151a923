// The main view with a recording display server: binding and its failures, the first update and later
// updates, paint, input forwarding, wheel zoom, sizes and the context menu.
#include "fake_server.h"
#include "view_test_support.h"

#include "app/display_rebuild.h"
#include "app/event_sink.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/base/client_mode.h"
#include "model/tower/undo.h"
#include "platform/settings.h"

#include <QKeyEvent>

using namespace viewtest;

namespace {

// Runs the main view against a fake display server that records what it is told, so each test can
// drive a view handler directly and then read the outcome from the server's fields and its call
// log. The fixture registers the fake before the test body runs, and a view made by MakeView has
// already tried to bind to it when it is returned. Tests that need a started view call
// OnInitialUpdate themselves. The call log keeps growing until a test clears it, so counts either
// cover the whole test or follow a clear.
class ViewTest : public G2Fixture {
protected:
    FakeDrawServer server;
    // Declared after the server, so it is destroyed first and the class is no longer registered
    // when the server goes. Held by pointer so that a test can drop the registration before it
    // makes a view.
    std::unique_ptr<FakeServerRegistration> registration = std::make_unique<FakeServerRegistration>(server);

    // Makes a view that has had no first update. The configuration path is moved under the test's
    // home because the view writes its settings there when destroyed; the width of 300 is what the
    // first update later reads as the client width.
    std::unique_ptr<CVekView> MakeView()
    {
        auto view = std::make_unique<CVekView>(&doc, nullptr);
        view->m_cfgPath = vektest::Home() / "vek.cfg";
        view->resize(300, 200);
        return view;
    }
};

TEST_F(ViewTest, BindsTheServerAndReleasesItWhenDestroyed)
{
    {
        // The inner block ends the view's life before the checks that references, locks,
        // connections and the document's view list are all back to nothing.
        auto view = MakeView();
        ASSERT_TRUE(view->IsDisplayBound());
        EXPECT_EQ(CVekView::GetCurrent(), view.get());
        // The server implements several interfaces, whose base parts may lie at different
        // addresses, so each pointer is compared with the server cast to that same interface.
        EXPECT_EQ(view->Entities(), static_cast<IDrawEntities*>(&server));
        EXPECT_EQ(view->Operate(), static_cast<IDrawOperate*>(&server));
        EXPECT_EQ(server.host, view->HostWindow());
        EXPECT_EQ(registration->factory.locks, 1);
        EXPECT_NE(view->EventCookie(), 0u);
        EXPECT_EQ(server.events.ConnectionCount(), 1u);
        // Four interfaces kept and the connection point's reference given back.
        EXPECT_EQ(server.refs, 4u);
        EXPECT_EQ(doc.GetView("CVekView"), view.get());
        EXPECT_TRUE(ui.Messages().empty());
    }
    EXPECT_EQ(server.refs, 0u);
    EXPECT_EQ(registration->factory.locks, 0);
    EXPECT_EQ(server.events.ConnectionCount(), 0u);
    EXPECT_EQ(CVekView::GetCurrent(), nullptr);
    EXPECT_TRUE(doc.GetViews().empty());
    // The settings record went back to its archive.
    EXPECT_TRUE(std::filesystem::exists(vektest::Home() / "vek.cfg"));
}

TEST_F(ViewTest, WithoutTheClassTheViewIsNotCreated)
{
    registration.reset();
    UnregisterComponentClass(CLSID_DrawSolid);
    auto view = MakeView();
    EXPECT_FALSE(view->IsDisplayBound());
    EXPECT_EQ(view->Entities(), nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "未找到Plexa组件,程序无法继续进行");
    // Nothing of the view's own work reaches a missing server.
    view->OnInitialUpdate();
    view->OnDraw();
    view->RefreshDisplay();
    view->OnKeyDown(27);
}

TEST_F(ViewTest, WithoutTheLibraryTheViewIsNotCreated)
{
    registration.reset();
    // The class is known here but names a library under the test's home, so binding gets past the
    // class lookup and reports the library instead, with a different message from the test above.
    ASSERT_EQ(
        RegisterComponentClass({ CLSID_DrawSolid, kDrawSolidProgId, vektest::Home() / "libplexa.so" }), S_OK);
    auto view = MakeView();
    EXPECT_FALSE(view->IsDisplayBound());
    EXPECT_EQ(ui.LastMessage(), "未找到Plexa.dll,程序无法继续进行");
}

TEST_F(ViewTest, FirstUpdateReadsTheProfileAndRegistersTheCallbacks)
{
    WriteProfileInt("Settings", "StartCreateTa", 1);
    WriteProfileInt("Settings", "LoadConfigFile", 3);
    WriteProfileInt("Settings", "ShankCtrlPtDaoWeiStyle", 7);
    WriteProfileString("Settings", "USER_NAME", "张三");
    sys.dispLineInSolid = 1;
    auto view = MakeView();
    EXPECT_EQ(view->BeginFuncCommand(0), 0); // not available before the first update
    view->OnInitialUpdate();
    EXPECT_EQ(view->m_bSolidDisplay, 1);
    EXPECT_EQ(view->m_bLoadConfigFile, 3);
    EXPECT_EQ(sys.shankCtrlPtStyle, 1);
    EXPECT_EQ(ViewProfileSettings().userName, "张三");
    EXPECT_EQ(server.solidCallback, &SolidDrawCallback);
    EXPECT_EQ(server.wireOverSolid, 1);
    EXPECT_EQ(server.Count("InitDisplay"), 1);
    EXPECT_EQ(view->m_nClientWidth, 300);
    EXPECT_EQ(view->BeginFuncCommand(0), 1);
}

TEST_F(ViewTest, TheRotationDivisorFollowsTheTowerHeight)
{
    struct Case {
        double top; // z of the second node, mm; NAN: no nodes
        // The height in metres, at least 5, times 30: 4999 mm is raised to 5 and gives 150, while
        // 62300 mm gives 62.3 * 30 = 1869. Without nodes the minimum applies too.
        double divisor;
    } cases[] = { { NAN, 150 }, { 4999, 150 }, { 62300, 1869 } };
    for (const Case& c : cases) {
        tower.Node.Empty();
        // NAN compares unequal even to itself, so the case without nodes has to be found with
        // isnan.
        if (!std::isnan(c.top)) {
            AddNode(0, 0, 0);
            AddNode(0, 0, c.top);
        }
        auto view = MakeView();
        view->OnUpdate(nullptr, 0, nullptr);
        EXPECT_NEAR(server.rotateStep, c.divisor, 1e-9) << c.top;
        EXPECT_NEAR(sys.rotateTowerHeight, c.divisor / 30, 1e-9);
    }
    EXPECT_EQ(RotateStepOfHeight(-1), 5);
    // The minimum meets the scaled value exactly at 5000 mm, so the step has no jump there: 5001
    // mm already gives 5.001.
    EXPECT_EQ(RotateStepOfHeight(5000), 5);
    EXPECT_DOUBLE_EQ(RotateStepOfHeight(5001), 5.001);
}

TEST_F(ViewTest, UpdateClearsTheUndoHistoryAndAppliesTheBackground)
{
    CUndoBuffers& undo = UndoBuffers();
    // Capacities well above the expected 100 and 400 show that the update sets the buffers' size
    // again and doesn't merely empty them.
    undo.kinds.SetCapacity(1024);
    undo.handles.SetCapacity(1024);
    undo.kinds.Push(UNDO_NEW_NODES);
    undo.handles.Push(0x30);
    undo.handles.Push(1);
    // Three different bytes, so a colour passed on with its channels swapped would be noticed.
    sys.partColor[kColorBackground] = 0x123456;
    auto view = MakeView();
    view->m_nPickCount = 3;
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(undo.kinds.GetCount(), 0);
    EXPECT_EQ(undo.handles.GetCount(), 0);
    EXPECT_EQ(undo.kinds.GetCapacity(), 100);
    EXPECT_EQ(undo.handles.GetCapacity(), 400);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_EQ(server.backColor, 0x123456u);
}

TEST_F(ViewTest, PaintRebuildsSolidsOnlyWhenPending)
{
    auto view = MakeView();
    view->OnInitialUpdate();
    view->m_bSolidDisplay = 0;
    server.calls.clear();
    view->OnDraw();
    EXPECT_EQ(server.displayMode, DRAW_MODE_WIREFRAME);
    EXPECT_EQ(server.Count("RebuildSolids"), 0);
    EXPECT_EQ(server.Count("Render"), 1);

    view->m_bSolidDisplay = 1;
    // The paint that rebuilds also clears this flag; otherwise each later paint would rebuild all
    // solids. The log isn't cleared between the paints, hence three renders at the end against one
    // rebuild.
    view->m_bRebuildPending = 1;
    view->OnDraw();
    EXPECT_EQ(server.displayMode, DRAW_MODE_SOLID);
    EXPECT_EQ(server.Count("RebuildSolids"), 1);
    EXPECT_EQ(view->m_bRebuildPending, 0);
    // Nothing pending: the existing solids are rendered without the callback.
    view->OnDraw();
    EXPECT_EQ(server.Count("RebuildSolids"), 1);
    EXPECT_EQ(server.Count("Render"), 3);
}

TEST_F(ViewTest, WheelZoomsAboutTheCursorAndRestoresTheCentreMode)
{
    auto view = MakeView();
    server.zoomCentreMode = 2;
    // Only the low 16 bits count, read as signed: 0x18000 leaves 0x8000, which is -32768, and
    // zooms out, though the whole number is positive. A delta of 0 is below 1 and zooms out as
    // well.
    for (int delta : { 0, -120, 120, 0x18000 /* a signed 16-bit value below 1 */ })
        view->OnMouseWheel(delta);
    ASSERT_EQ(server.zooms.size(), 4u);
    EXPECT_DOUBLE_EQ(server.zooms[0], 1 / 1.1);
    EXPECT_DOUBLE_EQ(server.zooms[1], 1 / 1.1);
    EXPECT_DOUBLE_EQ(server.zooms[2], 1.1);
    EXPECT_DOUBLE_EQ(server.zooms[3], 1 / 1.1);
    EXPECT_EQ(server.Count("RescaleToBox"), 4);
    EXPECT_EQ(server.zoomCentreMode, 2);
}

TEST_F(ViewTest, OnlyTheFirstSizeAfterTheFirstUpdateZoomsToFit)
{
    auto view = MakeView();
    // A size before the first update reaches the server but must not use up the one zoom to fit.
    // It is the first of the three OnSize calls counted at the end.
    view->OnSize(400, 300);
    EXPECT_TRUE(server.zoomAlls.empty());
    view->OnInitialUpdate();
    server.zoomAlls.clear(); // the standard view of the update zooms by itself
    view->OnSize(500, 300);
    view->OnSize(600, 300);
    ASSERT_EQ(server.zoomAlls.size(), 1u);
    EXPECT_DOUBLE_EQ(server.zoomAlls[0], 0.95);
    EXPECT_EQ(server.Count("OnSize"), 3);
    EXPECT_EQ(view->m_nClientWidth, 600);
}

TEST_F(ViewTest, EscReleasesTheLockAndDisarmsDelMarksModifiedAndRefreshes)
{
    auto view = MakeView();
    view->OnInitialUpdate();
    // Takes the command lock, which a second call can get only after Esc has released it.
    ASSERT_EQ(view->BeginFuncCommand(1), 1);
    view->m_nPickOperCode = 7;
    server.operType = DRAW_OPER_PICK_PROPERTIES;
    server.pickFilter = 2;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &esc);
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    EXPECT_EQ(server.operType, DRAW_OPER_DEFAULT);
    EXPECT_EQ(server.pickFilter, -1);
    EXPECT_EQ(view->BeginFuncCommand(1), 1);

    // Del with nothing selected: modified and forwarded; the server deletes nothing, so the display is
    // not built again (at a big tower that took many repaints' time for a key that changed nothing).
    doc.SetModifiedFlag(false);
    server.calls.clear();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &del);
    EXPECT_TRUE(doc.IsModified());
    // The key list is separate from the call log, so it still holds Esc. The server gets Windows
    // virtual key codes, 27 and 46, not Qt's.
    EXPECT_EQ(server.keys, (std::vector<int32_t> { 27, 46 }));
    EXPECT_EQ(server.Count("Render"), 0);
    EXPECT_EQ(server.Count("ClearEntities"), 0);

    // With a selection in the line display the server deletes it: the display is refreshed.
    server.selectedIds = { 0x40 };
    server.calls.clear();
    QCoreApplication::sendEvent(view.get(), &del);
    EXPECT_EQ(server.Count("Render"), 1);
    EXPECT_EQ(server.Count("ClearEntities"), 1);

    // In the solid display the server deletes nothing, selection or not.
    server.displayMode = DRAW_MODE_SOLID;
    server.calls.clear();
    QCoreApplication::sendEvent(view.get(), &del);
    EXPECT_EQ(server.Count("Render"), 0);
    EXPECT_EQ(server.Count("ClearEntities"), 0);
    EXPECT_EQ(server.keys.back(), 46);
}

TEST_F(ViewTest, MouseMoveShowsThePointInTheViewSystem)
{
    auto view = MakeView();
    LoadDefaultUCS(&view->m_viewUcs);
    view->m_viewUcs.origin = f3dPoint(0, 0, 0);
    QStringList texts;
    QObject::connect(view.get(), &CVekView::cursorTextChanged, [&](const QString& t) { texts << t; });
    view->OnMouseMove(12, 34, 0);
    // The fake maps window (x, y) to world (x, y, 0); the tower's system is the world's.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "X=12.00,Y=34.00,Z=0.00");
    f3dPoint hover(1.5, 2.5, 3.5);
    // A hover point takes precedence over the position mapped from the window: the move to (0, 0)
    // shows the hover point's coordinates. It stays set for the next move too.
    server.hover = &hover;
    view->OnMouseMove(0, 0, 0);
    EXPECT_EQ(texts[1], "X=1.50,Y=2.50,Z=3.50");
    // The front frame shows the world's z as its y.
    view->m_viewUcs.axis_y = f3dPoint(0, 0, -1);
    view->m_viewUcs.axis_z = f3dPoint(0, 1, 0);
    view->OnMouseMove(0, 0, 0);
    EXPECT_EQ(texts[2], "X=1.50,Y=-3.50,Z=2.50");
}

TEST_F(ViewTest, LeftButtonCapturesAndShiftClearsTheSelection)
{
    auto view = MakeView();
    view->OnLButtonDown(5, 6, true);
    EXPECT_EQ(view->m_bMouseCaptured, 1);
    EXPECT_EQ(server.Count("ClearSelection"), 1);
    view->OnLButtonUp(5, 6);
    EXPECT_EQ(view->m_bMouseCaptured, 0);
    // The count staying at 1 shows that a press without Shift leaves the selection alone, while
    // both presses are forwarded.
    view->OnLButtonDown(5, 6, false);
    EXPECT_EQ(server.Count("ClearSelection"), 1);
    EXPECT_EQ(server.Count("OnLButtonDown"), 2);
}

TEST_F(ViewTest, ContextMenuWhileArmedEndsTheOperation)
{
    auto view = MakeView();
    struct Case {
        int32_t operType;
        int32_t code;
        bool menu;
    } cases[] = {
        { DRAW_OPER_DEFAULT, kPickOperNone, true },
        { DRAW_OPER_DEFAULT, 23, true },
        { DRAW_OPER_DEFAULT, 2, false },
        { DRAW_OPER_ROTATE, kPickOperNone, false },
        { DRAW_OPER_PICK_PROPERTIES, 5, false },
    };
    for (const Case& c : cases) {
        server.operType = c.operType;
        view->m_nPickOperCode = c.code;
        int cancels = server.Count("CancelOperation");
        EXPECT_EQ(view->OnContextMenu(10, 10), c.menu) << c.code;
        EXPECT_EQ(server.Count("CancelOperation"), cancels + (c.menu ? 0 : 1));
        if (!c.menu) {
            EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
            EXPECT_EQ(server.operType, DRAW_OPER_DEFAULT);
        }
    }
}

TEST_F(ViewTest, ContextMenuItemsFollowTheSelection)
{
    auto view = MakeView();
    // Builds the menu anew at each call, so the answer follows the selection and edit mode of that
    // moment: 1 enabled, 0 greyed, -1 not in the menu.
    auto state = [&](int id) {
        for (const auto& item : view->BuildContextMenu())
            if (item.id == id)
                return item.enabled ? 1 : 0;
        return -1; // removed
    };
    server.selectedIds = { 0x20 };
    EXPECT_EQ(state(32816), 1);
    EXPECT_EQ(state(32815), 1);
    EXPECT_EQ(state(32901), -1);
    EXPECT_EQ(state(32991), -1); // standalone: no rights to give
    EXPECT_EQ(state(32846), 1);
    server.selectedIds = { 0x20, 0x21 };
    // These two entries work on a single part, so a second selected id greys them, while 32957
    // needs only something selected.
    EXPECT_EQ(state(32816), 0);
    EXPECT_EQ(state(32815), 0);
    EXPECT_EQ(state(32957), 1);
    server.selectedIds.clear();
    EXPECT_EQ(state(32957), 0);
    EXPECT_EQ(state(32846), 0);

    // The part editor's menu: greyed without a part; by plate or not with one.
    view->m_bPartEditMode = 1;
    EXPECT_EQ(state(32813), 0);
    CPlankPart* plate = tower.Plank.Add(true);
    tower.m_pEditPart = plate;
    EXPECT_EQ(state(32921), 0);
    EXPECT_EQ(state(32882), 1);
    tower.m_pEditPart = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    EXPECT_EQ(state(32921), 1);
    EXPECT_EQ(state(32882), 0);
    // The tower belongs to the fixture and outlives the view, so the edited part is taken back
    // before the view is destroyed.
    tower.m_pEditPart = nullptr;
}

} // namespace
