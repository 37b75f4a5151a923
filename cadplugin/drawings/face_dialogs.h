// The dialogs of the face drawings: the current module ("设定当前绘制模型"), the current segment
// ("选择当前分段号"), the working-face normal ("输入工作面法线") and the face of a structure
// drawing ("选择当前绘制面"): records and behaviour on named controls.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <utility>
#include <vector>

class CActiveModuleDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CActiveModuleDlg";
    CActiveModuleDlgRecord() : CDialogRecord(kDialogName) {}
    std::vector<CString> entries; // the module numbers as "%d", in list order
    CString chosen;
    CString description;
    std::vector<std::pair<int32_t, CString>> modules; // number and description, in list order
    // The description of the first module whose number is the chosen text, else "非法模型号".
    CString DescriptionOf(const CString& entry) const;
};

class CActiveModuleDlg : public CDialogBehaviour {
public:
    using Record = CActiveModuleDlgRecord;
    explicit CActiveModuleDlg(Record& record) : m_r(record) {}
    void OnInitDialog(IDialogControls& controls) override;
    void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& controls) override;

private:
    void ReadChoice(IDialogControls& controls);
    Record& m_r;
};

class CSelSegIDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSelSegIDlg";
    CSelSegIDlgRecord() : CDialogRecord(kDialogName) {}
    std::vector<int32_t> segNos;
    int32_t count = 0;
    CString chosen;
    CString trailing = "个分段";
};

class CSelSegIDlg : public CDialogBehaviour {
public:
    using Record = CSelSegIDlgRecord;
    explicit CSelSegIDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& controls) override;

private:
    Record& m_r;
};

class CWorkFaceNormDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CWorkFaceNormDlg";
    CWorkFaceNormDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t defaultNorm = 1; // "默认展开面法线"
    f3dPoint norm { 0, 1, 0 };
};

// A typed normal must have a length and must not run along Z: a face seen along it would have no
// X axis.
class CWorkFaceNormDlg : public CDialogBehaviour {
public:
    using Record = CWorkFaceNormDlgRecord;
    explicit CWorkFaceNormDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& controls) override;
    void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event) override;
    bool OnOK(IDialogControls& controls) override;
    static bool UsableNormal(const f3dPoint& norm);

private:
    void EnableEdits(IDialogControls& controls);
    Record& m_r;
};

class CDrawFaceDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDrawFaceDlg";
    CDrawFaceDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t faceCode = 2; // 0 "正面", 1 "侧面", 2 "展开面"
};

class CDrawFaceDlg : public CDialogBehaviour {
public:
    using Record = CDrawFaceDlgRecord;
    explicit CDrawFaceDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};
