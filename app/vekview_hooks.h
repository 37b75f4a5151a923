// The points where the main view meets subsystems built elsewhere: view-set builders, undo, the delete
// callback, the show-all switch and the "Settings" profile values the view reads.
#pragma once

#include "display/drawsolid.h"
#include "platform/text.h"

#include <cstdint>
#include <functional>

class CVekView;

// Rebuilds the tower's view part and node sets for a view kind and fills the display (it ends with
// CVekView::SetViewUcs). Another builder may be installed here; without one the view shows the
// standard view of the kind (DefaultViewSetBuilder: front, back, left, right, else perspective).
using ViewSetBuilder = void (*)(CVekView& view, int32_t viewKind);
extern ViewSetBuilder g_pfnViewSetBuilder;
void DefaultViewSetBuilder(CVekView& view, int32_t viewKind);
// Runs the installed builder, or the default one.
void BuildViewSets(CVekView& view, int32_t viewKind);

// Empties the undo history (record ring 100 entries, handle ring 400); called by every update of
// the view but those after an edit in place (kUpdateModelEdited), so that no undo reaches across a
// new, opened or reloaded model. By default
// ClearUndoHistory. Null: nothing to clear.
extern void (*g_pfnClearUndoHistory)();
// Empties the program's four undo rings and sets the kinds ring to 100 steps and the handles ring to
// 400 entries.
void ClearUndoHistory();

// The delete callback registered with the display server at the first update: asked before the
// Del key deletes a selected entity, non-zero approves (and carries out) the deletion. By default
// DeleteNodeCallback (app/viewcmd/view_commands.h): nodes and angles deleted with their
// dependants. Null: the server deletes every selected entity without asking.
extern DeleteEntityCallback g_pfnDeleteEntityCallback;

// Redraws the part under edit in the part editor (its lines or solid). Null: nothing to redraw.
extern void (*g_pfnRedrawEditPart)(CVekView& view);
// Sets up the part under edit when the view enters the part editor (its assembly coordinate system,
// the default work coordinate system). Null: nothing to set up.
extern void (*g_pfnSetUpEditPart)(CVekView& view);

// Called after every menu command, every pick the view hands on and every key the view takes
// (Esc cancels, Del deletes): the model stands still there. Tests check the model's references
// at this point. Null: nothing is called.
extern void (*g_pfnAfterUserAction)();
// Runs the installed hook, if any.
void AfterUserAction();

// Called each time a modal pick of the display server waits for its input, before the view runs
// the events that came meanwhile (a pick's first wait comes after its prompt was shown). Tests
// give a command its clicks from here, never from a timer that may fire before the pick is up.
// Empty: nothing is called.
extern std::function<void(CVekView&)> g_onPickWait;

// The frame's "show all parts" switch (command 32995): parts of other users are shown too.
bool GetShowAllParts();
void SetShowAllParts(bool on);

// The values of the profile section "Settings" that the view's first update reads.
struct CViewProfileSettings {
    CString userName; // "USER_NAME"
    CString shortUserName; // "SHORTUSER_NAME"
    CString zhunJuFile; // "ZhunJuFile" (not loaded here)
    CString jgGuiGeFile; // "JgGuiGeFile": angle size library, loaded when set
    CString lsGuiGeFile; // "LsGuiGeFile": bolt size library, loaded when set
    CString workDirectory; // "WorkDirectory"
    CString jgNcDrvFile; // "JgNcDrvFile"
    CString plankNcDrvFile; // "PlankNcDrvFile"
    int32_t loadConfigFile = 0; // "LoadConfigFile"
    CString configFilePath; // "ConfigFilePath"
};
CViewProfileSettings& ViewProfileSettings();

// The rotation divisor step of a tower height in millimetres: the height in metres, at least 5.
// 62300 gives 62.3; 3000, 0 and negative heights give 5.
double RotateStepOfHeight(double heightMm);
