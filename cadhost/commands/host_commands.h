// The host's own commands, typed at the command line or run by plug-ins.
#pragma once

#include "cadhost/sdk/cad_editor.h"

#include <filesystem>
#include <functional>

namespace cad {

// Writes the window of a drawing to a PDF or PNG file (by the file's extension); false with the
// reason. The plot layer sets it; without one -PLOT says it cannot plot.
using Plotter = std::function<bool(const Database& db, const Extents& window, const std::filesystem::path& file,
    std::string* error)>;

struct HostHooks {
    std::function<void()> drawingLoaded; // after OPEN: the plug-ins' drawing message
    Plotter plotter;
};

void RegisterHostCommands(Editor& editor, HostHooks hooks);

// The host's own name: its window's title until a plug-in sets another, and the title of the
// host's own questions.
inline constexpr const char* kHostName = "cadhost";
// Asks one of the host's own questions (save a changed drawing, write over another program's
// save, open a recovery copy): under the host's name, its buttons in the host's language, apart
// from the plug-ins' messages under the program's caption. IDYES, IDNO, IDOK or IDCANCEL.
int AskAsHost(const std::string& text, unsigned flags);

// Opens a drawing into the editor (the open one stays when it cannot be read); prints why not.
bool OpenDrawing(Editor& editor, const std::filesystem::path& path);
// Notes the drawing's file as it is on disk now: SAVE asks before it writes over a file changed
// since (by another program or host). OPEN and SAVE note it themselves.
void NoteDrawingFileOnDisk(const std::filesystem::path& path);
// The polygon around the point made by the visible lines, arcs, circles and polylines of
// model space (the smallest closed area holding it); empty when none encloses it.
std::vector<Point3> FindBoundary(const Database& db, Point3 point);

} // namespace cad
