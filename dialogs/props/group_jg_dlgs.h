// The combined-angle dialogs: "组合角钢型式" (the form, filler plate thickness and part numbers of a
// new combined angle and of its mirror partners) and the sub-angle choice of a picked combined
// angle ("对角组合角钢", "T型组合角钢", "十字交叉组合角钢").
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

// "组合角钢型式" (dialog 238), made for one use by the combined-angle conversion.
class CGroupJgStyleDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CGroupJgStyleDlg";
    CGroupJgStyleDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iStyle = 0; // "组合型式": 0 "对角组合", 1 "T型组合", 2 "十字交叉"
    double m_fFillThick = 12.0; // "填板厚度:"
    // Part numbers of sub-angles 1 to 4 (index 0) and of their mirror partners about the X
    // (1), Y (2) and Z (3) axes; at most 8 bytes each.
    CString m_sPartNo[4][4];
    int32_t m_iSymmetry = 0; // set by the opener: 0 none, 1 Y, 2 X, 3 Z, 4 all three
};

class CGroupJgStyleDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CGroupJgStyleDlg;
    explicit CGroupJgStyleDlgBehaviour(CGroupJgStyleDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

    // The edit of part number `group` (0 own, 1 X, 2 Y, 3 Z) of sub-angle n (1 to 4).
    static std::string EditName(int group, int n);

private:
    void Enable(IDialogControls& c);
    CGroupJgStyleDlg& m_r;
};

// The sub-angle choice of a picked combined angle, one record for the three dialogs: "对角组合角钢"
// (CDiagGroupJgDlg, sub-angles 1 and 2), "T型组合角钢" (CTGroupJgDlg, 1 and 2) and
// "十字交叉组合角钢" (CCrossGroupJgDlg, 1 to 4). On OK m_iSonJg holds the choice; 0 keeps the
// combined angle itself.
class CGroupJgChoiceRecord : public CDialogRecord {
public:
    static constexpr const char* kDiagDialog = "CDiagGroupJgDlg";
    static constexpr const char* kTDialog = "CTGroupJgDlg";
    static constexpr const char* kCrossDialog = "CCrossGroupJgDlg";

    CGroupJgChoiceRecord(const char* dialogName = kDiagDialog, int32_t sonCount = 2, uint32_t groupHandle = 0)
        : CDialogRecord(dialogName)
        , m_nSonCount(sonCount)
        , m_hGroupJg(groupHandle)
    {
    }

    int32_t m_nSonCount; // 2 or 4: the sub-angles offered
    uint32_t m_hGroupJg; // the combined angle picked
    int32_t m_iSonJg = 0; // "当前操作角钢": 0 the combined angle, 1 to m_nSonCount a sub-angle
};

class CGroupJgChoiceBehaviour : public CDialogBehaviour {
public:
    using Record = CGroupJgChoiceRecord;
    explicit CGroupJgChoiceBehaviour(CGroupJgChoiceRecord& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override { DDX_Radio(dx, "m_iSonJg", m_r.m_iSonJg); }

private:
    CGroupJgChoiceRecord& m_r;
};
