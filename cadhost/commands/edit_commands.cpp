// UNDO (a number of steps, BEgin/End groups, Mark and Back), U, ERASE and SCALE.
#include "cadhost/commands/registration.h"

namespace cad {

namespace {

std::vector<std::size_t> g_marks; // undo step counts at each Mark

void AfterUndo(Editor& ed)
{
    ed.PickFirst().Clear();
    if (ed.Display())
        ed.Display()->Regenerate();
}

int UndoSteps(Editor& ed, int count)
{
    int done = 0;
    while (done < count && ed.Db().UndoStep())
        ++done;
    if (done == 0)
        ed.Print("Everything has been undone\n");
    AfterUndo(ed);
    return RTNORM;
}

int Undo(Editor& ed)
{
    int count = 1;
    const int status = ed.GetInteger("Enter the number of operations to undo or [BEgin/End/Mark/Back/Group] <1>: ", count,
        "BEgin End Mark Back Group");
    if (status == RTNONE)
        return UndoSteps(ed, 1);
    if (status == RTNORM)
        return count > 0 ? UndoSteps(ed, count) : RTNORM;
    if (status != RTKWORD)
        return RTCAN;
    Database& db = ed.Db();
    const std::string& option = ed.LastKeyword();
    if (option == "BEgin" || option == "Group") {
        db.BeginUndoStep();
    } else if (option == "End") {
        db.EndUndoStep();
    } else if (option == "Mark") {
        while (db.InUndoStep())
            db.EndUndoStep();
        g_marks.push_back(db.UndoStepCount());
    } else if (option == "Back") {
        const std::size_t mark = g_marks.empty() ? 0 : g_marks.back();
        if (!g_marks.empty())
            g_marks.pop_back();
        while (db.UndoStepCount() > mark && db.UndoStep()) {
        }
        AfterUndo(ed);
    }
    return RTNORM;
}

int UndoOne(Editor& ed) { return UndoSteps(ed, 1); }

// The pick-first set, else what the user selects.
int SelectForEdit(Editor& ed, SelectionSet& set)
{
    if (ed.Select("I", {}, {}, set) == RTNORM)
        return RTNORM;
    return ed.Select("", {}, {}, set);
}

int Erase(Editor& ed)
{
    SelectionSet set;
    const int status = SelectForEdit(ed, set);
    if (status != RTNORM)
        return status == RTCAN ? RTCAN : RTNORM;
    for (Handle h : set.Items())
        ed.Db().Erase(h);
    if (ed.Display())
        ed.Display()->Regenerate();
    return RTNORM;
}

int Scale(Editor& ed)
{
    SelectionSet set;
    if (SelectForEdit(ed, set) != RTNORM)
        return RTCAN;
    Point3 base;
    if (ed.GetPoint("Specify base point: ", base) != RTNORM)
        return RTCAN;
    double factor = 1.0;
    for (;;) {
        const int status = ed.GetReal("Specify scale factor: ", factor);
        if (status != RTNORM)
            return RTCAN;
        if (factor > 0.0)
            break;
        ed.Print("Value must be positive and nonzero.\n");
        if (ed.RejectIsFatal()) {
            ed.Fail("a scale factor must be positive");
            return RTCAN;
        }
    }
    ed.TransformSelection(set, Matrix4::Scaling(base, factor));
    return RTNORM;
}

} // namespace

void RegisterEditCommands(Editor& editor)
{
    editor.AddCommand(kHostGroup, "UNDO", kNoUndoStep, Undo);
    editor.AddCommand(kHostGroup, "U", kNoUndoStep, UndoOne);
    editor.AddCommand(kHostGroup, "ERASE", kUsesPickFirst, Erase);
    editor.AddCommand(kHostGroup, "E", kUsesPickFirst, Erase);
    editor.AddCommand(kHostGroup, "SCALE", kUsesPickFirst, Scale);
    editor.AddCommand(kHostGroup, "SC", kUsesPickFirst, Scale);
}

} // namespace cad
