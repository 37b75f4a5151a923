// The table of the plug-in's bound forms.
#include "cadplugin/forms/mapzun_forms.h"

#include "cadplugin/drawings/face_dialogs.h"
#include "cadplugin/drawings/polar_csys.h"
#include "cadplugin/drawings/foot_dialogs.h"
#include "cadplugin/labels/label_dialogs.h"
#include "dialogs/geom/geom_dlgs.h"
#include "cadplugin/model/file_prop_dlg.h"
#include "cadplugin/partmap/input_part_no_dlg.h"
#include "cadplugin/partmap/plank_part_map_output.h"
#include "cadplugin/settings/draw_setting_dlgs.h"
#include "cadplugin/tables/def_table.h"
#include "cadplugin/tables/draw_table.h"
#include "ui_draw_scale_dlg.h"
#include "ui_draw_setting_sheet.h"
#include "ui_active_module_dlg.h"
#include "ui_draw_face_dlg.h"
#include "ui_draw_foot_plank_dlg.h"
#include "ui_insert_map_frm_dlg.h"
#include "ui_draw_tower_prop_dlg.h"
#include "ui_input_part_no_dlg.h"
#include "ui_plank_map_opt_dlg.h"
#include "ui_polar_csys_dlg.h"
#include "ui_sel_seg_dlg.h"
#include "ui_work_face_norm_dlg.h"
#include "ui_table_cell_dlg.h"
#include "ui_tbl_locate_dlg.h"
#include "ui_dim_space_size_dlg.h"
#include "ui_dim_map_size_dlg.h"
#include "ui_dim_sim_poly_dlg.h"
#include "ui_front_back_sym_dlg.h"
#include "ui_relative_ucs_dlg.h"

// Each entry pairs a Designer form class with the type that supplies its behaviour. The two
// usually share a name, but the last entry binds its form to a separate behaviour type, so a new
// dialog needs both types named here.
const std::vector<FormEntry>& MapZunDialogForms()
{
    // Built on the first call and kept until the program ends, so every caller gets the same
    // table. The vector is const and never grows, which keeps pointers to its entries valid.
    static const std::vector<FormEntry> forms {
        Form<Ui::CDrawSettingSheet, CDrawSettingSheet>(),
        Form<Ui::CDrawScaleDlg, CDrawScaleDlg>(),
        Form<Ui::CDrawTowerPropDlg, CDrawTowerPropDlg>(),
        Form<Ui::CTblLocateDlg, CTblLocateDlg>(),
        Form<Ui::CTableCellDlg, CTableCellDlg>(),
        Form<Ui::CActiveModuleDlg, CActiveModuleDlg>(),
        Form<Ui::CSelSegIDlg, CSelSegIDlg>(),
        Form<Ui::CWorkFaceNormDlg, CWorkFaceNormDlg>(),
        Form<Ui::CDrawFaceDlg, CDrawFaceDlg>(),
        Form<Ui::CDrawFootPlankDlg, CDrawFootPlankDlg>(),
        Form<Ui::CInsertMapFrmDlg, CInsertMapFrmDlg>(),
        Form<Ui::CInputPartNoDlg, CInputPartNoDlg>(),
        Form<Ui::CPlankMapOptDlg, CPlankMapOptDlg>(),
        Form<Ui::CPolarCsysDlg, CPolarCsysDlg>(),
        Form<Ui::CDimSpaceSizeDlg, CDimSpaceSizeDlg>(),
        Form<Ui::CDimMapSizeDlg, CDimMapSizeDlg>(),
        Form<Ui::CDimSimPolyDlg, CDimSimPolyDlg>(),
        Form<Ui::CFrontBackSymDlg, CFrontBackSymDlg>(),
        Form<Ui::CRelativeUcsDlg, CRelativeUcsDlgBehaviour>(),
    };
    return forms;
}

// Walks the table in order and returns the first entry whose dialog name equals the given one, so
// if two entries shared a name the later one would never be found. The pointer refers into the
// shared table: callers may keep it but must not delete it.
const FormEntry* FindMapZunDialogForm(const CString& dialogName)
{
    for (const FormEntry& entry : MapZunDialogForms())
        if (entry.dialogName == dialogName)
            return &entry;
    // An unknown name gives null, so the result must be tested before use.
    return nullptr;
}
