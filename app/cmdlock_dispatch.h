// The pick-operation table of the view's pick dispatcher: what each armed code does with its picks.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CVekView;

// What a row does after its step (or after a wrong pick kind), applied in this order.
enum : uint32_t {
    PICK_AFTER_DESELECT = 0x01, // each picked part's entity deselected (then cleared)
    PICK_AFTER_CLEAR = 0x02, // counter 0, pick list emptied
    PICK_AFTER_EDITOR_CLEAR = 0x04, // counter 0, editor pick list emptied, server selection cleared
    PICK_AFTER_CLEAR_SELECTION = 0x08, // the server's selection cleared
    PICK_AFTER_CLOSE_PROMPT = 0x10, // the prompt window closed
    PICK_AFTER_REPAINT = 0x20, // the view repainted
    PICK_AFTER_REARM = 0x40, // the row's arming done again
    PICK_AFTER_RESET_PICK_MODE = 0x80, // the operation disarmed (ResetPickMode)
    PICK_AFTER_MARK_MODIFIED = 0x100, // the document marked modified
};

// The arming of a row: the server's operation type, pick shape, filter and the prompt.
struct PickArming {
    int32_t operType = 4; // IDrawSetup::SetOperType; -1 leaves it
    int32_t pickMode = -1; // IDrawSetup::SetPickMode (6 point entities); -1 leaves it
    bool fence = false; // SetShapeMode(0) before the pick mode (1 line, 3 rectangle fence)
    std::optional<int32_t> filter; // IDrawPick::SetPickFilter when given
    CString prompt; // shown in the prompt window when not empty
    bool editor = false; // editor rows also clear the server's selection and both lists
    bool clearSelection = false; // the server's selection cleared first
    // Refuses the arming (returns false) before anything changes, e.g. while a command runs.
    std::function<bool(CVekView&)> admit;
};

// How a pick leaves a row that decides on each pick itself.
enum class PickProgress {
    wait, // more picks needed: nothing more now
    run, // run the step with the picks so far
    handled, // the hook did everything itself (a message, a reset); no step, no after
};

// One row of the table. Picks in model mode are parts (CVekView::m_arrPickPart, resolved again
// by handle at every pick); in part-editor mode display entities (CVekView::m_arrPickAtom).
struct PickOperation {
    int32_t code = 0;
    PickArming arming;
    int32_t picks = 1; // picks that start the step
    // Part type codes the picks must have, in pick order (empty: any). A mismatch shows
    // kindMessage, runs no step and then does `after`.
    std::vector<int32_t> kinds;
    CString kindMessage;
    // Decides on each pick (n is the pick count); replaces the count rule above when set.
    std::function<PickProgress(CVekView&, int32_t n)> progress;
    // The step; its result picks the messages and afterOnFailure. Null: no step.
    std::function<int(CVekView&)> step;
    CString successMessage; // shown when the step returns non-zero
    CString failureMessage; // shown when it returns 0
    uint32_t after = PICK_AFTER_CLEAR;
    uint32_t afterOnFailure = 0; // added when the step returns 0
    // Applied after `after` when given (the operation type, filter and prompt the command goes
    // on with).
    std::optional<PickArming> afterArming;
    // Runs last after a step (or a wrong pick kind): the row's own clean-up (marks it put up).
    std::function<void(CVekView&)> afterHook;
    // Fence rows (message 1036): the step receives the identifiers the fence caught.
    std::function<void(CVekView&, const std::vector<int32_t>& ids)> fenceStep;
    uint32_t afterFence = 0;
};

// Adds or replaces the row of op.code. The subsystem that owns a step registers its row when its
// commands are built; codes without a row keep their picks and do nothing more.
void RegisterPickOperation(PickOperation op);
void UnregisterPickOperation(int32_t code);
const PickOperation* FindPickOperation(int32_t code);
// Codes of the registered rows, ascending.
std::vector<int32_t> RegisteredPickCodes();
