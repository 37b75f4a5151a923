// Records and rules of the part search, the display filter of a standard view and the node plate
// design options (plate kind, shared-plate bolts, step-bolt spacing).
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <optional>

// "显示条件设置" (dialog 143): the three layer-letter filters of one view as check boxes, the
// show-nodes-in-single-line flag and the show-hidden-angles flag shared by all views.
class CDisplayFilterRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDisplayFilterDlg";
    static constexpr int kChecks = 16;
    CDisplayFilterRecord() : CDialogRecord(kDialogName) {}
    CString filter1; // position letters T, S, L
    CString filter2; // member letters Z, X, H, B and P
    CString filter3; // face letters 1 to 4, Q, H, Z, Y, T
    int32_t showLineNode = 0; // "单线图显示节点"
    int32_t showHiddenJg = 1; // "隐含角钢"
    // "铁塔头部", "铁塔身部", "铁塔腿部", "主材", "斜材", "横材", "辅助材", "第一象限" to "第四象限",
    // "任意面", "铁塔前面", "铁塔后面", "铁塔左面", "铁塔右面"
    int32_t m_check[kChecks] = {};

    // The check's caption, and the filter (0 to 2) and letter it stands for.
    static const char* CheckText(int check);
    static int CheckFilter(int check);
    static char CheckLetter(int check);
    // Opening: every known letter of the three texts sets its check; 'P' sets the node flag.
    void InitChecks();
    // OK: the three texts rebuilt from the checks (each letter put in front, so the texts list the
    // letters in the reverse of the check order).
    void ReadChecks();
};

// "搜索" (dialog 181): a handle typed in hexadecimal or decimal, the two edits following each
// other. The result is the handle text "0X%X" (or what was typed) for GetHandle.
class CSearchPartDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSearchPartDlg";
    CSearchPartDlgRecord() : CDialogRecord(kDialogName) {}
    CString handleText;
    int32_t showProperties = 1; // "显示查到的构件的属性", hidden: the found part's properties open
    // The two edits of the window: "16进制: 0X" and "十进制:".
    CString m_sHexText;
    CString m_sDecText;
    // The handle typed: "0X"/"0x" or a hexadecimal letter makes it hexadecimal, plain digits are
    // decimal; nullopt when the text holds no number.
    std::optional<uint32_t> GetHandle() const;
    // The hexadecimal edit changed: the decimal one follows (a text without digits changes
    // nothing); and the other way round.
    void OnHexChanged();
    void OnDecChanged();
};

// "共享板基准角钢设计" (dialog 194): bolts on the datum angle of a shared plate.
class CSharePlateJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSharePlateJgDlg";
    CSharePlateJgDlg() : CDialogRecord(kDialogName) {}
    uint32_t m_nLsNum = 0;      // "个数:"
    uint32_t m_nLsSpace = 0;    // "间距:"
    double m_fEndSpace = 0;     // "螺栓端距:"
    CString m_sLsGuiGe = "20";  // "规格: M"
    // A diameter chosen or typed: spacing and end distance from its row of the spacing table;
    // false (nothing changed) when there is no row.
    bool OnDiameterChanged();
};

// "脚钉间距" (dialog 151): step bolts on one main angle.
class CStepBoltSpaceDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CStepBoltSpaceDlg";
    CStepBoltSpaceDlg() : CDialogRecord(kDialogName) {}
    int32_t m_nSpace = 450; // "脚钉间距(mm)" 200 to 2000
    CString m_sRemainLen;
    CString m_sCurJg;
    CString m_sTotalLen;
    CString m_sGuiGe = "6.8M20X200"; // "脚钉规格"
    int32_t m_bAlternate = 1;        // "交替布置"
    int32_t m_iWing = 0;             // "脚钉位置": 0 "X肢", 1 "Y肢"
    int32_t m_iGaugeLine = 0;        // "所在准距:" g, g1, g2, g3, "自定义"
    int32_t m_nGauge = 0;
    int32_t m_nWingWide = 0;
    int32_t m_xGauge[4] = {};
    int32_t m_yGauge[4] = {};
    int32_t m_bOwnGauge = 0;
    bool m_bGaugeEditable = false;

    void SetJgInfo(uint32_t handle, int remainLength, int totalLength);
    // The gauge update of the opening and of a gauge line chosen.
    void UpdateGauge();
};
