// CVekView: the main three-dimensional view, host of the solid display server, command lock and pick
// dispatcher.
#pragma once

#include "app/cmdlock.h"
#include "app/event_sink.h"
#include "display/drawsolid.h"
#include "geometry/entities/ucs.h"
#include "platform/document.h"
#include "platform/text.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CViewHostWindow;
class CViewEntityAdapter;
class IViewEntitySink;
template <class T> class CHandleList;
struct CNode;
struct CPart;

// Pick-operation code of "no armed operation".
inline constexpr int32_t kPickOperNone = 100;

// Kinds of the view (view kind member): 1 front, 2 back, 3 left, 4 right; others show the whole
// tower in perspective (0 perspective, 5 any other face).
enum : int32_t {
    VIEW_KIND_PERSPECTIVE = 0,
    VIEW_KIND_FRONT = 1,
    VIEW_KIND_BACK = 2,
    VIEW_KIND_LEFT = 3,
    VIEW_KIND_RIGHT = 4,
    VIEW_KIND_ANY_FACE = 5,
};

// The hint of a document update after a command changed the model in place (a link rolled back, crossing
// nodes added): the view rebuilds its display and keeps the undo history. Every other update (a model
// opened, made new or reloaded) empties the history.
inline constexpr intptr_t kUpdateModelEdited = 1;

// The one view of the program. It draws nothing itself: it binds the display server (ProgID
// "DrawSolid") when it is constructed, hands the server a host window, paints the frames the server
// presents and forwards mouse and key input to IDrawOperate. Picks come back as the messages 1035
// and 1036 (posted to this widget's event queue) and through the event sink.
//
// Life: construct (binds the server; IsDisplayBound() tells whether that worked, and when it did
// not the program cannot go on), then OnInitialUpdate() once the document exists (it frees the
// command lock, reads the "Settings" profile values and registers the callbacks); every later
// document update reaches OnUpdate through the document's view list.
class CVekView : public QWidget, public IDocView {
    Q_OBJECT

public:
    // doc may be null (then nothing is marked modified); the view registers itself with it.
    explicit CVekView(CDocument* doc, QWidget* parent = nullptr);
    ~CVekView() override;
    CVekView(const CVekView&) = delete;
    CVekView& operator=(const CVekView&) = delete;

    // The running view; null when none exists. Step functions of other subsystems reach the view
    // and its display interfaces through it.
    static CVekView* GetCurrent();

    // ---- IDocView ------------------------------------------------------------------------------
    const char* GetViewClassName() const override { return "CVekView"; }
    void OnUpdate(IDocView* sender, intptr_t hint, void* hintObject) override;

    // ---- creation and updates (vekview.cpp) ----------------------------------------------------
    // False when the display server could not be bound ("未找到Plexa组件,程序无法继续进行" or
    // "未找到Plexa.dll,程序无法继续进行" was shown); the frame then fails to create.
    bool IsDisplayBound() const { return m_bBound; }
    // The first update: signals the command event, reads the profile, loads the libraries, registers
    // the delete and solid-draw callbacks and initialises the display.
    void OnInitialUpdate();
    CDocument* GetDocument() const { return m_pDoc; }
    // Marks the document (when there is one) modified.
    void SetDocModified();

    // The four interfaces of the display server; null when not bound.
    IDrawEntities* Entities() const { return m_pEntities; }
    IDrawSetup* Setup() const { return m_pSetup; }
    IDrawPick* Pick() const { return m_pPick; }
    IDrawOperate* Operate() const { return m_pOperate; }
    // The host window handed to the server.
    IHostWindow* HostWindow() const;
    // The last frame the server presented (null image before the first).
    const QImage& LastFrame() const { return m_frame; }
    // How many frames the view has been given to show.
    uint64_t FramesPresented() const { return m_framesPresented; }

    // ---- paint (vekview.cpp) -------------------------------------------------------------------
    // The paint handler's work without the painting: display mode, solid rebuild when pending,
    // IDrawEntities::Render. Nothing while the view makes its solids or draws a frame already.
    void OnDraw();

    // ---- command lock and pick dispatcher (cmdlock_view.cpp, pick_dispatch.cpp) ----------------
    // Takes the command lock: 1 when taken; 0 when another command holds it (the message is shown
    // when showMessage is non-zero) or the lock is not yet available.
    int BeginFuncCommand(int showMessage = 1);
    // Releases the lock when held and in every case signals the command event.
    void EndFuncCommand();
    bool IsCommandRunning() const { return m_cmdLock.IsLocked(); }
    // A command holds the lock or waits in a modal pick of the display server.
    bool IsCommandPicking() const;
    // Pick filter -1, operation type 1000, no armed operation, prompt window closed. Pick counter
    // and pick lists are left as they are.
    void ResetPickMode();
    // Arms a pick operation registered in the pick-operation table (pick_dispatch.h): server mode,
    // filter, code, counter 0, lists emptied, prompt. False for a code without a row, and, with
    // the message of BeginFuncCommand, while another command picks (IsCommandPicking).
    bool ArmPickOperation(int32_t code);
    // Ends the armed operation: its picks deselected and emptied, the pick mode reset.
    void DisarmPickOperation();
    // The dispatcher of message 1035 (id, entity type code) and of message 1036 (count).
    int OnPickFinish(uintptr_t id, intptr_t entityType);
    int OnPickFence(uintptr_t count);

    // ---- display rebuild (display_rebuild.cpp) -------------------------------------------------
    // Line fill from the node and part sets (null: the whole tower) in the view coordinate system
    // (null: the standard front frame over the tower's system). Returns 1.
    int SetViewUcs(CHandleList<CNode*>* nodeSet, CHandleList<CPart*>* partSet, const UCS_STRU* ucs);
    // Rebuilds what is shown: solids, or the lines of the view sets, then renders. The solid display
    // makes again the solids of the parts changed since their solids were made (SolidsToRemake) and
    // keeps the others. Asked while the view makes its solids, it runs once the making has ended.
    void RefreshDisplay();
    // RefreshDisplay with every solid made again (command 32980 "刷新屏幕", the settings): what a
    // user asks for who no longer trusts the picture.
    void RefreshWholeDisplay();
    // The display server's solids compiled anew, and the inputs of the solids made by it noted
    // (NoteSolidsMade). Asked while the view makes its solids (a window turned the events), it only
    // asks for the making again after the one under way.
    void RebuildModelSolids();
    // Whether the view makes its solids or draws a frame now: a window that turns the events meanwhile
    // lets the view paint, and that paint and any refresh wait for the work to end.
    bool IsBusyDrawing() const { return m_bMakingSolids || m_bDrawing; }
    // After work during which the view could not draw: a paint that came meanwhile is made now.
    void DrawOwedFrame();
    // Command 32800 "实体模式": toggles solid display.
    void OnSolidView();
    // Switches between the model and the part editor's display.
    void SetPartEditMode(int on);

    // ---- state ---------------------------------------------------------------------------------
    // Where the destructor writes the settings record: "vek.cfg" in the program folder (empty:
    // not written).
    std::filesystem::path m_cfgPath;
    int32_t m_nViewKind = VIEW_KIND_FRONT;
    int32_t m_bPartEditMode = 0;
    int32_t m_bLoadConfigFile = 0;
    CString m_sAcadPath;
    int32_t m_bSolidDisplay = 0;
    int32_t m_bRebuildPending = 1;
    int32_t m_bMouseCaptured = 0;
    QPoint m_pressPoint; // where the left button went down
    bool m_bInServerPress = false; // inside the display server's handling of a press
    int32_t m_nClientHeight = 0;
    int32_t m_nClientWidth = 0;

    // Pick state: the armed code (100 none), the picks counted and the picked parts (model mode) or
    // display entities (part-editor mode), in pick order. Picked parts are kept only while one
    // operation collects them; the earlier picks are resolved again by handle whenever a pick
    // arrives, so a part deleted between two clicks never reaches a step.
    int32_t m_nPickOperCode = kPickOperNone;
    int32_t m_nPickCount = 0;
    std::vector<CPart*> m_arrPickPart;
    std::vector<uint32_t> m_arrPickHandle; // the handles behind m_arrPickPart, in the same order
    int32_t m_nLastPickEntityType = 0; // entity type code of the last model pick (1 a line)
    int32_t m_nPickStepDepth = 0; // inside the dispatcher's handling of a pick or fence
    std::vector<fAtom*> m_arrPickAtom;

    // The view coordinate system (in which the view shows the tower) and the server coordinate
    // system (handed to IDrawSetup::SetDisplayUcs).
    UCS_STRU m_viewUcs;
    UCS_STRU m_serverUcs;

signals:
    // The cursor position text for pane 1 of the status bar ("X=%.2f,Y=%.2f,Z=%.2f").
    void cursorTextChanged(const QString& text);
    // A command chosen in the view's context menu.
    void contextCommand(int id);

protected:
    // Qt events (vekview_input.cpp).
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

public:
    // The message handlers behind the Qt events, callable directly (window coordinates in client
    // pixels, y from the top).
    void OnKeyDown(int virtualKey);
    // Whether Del deletes anything now: the server deletes its selected entities in the line display.
    bool ServerDeletesOnDel() const;
    // Del in the solid display: the parts selected there (全选 selects every entity of the server, a
    // click a plate's solid) are deleted with their dependants as one undo step and the solids drawn
    // again; with nothing selected the user is told so and nothing changes.
    void DeleteSolidSelection();
    // How many refreshes of the display have been made; a command notes it before it runs.
    uint64_t RefreshCount() const { return m_refreshCount; }
    // After a command that changed the model: in the solid display, where no refresh since the count
    // noted drew them, the parts it made or changed are drawn (their solids made) at once.
    void ShowChangedSolids(uint64_t refreshesBefore);
    void OnLButtonDown(int x, int y, bool shift);
    void OnLButtonUp(int x, int y);
    // Ends a press of the left button that a modal window interrupts: the window takes the
    // release, so the view lets the mouse go and the display server sees the button up.
    void EndMousePress();
    // Unselects, for one press, the selected parts that the waiting pick operation has not picked
    // yet, so that a click on one of them is a pick; returns them to be selected again.
    std::vector<int32_t> UnselectForWaitingPick();
    void OnLButtonDblClk(int x, int y);
    void OnRButtonUp(int x, int y);
    void OnMouseMove(int x, int y, int keyFlags);
    void OnMouseWheel(int delta);
    void OnSize(int width, int height);
    // The context menu decision: true when a menu would be shown; otherwise the running operation
    // was ended. menuPoint is in client pixels.
    bool OnContextMenu(int x, int y);
    // Empties the pick list (and its handles) and sets the counter to 0.
    void ClearPicks();
    // The items of the context menu that would be shown now, in order: the part editor's menu
    // ("构件编辑") or the model's ("整塔环境"), with the items removed and greyed as the state asks.
    struct ContextMenuItem {
        int id;
        CString text;
        bool enabled;
    };
    std::vector<ContextMenuItem> BuildContextMenu() const;
    // Whether the frame can run a command; the context menus grey the entries it cannot. Unset:
    // every entry counts as runnable.
    std::function<bool(uint32_t id)> m_isCommandHandled;
    // Shows the menu at a screen point; a chosen item is emitted as contextCommand.
    void ShowContextMenu(const QPoint& globalPos);
    // Handles a posted display notice (1035, 1036 or the repaint notice).
    void OnHostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The frame the server presents (host window).
    void OnPresentFrame(const uint8_t* rgba, int width, int height);

private:
    // RefreshDisplay, the solids of every part made again when `all` is set.
    void RefreshDisplay(bool all);
    // The display server's solids compiled anew and noted, with no check whether a making is under way.
    void MakeSolids();
    // The refresh asked for while the solids were made, once the making has ended.
    void RunPendingRefresh();
    // Sets a flag of the view's work for a scope (nested scopes keep the outer's setting).
    class CWorkScope {
    public:
        explicit CWorkScope(bool& flag) : m_flag(flag), m_outer(std::exchange(flag, true)) {}
        ~CWorkScope() { m_flag = m_outer; }
        CWorkScope(const CWorkScope&) = delete;
        CWorkScope& operator=(const CWorkScope&) = delete;

    private:
        bool& m_flag;
        bool m_outer;
    };
    friend class CViewHostWindow;
    friend class CSolidEventSink;

    int OnCreate();
    void ReleaseDisplay();
    void ReadProfileSettings();
    void UpdateRotateStep();

    CDocument* m_pDoc = nullptr;
    bool m_bBound = false;
    IViewEntitySink* m_pPreviousEntitySink = nullptr;
    bool m_bFirstSizePending = false;
    bool m_bInPaint = false;
    // Set while the view makes the solids (the switch to the solid view, a refresh, a paint that
    // finds them to make): the windows paint meanwhile, the view with the picture it had.
    bool m_bMakingSolids = false;
    // Set while OnDraw has the server draw a frame (a big first frame shows its progress).
    bool m_bDrawing = false;
    // A refresh asked for while the solids were made, and whether it makes every solid again.
    bool m_bRefreshPending = false;
    bool m_bRefreshAllPending = false;
    // The frame the switch drew is the view's picture as it is: the next paint shows it without
    // drawing it again.
    bool m_bFrameAhead = false;
    // A paint came while the view was busy drawing and showed the picture it had: the display
    // server, which asks for one paint at a time, waits for a frame that the paint did not draw.
    // The view paints again once the work is over (DrawOwedFrame).
    bool m_bFrameOwed = false;
    uint64_t m_framesPresented = 0;
    // Set by a whole update of the view (a model opened or made anew): the first frame drawn after
    // it gives the heap's free pages back.
    bool m_bReturnMemoryAfterPaint = false;
    CCommandLock m_cmdLock;
    CSolidEventSink m_eventSink;
    uint32_t m_dwEventCookie = 0;
    std::unique_ptr<CViewHostWindow> m_host;
    uint64_t m_refreshCount = 0;
    std::unique_ptr<CViewEntityAdapter> m_entityAdapter;
    IClassFactory* m_pFactory = nullptr;
    IDrawEntities* m_pEntities = nullptr;
    IDrawSetup* m_pSetup = nullptr;
    IDrawPick* m_pPick = nullptr;
    IDrawOperate* m_pOperate = nullptr;
    QImage m_frame;
    QImage m_nextFrame; // memory for the first frame of a new size, had before it is drawn

public:
    // Connection of the event sink (event_sink.cpp).
    void AdviseSolidEvents();
    void UnadviseSolidEvents();
    uint32_t EventCookie() const { return m_dwEventCookie; }
    CSolidEventSink& EventSink() { return m_eventSink; }
};
