// "角钢准距": the special gauges of an angle, g, g1, g2, g3 of the X leg and of the Y leg.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <cstdint>

class CJgZhunJuDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgZhunJuDlg";
    CJgZhunJuDlg() : CDialogRecord(kDialogName) {}
    int32_t m_gX[4] = {}; // "X肢" g, g1, g2, g3
    int32_t m_gY[4] = {}; // "Y肢" g, g1, g2, g3
};

class CJgZhunJuDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CJgZhunJuDlg;
    explicit CJgZhunJuDlgBehaviour(CJgZhunJuDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CJgZhunJuDlg& m_r;
};

// Opens the dialog on the two gauge sets; true with the edited sets on OK.
bool EditSpecialGauges(int32_t gX[4], int32_t gY[4]);
