// OPEN, SAVE, SAVEAS and QUIT: drawings are DXF files.
#include "cadhost/commands/registration.h"
#include "cadhost/sdk/cad_dxf.h"

namespace cad {

bool OpenDrawing(Editor& ed, const std::filesystem::path& path)
{
    auto db = std::make_unique<Database>();
    std::string error;
    if (!ReadDxf(*db, path, &error)) {
        ed.Print("The drawing cannot be opened: " + error + "\n");
        return false;
    }
    ed.SetDrawing(std::move(db), path.string());
    Extents box = ed.Db().UpdateExtents();
    ed.SetView(box.IsEmpty() ? Extents { {}, { 420, 297, 0 } } : box, false);
    return true;
}

namespace {

std::function<void()> g_drawingLoaded;

int Open(Editor& ed)
{
    std::string name;
    if (ed.GetString("Enter name of drawing to open: ", name) != RTNORM || name.empty())
        return RTCAN;
    if (!OpenDrawing(ed, name)) {
        if (ed.RejectIsFatal())
            ed.Fail("the drawing " + name + " cannot be opened");
        return RTERROR;
    }
    if (g_drawingLoaded)
        g_drawingLoaded();
    return RTNORM;
}

int SaveTo(Editor& ed, const std::string& path)
{
    std::string error;
    ed.Db().UpdateExtents();
    if (!WriteDxf(ed.Db(), path, &error)) {
        ed.Print("The drawing was not saved: " + error + "\n");
        if (ed.RejectIsFatal())
            ed.Fail("the drawing was not saved: " + error);
        return RTERROR;
    }
    ed.SetDrawing(nullptr, path); // keeps the drawing, takes the new name
    return RTNORM;
}

int SaveAs(Editor& ed)
{
    std::string name;
    const std::string current = ed.DrawingPath().empty() ? "Drawing1.dxf" : ed.DrawingPath();
    const int status = ed.GetString("Enter file name <" + current + ">: ", name);
    if (status != RTNORM)
        return RTCAN;
    if (name.empty())
        name = current;
    if (std::filesystem::path(name).extension().empty())
        name += ".dxf";
    return SaveTo(ed, name);
}

int Save(Editor& ed) { return ed.DrawingPath().empty() ? SaveAs(ed) : SaveTo(ed, ed.DrawingPath()); }

int Quit(Editor& ed)
{
    ed.RequestQuit();
    return RTNORM;
}

} // namespace

void RegisterFileCommands(Editor& editor, std::function<void()> drawingLoaded)
{
    g_drawingLoaded = std::move(drawingLoaded);
    editor.AddCommand(kHostGroup, "OPEN", kNoUndoStep, Open);
    editor.AddCommand(kHostGroup, "SAVE", kNoUndoStep, Save);
    editor.AddCommand(kHostGroup, "QSAVE", kNoUndoStep, Save);
    editor.AddCommand(kHostGroup, "SAVEAS", kNoUndoStep, SaveAs);
    editor.AddCommand(kHostGroup, "QUIT", kNoUndoStep, Quit);
    editor.AddCommand(kHostGroup, "EXIT", kNoUndoStep, Quit);
}

} // namespace cad
