// Where every command of the menus, tool bars and context menus stands in this build: handled, or
// greyed until the subsystem that owns its command step is built. One table for the whole program;
// its test walks every entry the frame, the view and the tree show and holds it against the table.
#pragma once

#include <cstdint>
#include <span>

// Whose step a greyed command waits for. None: the command is handled.
enum class CommandWaits : uint8_t {
    None,
    Modelling, // modelling commands and the part editor
    Dialogs, // property sheets and dialogs
    NodePlates, // node plate design
    JointsAndFeet, // joint and foot-plate design
    Output, // manufacturing output and checks
    Cad, // the CAD plug-in and its host
    Import, // stress-analysis data import
    Collaboration, // the collaboration client
};

// The routing a command id belongs to: the frame's (menus, tool bars, the view's context menus,
// which all run through CMainFrame::OnCommand) or the model tree's own context menu, whose ids
// overlap the frame's.
enum class CommandScope : uint8_t { Frame, Tree };

struct CommandTableRow {
    CommandScope scope;
    uint32_t id;
    CommandWaits waits;
};

std::span<const CommandTableRow> CommandTable();
// The row of a command; null when the table has none.
const CommandTableRow* FindCommandRow(CommandScope scope, uint32_t id);

// The name of a subsystem ("modelling", "node plates", …); "" for None.
const char* SubsystemName(CommandWaits waits);
// Whether the subsystem counts as built: then none of its commands may stay greyed.
bool IsSubsystemBuilt(CommandWaits waits);
