// CMainFrame menus: building the menu bar of a resource set, the recent-file entries, the update
// pass over menu entries and buttons, and the part-editor switch of menus and bars.
#include "app/mainfrm.h"

#include "app/mainfrm_menu_table.h"
#include "app/qt_ui_text.h"
#include "app/statusbar.h"
#include "app/vekapp.h"
#include "app/vekview.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// A caption's text and accelerator: "保存(&S)\tCtrl+S" gives "保存(&S)" and "Ctrl+S".
std::pair<QString, QString> SplitCaption(const CString& caption)
{
    // Only the first tab splits the caption. Without one the text is returned untrimmed and the
    // accelerator is empty, which MakeMenuAction takes as no shortcut.
    QString text = ToQString(caption);
    int tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {text, QString()};
    return {text.left(tab).trimmed(), text.mid(tab + 1).trimmed()};
}

// The result is a bit mask to test against MenuEntry::sets; any resource other than 161 and the
// client's falls back to the standalone set.
uint32_t MenuSetOf(int resource)
{
    switch (resource) {
    case 161:
        return kMenuEditor;
    case kResourceClient:
        return kMenuClient;
    default:
        return kMenuStandalone;
    }
}

} // namespace

void CMainFrame::BuildMenuBar(int resource)
{
    m_menuResource = resource;
    // These pointers belong to the old bar's menus. They are cleared first so that
    // RefreshRecentFileMenu never touches them, and they stay null when the new set has no
    // recent-file entry.
    m_fileMenu = nullptr;
    m_recentAnchor = nullptr;
    m_recentActions.clear();
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar%1").arg(resource));
    std::map<QString, QMenu*> menus; // by the path of captions up to the menu
    uint32_t set = MenuSetOf(resource);
    for (const MenuEntry& entry : MainMenuEntries()) {
        // A bit test, so an entry marked kMenuBoth (3) passes for standalone (1) and client (2)
        // but not for the part editor (4).
        if (!(entry.sets & set))
            continue;
        QStringList parts = QString::fromUtf8(entry.path).split(QLatin1Char('/'));
        QMenu* menu = nullptr;
        QString key;
        // Walks every caption but the last, creating each menu the first time its path occurs.
        // "文件(&F)/保存(&S)\tCtrl+S" gives the key "/文件(&F)", and later entries with that prefix join
        // the same menu. Keying by the whole path keeps equal captions under different parents
        // apart.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            key += QLatin1Char('/') + parts[i];
            auto found = menus.find(key);
            if (found == menus.end()) {
                QMenu* sub = menu ? menu->addMenu(parts[i]) : bar->addMenu(parts[i]);
                sub->setObjectName(key);
                found = menus.emplace(key, sub).first;
                // States are refreshed just before a menu opens, so it shows the model and view as
                // they are at that moment.
                connect(sub, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            }
            menu = found->second;
        }
        const QString& last = parts.back();
        // Relies on each path naming at least one menu before its last part; otherwise menu is
        // still null here.
        if (last == QLatin1String("-")) {
            menu->addSeparator();
        } else if (entry.id == ID_FILE_MRU_FILE1) {
            m_fileMenu = menu;
            m_recentAnchor = MakeMenuAction(menu, FromQString(last), entry.id);
        } else {
            MakeMenuAction(menu, FromQString(last), entry.id);
        }
    }
    setMenuBar(bar); // the previous menu bar is destroyed
    RefreshRecentFileMenu();
}

QAction* CMainFrame::MakeMenuAction(QMenu* menu, const CString& caption, uint32_t id)
{
    auto [text, accel] = SplitCaption(caption);
    QAction* action = menu->addAction(text);
    // UpdateCommandUI and MenuCommands find the command through this property; an action without
    // it is skipped by the update pass.
    action->setProperty("cmdId", id);
    if (!accel.isEmpty())
        action->setShortcut(QKeySequence(accel));
    if (const char* tip = CommandToolTip(id))
        action->setStatusTip(QString::fromUtf8(tip));
    // OnCommand asks the update handler again, so a stale enabled state in the menu cannot run a
    // disabled command.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return action;
}

std::vector<std::pair<CString, uint32_t>> CMainFrame::MenuCommands() const
{
    std::vector<std::pair<CString, uint32_t>> result;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Rebuilds the caption in the form of the menu table, with the shortcut after a tab;
            // submenus receive the path without it.
            QString caption = path + action->text();
            if (!action->shortcut().isEmpty())
                caption += QLatin1Char('\t') + action->shortcut().toString();
            if (QMenu* sub = action->menu())
                walk(sub, path + action->text() + QLatin1Char('/'));
            else
                result.emplace_back(FromQString(caption), action->property("cmdId").toUInt());
        }
    };
    if (QMenuBar* bar = menuBar()) {
        for (QAction* top : bar->actions()) {
            if (QMenu* menu = top->menu())
                walk(menu, top->text() + QLatin1Char('/'));
        }
    }
    return result;
}

void CMainFrame::RefreshRecentFileMenu()
{
    if (!m_fileMenu || !m_recentAnchor)
        return;
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        // Deletion is deferred because this can run from the triggered signal of one of these very
        // actions, when OnOpenRecentFile drops a missing file.
        action->deleteLater();
    }
    m_recentActions.clear();
    CRecentFileList& files = m_app.RecentFiles();
    // The anchor entry stands for the first file, or greyed "最近文件" when there is none.
    m_recentAnchor->setVisible(files.GetSize() == 0);
    m_recentAnchor->setEnabled(false);
    for (int i = 0; i < files.GetSize(); ++i) {
        auto* action = new QAction(ToQString(files.GetDisplayName(i)), m_fileMenu);
        action->setProperty("cmdId", ID_FILE_MRU_FILE1 + static_cast<uint32_t>(i));
        action->setStatusTip(ToQString(files[i]));
        // Inserting each action before the anchor keeps the list's order: files A and B give A, B,
        // then the hidden anchor.
        m_fileMenu->insertAction(m_recentAnchor, action);
        // The index is that of the list at this rebuild, so the entries must be rebuilt whenever
        // the list changes.
        connect(action, &QAction::triggered, this, [this, i] { OnOpenRecentFile(i); });
        m_recentActions.push_back(action);
    }
}

void CMainFrame::UpdateCommandUI()
{
    auto apply = [this](QAction* action) {
        QVariant idValue = action->property("cmdId");
        if (!idValue.isValid())
            return;
        uint32_t id = idValue.toUInt();
        // Covers 57616 to 57631, including the anchor, which has no handler of its own and keeps
        // the state set by RefreshRecentFileMenu.
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16)
            return; // recent files manage themselves
        CCmdUI ui = QueryCommandUI(id);
        action->setEnabled(ui.enabled);
        if (ui.check >= 0) {
            // Qt ignores setChecked on an action that is not checkable, hence the order. Setting
            // the check does not emit triggered, so no command runs from here.
            action->setCheckable(true);
            action->setChecked(ui.check > 0);
        }
    };
    if (QMenuBar* bar = menuBar()) {
        // The search is recursive and so reaches nested menus; separators and submenu titles carry
        // no cmdId and fall out in apply.
        for (QAction* action : bar->findChildren<QAction*>())
            apply(action);
    }
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions())
            apply(action);
    }
}

void CMainFrame::EnterPartEditor()
{
    // ZoomBar is left out here and in ExitPartEditor, so it keeps its visibility across the
    // switch.
    for (ToolBarKind kind : {MainBar, InputBar, MemberBar, ViewBar, DesignBar})
        m_toolBars[kind]->hide();
    m_handleBar->show();
    BuildMenuBar(161);
    // Hides the bar without changing m_bWorkspaceShown, from which ExitPartEditor restores it.
    m_workspaceBar->hide();
    // Must follow BuildMenuBar, whose new actions start out enabled and unchecked.
    UpdateCommandUI();
}

void CMainFrame::ExitPartEditor()
{
    // Part handles visited in one editing session are not carried into the next.
    m_partHistoryBack.clear();
    m_partHistoryForward.clear();
    m_handleBar->hide();
    for (ToolBarKind kind : {MainBar, ViewBar, InputBar, MemberBar, DesignBar})
        m_toolBars[kind]->show();
    BuildMenuBar(m_bClient ? kResourceClient : kResourceStandalone);
    m_workspaceBar->setVisible(m_app.m_bWorkspaceShown != 0);
    UpdateCommandUI();
}
