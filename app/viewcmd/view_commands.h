// The main view's own menu commands on the model: undo, search, hide, select, delete by handle,
// layer names of a selection, step bolts, bolt corrections, the view's sets and the part editor.
#pragma once

#include "dialogs/tower/tower_dialogs.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

class CTower;
struct CJgPart;
struct CNode;
struct CPart;

// What the commands ask of the main view and its display server.
class IViewCmdHost {
public:
    virtual ~IViewCmdHost() = default;
    // IDrawPick::GetSelectedIds.
    virtual std::vector<uint32_t> GetSelectedIds() = 0;
    // IDrawEntities::SetEntitySelected and SetAllSelected.
    virtual void SetEntitySelected(uint32_t id, int32_t state) = 0;
    virtual void SetAllSelected(int32_t state) = 0;
    // IDrawEntities::DelEntity: the entity with that identifier leaves the display.
    virtual void DelEntity(uint32_t id) = 0;
    // CVekView::RefreshDisplay.
    virtual void RefreshDisplay() = 0;
    // Whether the view shows the model as solids.
    virtual bool IsSolidDisplay() const = 0;
    // The view's window is repainted.
    virtual void Invalidate() = 0;
    // The line display refilled from the view sets in the standard coordinate system.
    virtual void ResetViewUcs() = 0;
    // The current user's permission on an owner mask (always true standalone).
    virtual bool HasPermission(uint32_t ownerMask) const = 0;
    // CVekView::ShowPartProperty.
    virtual void ShowPartProperty(CPart* part) = 0;
    // Arms a pick operation of the pick dispatcher.
    virtual void ArmPickOperation(int32_t code) = 0;
    // The part editor: entering (with the part under edit set) and leaving.
    virtual void EnterPartEditor() = 0;
    virtual void ExitPartEditor() = 0;
    // The main frame's history of edited parts (a bounded ring, the oldest overwritten).
    virtual void PushEditHistory(uint32_t h) = 0;
    // A newly imported part under edit: assembly system, default work system, redraw, zoom.
    virtual void ShowImportedEditPart() = 0;
};

// 57643 "撤消": takes back the last undo step; kind 3 also returns the view to the standard
// coordinate system. A design taken back, and any step in the solid display, refreshes the display.
// The kind undone, -1 when nothing was left.
int32_t ViewEditUndo(IViewCmdHost& host);
// 32868 "搜索构件": asks for a handle; selects the part (its properties first when asked).
void ViewSearchPart(IViewCmdHost& host, CTower& tower);
// 32957 "隐去构件": every selected part's show flag cleared and its entity removed.
void ViewHidePart(IViewCmdHost& host, CTower& tower);
// 57642 "全选".
void ViewSelectAll(IViewCmdHost& host);
// 32816 "显示属性": the first selected part's properties.
void ViewShowPartProperty(IViewCmdHost& host, CTower& tower);
// 32864 "删除指定构件": asks for a handle and deletes that part with what depends on it.
// Returns true when something was deleted.
bool ViewDeleteSpecifiedPart(IViewCmdHost& host, CTower& tower);
// Deletes the part with the handle through the tower's deletions with dependants; false when no
// list that this command serves holds it, or (client mode) when the deletion would change a part of
// another user's, which is said naming those parts. The view sets lose the part first.
bool DeletePartByHandle(CTower& tower, uint32_t h);
// 32888 "成组修改图层名".
void ViewModifyLayerName(IViewCmdHost& host, CTower& tower);
// 32833 "清除脚钉设计": returns the number of step bolts deleted.
int ViewClearFootNails(CTower& tower);
// 32856 "修正螺栓": every bolt's work normal, then base point; then the display is refreshed.
void ViewCorrectLs(IViewCmdHost& host, CTower& tower);
// CVekView::CorrectJgLs: the bolts of a rod (of a combined angle's sub-angles) redesigned; 0 for
// a part that is not a rod.
int CorrectJgLs(IViewCmdHost& host, CTower& tower, CPart* part);
// 32896 "修正指定角钢螺栓": the selected angles, or pick operation 53 when none is selected.
void ViewCorrectJgLs(IViewCmdHost& host, CTower& tower);
// 32839 "导入指定构件" and 32841 "移出当前视图".
void ViewImportPartToView(IViewCmdHost& host, CTower& tower);
void ViewRemovePartFromView(IViewCmdHost& host, CTower& tower);
// 32815 "发送构件编辑器", 32820 "导入构件", 33003 "退出构件编辑器".
void ViewSendToPartEditor(IViewCmdHost& host, CTower& tower);
void ViewImportPart(IViewCmdHost& host, CTower& tower);
void ViewExitPartEditor(IViewCmdHost& host, CTower& tower);

// 32906 "定位Acad": the profile value "ACAD_PATH" of section "ACAD" is read into acadPath, then an
// open-file dialog asks for the CAD program; OK stores the chosen path in acadPath and the profile
// (a failed write is reported). Cancel changes nothing. True when a path was chosen.
bool ViewLocateAcad(CString& acadPath);
// 32773 "Acad绘图" (F8): reads "ACAD"/"ACAD_PATH" into acadPath and starts that program (the
// cadhost beside vek when the value is empty) with the load file "Acad.rx" under the
// configuration root naming the program folder's "MapZun.arx". The load file is removed once the host has read it (it says
// so with --loaded) or has ended, at the latest after readWait; with NoReadDeadline it waits
// for one of the two however long the host takes. False with a message when the load file cannot
// be written or the host cannot be started.
inline constexpr std::chrono::milliseconds NoReadDeadline = std::chrono::milliseconds::max();
bool ViewAcadDraw(CString& acadPath, std::chrono::milliseconds readWait = std::chrono::seconds(10));
// How long F8 waits for the host to read its load file (10 s unless set): a test that starts a
// host of its own sets NoReadDeadline, so a busy machine cannot make the load file go too early.
void SetAcadDrawReadWait(std::chrono::milliseconds readWait);
std::chrono::milliseconds AcadDrawReadWait();
// The CAD host a profile value names: the value itself, or the program folder's cadhost.
std::filesystem::path AcadHostPath(const CString& acadPath);
// 32819 "附加构件表": the supplementary parts table, modal; its answer.
int ViewSupplementPartTable(CTower& tower);
// The display server's delete callback: asked for each selected entity that the Del key removes.
// Kind 0 (a point): the node with that handle is deleted with its dependants and leaves the view
// node set; kind 1 (a line): the angle or combined angle with its dependants. In client mode only
// with the current user's permission. Non-zero when the object was deleted; any other kind, an
// unknown handle or no current tower give 0 (the entity stays, selected).
int32_t DeleteNodeCallback(int32_t id, int32_t kind);
// CVekView::ViewJgKeyPoint: the key point dialog of the angle at the node, modal; its answer, or
// IDCANCEL without showing anything when either is missing.
int ViewJgKeyPoint(CJgPart* jg, CNode* node);
// Update handlers: OnUpdateNeedSelection (32888, 32957, 32841, 32861) is enabled when the display
// server has at least one entity selected; OnUpdateEditUndo (57643) when the undo ring holds a
// step before its read position.
bool ViewHasSelection(IViewCmdHost& host);
bool ViewCanUndo();
