// The table of bound forms: one line a dialog.
#include "dialogs/angle/cut_jg_dlg.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/angle/jg_zhunju_dlg.h"
#include "dialogs/collab/collab_dlgs.h"
#include "dialogs/datum/datum_dlgs.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/geom/geom_dlgs.h"
#include "dialogs/angle/node_pos_dlgs.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/handle_dlgs.h"
#include "dialogs/nodecmd/node_cmd_behaviours.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/output/excel_option_dlg.h"
#include "dialogs/output/set_nc_drv_dlg.h"
#include "dialogs/parteditor/editor_dialogs.h"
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
#include "dialogs/search/search_dlgs.h"
#include "dialogs/tables/attach_part_dlgs.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "dialogs/tools/key_point_dlg.h"
#include "dialogs/tools/modify_vertex_dlg.h"
#include "dialogs/tower/table_dlgs.h"
#include "dialogs/tower/tower_dlgs.h"
#include "ui_active_leg_dlg.h"
#include "ui_login_server_dlg.h"
#include "ui_update_user_data_dlg.h"
#include "ui_part_auth_dlg.h"
#include "ui_jg_auth_dlg.h"
#include "ui_send_msg_dlg.h"
#include "ui_msg_packet_dlg.h"
#include "ui_msg_list_dlg.h"
#include "ui_add_bolt_hole_dlg.h"
#include "ui_add_fill_plank_dlg.h"
#include "ui_add_pad_plank_dlg.h"
#include "ui_add_rib_plank_dlg.h"
#include "ui_attach_part_dlg.h"
#include "ui_attach_part_tbl_dlg.h"
#include "ui_axis_coord_node_dlg.h"
#include "ui_bmp_size_dlg.h"
#include "ui_cfgno_dlg.h"
#include "ui_cross_group_jg_dlg.h"
#include "ui_des_joint_base_jg_dlg.h"
#include "ui_des_joint_dlg.h"
#include "ui_joint_dlg.h"
#include "ui_joint_gauge_dlg.h"
#include "ui_ctrl_point_dlg.h"
#include "ui_excel_option_dlg.h"
#include "ui_cut_jg_dlg.h"
#include "ui_cut_plane_dlg.h"
#include "ui_datum_line_dlg.h"
#include "ui_datum_plane_dlg.h"
#include "ui_datum_point_dlg.h"
#include "ui_base_point_dlg.h"
#include "ui_des_jg_end_dlg.h"
#include "ui_des_jg_norm_dlg.h"
#include "ui_des_jg_ridge_pos_dlg.h"
#include "ui_des_node_pos_dlg.h"
#include "ui_flat_push_plane_dlg.h"
#include "ui_line_project_dlg.h"
#include "ui_modify_jg_ls_dlg.h"
#include "ui_short_jg_def_dlg.h"
#include "ui_spec_zhiwan_face_vec_dlg.h"
#include "ui_des_bend_line_dlg.h"
#include "ui_des_bolt_norm_dlg.h"
#include "ui_des_cross_ljb_dlg.h"
#include "ui_des_ls_pos_dlg.h"
#include "ui_des_plank_dlg.h"
#include "ui_des_special_plank_dlg.h"
#include "ui_design_face_dlg.h"
#include "ui_diag_group_jg_dlg.h"
#include "ui_display_filter_dlg.h"
#include "ui_divide_jg_dlg.h"
#include "ui_equal_height_node_dlg.h"
#include "ui_fill_plank_layout_dlg.h"
#include "ui_fold_plank_base_dlg.h"
#include "ui_foot_plank_dlg.h"
#include "ui_foot_plank_para_dlg.h"
#include "ui_group_jg_style_dlg.h"
#include "ui_group_part_dlg.h"
#include "ui_huoqu_face_mode_dlg.h"
#include "ui_huoqu_jg_dlg.h"
#include "ui_input_dlg.h"
#include "ui_jg_axis_inters_dlg.h"
#include "ui_jg_end_para_dlg.h"
#include "ui_jg_odd_ls_dlg.h"
#include "ui_jg_place_dlg.h"
#include "ui_jg_prop_sheet.h"
#include "ui_jg_zhunju_dlg.h"
#include "ui_key_point_dlg.h"
#include "ui_key_point_pair_dlg.h"
#include "ui_lay_jg_end_ls_dlg.h"
#include "ui_layer_name_dlg.h"
#include "ui_line_line_inters_dlg.h"
#include "ui_line_plane_inters_dlg.h"
#include "ui_line_prop_dlg.h"
#include "ui_link_jg_dlg.h"
#include "ui_link_prop_dlg.h"
#include "ui_ls_prop_dlg.h"
#include "ui_ls_valid_cond_dlg.h"
#include "ui_merge_plank_dlg.h"
#include "ui_model_prop_dlg.h"
#include "ui_modify_jg_handle_dlg.h"
#include "ui_modify_node_father_jg_dlg.h"
#include "ui_modify_part_pos_dlg.h"
#include "ui_modify_vertex_dlg.h"
#include "ui_new_tower_dlg.h"
#include "ui_node_plate_type_dlg.h"
#include "ui_node_prop_sheet.h"
#include "ui_offset_node_dlg.h"
#include "ui_open_size_dlg.h"
#include "ui_oper_center_dlg.h"
#include "ui_part_no_rule_dlg.h"
#include "ui_plank_mir_info_dlg.h"
#include "ui_point3d_dlg.h"
#include "ui_profile_vertex_dlg.h"
#include "ui_quad_place_dlg.h"
#include "ui_relative_ucs_dlg.h"
#include "ui_roll_edge_dlg.h"
#include "ui_search_part_dlg.h"
#include "ui_segment_dlg.h"
#include "ui_set_nc_drv_dlg.h"
#include "ui_share_plate_jg_dlg.h"
#include "ui_slope_rib_plank_dlg.h"
#include "ui_solid_collide_dlg.h"
#include "ui_spread_face_norm_dlg.h"
#include "ui_stack_plank_dlg.h"
#include "ui_step_bolt_space_dlg.h"
#include "ui_symmetry_dlg.h"
#include "ui_t_group_jg_dlg.h"
#include "ui_tower_body_input_dlg.h"
#include "ui_tower_body_main_jg_dlg.h"
#include "ui_tower_prop_dlg.h"
#include "ui_vector_dir_dlg.h"
#include "ui_weld_part_dlg.h"
#include "ui_weld_part_table_dlg.h"

#include <QtGlobal>

// The forms' pictures live in this static library's resources: they must be linked in explicitly.
static void InitFormPictures() { Q_INIT_RESOURCE(form_pictures); }

// Hands out the one table that ties each form class generated from a Qt form to the behaviour
// class that drives it. The table is a function-local static, built on the first call and then
// shared, so its set-up needs no place in the program's start-up order, and C++ makes a second
// thread wait until the first has finished building. The code called while it is being built must
// not come back into this function, because re-entering the initialiser of a local static is
// undefined. FindBoundDialogForm and RegisterBoundDialogForms both read the table through here.
const std::vector<FormEntry>& BoundDialogForms()
{
    // Runs the resource registration once, before the table below exists, so no caller can get an
    // entry while the pictures are still unregistered. A static library's resource object may be
    // dropped by the linker when nothing refers to it, and the forms would then come up without
    // their pictures. InitFormPictures returns void, so the comma expression supplies the true
    // that the bool needs. The cast on the next line only keeps the compiler from warning about an
    // unused variable. Keep this line above the table, since local statics are initialised in the
    // order in which control reaches them.
    static const bool pictures = (InitFormPictures(), true);
    (void)pictures;
    // To add a dialog, include its ui_ header and the header of its behaviour at the top, then add
    // one row here; both types must be known where Form is instantiated. The rows for
    // CDiagGroupJgDlg, CTGroupJgDlg and CCrossGroupJgDlg share the single class
    // CGroupJgChoiceBehaviour, so the behaviour type cannot tell them apart and each row passes
    // its own name constant. A further form on that class needs its own constant too. The grouping
    // under headings is only for the reader: the code below uses nothing but the sequence of rows.
    // Should building a row throw, the table counts as unbuilt and the next call tries again,
    // without repeating the picture registration.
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
        Form<Ui::CFootPlankDlg, CFootPlankDlgBehaviour>(),
        Form<Ui::CFootPlankParaDlg, CFootPlankParaDlgBehaviour>(),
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
        Form<Ui::CJgPlaceDlg, CJgPlaceDlgBehaviour>(),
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
        // Angle joints.
        Form<Ui::CDesJointDlg, CDesJointDlgBehaviour>(),
        Form<Ui::CDesJointBaseJgDlg, CDesJointBaseJgDlgBehaviour>(),
        Form<Ui::CJointGaugeDlg, CJointGaugeDlgBehaviour>(),
        Form<Ui::CJointDlg, CJointDlgBehaviour>(),
        // Angle ends and their bolts.
        Form<Ui::CJgEndParaDlg, CJgEndParaDlgBehaviour>(),
        Form<Ui::CJgOddLsDlg, CJgOddLsDlgBehaviour>(),
        Form<Ui::CLayJgEndLsDlg, CLayJgEndLsDlgBehaviour>(),
        Form<Ui::CFillPlankLayoutDlg, CFillPlankLayoutDlgBehaviour>(),
        Form<Ui::CCutJgDlg, CCutJgDlgBehaviour>(),
        // Tower and model.
        Form<Ui::CTowerBodyInputDlg, CTowerBodyInputDlgBehaviour>(),
        Form<Ui::CNewTowerDlg, CNewTowerDlgBehaviour>(),
        Form<Ui::CTowerBodyMainJgDlg, CTowerBodyMainJgDlgBehaviour>(),
        Form<Ui::COpenSizeDlg, COpenSizeDlgBehaviour>(),
        Form<Ui::CTowerPropDlg, CTowerPropDlgBehaviour>(),
        Form<Ui::CModelPropDlg, CModelPropDlgBehaviour>(),
        Form<Ui::CActiveLegDlg, CActiveLegDlgBehaviour>(),
        Form<Ui::CLayerNameDlg, CLayerNameDlgBehaviour>(),
        Form<Ui::CPartNoRuleDlg, CPartNoRuleDlgBehaviour>(),
        Form<Ui::CBmpSizeDlg, CBmpSizeDlgBehaviour>(),
        Form<Ui::CSolidCollideDlg, CSolidCollideDlgBehaviour>(),
        // NC data.
        Form<Ui::CSetNcDrvDlg, CSetNcDrvDlgBehaviour>(),
        Form<Ui::CExcelOptionDlg, CExcelOptionDlgBehaviour>(),
        // Datum items.
        Form<Ui::CDatumPointDlg, CDatumPointDlgBehaviour>(),
        Form<Ui::CDatumLineDlg, CDatumLineDlgBehaviour>(),
        Form<Ui::CDatumPlaneDlg, CDatumPlaneDlgBehaviour>(),
        // Node and member commands of the input menu.
        Form<Ui::CCtrlPointDlg, CCtrlPointDlgBehaviour>(),
        Form<Ui::CAxisCoordNodeDlg, CAxisCoordNodeDlgBehaviour>(),
        Form<Ui::CSymmetryDlg, CSymmetryDlgBehaviour>(),
        Form<Ui::CEqualHeightNodeDlg, CEqualHeightNodeDlgBehaviour>(),
        Form<Ui::CDivideJgDlg, CDivideJgDlgBehaviour>(),
        Form<Ui::COffsetNodeDlg, COffsetNodeDlgBehaviour>(),
        Form<Ui::CSegmentDlg, CSegmentDlgBehaviour>(),
        // Tower geometry tables.
        Form<Ui::CQuadPlaceDlg, CQuadPlaceDlgBehaviour>(),
        Form<Ui::CCutPlaneDlg, CCutPlaneDlgBehaviour>(),
        // Coordinate systems, points, vectors; the calculators.
        Form<Ui::CRelativeUcsDlg, CRelativeUcsDlgBehaviour>(),
        Form<Ui::C3dPointDlg, C3dPointDlgBehaviour>(),
        Form<Ui::CVectorDirDlg, CVectorDirDlgBehaviour>(),
        Form<Ui::CSpreadFaceNormDlg, CSpreadFaceNormDlgBehaviour>(),
        Form<Ui::COperCenterDlg, COperCenterDlgBehaviour>(),
        Form<Ui::CLinePlaneIntersDlg, CLinePlaneIntersDlgBehaviour>(),
        Form<Ui::CLineLineIntersDlg, CLineLineIntersDlgBehaviour>(),
        // Supplementary parts and welded assemblies.
        Form<Ui::CAttachPartDlg, CAttachPartDlgBehaviour>(),
        Form<Ui::CAttachPartTblDlg, CAttachPartTblDlgBehaviour>(),
        Form<Ui::CWeldPartDlg, CWeldPartDlgBehaviour>(),
        Form<Ui::CWeldPartTableDlg, CWeldPartTableDlgBehaviour>(),
        // Search, display filter and design options.
        Form<Ui::CSearchPartDlg, CSearchPartDlgBehaviour>(),
        // Collaboration.
        Form<Ui::CLoginServerDlg, CLoginServerDlgBehaviour>(),
        Form<Ui::CUpdateUserDataDlg, CUpdateUserDataDlgBehaviour>(),
        Form<Ui::CPartAuthDlg, CPartAuthDlgBehaviour>(),
        Form<Ui::CJgAuthDlg, CJgAuthDlgBehaviour>(),
        Form<Ui::CSendMsgDlg, CSendMsgDlgBehaviour>(),
        Form<Ui::CMsgPacketDlg, CMsgPacketDlgBehaviour>(),
        Form<Ui::CMsgListDlg, CMsgListDlgBehaviour>(),
        Form<Ui::CDisplayFilterDlg, CDisplayFilterDlgBehaviour>(),
        Form<Ui::CSharePlateJgDlg, CSharePlateJgDlgBehaviour>(),
        Form<Ui::CStepBoltSpaceDlg, CStepBoltSpaceDlgBehaviour>(),
        Form<Ui::CDesJgRidgePosDlg, CDesJgRidgePosDlgBehaviour>(),
        Form<Ui::CFlatPushPlaneDlg, CFlatPushPlaneDlgBehaviour>(),
        Form<Ui::CDesJgNormDlg, CDesJgNormDlgBehaviour>(),
        Form<Ui::CDesJgEndDlg, CDesJgEndDlgBehaviour>(),
        Form<Ui::CDesNodePosDlg, CDesNodePosDlgBehaviour>(),
        Form<Ui::CLineProjectDlg, CLineProjectDlgBehaviour>(),
        Form<Ui::CShortJgDefDlg, CShortJgDefDlgBehaviour>(),
        Form<Ui::CBasePointDlg, CBasePointDlgBehaviour>(),
        Form<Ui::CSpecZhiWanFaceVecDlg, CSpecZhiWanFaceVecDlgBehaviour>(),
        Form<Ui::CModifyJgLsDlg, CModifyJgLsDlgBehaviour>(),
        // The part editor.
        Form<Ui::CModifyPartPosDlg, CModifyPartPosDlgBehaviour>(),
        Form<Ui::CRollEdgeDlg, CRollEdgeDlgBehaviour>(),
        Form<Ui::CStackPlankDlg, CStackPlankDlgBehaviour>(),
        Form<Ui::CSlopeRibPlankDlg, CSlopeRibPlankDlgBehaviour>(),
    };
    // Returned by const reference, so callers see the same vector for the rest of the run. It must
    // stay const and unchanged: the functions below keep or return addresses of its elements, and
    // adding a row later could reallocate the storage and leave those pointers dangling. A caller
    // that wants to hold on to an entry's address must also bind the result to a reference,
    // because pointers into a local copy die with that copy.
    return forms;
}

// Looks a form up by dialog name with a linear scan. The result points into the static table, so
// the caller does not own it, must not delete it and may keep it while the program runs. The first
// call may also be the one that builds the table and registers the pictures.
const FormEntry* FindBoundDialogForm(const CString& dialogName)
{
    // The loop variable has to be a reference, since its address is returned; with a by-value
    // variable the function would return the address of a local. The first match wins, so if two
    // rows carried the same name, the later one could not be reached from here. For example, a
    // name held by the third row costs three comparisons, and an unknown name costs one for each
    // row.
    for (const FormEntry& entry : BoundDialogForms())
        if (entry.dialogName == dialogName)
            return &entry;
    // Null means that no row carries this name. An empty name gets no special treatment and simply
    // goes through the same comparison. Callers have to test the result before using it.
    return nullptr;
}

// Passes the whole table to the caller's registration function, one call for each row in table
// order, with the dialog's name and a function that runs its form. No dialog is opened here; that
// happens when a registered function is called later. Nothing remembers that the registration has
// been done, so a second call passes every row again.
void RegisterBoundDialogForms(const RegisterBoundFormFn& registerForm)
{
    // Rows are not checked for equal names: two rows with one name would lead to two calls, and
    // which of them counts is then up to registerForm, whereas FindBoundDialogForm settles on the
    // first.
    for (const FormEntry& entry : BoundDialogForms()) {
        // Takes the address of the element inside the static table, not of anything belonging to
        // this loop. That is why it is still good when the registered function runs long after
        // this function has returned. It depends on entry being a reference; a by-value loop would
        // leave the pointer dangling after each pass.
        const FormEntry* e = &entry;
        // The closure copies only the pointer e, which keeps it small and free of references to
        // the loop's locals. The record and the parent widget are not captured: they arrive anew
        // with each call, so one registered function can serve any number of openings with
        // different records. The result of RunBoundForm goes back to the caller as it is.
        registerForm(entry.dialogName, [e](CDialogRecord& record, QWidget* parent) { return RunBoundForm(*e, record, parent); });
    }
}
