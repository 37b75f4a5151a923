// The view-set commands through the frame on the example tower: the standard views from the menu
// and the view tool bar, the angle spread face, the work plane and the part-list and view files.
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "app/viewsets/viewsets.h"
#include "frame_test_support.h"
#include "platform/file_dialog.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <cmath>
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
    std::vector<CString> Prompts()
    {
        std::vector<CString> texts;
        for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
            texts.push_back(e.text);
        return texts;
    }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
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
