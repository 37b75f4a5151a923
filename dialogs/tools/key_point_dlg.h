// "关键点选择": the key point of an angle at a node by kind and offset mode, for one angle and node
// (CKeyPointDlg) and as two presets of the measuring step (CKeyPointPairDlg).
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

struct CJgPart;
struct CNode;

// Key point kinds and offset modes of the key point dialogs.
enum : int32_t {
    KEY_POINT_BER = 0, // "楞点"
    KEY_POINT_WING_X = 1, // "X肢心线点"
    KEY_POINT_WING_Y = 2, // "Y肢心线点"
};
enum : int32_t {
    KEY_OFFSET_PROJECT = 0, // "投影"
    KEY_OFFSET_FLAT_PUSH = 1, // "平推": the line meets the horizontal plane through the node
};

// The key point of angle jg at node by kind and offset mode (flat push through the node's
// horizontal plane). The origin for a missing angle or node.
f3dPoint JgKeyPoint(const CJgPart* jg, const CNode* node, int32_t kind, int32_t offsetMode);

// "关键点选择" (dialog 312): the angle and node given by the opener, the chosen kind and offset
// mode, and the key point shown read-only. The point is computed when the dialog opens and after
// every choice (CalKeyPoint); without both angle and node no value is shown.
class CKeyPointDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CKeyPointDlg";
    CKeyPointDlg() : CDialogRecord(kDialogName) {}
    CJgPart* m_pJg = nullptr;
    CNode* m_pNode = nullptr;
    int32_t m_iKeyPointType = KEY_POINT_BER; // "关键点:" "楞点", "X肢心线点", "Y肢心线点"
    int32_t m_iOffsetType = KEY_OFFSET_PROJECT; // "偏移方式:" "投影", "平推"
    double m_fPosX = 0.0;
    double m_fPosY = 0.0;
    double m_fPosZ = 0.0;

    // Recomputes X, Y and Z from the angle, node, kind and offset mode; false (values left as
    // they were) without an angle or a node.
    bool CalKeyPoint();
};

class CKeyPointDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CKeyPointDlg;
    explicit CKeyPointDlgBehaviour(CKeyPointDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    // A choice recomputes the point; "复制" writes it to the point clipboard.
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CKeyPointDlg& m_r;
};

// "关键点选择" (dialog 324): two key point kinds with their offset modes; only exchanges data.
class CKeyPointPairDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CKeyPointPairDlg";
    CKeyPointPairDlg() : CDialogRecord(kDialogName) {}
    int32_t m_iKeyPointType1 = KEY_POINT_BER; // "关键点1:"
    int32_t m_iOffsetType1 = KEY_OFFSET_PROJECT; // its "偏移方式:"
    int32_t m_iKeyPointType2 = KEY_POINT_BER; // "关键点2:"
    int32_t m_iOffsetType2 = KEY_OFFSET_PROJECT;
};

class CKeyPointPairDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CKeyPointPairDlg;
    explicit CKeyPointPairDlgBehaviour(CKeyPointPairDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;

private:
    CKeyPointPairDlg& m_r;
};
