// The settings sheet and the scale dialog.
#include "cadplugin/settings/draw_setting_dlgs.h"

#include "cadplugin/session/plugin_session.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

namespace {

// Values that later divide drawing lengths keep a range here as on reading the settings file.
constexpr double kLargestLength = 1e6;
// Above zero, so that a size let through by SizeText can be divided by.
constexpr double kSmallestSize = 1e-3;
constexpr double kLargestSize = 1e4;

// The range test comes straight after the transfer of the same control, so on reading the dialog
// it sees the value just typed.
void SizeText(CDataExchange& dx, const char* name, double& value)
{
    DDX_Text(dx, name, value);
    DDV_MinMaxDouble(dx, name, value, kSmallestSize, kLargestSize);
}

// Takes only the numbered colours; 0 and 256, which CAD drawings use for by-block and by-layer,
// are refused.
void Colour(CDataExchange& dx, const char* name, int32_t& value)
{
    DDX_Text(dx, name, value);
    DDV_MinMaxInt(dx, name, value, 1, 255);
}

} // namespace

const char* CDrawSettingSheet::RowsLabel(int32_t cardLayoutBaseRow)
{
    // The same number PartRowsN limits the rows of a column when the flag is set and the columns
    // of a row when it is 0, so the label has to change with the flag.
    return cardLayoutBaseRow ? "每列最多行数:" : "每行最多列数:";
}

void CDrawSettingSheet::DoDataExchange(CDataExchange& dx)
{
    // The sheet's own copy: transfers in either direction change only this, and the settings in
    // force stay as they are until EnvGeneralSet takes the copy over.
    CSysSetPara& s = m_r.set;
    // 常规
    DDX_Text(dx, "MinWingThick", s.MinWingThick);
    DDX_Radio(dx, "LsKongStyle", s.LsKongStyle);
    DDX_Text(dx, "HoleAugmentInNC", s.HoleAugmentInNC);
    DDV_MinMaxDouble(dx, "HoleAugmentInNC", s.HoleAugmentInNC, 0, 10);
    DDX_Check(dx, "DimSpecialLsSpace", s.DimSpecialLsSpace);
    DDX_Check(dx, "DimSpecialJgZhunJu", s.DimSpecialJgZhunJu);
    DDX_Check(dx, "DimStruJgLen", s.DimStruJgLen);
    // 构件图
    DDX_Check(dx, "ModulateLongJg", s.ModulateLongJg);
    DDX_Check(dx, "DimPlankOutline", s.DimPlankOutline);
    DDX_Check(dx, "DimPlankRayLs", s.DimPlankRayLs);
    DDX_Check(dx, "GenDecarlCoord", s.GenDecarlCoord);
    DDX_Check(dx, "GenPolarCoord", s.GenPolarCoord);
    DDX_Check(dx, "CardLayoutBaseRow", s.CardLayoutBaseRow);
    DDX_Text(dx, "PartRowsN", s.PartRowsN);
    DDV_MinMaxInt(dx, "PartRowsN", s.PartRowsN, 1, 10000);
    DDX_Text(dx, "LsDistThreshold", s.LsDistThreshold);
    DDX_Text(dx, "RowHigh", s.RowHigh);
    // The shared limit is a double and the integer test takes whole numbers, hence the cast to
    // 1,000,000.
    DDV_MinMaxInt(dx, "RowHigh", s.RowHigh, 1, int64_t(kLargestLength));
    DDX_Text(dx, "nColumnWidth", s.nColumnWidth);
    DDV_MinMaxInt(dx, "nColumnWidth", s.nColumnWidth, 1, int64_t(kLargestLength));
    DDX_Check(dx, "CreatePartCard", s.CreatePartCard);
    DDX_Check(dx, "DimPlankCoord", s.DimPlankCoord);
    DDX_Text(dx, "JgCard", s.JgCard);
    DDX_Text(dx, "PlankCard", s.PlankCard);
    // Stores the position in the list, so the order of the items set in OnInitDialog is part of
    // the setting's meaning: position 1 is the style CardMark and JgRemark test for.
    DDX_CBIndex(dx, "PartMapStyle", s.PartMapStyle);
    // 图纸标注
    SizeText(dx, "PartNoTextSize", s.PartNoTextSize);
    SizeText(dx, "PartGuigeTextSize", s.PartGuigeTextSize);
    SizeText(dx, "LsGuigeTextSize", s.LsGuigeTextSize);
    SizeText(dx, "JgOddmentTextSize", s.JgOddmentTextSize);
    SizeText(dx, "DimTextSize", s.DimTextSize);
    DDX_Text(dx, "DimArrowSize", s.DimArrowSize);
    SizeText(dx, "SimTriScale", s.SimTriScale);
    SizeText(dx, "TblHeaderTextSize", s.TblHeaderTextSize);
    SizeText(dx, "TblCommonTextSize", s.TblCommonTextSize);
    SizeText(dx, "TblContentTextSize", s.TblContentTextSize);
    // 画笔颜色
    Colour(dx, "VisibleOutline", s.VisibleOutline);
    Colour(dx, "DashLine", s.DashLine);
    Colour(dx, "SingleLine", s.SingleLine);
    Colour(dx, "LsHoleLine", s.LsHoleLine);
    Colour(dx, "AxisLine", s.AxisLine);
    Colour(dx, "DimLine", s.DimLine);
    Colour(dx, "HuoQuLine", s.HuoQuLine);
}

void CDrawSettingSheet::OnInitDialog(IDialogControls& controls)
{
    // The list is filled before the transfer, which selects an entry by its index and needs the
    // entries to be there.
    controls.SetItems("PartMapStyle", { "普通厂家", "Brelmor铁塔有限公司" });
    UpdateData(controls, false);
    controls.SetText("PartRowsNLabel", RowsLabel(m_r.set.CardLayoutBaseRow));
}

void CDrawSettingSheet::BrowseCard(IDialogControls& controls, bool angle)
{
    // Takes in what was typed so far. The transfer back after the choice rewrites every control
    // from the settings and would otherwise undo edits not yet taken over.
    UpdateData(controls, true);
    CFileDialogRecord dialog(true, angle ? "角钢工艺卡(*.dwg)|*.dwg||" : "板工艺卡(*.dwg)|*.dwg||", "dwg",
                             angle ? "jgcard" : "plankcard");
    // Cancelling the file dialog leaves the template path unchanged, though the edits taken in
    // above stay in the copy.
    if (auto path = ChooseFile(dialog)) {
        (angle ? m_r.set.JgCard : m_r.set.PlankCard) = FromPath(*path);
        UpdateData(controls, false);
    }
}

void CDrawSettingSheet::OnControl(IDialogControls& controls, const std::string& name, ControlEvent event)
{
    if (name == "CardLayoutBaseRow") {
        // Read from this one control and not through UpdateData, so switching the layout does not
        // range-check half-typed values elsewhere on the sheet.
        m_r.set.CardLayoutBaseRow = controls.GetValue("CardLayoutBaseRow") ? 1 : 0;
        controls.SetText("PartRowsNLabel", RowsLabel(m_r.set.CardLayoutBaseRow));
    } else if (name == "JgCardBrowse" && event == ControlEvent::Clicked) {
        BrowseCard(controls, true);
    } else if (name == "PlankCardBrowse" && event == ControlEvent::Clicked) {
        BrowseCard(controls, false);
    }
}

void CDrawScaleDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "SingleLineScale", m_r.SingleLineScale);
    DDV_MinMaxInt(dx, "SingleLineScale", m_r.SingleLineScale, 1, 500);
    DDX_Text(dx, "StruMapScale", m_r.StruMapScale);
    DDV_MinMaxInt(dx, "StruMapScale", m_r.StruMapScale, 1, 500);
    DDX_Text(dx, "PartMapScale", m_r.PartMapScale);
    DDV_MinMaxInt(dx, "PartMapScale", m_r.PartMapScale, 1, 500);
}

void EnvGeneralSet()
{
    // Closes the resource bracket on every way out, including the early return on cancel.
    CPluginResourceScope resources;
    CDrawSettingSheetRecord sheet;
    // The dialog works on a copy, so cancelling needs no undoing.
    sheet.set = g_sysSetPara;
    if (RunDialog(sheet) != IDOK)
        return;
    // The pages show every setting but the scales, the offset and the model path.
    const CSysSetPara kept = g_sysSetPara;
    // Replaces the whole structure, including the fields the sheet does not show. Those five are
    // then put back from kept, which was taken after the dialog closed and so holds their present
    // values, not those from when it opened.
    g_sysSetPara = sheet.set;
    g_sysSetPara.SingleLineOffset = kept.SingleLineOffset;
    g_sysSetPara.SingleLineScale = kept.SingleLineScale;
    g_sysSetPara.StruMapScale = kept.StruMapScale;
    g_sysSetPara.PartMapScale = kept.PartMapScale;
    g_sysSetPara.ModelFilePath = kept.ModelFilePath;
    WriteDrawSetFile(0);
}

void EnvScaleSet()
{
    CPluginResourceScope resources;
    CDrawScaleDlgRecord dialog;
    dialog.SingleLineScale = g_sysSetPara.SingleLineScale;
    dialog.StruMapScale = g_sysSetPara.StruMapScale;
    dialog.PartMapScale = g_sysSetPara.PartMapScale;
    if (RunDialog(dialog) != IDOK)
        return;
    // Only the three scales are taken over, and only after OK; all other settings stay untouched.
    g_sysSetPara.SingleLineScale = dialog.SingleLineScale;
    g_sysSetPara.StruMapScale = dialog.StruMapScale;
    g_sysSetPara.PartMapScale = dialog.PartMapScale;
}
