// The part editor: one angle or plate of the tower drawn alone in its own frame as a flat detail
// drawing, whose vertices, edges, bend lines, bolt holes and attached parts are picked and edited.
#pragma once

#include "display/drawsolid.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "platform/text.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class CTower;
struct CPart;
struct CPlankPart;

// Pick-operation codes of the editor's pick commands.
enum : int32_t {
    kPickFeatureProp = 43,
    kPickWorkUcsOrigin = 44,
    kPickWorkUcsAxisX = 45,
    kPickDeleteFeature = 46,
    kPickMeasureVertexDist = 47,
    kPickAddVertex = 48,
    kPickCalHuoQuPoint = 50,
    kPickHuoQuPlank = 54,
    kPickRollEdge = 59,
};

// Tags of the editor's display entities (held in fAtom::feature).
enum : int32_t {
    EDITOR_TAG_PLAIN = 0,
    EDITOR_TAG_BEND_LINE = 2,
};

// A picked display entity, copied out of the display server at the pick (the server's record goes
// away with the next redraw). type: 0 point, 1 line, 3 circle, 7 rectangle.
struct EditorPick {
    int32_t type = ATOM_UNSET;
    int32_t tag = 0;
    int32_t id = 0;
    f3dPoint pos; // point, line start, circle centre, rectangle start
    f3dPoint end; // line end, rectangle end
    double radius = 0;
};
EditorPick EditorPickOf(const fAtom& atom);

// The bend radius, lengths and kind of a line shown by the line property dialog.
struct EditorLineProp {
    f3dPoint start; // in the work coordinate system
    f3dPoint end;
    double length = 0;
    int32_t kind = 0; // 0 outline line, 2 bend line
    bool hasRadius = false; // a bend line of a plate
    int32_t radius = 0;
};

// The bend-mode dialog's values: the way the new face's normal is given and that normal.
struct EditorHuoQuFaceMode {
    int32_t mode = 0; // 0 bend angle, 1 absolute normal, 2 normal relative to the plate
    double angle = 0; // degrees
    f3dPoint normal;
};

// The pad plate dialog's values (a long-lived dialog: the caller keeps them between uses).
struct EditorPadPlank {
    int32_t thick = 0; // "垫 板 厚:"
    CString partNo; // "垫板编号:"
};

// The filler plate dialog's values (long-lived as well).
struct EditorFillPlank {
    f3dPoint base; // "基点X:", "基点Y:", "基点Z:", in the work system
    int32_t direction = 0; // 0 "平放", 1 "竖放"
    CString partNo; // "构件编号:"
    double width = 0, height = 0, thick = 0;
};

// What the editor asks of the main view, its display server, the main frame and the dialogs that
// other parts of the program own.
class IPartEditorHost {
public:
    virtual ~IPartEditorHost() = default;
    // The display server; null when not bound.
    virtual IDrawEntities* Entities() = 0;
    virtual IDrawSetup* Setup() = 0;
    virtual IDrawPick* Pick() = 0;
    virtual IDrawOperate* Operate() = 0;
    // Whether the view shows the part editor.
    virtual bool InPartEditor() = 0;
    // The handle bar: the text after "当前句柄:" and the texts of its list.
    virtual void SetHandleBar(const CString& text, const std::vector<CString>& handles) = 0;
    // The frame's histories of edited parts ("back" and "forward"); null without a frame.
    virtual std::deque<uint32_t>* History(bool forward) = 0;
    virtual void Invalidate() = 0;
    virtual void SetDocModified() = 0;
    // The plate link-property dialog for a plate, else the part-property dialog.
    virtual void ShowPartProperty(CPart* part) = 0;
    // Collaboration: client mode and whether the user's permission bit is in a mask.
    virtual bool IsClientMode() = 0;
    virtual bool HasPermission(uint32_t ownerMask) = 0;
    // The view's pick mode reset (no armed operation).
    virtual void ResetPickMode() = 0;

    // Dialogs of other parts of the program. Each returns false when cancelled.
    // "相对坐标系" on ucs, the Z row editable only with editZ.
    virtual bool EditUcs(UCS_STRU& ucs, bool editZ) = 0;
    // "三维点": the point, editable only with canEdit.
    virtual bool EditPoint(f3dPoint& point, bool canEdit) = 0;
    // The line property dialog: only the bend radius is taken back.
    virtual bool EditLineProp(EditorLineProp& line) = 0;
    // The outline vertex dialog on the picked edge (in the work system); x and y of the new
    // vertex come back. A long-lived dialog: the host keeps the values typed last.
    virtual bool EditProfileVertex(const f3dPoint& start, const f3dPoint& end, double& x, double& y) = 0;
    // The search dialog's handle; nullopt when cancelled or nothing was typed.
    virtual std::optional<uint32_t> AskHandle() = 0;
    // The bend-mode dialog on the values given (the caller keeps them between uses).
    virtual bool ChooseHuoQuFaceMode(EditorHuoQuFaceMode& mode) = 0;
    // The cutting-plane dialog: a base point and a normal in model coordinates.
    virtual bool EditCutPlane(f3dPoint& base, f3dPoint& normal) = 0;
    // The input dialog: one whole number under a label; nullopt when closed without OK.
    virtual std::optional<int32_t> InputInteger(const CString& label, int32_t initial) = 0;
    virtual bool EditPadPlank(EditorPadPlank& pad) = 0;
    virtual bool EditFillPlank(EditorFillPlank& fill) = 0;
    // The identifiers of the selected display entities.
    virtual std::vector<uint32_t> SelectedIds() = 0;
};

// The editor's state kept in the tower: the part under edit, the assembly and the work coordinate
// systems.
CPart* EditPartOf(CTower& tower);
UCS_STRU& WorkUcsOf(CTower& tower);
// The default frame with origin 0.
UCS_STRU DefaultEditorUcs();

// ---- display (part_editor_display.cpp) ------------------------------------------------------------
// Rebuilds the editor's display entities from the edited part and fills the handle bar.
void RedrawEditPart(IPartEditorHost& host, CTower& tower);
// The assembly coordinate system of the part (nothing for none, unchanged for a bent angle).
void CalPartAssemblyUcs(CTower& tower, CPart* part);

// The part under edit shown anew after it changed hands: assembly system, default work system,
// drawing, view reset and fitted.
void ShowImportedEditPart(IPartEditorHost& host, CTower& tower);

// ---- edited part, history and coordinate systems (part_editor_history.cpp) ------------------------
// Loads another part into the editor: the shown one goes onto the back history, the assembly
// system is computed, the work system reset, the drawing rebuilt and zoomed.
void LoadEditPart(IPartEditorHost& host, CTower& tower, CPart* part);
void OnPrevPart(IPartEditorHost& host, CTower& tower);
void OnNextPart(IPartEditorHost& host, CTower& tower);
void OnEditPartProp(IPartEditorHost& host, CTower& tower);
void OnAssemblyUcs(IPartEditorHost& host, CTower& tower);
void OnWorkUcs(IPartEditorHost& host, CTower& tower);
// The history lists' push: at most 100 handles, the oldest dropped.
inline constexpr size_t kEditHistorySize = 100;
void PushEditHistory(std::deque<uint32_t>& history, uint32_t handle);

// ---- feature picks (part_editor_features.cpp) ------------------------------------------------------
int FinishFeatureProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
int EditVertexProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
int EditLineProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
int FinishWorkUcsPick(IPartEditorHost& host, CTower& tower, const EditorPick& pick, int32_t code);
int FinishDeleteFeature(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
int FinishMeasureVertexDist(IPartEditorHost& host, const EditorPick& a, const EditorPick& b);
int FinishAddVertex(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
int FinishCalHuoQuPoint(IPartEditorHost& host, CTower& tower, const EditorPick& pick);

// ---- bolts (part_editor_bolts.cpp) -----------------------------------------------------------------
// The bolt dialog on the bolt of a picked circle: 1 when the bolt was changed.
int EditBoltProp(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
void OnImportBolt(IPartEditorHost& host, CTower& tower);
void OnNewBolt(IPartEditorHost& host, CTower& tower);
void OnSetLsRayNo(IPartEditorHost& host, CTower& tower);
void OnAddPadPlank(IPartEditorHost& host, CTower& tower);
void OnAddFillPlank(IPartEditorHost& host, CTower& tower);

// ---- copy and paste of features (part_editor_clipboard.cpp) ------------------------------------------
void OnCopyFeature(IPartEditorHost& host, CTower& tower);
void OnPasteFeature(IPartEditorHost& host, CTower& tower);

// ---- plate editing (part_editor_plank.cpp) -----------------------------------------------------------
void OnModifyPartPos(IPartEditorHost& host, CTower& tower);
void OnImportPlankProfile(IPartEditorHost& host, CTower& tower);
void OnAutoPlankProfile(IPartEditorHost& host, CTower& tower);
int FinishHuoQuPlank(IPartEditorHost& host, CTower& tower, const EditorPick& first, const EditorPick& second);
// Arms the roll pick; false (with the message) for a plate of three faces.
bool OnRollEdge(IPartEditorHost& host, CTower& tower);
int FinishRollEdge(IPartEditorHost& host, CTower& tower, const EditorPick& pick);
void OnAddStackPlank(IPartEditorHost& host, CTower& tower);
void OnAddSlopeRibPlank(IPartEditorHost& host, CTower& tower);
void OnCutPlankByPlane(IPartEditorHost& host, CTower& tower);

// Helpers of the plate commands.
// Index of the first outline vertex within 1e-9 of p in x and y (the drawing is flat), or -1.
int32_t FindPlankVertex(CPlankPart& plank, const f3dPoint& p);
// The outline as a vector and back (the list emptied and refilled).
std::vector<f3dPoint> PlankOutline(CPlankPart& plank);
void SetPlankOutline(CPlankPart& plank, const std::vector<f3dPoint>& vertices);
// The plate and the tower marked modified.
void MarkPlankModified(CTower& tower, CPlankPart& plank);
