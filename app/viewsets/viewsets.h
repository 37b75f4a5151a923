// View sets: the five standard views, spread faces, the work plane and the handle-list and view-file
// commands, over a small host interface that the main view implements.
#pragma once

#include "dialogs/geom/ucs_dialogs.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class CTower;
class CSysPara;
struct CJgPart;
struct CNode;
struct CPart;

// View types of the main view: 0 perspective, 1 front, 2 back, 3 left, 4 right, 5 any other face.
enum : int32_t {
    VIEW_TYPE_PERSPECTIVE = 0,
    VIEW_TYPE_FRONT = 1,
    VIEW_TYPE_BACK = 2,
    VIEW_TYPE_LEFT = 3,
    VIEW_TYPE_RIGHT = 4,
    VIEW_TYPE_ANY_FACE = 5,
};

// What the view-set commands ask of the main view and its display server (CVekView and
// IDrawEntities, IDrawSetup, IDrawPick, IDrawOperate). The view implements it.
class IViewSetHost {
public:
    virtual ~IViewSetHost() = default;
    virtual int32_t GetViewType() const = 0;
    virtual void SetViewType(int32_t type) = 0;
    // The view shows solids (not the line display).
    virtual bool IsSolidDisplay() const = 0;
    // IDrawSetup::GetDisplayMode.
    virtual int32_t GetDisplayMode() = 0;
    // IDrawEntities::RebuildSolids (the view may leave the making to its next paint).
    virtual void RebuildSolids() = 0;
    // CVekView::SetViewUcs with the tower's view node and part sets and this coordinate system.
    virtual void SetViewUcs(const UCS_STRU& ucs) = 0;
    // The view coordinate system in force.
    virtual UCS_STRU GetViewUcs() const = 0;
    // IDrawOperate::ZoomAll and IDrawOperate::ResetView.
    virtual void ZoomAll(double fill) = 0;
    virtual void ResetView() = 0;
    // A repaint only (zoom and rotation stay).
    virtual void Repaint() = 0;
    // CVekView::RefreshDisplay.
    virtual void RefreshDisplay() = 0;
    // IDrawPick::GetSelectedIds, IDrawEntities::SetEntitySelected, IDrawEntities::ClearSelection.
    virtual std::vector<uint32_t> GetSelectedIds() = 0;
    virtual void SetEntitySelected(uint32_t id, int32_t state) = 0;
    virtual void ClearSelection() = 0;
    // CVekView::BeginFuncCommand(1): false (its message shown) when another command holds the lock.
    virtual bool BeginFuncCommand() = 0;
    virtual void EndFuncCommand() = 0;
    // Arms a pick operation of the pick dispatcher (22: the angle spread face): operation type 4,
    // the pick list emptied.
    virtual void ArmPickOperation(int32_t code) = 0;
    // IDrawPick::PickPoint with already selected entities not allowed: the identifier of the
    // picked point entity, nullopt when the user cancelled.
    virtual std::optional<uint32_t> PickPoint() = 0;
};

// The pick operation of the angle spread face.
inline constexpr int32_t kPickOperSpreadJgFace = 22;

// ---- standard views ------------------------------------------------------------------------------
// The coordinate system of a standard view (origin 0, 0, 0); type 0 to 4.
UCS_STRU StandardViewUcs(int32_t viewType);
// Which of the settings' six view filters a standard view uses.
int StandardViewFilterKind(int32_t viewType);
// Refills the tower's view part and node sets with the angles and nodes whose layer letters pass
// the view's filters (the selection of the condition filter with "字符1", "字符2", "字符3"): angles
// with the plain or segment flag and both end nodes, a sub-angle standing for its combined angle
// once. Does not touch the display.
void FillStandardViewSets(CTower& tower, const CSysPara& para, int32_t viewType);
// The five view commands (32782, 32784, 32785, 32786, 32954): sets, rebuild in solid display,
// view coordinate system, zoom and reset (perspective: only a repaint).
void DisplayStandardView(IViewSetHost& host, CTower& tower, const CSysPara& para, int32_t viewType);

// ---- spread faces and work plane -----------------------------------------------------------------
// 32874 "展开角钢面": arms pick operation 22 under the command lock.
void OnSpreadJgFace(IViewSetHost& host);
// Pick operation 22 complete: spreads the face of the picked angle. 1 when the view changed.
int SpreadJgFace(IViewSetHost& host, CTower& tower, CJgPart* jg);
// 32964 "展开轮廓面": picks nodes until cancelled and spreads the face through them.
int OnSpreadNodeFace(IViewSetHost& host, CTower& tower);
// The node outline face of already picked nodes (the part of OnSpreadNodeFace after the picks).
int SpreadNodeFace(IViewSetHost& host, CTower& tower, const std::vector<CNode*>& picked);
// 32878 "新建工作平面...": an empty view in a typed coordinate system. The dialog record lives as
// long as the program so that its values persist.
int OnNewWorkPlane(IViewSetHost& host, CTower& tower);

// ---- handle lists and view files -----------------------------------------------------------------
// Adds rods and nodes named by handles to the view sets, each handle once; other handles are
// skipped. Returns how many elements were added.
int AddHandlesToViewSets(CTower& tower, const std::vector<uint32_t>& handles);
// The handles of the view node set and the view part set, in set order.
std::vector<uint32_t> ViewNodeHandles(CTower& tower);
std::vector<uint32_t> ViewPartHandles(CTower& tower);

// 32861 "导出构件列表": the selected entities' identifiers into a chosen ".hst" file, which is then
// opened as a text report. 32862 "导入构件列表": a chosen ".hst" file into the view sets, then the
// display is refreshed.
bool OnExportPartList(IViewSetHost& host);
bool OnImportPartList(IViewSetHost& host, CTower& tower);
// 32880 "导出当前视图" and 32881 "导入视图".
bool OnExportView(IViewSetHost& host, CTower& tower);
bool OnImportView(IViewSetHost& host, CTower& tower);
