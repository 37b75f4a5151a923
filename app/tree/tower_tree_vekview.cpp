// The model tree's host over the main view: document flag, view type, standard views, permission.
#include "app/tree/tower_tree_vekview.h"

#include "app/vekapp.h"
#include "app/vekview.h"
#include "app/vekview_viewsets.h"
#include "model/base/client_mode.h"
#include "model/settings/syspara.h"

void CVekViewTreeHost::SetDocModified() { m_view.SetDocModified(); }

int32_t CVekViewTreeHost::GetViewType() const { return CVekViewSetHost(m_view).GetViewType(); }

void CVekViewTreeHost::ShowStandardView(int32_t viewType)
{
    CVekViewSetHost host(m_view);
    DisplayStandardView(host, m_tower, sys, viewType);
}

void CVekViewTreeHost::RefreshDisplay() { m_view.RefreshDisplay(); }

bool CVekViewTreeHost::HasPermission(uint32_t ownerMask) const
{
    // Owner masks matter only in client mode: a model saved by a collaboration user carries
    // that user's bit, and standalone everything in it may still be removed.
    if (!IsClientMode())
        return true;
    CVekApp* app = CVekApp::Get();
    return app ? app->HasPermission(ownerMask) : ::HasPermission(ownerMask) != 0;
}
