// Every dialog record the program runs has a registered form that carries every control its
// behaviour uses, a caption, and its OK and Cancel buttons ("确定" and "取消" unless the dialog
// names them otherwise; some have no Cancel). Add a row for each new dialog.
#include "form_test_support.h"
#include "dialogs/angle/cut_jg_dlg.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/angle/jg_zhunju_dlg.h"
#include "dialogs/collab/collab_dialogs.h"
#include "dialogs/datum/datum_dialogs.h"
#include "dialogs/angle/node_pos_dlgs.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/forms/dialog_forms.h"
#include "dialogs/geom/intersect_dialogs.h"
#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/handle_dlgs.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/output/excel_option_dlg.h"
#include "dialogs/output/set_nc_drv_dlg.h"
#include "dialogs/parteditor/editor_dialogs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/props/jg_prop_sheet.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/props/node_prop_sheet.h"
#include "dialogs/props/part_dialogs.h"
#include "dialogs/props/part_props.h"
#include "dialogs/props/plank_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "dialogs/tables/attach_part_dialogs.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "dialogs/tools/cfgno_dlg.h"
#include "dialogs/tools/key_point_dlg.h"
#include "dialogs/tools/modify_vertex_dlg.h"
#include "dialogs/tower/tower_dialogs.h"
#include "dialogs/tower/tower_tables.h"
#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Lists the dialogs with a maker, a caption and button texts for each, and puts every row through
// two tests. One builds the form and its behaviour without showing them and looks for missing
// controls; the other opens the form modally over an owner window and checks where it lands. Both
// make a fresh record from the row and find the form by the record's dialog name. A last test goes
// the other way, from the registered forms back to the rows, so a form without a row fails.
struct RecordRow {
    const char* caption;
    // A maker, not a record: the rows are copied into the test parameters, which a unique_ptr
    // would not allow, and each use gets a record that no other test has touched.
    std::function<std::unique_ptr<CDialogRecord>()> make;
    // These defaults serve a row written as a plain braced list, such as the one for
    // CDesJointBaseJgDlg; Row passes its own, with the same texts.
    const char* okText = "确定";
    const char* cancelText = "取消"; // null: the dialog has no Cancel button
};

// R needs a default constructor. Pass nullptr as cancelText for a dialog without a Cancel button.
template <class R>
RecordRow Row(const char* caption, const char* okText = "确定", const char* cancelText = "取消")
{
    return { caption, [] { return std::make_unique<R>(); }, okText, cancelText };
}

// One record class serves several dialogs here, so the dialog name and the number of sons travel
// in the lambda. It keeps only the pointer, so the name must live as long as the table, as a
// constant does.
RecordRow Choice(const char* caption, const char* dialog, int32_t sons)
{
    return { caption, [dialog, sons] { return std::make_unique<CGroupJgChoiceRecord>(dialog, sons); } };
}

// The records of the dialogs with windows, with the caption each window shows.
const RecordRow kRecords[] = {
    Row<CJgPropSheet>("角钢属性"),
    Row<CNodePropSheet>("节点属性"),
    Row<CLsPropDlg>("螺栓属性"),
    Row<CLinkPropDlg>("连接属性"),
    Row<CLinePropDlg>("线属性"),
    Row<CProfileVertexDlg>("定义轮廓点"),
    Row<CAddPadPlankDlg>("添加垫板"),
    Row<CAddFillPlankDlg>("添加填板"),
    Row<CAddBoltHoleDlg>("添加螺栓孔"),
    Row<CFootPlankDlg>("底脚板设计"),
    Row<CFootPlankParaDlg>("底脚板参数设定", "确定", nullptr),
    Row<CAddRibPlankDlg>("添加肋板"),
    Row<CDesLsPosDlg>("螺栓位置设计"),
    Row<CDesBoltNormDlg>("螺栓法线设计"),
    Row<CLsValidCondDlg>("螺栓合法条件"),
    Row<CCfgNoDlg>("配材号设定"),
    Row<CModifyVertexDlg>("修改顶点坐标"),
    Row<CKeyPointDlg>("关键点选择"),
    Row<CKeyPointPairDlg>("关键点选择"),
    Row<CDesignFaceDlg>("选择当前设计面"),
    Row<CHuoQuFaceModeDlg>("火曲面确定方式"),
    Row<CJgAxisIntersDlg>("计算角钢肢心线交点"),
    Row<CGroupJgStyleDlg>("组合角钢型式"),
    Choice("对角组合角钢", CGroupJgChoiceRecord::kDiagDialog, 2),
    Choice("T型组合角钢", CGroupJgChoiceRecord::kTDialog, 2),
    Choice("十字交叉组合角钢", CGroupJgChoiceRecord::kCrossDialog, 4),
    Row<CHuoQuJgDlg>("火曲角钢"),
    Row<CGroupPartDlg>("组合构件"),
    Row<CModifyJgHandleDlg>("修改角钢始末端句柄"),
    Row<CModifyNodeFatherJgDlg>("修改节点父角钢"),
    Row<CDesBendLineDlg>("火曲线设计"),
    Row<CInputDlg>("输入"),
    Row<CJgPlaceDlg>("确定角钢空间摆放"), // its Cancel stays hidden: only "确定" shows
    Row<CLinkJgDlg>("连接塔材"),
    Row<CJgZhunJuDlg>("角钢准距"),
    Row<CNodePlateTypeDlg>("节点板类型"),
    Row<CDesPlankDlg>("连接板设计"),
    Row<CDesCrossLjbDlg>("交叉板设计"),
    Row<CDesSpecialPlankDlg>("特殊板设计"),
    Row<CFoldPlankBaseDlg>("定义折叠板底平面"),
    Row<CPlankMirInfoDlg>("连接板对称信息"),
    Row<CMergePlankDlg>("合并连接板"),
    Row<CDesJointDlg>("接头设计"),
    // The designer always offers the angle's bolt count (1 to 100).
    { "接头基准角钢设计", [] {
         auto record = std::make_unique<CDesJointBaseJgDlg>();
         // 4 lies within the range the dialog accepts, so reading the form back in the first test
         // can succeed.
         record->m_nLsNum = 4;
         return std::unique_ptr<CDialogRecord>(std::move(record));
     } },
    Row<CJointGaugeDlg>("修改接头角钢准距"),
    Row<CJointDlg>("接头"),
    Row<CJgEndParaDlg>("角钢连接端参数设定"),
    Row<CJgOddLsDlg>("角钢正负头及螺栓设计"),
    Row<CLayJgEndLsDlg>("布置角钢端螺栓"),
    Row<CFillPlankLayoutDlg>("Dialog"),
    Row<CCutJgDlg>("切角切肢"),
    Row<CTowerBodyInputDlg>("塔身输入"),
    Row<CNewTowerDlg>("新建"),
    Row<CTowerBodyMainJgDlg>("定义塔身主材"),
    Row<COpenSizeDlg>("开口尺寸"),
    Row<CTowerPropDlg>("塔属性", "确定", nullptr),
    Row<CModelPropDlg>("模型属性"),
    Row<CActiveLegDlg>("设定当前象限接腿", "激活"),
    Row<CLayerNameDlg>("成组修改图层名"),
    Row<CPartNoRuleDlg>("构件编号规则"),
    Row<CBmpSizeRecord>("定义图片大小"),
    Row<CSolidCollideDlg>("实体碰撞检测"),
    Row<CSetNcDrvDlg>("设置NC驱动"),
    Row<CDatumPointDlg>("基准点定义"),
    Row<CDatumLineDlg>("基准线"),
    Row<CDatumPlaneDlg>("基准面定义"),
    Row<CCtrlPointDlg>("定义控制点"),
    Row<CAxisCoordNodeDlg>("轴坐标值不变点"),
    Row<CSymmetryDlg>("对称信息"),
    Row<CEqualHeightNodeDlg>("等高节点"),
    Row<CDivideJgDlg>("等分塔材"),
    Row<COffsetNodeDlg>("偏移点"),
    Row<CSegmentDlg>("塔材分段(根据轴线距离)"),
    Row<CQuadPlaceDlg>("确定四边形摆放方式", "确定", nullptr),
    Row<CCutPlaneDlg>("定义切割面"),
    Row<CRelativeUcsDlgRecord>("相对坐标系"),
    Row<C3dPointDlg>("三维点", "正确"),
    Row<CVectorDirDlg>("矢量方向"),
    Row<CSpreadFaceNormDlgRecord>("展开面法线方向", "确定", nullptr),
    Row<COperCenterDlg>("操作控制中心"),
    Row<CLinePlaneIntersDlg>("三维线面求交", "确定(&O)", nullptr),
    Row<CLineLineIntersDlg>("三维直线求交", "确定(&O)", nullptr),
    Row<CAttachPartDlg>("附加构件"),
    Row<CAttachPartTblDlg>("添加附加构件"),
    Row<CWeldPartDlg>("焊接组合件"),
    Row<CWeldPartTableDlg>("焊接件组合表"),
    Row<CSearchPartDlgRecord>("搜索"),
    Row<CLoginServerDlg>("联机协作"),
    Row<CUpdateUserDataDlg>("更新用户数据", "更新", "取消"),
    Row<CPartAuthDlg>("构件授权", "授权", "取消"),
    Row<CJgAuthDlg>("角钢授权", "授权", "取消"),
    Row<CSendMsgDlg>("发送短消息"),
    Row<CMsgPacketDlg>("处理信息包"),
    Row<CMsgListDlg>("消息列表", "确定", nullptr),
    Row<CDisplayFilterRecord>("显示条件设置"),
    Row<CSharePlateJgDlg>("共享板基准角钢设计"),
    Row<CStepBoltSpaceDlg>("脚钉间距", "确定", "退出"),
    Row<CDesJgRidgePosDlg>("角钢楞点位置设计"),
    Row<CFlatPushPlaneDlg>("平推面设定"),
    Row<CDesJgNormDlg>("角钢肢法线设计"),
    Row<CDesJgEndDlg>("角钢连接端设计"),
    Row<CDesNodePosDlg>("节点位置设计"),
    Row<CLineProjectDlg>("线投影定义"),
    Row<CShortJgDefDlg>("短角钢定义"),
    Row<CBasePointDlg>("指定基点位置"),
    Row<CSpecZhiWanFaceVecDlg>("指定制弯面及制弯线"),
    Row<CModifyJgLsDlg>("修改角钢连接螺栓"),
    Row<CModifyPartPosDlg>("修改构件位置"),
    Row<CRollEdgeDlg>("卷边设定"),
    Row<CStackPlankDlg>("叠放平行钢板"),
    Row<CSlopeRibPlankDlg>("附加倾斜肋板"),
    Row<CExcelOptionDlg>("Excel输出选项"), // the caption read "Exel"
};

// Each TEST_P below runs once for every row of kRecords, with a new fixture each time.
class RegisteredFormsTest : public testing::TestWithParam<RecordRow> {
protected:
    void SetUp() override
    {
        EnsureQtApp();
        ResetLibraryTables();
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    CScriptedUI ui;
    // Destroyed before ui, which is declared above it.
    CScopedUI scope { ui };
};

TEST_P(RegisteredFormsTest, FormCarriesEveryControlOfItsBehaviour)
{
    // Declared first and so destroyed last: the behaviour made from this record goes before it.
    std::unique_ptr<CDialogRecord> record = GetParam().make();
    const FormEntry* entry = FindBoundDialogForm(record->GetDialogName());
    ASSERT_NE(entry, nullptr) << record->GetDialogName().Str();
    // makeForm gives a plain pointer, and with no parent nothing else would delete the form. It is
    // never shown in this test.
    std::unique_ptr<CBoundDialog> dialog(entry->makeForm(nullptr));
    CQtDialogControls controls(dialog.get());
    std::unique_ptr<CDialogBehaviour> behaviour = entry->makeBehaviour(*record);
    // Fatal, because the behaviour is called on the next line.
    ASSERT_NE(behaviour, nullptr);
    // The order matters: the first call sets the controls up from the record, the second reads
    // them back with the dialog's checks. A record as its row makes it must therefore be accepted
    // by its own dialog.
    behaviour->OnInitDialog(controls);
    EXPECT_TRUE(behaviour->UpdateData(controls, true));
    // Names that were not found pile up over both calls above. The streamed text is evaluated only
    // when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(controls.Unknown().empty()) << "missing control " << controls.Unknown().front();
    // Read after OnInitDialog, so a caption that the behaviour sets there counts.
    EXPECT_EQ(controls.GetCaption(), CString(GetParam().caption));
    auto* ok = dialog->findChild<QPushButton*>("IDOK");
    auto* cancel = dialog->findChild<QPushButton*>("IDCANCEL");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QString::fromUtf8(GetParam().okText));
    // The default button is the one Enter presses.
    EXPECT_TRUE(ok->isDefault());
    if (GetParam().cancelText) {
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), QString::fromUtf8(GetParam().cancelText));
    } else {
        // A null text means there is no such button at all. One that exists but stays hidden, as
        // in CJgPlaceDlg, keeps its text in the row.
        EXPECT_EQ(cancel, nullptr);
    }
    // The pictures come from the forms' built-in resources.
    for (QLabel* picture : dialog->findChildren<QLabel*>(QRegularExpression("^pic")))
        EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
}

// A dialog opens centred on the window that owns it, as far as the screen lets it: never at the
// top left corner of the screen while the owner is elsewhere.
TEST_P(RegisteredFormsTest, OpensCentredOnItsOwner)
{
    std::unique_ptr<CDialogRecord> record = GetParam().make();
    const FormEntry* entry = FindBoundDialogForm(record->GetDialogName());
    ASSERT_NE(entry, nullptr) << record->GetDialogName().Str();
    QWidget owner;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Puts the owner off the middle of the screen, so a dialog centred on the screen is told
    // apart. On a screen of 1000 by 1000 at 0, 0 the owner spans 250 to 900 across and 200 to 900
    // down, with its centre near 575, 550 and not 500, 500.
    owner.setGeometry(
        screen.adjusted(screen.width() / 4, screen.height() / 5, -screen.width() / 10, -screen.height() / 10));
    owner.show();
    QRect opened;
    OnNextModal([&opened](QWidget* dialog) {
        // Taken while the dialog is up, with its window frame, as the owner's centre below is too.
        opened = dialog->frameGeometry();
        // reject() closes any dialog, including those without a Cancel button.
        static_cast<QDialog*>(dialog)->reject();
    });
    RunBoundForm(*entry, *record, &owner);
    // A default QRect is invalid, so this fails if the lambda never ran.
    ASSERT_TRUE(opened.isValid());
    const QPoint centre = owner.frameGeometry().center();
    // The furthest right the left edge may go. QRect::right() is left + width - 1, hence the + 1:
    // a width of 300 on a screen from 0 to 999 gives 700. For a dialog wider than the screen, max
    // keeps the limit from falling below screen.left(), which std::clamp does not allow.
    const int right = std::max(screen.left(), screen.right() + 1 - opened.width());
    const int bottom = std::max(screen.top(), screen.bottom() + 1 - opened.height());
    // With the centre at 575, a dialog 300 wide starts at 425. One 900 wide would start at 125 and
    // is pulled back to 100, so that its right edge stays on the screen.
    const int x = std::clamp(centre.x() - opened.width() / 2, screen.left(), right);
    const int y = std::clamp(centre.y() - opened.height() / 2, screen.top(), bottom);
    // Two pixels of play cover the rounding when centres and sizes are halved.
    EXPECT_NEAR(opened.left(), x, 2);
    EXPECT_NEAR(opened.top(), y, 2);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, RegisteredFormsTest, testing::ValuesIn(kRecords),
    [](const testing::TestParamInfo<RecordRow>& info) {
        // The dialog name becomes part of the test name, so it must be unique among the rows and
        // hold only letters, digits and underscores. It is copied into a string because the record
        // it comes from is gone after this line.
        std::string name = info.param.make()->GetDialogName().Str();
        return name;
    });

TEST(RegisteredForms, EveryBoundFormHasARecordRow)
{
    // Catches a form that was registered without a row, which the tests above would never see.
    // Each row's record is made just to ask for its dialog name.
    for (const FormEntry& entry : BoundDialogForms()) {
        bool found = false;
        for (const RecordRow& row : kRecords)
            found = found || row.make()->GetDialogName() == entry.dialogName;
        // Not fatal, so one run names every form that lacks a row.
        EXPECT_TRUE(found) << entry.dialogName.Str();
    }
}

} // namespace
