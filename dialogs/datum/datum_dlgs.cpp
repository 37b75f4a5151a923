// The datum dialogs on their named controls.
#include "dialogs/datum/datum_dlgs.h"

#include "model/tower/tower.h"

namespace {

// The descriptions are kept in 50-byte fields.
constexpr int kDescriptionBytes = 49;

// The position in this table is the value kept in m_iPosType, because DDX_CBIndex exchanges the
// index of the chosen entry: picking the fourth text stores 3. Reordering the entries would make
// stored numbers mean other types.
const char* const kPosTypeTexts[6] = { "手动输入", "角钢楞点定位点", "角钢节点定位点", "基准线空间交点", "基准线上轴向坐标不变点",
    "基准面上指定轴向点" };

bool CheckInTower(const std::function<bool(CTower&)>& check)
{
    // Without a current tower the result is false and the check is not run, so an OnOK built on
    // this keeps its dialog open.
    CTower* tower = CTower::GetCurTower();
    return tower && check(*tower);
}

} // namespace

void CDatumPointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sHandleLabel", m_r.m_sHandleLabel);
    DDX_Text(dx, "m_sDescription", m_r.m_sDescription);
    // The length check works on the record's text, so it has to follow the DDX_Text that reads it
    // in from the control.
    DDV_MaxBytes(dx, "m_sDescription", m_r.m_sDescription, kDescriptionBytes);
    DDX_Text(dx, "m_fPosX", m_r.m_fPosX);
    DDX_Text(dx, "m_fPosY", m_r.m_fPosY);
    DDX_Text(dx, "m_fPosZ", m_r.m_fPosZ);
    DDX_Text(dx, "m_sHandle1", m_r.m_sHandle1);
    DDX_Text(dx, "m_sHandle2", m_r.m_sHandle2);
    DDX_CBIndex(dx, "m_iPosType", m_r.m_iPosType);
    DDX_CBIndex(dx, "m_iAxis", m_r.m_iAxis);
    DDX_Text(dx, "m_fLenOffset", m_r.m_fLenOffset);
    DDX_Text(dx, "m_fNormalOffset", m_r.m_fNormalOffset);
    DDX_Text(dx, "m_fWingOffset", m_r.m_fWingOffset);
    DDX_Radio(dx, "m_iOffsetWing", m_r.m_iOffsetWing);
    DDX_Radio(dx, "m_iDirection", m_r.m_iDirection);
    DDX_Text(dx, "m_sHandle1Label", m_r.m_sHandle1Label);
    DDX_Text(dx, "m_sHandle2Label", m_r.m_sHandle2Label);
}

void CDatumPointDlgBehaviour::ShowPosType(IDialogControls& c, bool opening)
{
    // The record goes first, since GetControlState answers for the type now held there. Labels and
    // handle texts change in the record alone, so both callers follow with UpdateData(c, false) to
    // show them.
    m_r.ShowPosType();
    const CDatumPointDlg::ControlState state = m_r.GetControlState();
    for (const char* name : { "m_fPosX", "m_fPosY", "m_fPosZ" })
        c.SetReadOnly(name, !state.xyzEditable);
    c.SetReadOnly("m_sHandle1", !state.handle1Editable);
    c.SetReadOnly("m_sHandle2", !state.handle2Editable);
    for (const char* name : { "m_fLenOffset", "m_fNormalOffset", "m_fWingOffset" })
        c.SetReadOnly(name, !state.offsetsEditable);
    const bool directions = opening ? m_r.m_iPosType != 0 : state.directionsEnabled;
    c.Enable("m_iOffsetWing", directions);
    c.Enable("m_iDirection", directions);
    c.Enable("m_iAxis", state.axisEnabled);
}

void CDatumPointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The lists are filled before UpdateData, so the exchange finds entries to select by index.
    c.SetItems("m_iPosType", std::vector<CString>(std::begin(kPosTypeTexts), std::end(kPosTypeTexts)));
    c.SetItems("m_iAxis", { "X轴", "Y轴", "Z轴" });
    ShowPosType(c, true);
    UpdateData(c, false);
}

void CDatumPointDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "m_iPosType")
        return;
    // Typed coordinates and offsets survive a change of type.
    if (!UpdateData(c, true))
        return;
    // Reached only after the exchange succeeded; a refused value leaves labels and enabling as
    // they were for the earlier type.
    ShowPosType(c, false);
    UpdateData(c, false);
}

bool CDatumPointDlgBehaviour::OnOK(IDialogControls& c)
{
    // The left side runs first, so CheckOK works on the values just typed and is skipped when one
    // of them was refused.
    return UpdateData(c, true) && CheckInTower([this](CTower& t) { return m_r.CheckOK(t); });
}

void CDatumLineDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sHandleLabel", m_r.m_sHandleLabel);
    DDX_Text(dx, "m_sDescription", m_r.m_sDescription);
    DDV_MaxBytes(dx, "m_sDescription", m_r.m_sDescription, kDescriptionBytes);
    DDX_Text(dx, "m_sPoint1", m_r.m_sPoint1);
    DDX_Text(dx, "m_sPoint2", m_r.m_sPoint2);
    DDX_Text(dx, "m_sPoint1Desc", m_r.m_sPoint1Desc);
    DDX_Text(dx, "m_sPoint2Desc", m_r.m_sPoint2Desc);
}

void CDatumLineDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // With no current tower the point texts stay as the record holds them, and the controls are
    // filled all the same.
    if (CTower* tower = CTower::GetCurTower())
        m_r.InitTexts(*tower);
    UpdateData(c, false);
}

bool CDatumLineDlgBehaviour::OnOK(IDialogControls& c)
{
    return UpdateData(c, true) && CheckInTower([this](CTower& t) { return m_r.CheckOK(t); });
}

void CDatumPlaneDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    // Control names count from 1 and the record's arrays from 0: m_sPoint[0] is shown in
    // m_sPoint1.
    static const char* const points[3] = { "m_sPoint1", "m_sPoint2", "m_sPoint3" };
    static const char* const descs[3] = { "m_sPoint1Desc", "m_sPoint2Desc", "m_sPoint3Desc" };
    DDX_Text(dx, "m_sHandleLabel", m_r.m_sHandleLabel);
    DDX_Text(dx, "m_sDescription", m_r.m_sDescription);
    DDV_MaxBytes(dx, "m_sDescription", m_r.m_sDescription, kDescriptionBytes);
    for (int i = 0; i < 3; ++i) {
        DDX_Text(dx, points[i], m_r.m_sPoint[i]);
        DDX_Text(dx, descs[i], m_r.m_sPointDesc[i]);
    }
    DDX_Text(dx, "m_fNormX", m_r.m_fNormX);
    DDX_Text(dx, "m_fNormY", m_r.m_fNormY);
    DDX_Text(dx, "m_fNormZ", m_r.m_fNormZ);
}

void CDatumPlaneDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    if (CTower* tower = CTower::GetCurTower())
        m_r.InitTexts(*tower);
    UpdateData(c, false);
}

void CDatumPlaneDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    CTower* tower = CTower::GetCurTower();
    // UpdateData stands last in the condition, so the controls are read just for the two buttons
    // handled here, and both calculations then work on the points as typed.
    if (!tower || (name != "btnUpdate" && name != "btnCopyPlane") || !UpdateData(c, true))
        return;
    const bool done = name == "btnUpdate" ? m_r.UpdateNormal(*tower) : m_r.CopyPlane(*tower);
    // After a failure the controls are left alone, with the typed texts in place.
    if (done)
        UpdateData(c, false);
}

bool CDatumPlaneDlgBehaviour::OnOK(IDialogControls& c)
{
    return UpdateData(c, true) && CheckInTower([this](CTower& t) { return m_r.CheckOK(t); });
}
