// "切角切肢": the cut leg and the cut angles of one end of an angle, typed directly.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

struct CJgPart;

class CCutJgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CCutJgDlg";
    CCutJgDlg() : CDialogRecord(kDialogName) {}
    double m_fXCutAngleL = 0; // "切角" X肢 "长度(L)"
    double m_fXCutAngleW = 0; // X肢 "宽度(W)"
    double m_fYCutAngleL = 0;
    double m_fYCutAngleW = 0;
    int32_t m_iCutWing = 0; // "切肢": 0 "无", 1 "X肢", 2 "Y肢"
    double m_fCutWingL = 0; // "长度(L)"
    double m_fCutWingH = 0; // "长度2(H)"
    double m_fCutWingW = 0; // "宽度(W)"
};

class CCutJgDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CCutJgDlg;
    explicit CCutJgDlgBehaviour(CCutJgDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CCutJgDlg& m_r;
};

// Opens the dialog on one end of the angle (0 start, 1 end); on OK writes back the cut-leg kind,
// its three values when a leg is cut, and the four cut-angle values, and marks the angle
// modified. True on OK.
bool EditJgEndCut(CJgPart& jg, int end);
