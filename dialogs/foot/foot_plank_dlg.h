// The foot-plate design dialog "底脚板设计" and its parameter dialog "底脚板参数设定": the record of
// one pick step's foot (kept for the whole run, so the next foot of that step starts from what
// the last one left), its anchor holes and rib plates, the plan-view preview in foot millimetres
// with its pan, zoom and pick, and the shoe-face operations that place ribs against the shoe
// plates. The design itself (design/foot) reads this record after an OK.
#pragma once

#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/tolerances.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

#include <cstdint>
#include <functional>
#include <vector>

struct CFootPlank;
struct CJgPart;
struct CPlankPart;

// One anchor-bolt hole of the base plate.
struct ANCHOR_LS_STRU {
    int32_t lsD = 0; // bolt diameter (M size)
    double holeD = 0; // hole diameter
    f3dPoint pos; // centre in the foot system, z 0
};

// One rib plate.
struct RIB_PLANK_STRU {
    char cMaterial = 'S';
    f2dPoint start; // in the foot system
    int32_t iDirection = 0; // 0 along the foot X axis, 1 along its Y axis
    int32_t nThick = 0;
    int32_t nHeight = 0; // > 0 above the base plate, otherwise below it
    char sPartNo[16] = {};
    int32_t nA = 0; // "A'": height of the outer end
    int32_t nB = 0; // "B'": flat top next to the shoe plate
};

// What the plate body works out for one base angle (foot system unless said).
struct FOOT_JG_STRU {
    int32_t nC = 0;
    int32_t iUpLsLayout = 0;
    int32_t iDownLsLayout = 0;
    uint8_t bUpper = 1;
    double fWingWide = 0;
    double fWingThick = 0;
    f3dPoint ptWrapArr[6];
    f3dPoint ptBaseArr[4];
    f3dPoint ptOrigin; // world; the lower angle's is one base thickness further
    f3dPoint normX; // directions in which the legs extend from the ridge (world)
    f3dPoint normY;
    f3dPoint lenVec; // unit axis towards the foot node (world)
};

// The preview drawing in foot millimetres. Pen style 1 = dashed; state non-zero = selected.
struct CDrawBuffer {
    std::vector<f3dLine> lines;
    struct Rect {
        f3dPoint topLeft;
        f3dPoint bottomRight;
        int32_t state = 0;
    };
    std::vector<Rect> rects;
    struct Circle {
        f3dPoint centre;
        double radius = 0;
        int32_t state = 0;
    };
    std::vector<Circle> circles;
    void Empty()
    {
        lines.clear();
        rects.clear();
        circles.clear();
    }
};

// What the preview paints with: the toolkit side implements it (QPainter in the form's widget).
class IFootPreviewPainter {
public:
    virtual ~IFootPreviewPainter() = default;
    // pen: 0 solid blue, 1 dashed black, 2 dashed green (selected), 3 dash-dot red (axes).
    virtual void Line(int x1, int y1, int x2, int y2, int pen) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom, int pen) = 0;
    virtual void Text(int x, int y, const CString& text) = 0;
};

struct FootPreviewRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// 1 when both ends lie beyond one and the same side of the rectangle.
int IsLineOutOfRect(double x1, double y1, double x2, double y2, const FootPreviewRect& rc);
// Slides the ends that lie outside onto the sides (left/right first, then top/bottom).
void ClipLineToRect(double& x1, double& y1, double& x2, double& y2, const FootPreviewRect& rc);

// "底脚板参数设定" (resource 299).
class CFootPlankParaDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFootPlankParaDlg";
    CFootPlankParaDlg() : CDialogRecord(kDialogName) {}
    CFootPlank* m_pFoot = nullptr;
    int32_t m_bTwoBaseJg = 0;
    int32_t m_nA = 30;
    int32_t m_nB = 30;
    int32_t m_nUpC = 25;
    int32_t m_nDownC = 25;
    int32_t m_nBaseThick = 30;
    int32_t m_nBaseWidth = 580;
    int32_t m_iJgShoeLink = 0; // 0 "螺栓", 1 "焊接"
    int32_t m_iCutShoeAxis = 0; // 0 "X轴", 1 "Y轴"
    int32_t m_nBaseLsSpace = 170;
    int32_t m_bWeldJgToBase = 0;
    CString m_sBasePartNo;
    // Edits in this order: upper X back, X front, Y back, Y front; lower likewise.
    CString m_sShoeNo[8];
    int32_t m_iUpLsLayout = 0;
    int32_t m_iDownLsLayout = 0;
    int32_t m_nUpShoeThick = 0;
    int32_t m_nDownShoeThick = 0;
    int32_t m_iBaseMaterial = 1; // "Q235", "Q345"
    int32_t m_iShoeMaterial = 1;
};

class CFootPlankParaDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CFootPlankParaDlg;
    explicit CFootPlankParaDlgBehaviour(CFootPlankParaDlg& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;
    // A bolted shoe plate whose thickness no bolt of the library passes with the base angle's
    // legs is refused, naming the thickness and the range that fits.
    bool OnOK(IDialogControls& c) override;

private:
    void UpdateEnabling(IDialogControls& c);
    CFootPlankParaDlg& m_r;
};

// "底脚板设计" (resource 298): one object per pick step, kept for the whole run.
class CFootPlankDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CFootPlankDlg";
    CFootPlankDlg() : CDialogRecord(kDialogName) {}

    int32_t m_nA = 30;
    int32_t m_nB = 30;
    int32_t m_nUpC = 25;
    int32_t m_nDownC = 25;
    int32_t m_nBaseLsSpace = 170;
    int32_t m_nBaseThick = 30;
    int32_t m_nBaseWidth = 580;
    int32_t m_iCutShoeAxis = 0;
    int32_t m_nUpShoeThick = 0;
    int32_t m_nDownShoeThick = 0;
    int32_t m_iUpLsLayout = 0;
    int32_t m_iDownLsLayout = 0;
    int32_t m_iJgShoeLink = 0;
    char m_cBaseMaterial = 0;
    char m_cShoeMaterial = 0;
    int32_t m_bWeldJgToBase = 0;
    char m_sBasePartNo[16] = {};
    // upper X-front, upper Y-front, upper X-back, upper Y-back, then the lower four
    char m_sShoePartNo[8][16] = {};
    int32_t m_iOperMode = 3; // 0 平移, 1 缩放, 2 捕捉, 3 空闲
    UCS_STRU m_ucsPreview; // origin in pixels of the preview widget
    FootPreviewRect m_rcPreview;
    CDrawBuffer m_drawBuf;
    std::vector<RIB_PLANK_STRU> m_listRibPlank;
    std::vector<ANCHOR_LS_STRU> m_listAnchorLs;
    int m_ptLastX = 0, m_ptLastY = 0;
    int m_ptCurX = 0, m_ptCurY = 0;
    int32_t m_nOperType = 1000; // 0 pan, 2 zoom, 4 pick, 1000 none
    int32_t m_nPickType = 0; // 2 rib, 4 anchor hole
    double m_fScale = 0.45; // pixels per millimetre
    double m_fScaleAtDown = 0.45;
    int32_t m_nCursor = 1004; // cursor resource of the current operation
    CFootPlank* m_pFoot = nullptr;
    int32_t m_bLButtonDown = 0;
    FOOT_JG_STRU m_curJg;
    CPlankPart* m_pUpShoePlank[4] = {};
    CPlankPart* m_pDownShoePlank[4] = {};
    // The shoe-plate bolts made by the last design; the ray-angle end bolts that follow.
    std::vector<uint32_t> m_createdBolts;

    // The smallest scale a zoom drag leaves (pixels per millimetre).
    static constexpr double kMinScale = 0.01;

    // Everything the opening does before the window shows: the foot's coordinate system, the
    // shoe thicknesses still 0 from the base angles' legs, the parameter dialog once, the preview.
    void PrepareOpening();
    // "参数设定": the parameter dialog with the members; OK takes them back.
    void OnSetPara();
    // "添加底脚螺栓" and "添加肋板".
    void OnAddAnchorLs();
    void OnAddRibPlank();
    // "修改螺栓" / "修改肋板": the preview picks the hole or rib to change.
    void OnModifyAnchorLs();
    void OnModifyRibPlank();
    void ModifyAnchorLs(ANCHOR_LS_STRU& ls);
    void ModifyRibPlank(RIB_PLANK_STRU& rib);
    // "清除设计结果": holes and ribs emptied (the model is not touched).
    void OnClearDesign();

    // The preview.
    void RebuildPreview();
    void Paint(IFootPreviewPainter& painter) const;
    // Frame of the preview (client pixels): origin at its centre.
    void SetPreviewFrame(const FootPreviewRect& rc);
    // Mouse in the preview (client pixels); true when the preview must be repainted.
    void UpdateOperType();
    bool OnLButtonDown(int x, int y);
    bool OnMouseMove(int x, int y);
    bool OnLButtonUp(int x, int y);
    void OnRButtonDown();
    // Pixel to foot millimetres and back.
    f3dPoint PixelToFoot(int x, int y) const;
    void FootToPixel(const f3dPoint& p, double& x, double& y) const;

    // Shoe faces (world): point and unit normal of the first or second face of the shoe plate
    // in the foot's XZ plane (X) or YZ plane (Y), at the upper (1) or lower (0) base angle. False
    // when the foot or the angle is missing.
    bool GetXShoeFace(f3dPoint& pt, f3dPoint& norm, int upper) const;
    bool GetYShoeFace(f3dPoint& pt, f3dPoint& norm, int upper) const;
    bool GetXShoeBackFace(f3dPoint& pt, f3dPoint& norm, int upper) const;
    bool GetYShoeBackFace(f3dPoint& pt, f3dPoint& norm, int upper) const;
    // The rib's end on its shoe plate (foot system) and whether the second face was taken.
    bool RibEnd(const RIB_PLANK_STRU& rib, const f3dPoint& start, f3dPoint& end, bool& reversed, bool fallback = true) const;

private:
    bool ShoeFace(f3dPoint& pt, f3dPoint& norm, int upper, bool xFace, bool back) const;
    void AppendRibFootprint(const RIB_PLANK_STRU& rib);
    void AppendHoleCircle(const ANCHOR_LS_STRU& ls, double holeD);
};

// The angle of a foot by handle (angle list, then combined angles as their first sub-angle's
// owner); the direction from its end at the node outwards and whether that end is its start.
CJgPart* FootBaseJg(uint32_t handle);
bool FootJgDirection(CJgPart* jg, uint32_t nodeHandle, f3dPoint& outward, bool& startAtNode);

class CFootPlankDlgBehaviour : public CDialogBehaviour {
public:
    using Record = CFootPlankDlg;
    explicit CFootPlankDlgBehaviour(CFootPlankDlg& record);
    ~CFootPlankDlgBehaviour() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog(IDialogControls& c) override;
    void OnControl(IDialogControls& c, const std::string& name, ControlEvent event) override;

private:
    CFootPlankDlg& m_r;
    IDialogControls* m_controls = nullptr;
};

// The foot-plate dialog whose preview is on screen, for the preview widget of its form: the
// record, and the refresh of the operation radios after a right click. Null when none is open.
struct FootPreviewHost {
    CFootPlankDlg* dlg = nullptr;
    std::function<void()> readControls; // the operation radios into the record
    std::function<void()> refreshControls; // the record into the operation radios
    std::function<void()> repaint; // set by the widget
};
FootPreviewHost& CurrentFootPreview();
