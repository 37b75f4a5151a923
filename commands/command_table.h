// The modelling commands' table: what each command does from its menu entry and, for pick commands,
// with the picks the view's pick dispatcher hands it.
//
// How to add a command
// --------------------
// A command is one ModelCommand row, registered once by its folder's Register…Commands function
// (see RegisterModelingCommands in model_commands.h); the main frame turns every row into a menu
// and tool bar handler and, for pick commands, into a row of the view's pick dispatcher. No code
// here sees a mouse event or a widget:
//   1. Direct commands (a dialog, a question, a loop over the tower) set `run`; it gets the host
//      and the tower and does the whole command.
//   2. Pick commands set `pickCode` (the number the dispatcher switches on), `arming` (filter and
//      the first prompt) and `picks`; `onPick`, when set, runs after every pick before the step is
//      due (the next prompt, a new filter) and decides whether the step runs now. `step` gets the
//      picked parts in pick order and returns 1 when it ran, 0 when it refused or was cancelled;
//      the `after…` flags say what the dispatcher does with the selection marks and picks then.
//      The operation stays armed for the next picks until Esc or a right click, which end it
//      without changing the model.
//   3. A step that makes objects records one undo step (model/undo.h: CUndoStep, or CNodeStep of
//      node_maker.h for node steps), marks the document modified through the host, and shows
//      what it refuses with ShowMessage. Errors it throws are shown by the dispatcher.
//   4. Dialogs are data records (CDialogRecord) run through RunDialog; tests answer them with
//      CScriptedUI::AnswerDialogAs and drive the row through the frame.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CTower;
class ICommandHost;
struct CPart;

// What the dispatcher does after a step (or always), in this order.
enum : uint32_t {
    CMD_AFTER_DESELECT = 0x01, // the picked parts' selection marks cleared
    CMD_AFTER_REPAINT = 0x02, // the view repainted
};

// Whether the picks so far start the step.
enum class CommandPickProgress {
    wait, // more picks needed
    run, // run the step now
    restart, // the picks so far thrown away, no step: the command waits for a first pick again
};

struct CommandArming {
    std::optional<int32_t> filter; // 1 nodes (points), 2 members (lines), -1 all; none: unchanged
    CString prompt; // shown in the prompt window when not empty
};

struct ModelCommand {
    uint32_t menuId = 0; // the menu entry and tool bar button
    // Direct command: runs at once.
    std::function<void(ICommandHost&, CTower&)> run;
    // Pick command: the code the dispatcher switches on (-1: not a pick command).
    int32_t pickCode = -1;
    CommandArming arming;
    int32_t picks = 1;
    int32_t pickMode = -1; // IDrawSetup::SetPickMode when armed (6 point entities); -1 leaves it
    // Part type codes the picks must have, in pick order (empty: any); a mismatch shows
    // kindMessage and runs no step.
    std::vector<int32_t> kinds;
    CString kindMessage;
    std::function<CommandPickProgress(ICommandHost&, int32_t n)> onPick;
    // Like onPick, but sees the picks so far (in pick order); replaces onPick when set.
    std::function<CommandPickProgress(ICommandHost&, CTower&, const std::vector<CPart*>&)> onPicks;
    std::function<int(ICommandHost&, CTower&, const std::vector<CPart*>&)> step;
    CString successMessage; // shown when the step returns 1
    CString failureMessage; // shown when it returns 0
    uint32_t after = 0; // always after the step
    uint32_t afterOnFailure = 0; // besides, when it returned 0
    // Runs after the step and the flags (clearing marks the step put up).
    std::function<void(ICommandHost&)> afterStep;
};

// Adds the row, replacing one of the same menu entry.
void RegisterModelCommand(ModelCommand command);
const std::vector<ModelCommand>& ModelCommands();
const ModelCommand* FindModelCommandByMenu(uint32_t menuId);
const ModelCommand* FindModelCommandByPickCode(int32_t code);
