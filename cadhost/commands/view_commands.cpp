// ZOOM, REGEN and RE.
#include "cadhost/commands/host_commands.h"
#include "cadhost/commands/registration.h"

namespace cad {

namespace {

int Zoom(Editor& ed)
{
    Point3 first;
    const int status = ed.GetPoint("Specify corner of window, or [All/Extents/Previous/Window] <real time>: ", first,
        nullptr, "All Extents Previous Window");
    if (status == RTNONE)
        return RTNORM;
    const std::string keyword = status == RTKWORD ? ed.LastKeyword() : "";
    if (keyword == "All" || keyword == "Extents") {
        Extents box = ed.Db().UpdateExtents();
        if (box.IsEmpty())
            box = { {}, { 420, 297, 0 } };
        ed.SetView(box);
        return RTNORM;
    }
    if (keyword == "Previous") {
        if (!ed.PreviousView())
            ed.Print("No previous view saved.\n");
        return RTNORM;
    }
    if (keyword == "Window" && ed.GetPoint("Specify first corner: ", first) != RTNORM)
        return RTCAN;
    if (status != RTNORM && keyword != "Window")
        return RTCAN;
    Point3 second;
    if (ed.GetCorner("Specify opposite corner: ", first, second) != RTNORM)
        return RTCAN;
    Extents window;
    window.Add(first);
    window.Add(second);
    ed.SetView(window);
    return RTNORM;
}

int Regen(Editor& ed)
{
    ed.Print("Regenerating model.\n");
    if (ed.Display())
        ed.Display()->Regenerate();
    return RTNORM;
}

} // namespace

void RegisterViewCommands(Editor& editor)
{
    editor.AddCommand(kHostGroup, "ZOOM", kNoUndoStep, Zoom);
    editor.AddCommand(kHostGroup, "Z", kNoUndoStep, Zoom);
    editor.AddCommand(kHostGroup, "REGEN", kNoUndoStep, Regen);
    editor.AddCommand(kHostGroup, "RE", kNoUndoStep, Regen);
}

} // namespace cad
