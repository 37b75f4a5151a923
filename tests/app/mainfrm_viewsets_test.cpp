// The view-set commands through the frame on the example tower: the standard views from the menu
// and the view tool bar, the angle and outline spread faces, the work plane and the part-list and view
// files.
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "app/viewsets/viewsets.h"
#include "frame_test_support.h"
#include "pick_inputs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "platform/file_dialog.h"

#include <QMenu>
#include <QMouseEvent>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace frametest;

namespace {

class FrameViewSets : public StartupFixture {
protected:
    void SetUp() override
    {
        const std::filesystem::path example
            = std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower.vek";
        ASSERT_TRUE(std::filesystem::exists(example)) << example;
        ASSERT_TRUE(Start({ "-nologo", example.string() }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ASSERT_GT(tower->Jg.GetNodeNum(), 0);
        ui.ClearEvents();
    }

    QAction* FindAction(const QList<QAction*>& actions, uint32_t id)
    {
        for (QAction* action : actions) {
            if (QMenu* sub = action->menu()) {
                if (QAction* found = FindAction(sub->actions(), id))
                    return found;
            } else if (action->property("cmdId").toUInt() == id) {
                return action;
            }
        }
        return nullptr;
    }
    QAction* MenuAction(uint32_t id) { return FindAction(Frame()->menuBar()->actions(), id); }
    QAction* ButtonAction(uint32_t id)
    {
        return FindAction(Frame()->GetToolBar(CMainFrame::ViewBar)->actions(), id);
    }

    std::set<uint32_t> ShownParts()
    {
        std::set<uint32_t> handles;
        for (CPart* part : tower->DispPartSet)
            handles.insert(part->handle);
        return handles;
    }

    // The window pixel of a model point, as the display server draws it.
    QPoint ScreenOf(f3dPoint world)
    {
        coord_trans(world, view->m_serverUcs, 1);
        f2dPoint out;
        view->Operate()->PointToScreen(&world, &out);
        return QPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)));
    }
    // A left click in the view, as the mouse gives it.
    void Click(QPoint p)
    {
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    // Runs the steps one after another, each when a modal pick waits for it.
    void InPicks(std::vector<std::function<void()>> steps) { picks.Give(std::move(steps)); }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
    PickInputs picks;
};

TEST_F(FrameViewSets, EveryStandardViewRunsFromItsButtonAndItsMenuEntry)
{
    const std::pair<uint32_t, int32_t> views[] = {
        { 32782, VIEW_TYPE_FRONT },
        { 32784, VIEW_TYPE_BACK },
        { 32786, VIEW_TYPE_LEFT },
        { 32785, VIEW_TYPE_RIGHT },
        { 32954, VIEW_TYPE_PERSPECTIVE },
    };
    std::map<int32_t, std::set<uint32_t>> shown;
    for (auto [id, type] : views) {
        // Away first, so that each trigger is seen to change the view.
        ASSERT_TRUE(Frame()->OnCommand(id == 32782 ? 32785 : 32782));
        QAction* button = ButtonAction(id);
        ASSERT_NE(button, nullptr) << id;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(button->isEnabled()) << id;
        button->trigger();
        EXPECT_EQ(view->m_nViewKind, type) << id;
        shown[type] = ShownParts();
        EXPECT_FALSE(shown[type].empty()) << id;
        Frame()->UpdateCommandUI();
        EXPECT_TRUE(button->isChecked()) << id;

        ASSERT_TRUE(Frame()->OnCommand(id == 32782 ? 32785 : 32782));
        QAction* entry = MenuAction(id);
        ASSERT_NE(entry, nullptr) << id;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(entry->isEnabled()) << id;
        entry->trigger();
        EXPECT_EQ(view->m_nViewKind, type) << id;
        EXPECT_EQ(ShownParts(), shown[type]) << id;
    }
    // The side view shows members that the front view hides, and the other way round.
    auto onlyIn = [](const std::set<uint32_t>& a, const std::set<uint32_t>& b) {
        int n = 0;
        for (uint32_t h : a)
            n += b.count(h) ? 0 : 1;
        return n;
    };
    EXPECT_GT(onlyIn(shown[VIEW_TYPE_RIGHT], shown[VIEW_TYPE_FRONT]), 0);
    EXPECT_GT(onlyIn(shown[VIEW_TYPE_FRONT], shown[VIEW_TYPE_RIGHT]), 0);
    // The perspective view holds both.
    EXPECT_EQ(onlyIn(shown[VIEW_TYPE_FRONT], shown[VIEW_TYPE_PERSPECTIVE]), 0);
    EXPECT_EQ(onlyIn(shown[VIEW_TYPE_RIGHT], shown[VIEW_TYPE_PERSPECTIVE]), 0);
}

TEST_F(FrameViewSets, TheAngleSpreadFaceFindsMirrorPartnersByPosition)
{
    ASSERT_TRUE(Frame()->OnCommand(32782));
    // An angle of the front face away from the mirror plane.
    CJgPart* picked = nullptr;
    for (CPart* part : tower->DispPartSet) {
        auto* jg = part->partType == PART_TYPE_ROD ? tower->Jg.FromHandle(part->handle) : nullptr;
        if (jg && jg->startNode && jg->endNode && std::abs(jg->startNode->pos.y) > 1
            && std::abs(jg->endNode->pos.y) > 1) {
            picked = jg;
            break;
        }
    }
    ASSERT_NE(picked, nullptr);
    // Without stored partners the mirror nodes are found at their positions.
    for (CNode& node : tower->Node)
        node.mirXHandle = node.mirYHandle = node.mirZHandle = 0;

    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(32874));
    EXPECT_EQ(view->m_nPickOperCode, kPickOperSpreadJgFace);
    EXPECT_EQ(Prompts(), (std::vector<CString> { "请选择要展开角钢面的角钢!" }));
    ui.AnswerDialog(CSpreadFaceNormDlgRecord::kDialogName, IDCANCEL);
    view->OnPickFinish(picked->handle, 1);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    EXPECT_EQ(view->m_nViewKind, VIEW_TYPE_ANY_FACE);
    EXPECT_TRUE(ShownParts().count(picked->handle));
    EXPECT_GT(ShownParts().size(), 1u);
}

TEST_F(FrameViewSets, TheOutlineSpreadFaceTakesTheNodesClickedInTheView)
{
    ASSERT_TRUE(Frame()->OnCommand(32782));
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    // Three corners of the front face: one at the top, two at the bottom.
    std::vector<CNode*> front;
    for (CNode* node : tower->DispNodeSet)
        front.push_back(node);
    ASSERT_GE(front.size(), 3u);
    auto first = [&front](auto key) {
        return *std::min_element(
            front.begin(), front.end(), [key](const CNode* a, const CNode* b) { return key(a) < key(b); });
    };
    CNode* low = first([](const CNode* n) { return std::make_pair(n->pos.z, n->pos.x); });
    CNode* wide = first([](const CNode* n) { return std::make_pair(-n->pos.z, n->pos.x); });
    CNode* high = first([](const CNode* n) { return std::make_pair(-n->pos.z, -n->pos.x); });
    ASSERT_NE(low, high);
    ASSERT_NE(wide, low);
    ASSERT_NE(wide, high);

    ui.AnswerDialog(CSpreadFaceNormDlgRecord::kDialogName, IDCANCEL);
    InPicks({
        [&] { Click(ScreenOf(low->pos)); },
        [&] { Click(ScreenOf(wide->pos)); },
        [&] { Click(ScreenOf(high->pos)); },
        [&] { view->OnKeyDown(27); }, // Esc ends the picks
    });
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(ButtonAction(32964)->isEnabled());
    ButtonAction(32964)->trigger();
    EXPECT_EQ(Prompts().front(), CString("请依次选择展开面上的节点,按ESC键结束选择!"));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    EXPECT_EQ(view->m_nViewKind, VIEW_TYPE_ANY_FACE);
    // The face holds the picked nodes and the members between them.
    std::set<uint32_t> nodes;
    for (CNode* node : tower->DispNodeSet)
        nodes.insert(node->handle);
    EXPECT_TRUE(nodes.count(low->handle) && nodes.count(wide->handle) && nodes.count(high->handle));
    EXPECT_FALSE(ShownParts().empty());
}

TEST_F(FrameViewSets, TwoNodesAreTooFewForAnOutlineSpreadFace)
{
    ASSERT_TRUE(Frame()->OnCommand(32782));
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    std::vector<CNode*> front;
    for (CNode* node : tower->DispNodeSet)
        front.push_back(node);
    ASSERT_GE(front.size(), 2u);
    const int32_t kind = view->m_nViewKind;
    InPicks({
        [&] { Click(ScreenOf(front[0]->pos)); },
        [&] { Click(ScreenOf(front[1]->pos)); },
        [&] { view->OnContextMenu(10, 10); }, // a right click ends the picks too
    });
    ButtonAction(32964)->trigger();
    EXPECT_EQ(ui.LastMessage(), CString("选择节点太少不能展开任意节点面!"));
    EXPECT_EQ(view->m_nViewKind, kind);
}

TEST_F(FrameViewSets, TheWorkPlaneAndTheViewFilesRunFromTheMenu)
{
    ASSERT_TRUE(Frame()->OnCommand(32786));
    const std::set<uint32_t> left = ShownParts();
    ASSERT_FALSE(left.empty());
    const std::filesystem::path viewFile = vektest::Home() / "left.vew";
    const std::filesystem::path listFile = vektest::Home() / "left.hst";
    auto answerFile = [this](const std::filesystem::path& path) {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
            [path](CFileDialogRecord& d) { d.m_sFileName = path.string(); });
    };

    answerFile(viewFile);
    MenuAction(32880)->trigger();
    ASSERT_TRUE(std::filesystem::exists(viewFile));

    // The part list needs a selection: greyed without one.
    view->Entities()->ClearSelection();
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(MenuAction(32861)->isEnabled());
    ASSERT_TRUE(Frame()->OnCommand(ID_EDIT_SELECT_ALL));
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(MenuAction(32861)->isEnabled());
    answerFile(listFile);
    MenuAction(32861)->trigger();
    ASSERT_TRUE(std::filesystem::exists(listFile));
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);

    // The work plane starts an empty view.
    ui.AnswerDialog(CRelativeUcsDlgRecord::kDialogName, IDOK);
    MenuAction(32878)->trigger();
    EXPECT_EQ(view->m_nViewKind, VIEW_TYPE_ANY_FACE);
    EXPECT_TRUE(ShownParts().empty());

    // The part list brings the selection back into it.
    answerFile(listFile);
    MenuAction(32862)->trigger();
    EXPECT_FALSE(ShownParts().empty());

    // The view file gives back the left view's parts.
    ASSERT_TRUE(Frame()->OnCommand(32782));
    answerFile(viewFile);
    ui.AnswerDialog(CRelativeUcsDlgRecord::kDialogName, IDOK);
    MenuAction(32881)->trigger();
    EXPECT_EQ(view->m_nViewKind, VIEW_TYPE_ANY_FACE);
    EXPECT_EQ(ShownParts(), left);
}

} // namespace
