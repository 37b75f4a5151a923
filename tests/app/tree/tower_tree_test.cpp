// Model tree: item texts of modules and legs, context menus, and creating, activating and
// deleting calculation modules through the commands and the widget.
#include "qt_app.h"
#include "app/tree/tower_tree.h"
#include "app/tree/tower_tree_view.h"

#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Test double for the host side of the tree. Calls that would change the document or the display
// are appended to one list in call order, so a test can check both which calls came and in what
// sequence. The two queries answer from plain fields and leave no trace in that list.
class FakeTreeHost : public ITowerTreeHost {
public:
    // Compared by the activation tests through the log: 3 yields "view3", while 5 yields
    // "refresh".
    int32_t viewType = 1;
    // One switch for every permission, because HasPermission ignores the mask it is given.
    bool permitted = true;
    std::vector<std::string> calls;
    void SetDocModified() override { calls.push_back("modified"); }
    int32_t GetViewType() const override { return viewType; }
    void ShowStandardView(int32_t t) override { calls.push_back("view" + std::to_string(t)); }
    void RefreshDisplay() override { calls.push_back("refresh"); }
    bool HasPermission(uint32_t) const override { return permitted; }
};

using vektest::EnsureQtApp;

// Fixture with a fresh tower, a scripted dialog layer and a recording host for each test. The
// tower already holds one active module, number 1 named 呼高1, so tests that need an inactive or a
// deletable module add a second one.
class TowerTreeTest : public testing::Test {
protected:
    // Routes failures of the scripted UI into the running test. ADD_FAILURE is non-fatal, so the
    // test goes on after reporting one.
    void SetUp() override { ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; }); }

    // A second module "呼高2" (number 2) with legs 1, 3, 5 in quadrant 1 and none in quadrant 4.
    CTowerModule* AddSecondModule()
    {
        CTowerModule* m = tower.Module.Add(true);
        std::strcpy(m->name, "呼高2");
        m->number = 2;
        // The number is assigned by hand above, so the pool has to be told it is taken. Otherwise
        // 2 would still count as free, and the check that deletion releases it would prove
        // nothing.
        tower.NoPool.FindPool(NO_POOL_MODULE)->SetNoState(2, 1);
        // Appears as the body number in the tree, "主体接腿号:2".
        m->cfgWord = 2;
        // Bit n-1 stands for leg n: 0x15 is binary 10101, hence legs 1, 3 and 5. Quadrants 2 and 3
        // are not set here and keep the constructed leg 1.
        m->legSets[0] = 0x15;
        m->legSets[3] = 0;
        // Holds a leg number, not a bit mask, and must name a leg in the set above for the "(A)"
        // mark to show up.
        m->activeLegs[0] = 3;
        return m;
    }

    CScriptedUI ui;
    CTower tower;
    FakeTreeHost host;
};

// Covers the whole structure built from a tower: three datum groups come first, then one item per
// module, so module items start at child index 3. Below a module the body is child 0 and quadrant
// q is child q.
TEST_F(TowerTreeTest, RebuildShowsGroupsModulesBodyAndLegs)
{
    AddSecondModule();
    CTowerTreeItem root = BuildTowerTree(tower);
    EXPECT_EQ(root.text, CString("模型组"));
    EXPECT_EQ(root.value, TREE_ROOT);
    ASSERT_EQ(root.children.size(), 5u);
    EXPECT_EQ(root.children[0].text, CString("基准点"));
    EXPECT_EQ(root.children[1].text, CString("基准线"));
    EXPECT_EQ(root.children[2].text, CString("基准面"));
    const CTowerTreeItem& first = root.children[3];
    EXPECT_EQ(first.text, CString("呼高1(1)"));
    EXPECT_TRUE(first.bold);
    // Module items are identified by number added to a base value, not by position or handle.
    EXPECT_EQ(first.value, TREE_MODULE + 1);
    const CTowerTreeItem& second = root.children[4];
    EXPECT_EQ(second.text, CString("呼高2(2)"));
    EXPECT_FALSE(second.bold);
    ASSERT_EQ(second.children.size(), 5u);
    EXPECT_EQ(second.children[0].text, CString("主体接腿号:2"));
    EXPECT_EQ(second.children[0].value, TREE_BODY);
    EXPECT_EQ(second.children[1].text, CString("接腿(1)配材号:1,3(A),5"));
    EXPECT_EQ(second.children[1].value, TREE_LEGSET_Q1);
    EXPECT_EQ(second.children[2].text, CString("接腿(2)配材号:1(A)"));
    EXPECT_EQ(second.children[4].text, CString("接腿(4)配材号:")); // empty set: nothing behind
    EXPECT_EQ(second.children[4].value, TREE_LEGSET_Q4);
}

// The last argument selects the relabel form, which drops the final character of the text. The
// difference shows with an empty set: the character lost is then the colon, whereas a freshly
// built tree keeps "接腿(4)配材号:".
TEST(TowerTreeText, RelabelCutsTheLastCharacterOfTheWholeText)
{
    EXPECT_EQ(LegSetItemText(4, 0, 1, true), CString("接腿(4)配材号"));
    EXPECT_EQ(LegSetItemText(1, 0x6, 3, true), CString("接腿(1)配材号:2,3(A)"));
    // Highest bit of the 32-bit mask, leg 32. The set must be handled as unsigned for this leg to
    // be listed.
    EXPECT_EQ(LegSetItemText(1, 0x80000000u, 32, false), CString("接腿(1)配材号:32(A)"));
}

// The menu depends only on the item value and on whether something is selected, so no tower is
// needed and module 7 need not exist. An empty list and a hidden menu are different results: the
// body item reports shown with no entries, an unknown value reports not shown.
TEST(TowerTreeMenu, EntriesBySelectedItem)
{
    struct Case {
        int32_t value;
        bool selected;
        bool shown;
        std::vector<std::string> texts;
    } cases[] = {
        { 0, false, true, { "刷新" } },
        { TREE_ROOT, true, true, { "刷新", "整塔属性", "新建模型" } },
        { TREE_MODULE + 7, true, true, { "激活模型", "模型属性", "删除模型" } },
        { TREE_LEGSET_Q3, true, true, { "激活接腿" } },
        { TREE_BODY, true, true, {} },
        { TREE_DATUM_POINT_GROUP, true, true, { "新建基准点" } },
        { TREE_DATUM_LINE + 3, true, true, { "属性", "删除基准线" } },
        { TREE_DATUM_PLANE_GROUP, true, true, { "新建基准面" } },
        { 5000000, true, false, {} },
    };
    for (const Case& c : cases) {
        bool shown = false;
        std::vector<CTreeMenuItem> menu = TreeContextMenu(c.value, c.selected, &shown);
        EXPECT_EQ(shown, c.shown) << c.value;
        std::vector<std::string> texts;
        for (const CTreeMenuItem& m : menu)
            texts.push_back(m.text.Str());
        EXPECT_EQ(texts, c.texts) << c.value;
    }
}

// Creation through the dialog: the number comes from the pool, the active leg of each quadrant is
// the smallest in its entered set, and the new item is appended to the tree passed in.
TEST_F(TowerTreeTest, NewModuleTakesFirstFreeNumberAndSmallestLegs)
{
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    // Cleared first, so the later IsModified check can only be satisfied by the creation itself.
    tower.SetModified(0);
    ui.AnswerDialogAs<CModelPropDlg>("CModelPropDlg", IDOK, [](CModelPropDlg& d) {
        EXPECT_EQ(d.m_sName, CString("新建模型"));
        d.m_sName = "呼高9";
        d.m_nBodyNo = 3;
        d.m_legSets[0] = 0xC; // legs 3, 4
        d.m_legSets[1] = 0;   // empty: the constructed leg 1 stays
    });
    ASSERT_TRUE(commands.NewItem(root, TREE_ROOT));
    ASSERT_EQ(tower.Module.GetNodeNum(), 2);
    CTowerModule* m = tower.Module.GetTail();
    EXPECT_EQ(m->number, 2);
    EXPECT_GE(m->handle, 0x20u);
    EXPECT_STREQ(m->name, "呼高9");
    EXPECT_EQ(m->GetBodyNo(), 3);
    // 0xC has bits 2 and 3 set, so the smallest leg is 3.
    EXPECT_EQ(m->activeLegs[0], 3);
    EXPECT_EQ(m->activeLegs[1], 1);
    EXPECT_TRUE(tower.IsModified());
    const CTowerTreeItem& item = root.children.back();
    EXPECT_EQ(item.text, CString("呼高9(2)"));
    EXPECT_EQ(item.children[1].text, CString("接腿(1)配材号:3(A),4"));
    // A new item uses the full form with the colon, even though leg 1 stays stored as active for
    // this empty quadrant.
    EXPECT_EQ(item.children[2].text, CString("接腿(2)配材号:"));

    // A cancelled dialog must leave no half-created module behind, so the count stays at 2.
    ui.AnswerDialog("CModelPropDlg", IDCANCEL);
    EXPECT_FALSE(commands.NewItem(root, TREE_ROOT));
    EXPECT_EQ(tower.Module.GetNodeNum(), 2);
}

TEST_F(TowerTreeTest, LastModuleCannotBeDeleted)
{
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    EXPECT_FALSE(commands.DeleteItem(root, TREE_MODULE + 1));
    EXPECT_EQ(ui.LastMessage(), CString("最后一个计算模型实例不能删除！"));
    EXPECT_EQ(tower.Module.GetNodeNum(), 1);
    EXPECT_EQ(root.children.size(), 4u);
}

TEST_F(TowerTreeTest, DeletingTheActiveModuleActivatesTheFirst)
{
    CTowerModule* second = AddSecondModule();
    // The active state is written straight into the tower rather than through Activate, which
    // keeps the host log empty for the check after deletion.
    tower.m_hActiveModule = second->handle;
    tower.m_arrActiveQuadLegNo[0] = 3;
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    ASSERT_TRUE(commands.DeleteItem(root, TREE_MODULE + 2));
    EXPECT_EQ(tower.Module.GetNodeNum(), 1);
    EXPECT_EQ(tower.m_hActiveModule, tower.Module.GetFirst()->handle);
    EXPECT_EQ(tower.m_arrActiveQuadLegNo[0], 3); // active legs unchanged
    ASSERT_EQ(root.children.size(), 4u);
    EXPECT_TRUE(root.children[3].bold);
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified" })); // no display rebuild
    // The number is free again.
    EXPECT_EQ(tower.NoPool.FindPool(NO_POOL_MODULE)->GetFreeNo(), 2);
}

// Activating a module copies its active legs to the tower, moves the bold mark and then has the
// display rebuilt. The view type decides how: 3 asks for that standard view again, 5 only
// refreshes.
TEST_F(TowerTreeTest, ActivateModuleTakesItsLegsAndRebuildsByViewType)
{
    CTowerModule* second = AddSecondModule();
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    host.viewType = 3;
    ASSERT_TRUE(commands.Activate(root, TREE_MODULE + 2, TREE_ROOT));
    EXPECT_EQ(tower.m_hActiveModule, second->handle);
    EXPECT_EQ(tower.m_arrActiveQuadLegNo[0], 3);
    EXPECT_FALSE(root.children[3].bold);
    EXPECT_TRUE(root.children[4].bold);
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified", "view3" }));
    host.calls.clear();
    host.viewType = 5;
    ASSERT_TRUE(commands.Activate(root, TREE_MODULE + 1, TREE_ROOT));
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified", "refresh" }));
}

TEST_F(TowerTreeTest, ActivateLegOfInactiveModuleChangesOnlyThatModule)
{
    CTowerModule* second = AddSecondModule();
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    ui.AnswerDialogAs<CActiveLegDlg>("CActiveLegDlg", IDOK, [](CActiveLegDlg& d) {
        EXPECT_EQ(d.m_legNos, (std::vector<CString> { "1", "3", "5" }));
        d.m_sChosen = "5";
    });
    // Leg-set values repeat under every module, so the third argument, the parent's value, tells
    // which module is meant.
    ASSERT_TRUE(commands.Activate(root, TREE_LEGSET_Q1, TREE_MODULE + 2));
    EXPECT_EQ(second->activeLegs[0], 5);
    // Module 1 is still the active one, so the tower keeps its own leg 1.
    EXPECT_EQ(tower.m_arrActiveQuadLegNo[0], 1);
    EXPECT_EQ(root.children[4].children[1].text, CString("接腿(1)配材号:1,3,5(A)"));
    EXPECT_EQ(root.children[3].children[1].text, CString("接腿(1)配材号:1(A)")); // other module untouched
    // Here the refresh comes before the modified mark, the reverse of activating a module.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "refresh", "modified" }));
}

TEST_F(TowerTreeTest, ModulePropertiesWriteBackAndResetActiveLegs)
{
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    ui.AnswerDialogAs<CModelPropDlg>("CModelPropDlg", IDOK, [](CModelPropDlg& d) {
        EXPECT_EQ(d.m_sName, CString("呼高1"));
        d.m_sName = CString(std::string(60, 'x'));
        d.m_nBodyNo = 4;
        d.m_legSets[2] = 0x30; // legs 5, 6: active leg 1 not in the set
        d.m_legSets[3] = 0;
    });
    ASSERT_TRUE(commands.Properties(root, TREE_MODULE + 1, TREE_ROOT));
    CTowerModule* m = tower.Module.GetFirst();
    // The 60 entered characters are cut to 49.
    EXPECT_EQ(std::strlen(m->name), 49u);
    EXPECT_EQ(m->GetBodyNo(), 4);
    EXPECT_EQ(m->activeLegs[2], 5);
    EXPECT_EQ(tower.m_arrActiveQuadLegNo[2], 5); // the active module's legs reach the tower
    const CTowerTreeItem& item = root.children[3];
    EXPECT_EQ(item.children[0].text, CString("主体接腿号:4"));
    EXPECT_EQ(item.children[3].text, CString("接腿(3)配材号:5(A),6"));
    // Property changes relabel existing items, so the empty set loses its colon here.
    EXPECT_EQ(item.children[4].text, CString("接腿(4)配材号"));
}

TEST_F(TowerTreeTest, ModuleNameKeepsAFullFieldOfFullWidthCharacters)
{
    // 24 full-width characters fill the 49 code page 936 bytes of the name's field; a 25th
    // would not fit.
    const std::string full = "ＺＭ１型直线塔呼高四十二米双回路终端塔设计方案甲";
    // The limit counts code page 936 bytes: 24 characters take 48, and a 25th would need 50. The
    // cut must fall between characters, so both entries end up as the same name.
    for (const std::string& entered : {full, full + "乙"}) {
        CTowerTreeItem root = BuildTowerTree(tower);
        CTowerTreeCommands commands(tower, host);
        ui.AnswerDialogAs<CModelPropDlg>("CModelPropDlg", IDOK, [&](CModelPropDlg& d) { d.m_sName = entered; });
        ASSERT_TRUE(commands.Properties(root, TREE_MODULE + 1, TREE_ROOT));
        EXPECT_EQ(std::string(tower.Module.GetFirst()->name), full);
        EXPECT_EQ(root.children[3].text, CString(full + "(1)"));
    }
}

TEST_F(TowerTreeTest, DatumPointDeletedByNumberReleasesIt)
{
    CDatumPoint* p = tower.DatumPoint.Add(true);
    p->number = 4;
    p->description = "顶点";
    tower.NoPool.FindPool(NO_POOL_DATUM_POINT)->SetNoState(4, 1);
    CTowerTreeItem root = BuildTowerTree(tower);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    CString expected;
    expected.Format("顶点0X%X(4)", p->handle);
    EXPECT_EQ(root.children[0].children[0].text, expected);
    CTowerTreeCommands commands(tower, host);
    host.permitted = false;
    // Without permission the command returns false and the point stays.
    EXPECT_FALSE(commands.DeleteItem(root, TREE_DATUM_POINT + 4));
    EXPECT_EQ(tower.DatumPoint.GetNodeNum(), 1);
    host.permitted = true;
    EXPECT_FALSE(commands.DeleteItem(root, TREE_DATUM_POINT + 5)); // no such number: nothing
    ASSERT_TRUE(commands.DeleteItem(root, TREE_DATUM_POINT + 4));
    EXPECT_EQ(tower.DatumPoint.GetNodeNum(), 0);
    EXPECT_TRUE(root.children[0].children.empty());
}

TEST_F(TowerTreeTest, WidgetCreatesActivatesAndDeletesModules)
{
    // Qt widgets need an application object before the first one is constructed.
    EnsureQtApp();
    CTowerTreeView view(tower, host);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QString::fromUtf8("模型组"));
    ASSERT_TRUE(view.SelectValue(TREE_ROOT));
    ui.AnswerDialogAs<CModelPropDlg>("CModelPropDlg", IDOK, [](CModelPropDlg& d) { d.m_sName = "呼高2"; });
    view.OnTreeCommand(ID_TREE_NEW);
    QTreeWidgetItem* root = view.topLevelItem(0);
    ASSERT_EQ(root->childCount(), 5);
    EXPECT_EQ(root->child(4)->text(0), QString::fromUtf8("呼高2(2)"));

    ASSERT_TRUE(view.SelectValue(TREE_MODULE + 2));
    bool shown = false;
    EXPECT_EQ(view.ContextMenuItems(&shown).size(), 3u);
    view.OnTreeCommand(ID_TREE_ACTIVATE);
    // The item is fetched from the view again, so the check does not rely on pointers taken before
    // the command.
    EXPECT_TRUE(view.topLevelItem(0)->child(4)->font(0).bold());
    EXPECT_FALSE(view.topLevelItem(0)->child(3)->font(0).bold());

    ASSERT_TRUE(view.SelectValue(TREE_MODULE + 1));
    view.OnTreeCommand(ID_TREE_DELETE);
    ASSERT_EQ(view.topLevelItem(0)->childCount(), 4);
    // The remaining module has moved to child 3 but keeps number 2, so it is still selected by
    // that number.
    ASSERT_TRUE(view.SelectValue(TREE_MODULE + 2));
    view.OnTreeCommand(ID_TREE_DELETE);
    EXPECT_EQ(ui.LastMessage(), CString("最后一个计算模型实例不能删除！"));
    EXPECT_EQ(tower.Module.GetNodeNum(), 1);

    view.OnTreeCommand(ID_TREE_REFRESH);
    EXPECT_EQ(view.topLevelItem(0)->child(3)->text(0), QString::fromUtf8("呼高2(2)"));
}

} // namespace
