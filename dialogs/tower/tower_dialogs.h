// Records and rules of the dialogs about the tower as a whole: File New's tower body, the tower and
// model properties, the active leg, group layer letters, numbering rules, picture size and the
// collision-check choices.
#pragma once

#include "model/document/vekdoc_dialogs.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

// ---- File New -----------------------------------------------------------------------------------
// CNewTowerDlg: "变坡高" and "变坡宽" take input only for the sloped body.
bool NewTowerSlopeEditsEnabled(const CNewTowerDlg& dlg);
// The preview picture of the body type: 170 straight, 169 sloped.
int NewTowerPreviewBitmap(const CNewTowerDlg& dlg);

// The texts of one row of the tower-body table: the vertical coordinate, the front and the side
// opening, each "%.f".
struct TOWER_BODY_ROW_TEXT {
    CString z;
    CString front;
    CString side;
};
TOWER_BODY_ROW_TEXT TowerBodyRowText(const TOWER_BODY_ROW& row);

// "开口尺寸" (212): one row of the tower-body table. Openings 0 to 100000.
class COpenSizeDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "COpenSizeDlg";
    COpenSizeDlg() : CDialogRecord(kDialogName) {}
    double m_fFrontOpening = 0; // "正面开口(mm)"
    double m_fSideOpening = 0;  // "侧面开口(mm)"
    double m_fZ = 0;            // "垂直高度(mm)"
};

// ---- model properties and active leg -----------------------------------------------------------
// "模型属性" (dialog 144): the module's name, body number and four leg words.
class CModelPropDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CModelPropDlg";
    static constexpr int kMaxNameBytes = 49;
    CModelPropDlg() : CDialogRecord(kDialogName) {}
    uint32_t m_legSets[4] = { 1, 1, 1, 1 };
    int32_t m_nBodyNo = 1;   // "主体接腿号：" 1 to 32
    CString m_sLegNoText[4]; // read-only, the words as leg numbers
    CString m_sName;         // "模型名称："

    // Opening: each quadrant's text from its word.
    void InitLegTexts();
    // The material-number dialog of a quadrant's button (0 to 3) ended with OK: the first
    // quadrant's button sets all four words, the others their own; the texts follow.
    void SetQuadLegWord(int quad, uint32_t word);
};

// "设定当前象限接腿" (dialog 150): the leg names of one quadrant and the chosen one.
class CActiveLegDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CActiveLegDlg";
    CActiveLegDlg() : CDialogRecord(kDialogName) {}
    std::vector<CString> m_legNos;
    CString m_sChosen;
    CString m_sNote = "当前工作区只显示被激活接腿所对应的腿部塔材。";

    // The list row selected when the dialog opens: the name equal to the chosen one, letter
    // case aside; -1 for none.
    int InitialSelection() const;
};

// ---- layer letters ------------------------------------------------------------------------------
// "成组修改图层名" (dialog 227): the three layer letters and one "启用" switch per letter.
class CLayerNameDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLayerNameDlg";
    CLayerNameDlg() : CDialogRecord(kDialogName) {}
    char m_letters[3] = { 'S', 'X', 'Q' };
    int32_t m_enabled[3] = { 0, 0, 0 };
    int32_t m_iLetter[3] = { 0, 0, 0 }; // the combo indices

    // The letters each combo lists, in order.
    static const char* ComboLetters(int combo);
    // Opening: each combo's index from its letter (upper-cased; an unknown letter gives 0).
    void InitCombos();
    // OK: the three letters from the combo indices, whatever the switches.
    void ReadCombos();
};

// ---- numbering rules ----------------------------------------------------------------------------
struct PART_NO_RULE {
    int32_t used = 1;
    int32_t type = 0;
    int32_t order = 0;
};

// "构件编号规则" (dialog 239): order and use of the four numbering rules.
class CPartNoRuleDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CPartNoRuleDlg";
    CPartNoRuleDlg();
    PART_NO_RULE m_rules[4];
    int32_t m_bAnglesFirst = 0; // "角钢优先"

    static const char* RuleText(int type);
    // One row of the list: the rule's type (its item data) and its check.
    struct Row {
        int32_t type;
        bool checked;
    };
    // Opening: for each position the first rule of that order, checked; unclaimed positions give
    // no row.
    std::vector<Row> InitialRows() const;
    // The move buttons on the rows; each returns the new selection (-1 none). A moved row comes
    // back checked.
    static int MoveTop(std::vector<Row>& rows, int sel);
    static int MoveUp(std::vector<Row>& rows, int sel);
    static int MoveDown(std::vector<Row>& rows, int sel);
    static int MoveBottom(std::vector<Row>& rows, int sel);
    // OK: rule i from row i (type other than 0, 1, 2 becomes 3; order i).
    void ReadRows(const std::vector<Row>& rows);
};

// ---- picture size and collision check -----------------------------------------------------------
// "定义图片大小" (dialog 282) of the bitmap export: width and height in pixels.
class CBmpSizeRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CBmpSizeDlg";
    CBmpSizeRecord(int32_t width = 0, int32_t height = 0)
        : CDialogRecord(kDialogName)
        , m_nWidth(width)
        , m_nHeight(height)
    {
    }
    int32_t m_nWidth;  // "图片宽:"
    int32_t m_nHeight; // "图片高:"
};

// "实体碰撞检测" (dialog 331): which kinds of collision to check.
class CSolidCollideDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSolidCollideDlg";
    CSolidCollideDlg() : CDialogRecord(kDialogName) {}
    // "角钢—角钢碰撞", "角钢—连板碰撞", "角钢—螺栓碰撞", "连板—连板碰撞", "连板—螺栓碰撞", "螺栓—螺栓碰撞"
    int32_t m_bCheck[6] = {};
};
