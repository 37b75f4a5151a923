// The example model examples/tower.vek: made by File New and saved by the document; it opens cleanly.
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/document/vekdoc.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::filesystem::path ExamplePath()
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
           "tower.vek";
}

// Writes the example again: run with --gtest_also_run_disabled_tests --gtest_filter=*WriteExample*.
TEST(ExampleFile, DISABLED_WriteExampleTower)
{
    CScriptedUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CTower tower;
    CVekDoc doc(&tower);
    ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
                                          [](CTowerBodyInputDlg& d) { d.m_iInputMethod = CTowerBodyInputDlg::kSimpleSquareTower; });
    ui.AnswerDialogAs<CNewTowerDlg>(CNewTowerDlg::kDialogName, IDOK, [](CNewTowerDlg& d) {
        d.m_iBodyType = CNewTowerDlg::kStraightBody;
        d.m_fTopOpening = 2000;
        d.m_fBottomOpening = 6000;
        d.m_fBodyHeight = 30000;
    });
    doc.OnFileNew();
    ASSERT_TRUE(doc.DoSave(ExamplePath()));
}

TEST(ExampleFile, ExampleTowerOpensCleanly)
{
    const JgZhunJuTable gauges = JgZhunJuTbl;
    CScriptedUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CTower tower;
    CVekDoc doc(&tower);
    ASSERT_TRUE(doc.OpenDocumentFile(ExamplePath()));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 4);
    EXPECT_EQ(tower.Module.GetNodeNum(), 1);
    EXPECT_STREQ(tower.m_sVersion, "2.71.1.6");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle().Str(), "tower.vek");
    JgZhunJuTbl = gauges;
}

} // namespace
