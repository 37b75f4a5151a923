// The supplementary parts table and the welded assembly table on a tower.
#include "dialogs/tables/attach_part_dialogs.h"

#include "model/base/client_mode.h"
#include "model/parts/joint/supplementpart.h"
#include "model/tower/tower.h"
#include "model/parts/joint/weldpart.h"
#include "platform/scripted_ui.h"
#include "../model/model_session.h"

#include <gtest/gtest.h>

namespace {

// Runs the attachment-part table and the welded-assembly table against a real tower and checks
// both the table rows and the stored records. A test queues a scripted answer before the call that
// opens the dialog; its lambda edits the dialog's members, then the given IDOK or IDCANCEL ends
// it. A second table opened on the same tower shows what reached the model and not just the first
// table's rows. The fixture makes its tower current for the length of a test, while the last test
// uses a dialog object alone.
struct TableTower : testing::Test {
    CTower tower;
    CScriptedUI ui;
    void SetUp() override
    {
        CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // This dialog object is shared and keeps its values between calls, so it is reset here;
        // otherwise one test's input would appear as another's defaults.
        NewAttachPartDialog() = CAttachPartDlg();
    }
    void TearDown() override
    {
        ui.Verify();
        // The tower is a fixture member and dies after TearDown, so the current-tower pointer must
        // not outlive it.
        CTower::SetCurTower(nullptr);
    }
};

TEST_F(TableTower, NewRecordShowsItsTextsAndSurvivesReopening)
{
    CAttachPartTblDlg table;
    table.Init(tower);
    ui.AnswerDialogAs<CAttachPartDlg>("CAttachPartDlg", IDOK, [](CAttachPartDlg& d) {
        d.m_sPartNo = "101";
        d.m_nCount = 4;
        d.SetLegWord(3);
        d.m_iSeg = 2;
        d.m_iKind = 1;
        d.m_fLength = 1234.56;
        d.m_sRemark = "垫板";
        d.m_iMaterial = 1;
        d.ReadMaterial();
    });
    ASSERT_EQ(table.NewRecord(tower), 0);
    // Texts are in column order. The length 1234.56 is shown with one decimal as 1234.6, while the
    // part keeps the full value.
    const CString expected[10] = { "101", "Q345", "", "1234.6", "4", "3", "2", "0.000000", "1", "垫板" };
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(table.m_rows[0].texts[i], expected[i]) << i;
    EXPECT_TRUE(tower.IsModified());
    CSupplementPart* part = tower.SupplementPart.GetFirst();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->length, 1234.56); // the value typed, not its text
    CAttachPartTblDlg reopened;
    reopened.Init(tower);
    ASSERT_EQ(reopened.m_rows.size(), 1u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(reopened.m_rows[0].texts[i], expected[i]) << i;

    // The second new record opens with the values of the first.
    ui.AnswerDialogAs<CAttachPartDlg>("CAttachPartDlg", IDCANCEL, [](CAttachPartDlg& d) {
        EXPECT_EQ(d.m_sPartNo, "101");
        EXPECT_EQ(d.m_iMaterial, 1);
    });
    // Cancel returns -1, where the accepted record above returned its row index 0.
    EXPECT_EQ(table.NewRecord(tower), -1);
}

TEST_F(TableTower, EditRewritesRowAndPart)
{
    CSupplementPart* part = tower.SupplementPart.Add(true);
    part->cMaterial = 'S';
    part->count = 1;
    CAttachPartTblDlg table;
    table.Init(tower);
    // Cleared after Add and Init so that the check below measures the edit alone.
    tower.SetModified(0);
    ui.AnswerDialogAs<CAttachPartDlg>("CAttachPartDlg", IDOK, [](CAttachPartDlg& d) {
        EXPECT_EQ(d.m_iMaterial, 0);
        d.m_nCount = 9;
    });
    EXPECT_TRUE(table.EditRecord(tower, 0));
    EXPECT_EQ(table.m_rows[0].texts[4], "9");
    EXPECT_EQ(part->count, 9);
    EXPECT_FALSE(tower.IsModified()); // editing does not mark the model
    EXPECT_FALSE(table.EditRecord(tower, -1));
}

TEST_F(TableTower, ClientDeleteWithoutRightKeepsRowAndPart)
{
    // The session's bit is 0x4: a part with permission 0x8 is refused, and the same part with 0x4
    // can be deleted.
    modeltest::ScriptedSession session(0x4);
    session.replies = { 0x100, 0x101, 0x102, 0x103 };
    CClientSessionScope scope(&session);
    tower.Init();
    CSupplementPart* part = tower.SupplementPart.Append();
    part->handle = 0x40;
    part->SetPermission(0x8); // another user's
    CAttachPartTblDlg table;
    table.Init(tower);
    EXPECT_FALSE(table.DeleteRecord(tower, 0));
    EXPECT_EQ(ui.LastMessage(), "没有相应的删除权限！");
    EXPECT_EQ(table.m_rows.size(), 1u);
    EXPECT_NE(tower.SupplementPart.FromHandle(0x40), nullptr);
    part->SetPermission(0x4);
    EXPECT_TRUE(table.DeleteRecord(tower, 0));
    EXPECT_TRUE(table.m_rows.empty());
    EXPECT_EQ(tower.SupplementPart.FromHandle(0x40), nullptr);
}

TEST_F(TableTower, WeldAssembliesAddEditDelete)
{
    CWeldPartTableDlg table;
    table.Init(tower);
    ui.AnswerDialog("CWeldPartDlg", IDCANCEL);
    EXPECT_EQ(table.AddAssembly(tower), -1);
    EXPECT_EQ(tower.WeldPart.GetNodeNum(), 0);

    ui.AnswerDialogAs<CWeldPartDlg>("CWeldPartDlg", IDOK, [](CWeldPartDlg& d) {
        d.m_sNumber = "W1";
        d.m_sName = "挂板";
        // The sub-part fields are only an entry area; AddSubPart turns them into an item, which
        // the edit dialog below finds in m_items.
        d.m_sSubPartNo = "201";
        d.m_nSubCount = 2;
        EXPECT_TRUE(d.AddSubPart());
    });
    ASSERT_EQ(table.AddAssembly(tower), 0);
    ui.AnswerDialogAs<CWeldPartDlg>("CWeldPartDlg", IDOK, [](CWeldPartDlg& d) {
        EXPECT_EQ(d.m_sNumber, "W1");
        ASSERT_EQ(d.m_items.size(), 1u);
        d.m_sNumber = "W2-0123456789ABCDEF"; // cut to the field's 15 bytes
        d.m_sName = "新名";
    });
    EXPECT_TRUE(table.EditAssembly(tower, 0));
    CWeldPartTableDlg reopened;
    reopened.Init(tower);
    ASSERT_EQ(reopened.m_rows.size(), 1u);
    // The 19-byte number comes back as its first 15 bytes: three for "W2-" and twelve more.
    EXPECT_EQ(reopened.m_rows[0].number, "W2-0123456789AB");
    EXPECT_EQ(reopened.m_rows[0].name, "新名");
    // The edit changed only number and name, so the sub-part count of 2 must survive it.
    EXPECT_EQ(CWeldPartTableDlg::SubParts(tower, reopened.m_rows[0].handle)[0].count, 2);
    EXPECT_TRUE(reopened.DeleteAssembly(tower, 0));
    CWeldPartTableDlg again;
    again.Init(tower);
    EXPECT_TRUE(again.m_rows.empty());
}

TEST(WeldPartDlg, SubPartChecks)
{
    CScriptedUI ui;
    CWeldPartDlg dlg;
    dlg.m_sSubPartNo = "5";
    dlg.m_nSubCount = 0;
    EXPECT_FALSE(dlg.AddSubPart());
    EXPECT_EQ(ui.LastMessage(), "子构件信息不正确,请检查改正后再添加子构件!");
    EXPECT_TRUE(dlg.m_items.empty());
    // Put in directly, because the refused AddSubPart left the list empty. ModifySubPart then
    // overwrites the 3 with the entry field's 0.
    dlg.m_items.push_back({ "5", 3 });
    EXPECT_TRUE(dlg.ModifySubPart(0)); // unchecked
    EXPECT_EQ(dlg.m_items[0].count, 0);
    ui.Verify();
}

} // namespace
