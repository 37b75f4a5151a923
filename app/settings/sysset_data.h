// The data records of the system settings sheet "系统设置" and the behaviour of its pages, without widgets.
#pragma once

#include "dialogs/search/search_dialogs.h"
#include "app/settings/colorcombo_items.h"
#include "dialogs/data_exchange.h"
#include "model/settings/syspara.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <functional>
#include <optional>

// Control ids of the pages, as the Qt pages name their widgets.
enum SysSetControl : int {
    IDC_E_MAX_JG_LEN = 1021,
    IDC_E_AUTOSAVE_TIME = 1022,
    IDC_E_USER_NAME = 1095,
    IDC_E_SHORT_USER_NAME = 1096,
    IDC_E_ZHUNJU_FILE = 1257,
    IDC_E_JGGUIGE_FILE = 1258,
    IDC_E_LSGUIGE_FILE = 1259,
    IDC_BN_ZHUNJU_FILE = 1260,
    IDC_BN_JGGUIGE_FILE = 1261,
    IDC_BN_LSGUIGE_FILE = 1262,
    IDC_CHK_START_LOAD_DATA = 1017,
    IDC_CHK_START_CREATE_TA = 1018,
    IDC_RDO_DEFAULT_PARA = 1094,
    IDC_RDO_CONFIG_FILE = 1058,
    IDC_E_CONFIG_FILE = 1093,
    IDC_BN_CONFIG_FILE = 1092,
    IDC_LIST_PART_COLOR = 1285,
    IDC_CMB_COLOR = 1286,
    IDC_SLIDER_ROTATE = 1287,
    IDC_S_ROTATE_LABEL = 1290,
    IDC_BN_DEFAULT_COLORS = 1158,
    // Design page.
    IDC_E_HUOQU_GAP = 1086,
    IDC_E_JG_GAP = 1087,
    IDC_E_VERTEX_GAP = 1090,
    IDC_E_JOINT_PLANK_GAP = 1088,
    IDC_E_FOOTNAIL_SPACE = 1089,
    IDC_E_FOOTNAIL_HOLE_RANGE = 1092,
    IDC_E_MIN_PLANK_ANGLE = 1096,
    IDC_CHK_PROMPT_DESIGN_FACE = 1284,
    IDC_CHK_PROMPT_SINGLE_LS = 1271,
    IDC_E_PAD_M12 = 1091,
    IDC_E_PAD_M16 = 1093,
    IDC_E_PAD_M20 = 1094,
    IDC_E_PAD_M24 = 1095,
};

// The view filter buttons of the display page: 1085 to 1090 open the filters of the front, back,
// right, left, arbitrary-face and perspective views (the order of CSysPara's filters).
inline constexpr int kViewFilterFirstButton = 1085;

inline constexpr int kPartColorItems = kSysParaColors;
// The texts of the colour list, in the order of CSysPara's part colours.
extern const char* const kPartColorItemText[kPartColorItems];
// The default colour scheme "∧默认本色方案", also CSysPara's default part colours.
extern const int32_t kDefaultPartColors[kPartColorItems];

// The colour dialog (solid colours only): the starting colour in, the chosen one out on OK.
class CColorDialogRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CColorDialog";
    CColorDialogRecord() : CDialogRecord(kDialogName) {}
    int32_t color = 0;
};

// "常规" (template 107).
struct CGeneralPage {
    double maxJgLength = 7500;      // "最大塔材长度(mm):"
    uint32_t autoSaveMinutes = 0;   // "自动保存时间间隔:" (shown, never editable)
    CString userName;               // "用户名"
    CString shortUserName;          // "缩写"
    CString zhunJuFile;             // "角钢准距库文件:"
    CString jgGuiGeFile;            // "角钢规格库文件:"
    CString lsGuiGeFile;            // "螺栓规格库文件:"

    // "..." of the three library boxes (buttons 1260, 1261, 1262): a file dialog whose OK puts the
    // chosen path into the box. False for another button or a cancelled dialog.
    bool OnBrowseFile(int button);
};

// "启动" (template 110); not shown in client mode.
struct CStartUpPage {
    int32_t startLoadData = 0;  // "启动时加载数据文件"
    int32_t startCreateTa = 0;  // "启动时显示三维铁塔实体"
    int32_t cfgChoice = -1;     // 0 "采用默认值", 1 "加载配置文件"
    CString cfgFilePath;        // disabled box 1093

    // The radio button "加载配置文件", the path box and its button stay disabled: the user can go
    // from the configuration file back to the defaults, not the other way.
    static bool IsConfigFileChoiceEnabled() { return false; }
    // "..." (button 1092): the configuration file dialog "定位系统配置文件".
    bool OnBrowseConfigFile();
};

// "显示" (template 108).
struct CDisplayPage {
    int32_t colors[kPartColorItems] = {};
    int32_t colorsChanged = 0;    // set when one of the items 2 to 12 changed
    int curItem = 2;              // selected entry of list 1285
    CColorComboItems combo;       // entries of combo 1286
    int32_t rotateValue = 25;     // "塔高%dm", 1 to 100
    int32_t showLineNode = 1;     // "节点"
    int32_t showLineJg = 1;       // "角钢线"
    int32_t showSolidJg = 1;      // "角钢"
    int32_t showSolidPlank = 1;   // "连接板"
    int32_t showSolidJoint = 1;   // "接头"
    int32_t showSolidLs = 1;      // "螺栓"
    int32_t showLineInSolid = 0;  // "单线"

    // Chooses a colour with the colour dialog, starting from the given one; nullopt on Cancel.
    using ColorChooser = std::function<std::optional<int32_t>(int32_t start)>;

    // Page initialisation: the combo filled with the angle colour (item 2), item 2 selected.
    void OnInitPage();
    // A list item was selected: its colour is shown in the combo.
    void OnSelectItem(int item);
    // A combo entry was chosen: its colour is stored for the selected item; "...." runs the colour
    // dialog (the starting colour stays when it is cancelled). Without a chooser the colour dialog
    // runs through the dialog runner (CColorDialogRecord).
    void OnSelectComboEntry(int index, const ColorChooser& chooser = {});
    // Stores a colour for an item; items 2 to 12 set colorsChanged when the colour differs.
    void StoreColor(int item, int32_t color);
    // "∧默认本色方案": all colours to the default scheme, flag set, the selected item's colour shown.
    void OnDefaultScheme();
    // The text of label 1290.
    CString RotateLabel() const;
    // One reversed mapping for both directions: the slider's top end is the largest value.
    // Slider positions 1 to 100 count from the top, as the framework's vertical slider does.
    static int SliderPosFromValue(int value) { return 101 - value; }
    static int ValueFromSliderPos(int pos) { return 101 - pos; }
    // Buttons 1085 to 1090: the display filter dialog of one view; OK writes the five values to
    // the settings record at once. False for another button or Cancel.
    static bool OnViewFilterButton(int button, CSysPara& para);
};

// "设计" (template 109).
struct CDesignPage {
    int32_t huoQuGap = 0;             // "火曲线间隙(mm)"
    int32_t jgGap = 0;                // "角钢间隙(mm)"
    int32_t vertexGap = 0;            // "顶点间隙(mm)"
    int32_t jointPlankGap = 0;        // "接头与板间隙(mm)"
    int32_t footNailSpace = 0;        // "脚钉间距(mm)"
    double footNailHoleRange = 60.0;  // "脚钉代孔范围", 10 to 1000
    int32_t minPlankEdgeAngle = 60;   // "连接板邻边内角最小值:", 1 to 179
    int32_t promptPlankDesignFace = 0;  // "提示当前连接板设计面"
    int32_t promptSingleLsDesign = 0;   // "单螺栓设计前提示" (hidden)
    // "单螺栓垫板最小厚度值(mm)：" M12, M16, M20, M24, 0 to 10 each. Shown and validated; no
    // setting keeps them, so they start at these values every time.
    int16_t padThick[4] = {5, 7, 7, 9};

    // The range check of the page's data exchange: nullopt when every value is in range, else the
    // framework's validation message, with the control in *control.
    std::optional<CString> Validate(int* control = nullptr) const;
};

// The framework's validation messages of the pages' data exchange.
CString RangeMessage(double low, double high);
CString RangeMessage(int low, int high);
// kNotIntegerText and kNotNumberText come with the dialogs' data exchange.

// The sheet "系统设置": four pages, the start-up page only outside client mode.
class CSysSetSheetRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSysSetSheet";
    CSysSetSheetRecord() : CDialogRecord(kDialogName) {}

    CGeneralPage general;
    CStartUpPage startUp;
    CDisplayPage display;
    CDesignPage design;
    bool hasStartUpPage = true;
    // The settings record that the view filter buttons edit at once (OnViewFilterButton).
    CSysPara* filterTarget = &sys;

    // Captions of the pages in tab order: "常规", "启动", "显示", "设计" (without "启动" in client mode).
    std::vector<CString> PageCaptions() const;
};
