// The imports' hooks: the document's Roxa command and Pemra importer, run on the main view.
#include "app/importcmd/import_cmd_vekview.h"

#include "app/vekview.h"
#include "app/vekview_viewsets.h"
#include "app/viewsets/viewsets.h"
#include "import/roxa_import.h"
#include "model/document/vekdoc.h"
#include "model/document/vekdoc_import.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

// Lets the document's Roxa and Pemra imports run on the main view. InstallImportCommands registers
// both; when a Pemra import starts, its reader wraps the view in a CVekViewPemraHost, through
// which the importer reaches the view's command lock, zoom and front view.
bool CVekViewPemraHost::BeginFuncCommand()
{
    return m_view.BeginFuncCommand(1) != 0;
}

void CVekViewPemraHost::EndFuncCommand()
{
    m_view.EndFuncCommand();
}

void CVekViewPemraHost::ZoomAll(double fill)
{
    if (IDrawOperate* operate = m_view.Operate())
        operate->ZoomAll(fill);
}

void CVekViewPemraHost::DisplayFrontView()
{
    if (CTower* tower = CTower::GetCurTower()) {
        CVekViewSetHost host(m_view);
        DisplayStandardView(host, *tower, sys, VIEW_TYPE_FRONT);
    }
}

void InstallImportCommands(CVekDoc& doc)
{
    doc.SetCommandHandler(32965, [](CVekDoc& d) { ImportRoxaData(d); });
    SetPemraImportReader([](CTower& tower, const std::filesystem::path& path, IDocView* docView) {
        CVekView* view = dynamic_cast<CVekView*>(docView);
        CPemraImport import;
        // The cast gives null for a null docView as well as for another kind of view; the import
        // then still runs, with no host to lock or zoom.
        if (!view)
            return import.ImportTower(&tower, path, nullptr) ? 1 : 0;
        CVekViewPemraHost host(*view);
        return import.ImportTower(&tower, path, &host) ? 1 : 0;
    });
}
