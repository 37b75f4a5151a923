// The view's command lock, pick mode and arming.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "app/vekview_host.h"
#include "platform/ui.h"

namespace {

constexpr const char* kCommandRunning = "有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!";

} // namespace

bool CVekView::IsCommandPicking() const
{
    // Esc frees the lock of a command that waits in a pick, and the command goes on picking after
    // it: the wait counts as running too.
    return m_cmdLock.IsLocked() || (m_host && m_host->IsWaitingForPick());
}

int CVekView::BeginFuncCommand(int showMessage)
{
    if (IsCommandPicking()) {
        if (showMessage)
            ShowMessage(kCommandRunning);
        return 0;
    }
    if (!m_cmdLock.Lock())
        return 0;
    // A command started from the menu ends the operation armed before it: its clicks would go to
    // the new command's picks, and the armed one would take the next click without its prompt. A
    // step of the armed operation itself keeps it.
    if (m_nPickStepDepth == 0 && m_nPickOperCode != kPickOperNone)
        DisarmPickOperation();
    return 1;
}

void CVekView::EndFuncCommand()
{
    if (m_cmdLock.IsLocked())
        m_cmdLock.Unlock();
    m_cmdLock.Signal();
}

void CVekView::ResetPickMode()
{
    if (m_bBound) {
        m_pPick->SetPickFilter(-1);
        m_pSetup->SetOperType(DRAW_OPER_DEFAULT);
    }
    m_nPickOperCode = kPickOperNone;
    ClosePrompt();
}

void CVekView::DisarmPickOperation()
{
    if (IDrawEntities* entities = Entities())
        for (uint32_t h : m_arrPickHandle)
            entities->SetEntitySelected(static_cast<int32_t>(h), 0);
    ClearPicks();
    ResetPickMode();
}

void CVekView::ClearPicks()
{
    m_nPickCount = 0;
    m_arrPickPart.clear();
    m_arrPickPart.shrink_to_fit();
    m_arrPickHandle.clear();
    m_arrPickHandle.shrink_to_fit();
}

namespace {

void ApplyArming(CVekView& view, const PickArming& arming)
{
    if (IDrawSetup* setup = view.Setup()) {
        if (arming.clearSelection || arming.editor)
            view.Entities()->ClearSelection();
        if (arming.operType >= 0)
            setup->SetOperType(arming.operType);
        if (arming.fence)
            setup->SetShapeMode(0);
        if (arming.pickMode >= 0)
            setup->SetPickMode(arming.pickMode);
        if (arming.filter)
            view.Pick()->SetPickFilter(*arming.filter);
    }
    if (!arming.prompt.IsEmpty())
        ShowPrompt(arming.prompt);
}

} // namespace

bool CVekView::ArmPickOperation(int32_t code)
{
    const PickOperation* op = FindPickOperation(code);
    if (!op)
        return false;
    // One command at a time: the clicks and the prompt stay with the command that picks.
    if (IsCommandPicking()) {
        ShowMessage(kCommandRunning);
        return false;
    }
    PickArming arming = op->arming;
    if (arming.admit && !arming.admit(*this))
        return false;
    CString prompt = arming.prompt;
    arming.prompt = CString();
    ApplyArming(*this, arming);
    m_nPickOperCode = code;
    ClearPicks();
    if (arming.editor) {
        m_arrPickAtom.clear();
        m_arrPickAtom.shrink_to_fit();
    }
    if (!prompt.IsEmpty())
        ShowPrompt(prompt);
    return true;
}

// Applies the after-step flags of a row; used by the dispatcher.
void ApplyPickAfter(CVekView& view, const PickOperation& op, uint32_t flags)
{
    if (flags & PICK_AFTER_DESELECT) {
        if (IDrawEntities* entities = view.Entities())
            for (uint32_t h : view.m_arrPickHandle)
                entities->SetEntitySelected(static_cast<int32_t>(h), 0);
        view.ClearPicks();
    }
    if (flags & PICK_AFTER_CLEAR)
        view.ClearPicks();
    if (flags & PICK_AFTER_EDITOR_CLEAR) {
        view.m_nPickCount = 0;
        view.m_arrPickAtom.clear();
        view.m_arrPickAtom.shrink_to_fit();
        if (view.Entities())
            view.Entities()->ClearSelection();
    }
    if ((flags & PICK_AFTER_CLEAR_SELECTION) && view.Entities())
        view.Entities()->ClearSelection();
    if (flags & PICK_AFTER_CLOSE_PROMPT)
        ClosePrompt();
    if (flags & PICK_AFTER_REPAINT)
        view.update();
    if (flags & PICK_AFTER_REARM)
        view.ArmPickOperation(op.code);
    if (flags & PICK_AFTER_RESET_PICK_MODE)
        view.ResetPickMode();
    if (flags & PICK_AFTER_MARK_MODIFIED)
        view.SetDocModified();
}

void ApplyPickArming(CVekView& view, const PickArming& arming)
{
    ApplyArming(view, arming);
}
