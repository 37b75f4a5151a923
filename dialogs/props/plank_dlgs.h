// The small plate dialogs of the part editor and the foot plate designer: an outline line
// "线属性", a new outline vertex "定义轮廓点", the pad and filler plates "添加垫板" and "添加填板",
// an anchor bolt hole "添加螺栓孔" and a rib plate "添加肋板". Their openers fill and read them.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

// "线属性" (resource 168).
class CLinePropDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLinePropDlg";
    CLinePropDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iLineType = 0; // set by the opener: 0 a plain outline line, 2 a bend line
    f3dPoint m_start; // "始点"
    f3dPoint m_end; // "终点"
    double m_fLength = 0; // "总长:"
    CString m_sLineType = "普通轮廓线"; // beside "线型:"
    int32_t m_nHuoQuR = 0; // "火曲半径:"
};

class CLinePropDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CLinePropDlg;
    explicit CLinePropDlgBehaviour(CLinePropDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CLinePropDlg& m_r;
};

// "定义轮廓点" (resource 326): where a new vertex goes on the picked edge.
class CProfileVertexDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CProfileVertexDlg";
    CProfileVertexDlg() : CDialogRecord(kDialogName) {}
    f2dLine m_line; // the picked edge, in the editor's coordinates
    int32_t m_iType = 0; // "类型:" 0 "指定坐标", 1 "指定 X值", 2 "指定 Y值"
    double m_fX = 0;
    double m_fY = 0;
};

class CProfileVertexDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CProfileVertexDlg;
    explicit CProfileVertexDlgBehaviour(CProfileVertexDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // The chosen placement once more, then the values read.
    bool OnOK(IDialogControls& c) override;

private:
    // The other coordinate from the edge for "指定 X值" or "指定 Y值"; false for "指定坐标".
    bool Place();
    CProfileVertexDlg& m_r;
};

// "添加垫板" (resource 281).
class CAddPadPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAddPadPlankDlg";
    CAddPadPlankDlg() : CDialogRecord(kDialogName) {}
    int32_t m_nThick = 0; // "垫 板 厚:"
    CString m_sPartNo; // "垫板编号:", at most 10 bytes
};

class CAddPadPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAddPadPlankDlg;
    explicit CAddPadPlankDlgBehaviour(CAddPadPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CAddPadPlankDlg& m_r;
};

// "添加填板" (resource 319).
class CAddFillPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAddFillPlankDlg";
    CAddFillPlankDlg() : CDialogRecord(kDialogName) {}
    f3dPoint m_base; // "基点X:", "基点Y:", "基点Z:"
    int32_t m_iDirection = 0; // "方向": 0 "平放", 1 "竖放"
    CString m_sPartNo; // "构件编号:", at most 8 bytes
    double m_fWidth = 0; // "宽度:"
    double m_fHeight = 0; // "高度:"
    double m_fThick = 0; // "厚度:"
};

class CAddFillPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAddFillPlankDlg;
    explicit CAddFillPlankDlgBehaviour(CAddFillPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    CAddFillPlankDlg& m_r;
};

// "添加螺栓孔" (resource 300), captioned "修改底脚螺栓" by the modify command.
class CAddBoltHoleDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAddBoltHoleDlg";
    CAddBoltHoleDlg() : CDialogRecord(kDialogName) {}
    CString m_sCaption = "添加螺栓孔";
    int32_t m_bSymEditable = 1; // "对称指数:" may be typed
    int32_t m_nSymIndex = 4; // "对称指数:"
    CString m_sDiameter = "20"; // "螺栓规格 M"
    double m_fHoleD = 0; // "孔径 :"
    double m_fX = 0; // "X坐标:"
    double m_fY = 0; // "Y坐标:"
    int32_t m_nSpacing = 0; // the default spacing of the picked diameter
};

class CAddBoltHoleDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAddBoltHoleDlg;
    explicit CAddBoltHoleDlgBehaviour(CAddBoltHoleDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    // A picked diameter sets the hole and X = Y = the default spacing; a text of more than three
    // characters is refused with "不合理的螺栓规格!".
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CAddBoltHoleDlg& m_r;
};

// The hole diameter and default spacing of an anchor bolt diameter; false for a diameter the
// table lacks.
bool AnchorBoltHole(int diameter, double& hole, int32_t& spacing);

// "添加肋板" (resource 302), captioned "修改肋板" by the modify command.
class CAddRibPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAddRibPlankDlg";
    CAddRibPlankDlg() : CDialogRecord(kDialogName) {}
    CString m_sCaption = "添加肋板";
    int32_t m_nStartX = 0; // "起点X:"
    int32_t m_nStartY = 0; // "起点Y:"
    int32_t m_iDirection = 0; // "方向": 0 "底座X轴向", 1 "底座Y轴向"
    int32_t m_nThick = 16; // "厚度:"
    int32_t m_iMaterial = 0; // "材质:" "Q235", "Q345"
    int32_t m_nHeight = 100; // "高度:"
    CString m_sPartNo; // "构件编号:", at most 6 bytes
    int32_t m_nA = 20; // "A':" the short edge at the base, outer side
    int32_t m_nB = 20; // "B':" the top edge
};

class CAddRibPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CAddRibPlankDlg;
    explicit CAddRibPlankDlgBehaviour(CAddRibPlankDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CAddRibPlankDlg& m_r;
};
