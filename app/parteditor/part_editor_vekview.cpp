// The part editor over the main view, its display server and the main frame: host, pick rows and
// command handlers.
#include "app/parteditor/part_editor_vekview.h"

#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/props/props_vekview.h"
#include "app/statusbar.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/search/search_dialogs.h"
#include "dialogs/tower/tower_tables.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/props/plank_dlgs.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

namespace {

// Connects the part editor to the main view and the frame. Installation sets two view hooks,
// registers the pick rows and gives the menu commands their handlers. A plain command builds a
// short-lived host over the view and runs at once on the current tower; a pick command only arms a
// row, whose step later copies the picked entities and calls the matching finish routine. The
// host's dialog methods copy values into a record, run it and write back only after OK, so a
// cancelled dialog leaves the caller's values alone.
CMainFrame* FrameOf(CVekView& view) { return dynamic_cast<CMainFrame*>(view.window()); }

// Installed as the view's redraw hook. It finds the tower itself because the hook is handed
// nothing but the view.
void RedrawEditPartInView(CVekView& view)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    CVekViewEditorHost host(view);
    RunShowingErrors([&] { RedrawEditPart(host, *tower); });
}

// Entering the editor: the edited part's assembly system and the default work system.
void SetUpEditPartInView(CVekView& view)
{
    (void)view;
    if (CTower* tower = CTower::GetCurTower()) {
        CalPartAssemblyUcs(*tower, tower->m_pEditPart);
        WorkUcsOf(*tower) = DefaultEditorUcs();
    }
}

// The picked display entities of the running operation, copied.
std::vector<EditorPick> PicksOf(const CVekView& view)
{
    // The finish routines get copies instead of atom pointers, so they do not depend on the view's
    // pick list while they change the model. Null atoms are dropped, which means the result can be
    // shorter than the number of picks; the rows for two picks test the size for that reason.
    std::vector<EditorPick> picks;
    for (const fAtom* atom : view.m_arrPickAtom)
        if (atom)
            picks.push_back(EditorPickOf(*atom));
    return picks;
}

// A row of the editor's pick table: filter, picks and the finish routine on the copied entities.
using EditorFinish = std::function<int(CVekViewEditorHost&, CTower&, const std::vector<EditorPick>&)>;

// What each pick command asks the user to pick.
const char* PromptOf(int32_t code)
{
    switch (code) {
    case kPickFeatureProp:
        return "请选择要查看属性的特征(顶点、轮廓边、火曲线、螺栓孔或附加构件):";
    case kPickWorkUcsOrigin:
        return "请选择工作坐标系的原点(顶点或螺栓孔):";
    case kPickWorkUcsAxisX:
        return "请选择工作坐标系X轴上的标定点(顶点或螺栓孔):";
    case kPickDeleteFeature:
        return "请选择要删除的特征(顶点、火曲线、螺栓孔或附加钢板):";
    case kPickMeasureVertexDist:
        return "请依次选择要测量距离的两个点(顶点或螺栓孔):";
    case kPickAddVertex:
        return "请选择要插入顶点的板轮廓边:";
    case kPickCalHuoQuPoint:
        return "请选择要重新计算位置的火曲点:";
    case kPickHuoQuPlank:
        return "请依次选择新火曲线的起点和终点(板轮廓顶点):";
    case kPickRollEdge:
        return "请选择要卷边的连接板边:";
    default:
        return "";
    }
}

// Builds a row whose step runs the finish routine on the collected picks. The routine is captured
// by value, since the row is kept long after this call has returned. A caller may still adjust the
// returned row before registering it, as the measuring and bending rows do.
PickOperation EditorRow(int32_t code, int32_t filter, int32_t picks, EditorFinish finish, bool redraw = false)
{
    PickOperation op;
    op.code = code;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.filter = filter;
    op.arming.editor = true;
    op.arming.prompt = PromptOf(code);
    op.picks = picks;
    op.step = [finish, redraw](CVekView& view) {
        CTower* tower = CTower::GetCurTower();
        std::vector<EditorPick> got = PicksOf(view);
        // The rows for one pick use p[0] without a test of their own; they rely on this return for
        // an empty list.
        if (!tower || got.empty())
            return 0;
        CVekViewEditorHost host(view);
        int result = finish(host, *tower, got);
        // A redraw is made only after a nonzero result and only for rows that ask for it, here the
        // deletion of a feature and the recalculated bend point.
        if (result && redraw)
            RedrawEditPart(host, *tower);
        // Both conditions are needed: a pick that merely shows something may succeed without
        // changing the tower, and the document should not be marked for that alone. The flag
        // belongs to the tower as a whole, so an earlier change still counts here.
        if (result && tower->IsModified())
            view.SetDocModified();
        return result;
    };
    op.after = PICK_AFTER_EDITOR_CLEAR;
    return op;
}

void RegisterEditorPickRows()
{
    // A filter of -1 has all its bits set, so it excludes no kind of feature by bit.
    RegisterPickOperation(EditorRow(kPickFeatureProp, -1, 1, [](auto& h, CTower& t, const auto& p) {
        return FinishFeatureProp(h, t, p[0]);
    }));
    // Origin and X axis share a finish routine and a filter of 1 | 4 = 5. The code is captured by
    // value, so each row keeps its own and tells the routine which of the two was picked.
    for (int32_t code : {kPickWorkUcsOrigin, kPickWorkUcsAxisX})
        RegisterPickOperation(EditorRow(code, 1 | 4, 1, [code](auto& h, CTower& t, const auto& p) {
            return FinishWorkUcsPick(h, t, p[0], code);
        }));
    RegisterPickOperation(EditorRow(kPickDeleteFeature, 1 | 2 | 4 | 8, 1, [](auto& h, CTower& t, const auto& p) {
        return FinishDeleteFeature(h, t, p[0]);
    }, true));
    PickOperation measure = EditorRow(kPickMeasureVertexDist, 1 | 4, 2, [](auto& h, CTower&, const auto& p) {
        // With one of the two atoms dropped as null, p[1] would lie outside the list, so the step
        // gives 0 instead.
        return p.size() < 2 ? 0 : FinishMeasureVertexDist(h, p[0], p[1]);
    });
    // The measured points stay selected.
    measure.after = 0;
    // With no after flags set, nothing else in this row asks for the picks to be dropped. The hook
    // empties the count and the list together, so the next measurement starts again with its first
    // point while the selection on screen is left as it is.
    measure.afterHook = [](CVekView& view) {
        view.m_nPickCount = 0;
        view.m_arrPickAtom.clear();
    };
    RegisterPickOperation(measure);
    RegisterPickOperation(EditorRow(kPickAddVertex, 2, 1, [](auto& h, CTower& t, const auto& p) {
        return FinishAddVertex(h, t, p[0]);
    }));
    RegisterPickOperation(EditorRow(kPickCalHuoQuPoint, 1, 1, [](auto& h, CTower& t, const auto& p) {
        return FinishCalHuoQuPoint(h, t, p[0]);
    }, true));
    // Bending: two point entities, then the view repainted.
    PickOperation bend = EditorRow(kPickHuoQuPlank, -1, 2, [](auto& h, CTower& t, const auto& p) {
        return p.size() < 2 ? 0 : FinishHuoQuPlank(h, t, p[0], p[1]);
    });
    // The filter passed to EditorRow is taken out again: this row picks by its own pick mode and
    // leaves the filter unset, which is not the same as a filter of -1.
    bend.arming.filter.reset();
    bend.arming.pickMode = 6;
    bend.after = PICK_AFTER_EDITOR_CLEAR | PICK_AFTER_REPAINT;
    RegisterPickOperation(bend);
    RegisterPickOperation(EditorRow(kPickRollEdge, -1, 1, [](auto& h, CTower& t, const auto& p) {
        return FinishRollEdge(h, t, p[0]);
    }));
}

} // namespace

// ---- host ----------------------------------------------------------------------------------------

IDrawEntities* CVekViewEditorHost::Entities() { return m_view.Entities(); }
IDrawSetup* CVekViewEditorHost::Setup() { return m_view.Setup(); }
IDrawPick* CVekViewEditorHost::Pick() { return m_view.Pick(); }
IDrawOperate* CVekViewEditorHost::Operate() { return m_view.Operate(); }
bool CVekViewEditorHost::InPartEditor() { return m_view.m_bPartEditMode != 0; }

// A view outside a main frame, or a frame without its handle bar, is passed over silently, so the
// editor's routines need not test for either.
void CVekViewEditorHost::SetHandleBar(const CString& text, const std::vector<CString>& handles)
{
    CMainFrame* frame = FrameOf(m_view);
    if (!frame || !frame->GetHandleBar())
        return;
    frame->GetHandleBar()->SetHandleText(text);
    frame->GetHandleBar()->FillCombo(handles);
}

// Hands out the frame's own list, not a copy: what the editor adds or removes is at once what the
// previous and next commands test when they enable themselves. The result is null when the view
// has no main frame.
std::deque<uint32_t>* CVekViewEditorHost::History(bool forward)
{
    CMainFrame* frame = FrameOf(m_view);
    if (!frame)
        return nullptr;
    return forward ? &frame->m_partHistoryForward : &frame->m_partHistoryBack;
}

void CVekViewEditorHost::Invalidate() { m_view.update(); }
void CVekViewEditorHost::SetDocModified() { m_view.SetDocModified(); }
void CVekViewEditorHost::ShowPartProperty(CPart* part) { ShowPartPropertyInView(m_view, part); }

bool CVekViewEditorHost::IsClientMode()
{
    CVekApp* app = CVekApp::Get();
    return app && app->m_bClientMode;
}

// The owner mask matters only in client mode. Without an application object, or outside client
// mode, the answer is true and the mask is not looked at.
bool CVekViewEditorHost::HasPermission(uint32_t ownerMask)
{
    CVekApp* app = CVekApp::Get();
    return !app || !app->m_bClientMode || app->HasPermission(ownerMask);
}

void CVekViewEditorHost::ResetPickMode() { m_view.ResetPickMode(); }

// The caller's system is replaced as a whole after OK; editZ only tells the dialog whether Z may
// be changed.
bool CVekViewEditorHost::EditUcs(UCS_STRU& ucs, bool editZ)
{
    CRelativeUcsDlgRecord dlg;
    dlg.ucs = ucs;
    dlg.m_bCanEditZ = editZ ? 1 : 0;
    dlg.ShowUcs();
    if (RunDialog(dlg) != IDOK)
        return false;
    ucs = dlg.ucs;
    return true;
}

bool CVekViewEditorHost::EditPoint(f3dPoint& point, bool canEdit)
{
    C3dPointDlg dlg;
    dlg.m_bCanEdit = canEdit ? 1 : 0;
    dlg.m_fX = point.x;
    dlg.m_fY = point.y;
    dlg.m_fZ = point.z;
    if (RunDialog(dlg) != IDOK)
        return false;
    point = f3dPoint(dlg.m_fX, dlg.m_fY, dlg.m_fZ);
    return true;
}

// Only the radius is taken back. Kind, end points and length are given to the dialog for this line
// but are not written to the caller's record, even after OK.
bool CVekViewEditorHost::EditLineProp(EditorLineProp& line)
{
    CLinePropDlg dlg;
    dlg.m_iLineType = line.kind;
    dlg.m_start = line.start;
    dlg.m_end = line.end;
    dlg.m_fLength = line.length;
    dlg.m_nHuoQuR = line.radius;
    if (RunDialog(dlg) != IDOK)
        return false;
    line.radius = dlg.m_nHuoQuR;
    return true;
}

// The segment's ends go in as plane points, so their z is dropped. x and y are results only: the
// values they hold on entry are not passed to the dialog.
bool CVekViewEditorHost::EditProfileVertex(const f3dPoint& start, const f3dPoint& end, double& x, double& y)
{
    // Long-lived: the values typed last come back.
    static CProfileVertexDlg s_dlg;
    // The segment has to be set on each call, because the record is static and would otherwise
    // still hold the edge of the call before.
    s_dlg.m_line.startPt = f2dPoint(start.x, start.y);
    s_dlg.m_line.endPt = f2dPoint(end.x, end.y);
    if (RunDialog(s_dlg) != IDOK)
        return false;
    x = s_dlg.m_fX;
    y = s_dlg.m_fY;
    return true;
}

bool CVekViewEditorHost::ChooseHuoQuFaceMode(EditorHuoQuFaceMode& mode)
{
    CHuoQuFaceModeDlg dlg;
    dlg.m_iMode = mode.mode;
    dlg.m_fHuoQuAngle = mode.angle;
    dlg.m_norm = mode.normal;
    if (RunDialog(dlg) != IDOK)
        return false;
    mode.mode = dlg.m_iMode;
    mode.angle = dlg.m_fHuoQuAngle;
    mode.normal = dlg.m_norm;
    return true;
}

bool CVekViewEditorHost::EditCutPlane(f3dPoint& base, f3dPoint& normal)
{
    CCutPlaneDlg dlg;
    dlg.m_fBaseX = base.x;
    dlg.m_fBaseY = base.y;
    dlg.m_fBaseZ = base.z;
    dlg.m_fNormX = normal.x;
    dlg.m_fNormY = normal.y;
    dlg.m_fNormZ = normal.z;
    if (RunDialog(dlg) != IDOK)
        return false;
    // The offset is applied to the accepted record before its fields are copied out; with the two
    // steps exchanged, the caller would get the plane as it stood without the offset.
    dlg.ApplyOffset();
    base = f3dPoint(dlg.m_fBaseX, dlg.m_fBaseY, dlg.m_fBaseZ);
    normal = f3dPoint(dlg.m_fNormX, dlg.m_fNormY, dlg.m_fNormZ);
    return true;
}

// An empty result means the dialog was cancelled. A typed 0 comes back as a value, so callers must
// test the optional itself and not the number.
std::optional<int32_t> CVekViewEditorHost::InputInteger(const CString& label, int32_t initial)
{
    CInputDlg dlg;
    dlg.m_sValueTitle = label;
    dlg.m_nValue = initial;
    if (RunDialog(dlg) != IDOK)
        return std::nullopt;
    return dlg.m_nValue;
}

bool CVekViewEditorHost::EditPadPlank(EditorPadPlank& pad)
{
    CAddPadPlankDlg dlg;
    dlg.m_nThick = pad.thick;
    dlg.m_sPartNo = pad.partNo;
    if (RunDialog(dlg) != IDOK)
        return false;
    pad.thick = dlg.m_nThick;
    pad.partNo = dlg.m_sPartNo;
    return true;
}

bool CVekViewEditorHost::EditFillPlank(EditorFillPlank& fill)
{
    CAddFillPlankDlg dlg;
    dlg.m_base = fill.base;
    dlg.m_iDirection = fill.direction;
    dlg.m_sPartNo = fill.partNo;
    dlg.m_fWidth = fill.width;
    dlg.m_fHeight = fill.height;
    dlg.m_fThick = fill.thick;
    if (RunDialog(dlg) != IDOK)
        return false;
    fill.base = dlg.m_base;
    fill.direction = dlg.m_iDirection;
    fill.partNo = dlg.m_sPartNo;
    fill.width = dlg.m_fWidth;
    fill.height = dlg.m_fHeight;
    fill.thick = dlg.m_fThick;
    return true;
}

std::vector<uint32_t> CVekViewEditorHost::SelectedIds()
{
    std::vector<uint32_t> ids;
    IDrawPick* pick = m_view.Pick();
    if (!pick)
        return ids;
    int32_t* raw = nullptr;
    const int32_t n = pick->GetSelectedIds(&raw);
    // The array comes from the pick interface and is only read here. The test of raw covers a
    // positive count that arrives with no array; a zero or negative count gives an empty list.
    for (int32_t i = 0; raw && i < n; ++i)
        ids.push_back(static_cast<uint32_t>(raw[i]));
    return ids;
}

std::optional<uint32_t> CVekViewEditorHost::AskHandle()
{
    CSearchPartDlgRecord dlg;
    if (RunDialog(dlg) != IDOK)
        return std::nullopt;
    return dlg.GetHandle();
}

// ---- installation ----------------------------------------------------------------------------------

void InstallPartEditorCommands(CMainFrame& frame, CVekView& view)
{
    // The view reaches the editor through these two global function pointers, so they must be
    // plain functions without captures. A later installation would replace them for every view.
    g_pfnRedrawEditPart = &RedrawEditPartInView;
    g_pfnSetUpEditPart = &SetUpEditPartInView;
    RegisterEditorPickRows();

    // The handlers hold this pointer and not a copy of the view, so the view must outlive them.
    CVekView* v = &view;
    // Wraps an editor routine as a handler: tower, host, then the call. The modified flag is read
    // after the routine, so the routines need not report a change through their result.
    auto withHost = [v](auto command) {
        return [v, command] {
            CTower* tower = CTower::GetCurTower();
            if (!tower)
                return;
            CVekViewEditorHost host(*v);
            RunShowingErrors([&] { command(host, *tower); });
            if (tower->IsModified())
                v->SetDocModified();
        };
    };
    frame.SetCommandHandler(32813, { withHost([](IPartEditorHost& h, CTower& t) { OnAssemblyUcs(h, t); }) });
    frame.SetCommandHandler(32812, { withHost([](IPartEditorHost& h, CTower& t) { OnWorkUcs(h, t); }) });
    frame.SetCommandHandler(32869, { withHost([](IPartEditorHost& h, CTower& t) { OnEditPartProp(h, t); }) });
    // The enabling callbacks read the history lists through the frame each time they are asked, so
    // the two entries follow the lists without being told of a change. The frame must outlive
    // them.
    CMainFrame* f = &frame;
    frame.SetCommandHandler(33015, { withHost([](IPartEditorHost& h, CTower& t) { OnPrevPart(h, t); }),
                                     [f](CCmdUI& ui) { ui.enabled = !f->m_partHistoryBack.empty(); } });
    frame.SetCommandHandler(33016, { withHost([](IPartEditorHost& h, CTower& t) { OnNextPart(h, t); }),
                                     [f](CCmdUI& ui) { ui.enabled = !f->m_partHistoryForward.empty(); } });

    // The bolt menu, the copy and paste of features and their handle bar buttons.
    frame.SetCommandHandler(32821, { withHost([](IPartEditorHost& h, CTower& t) { OnImportBolt(h, t); }) });
    frame.SetCommandHandler(32822, { withHost([](IPartEditorHost& h, CTower& t) { OnNewBolt(h, t); }) });
    frame.SetCommandHandler(32929, { withHost([](IPartEditorHost& h, CTower& t) { OnSetLsRayNo(h, t); }) });
    frame.SetCommandHandler(32921, { withHost([](IPartEditorHost& h, CTower& t) { OnAddPadPlank(h, t); }) });
    frame.SetCommandHandler(32910, { withHost([](IPartEditorHost& h, CTower& t) { OnAddFillPlank(h, t); }) });
    // Two command ids start the same routine, so a change to copying applies to both; the paste
    // ids below work likewise.
    for (uint32_t id : { 32912u, 32905u })
        frame.SetCommandHandler(id, { withHost([](IPartEditorHost& h, CTower& t) { OnCopyFeature(h, t); }) });
    for (uint32_t id : { 32913u, 32908u })
        frame.SetCommandHandler(id, { withHost([](IPartEditorHost& h, CTower& t) { OnPasteFeature(h, t); }) });

    // The plate menu.
    auto editingPlank = [](CCmdUI& ui) {
        CTower* tower = CTower::GetCurTower();
        // The tests run from left to right, so the part's type is read only when there is a tower
        // with an edited part. It governs only whether an entry is enabled; the handlers do not
        // repeat the test.
        ui.enabled = tower && tower->m_pEditPart && tower->m_pEditPart->partType == PART_TYPE_PLATE;
    };
    frame.SetCommandHandler(32879, { withHost([](IPartEditorHost& h, CTower& t) { OnModifyPartPos(h, t); }) });
    frame.SetCommandHandler(32882, { withHost([](IPartEditorHost& h, CTower& t) { OnImportPlankProfile(h, t); }) });
    frame.SetCommandHandler(32895, { withHost([](IPartEditorHost& h, CTower& t) { OnAutoPlankProfile(h, t); }) });
    frame.SetCommandHandler(33011,
        { withHost([](IPartEditorHost& h, CTower& t) { OnAddStackPlank(h, t); }), editingPlank });
    frame.SetCommandHandler(33012,
        { withHost([](IPartEditorHost& h, CTower& t) { OnAddSlopeRibPlank(h, t); }), editingPlank });
    frame.SetCommandHandler(33017,
        { withHost([](IPartEditorHost& h, CTower& t) { OnCutPlankByPlane(h, t); }), editingPlank });
    // Outside the editor the command does nothing. Inside it, only the row is armed; the tower is
    // looked up later, when the row's step runs.
    frame.SetCommandHandler(32897, { [v] {
        if (v->m_bPartEditMode)
            v->ArmPickOperation(kPickHuoQuPlank);
    } });
    frame.SetCommandHandler(32989, { [v] {
        CTower* tower = CTower::GetCurTower();
        if (!tower || !v->m_bPartEditMode)
            return;
        CVekViewEditorHost host(*v);
        // The routine decides what follows: on true the edge pick is armed, on false the view's
        // pick mode is reset, so that no earlier pick stays armed.
        if (OnRollEdge(host, *tower))
            v->ArmPickOperation(kPickRollEdge);
        else
            v->ResetPickMode();
    } });

    // The pick commands of the feature menu and the handle bar.
    const std::pair<uint32_t, int32_t> armed[] = { { 32807, kPickFeatureProp }, { 32823, kPickWorkUcsOrigin },
        { 32824, kPickWorkUcsAxisX }, { 32825, kPickDeleteFeature }, { 32811, kPickMeasureVertexDist },
        { 32826, kPickAddVertex }, { 32832, kPickCalHuoQuPoint } };
    for (const auto& [id, code] : armed) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // Capturing it by value also gives each handler its own code after the loop has ended.
        const int32_t c = code;
        frame.SetCommandHandler(id, { [v, c] {
            if (v->m_bPartEditMode)
                v->ArmPickOperation(c);
        } });
    }
}
