// The plug-in's start-up, its unload, and the dialog runner of a host without a window.
#include "cadplugin/frame/command_table.h"

#include "cadhost/host/host_ui.h"
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/drawings/face_dialogs.h"
#include "cadplugin/drawings/polar_csys.h"
#include "cadplugin/drawings/foot_dialogs.h"
#include "cadplugin/labels/label_commands.h"
#include "cadplugin/labels/label_dialogs.h"
#include "dialogs/geom/geom_dlgs.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/file_prop_dlg.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/input_part_no_dlg.h"
#include "cadplugin/partmap/plank_part_map_output.h"
#include "cadplugin/settings/draw_setting_dlgs.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/def_table.h"
#include "cadplugin/tables/draw_table.h"
#include "dialogs/memory_controls.h"
#include "model/library/library_files.h"
#include "model/settings/syspara.h"

#include <algorithm>

namespace {

// Asks the factories in turn and takes the first behaviour one of them makes for the record. A new
// plug-in dialog needs a line in this table; without it RunDialogByLines finds no behaviour and
// drops the values given for the dialog.
std::unique_ptr<CDialogBehaviour> MakeBehaviour(CDialogRecord& record)
{
    static const BehaviourFactory factories[] = {
        MakeBehaviourFactory<CDrawSettingSheet>(),
        MakeBehaviourFactory<CDrawScaleDlg>(),
        MakeBehaviourFactory<CDrawTowerPropDlg>(),
        MakeBehaviourFactory<CTblLocateDlg>(),
        MakeBehaviourFactory<CTableCellDlg>(),
        MakeBehaviourFactory<CActiveModuleDlg>(),
        MakeBehaviourFactory<CSelSegIDlg>(),
        MakeBehaviourFactory<CWorkFaceNormDlg>(),
        MakeBehaviourFactory<CDrawFaceDlg>(),
        MakeBehaviourFactory<CDrawFootPlankDlg>(),
        MakeBehaviourFactory<CInsertMapFrmDlg>(),
        MakeBehaviourFactory<CInputPartNoDlg>(),
        MakeBehaviourFactory<CPlankMapOptDlg>(),
        MakeBehaviourFactory<CPolarCsysDlg>(),
        MakeBehaviourFactory<CDimSpaceSizeDlg>(),
        MakeBehaviourFactory<CDimMapSizeDlg>(),
        MakeBehaviourFactory<CDimSimPolyDlg>(),
        MakeBehaviourFactory<CFrontBackSymDlg>(),
        MakeBehaviourFactory<CRelativeUcsDlgBehaviour>(),
    };
    for (const auto& factory : factories)
        if (auto behaviour = factory(record))
            return behaviour;
    return nullptr;
}

// Plays a dialog through without a window: initialise, apply the lines in the order given, then OK
// or Cancel. Each line is followed by its own OnControl, so the behaviour reacts to one line
// before the next is applied, and the order of the lines matters.
int RunDialogByLines(CDialogRecord& record, const cad::DialogValues& values, bool ok)
{
    auto behaviour = MakeBehaviour(record);
    // A record no factory knows gets none of the values, and the answer follows ok alone.
    if (!behaviour)
        return ok ? IDOK : IDCANCEL;
    CMemoryControls controls;
    behaviour->OnInitDialog(controls);
    for (const auto& [name, value] : values) {
        controls.SetText(name.c_str(), CString(value));
        // A list takes the item whose text is typed ("SegNo=1" is segment 1, not the second
        // item); a number that is no item's text is the item's place, counted from 0.
        const std::vector<CString> items = controls.GetItems(name.c_str());
        // With the items "3" and "5", the line "5" selects place 1 by its text, while "0" matches
        // no text and selects place 0 as a number. Of two equal texts the first is taken. A value
        // that is neither an item nor a number leaves just the text set above.
        const auto item = std::find(items.begin(), items.end(), CString(value));
        int64_t number = 0;
        if (item != items.end())
            controls.SetValue(name.c_str(), static_cast<int>(item - items.begin()));
        else if (ParseInteger(CString(value), number))
            controls.SetValue(name.c_str(), static_cast<int>(number));
        // Lines that name a button arrive here too: CDimSimPolyDlg looks at the name alone, so a
        // line for PasteNormal runs its paste.
        behaviour->OnControl(controls, name, ControlEvent::Changed);
    }
    if (!ok) {
        behaviour->OnCancel(controls);
        return IDCANCEL;
    }
    // A behaviour that refuses OK is reported as cancelled, so callers such as DimMapSize leave
    // without drawing.
    return behaviour->OnOK(controls) ? IDOK : IDCANCEL;
}

} // namespace

void InstallPluginDialogRunner() { cad::SetDialogRunner(RunDialogByLines); }

// Reads the settings and library files first and registers the commands near the end, so that no
// command can be started on settings not yet read.
void PluginStartUp()
{
    cad::SetHostTitle("Vekora");
    CurSegI = 1;
    PluginTower();
    ForgetTowerSysMessage();
    ReadDrawSetFile(0);
    ReadTowerSysLine2(SupportPath);
    // An empty path means no such file is set, and the reading is skipped; the same holds for the
    // second library below.
    if (const CString jg = ReadJgGuiGeFilePath(); !jg.IsEmpty())
        ReadWriteJgGuiGeFile(jg, 0);
    if (const CString ls = ReadLsGuiGeFilePath(); !ls.IsEmpty())
        ReadWriteLsGuiGeFile(ls, 0);
    sys.ResetDisplayFilter();
    ResetPlankMapOptDialog();
    ResetPolarCsysDialog();
    InstallPluginDialogRunner();
    // The lambda holds a reference to the table entry, not to a local copy. This works because
    // PluginCommands returns the one static vector.
    for (const PluginCommand& command : PluginCommands())
        cad::AddCommand(kCommandGroup, command.name, command.flags, [&command] { RunPluginCommand(command); });
    // The leading hyphen selects the command-line form of the command, which takes its answer from
    // here instead of opening a dialog.
    cad::Ed().Command({ std::string("-OSnap"), std::string("off") });
}

// Without a current editor the removal of the commands is skipped, but the kept dialogs and the
// runner are still released.
void PluginUnload()
{
    // The commands and the dialog runner must not outlive the module's code.
    if (cad::CurrentEditor())
        cad::RemoveCommandGroup(kCommandGroup);
    FreeLabelDialogs();
    cad::SetDialogRunner({});
}

int MapZunEntryPoint(int message, void* app)
{
    switch (message) {
    case cad::kInitAppMsg:
        // Applications start out locked in memory; unlocking lets the user unload the plug-in
        // later. The registration after it tells the host that the plug-in can work with several
        // open drawings.
        cad::UnlockApplication(app);
        cad::RegisterAppMdiAware(app);
        PluginStartUp();
        break;
    case cad::kUnloadAppMsg: PluginUnload(); break;
    case cad::kLoadDwgMsg:
        InitDrawingLayers();
        // Printed here because the layers are made outside a command: RunPluginCommand discards
        // older reports when it starts, so this one would be lost.
        if (const std::string missing = TakeMissingLineTypesReport(); !missing.empty())
            cad::Ed().Print(missing);
        break;
    default: break;
    }
    return 0;
}
