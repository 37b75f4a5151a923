// The dialogs of an angle's connecting end: its bolt parameters ("角钢连接端参数设定"), its oddment
// with the list of its bolt positions ("角钢正负头及螺栓设计"), the angle-end bolt layout ("布置角钢端
// 螺栓") and the filler plates of a combined angle (resource 258). Each is built afresh by its caller,
// filled, run, and read back after OK.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>
#include <vector>

// One bolt position of an angle end: a row of the bolt list ("规格", "定位方式", "纵向位置/基准心距",
// "横向位置/射线心距", "通过厚度", "深度偏移", "交叉线角钢", "射线号", "基准螺栓").
struct LsPosItem {
    char size[16] = {}; // "%sM%dX%.0f" of grade, diameter and length, e.g. "6.8M20X200"; 15 characters
    int32_t posMode = 0; // 0 "孔距定位", 1 "心线交点", 2 "相对螺栓"
    double lenPos = 0; // along the member, or the datum gauge for mode 1
    double wingPos = 0; // across the member (gauge), or the ray gauge for mode 1
    double gripThick = 0; // through-thickness
    double depthOffset = 0; // offset of the bolt base along its normal
    uint32_t crossJgHandle = 0; // angle whose gauge line crosses this one (mode 1)
    int32_t rayNo = 0; // ray number written into the bolt reference
    int32_t datumLsFlag = 0; // 1: the bolt on the base point that end-connected angles share
};

// The text of a positioning mode and back: "孔距定位" 0, "心线交点" 1, anything else 2 ("相对螺栓").
const char* LsPosModeText(int mode);
int LsPosModeOfText(const CString& text);

// The diameters of the bolt-size combos.
const std::vector<CString>& BoltDiameterItems();
// The outer hole gap of a diameter: 15 up to M12, 20 up to M16, 25 up to M20, else 30.
int OuterHoleGapOf(int diameter);

// "角钢连接端参数设定".
class CJgEndParaDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgEndParaDlg";
    CJgEndParaDlg() : CDialogRecord(kDialogName) {}
    CString m_sJgGuiGe; // "规格:"
    CString m_sLsDiameter; // "螺栓规格: M"
    int32_t m_iLsRows = 0; // "螺栓排数:" "0.单排", "1.双排"
    int32_t m_bSymmetric = 0; // "基点两侧对称布孔"
    int32_t m_bFirstLsOnBase = 0; // "首螺栓放于基准点"
    int32_t m_nLsCount = 0; // "螺栓个数:"
    int32_t m_nLsSpace = 0; // "螺栓间距:"
    int32_t m_nEndSpace = 0; // "螺栓端距:"
    int32_t m_iArrange = 0; // "螺栓排列方式:"
    int32_t m_nG = 0; // "多排螺栓准距" g (read-only), g1, g2
    int32_t m_nG1 = 0;
    int32_t m_nG2 = 0;
    int32_t m_nOuterHoleGap = 0; // "外孔间隙:"
    double m_fBerOffset = 0; // "当前连接端楞点垂直方向偏移量："
    int32_t m_bDoubleRowAllowed = 1;
    int32_t m_bOuterGapA = 0;
    int32_t m_bOuterGapB = 0; // also marks a fixed layout (cross plates)
};

class CJgEndParaDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJgEndParaDlg;
    explicit CJgEndParaDlgBehaviour(CJgEndParaDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CJgEndParaDlg& m_r;
};

// "角钢正负头及螺栓设计".
class CJgOddLsDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgOddLsDlg";
    CJgOddLsDlg() : CDialogRecord(kDialogName) {}
    CString m_sJgGuiGe; // "角钢规格:"
    int32_t m_nG = 0; // read-only gauges
    int32_t m_nG1 = 0;
    int32_t m_nG2 = 0;
    std::vector<LsPosItem> m_lsList; // the bolt positions, rows of the list
    double m_fOddment = 0; // "角钢正负头值:"
    CString m_sWingOddment; // the suggested oddment beside it
    int32_t m_bAutoCorrect = 0; // "自动校正正负头"
    int32_t m_nBerSideWidth = 30; // "楞线侧宽度:"
    int32_t m_nWingSideWidth = 30; // "肢边侧宽度:"
    int32_t m_bStdProfile = 0; // "标准轮廓"
    int32_t m_nStdWidth = 30;
    int32_t m_bWidthsLocked = 0;
    int32_t m_bOddmentEditable = 1;
    int32_t m_bRayHandleAllowed = 0;
};

class CJgOddLsDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJgOddLsDlg;
    explicit CJgOddLsDlgBehaviour(CJgOddLsDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // OK: the record list rebuilt from the rows in display order, then the other controls read.
    bool OnOK(IDialogControls& c) override;
    // The Delete key on a row: the row leaves the list (the records follow on OK).
    void DeleteRow(IDialogControls& c, int row);
    // F3 or a double click on a row: the row editor "修改角钢连接螺栓" opened on the row's size,
    // positioning mode, two positions and ray angle handle, which are written back after OK.
    void EditRow(IDialogControls& c, int row);

private:
    CJgOddLsDlg& m_r;
};

// "布置角钢端螺栓".
class CLayJgEndLsDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLayJgEndLsDlg";
    CLayJgEndLsDlg() : CDialogRecord(kDialogName) {}
    CString m_sJgGuiGe; // "角钢规格:"
    CString m_sLsDiameter; // "螺栓规格: M"
    int32_t m_iLsRows = 0; // "螺栓排数:"
    int32_t m_nLsCount = 0;
    int32_t m_nLsSpace = 0;
    int32_t m_nEndSpace = 0;
    int32_t m_iArrange = 0;
    int32_t m_nG = 0;
    int32_t m_nG1 = 0;
    int32_t m_nG2 = 0;
    int32_t m_iEnd = 0; // "始端", "终端", "中间"
    double m_fBerOffset = 0;
};

class CLayJgEndLsDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLayJgEndLsDlg;
    explicit CLayJgEndLsDlgBehaviour(CLayJgEndLsDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CLayJgEndLsDlg& m_r;
};

// Resource 258: the filler plates between the sub-angles of a combined angle.
class CFillPlankLayoutDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFillPlankLayoutDlg";
    CFillPlankLayoutDlg() : CDialogRecord(kDialogName) {}
    CString m_sLsDiameter = "16"; // "螺栓规格:M", at most 2 characters
    int32_t m_iLsRows = 0; // "单排", "双排"
    int32_t m_nLsPerWing = 2; // "单肢螺栓数:"
    int32_t m_nPlankCount = 2; // "填板数量:", 0 to 10000
    double m_fStartOffset = 0; // "始端偏移值:"
    double m_fEndOffset = 0; // "末端偏移值:"
    int32_t m_iDatumArrange = 0; // "基准螺栓排列方式"
    int32_t m_iFirstWing = 0; // "首板布置肢": "X肢", "Y肢"
    int32_t m_bAlternate = 0; // "交替"
    int32_t m_bSingleWingGroup = 0; // set by the caller
};

class CFillPlankLayoutDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CFillPlankLayoutDlg;
    explicit CFillPlankLayoutDlgBehaviour(CFillPlankLayoutDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CFillPlankLayoutDlg& m_r;
};
