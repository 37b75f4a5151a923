// The Cartesian/polar coordinate converter "直角坐标<-->极坐标" of the command PolarCsys: a point
// given by x and y or by angle and distance about a pole, turned into the other form.
#pragma once

#include "dialogs/dialog_behaviour.h"

class CPolarCsysDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CPolarCsysDlg";
    CPolarCsysDlgRecord() : CDialogRecord(kDialogName) {}
    double Alfa = 0.0; // α, degrees
    double Rho = 0.0; // ρ
    double PoleX = 0.0;
    double PoleY = 0.0;
    double X = 0.0;
    double Y = 0.0;
};

class CPolarCsysDlg : public CDialogBehaviour {
public:
    using Record = CPolarCsysDlgRecord;
    explicit CPolarCsysDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    // "->" (ToPolar): α and ρ of (x, y) about the pole, both 0 at the pole; "<-" (ToCartesian):
    // x and y of α and ρ.
    void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event) override;

private:
    Record& m_r;
};

// The plug-in's one converter, which shows its last values again.
CPolarCsysDlgRecord& PolarCsysDialog();
void ResetPolarCsysDialog();
// Command: shows the converter; its result is not used.
void PolarCsys();
