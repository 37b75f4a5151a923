// PDMODE, TEXTSTYLE, OSNAP, CMDECHO and ASKSAVE.
#include "cadhost/commands/registration.h"

#include <functional>
#include <sstream>

namespace cad {

namespace {

int Pdmode(Editor& ed)
{
    int value = ed.Db().Header().pdmode;
    const int status = ed.GetInteger("Enter new value for PDMODE <" + std::to_string(value) + ">: ", value);
    if (status == RTNORM)
        ed.Db().HeaderForWrite().pdmode = value;
    if (ed.Display())
        ed.Display()->Regenerate();
    return status == RTCAN ? RTCAN : RTNORM;
}

int TextStyle(Editor& ed)
{
    std::string name;
    const int status = ed.GetString("Enter new value for TEXTSTYLE <\"" + ed.Db().Header().textstyle + "\">: ", name);
    if (status != RTNORM || name.empty())
        return status == RTCAN ? RTCAN : RTNORM;
    auto* style = ed.Db().FindRecordAs<TextStyleRecord>(TableKind::TextStyle, name);
    if (!style) {
        ed.Print("Cannot find text style \"" + name + "\".\n");
        return RTERROR;
    }
    ed.Db().HeaderForWrite().textstyle = style->name;
    return RTNORM;
}

// Running object snaps as the header keeps them: a bit a mode.
int SnapBits(const std::string& list, bool& ok)
{
    static const std::pair<const char*, int> modes[] = { { "END", 1 }, { "MID", 2 }, { "CEN", 4 }, { "NOD", 8 },
        { "QUA", 16 }, { "INT", 32 }, { "INS", 64 }, { "PER", 128 }, { "TAN", 256 }, { "NEA", 512 } };
    int bits = 0;
    ok = true;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (SameName(item, "OFF") || SameName(item, "NON") || SameName(item, "NONE"))
            return 0;
        bool known = false;
        for (const auto& [name, bit] : modes)
            if (item.size() >= 3 && SameName(item.substr(0, 3), name)) {
                bits |= bit;
                known = true;
            }
        ok = ok && known;
    }
    return bits;
}

int Osnap(Editor& ed)
{
    std::string list;
    const int status = ed.GetString("Enter list of object snap modes: ", list);
    if (status != RTNORM)
        return RTCAN;
    bool ok = true;
    const int bits = SnapBits(list, ok);
    if (!ok) {
        ed.Print("Invalid object snap modes \"" + list + "\".\n");
        return RTERROR;
    }
    ed.Db().HeaderForWrite().osmode = bits;
    return RTNORM;
}

// A setting that is on (1) or off (0), asked for as "Enter new value for NAME <now>: ".
int Switch(Editor& ed, const std::string& name, int value, const std::function<void(int)>& set)
{
    const int status = ed.GetInteger("Enter new value for " + name + " <" + std::to_string(value) + ">: ", value);
    if (status == RTNORM) {
        if (value != 0 && value != 1) {
            ed.Print("Requires an integer between 0 and 1.\n");
            return RTERROR;
        }
        set(value);
    }
    return status == RTCAN ? RTCAN : RTNORM;
}

int CmdEcho(Editor& ed) { return Switch(ed, "CMDECHO", ed.CommandEcho(), [&](int on) { ed.SetCommandEcho(on); }); }

// Whether a changed drawing is offered for saving before QUIT, EXIT or OPEN drops it (a script
// starts without the question).
int AskSave(Editor& ed) { return Switch(ed, "ASKSAVE", ed.AsksToSave() ? 1 : 0, [&](int on) { ed.SetAsksToSave(on != 0); }); }

} // namespace

void RegisterSettingCommands(Editor& editor)
{
    editor.AddCommand(kHostGroup, "PDMODE", 0, Pdmode);
    editor.AddCommand(kHostGroup, "TEXTSTYLE", 0, TextStyle);
    editor.AddCommand(kHostGroup, "OSNAP", 0, Osnap);
    editor.AddCommand(kHostGroup, "CMDECHO", kNoUndoStep, CmdEcho);
    editor.AddCommand(kHostGroup, "ASKSAVE", kNoUndoStep, AskSave);
}

} // namespace cad
