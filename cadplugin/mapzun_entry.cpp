// MapZun.arx: the entry points the CAD host calls.
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/frame/command_table.h"

#ifdef MAPZUN_FORMS
#include "cadhost/host/host_ui.h"
#include "cadplugin/forms/mapzun_forms.h"
#endif

extern "C" int acrxGetApiVersion() { return cad::kCadApiVersion; }

extern "C" int acrxEntryPoint(int message, void* app)
{
#ifdef MAPZUN_FORMS
    // In the host's window the plug-in's dialogs open in their forms; the runner goes with the
    // module's code.
    if (message == cad::kInitAppMsg)
        cad::SetDialogWindowRunner([](CDialogRecord& record, void* parent) {
            const FormEntry* form = FindMapZunDialogForm(record.GetDialogName());
            return form ? RunBoundForm(*form, record, static_cast<QWidget*>(parent)) : -1;
        });
    else if (message == cad::kUnloadAppMsg)
        cad::SetDialogWindowRunner({});
#endif
    return MapZunEntryPoint(message, app);
}
