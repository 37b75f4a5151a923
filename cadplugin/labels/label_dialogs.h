// The dialogs of the label and dimension commands: the model and drawing dimension directions
// ("模型尺寸标注", "图面尺寸标注"), the similar-polygon settings ("相似形标注") and the symmetry of
// part labels ("前后对称方式").
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

#include <cstdint>

class CDimSpaceSizeDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDimSpaceSizeDlg";
    CDimSpaceSizeDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t direction = 0; // 0 "X轴方向", 1 "Y轴方向", 2 "延伸方向", 3 "Z轴方向"
};

class CDimSpaceSizeDlg : public CDialogBehaviour {
public:
    using Record = CDimSpaceSizeDlgRecord;
    explicit CDimSpaceSizeDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

class CDimMapSizeDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDimMapSizeDlg";
    CDimMapSizeDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t direction = 2; // 0 "X轴方向", 1 "Y轴方向", 2 "延伸方向"
    double scale = 100.0;  // "绘图比例:"
    int32_t decimals = 0;  // "小数精度:", 0 to 2
};

class CDimMapSizeDlg : public CDialogBehaviour {
public:
    using Record = CDimMapSizeDlgRecord;
    explicit CDimMapSizeDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

class CDimSimPolyDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CDimSimPolyDlg";
    CDimSimPolyDlgRecord() : CDialogRecord(kDialogName) {}
    UCS_STRU ucs {};          // the drawing coordinate system, edited by "绘图坐标系"
    int32_t bendFace = 0;     // "标注火曲面相似形"
    f3dPoint norm { 0, 0, 0 }; // "-V火曲面法线V-"
};

class CDimSimPolyDlg : public CDialogBehaviour {
public:
    using Record = CDimSimPolyDlgRecord;
    explicit CDimSimPolyDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event) override;
    // "绘图坐标系": the coordinate system dialog on a copy; OK takes the copy.
    void OnBnDrawUcs();
    // "粘贴": the normal from the point clipboard; what the read did not deliver is 0.
    void OnBnPasteNormal(IDialogControls& controls);

private:
    Record& m_r;
};

class CFrontBackSymDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFrontBackSymDlg";
    CFrontBackSymDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t symMode = 0;    // 0 "X轴对称", 1 "Y轴对称", 2 "无对称"
    int32_t drawLeader = 0; // "绘制引出线"
};

class CFrontBackSymDlg : public CDialogBehaviour {
public:
    using Record = CFrontBackSymDlgRecord;
    explicit CFrontBackSymDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};
