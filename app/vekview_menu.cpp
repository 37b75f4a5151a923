// The view's context menus: the model's "整塔环境" and the part editor's "构件编辑", greyed by selection and
// mode.
#include "app/vekview.h"
#include "app/vekview_host.h"

#include "model/base/client_mode.h"
#include "model/parts/part.h"
#include "model/tower/tower.h"

#include <QMenu>

#include <algorithm>

namespace {

// Builds the right-click menu from two fixed tables and shows it. BuildContextMenu chooses the
// table by the part edit mode and decides from the selection, the client mode and the command test
// which rows are left out or greyed. ShowContextMenu turns the result into a QMenu and emits
// contextCommand with the chosen id, so the command itself is run by whoever is connected to that
// signal. Table order is menu order.
struct MenuEntry {
    int id;
    const char* text;
};

// Popup menu 212.
constexpr MenuEntry kEditorMenu[] = {
    { 32813, "装配坐标系" },
    { 32821, "导入螺栓" },
    { 32822, "生成螺栓" },
    { 32879, "修改构件位置" },
    { 32882, "导入板外形" },
    { 32912, "复制特征" },
    { 32913, "粘贴特征" },
    { 32921, "添加垫板" },
};

// Popup menu 155.
constexpr MenuEntry kModelMenu[] = {
    { 32816, "显示属性" },
    { 32815, "发送构件编辑器" },
    { 32957, "隐去构件" },
    { 32841, "移出当前视图" },
    { 32971, "到位选中构件" },
    { 32861, "导出构件列表" },
    { 32978, "指定配材号" },
    { 32888, "成组修改图层名" },
    { 32901, "转换为组合角钢" },
    { 32973, "转换为单角钢" },
    { 32896, "修正指定角钢螺栓" },
    { 33027, "划定防盗螺栓" },
    { 32974, "修正角钢摆放位置" },
    { 33010, "去除角钢开合角" },
    { 33025, "指定切割面切角切肢" },
    { 32846, "生成角钢NC数据" },
    { 32875, "生成板NC数据" },
    { 32991, "构件授权" },
};

bool Contains(std::initializer_list<int> ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

std::vector<CVekView::ContextMenuItem> CVekView::BuildContextMenu() const
{
    std::vector<ContextMenuItem> items;
    if (m_bPartEditMode) {
        CTower* tower = CTower::GetCurTower();
        CPart* edited = tower ? tower->m_pEditPart : nullptr;
        for (const MenuEntry& e : kEditorMenu) {
            // With no part under edit every entry is greyed; a plate loses only 32921, any other
            // part only 32882.
            bool enabled = true;
            if (!edited)
                enabled = false;
            else if (edited->partType == PART_TYPE_PLATE)
                enabled = e.id != 32921;
            else
                enabled = e.id != 32882;
            // When no test is installed, the state decided above stands.
            if (m_isCommandHandled && !m_isCommandHandled(static_cast<uint32_t>(e.id)))
                enabled = false;
            items.push_back({ e.id, e.text, enabled });
        }
        return items;
    }
    int32_t* ids = nullptr;
    int n = m_bBound ? m_pPick->GetSelectedIds(&ids) : 0;
    // Both selections count together: two server entities and one plate give 3.
    if (m_host)
        n += static_cast<int>(m_host->SolidSelection().size()); // plates selected on their solids
    const bool client = IsClientMode();
    for (const MenuEntry& e : kModelMenu) {
        // Client mode has no NC data here; standalone has no rights to give.
        if ((client && (e.id == 32846 || e.id == 32875)) || (!client && e.id == 32991) || e.id == 32901)
            continue;
        // Starts enabled, and the checks below only ever clear it, so their order does not matter.
        bool enabled = true;
        // With nothing selected the whole standalone menu is greyed; in client mode only 32991 can
        // stay enabled.
        if (n < 1) {
            if ((!client && (e.id == 32846 || e.id == 32875))
                || Contains({ 32957, 32816, 32815, 32841, 32861, 32978, 32888, 32901, 32973, 32971, 32896,
                                33027, 32974, 33010, 33025 },
                    e.id))
                enabled = false;
        }
        // These two need exactly one selected object, so they are greyed at 0 and also at 2 or
        // more.
        if (n != 1 && (e.id == 32816 || e.id == 32815))
            enabled = false;
        // An entry whose command step is not part of this build stays greyed.
        if (m_isCommandHandled && !m_isCommandHandled(static_cast<uint32_t>(e.id)))
            enabled = false;
        items.push_back({ e.id, e.text, enabled });
    }
    return items;
}

void CVekView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    for (const ContextMenuItem& item : BuildContextMenu()) {
        QAction* action = menu.addAction(QString::fromUtf8(item.text.GetString()));
        action->setEnabled(item.enabled);
        // Copied because the lambda runs during exec, when the list that item refers to is already
        // gone.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { emit contextCommand(id); });
    }
    // Blocks until the menu closes, which keeps the menu on the stack alive while its actions can
    // fire.
    menu.exec(globalPos);
}
