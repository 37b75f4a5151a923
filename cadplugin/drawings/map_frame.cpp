// The drawing frames: title-block sheets inserted as blocks of the support folder's drawings.
#include "cadplugin/drawings/foot_planform.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/drawings/foot_dialogs.h"
#include "cadplugin/session/plugin_session.h"
#include "platform/ui.h"

// Places a title-block sheet: the dialog's frame index becomes a block name, the block goes into
// model space at the origin, and the drag starts from that same origin. The closing RE command
// regenerates the view.
void DragFromOriginAndRegen()
{
    double base[3] = { 0.0, 0.0, 0.0 };
    DragSelSet(base, "输入插入点");
    cad::Ed().Command({ std::string("RE") });
}

// Index 2 gives "A4-1"; one outside 0 to 3 gives null, which makes InsertMapFrm skip the
// insertion.
const char* MapFrameBlockName(int frame)
{
    static const char* const names[] = { "A0", "A1", "A4-1", "A4-2" };
    return frame >= 0 && frame < 4 ? names[frame] : nullptr;
}

void InsertMapFrm()
{
    CInsertMapFrmDlgRecord dialog;
    {
        CPluginResourceScope resources;
        if (RunDialog(dialog) != IDOK)
            return;
    }
    g_entSelSet.Reset();
    if (const char* name = MapFrameBlockName(dialog.frame))
        InsertBlockDwg(GetModelSpaceRecord(), f3dPoint(), name, 1.0, 0.0);
    DragFromOriginAndRegen();
}
