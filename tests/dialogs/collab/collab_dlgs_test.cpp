// The collaboration dialogs on memory controls: rows of users, which rows are chosen, masks made
// on OK, the message list rows and the message packet's counts and buttons.
#include "dialogs/collab/collab_dlgs.h"
#include "dialogs/memory_controls.h"

#include <gtest/gtest.h>

namespace {

// Runs the collaboration dialogs' behaviours on in-memory controls: OnInitDialog loads a record
// into the controls, and OnOK or OnControl carries the outcome back to the record or its
// callbacks. The shared table has 31 users but names only 0, 1, 2 and 30, so a list row is not a
// user number: row 3 is user 30. In the masks user 0 has the top bit, and user n from 1 up has bit
// n - 1, which makes user 30 0x20000000.
std::vector<CollabUserRow> Users()
{
    std::vector<CollabUserRow> users(31);
    users[0] = {1, 0, "admin"};
    users[1] = {1, 1, "li"};
    users[2] = {0, 2, "Wang"};
    users[30] = {1, 30, "zhao"};
    return users;
}

TEST(CollabDialogs, UpdateDialogListsNamedUsersAndMakesTheMaskOfTheCheckedOnes)
{
    CUpdateUserDataDlg r;
    r.users = Users();
    r.m_dwUserMask = 0x80000000u | 0x20000000u; // user 0 and user 30
    CUpdateUserDataDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // Unnamed users 3 to 29 get no row, and the numbers are padded to two places.
    EXPECT_EQ(c.GetItems("m_listUser"),
              (std::vector<CString>{" 0.admin", " 1.li", " 2.Wang", "30.zhao"}));
    EXPECT_EQ(c.GetItemChecks("m_listUser"), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(c.GetText("m_sState"), CString()); // "正在使用" is replaced by the empty text
    c.SetItemChecks("m_listUser", {0, 1, 1, 0});
    ASSERT_TRUE(b.OnOK(c));
    // The mask is rebuilt from the checked rows, so the earlier bits of users 0 and 30 are gone.
    EXPECT_EQ(r.m_dwUserMask, 0x1u | 0x2u);
}

TEST(CollabDialogs, GrantDialogsSelectTheLastMatchingUserAndGiveItsBit)
{
    CPartAuthDlg part;
    part.users = Users();
    part.m_dwMask = 0x1u | 0x2u; // users 1 and 2: the last row whose bit meets the mask
    part.m_bEnable = 0;
    CPartAuthDlgBehaviour pb(part);
    CMemoryControls c;
    pb.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_listUser"), 2);
    EXPECT_FALSE(c.IsEnabled("m_listUser"));
    // The disabled list still accepts a value from the test, and OnOK reads it: row 3 gives user
    // 30's bit.
    c.SetValue("m_listUser", 3);
    ASSERT_TRUE(pb.OnOK(c));
    EXPECT_EQ(part.m_dwMask, 0x20000000u);

    CJgAuthDlg jg;
    jg.users = Users();
    jg.m_dwMask[0] = 0x80000000u;
    jg.m_dwMask[1] = 0x3u; // equal to no single user's bit: nothing chosen, the mask stays
    jg.m_dwMask[2] = 0x2u;
    CJgAuthDlgBehaviour jb(jg);
    CMemoryControls j;
    jb.OnInitDialog(j);
    EXPECT_EQ(j.GetValue("m_listStart"), 0);
    EXPECT_EQ(j.GetValue("m_listMain"), -1);
    EXPECT_EQ(j.GetValue("m_listEnd"), 2);
    // Only the start list changes, so only entry 0 may get a new mask; row 1 is user 1, bit 0x1.
    j.SetValue("m_listStart", 1);
    ASSERT_TRUE(jb.OnOK(j));
    EXPECT_EQ(jg.m_dwMask[0], 0x1u);
    EXPECT_EQ(jg.m_dwMask[1], 0x3u);
    EXPECT_EQ(jg.m_dwMask[2], 0x2u);
}

TEST(CollabDialogs, SendDialogOffersUsersInUseAndPresetsTheReceiverWithoutRegardToCase)
{
    CSendMsgDlg r;
    r.users = Users();
    // Gives Wang the state that puts a user on offer, so that all four named users appear.
    r.users[2].state = 1;
    r.m_sReceiver = "wang";
    r.m_sMsg = "回复";
    CSendMsgDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetItems("m_cmbReceiver"), (std::vector<CString>{"admin", "li", "Wang", "zhao"}));
    EXPECT_EQ(c.GetValue("m_cmbReceiver"), 2);
    EXPECT_EQ(c.GetText("m_sMsg"), CString("回复"));
    ASSERT_TRUE(b.OnOK(c));
    // OK stores the spelling of the chosen entry, not the "wang" that was preset.
    EXPECT_EQ(r.m_sReceiver, CString("Wang"));
    // 501 characters are refused.
    c.SetText("m_sMsg", CString(std::string(501, 'x')));
    EXPECT_FALSE(b.OnOK(c));
}

TEST(CollabDialogs, MessageRowsCutLongTextsAtTenBytes)
{
    // Exactly ten bytes fit without dots; the eleventh byte in the next case brings the cut.
    EXPECT_EQ(MsgListRow("li", "0123456789"), CString("li->0123456789"));
    EXPECT_EQ(MsgListRow("li", "0123456789A"), CString("li->0123456789..."));
    // Chinese characters take two bytes: five of them fill ten bytes, the sixth is cut whole.
    EXPECT_EQ(MsgListRow("li", "一二三四五六"), CString("li->一二三四五..."));
    // Four Chinese characters and "a" make nine bytes. The next character would need bytes ten and
    // eleven, so the cut falls at nine.
    EXPECT_EQ(MsgListRow("li", "一二三四a五"), CString("li->一二三四a..."));
}

TEST(CollabDialogs, MessagePacketCountsUsersAndMessagesAndDisablesWhatIsDone)
{
    uint32_t mask = 0x80000000u | 0x4u;
    int messages = 1;
    bool owners = false;
    int reads = 0;
    CMsgPacketDlg r;
    // The dialog asks for its counts through callbacks that capture the locals by reference, so a
    // change made by one button's callback shows at the next refresh.
    r.pendingMask = [&] { return mask; };
    r.messageCount = [&] { return messages; };
    r.ownersChanged = [&] { return owners; };
    r.readMessages = [&] {
        ++reads;
        messages = 0;
    };
    r.updateData = [&] { mask = 0; };
    CMsgPacketDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("IDC_PERM_UPDATE"));
    EXPECT_EQ(c.GetText("m_sUserInfo"), CString("目前有2个用户的数据需要更新")); // user 0 counts too
    EXPECT_EQ(c.GetText("m_sMsgInfo"), CString("目前有1条消息未阅读"));
    b.OnControl(c, "IDC_READ_MSG", ControlEvent::Clicked);
    EXPECT_EQ(reads, 1);
    // The callback set the message count to 0, and the refresh after it turns the button off.
    EXPECT_FALSE(c.IsEnabled("IDC_READ_MSG"));
    EXPECT_EQ(c.GetText("m_sMsgInfo"), CString("目前有0条消息未阅读"));
    b.OnControl(c, "IDC_UPDATE_DATA", ControlEvent::Clicked);
    EXPECT_EQ(c.GetText("m_sUserInfo"), CString("目前有0个用户的数据需要更新"));
    EXPECT_FALSE(c.IsEnabled("IDC_UPDATE_DATA"));

    // With the owners changed, "权限更新" fetches and closes the dialog with OK.
    owners = true;
    bool fetched = false;
    // Assigned after the behaviour was built and still called, because the behaviour works on the
    // record itself and not on a copy.
    r.fetchPermissions = [&] { fetched = true; };
    CMemoryControls d;
    // Initialising again is what makes the dialog see the changed owners; the fresh controls carry
    // no state from the first run.
    b.OnInitDialog(d);
    EXPECT_TRUE(d.IsEnabled("IDC_PERM_UPDATE"));
    b.OnControl(d, "IDC_PERM_UPDATE", ControlEvent::Clicked);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(d.Ended(), IDOK);
}

TEST(CollabDialogs, ReadingAMessageRemovesItsRow)
{
    CMsgListDlg r;
    r.rows = {"a->x", "b->y"};
    std::vector<int> read;
    r.readMessage = [&](int row) { read.push_back(row); };
    CMsgListDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_listMsg"), 0);
    c.SetValue("m_listMsg", 1);
    // The callback receives the index the row had before its removal, here 1, and "a->x" remains.
    b.OnControl(c, "IDC_READ", ControlEvent::Clicked);
    EXPECT_EQ(read, (std::vector<int>{1}));
    EXPECT_EQ(c.GetItems("m_listMsg"), (std::vector<CString>{"a->x"}));
    c.SetValue("m_listMsg", -1);
    b.OnControl(c, "IDC_READ", ControlEvent::Clicked); // no row: nothing
    EXPECT_EQ(read.size(), 1u);
}

} // namespace
