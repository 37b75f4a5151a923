// OPEN, SAVE, SAVEAS and QUIT: drawings are DXF files; a changed drawing is not dropped unasked.
#include "cadhost/commands/registration.h"
#include "cadhost/sdk/cad_dxf.h"

#include "platform/document.h"
#include "platform/ui.h"

namespace cad {

namespace {

// The drawing's file as it was on disk when it was last read or written here (one editor a
// process).
struct FileOnDisk {
    std::filesystem::path path;
    CDocument::FileStamp stamp;
};
FileOnDisk g_fileOnDisk;

// Whether another program (or another host) wrote the drawing's file since it was read or
// written here; a file that is gone, or one this host never read or wrote, holds nobody's work.
bool ChangedOnDisk(const std::filesystem::path& path)
{
    if (path.empty() || path != g_fileOnDisk.path)
        return false;
    const CDocument::FileStamp now = CDocument::StampOf(path);
    return g_fileOnDisk.stamp.exists && now.exists && !(now == g_fileOnDisk.stamp);
}

} // namespace

void NoteDrawingFileOnDisk(const std::filesystem::path& path) { g_fileOnDisk = { path, CDocument::StampOf(path) }; }

bool OpenDrawing(Editor& ed, const std::filesystem::path& path)
{
    auto db = std::make_unique<Database>();
    std::string error;
    if (!ReadDxf(*db, path, &error)) {
        ed.Print("The drawing cannot be opened: " + error + "\n");
        return false;
    }
    ed.SetDrawing(std::move(db), path.string());
    NoteDrawingFileOnDisk(path);
    Extents box = ed.Db().UpdateExtents();
    ed.SetView(box.IsEmpty() ? Extents { {}, { 420, 297, 0 } } : box, false);
    return true;
}

namespace {

std::function<void()> g_drawingLoaded;
constexpr const char* kUntitledDrawing = "Drawing1.dxf";

int Save(Editor& ed);

// Before a changed drawing is dropped: save, discard or keep it. False when it is kept (the
// question cancelled, or the save did not happen).
bool SaveChangesFirst(Editor& ed)
{
    if (!ed.AsksToSave() || !ed.DrawingChanged())
        return true;
    const std::string name = ed.DrawingPath().empty() ? kUntitledDrawing : std::filesystem::path(ed.DrawingPath()).filename().string();
    switch (AskAsHost("Save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES: return Save(ed) == RTNORM;
    case IDNO: return true;
    default: return false;
    }
}

int Open(Editor& ed)
{
    std::string name;
    if (ed.GetString("Enter name of drawing to open: ", name) != RTNORM || name.empty())
        return RTCAN;
    if (!SaveChangesFirst(ed))
        return RTCAN;
    if (!OpenDrawing(ed, name)) {
        if (ed.RejectIsFatal())
            ed.Fail("the drawing " + name + " cannot be opened");
        return RTERROR;
    }
    if (g_drawingLoaded)
        g_drawingLoaded();
    // What the plug-ins set up in a drawing they were given is no change of the user's.
    ed.NoteDrawingSaved();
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
    ed.NoteDrawingSaved();
    NoteDrawingFileOnDisk(path);
    return RTNORM;
}

// A name beside the file that no file has yet: "front-2.dxf", "front-3.dxf", …
std::string FreeNameBeside(const std::filesystem::path& file)
{
    std::error_code ec;
    for (int n = 2;; ++n) {
        std::filesystem::path name = file;
        name.replace_filename(file.stem().string() + "-" + std::to_string(n) + file.extension().string());
        if (!std::filesystem::exists(name, ec) || n == 9999)
            return name.string();
    }
}

// Whether the name is the file: the same file on disk, or the same path once made absolute.
bool IsTheFile(const std::string& name, const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::equivalent(name, file, ec))
        return true;
    const std::filesystem::path a = std::filesystem::weakly_canonical(name, ec);
    if (ec)
        return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(file, ec);
    return !ec && a == b;
}

// Asks for the name to save under. With declined, the file the user said not to write over: that
// file is never taken, a name beside it that no file has is offered instead, and the file typed
// again is refused and the name asked for again.
int AskNameAndSave(Editor& ed, const std::filesystem::path& declined)
{
    const std::string current = ed.DrawingPath().empty() ? kUntitledDrawing : ed.DrawingPath();
    const std::string offered = declined.empty() ? current : FreeNameBeside(declined);
    for (;;) {
        std::string name;
        if (ed.GetString("Enter file name <" + offered + ">: ", name) != RTNORM)
            return RTCAN;
        if (name.empty())
            name = offered;
        if (std::filesystem::path(name).extension().empty())
            name += ".dxf";
        if (declined.empty() || !IsTheFile(name, declined))
            return SaveTo(ed, name);
        ed.Print("The file " + declined.string() + " is the one not to be written over; enter another name.\n");
        if (ed.RejectIsFatal()) {
            ed.Fail("the drawing was to be saved over the file it was not to be written over: " + declined.string());
            return RTCAN;
        }
    }
}

int SaveAs(Editor& ed) { return AskNameAndSave(ed, {}); }

int Save(Editor& ed)
{
    const std::string& path = ed.DrawingPath();
    if (path.empty())
        return SaveAs(ed);
    if (ed.AsksToSave() && ChangedOnDisk(path)) {
        // A save now would silently throw the other program's work away.
        const std::string question = "The file " + path + " was changed by another program since it was opened or "
            "last saved here.\nOverwrite it?\n\nYes overwrites the file, No saves under another name, Cancel saves nothing.";
        switch (AskAsHost(question, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2)) {
        case IDYES: break;
        case IDNO: return AskNameAndSave(ed, path);
        default: return RTCAN;
        }
    }
    return SaveTo(ed, path);
}

int Quit(Editor& ed)
{
    if (!SaveChangesFirst(ed))
        return RTCAN;
    ed.RequestQuit();
    return RTNORM;
}

} // namespace

int AskAsHost(const std::string& text, unsigned flags)
{
    return ShowMessageCaptioned(CString(text), CString(kHostName), flags);
}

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
