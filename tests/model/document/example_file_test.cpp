// The example models: examples/tower.vek is made by File New and saved by the document; it opens
// cleanly, and every example is saved back byte for byte.
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/document/vekdoc.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::filesystem::path ExamplePath(const char* name = "tower.vek")
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name;
}

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How many angles hold any design record made.
int AnglesWithDesignRecords(CTower& tower)
{
    int n = 0;
    for (const CJgPart& jg : tower.Jg)
        n += jg.HasNormXDesign() || jg.HasNormYDesign() || jg.HasStartPosPara() || jg.HasEndPosPara() ? 1 : 0;
    return n;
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

// Each example opened and saved again gives the bytes it was read from, and the angles of the
// generated tower hold the design records they were made with.
TEST(ExampleFile, ExamplesSaveBackByteForByte)
{
    const JgZhunJuTable gauges = JgZhunJuTbl;
    for (const char* name : { "tower.vek", "tower-with-bent-legs.vek", "tower-with-feet.vek" }) {
        CScriptedUI ui;
        CTower tower;
        CVekDoc doc(&tower);
        ASSERT_TRUE(doc.OpenDocumentFile(ExamplePath(name))) << name;
        EXPECT_GT(AnglesWithDesignRecords(tower), 0) << name;
        const std::filesystem::path saved = vektest::Home() / name;
        ASSERT_TRUE(doc.OnSaveDocument(saved)) << name;
        EXPECT_EQ(FileBytes(saved), FileBytes(ExamplePath(name))) << name;
    }
    JgZhunJuTbl = gauges;
}

// Angles placed without a design (as a generated lattice tower's are) are written, read and
// written again without any design record made, and the second file is the first to the byte.
TEST(ExampleFile, AnglesWithoutDesignOpenWithoutDesignRecords)
{
    const JgZhunJuTable gauges = JgZhunJuTbl;
    CScriptedUI ui;
    const std::filesystem::path first = vektest::Home() / "plain-angles.vek";
    {
        CTower tower;
        CVekDoc doc(&tower);
        for (int i = 0; i < 4; ++i) {
            CNode* a = tower.Node.Add(true);
            CNode* b = tower.Node.Add(true);
            a->pos.Set(1000.0 * i, 0, 0);
            b->pos.Set(1000.0 * i, 0, 3000);
            CJgPart* jg = tower.Jg.Add(true);
            jg->startNode = a;
            jg->endNode = b;
            jg->startPos = a->pos;
            jg->endPos = b->pos;
            jg->normX.Set(0, -1, 0);
            jg->normY.Set(-1, 0, 0);
            jg->SetLayer("SZ1");
        }
        ASSERT_TRUE(doc.OnSaveDocument(first));
        EXPECT_EQ(AnglesWithDesignRecords(tower), 0);
    }
    CTower tower;
    CVekDoc doc(&tower);
    ASSERT_TRUE(doc.OpenDocumentFile(first));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 4);
    EXPECT_EQ(AnglesWithDesignRecords(tower), 0);
    const std::filesystem::path second = vektest::Home() / "plain-angles-again.vek";
    ASSERT_TRUE(doc.OnSaveDocument(second));
    EXPECT_EQ(AnglesWithDesignRecords(tower), 0);
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    JgZhunJuTbl = gauges;
}

} // namespace
