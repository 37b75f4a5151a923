// The main frame's view-set commands: the five standard views, the two spread faces, the work
// plane and the handle-list and view-file commands, run on the main view as their host.
#include "app/mainfrm.h"

#include "app/vekview.h"
#include "app/vekview_viewsets.h"
#include "app/viewsets/viewsets.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

void CMainFrame::RegisterViewSetCommands()
{
    CVekView* view = GetVekView();
    if (!view)
        return;
    // Each command runs on the current tower through the view as its host.
    auto onTower = [view](auto command) {
        return [view, command] {
            CVekViewSetHost host(*view);
            if (CTower* tower = CTower::GetCurTower())
                command(host, *tower);
        };
    };

    // The standard views, each marked while the view shows it.
    const std::pair<uint32_t, int32_t> views[] = {
        { 32954, VIEW_TYPE_PERSPECTIVE },
        { 32782, VIEW_TYPE_FRONT },
        { 32784, VIEW_TYPE_BACK },
        { 32786, VIEW_TYPE_LEFT },
        { 32785, VIEW_TYPE_RIGHT },
    };
    for (const auto& standard : views) {
        const auto type = standard.second;
        SetCommandHandler(standard.first,
            { onTower(
                  [type](IViewSetHost& host, CTower& tower) { DisplayStandardView(host, tower, sys, type); }),
                [view, type](CCmdUI& ui) { ui.check = view->m_nViewKind == type ? 1 : 0; } });
    }

    SetCommandHandler(32874, { [view] {
        CVekViewSetHost host(*view);
        OnSpreadJgFace(host);
    } });
    SetCommandHandler(32964, { onTower([](IViewSetHost& host, CTower& tower) {
        ShowPrompt("请依次选择展开面上的节点,按ESC键结束选择!");
        OnSpreadNodeFace(host, tower);
        ClosePrompt();
    }) });
    SetCommandHandler(
        32878, { onTower([](IViewSetHost& host, CTower& tower) { OnNewWorkPlane(host, tower); }) });
    // The part-list export keeps the update handler that asks for a selection.
    CommandHandler& exportList = m_handlers[32861];
    exportList.run = [view] {
        CVekViewSetHost host(*view);
        OnExportPartList(host);
    };
    SetCommandHandler(
        32862, { onTower([](IViewSetHost& host, CTower& tower) { OnImportPartList(host, tower); }) });
    SetCommandHandler(
        32880, { onTower([](IViewSetHost& host, CTower& tower) { OnExportView(host, tower); }) });
    SetCommandHandler(
        32881, { onTower([](IViewSetHost& host, CTower& tower) { OnImportView(host, tower); }) });
}
