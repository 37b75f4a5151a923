// The rules of the tower and model dialogs on their records.
#include "dialogs/tower/tower_dialogs.h"

#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Exercises the dialog records directly, without controls: a test sets fields, calls a rule and
// reads the fields back. Where a dialog shows its record in another form, an Init call prepares
// that form and a Read call turns it back into record data. The row moves are static functions on
// the caller's vector, so the record keeps its old order until ReadRows is called.
TEST(NewTowerDlg, DefaultsAndSlopeRule)
{
    CNewTowerDlg dlg;
    EXPECT_EQ(dlg.m_iBodyType, CNewTowerDlg::kStraightBody);
    EXPECT_EQ(dlg.m_fTopOpening, 1800);
    EXPECT_EQ(dlg.m_fBottomOpening, 6000);
    EXPECT_EQ(dlg.m_fBodyHeight, 26000);
    EXPECT_FALSE(NewTowerSlopeEditsEnabled(dlg));
    EXPECT_EQ(NewTowerPreviewBitmap(dlg), 170);
    dlg.m_iBodyType = CNewTowerDlg::kSlopeBody;
    EXPECT_TRUE(NewTowerSlopeEditsEnabled(dlg));
    EXPECT_EQ(NewTowerPreviewBitmap(dlg), 169);
    EXPECT_EQ(dlg.m_fSlopeHeight, 6000);
    EXPECT_EQ(dlg.m_fSlopeWidth, 1800);
}

TEST(ModelPropDlg, FirstQuadrantButtonSetsAllFour)
{
    CModelPropDlg dlg;
    dlg.InitLegTexts();
    EXPECT_EQ(dlg.m_sLegNoText[2], "1");
    dlg.SetQuadLegWord(0, 0x5); // legs 1 and 3
    for (const CString& text : dlg.m_sLegNoText)
        EXPECT_EQ(text, "1,3");
    // Index 2 changes just its own quadrant: 0x2 is bit 1, so text 2 becomes "2" while text 0
    // keeps "1,3".
    dlg.SetQuadLegWord(2, 0x2);
    EXPECT_EQ(dlg.m_sLegNoText[0], "1,3");
    EXPECT_EQ(dlg.m_sLegNoText[2], "2");
    EXPECT_EQ(dlg.m_legSets[2], 0x2u);
}

TEST(ActiveLegDlg, SelectsTheCurrentNameWhateverItsCase)
{
    CActiveLegDlg dlg;
    dlg.m_legNos = { "1a", "2B", "3" };
    dlg.m_sChosen = "2b";
    EXPECT_EQ(dlg.InitialSelection(), 1);
    // A name missing from the list gives -1, not a fallback to the first row.
    dlg.m_sChosen = "9";
    EXPECT_EQ(dlg.InitialSelection(), -1);
}

TEST(LayerNameDlg, LettersToCombosAndBack)
{
    // The three numbers are the combo indexes expected after InitCombos, and back is the text
    // after ReadCombos. Letters are matched without regard to case but come back as capitals, so
    // "lbt" returns as "LBT".
    struct Case {
        const char* layer;
        int first, second, third;
        const char* back;
    } cases[] = {
        { "SXQ", 1, 1, 0, "SXQ" },
        { "PXQ", 0, 1, 0, "TXQ" }, // an unknown first letter shows T
        { "lbt", 2, 3, 8, "LBT" },
        { "TH4", 0, 2, 7, "TH4" },
        { "SZY", 1, 0, 3, "SZY" },
    };
    for (const Case& c : cases) {
        CLayerNameDlg dlg;
        for (int i = 0; i < 3; ++i)
            dlg.m_letters[i] = c.layer[i];
        dlg.InitCombos();
        EXPECT_EQ(dlg.m_iLetter[0], c.first) << c.layer;
        EXPECT_EQ(dlg.m_iLetter[1], c.second) << c.layer;
        EXPECT_EQ(dlg.m_iLetter[2], c.third) << c.layer;
        dlg.ReadCombos(); // whatever the switches
        // The length is passed explicitly, so the string does not depend on a terminator after the
        // three letters.
        EXPECT_EQ(CString(std::string(dlg.m_letters, 3)), c.back) << c.layer;
    }
}

TEST(PartNoRuleDlg, RowsByOrderAndMoves)
{
    CPartNoRuleDlg dlg;
    // orders[i] is the row position of rule i, so the rows come out as rules 1, 2, 0, 3.
    const int orders[4] = { 2, 0, 1, 3 };
    for (int i = 0; i < 4; ++i)
        dlg.m_rules[i].order = orders[i];
    std::vector<CPartNoRuleDlg::Row> rows = dlg.InitialRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_STREQ(CPartNoRuleDlg::RuleText(rows[0].type), "由左向右");
    EXPECT_STREQ(CPartNoRuleDlg::RuleText(rows[1].type), "先主材后其它构件");
    EXPECT_STREQ(CPartNoRuleDlg::RuleText(rows[2].type), "由下向上");
    EXPECT_STREQ(CPartNoRuleDlg::RuleText(rows[3].type), "由正面、侧面到断面");

    std::vector<CPartNoRuleDlg::Row> same = rows;
    EXPECT_EQ(CPartNoRuleDlg::MoveTop(same, -1), -1); // no selection: nothing
    EXPECT_EQ(same[0].type, rows[0].type);

    // Each move returns the row's new index, which the next call uses. Type 0 travels from row 2
    // to 0, 1, 3 and back to 2, so the types end as 1, 2, 0, 3 again.
    EXPECT_EQ(CPartNoRuleDlg::MoveTop(rows, 2), 0);
    EXPECT_EQ(rows[0].type, 0);
    EXPECT_EQ(CPartNoRuleDlg::MoveDown(rows, 0), 1);
    EXPECT_EQ(rows[1].type, 0);
    EXPECT_EQ(CPartNoRuleDlg::MoveBottom(rows, 1), 3);
    EXPECT_EQ(rows[3].type, 0);
    EXPECT_EQ(CPartNoRuleDlg::MoveUp(rows, 3), 2);
    EXPECT_EQ(rows[2].type, 0);

    rows[2].checked = false;
    // ReadRows stores rows by position: the unchecked row 2 goes to m_rules[2] with order 2 and
    // type 0, so a slot's index need not equal its type.
    dlg.ReadRows(rows);
    EXPECT_EQ(dlg.m_rules[2].used, 0);
    EXPECT_EQ(dlg.m_rules[2].type, 0);
    EXPECT_EQ(dlg.m_rules[2].order, 2);
    EXPECT_EQ(dlg.m_rules[0].used, 1);
}

} // namespace
