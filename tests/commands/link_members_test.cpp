// Member linking on a small box of nodes: layer codes of the member and its side counterpart, mirrors,
// one undo step, roll-back, the quarter-turn searches and the configuration-word command.
#include "command_fixture.h"

#include "commands/link_members.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/tower/undo_design.h"

#include <string>

using namespace cmdtest;

namespace {

// Links members between the corners of the box and checks the result by end nodes, layer codes and
// undo buffers. The eight corners are closed under quarter turns and mirrors, so each turned or
// mirrored end finds a node unless a test removes it. Dialog answers are queued before the command
// runs, the placement dialog's after the link dialog's. The later tests call the search functions
// directly and run OnSetCfgNo on a fixture without the box.
class LinkMembersTest : public CommandTest {
protected:
    LinkMembersTest()
    {
        // Starts from a newly built dialog state: AnswerLink sets five fields only, and the first
        // test checks the defaults of others.
        LinkJgDlg() = CLinkJgDlg();
        // The corners of a body panel 2000 wide and 3000 high.
        for (double z : { 0.0, 3000.0 })
            for (double y : { 1000.0, -1000.0 })
                for (double x : { -1000.0, 1000.0 })
                    corner[Index(x, y, z)] = Node(x, y, z, "SPQ");
    }
    // Goes by the signs alone: 1 for positive x, 2 for y not positive, 4 for positive z. (1000,
    // -1000, 3000) gives 1 + 2 + 4 = 7, and the constructor's loops fill the slots in the order 0
    // to 7.
    static int Index(double x, double y, double z) { return (x > 0 ? 1 : 0) + (y > 0 ? 0 : 2) + (z > 0 ? 4 : 0); }
    // Reads the array filled by the constructor and not the tower, so a corner that a test has
    // deleted must not be fetched again.
    CNode* At(double x, double y, double z) { return corner[Index(x, y, z)]; }
    // Position and type settle the first two layer letters: 1, 1 gives SX, 1, 0 gives SZ and 0, 0
    // gives TZ. Symmetry 0 makes no mirror, and mirSide 1 adds the member on the side face.
    void AnswerLink(int position, int type, int symmetry, int mirSide, const char* partNo = "")
    {
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [=](CLinkJgDlg& d) {
            d.m_iPosition = position;
            d.m_iJgType = type;
            d.m_iSymmetry = symmetry;
            d.m_bMirSide = mirSide;
            d.m_sPartNo = partNo;
        });
    }
    // Accepts the ends in either order, since a turned or mirrored member may run the other way;
    // null when no member joins the two nodes.
    CJgPart* JgBetween(CNode* a, CNode* b)
    {
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext())
            if ((jg->startNode == a && jg->endNode == b) || (jg->startNode == b && jg->endNode == a))
                return jg;
        return nullptr;
    }
    CNode* corner[8] = {};
};

TEST_F(LinkMembersTest, FrontBodyDiagonalWithSideFaceAndMirrorsIsOneUndoStep)
{
    AnswerLink(1, 1, 2, 1, "12");
    ASSERT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 1);
    // The member, its side counterpart and one mirror of each.
    ASSERT_EQ(tower.Jg.GetNodeNum(), 4);
    CJgPart* m = JgBetween(At(-1000, 1000, 0), At(1000, 1000, 3000));
    // The side face: the ends turned a quarter turn, (x, y) -> (y, -x).
    CJgPart* s = JgBetween(At(1000, 1000, 0), At(1000, -1000, 3000));
    // Symmetry about the X axis: y negated; on the side face about the Y axis: x negated.
    CJgPart* mirM = JgBetween(At(-1000, -1000, 0), At(1000, -1000, 3000));
    // The side member runs from (1000, 1000, 0) to (1000, -1000, 3000); with x negated that is
    // (-1000, 1000, 0) to (-1000, -1000, 3000).
    CJgPart* mirS = JgBetween(At(-1000, 1000, 0), At(-1000, -1000, 3000));
    ASSERT_TRUE(m && s && mirM && mirS);
    EXPECT_EQ(Layer(*m), "SXQ");
    EXPECT_EQ(Layer(*s), "SXY");
    EXPECT_EQ(Layer(*mirM), "SXH");
    EXPECT_EQ(Layer(*mirS), "SXZ");
    EXPECT_STREQ(m->partNo, "12");
    EXPECT_STREQ(s->partNo, "12");
    // The two faces use different mirror fields: the member is tied to its mirror through
    // mirXHandle, the side member through mirYHandle.
    EXPECT_EQ(m->mirXHandle, mirM->handle);
    EXPECT_EQ(s->mirYHandle, mirS->handle);
    // Defaults of the dialog: 100X10, M20 x 2 at both ends in one row, Q235.
    EXPECT_EQ(m->GetWidth(), 100);
    EXPECT_EQ(m->GetThick(), 10);
    EXPECT_EQ(m->startLink.lsDiameter, 20);
    EXPECT_EQ(m->endLink.lsCount, 2);
    EXPECT_EQ(m->material, 'S');
    EXPECT_EQ(s->material, 'S');
    // The picked nodes had no father angle: the member is theirs now.
    EXPECT_EQ(At(-1000, 1000, 0)->fatherJgHandle, m->handle);
    EXPECT_EQ(host.modified, 1);
    // One step of everything the link changed, the fathers of the picked nodes among it.
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
    EXPECT_EQ(UndoLastStep(), UNDO_DESIGN);
    // A value below kFirstHandle means no father angle, so the undo has taken back the node's
    // father along with the members.
    EXPECT_LT(At(-1000, 1000, 0)->fatherJgHandle, kFirstHandle);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
}

TEST_F(LinkMembersTest, ThirdLayerLetterByViewAndSide)
{
    // The view the link is made in gives the third letter of a diagonal.
    const struct {
        int viewType;
        const char* member;
    } rows[] = { { 1, "SXQ" }, { 2, "SXH" }, { 3, "SXZ" }, { 4, "SXY" }, { 5, "SXT" } };
    for (const auto& row : rows) {
        host.viewType = row.viewType;
        AnswerLink(1, 1, 0, 0);
        if (row.viewType == 5) // no side letter: the placement is asked for
            ui.AnswerDialog("CJgPlaceDlg", IDOK);
        ASSERT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 1);
        // Each row links the same two nodes again and the members pile up, so the newest is taken
        // from the tail.
        EXPECT_EQ(Layer(*tower.Jg.GetTail()), row.member) << row.viewType;
    }
    // The letters swap in pairs, Q with Y and H with Z, as seen on the faces in the first test.
    EXPECT_EQ(SideLayerChar('Q'), 'Y');
    EXPECT_EQ(SideLayerChar('Y'), 'Q');
    EXPECT_EQ(SideLayerChar('H'), 'Z');
    EXPECT_EQ(SideLayerChar('Z'), 'H');
    // The digits do not swap in pairs but run in a ring, 1 to 3 to 4 to 2 and back to 1, so four
    // turns restore the digit.
    EXPECT_EQ(std::string({ SideLayerChar('1'), SideLayerChar('2'), SideLayerChar('3'), SideLayerChar('4') }), "3142");
    EXPECT_EQ(SideLayerChar('T'), 'T');
}

TEST_F(LinkMembersTest, MainMemberInTheBodyTakesItsLetterFromItsCoordinates)
{
    // Type 0 asks for the placement as well, so a second answer is queued for the same command.
    AnswerLink(1, 0, 0, 0);
    ui.AnswerDialog("CJgPlaceDlg", IDOK);
    ASSERT_EQ(LinkTowerMembers(host, tower, At(1000, -1000, 0), At(1000, -1000, 3000)), 1);
    // The corner at positive x and negative y gives the 3.
    EXPECT_EQ(Layer(*tower.Jg.GetTail()), "SZ3");
    // In the head the view decides.
    AnswerLink(0, 0, 0, 0);
    ui.AnswerDialog("CJgPlaceDlg", IDOK);
    ASSERT_EQ(LinkTowerMembers(host, tower, At(-1000, -1000, 0), At(-1000, -1000, 3000)), 1);
    EXPECT_EQ(Layer(*tower.Jg.GetTail()), "TZQ");
}

TEST_F(LinkMembersTest, PerspectiveViewRefusesWithoutTheDialog)
{
    // No dialog answer is queued: the refusal has to come before the link dialog.
    host.viewType = 0;
    EXPECT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 0);
    // The refusal says why and which views to link in.
    const std::string said = ui.LastMessage().GetString();
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // message.
    EXPECT_EQ(said.rfind("不能在透视图上连斜材\n", 0), 0u) << said;
    EXPECT_NE(said.find("请转到正面、背面、左面、右面视图或展开的任意面"), std::string::npos) << said;
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
}

TEST_F(LinkMembersTest, CancelChangesNothing)
{
    ui.AnswerDialog("CLinkJgDlg", IDCANCEL);
    EXPECT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_EQ(host.modified, 0);
}

TEST_F(LinkMembersTest, MissingSideNodeRollsEverythingBack)
{
    // The turned end (1000, -1000, 3000) is not there.
    tower.Node.DeleteByHandle(At(1000, -1000, 3000)->handle);
    AnswerLink(1, 1, 2, 1);
    // Returns 1 although everything is rolled back; the result alone does not tell that a member
    // was made.
    EXPECT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 1);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    // The cause is reported first and the roll-back last, so the cause is the last but one
    // message.
    EXPECT_EQ(messages[messages.size() - 2], CString("侧面不满足镜像条件,操作失败!"));
    EXPECT_EQ(messages.back(), CString("操作失败,程序回滚!"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
    // Both buffers are emptied, so a later undo finds no step of the failed link.
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_EQ(UndoBuffers().handles.GetCount(), 0);
    // No node is left with a father angle that is gone.
    EXPECT_LT(At(-1000, 1000, 0)->fatherJgHandle, kFirstHandle);
    EXPECT_EQ(host.updates, 1);
}

TEST_F(LinkMembersTest, OneNodePickedTwiceRollsBack)
{
    AnswerLink(1, 1, 0, 0);
    // Start and end are the same node, a member without length.
    EXPECT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(-1000, 1000, 0)), 1);
    EXPECT_EQ(ui.LastMessage(), CString("操作失败,程序回滚!"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_LT(At(-1000, 1000, 0)->fatherJgHandle, kFirstHandle);
}

TEST_F(LinkMembersTest, TooLongPartNumberRollsBack)
{
    // The record's field holds 15 code page 936 bytes: eight Chinese characters are 16.
    AnswerLink(1, 1, 0, 0, "一二三四五六七八");
    EXPECT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 1);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("输入的构件编号太长,输入失败"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
}

TEST_F(LinkMembersTest, FailedMirrorKeepsTheMemberAsItsOwnStep)
{
    // A lone pair of nodes off the axes has no mirror nodes.
    CNode* a = Node(3000, 5000, 0);
    CNode* b = Node(4000, 5000, 2000);
    AnswerLink(1, 1, 1, 0);
    // The opposite of a roll-back: 0 is returned, yet the member made before the mirroring stays.
    EXPECT_EQ(LinkTowerMembers(host, tower, a, b), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此工况不能这样的对称，对称失败"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
    // The member has its own undo step, and undoing it leaves the tower without members.
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
    EXPECT_EQ(UndoLastStep(), UNDO_DESIGN);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
}

TEST_F(LinkMembersTest, NodeWithAFatherKeepsIt)
{
    CJgPart* main = Jg(At(1000, 1000, 0), At(1000, 1000, 3000), "SZ1");
    // Only this end gets a father beforehand; the other corner has none and takes the new member.
    At(1000, 1000, 3000)->fatherJgHandle = main->handle;
    AnswerLink(1, 1, 0, 0);
    ASSERT_EQ(LinkTowerMembers(host, tower, At(-1000, 1000, 0), At(1000, 1000, 3000)), 1);
    EXPECT_EQ(At(1000, 1000, 3000)->fatherJgHandle, main->handle);
    EXPECT_EQ(At(-1000, 1000, 0)->fatherJgHandle, tower.Jg.GetTail()->handle);
}

TEST_F(LinkMembersTest, QuarterTurnSearches)
{
    CNode* n = Node(1000, 2000, 300);
    CNode* right = Node(2000, -1000, 300);
    CNode* left = Node(-2000, 1000, 300);
    // Directions 0 to 2 turn (x, y) to (y, -x), so (1000, 2000) goes to (2000, -1000); 3 to 5 turn
    // it the other way, to (-2000, 1000). The height stays 300.
    for (int d : { 0, 1, 2 })
        EXPECT_EQ(FindRotMirNode(tower, n, d), right) << d;
    for (int d : { 3, 4, 5 })
        EXPECT_EQ(FindRotMirNode(tower, n, d), left) << d;
    // Turned again, (2000, -1000) goes to (-1000, -2000), where there is no node.
    EXPECT_EQ(FindRotMirNode(tower, right, 1), nullptr);
    // An angle between the turned ends, in either order.
    CNode* top = Node(1000, 2000, 3000);
    CNode* topRight = Node(2000, -1000, 3000);
    CJgPart* jg = Jg(n, top);
    // Built from top to bottom while jg runs upward, so the search has to match reversed ends.
    CJgPart* turned = Jg(topRight, right);
    EXPECT_EQ(FindRotMirJg(tower, jg, 1), turned);
    // The other way round only the lower end has a node; (-2000, 1000, 3000) is missing, so no
    // angle can match.
    EXPECT_EQ(FindRotMirJg(tower, jg, 3), nullptr);
    EXPECT_EQ(CalSideViewNorm(1), f3dPoint(0, 1, 0));
    EXPECT_EQ(CalSideViewNorm(2), f3dPoint(0, -1, 0));
    EXPECT_EQ(CalSideViewNorm(3), f3dPoint(-1, 0, 0));
    EXPECT_EQ(CalSideViewNorm(4), f3dPoint(1, 0, 0));
    // View 0, the perspective view, has no side and gives the zero vector.
    EXPECT_EQ(CalSideViewNorm(0), f3dPoint(0, 0, 0));
}

class SetCfgNoTest : public CommandTest {
};

TEST_F(SetCfgNoTest, OpensWithTheUnionAndSetsEverySelectedPart)
{
    CNode* a = Node(0, 0, 0);
    CNode* b = Node(0, 0, 1000);
    CJgPart* one = Jg(a, b);
    CJgPart* two = Jg(b, a);
    one->cfgWord = 0x3; // legs 1, 2
    two->cfgWord = 0x4; // leg 3
    a->cfgWord = 0;
    a->linkRec.cfgWord = 0x10;
    host.selected = { one->handle, two->handle, a->handle };
    ui.AnswerDialogAs<CCfgNoDlg>("CCfgNoDlg", IDOK, [](CCfgNoDlg& d) {
        EXPECT_EQ(d.m_iMode, 0);
        // The union is 0x3 | 0x4 | 0 = 0x7; the 0x10 in the node's link record does not enter it.
        EXPECT_EQ(d.m_dwCfgNo, 0x7u);
    });
    ui.AnswerMessage(IDNO, "首构件组配材号是否与节点配材号一致处理(Y/N)?");
    OnSetCfgNo(host, tower);
    EXPECT_EQ(one->cfgWord, 0x7u);
    EXPECT_EQ(two->cfgWord, 0x7u);
    EXPECT_EQ(a->cfgWord, 0x7u);
    // No: the node's first member group keeps its word.
    EXPECT_EQ(a->linkRec.cfgWord, 0x10u);
    EXPECT_EQ(host.modified, 1);
    // This answer changes no field, so the word the dialog opens with, now 0x7 for all three
    // parts, is set again.
    ui.AnswerDialog("CCfgNoDlg", IDOK);
    ui.AnswerMessage(IDYES);
    OnSetCfgNo(host, tower);
    EXPECT_EQ(a->linkRec.cfgWord, 0x7u);
}

TEST_F(SetCfgNoTest, NothingSelectedStillAsksAndCancelAsksNothing)
{
    ui.AnswerDialogAs<CCfgNoDlg>("CCfgNoDlg", IDOK, [](CCfgNoDlg& d) { EXPECT_EQ(d.m_dwCfgNo, 0u); });
    ui.AnswerMessage(IDYES);
    OnSetCfgNo(host, tower);
    // OK and Yes with an empty selection leave the model unmodified.
    EXPECT_EQ(host.modified, 0);
    CJgPart* jg = Jg(Node(0, 0, 0), Node(0, 0, 1000));
    jg->cfgWord = 1;
    host.selected = { jg->handle };
    // The word is changed before Cancel, so a command that took it over anyway would show as 0xff;
    // no answer to the question is queued.
    ui.AnswerDialogAs<CCfgNoDlg>("CCfgNoDlg", IDCANCEL, [](CCfgNoDlg& d) { d.m_dwCfgNo = 0xff; });
    OnSetCfgNo(host, tower);
    EXPECT_EQ(jg->cfgWord, 1u);
}

} // namespace
