// The folded plate command through the main frame: the menu entry, the prompts of its own modal
// picks answered by clicks in the front view, the dialogs, and the plate found again in the saved
// model file. The tower: two vertical angles on the front face (y = -500) at x = 1000 and x = -1000
// between z = 0 and z = 2000, each with the X leg towards its mirror partner on the back face
// (y = 500), hidden in the front view; each partner's X leg points back to its angle.
#include "design/plate/folded_plank.h"
#include "view_clicks.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace frametest;

namespace {

class FoldedPlankFrame : public ViewClicksFrame {
protected:
    FoldedPlankFrame() { designsParts = true; }
    CNode* Node(double x, double y, double z) { return AddNode(x, y, z, y < 0 ? "SPQ" : "SPH"); }
    CJgPart* Jg(CNode* s, CNode* e, f3dPoint normX) { return AddJg(s, e, normX, s->pos.y < 0 ? "SXQ" : "SXH"); }
    // The tower; with `partnersTurnedAway` the partners run as their angles do, so that their X
    // legs point away from them, out of the plate.
    void MakeTower(bool partnersTurnedAway = false)
    {
        n1 = Node(1000, -500, 0);
        n2 = Node(-1000, -500, 0);
        j1 = Jg(n1, Node(1000, -500, 2000), f3dPoint(1, 0, 0));
        // The second pair runs up, so that J2's X leg, like J1's, points to its partner on the back.
        j2 = Jg(Node(-1000, -500, 2000), n2, f3dPoint(-1, 0, 0));
        // The partners run the other way round, their X legs towards the front.
        if (partnersTurnedAway) {
            m1 = Jg(Node(1000, 500, 0), Node(1000, 500, 2000), f3dPoint(1, 0, 0));
            Jg(Node(-1000, 500, 2000), Node(-1000, 500, 0), f3dPoint(-1, 0, 0));
        } else {
            m1 = Jg(Node(1000, 500, 2000), Node(1000, 500, 0), f3dPoint(1, 0, 0));
            Jg(Node(-1000, 500, 0), Node(-1000, 500, 2000), f3dPoint(-1, 0, 0));
        }
        ASSERT_TRUE(Frame()->OnCommand(32782)); // the front view
        view->Operate()->ZoomAll(0.95);
        view->OnDraw();
        ui.ClearEvents();
    }
    // The command from the menu, the angles and nodes clicked in turn: the first angle, its node,
    // the second angle's node, the second angle.
    void DesignFromTheMenu()
    {
        auto prompted = [this](size_t n) { return [this, n] { return PromptCount() >= n; }; };
        ClickInTurn({
            At(f3dPoint(1000, -500, 1000), prompted(2)), // the first angle
            At(n1->pos, prompted(3)),
            At(n2->pos, prompted(4)),
            At(f3dPoint(-1000, -500, 1000), [this] { return !view->IsCommandRunning(); }), // the second angle
        });
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(Frame()->QueryCommandUI(kDesignFoldPlankCommand).enabled);
        ASSERT_TRUE(Frame()->OnCommand(kDesignFoldPlankCommand));
    }
    CNode* n1 = nullptr;
    CNode* n2 = nullptr;
    CJgPart* j1 = nullptr;
    CJgPart* j2 = nullptr;
    CJgPart* m1 = nullptr;
};

TEST_F(FoldedPlankFrame, MenuEntryPicksInTheViewAndThePlateInTheSavedFile)
{
    MakeTower();
    ui.AnswerDialogAs<CDesSpecialPlankDlg>("CDesSpecialPlankDlg", IDOK, [](CDesSpecialPlankDlg& d) { d.m_sPartNo = "Z7"; });
    ui.AnswerDialogAs<CFoldPlankBaseDlg>("CFoldPlankBaseDlg", IDOK, [](CFoldPlankBaseDlg& d) { d.m_basePt.z = 100.4; });
    for (int face = 0; face < 2; ++face)
        ui.AnswerDialogAs<CDesJgEndDlg>("CDesJgEndDlg", IDOK, [](CDesJgEndDlg& d) {
            d.m_nLsSpace = 80;
            d.m_nLsEndSpace = 40;
        });
    DesignFromTheMenu();
    for (const CString& m : ui.Messages())
        ADD_FAILURE() << m.Str();
    EXPECT_EQ(Prompts(), (std::vector<CString> { kFoldPlankPrompts[0], kFoldPlankPrompts[1], kFoldPlankPrompts[2], kFoldPlankPrompts[3] }));
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_FALSE(ui.EventsOf(UIEvent::promptClosed).empty());
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_DOUBLE_EQ(j1->startOddment, -105);
    EXPECT_DOUBLE_EQ(m1->endOddment, -105);
    EXPECT_DOUBLE_EQ(j2->endOddment, -105);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());

    const uint32_t hPlate = tower->Plank.GetFirst()->handle;
    const uint32_t hN1 = n1->handle, hN2 = n2->handle, hJ1 = j1->handle;
    SaveAndReopen("folded.vek");
    CPlankPart* plate = tower->Plank.FromHandle(hPlate);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->designType, 5);
    EXPECT_EQ(plate->faceCount, 3);
    EXPECT_STREQ(plate->partNo, "Z7");
    EXPECT_EQ(plate->vertexList.GetNodeNum(), 12);
    EXPECT_EQ(plate->vertexList[2].feature, 12);
    EXPECT_EQ(plate->vertexList[3].feature, 13);
    EXPECT_EQ(plate->lsRefList->GetLsCount(), 8);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 8);
    EXPECT_EQ(tower->Node.FromHandle(hN1)->linkRec.plankHandle[2], hPlate);
    EXPECT_EQ(tower->Node.FromHandle(hN2)->linkRec.plankHandle[2], hPlate);
    CJgPart* jg = tower->Jg.FromHandle(hJ1);
    ASSERT_NE(jg, nullptr);
    EXPECT_DOUBLE_EQ(jg->startOddment, -105);
    EXPECT_EQ(jg->lsRefList->GetLsCount(), 2);
}

// A partner whose leg in the face points away from its angle: its bolts, the mirror images of the
// angle's, stood beside it in no leg (36 mm behind its ridge). The design is refused with the
// partner named, and nothing is made.
TEST_F(FoldedPlankFrame, APartnerWhoseLegPointsOutOfThePlateIsRefused)
{
    MakeTower(true);
    ui.AnswerDialog("CDesSpecialPlankDlg", IDOK);
    ui.AnswerDialog("CFoldPlankBaseDlg", IDOK);
    DesignFromTheMenu();
    CString refusal;
    refusal.Format("0X%X角钢贴板的肢朝向板外,不能设计折叠板!", m1->handle);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), refusal), messages.end()) << ui.LastMessage().Str();
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(FoldedPlankFrame, RightClickInTheFirstPickEndsTheCommand)
{
    ASSERT_TRUE(Frame()->OnCommand(32782));
    InPicks({ [this] { view->OnContextMenu(10, 10); } });
    ASSERT_TRUE(Frame()->OnCommand(kDesignFoldPlankCommand));
    EXPECT_EQ(ui.LastMessage(), CString("中途退出"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_FALSE(view->IsCommandRunning());
    // The lock was given back: the command starts again, and refuses the perspective view.
    ASSERT_TRUE(Frame()->OnCommand(32954));
    ASSERT_TRUE(Frame()->OnCommand(kDesignFoldPlankCommand));
    EXPECT_EQ(ui.LastMessage(), CString("不能在透视图下进行折叠板设计,请转到其它视图进行折叠板设计"));
}

// tower-with-feet.vek in the right view: the horizontal 0x3E at node 0x28, node 0x22 and the leg
// 0x23, every dialog as offered. The horizontal runs nearly along the base plane offered: it meets
// the plane far beyond its end, and the cut-back worked out from that point ran past the largest
// whole number (the oddments written to both angles and their mirrors were undefined). The
// design is refused with the reason, and the model is as it was.
class FoldedPlankExampleFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek")
                      .string() });
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
};

TEST_F(FoldedPlankExampleFrame, AnAngleAlongTheBasePlaneIsRefusedAndNothingChanges)
{
    const std::string before = Saved("before.vek");
    ASSERT_TRUE(Frame()->OnCommand(32785)); // 视图 > 右侧面
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ui.ClearEvents();
    CJgPart* horizontal = tower->Jg.FromHandle(0x3E);
    CJgPart* leg = tower->Jg.FromHandle(0x23);
    CNode* first = tower->Node.FromHandle(0x28);
    CNode* second = tower->Node.FromHandle(0x22);
    ASSERT_TRUE(horizontal && leg && first && second);
    auto along = [](const CJgPart* jg, double t) { return jg->startPos + (jg->endPos - jg->startPos) * t; };
    auto picked = [this](size_t prompts, uint32_t h) {
        return [this, prompts, h] { return PromptCount() >= prompts && Highlighted(h); };
    };
    ui.AnswerDialog("CDesSpecialPlankDlg", IDOK);
    ui.AnswerDialog("CFoldPlankBaseDlg", IDOK);
    ClickInTurn({
        At(along(horizontal, 0.3), picked(2, 0x3E)),
        At(first->pos, picked(3, 0x28)),
        At(second->pos, picked(4, 0x22)),
        At(along(leg, 0.3), [this] { return !view->IsCommandRunning(); }),
    });
    FromMenu(kDesignFoldPlankCommand);
    const CString refusal("0X3E角钢与底平面近于平行,火曲点在角钢之外,设计失败!");
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), refusal), messages.end()) << ui.LastMessage().Str();
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_EQ(Saved("after.vek"), before);
}

} // namespace
