// Behaviour of the pages of the system settings sheet: colours, view filters, file buttons, range checks.
#include "app/settings/sysset_data.h"

#include "platform/file_dialog.h"
#include "platform/paths.h"

// Implements the reactions of the settings pages on plain data: button ids and list indexes come
// in, and the page's fields change, sometimes after a further dialog. On the display page curItem
// tells which item the colour list is editing; OnSelectItem loads that item's colour into the
// list, and OnSelectComboEntry stores the choice back through StoreColor. Those colours stay in
// the page until the sheet is committed, whereas a confirmed view filter is written straight to
// the settings record.
const char* const kPartColorItemText[kPartColorItems] = {
    "节点", "角钢单线", "角钢", "角钢肢边", "其它螺栓", "螺栓M12", "螺栓M16", "螺栓M20",
    "螺栓M24", "连接板", "接头", "短角钢", "火曲段", "主背景", "辅背景",
};

// Shares its index with kPartColorItemText, so an item added to one array needs its counterpart at
// the same position in the other.
const int32_t kDefaultPartColors[kPartColorItems] = {
    VekRgb(255, 255, 255), VekRgb(150, 150, 255), VekRgb(150, 150, 255), VekRgb(0, 100, 255),
    VekRgb(128, 0, 255),   VekRgb(255, 0, 255),   VekRgb(128, 0, 64),    VekRgb(128, 0, 255),
    VekRgb(46, 0, 91),     VekRgb(0, 255, 128),   VekRgb(0, 255, 255),   VekRgb(100, 100, 100),
    VekRgb(255, 128, 128), VekRgb(0, 64, 160),    VekRgb(150, 150, 255),
};

namespace {

// A file dialog of the sheet; the chosen path, or nullopt when cancelled.
std::optional<CString> BrowseFile(bool open, const char* filter, const char* ext, const char* startName,
                                  const char* title)
{
    CFileDialogRecord dlg(open, filter, ext, startName);
    if (title)
        dlg.m_sTitle = title;
    std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return std::nullopt;
    return FromPath(*path);
}

} // namespace

bool CGeneralPage::OnBrowseFile(int button)
{
    struct FileKind {
        int button;
        const char* filter;
        const char* ext;
        // Names the text field that receives the path, so that one loop serves all the buttons.
        CString CGeneralPage::*box;
    };
    static const FileKind kinds[] = {
        {IDC_BN_ZHUNJU_FILE, "角钢准距文件(*.jgg)|*.jgg||", "jgg", &CGeneralPage::zhunJuFile},
        {IDC_BN_JGGUIGE_FILE, "角钢规格文件(*.jgt)|*.jgt||", "jgt", &CGeneralPage::jgGuiGeFile},
        {IDC_BN_LSGUIGE_FILE, "螺栓规格文件(*.lst)|*.lst||", "lst", &CGeneralPage::lsGuiGeFile},
    };
    for (const FileKind& kind : kinds) {
        if (kind.button != button)
            continue;
        std::optional<CString> path = BrowseFile(true, kind.filter, kind.ext, "Tower", nullptr);
        // A cancelled dialog leaves the old path in place; true is returned only when the field
        // was set.
        if (!path)
            return false;
        this->*kind.box = *path;
        return true;
    }
    return false;
}

bool CStartUpPage::OnBrowseConfigFile()
{
    std::optional<CString> path = BrowseFile(true, "配置文件(*.tdc)|*.tdc||", "tdc", "", "定位系统配置文件");
    if (!path)
        return false;
    cfgFilePath = *path;
    return true;
}

void CDisplayPage::OnInitPage()
{
    combo.Fill(colors[kColorJgLine]);
    curItem = kColorJgLine;
}

void CDisplayPage::OnSelectItem(int item)
{
    if (item < 0 || item >= kPartColorItems)
        return;
    curItem = item;
    // A colour that is not listed is added to the list and stays there until the next Fill.
    combo.SelectColor(colors[item]);
}

void CDisplayPage::OnSelectComboEntry(int index, const ColorChooser& chooser)
{
    combo.SetCurSel(index);
    int32_t color = combo.GetSelColor();
    // GetSelColor returns -1 both for "...." and for no selection. This check must therefore come
    // before the comparison below, or an invalid index would open the colour dialog.
    if (index < 0 || index >= combo.GetCount())
        return;
    if (color == kColorComboOther) {
        int32_t start = (curItem >= 0 && curItem < kPartColorItems) ? colors[curItem] : 0;
        std::optional<int32_t> chosen;
        if (chooser) {
            chosen = chooser(start);
        } else {
            CColorDialogRecord dlg;
            dlg.color = start;
            // The mask clears the top byte, so a colour from the dialog can never equal -1, the
            // mark of "....".
            if (RunDialog(dlg) == IDOK)
                chosen = dlg.color & 0x00FFFFFF;
        }
        // After a cancel the old colour is selected again, so the list does not stay on "....",
        // and StoreColor finds no difference.
        color = chosen.value_or(start);
        combo.SelectColor(color);
    }
    StoreColor(curItem, color);
}

void CDisplayPage::StoreColor(int item, int32_t color)
{
    if (item < 0 || item >= kPartColorItems)
        return;
    // Compares before the assignment below. Once set, the flag stays set even if the old colour is
    // chosen again.
    if (item >= kColorJgLine && item <= kColorHuoQu && colors[item] != color)
        colorsChanged = 1;
    colors[item] = color;
}

void CDisplayPage::OnDefaultScheme()
{
    for (int i = 0; i < kPartColorItems; ++i)
        colors[i] = kDefaultPartColors[i];
    colorsChanged = 1;
    // Selects the same item again so that the colour list shows its default colour.
    OnSelectItem(curItem);
}

CString CDisplayPage::RotateLabel() const { return FormatText("塔高%dm", rotateValue); }

bool CDisplayPage::OnViewFilterButton(int button, CSysPara& para)
{
    // The filter buttons have consecutive ids, so the first one gives view 0; ids outside the
    // range are refused.
    int view = button - kViewFilterFirstButton;
    if (view < 0 || view >= kSysParaViews)
        return false;
    CDisplayFilterRecord dlg;
    dlg.filter1 = para.layerFilter1[view];
    dlg.filter2 = para.layerFilter2[view];
    dlg.filter3 = para.layerFilter3[view];
    dlg.showLineNode = para.showLineNode[view];
    // This value is shared by all views, unlike the fields above: confirming it for one view
    // changes it for the others.
    dlg.showHiddenJg = para.showHiddenJg;
    if (RunDialog(dlg) != IDOK)
        return false;
    para.layerFilter1[view] = dlg.filter1;
    para.layerFilter2[view] = dlg.filter2;
    para.layerFilter3[view] = dlg.filter3;
    para.showLineNode[view] = dlg.showLineNode;
    para.showHiddenJg = dlg.showHiddenJg;
    return true;
}

CString RangeMessage(double low, double high) { return FormatText("请输入一个介于%g和%g之间的数。", low, high); }

CString RangeMessage(int low, int high) { return FormatText("请输入一个介于%d和%d之间的整数。", low, high); }

std::optional<CString> CDesignPage::Validate(int* control) const
{
    auto fail = [control](int id, CString text) {
        if (control)
            *control = id;
        return std::optional<CString>(std::move(text));
    };
    // The negated form would also reject a NaN, for which both comparisons are false. The limits
    // themselves, 10 and 1000, are accepted.
    if (!(footNailHoleRange >= 10 && footNailHoleRange <= 1000))
        return fail(IDC_E_FOOTNAIL_HOLE_RANGE, RangeMessage(10.0, 1000.0));
    if (minPlankEdgeAngle < 1 || minPlankEdgeAngle > 179)
        return fail(IDC_E_MIN_PLANK_ANGLE, RangeMessage(1, 179));
    static const int padControls[4] = {IDC_E_PAD_M12, IDC_E_PAD_M16, IDC_E_PAD_M20, IDC_E_PAD_M24};
    // The checks stop at the first value out of range, so the message and the control id belong to
    // the same field.
    for (int i = 0; i < 4; ++i) {
        if (padThick[i] < 0 || padThick[i] > 10)
            return fail(padControls[i], RangeMessage(0, 10));
    }
    return std::nullopt;
}

std::vector<CString> CSysSetSheetRecord::PageCaptions() const
{
    std::vector<CString> captions{"常规"};
    // The later captions move with this page: "显示" has index 2 with it and index 1 without it.
    if (hasStartUpPage)
        captions.emplace_back("启动");
    captions.emplace_back("显示");
    captions.emplace_back("设计");
    return captions;
}
