// The table of bound forms: one line a dialog.
#include "dialogs/forms/dialog_forms.h"

#include "dialogs/angle/cut_jg_dlg.h"
#include "dialogs/angle/jg_zhunju_dlg.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/handle_dlgs.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/props/jg_prop_sheet_dlg.h"
#include "dialogs/props/link_prop_dlg.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/props/ls_prop_dlg.h"
#include "dialogs/props/node_prop_sheet_dlg.h"
#include "dialogs/props/part_dialogs_dlg.h"
#include "dialogs/props/plank_dlgs.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "dialogs/tools/key_point_dlg.h"
#include "dialogs/tools/modify_vertex_dlg.h"
#include "ui_add_bolt_hole_dlg.h"
#include "ui_add_fill_plank_dlg.h"
#include "ui_add_pad_plank_dlg.h"
#include "ui_add_rib_plank_dlg.h"
#include "ui_cfgno_dlg.h"
#include "ui_cross_group_jg_dlg.h"
#include "ui_cut_jg_dlg.h"
#include "ui_des_bend_line_dlg.h"
#include "ui_des_bolt_norm_dlg.h"
#include "ui_des_cross_ljb_dlg.h"
#include "ui_des_ls_pos_dlg.h"
#include "ui_des_plank_dlg.h"
#include "ui_des_special_plank_dlg.h"
#include "ui_design_face_dlg.h"
#include "ui_diag_group_jg_dlg.h"
#include "ui_fill_plank_layout_dlg.h"
#include "ui_fold_plank_base_dlg.h"
#include "ui_group_jg_style_dlg.h"
#include "ui_group_part_dlg.h"
#include "ui_huoqu_face_mode_dlg.h"
#include "ui_huoqu_jg_dlg.h"
#include "ui_input_dlg.h"
#include "ui_jg_axis_inters_dlg.h"
#include "ui_jg_end_para_dlg.h"
#include "ui_jg_odd_ls_dlg.h"
#include "ui_jg_prop_sheet.h"
#include "ui_jg_zhunju_dlg.h"
#include "ui_key_point_dlg.h"
#include "ui_key_point_pair_dlg.h"
#include "ui_line_prop_dlg.h"
#include "ui_link_jg_dlg.h"
#include "ui_lay_jg_end_ls_dlg.h"
#include "ui_link_prop_dlg.h"
#include "ui_ls_prop_dlg.h"
#include "ui_ls_valid_cond_dlg.h"
#include "ui_merge_plank_dlg.h"
#include "ui_modify_jg_handle_dlg.h"
#include "ui_modify_node_father_jg_dlg.h"
#include "ui_modify_vertex_dlg.h"
#include "ui_node_plate_type_dlg.h"
#include "ui_node_prop_sheet.h"
#include "ui_plank_mir_info_dlg.h"
#include "ui_profile_vertex_dlg.h"
#include "ui_t_group_jg_dlg.h"

#include <QtGlobal>

// The forms' pictures live in this static library's resources: they must be linked in explicitly.
static void InitFormPictures() { Q_INIT_RESOURCE(form_pictures); }

const std::vector<FormEntry>& BoundDialogForms()
{
    static const bool pictures = (InitFormPictures(), true);
    (void)pictures;
    static const std::vector<FormEntry> forms = {
        // Part properties.
        Form<Ui::CJgPropSheet, CJgPropSheetBehaviour>(),
        Form<Ui::CNodePropSheet, CNodePropSheetBehaviour>(),
        Form<Ui::CLsPropDlg, CLsPropDlgBehaviour>(),
        Form<Ui::CLinkPropDlg, CLinkPropDlgBehaviour>(),
        // Plate lines and vertices, added plates and anchor bolt holes.
        Form<Ui::CLinePropDlg, CLinePropDlgBehaviour>(),
        Form<Ui::CProfileVertexDlg, CProfileVertexDlgBehaviour>(),
        Form<Ui::CAddPadPlankDlg, CAddPadPlankDlgBehaviour>(),
        Form<Ui::CAddFillPlankDlg, CAddFillPlankDlgBehaviour>(),
        Form<Ui::CAddBoltHoleDlg, CAddBoltHoleDlgBehaviour>(),
        Form<Ui::CAddRibPlankDlg, CAddRibPlankDlgBehaviour>(),
        // Bolt designs.
        Form<Ui::CDesLsPosDlg, CDesLsPosDlgBehaviour>(),
        Form<Ui::CDesBoltNormDlg, CDesBoltNormDlgBehaviour>(),
        Form<Ui::CLsValidCondDlg, CLsValidCondDlgBehaviour>(),
        // Combined and bent angles, compound parts.
        Form<Ui::CGroupJgStyleDlg, CGroupJgStyleDlgBehaviour>(),
        Form<Ui::CDiagGroupJgDlg, CGroupJgChoiceBehaviour>(CGroupJgChoiceRecord::kDiagDialog),
        Form<Ui::CTGroupJgDlg, CGroupJgChoiceBehaviour>(CGroupJgChoiceRecord::kTDialog),
        Form<Ui::CCrossGroupJgDlg, CGroupJgChoiceBehaviour>(CGroupJgChoiceRecord::kCrossDialog),
        Form<Ui::CHuoQuJgDlg, CHuoQuJgDlgBehaviour>(),
        Form<Ui::CGroupPartDlg, CGroupPartDlgBehaviour>(),
        // Angle tools.
        Form<Ui::CCfgNoDlg, CCfgNoDlgBehaviour>(),
        Form<Ui::CModifyVertexDlg, CModifyVertexDlgBehaviour>(),
        Form<Ui::CKeyPointDlg, CKeyPointDlgBehaviour>(),
        Form<Ui::CKeyPointPairDlg, CKeyPointPairDlgBehaviour>(),
        Form<Ui::CDesignFaceDlg, CDesignFaceDlgBehaviour>(),
        Form<Ui::CHuoQuFaceModeDlg, CHuoQuFaceModeDlgBehaviour>(),
        Form<Ui::CJgAxisIntersDlg, CJgAxisIntersDlgBehaviour>(),
        // Handle and value dialogs of the property sheets and member commands.
        Form<Ui::CModifyJgHandleDlg, CModifyJgHandleDlgBehaviour>(),
        Form<Ui::CModifyNodeFatherJgDlg, CModifyNodeFatherJgDlgBehaviour>(),
        Form<Ui::CDesBendLineDlg, CDesBendLineDlgBehaviour>(),
        Form<Ui::CInputDlg, CInputDlgBehaviour>(),
        // Member linking and the angle's design dialogs.
        Form<Ui::CLinkJgDlg, CLinkJgDlgBehaviour>(),
        Form<Ui::CJgZhunJuDlg, CJgZhunJuDlgBehaviour>(),
        // Node plate design.
        Form<Ui::CNodePlateTypeDlg, CNodePlateTypeDlgBehaviour>(),
        Form<Ui::CDesPlankDlg, CDesPlankDlgBehaviour>(),
        Form<Ui::CDesCrossLjbDlg, CDesCrossLjbDlgBehaviour>(),
        Form<Ui::CDesSpecialPlankDlg, CDesSpecialPlankDlgBehaviour>(),
        Form<Ui::CFoldPlankBaseDlg, CFoldPlankBaseDlgBehaviour>(),
        Form<Ui::CPlankMirInfoDlg, CPlankMirInfoDlgBehaviour>(),
        Form<Ui::CMergePlankDlg, CMergePlankDlgBehaviour>(),
        // Angle ends and their bolts.
        Form<Ui::CJgEndParaDlg, CJgEndParaDlgBehaviour>(),
        Form<Ui::CJgOddLsDlg, CJgOddLsDlgBehaviour>(),
        Form<Ui::CLayJgEndLsDlg, CLayJgEndLsDlgBehaviour>(),
        Form<Ui::CFillPlankLayoutDlg, CFillPlankLayoutDlgBehaviour>(),
        Form<Ui::CCutJgDlg, CCutJgDlgBehaviour>(),
    };
    return forms;
}

const FormEntry* FindBoundDialogForm(const CString& dialogName)
{
    for (const FormEntry& entry : BoundDialogForms())
        if (entry.dialogName == dialogName)
            return &entry;
    return nullptr;
}

void RegisterBoundDialogForms(const RegisterBoundFormFn& registerForm)
{
    for (const FormEntry& entry : BoundDialogForms()) {
        const FormEntry* e = &entry;
        registerForm(entry.dialogName, [e](CDialogRecord& record, QWidget* parent) { return RunBoundForm(*e, record, parent); });
    }
}
