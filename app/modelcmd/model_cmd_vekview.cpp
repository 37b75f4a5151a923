// The modelling commands' rows turned into the view's pick rows and the frame's command handlers.
#include "app/modelcmd/model_cmd_vekview.h"

#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/vekview.h"
#include "app/vekview_viewsets.h"
#include "commands/bend_angle.h"
#include "commands/command_table.h"
#include "commands/cut_angle.h"
#include "commands/link_members.h"
#include "commands/model_commands.h"
#include "commands/reshape_commands.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

// Lets the modelling commands work on the main view, and turns each row of their command table
// into a menu handler. The host methods pass a command's requests on to the view, its display
// server and its document; the host holds only a reference to the view, so one is built on the
// stack for each call. At start-up InstallModelCommands walks the table once: a row with a pick
// code becomes a pick operation that its menu entry arms, and other rows with a run function are
// called straight from the menu. The current tower is looked up at each use, not kept.
void CVekViewCommandHost::AddMark(const f3dPoint& point, int32_t size)
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->AddMark(point, size, 0);
}

void CVekViewCommandHost::ClearMarks()
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->ClearMarks();
}

void CVekViewCommandHost::SetEntitySelected(uint32_t id, int32_t state)
{
    // The id changes only its type here: 4294967295 is passed on as -1, the same 32 bits.
    if (IDrawEntities* entities = m_view.Entities())
        entities->SetEntitySelected(static_cast<int32_t>(id), state);
}

void CVekViewCommandHost::Invalidate()
{
    m_view.update();
}

void CVekViewCommandHost::SetDocModified()
{
    m_view.SetDocModified();
}

void CVekViewCommandHost::UpdateAllViews()
{
    // Without a document the notification is skipped, but the view itself is still refreshed.
    if (CDocument* doc = m_view.GetDocument())
        doc->UpdateAllViews(nullptr, kUpdateModelEdited);
    m_view.RefreshDisplay();
}

// True means the view accepted the start of a command, a nonzero result from BeginFuncCommand; the
// matching end is UnlockCommand.
bool CVekViewCommandHost::TryLockCommand()
{
    return m_view.BeginFuncCommand(0) != 0;
}

void CVekViewCommandHost::UnlockCommand()
{
    m_view.EndFuncCommand();
}

int32_t CVekViewCommandHost::GetViewType() const
{
    return m_view.m_nViewKind;
}

f3dPoint CVekViewCommandHost::GetViewNormal() const
{
    return m_view.m_viewUcs.axis_z;
}

std::vector<uint32_t> CVekViewCommandHost::GetSelectedIds()
{
    return CVekViewSetHost(m_view).GetSelectedIds();
}

void CVekViewCommandHost::SetPickFilter(int32_t filter)
{
    if (IDrawPick* pick = m_view.Pick())
        pick->SetPickFilter(filter);
}

std::optional<uint32_t> CVekViewCommandHost::PickPoint()
{
    IDrawPick* pick = m_view.Pick();
    fAtom* atom = nullptr;
    // A pick that reports success but leaves the atom null counts as no pick, so the id is never
    // read through a null pointer.
    if (!pick || !pick->PickPoint(&atom, 0) || !atom)
        return std::nullopt;
    return static_cast<uint32_t>(atom->id);
}

std::optional<uint32_t> CVekViewCommandHost::PickLine()
{
    IDrawPick* pick = m_view.Pick();
    f3dLine found;
    if (!pick || !pick->PickLine(&found, 0))
        return std::nullopt;
    return static_cast<uint32_t>(found.id);
}

// Differs from PickPoint only in the second argument, 1 instead of 0.
std::optional<uint32_t> CVekViewCommandHost::PickPointAllowingSelected()
{
    IDrawPick* pick = m_view.Pick();
    fAtom* found = nullptr;
    if (!pick || !pick->PickPoint(&found, 1) || !found)
        return std::nullopt;
    return static_cast<uint32_t>(found->id);
}

void CVekViewCommandHost::RefreshDisplay()
{
    m_view.RefreshDisplay();
}

void CVekViewCommandHost::ClearSelection()
{
    if (IDrawEntities* entities = m_view.Entities())
        entities->ClearSelection();
}

namespace {

// Translates bit by bit, since the command table and the view have separate flag sets. Bits other
// than deselect and repaint are dropped, and 0 gives 0.
uint32_t AfterFlags(uint32_t flags)
{
    uint32_t out = 0;
    if (flags & CMD_AFTER_DESELECT)
        out |= PICK_AFTER_DESELECT;
    if (flags & CMD_AFTER_REPAINT)
        out |= PICK_AFTER_REPAINT;
    return out;
}

PickOperation PickRow(const ModelCommand& command)
{
    PickOperation op;
    op.code = command.pickCode;
    op.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    op.arming.filter = command.arming.filter;
    op.arming.prompt = command.arming.prompt;
    op.arming.pickMode = command.pickMode;
    op.picks = command.picks;
    op.kinds = command.kinds;
    op.kindMessage = command.kindMessage;
    // onPicks takes precedence over onPick when a row has both. It receives the tower and the
    // view's whole pick list, while onPick gets just the number handed to progress. With neither,
    // op.progress is left unset.
    if (command.onPicks) {
        const int32_t code = command.pickCode;
        op.progress = [code](CVekView& view, int32_t) {
            const ModelCommand* row = FindModelCommandByPickCode(code);
            CTower* tower = CTower::GetCurTower();
            // A missing row or tower answers handled rather than run, so the step is not asked
            // for.
            if (!row || !row->onPicks || !tower)
                return PickProgress::handled;
            CVekViewCommandHost host(view);
            switch (row->onPicks(host, *tower, view.m_arrPickPart)) {
            case CommandPickProgress::run:
                return PickProgress::run;
            case CommandPickProgress::restart:
                // The picks are emptied before returning, so a restarted command does not see the
                // earlier ones.
                view.ClearPicks();
                return PickProgress::handled;
            default:
                return PickProgress::wait;
            }
        };
    } else if (command.onPick) {
        auto onPick = command.onPick;
        op.progress = [onPick](CVekView& view, int32_t n) {
            CVekViewCommandHost host(view);
            switch (onPick(host, n)) {
            case CommandPickProgress::run:
                return PickProgress::run;
            case CommandPickProgress::restart:
                view.ClearPicks();
                return PickProgress::handled;
            default:
                return PickProgress::wait;
            }
        };
    }
    const int32_t code = command.pickCode;
    op.step = [code](CVekView& view) {
        const ModelCommand* row = FindModelCommandByPickCode(code);
        CTower* tower = CTower::GetCurTower();
        // Checked again here because the tower is fetched anew for the step; without it the result
        // is 0 and the row's step is not called.
        if (!row || !row->step || !tower)
            return 0;
        CVekViewCommandHost host(view);
        return row->step(host, *tower, view.m_arrPickPart);
    };
    op.successMessage = command.successMessage;
    op.failureMessage = command.failureMessage;
    // Deselecting empties the picks, so it comes with every row; the picks are always cleared.
    op.after = AfterFlags(command.after) | PICK_AFTER_CLEAR;
    // AfterFlags never yields PICK_AFTER_CLEAR, so the failure flags hold only the row's own
    // deselect and repaint choices.
    op.afterOnFailure = AfterFlags(command.afterOnFailure);
    if (command.afterStep) {
        auto afterStep = command.afterStep;
        op.afterHook = [afterStep](CVekView& view) {
            CVekViewCommandHost host(view);
            afterStep(host);
        };
    }
    return op;
}

} // namespace

void InstallModelCommands(CMainFrame& frame, CVekView& view)
{
    // These calls come before the loop because the table is read once; a row added afterwards
    // would get no handler.
    RegisterModelingCommands();
    RegisterLinkingCommands();
    RegisterCutAngleCommands();
    RegisterReshapeCommands();
    RegisterBendAngleCommands();
    for (const ModelCommand& command : ModelCommands()) {
        // Zero is a valid pick code; only a negative one marks a row without picks. A row with
        // neither a pick code nor a run function is skipped.
        if (command.pickCode >= 0) {
            RegisterPickOperation(PickRow(command));
            const int32_t code = command.pickCode;
            // The handler holds the view by reference, so the view must outlive the frame's use of
            // it.
            frame.SetCommandHandler(command.menuId, { [&view, code] { view.ArmPickOperation(code); } });
        } else if (command.run) {
            const uint32_t id = command.menuId;
            frame.SetCommandHandler(id, { [&view, id] {
                const ModelCommand* row = FindModelCommandByMenu(id);
                CTower* tower = CTower::GetCurTower();
                if (!row || !tower)
                    return;
                CVekViewCommandHost host(view);
                RunShowingErrors([&] { row->run(host, *tower); });
            } });
        }
    }
}
