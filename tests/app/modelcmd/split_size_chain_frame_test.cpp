// The size of a split angle through the whole chain a user goes: a member linked with another size
// typed in the link dialog's window, the 100X10 angle split from the menu, then the joint and the
// node plate at the pieces, whose datum dialogs show the angle's own size.
#include "widget_input.h"
#include "app/qt_ui.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "design/plate/plank_designer.h"
#include "view_clicks.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using namespace frametest;

namespace {

// The scripted interface with the link dialog's real window.
class LinkWindowUI : public CScriptedUI {
public:
    LinkWindowUI() : CScriptedUI(false) {}
    int RunDialog(CDialogRecord& record) override
    {
        if (record.GetDialogName() == CLinkJgDlg::kDialogName)
            return RunDialogForm(record, nullptr);
        return CScriptedUI::RunDialog(record);
    }
};

class SplitSizeChainFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        LinkJgDlg() = CLinkJgDlg();
        DesPlankDlg() = CDesPlankDlg();
        chain.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        app->SetUserInterface(&chain);
        previousUI = SetUI(&chain);
    }
    void TearDown() override
    {
        SetUI(previousUI);
        app->SetUserInterface(&ui);
        LinkJgDlg() = CLinkJgDlg();
        DesPlankDlg() = CDesPlankDlg();
    }
    CString LastPrompt() const
    {
        const std::vector<UIEvent> prompts = chain.EventsOf(UIEvent::prompt);
        return prompts.empty() ? CString() : prompts.back().text;
    }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = chain.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }

    LinkWindowUI chain;
    IUserInterface* previousUI = nullptr;
};

// The pieces were made in the size last typed in the link dialog (63X5) and the datum dialogs of the
// joint and the node plate showed it for the 100X10 angle.
TEST_F(SplitSizeChainFrame, SplitAngleKeepsItsSizeInTheJointAndNodePlateDialogs)
{
    // A 100 x 10 leg in the front face with nodes at 3000 (the split) and 4500 (a diagonal's end).
    CNode* top = AddNode(0, 0, 0, "SZQ");
    CNode* bottom = AddNode(0, 0, 6000, "SZQ");
    CNode* cut = AddNode(0, 0, 3000, "SZQ");
    CNode* lower = AddNode(0, 0, 4500, "SZQ");
    CNode* far = AddNode(1500, 0, 6000, "SZQ");
    CJgPart* leg = AddJg(top, bottom, f3dPoint(0, -1, 0), "SZQ", 100, 10);
    for (CNode* n : { top, bottom, cut, lower })
        n->fatherJgHandle = leg->handle;
    ShowFront();

    // 连接塔材: a body diagonal with 63X5 typed in the window.
    bool linked = false;
    OnNextModal([&](QWidget* dialog) {
        linked = true;
        ::Click(dialog, "rdoBody");
        ::Click(dialog, "rdoDiagonal");
        QLineEdit* size = Child<QComboBox>(dialog, "m_sJgGuiGe")->lineEdit();
        ASSERT_NE(size, nullptr);
        size->setFocus();
        size->selectAll();
        QTest::keyClick(size, Qt::Key_Delete);
        TypeText(size, "63X5");
        ::Click(dialog, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(lower);
    Pick(far);
    view->OnKeyDown(27);
    ASSERT_TRUE(linked);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    CJgPart* diagonal = tower->Jg.GetTail();
    EXPECT_EQ(diagonal->GetWidth(), 63);
    EXPECT_EQ(LinkJgDlg().m_sJgGuiGe, CString("63X5"));

    // 打断角钢 at the node at 3000: both pieces are 100X10, and the prompt asks for the next angle.
    ASSERT_TRUE(Frame()->OnCommand(335));
    Pick(leg);
    Pick(cut);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 3);
    CJgPart* piece = tower->Jg.GetTail();
    EXPECT_EQ(LastPrompt(), CString("请首先选择要截断的角钢!"));
    view->OnKeyDown(27);
    for (CJgPart* jg : { leg, piece }) {
        EXPECT_EQ(jg->GetWidth(), 100);
        EXPECT_EQ(jg->GetThick(), 10);
    }
    ASSERT_EQ(lower->fatherJgHandle, piece->handle);

    // The joint at the cut: the datum dialog of each base angle shows L100X10; the second gives
    // the joint up.
    std::vector<CString> jointSizes;
    chain.AnswerDialogAs<CDesJointBaseJgDlg>(
        "CDesJointBaseJgDlg", IDOK, [&](CDesJointBaseJgDlg& d) { jointSizes.push_back(d.m_sJgGuiGe); });
    chain.AnswerDialogAs<CDesJointBaseJgDlg>(
        "CDesJointBaseJgDlg", IDCANCEL, [&](CDesJointBaseJgDlg& d) { jointSizes.push_back(d.m_sJgGuiGe); });
    ASSERT_TRUE(Frame()->OnCommand(32914));
    Pick(cut);
    EXPECT_EQ(LastPrompt(), CString("请选择该节点处的两根基准角钢"));
    Pick(leg);
    Pick(piece);
    view->OnKeyDown(27);
    EXPECT_EQ(jointSizes, (std::vector<CString> { "L100X10", "L100X10" }));
    EXPECT_EQ(tower->Joint.GetNodeNum(), 0);

    // The node plate at 4500 on the lower piece, with the diagonal: the datum angle's end dialog
    // shows 基准L100X10, the ray's L63X5; the datum's dialog gives the plate up.
    CString datumSize;
    chain.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    chain.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    chain.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    chain.AnswerDialog("CDesPlankDlg", IDOK);
    chain.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDCANCEL, [&](CJgEndParaDlg& d) { datumSize = d.m_sJgGuiGe; });
    ClickInTurn({
        At(f3dPoint(0, 0, 4000), [this, h = piece->handle] { return Highlighted(h); }),
        At(f3dPoint(750, 0, 5250), [this, h = diagonal->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } },
    });
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(lower->handle, 0);
    view->OnKeyDown(27);
    EXPECT_EQ(datumSize, CString("基准L100X10"));
    EXPECT_EQ(chain.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
}

} // namespace
