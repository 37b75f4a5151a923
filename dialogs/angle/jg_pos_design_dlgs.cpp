// The angle position design dialogs on their named controls, and their openers on an angle.
#include "dialogs/angle/jg_pos_design_dlgs.h"

#include "dialogs/angle/node_pos_dlgs.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "model/base/clipboard_files.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Carries an angle's position and leg-normal settings into dialog records and back, and holds the
// rules that tie the controls together. The openers at the end work on a copy of the angle's
// parameters, run the dialog and store the copy only on OK. In the handlers, UpdateData(c, true)
// reads the controls into the record and UpdateData(c, false) writes them out, so a handler that
// decides by a control reads first. Datum handles travel as hexadecimal text and are parsed on the
// way back.
const std::vector<CString> kRidgeStyles = { "0.分两步偏移", "1.点线投影", "2.点线平推", "3.直接指定楞点坐标" };
// The position in this list is the value stored as the base style, and ApplyRule tests it by
// number, so entries must not be reordered or inserted in between.
const std::vector<CString> kBaseStyles = { " 0.节点即基点", " 1.节点向楞线投影", " 2.节点向X肢心线投影",
    " 3.节点向Y肢心线投影", " 4.节点向楞线平推", " 5.节点向X肢心线平推", " 6.节点向Y肢心线平推",
    " 7.投影楞线火曲线", " 8.投影X肢心线火曲线", " 9.投影Y肢心线火曲线", "10.平推楞线火曲线",
    "11.平推X肢火曲线", "12.平推Y肢火曲线", "13.X肢偏移准线", "14.Y肢偏移准线", "15.直接指定基点坐标" };
// Indexes 0 to 3 pick an element of the gauge arrays; index 4 leaves the distance to be typed.
const std::vector<CString> kOffsetStyles = { "g", "g1", "g2", "g3", "自定义" };

// Writes the form ParseHexHandle reads back; a zero handle shows as "0X0" and returns as 0.
CString HexText(uint32_t h)
{
    return FormatText("0X%X", h);
}

} // namespace

// Reads hexadecimal with or without the prefix, so "20" gives 32 just as "0X20" does. Reading
// stops at the first character that is no hex digit; text with no digit to read gives 0, the same
// as a typed zero.
uint32_t ParseHexHandle(const CString& text)
{
    std::string s = CString(text).Trim().Str();
    if (s.size() > 1 && s[0] == '0' && (s[1] == 'X' || s[1] == 'x'))
        s = s.substr(2);
    char* end = nullptr;
    const unsigned long h = std::strtoul(s.c_str(), &end, 16);
    return end == s.c_str() ? 0 : static_cast<uint32_t>(h);
}

// ---- 平推面设定 --------------------------------------------------------------------------------

void CFlatPushPlaneDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_norm", m_r.m_norm);
    DDX_Radio(dx, "m_iBase", m_r.m_iBase);
}

void CFlatPushPlaneDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnPaste")
        return;
    f3dPoint p;
    if (ReadClipPoint(p)) {
        m_r.m_norm = p;
        UpdateData(c, false);
    }
}

// ---- 角钢楞点位置设计 ----------------------------------------------------------------------------

void CDesJgRidgePosDlg::FromPara(const CJgPosPara& p)
{
    m_iRidgeStyle = p.ridgeStyle;
    m_iBaseStyle = p.basePosStyle;
    m_iBaseToRidge = p.baseToRidgeStyle;
    // The two datum angles are edited as text in this dialog, so their handles are turned into hex
    // here and parsed again in ToPara.
    m_sDatumJg = HexText(p.datumJgHandle);
    m_fBaseNormOffset = p.baseNormOffset;
    m_fOffsetGauge = p.offsetGauge;
    m_sBendDatumJg = HexText(p.bendDatumJgHandle);
    m_fBendGap = p.bendGap;
    m_basePos = p.specBasePos;
    m_iOffsetXStyle = p.offsetXStyle;
    m_fOffsetXDist = p.offsetXDist;
    m_iOffsetYStyle = p.offsetYStyle;
    m_fOffsetYDist = p.offsetYDist;
    // From here on the values have no control in DoDataExchange. They change through the
    // sub-dialogs opened in OnControl and otherwise go back through ToPara as they came.
    m_hLineStartJg = p.lineStartJgHandle;
    m_hLineEndJg = p.lineEndJgHandle;
    m_iLineStartJgEnd = p.lineStartJgEnd;
    m_iLineEndJgEnd = p.lineEndJgEnd;
    m_fLineStartOffsetX = p.lineStartOffsetX;
    m_fLineStartOffsetY = p.lineStartOffsetY;
    m_fLineEndOffsetX = p.lineEndOffsetX;
    m_fLineEndOffsetY = p.lineEndOffsetY;
    m_flatNorm = p.flatPlaneNorm;
    m_iFlatBase = p.flatPlaneBase;
    m_bBaseOnDatumPoint = p.baseOnDatumPoint;
    m_hDatumPoint = p.datumPointHandle;
}

// The reverse of FromPara, field by field: a setting added to one must be added to the other, or
// its edit is lost on OK. Datum text that cannot be read is stored as handle 0.
void CDesJgRidgePosDlg::ToPara(CJgPosPara& p) const
{
    p.ridgeStyle = m_iRidgeStyle;
    p.basePosStyle = m_iBaseStyle;
    p.baseToRidgeStyle = m_iBaseToRidge;
    p.datumJgHandle = ParseHexHandle(m_sDatumJg);
    p.baseNormOffset = m_fBaseNormOffset;
    p.offsetGauge = m_fOffsetGauge;
    p.bendDatumJgHandle = ParseHexHandle(m_sBendDatumJg);
    p.bendGap = m_fBendGap;
    p.specBasePos = m_basePos;
    p.offsetXStyle = m_iOffsetXStyle;
    p.offsetXDist = m_fOffsetXDist;
    p.offsetYStyle = m_iOffsetYStyle;
    p.offsetYDist = m_fOffsetYDist;
    p.lineStartJgHandle = m_hLineStartJg;
    p.lineEndJgHandle = m_hLineEndJg;
    p.lineStartJgEnd = m_iLineStartJgEnd;
    p.lineEndJgEnd = m_iLineEndJgEnd;
    p.lineStartOffsetX = m_fLineStartOffsetX;
    p.lineStartOffsetY = m_fLineStartOffsetY;
    p.lineEndOffsetX = m_fLineEndOffsetX;
    p.lineEndOffsetY = m_fLineEndOffsetY;
    p.flatPlaneNorm = m_flatNorm;
    p.flatPlaneBase = m_iFlatBase;
    p.baseOnDatumPoint = m_bBaseOnDatumPoint;
    p.datumPointHandle = m_hDatumPoint;
}

void CDesJgRidgePosDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iRidgeStyle", m_r.m_iRidgeStyle);
    DDX_CBIndex(dx, "m_iBaseStyle", m_r.m_iBaseStyle);
    DDX_CBIndex(dx, "m_iBaseToRidge", m_r.m_iBaseToRidge);
    DDX_Text(dx, "m_sDatumJg", m_r.m_sDatumJg);
    DDX_Text(dx, "m_fBaseNormOffset", m_r.m_fBaseNormOffset);
    DDX_Text(dx, "m_fOffsetGauge", m_r.m_fOffsetGauge);
    DDX_Text(dx, "m_sBendDatumJg", m_r.m_sBendDatumJg);
    DDX_Text(dx, "m_fBendGap", m_r.m_fBendGap);
    DDX_Point(dx, "m_basePos", m_r.m_basePos);
    DDX_CBIndex(dx, "m_iOffsetXStyle", m_r.m_iOffsetXStyle);
    DDX_Text(dx, "m_fOffsetXDist", m_r.m_fOffsetXDist);
    DDX_CBIndex(dx, "m_iOffsetYStyle", m_r.m_iOffsetYStyle);
    DDX_Text(dx, "m_fOffsetYDist", m_r.m_fOffsetYDist);
}

void CDesJgRidgePosDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("角钢楞点位置设计");
    c.SetItems("m_iRidgeStyle", kRidgeStyles);
    c.SetItems("m_iBaseStyle", kBaseStyles);
    c.SetItems("m_iBaseToRidge", { "0.投影", "1.平推" });
    c.SetItems("m_iOffsetXStyle", kOffsetStyles);
    c.SetItems("m_iOffsetYStyle", kOffsetStyles);
    // The lists are filled first because ApplyRule ends by writing the record to the controls,
    // which selects list entries by index.
    ApplyRule(c);
}

// Replaces a distance by the gauge its style names, crossing the legs: X style 1 takes m_gY[1].
// Style 4, the typed one, leaves the distance alone, and the range test also keeps an index of -1
// out of the four-element arrays.
void CDesJgRidgePosDlgBehaviour::OffsetFromGauge()
{
    // The X leg's self-offset runs along its normal, across the Y leg: the Y leg's gauges.
    if (m_r.m_iOffsetXStyle >= 0 && m_r.m_iOffsetXStyle <= 3)
        m_r.m_fOffsetXDist = m_r.m_gY[m_r.m_iOffsetXStyle];
    if (m_r.m_iOffsetYStyle >= 0 && m_r.m_iOffsetYStyle <= 3)
        m_r.m_fOffsetYDist = m_r.m_gX[m_r.m_iOffsetYStyle];
}

// Sets which controls can be used, from the ridge style and, under ridge style 0, from the base
// style. It decides by the record and not by the controls, so a handler must read the controls
// first, or the final UpdateData would put the old choice back.
void CDesJgRidgePosDlgBehaviour::ApplyRule(IDialogControls& c)
{
    const int ridge = m_r.m_iRidgeStyle;
    if (ridge == 0) {
        const int b = m_r.m_iBaseStyle;
        c.Enable("btnLineDatum", false);
        c.Enable("m_iBaseStyle", true);
        // The push styles, 4 to 6 and 10 to 12, need a plane, so its button shows for them: style
        // 5 shows it, style 8, a projection, hides it.
        c.Show("btnFlatPlane", (b >= 4 && b <= 6) || (b >= 10 && b <= 12));
        // Styles 1 to 6 refer to a datum angle, but m_bEnableDatumJg can keep the box locked even
        // then.
        c.Enable("m_sDatumJg", b >= 1 && b <= 6 && m_r.m_bEnableDatumJg);
        c.Enable("m_fBaseNormOffset", b >= 7 && b <= 14);
        // Styles 13 and 14 share the bend datum, gap and normal offset with 7 to 12, but they
        // alone take a gauge as well.
        c.Enable("m_fOffsetGauge", b == 13 || b == 14);
        c.Enable("m_sBendDatumJg", b >= 7 && b <= 14);
        c.Enable("m_fBendGap", b >= 7 && b <= 14);
        for (const char* axis : { "m_basePosX", "m_basePosY", "m_basePosZ" })
            c.Enable(axis, b == 15);
        c.Enable("m_iBaseToRidge", b == 0);
        // The step from base point to ridge is a free choice only when the node itself is the base
        // point; under the other base styles it falls back to 0, projection.
        if (b != 0)
            m_r.m_iBaseToRidge = 0;
        // This has to follow the reset above: going from base style 0 with push chosen to style 4
        // sets the value to 0, and the second plane button disappears.
        c.Show("btnFlatPlane2", m_r.m_iBaseToRidge == 1);
        c.Enable("m_iOffsetXStyle", true);
        c.Enable("m_iOffsetYStyle", true);
        c.Enable("m_fOffsetXDist", m_r.m_iOffsetXStyle == 4);
        c.Enable("m_fOffsetYDist", m_r.m_iOffsetYStyle == 4);
        OffsetFromGauge();
    } else {
        // Ridge styles 1 and 2 work from a line, whose two ends are set in the dialog behind this
        // button.
        c.Enable("btnLineDatum", ridge == 1 || ridge == 2);
        // The controls are only disabled; their values stay in the record and are there again when
        // the user returns to ridge style 0.
        for (const char* name : { "m_iBaseStyle", "m_sDatumJg", "m_fBaseNormOffset", "m_fOffsetGauge", "m_sBendDatumJg",
                 "m_fBendGap", "m_basePosX", "m_basePosY", "m_basePosZ", "m_iBaseToRidge", "m_iOffsetXStyle",
                 "m_fOffsetXDist", "m_iOffsetYStyle", "m_fOffsetYDist" })
            c.Enable(name, false);
        c.Show("btnFlatPlane", false);
        c.Show("btnFlatPlane2", false);
    }
    // The record may have changed above, by the projection reset or the gauge distances, so it is
    // written out last.
    UpdateData(c, false);
}

void CDesJgRidgePosDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    // Each of these styles decides what else may be edited, so the whole rule runs again; if the
    // controls cannot be read, it is left as it was.
    if (name == "m_iRidgeStyle" || name == "m_iBaseStyle" || name == "m_iBaseToRidge") {
        if (UpdateData(c, true))
            ApplyRule(c);
    } else if (name == "m_iOffsetXStyle" || name == "m_iOffsetYStyle") {
        if (!UpdateData(c, true))
            return;
        const bool x = name == "m_iOffsetXStyle";
        // Choosing 4 opens the distance box with the present number as a start; choosing 0 to 3
        // closes it, and the gauge then replaces the number.
        c.Enable(x ? "m_fOffsetXDist" : "m_fOffsetYDist", (x ? m_r.m_iOffsetXStyle : m_r.m_iOffsetYStyle) == 4);
        OffsetFromGauge();
        UpdateData(c, false);
    } else if (name == "btnLineDatum") {
        CLineProjectDlg dlg;
        dlg.m_sStartJg = HexText(m_r.m_hLineStartJg);
        dlg.m_sEndJg = HexText(m_r.m_hLineEndJg);
        dlg.m_iStartJgEnd = m_r.m_iLineStartJgEnd;
        dlg.m_iEndJgEnd = m_r.m_iLineEndJgEnd;
        dlg.m_fStartOffsetX = m_r.m_fLineStartOffsetX;
        dlg.m_fStartOffsetY = m_r.m_fLineStartOffsetY;
        dlg.m_fEndOffsetX = m_r.m_fLineEndOffsetX;
        dlg.m_fEndOffsetY = m_r.m_fLineEndOffsetY;
        // A cancel leaves the line settings untouched. After an OK no UpdateData is needed, as
        // none of them has a control in this dialog.
        if (RunDialog(dlg) != IDOK)
            return;
        m_r.m_hLineStartJg = ParseHexHandle(dlg.m_sStartJg);
        m_r.m_hLineEndJg = ParseHexHandle(dlg.m_sEndJg);
        m_r.m_iLineStartJgEnd = dlg.m_iStartJgEnd;
        m_r.m_iLineEndJgEnd = dlg.m_iEndJgEnd;
        m_r.m_fLineStartOffsetX = dlg.m_fStartOffsetX;
        m_r.m_fLineStartOffsetY = dlg.m_fStartOffsetY;
        m_r.m_fLineEndOffsetX = dlg.m_fEndOffsetX;
        m_r.m_fLineEndOffsetY = dlg.m_fEndOffsetY;
    } else if (name == "btnFlatPlane" || name == "btnFlatPlane2") {
        // Both buttons edit the same plane: the step to the base point and the step from there to
        // the ridge share one normal and one base.
        CFlatPushPlaneDlg dlg;
        dlg.m_norm = m_r.m_flatNorm;
        dlg.m_iBase = m_r.m_iFlatBase;
        if (RunDialog(dlg) != IDOK)
            return;
        m_r.m_flatNorm = dlg.m_norm;
        m_r.m_iFlatBase = dlg.m_iBase;
    } else if (name == "btnCopy") {
        // The controls are read first so that coordinates just typed reach the clipboard.
        if (UpdateData(c, true))
            WriteClipPoint(m_r.m_basePos);
    } else if (name == "btnPaste") {
        f3dPoint p;
        if (ReadClipPoint(p)) {
            m_r.m_basePos = p;
            UpdateData(c, false);
        }
    } else if (name == "btnBasePoint") {
        CBasePointDlg dlg;
        dlg.m_hDatumPoint = m_r.m_hDatumPoint;
        dlg.m_bUseDatumPoint = m_r.m_bBaseOnDatumPoint;
        if (RunDialog(dlg) != IDOK)
            return;
        m_r.m_hDatumPoint = dlg.m_hDatumPoint;
        m_r.m_bBaseOnDatumPoint = dlg.m_bUseDatumPoint;
        CTower* tower = CTower::GetCurTower();
        // Without a tower, or when the handle finds no datum point, the choice made above is still
        // kept and the base coordinates stay as they were.
        CDatumPoint* point = tower ? tower->DatumPoint.FromHandle(dlg.m_hDatumPoint) : nullptr;
        if (point) {
            point->UpdatePos();
            m_r.m_basePos = point->pos;
            UpdateData(c, false);
        }
    }
}

// ---- 角钢肢法线设计 ------------------------------------------------------------------------------

void CDesJgNormDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_nearNorm", m_r.m_nearNorm);
    DDX_Text(dx, "m_sRefJg", m_r.m_sRefJg);
    DDX_Check(dx, "m_bSpecified", m_r.m_bSpecified);
    DDX_Check(dx, "m_bByOtherWing", m_r.m_bByOtherWing);
}

// Refuses the OK until the normal can be determined. Either flag is enough by itself; with neither
// set, both a near direction and a reference angle are required.
bool CDesJgNormDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    if (m_r.m_bSpecified || m_r.m_bByOtherWing)
        return true;
    const f3dPoint& n = m_r.m_nearNorm;
    // The sum of the absolute components stands in for the length: (0, 0, 0) is refused, (0, 0, 1)
    // gives 1 and passes. The direction need not be a unit vector.
    if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-9) {
        ShowMessage("你必须指定一个当前肢的近似法线方向!");
        return false;
    }
    CTower* tower = CTower::GetCurTower();
    // The text must lead to a rod of the current tower; without a tower the OK is refused with the
    // same message.
    if (!tower || !tower->FromRodHandle(ParseHexHandle(m_r.m_sRefJg))) {
        ShowMessage("你必须指定一个与当前角钢不共线的肢法线参考角钢!");
        return false;
    }
    return true;
}

// ---- 角钢连接端设计 ------------------------------------------------------------------------------

void CDesJgEndDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sJgGuiGe", m_r.m_sJgGuiGe);
    DDX_CBString(dx, "m_sLsGuiGe", m_r.m_sLsGuiGe);
    DDX_Text(dx, "m_nLsNum", m_r.m_nLsNum);
    DDX_Text(dx, "m_nLsSpace", m_r.m_nLsSpace);
    DDX_Text(dx, "m_nLsEndSpace", m_r.m_nLsEndSpace);
    DDX_Text(dx, "m_fOddment", m_r.m_fOddment);
    DDX_CBIndex(dx, "m_iRows", m_r.m_iRows);
    DDX_Radio(dx, "m_iArrange", m_r.m_iArrange);
    DDX_Text(dx, "m_g", m_r.m_g);
    // Each range check directly follows the exchange of its own value, so it tests the number just
    // read.
    DDV_MinMaxInt(dx, "m_g", m_r.m_g, 0, 200);
    DDX_Text(dx, "m_g1", m_r.m_g1);
    DDV_MinMaxInt(dx, "m_g1", m_r.m_g1, 0, 200);
    DDX_Text(dx, "m_g2", m_r.m_g2);
    DDV_MinMaxInt(dx, "m_g2", m_r.m_g2, 0, 200);
}

// Fetches the spacings for the diameter at the head of the size text, "20" giving 20. A failed
// lookup returns before anything is changed; a successful one overwrites spacings typed by the
// user.
void CDesJgEndDlgBehaviour::SpacingFromTable()
{
    LsSpace space {};
    if (!GetLsSpace(space, std::atoi(m_r.m_sLsGuiGe)))
        return;
    m_r.m_space = space;
    m_r.m_nLsSpace = m_r.m_iRows == 1 ? space.doubleRowSpace : space.singleRowSpace;
    m_r.m_nLsEndSpace = space.endSpace;
}

void CDesJgEndDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("角钢连接端设计");
    c.SetItems("m_sLsGuiGe", { "12", "16", "20", "24" });
    c.SetItems("m_iRows", { "0.单排", "1.双排" });
    // Two rows are preset only when allowed and with more than four bolts: 4 bolts start in one
    // row, 5 in two. A row choice already in the record is replaced.
    m_r.m_iRows = m_r.m_bEnableDoubleRows && m_r.m_nLsNum > 4 ? 1 : 0;
    // Two rows need the gauge g1. Without it the layout is held to one row, and the flag is
    // cleared before the Enable call that reads it.
    if (m_r.m_g1 <= 0) {
        m_r.m_iRows = 0;
        m_r.m_bEnableDoubleRows = 0;
    }
    c.Enable("m_iRows", m_r.m_bEnableDoubleRows != 0);
    c.Enable("m_g", false);
    // The row choice must be settled by now, since it decides which of the table's spacings is
    // shown.
    SpacingFromTable();
    UpdateData(c, false);
}

void CDesJgEndDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    // A size counts only when picked from the list, so a half-typed one such as "1" is not looked
    // up.
    if (!((name == "m_sLsGuiGe" && event == ControlEvent::Selected) || name == "m_iRows"))
        return;
    if (!UpdateData(c, true))
        return;
    SpacingFromTable();
    UpdateData(c, false);
}

bool CDesJgEndDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    (m_r.m_iRows == 1 ? m_r.m_space.doubleRowSpace : m_r.m_space.singleRowSpace) = m_r.m_nLsSpace;
    // The edited spacings go back into m_space, the bolt spacing to the field of the chosen rows:
    // with two rows a typed 90 lands in doubleRowSpace, and singleRowSpace keeps its value.
    m_r.m_space.endSpace = m_r.m_nLsEndSpace;
    return true;
}

// ---- openers -----------------------------------------------------------------------------------

bool EditJgEndPosDesign(CJgPart& jg, int end)
{
    // Edited in a copy, so that a cancelled dialog makes no record.
    CJgPosPara para = end == 0 ? jg.StartPosPara() : jg.EndPosPara();
    CDesJgRidgePosDlg dlg;
    dlg.FromPara(para);
    // The gauges are lent to the dialog for the offset styles 0 to 3 and are not written back.
    for (int i = 0; i < 4; ++i) {
        dlg.m_gX[i] = jg.gaugeX[i];
        dlg.m_gY[i] = jg.gaugeY[i];
    }
    if (RunDialog(dlg) != IDOK)
        return false;
    // ToPara writes over the copy taken above, so parameters the dialog does not carry keep their
    // values.
    dlg.ToPara(para);
    if (end == 0)
        jg.SetStartPosPara(para);
    else
        jg.SetEndPosPara(para);
    jg.SetModified();
    return true;
}

// Leg 0 edits the X leg's normal, any other value the Y leg's. The settings are changed in a copy
// and stored whole, so a cancel leaves the angle as it was.
bool EditJgWingNormDesign(CJgPart& jg, int leg)
{
    CJgNormPara para = leg == 0 ? jg.NormXDesign() : jg.NormYDesign();
    CDesJgNormDlg dlg;
    dlg.m_nearNorm = para.nearNorm;
    dlg.m_sRefJg = HexText(para.refJgHandle);
    dlg.m_bSpecified = para.specified;
    dlg.m_bByOtherWing = para.byOtherWing;
    if (RunDialog(dlg) != IDOK)
        return false;
    para.nearNorm = dlg.m_nearNorm;
    // The dialog has checked this handle only when neither flag is set; otherwise the text may be
    // unreadable and is stored as 0.
    para.refJgHandle = ParseHexHandle(dlg.m_sRefJg);
    para.specified = dlg.m_bSpecified;
    para.byOtherWing = dlg.m_bByOtherWing;
    if (leg == 0)
        jg.SetNormXDesign(para);
    else
        jg.SetNormYDesign(para);
    jg.SetModified();
    return true;
}
