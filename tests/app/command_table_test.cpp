// The command table: every menu entry, tool bar button and context-menu entry of the frame, the
// view and the model tree is handled, or greyed while the subsystem of its command step is not
// built, exactly as app/command_table.cpp says.
#include "app/command_table.h"
#include "app/mainfrm_menu_table.h"
#include "app/tree/tower_tree_view.h"
#include "app/vekview.h"
#include "frame_test_support.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

using namespace frametest;

namespace {

// WalkTree holds the ids of the tree's context menu against this list and does not ask the tree
// itself, so a new tree command needs an entry here as well as a row of the Tree scope.
constexpr uint32_t kTreeCommands[]
    = { ID_TREE_PROPERTIES, ID_TREE_ACTIVATE, ID_TREE_DELETE, ID_TREE_NEW, ID_TREE_REFRESH };

// The walkers share one record: each adds what it meets to seen and to the counters, and these
// outlive a restart of the program within a test because they belong to the fixture. The reverse
// check, from rows to entries, is therefore valid only after the last walk.
class CommandTableTest : public StartupFixture {
protected:
    // Holds one entry that runs through the frame's routing against its row.
    void CheckFrameEntry(uint32_t id, bool shownEnabled, const std::string& where)
    {
        // Recorded before the early returns, so that an entry counts as shown whatever the checks
        // below find.
        seen.insert({ CommandScope::Frame, id });
        std::ostringstream entry;
        entry << where << " command " << id;
        const CommandTableRow* row = FindCommandRow(CommandScope::Frame, id);
        if (!row) {
            ADD_FAILURE() << entry.str() << ": no row in the command table (app/command_table.cpp)";
            return;
        }
        const bool handled = Frame()->HasCommandHandler(id);
        // A handled entry may well be greyed for the moment, for instance with nothing selected,
        // so its shown state is not compared here.
        if (row->waits == CommandWaits::None) {
            EXPECT_TRUE(handled) << entry.str() << ": the table says handled, the frame has no handler";
            return;
        }
        // A waiting row needs three things at once: no handler, a greyed entry and a subsystem not
        // yet built. They are separate expectations, so one run reports each that has changed.
        const char* subsystem = SubsystemName(row->waits);
        EXPECT_FALSE(handled) << entry.str() << ": now handled; change its row from the " << subsystem
                              << " subsystem to H";
        EXPECT_FALSE(shownEnabled) << entry.str() << ": greyed in the table, shown enabled";
        EXPECT_FALSE(IsSubsystemBuilt(row->waits))
            << entry.str() << ": the " << subsystem << " subsystem is built, yet the entry is still greyed";
    }

    void WalkMenuBar(const std::string& where)
    {
        // Brings the enabled states up to date before isEnabled is read below.
        Frame()->UpdateCommandUI();
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                // An entry that opens a submenu is only a way to its children; its own id is not
                // looked up.
                if (QMenu* sub = action->menu()) {
                    walk(sub);
                    continue;
                }
                // A missing cmdId reads as 0 and is still checked, so a menu entry without an id
                // is reported unless the table has a row for 0. The tool bars skip such actions
                // instead.
                const uint32_t id = action->property("cmdId").toUInt();
                // Sixteen ids, from ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 15; the next one is
                // checked like the others.
                if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16)
                    continue; // the recent files manage themselves
                ++menuEntries;
                CheckFrameEntry(id, action->isEnabled(), where + " menu " + action->text().toStdString());
            }
        };
        for (QAction* top : Frame()->menuBar()->actions())
            if (QMenu* menu = top->menu())
                walk(menu);
    }

    void WalkToolBars(const std::string& where)
    {
        Frame()->UpdateCommandUI();
        // The search goes through nested children and does not look at visibility, so hidden bars
        // are checked too.
        for (QToolBar* bar : Frame()->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                QVariant id = action->property("cmdId");
                if (!id.isValid())
                    continue; // separators, the handle bar's text and combo box
                ++buttons;
                CheckFrameEntry(
                    id.toUInt(), action->isEnabled(), where + " tool bar " + bar->objectName().toStdString());
            }
        }
    }

    void WalkViewContextMenu(const std::string& where)
    {
        CVekView* view = Frame()->GetVekView();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next walk.
        ASSERT_NE(view, nullptr);
        for (const CVekView::ContextMenuItem& item : view->BuildContextMenu()) {
            ++contextEntries;
            // These entries share the Frame scope with the menus and tool bars, so a command shown
            // in several of these places has one row.
            CheckFrameEntry(static_cast<uint32_t>(item.id), item.enabled,
                where + " view context menu " + item.text.Str());
        }
    }

    // Every item of the tree with its context menu.
    void WalkTree()
    {
        // Relies on the tree being the first tab of the workspace; another widget there gives null
        // and stops the walk.
        auto* tree = dynamic_cast<CTowerTreeView*>(Frame()->GetWorkspaceTabs()->widget(0));
        ASSERT_NE(tree, nullptr);
        // Pairs of an item's value and its parent's value, as SelectValue takes them. The leading
        // { 0, 0 } stands for no selection.
        std::vector<std::pair<int32_t, int32_t>> items { { 0, 0 } };
        std::function<void(const CTowerTreeItem&)> collect = [&](const CTowerTreeItem& item) {
            for (const CTowerTreeItem& child : item.children) {
                items.push_back({ child.value, item.value });
                collect(child);
            }
        };
        // collect adds only the children of what it is given, so the root is put in by hand.
        items.push_back({ tree->GetTreeData().value, 0 });
        collect(tree->GetTreeData());
        for (auto [value, parent] : items) {
            if (value == 0)
                tree->clearSelection();
            else
                ASSERT_TRUE(tree->SelectValue(value, parent)) << value;
            bool shown = false;
            for (const CTreeMenuItem& entry : tree->ContextMenuItems(&shown)) {
                const uint32_t id = static_cast<uint32_t>(entry.command);
                seen.insert({ CommandScope::Tree, id });
                ++contextEntries;
                const CommandTableRow* row = FindCommandRow(CommandScope::Tree, id);
                // Stops the walk at the first entry without a row, since row is dereferenced next.
                ASSERT_NE(row, nullptr)
                    << "tree entry " << entry.text.Str() << ": no row in the command table";
                EXPECT_EQ(row->waits, CommandWaits::None) << entry.text.Str();
                EXPECT_NE(std::find(std::begin(kTreeCommands), std::end(kTreeCommands), id),
                    std::end(kTreeCommands))
                    << "tree entry " << entry.text.Str() << ": the tree has no handler for " << id;
            }
        }
    }

    // Keyed by scope and id, so an entry met in several modes is held once, while the counters
    // below count each meeting.
    std::set<std::pair<CommandScope, uint32_t>> seen;
    int menuEntries = 0;
    int buttons = 0;
    int contextEntries = 0;
};

TEST_F(CommandTableTest, EveryEntryOfTheProgramStandsInTheTableAsItIsShown)
{
    // Standalone: main menu, tool bars, the view's context menu without and with a selection, the tree.
    ASSERT_TRUE(Start());
    CTower::GetCurTower()->GenStraightBody(2000, 4000, 10000);
    Frame()->GetVekView()->SetViewUcs(nullptr, nullptr, nullptr);
    WalkMenuBar("standalone");
    WalkToolBars("standalone");
    WalkViewContextMenu("standalone, nothing selected,");
    // Repeats the context menu with a selection, which can bring entries that the empty one lacks.
    ASSERT_TRUE(Frame()->OnCommand(ID_EDIT_SELECT_ALL));
    WalkViewContextMenu("standalone, all selected,");
    WalkTree();

    // The part editor: its menu, its bars and its context menu.
    ASSERT_TRUE(Frame()->OnCommand(32983));
    ASSERT_TRUE(Frame()->InPartEditor());
    WalkMenuBar("part editor");
    WalkToolBars("part editor");
    WalkViewContextMenu("part editor");
    ASSERT_TRUE(Frame()->OnCommand(32806));
    app.reset();

    // Client mode: its own menu and bars.
    login = [](CVekApp& a) {
        a.m_sUserName = "li";
        return true;
    };
    ASSERT_TRUE(Start({ "-c" }));
    WalkMenuBar("client");
    WalkToolBars("client");
    ASSERT_TRUE(Frame()->OnCommand(ID_EDIT_SELECT_ALL));
    WalkViewContextMenu("client");

    // Lower bounds over all modes together, against walks that pass by finding nothing: if the bar
    // actions lost their cmdId, WalkToolBars would skip them all and buttons would stay 0.
    EXPECT_GT(menuEntries, 300);
    EXPECT_GT(buttons, 100);
    EXPECT_GT(contextEntries, 20);
    // No row stands for an entry that the program does not show.
    for (const CommandTableRow& row : CommandTable())
        EXPECT_TRUE(seen.count({ row.scope, row.id }))
            << "command " << row.id << " has a row but no entry of the program shows it";
}

TEST_F(CommandTableTest, RowsAreUniqueAndGreyedRowsNameTheirSubsystem)
{
    std::set<std::pair<CommandScope, uint32_t>> ids;
    for (const CommandTableRow& row : CommandTable()) {
        // The pair must be unique, not the id alone: one command may have a row in each scope.
        EXPECT_TRUE(ids.insert({ row.scope, row.id }).second) << "command " << row.id << " has two rows";
        if (row.waits != CommandWaits::None) {
            EXPECT_STRNE(SubsystemName(row.waits), "") << row.id;
        }
    }
    EXPECT_STREQ(SubsystemName(CommandWaits::JointsAndFeet), "joints and feet");
}

} // namespace
