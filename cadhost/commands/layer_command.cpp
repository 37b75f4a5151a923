// LAYER at the command line: make, set, new, on, off, colour, line type, freeze, thaw, lock and
// unlock, with name patterns ("*", "AXIS*,SIMPOLY").
#include "cadhost/commands/registration.h"

namespace cad {

namespace {

constexpr const char* kOptions = "Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock";

std::vector<Handle> Matching(const Database& db, const std::string& pattern)
{
    std::vector<Handle> found;
    for (Handle h : db.Table(TableKind::Layer))
        if (auto* layer = db.GetAs<LayerRecord>(h); layer && MatchesPattern(layer->name, pattern))
            found.push_back(h);
    return found;
}

Handle NewLayer(Database& db, const std::string& name)
{
    if (Handle existing = db.FindRecord(TableKind::Layer, name))
        return existing;
    auto layer = std::make_unique<LayerRecord>();
    layer->name = name;
    return db.AddRecord(TableKind::Layer, std::move(layer));
}

int Layer(Editor& ed)
{
    Database& db = ed.Db();
    for (;;) {
        std::string option;
        int status = ed.GetKeyword("Enter an option [Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock]: ", kOptions, option);
        if (status == RTNONE)
            break;
        if (status != RTNORM)
            return RTCAN;
        std::string name;
        int colour = 7;
        if (option == "Color") {
            if (ed.GetInteger("Enter color number: ", colour) != RTNORM)
                return RTCAN;
            if (colour < 1 || colour > 255) {
                ed.Print("Color number must be between 1 and 255.\n");
                continue;
            }
        }
        std::string linetype;
        if (option == "Ltype" && ed.GetString("Enter a loaded linetype name: ", linetype) != RTNORM)
            return RTCAN;
        const bool single = option == "Make" || option == "Set";
        if (ed.GetString(single ? "Enter layer name: " : "Enter name list of layer(s): ", name) != RTNORM)
            return RTCAN;
        if (name.empty())
            continue;
        if (option == "Make") {
            db.HeaderForWrite().clayer = db.GetAs<LayerRecord>(NewLayer(db, name))->name;
            continue;
        }
        if (option == "New") {
            std::size_t start = 0;
            while (start <= name.size()) {
                const auto comma = name.find(',', start);
                const std::string one = name.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!one.empty())
                    NewLayer(db, one);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            continue;
        }
        if (option == "Set") {
            auto* layer = db.FindLayer(name);
            if (!layer)
                ed.Print("Cannot find layer \"" + name + "\".\n");
            else if (layer->frozen)
                ed.Print("Cannot set frozen layer \"" + layer->name + "\" current.\n");
            else
                db.HeaderForWrite().clayer = layer->name;
            continue;
        }
        if (option == "Ltype" && !db.FindRecord(TableKind::Linetype, linetype)) {
            ed.Print("Linetype \"" + linetype + "\" not found.\n");
            continue;
        }
        const auto layers = Matching(db, name);
        if (layers.empty())
            ed.Print("No matching layer names found.\n");
        for (Handle h : layers) {
            auto* layer = db.OpenAs<LayerRecord>(h);
            if (option == "ON")
                layer->off = false;
            else if (option == "OFF")
                layer->off = true;
            else if (option == "Color")
                layer->colour = colour;
            else if (option == "Ltype")
                layer->linetype = db.GetAs<LinetypeRecord>(db.FindRecord(TableKind::Linetype, linetype))->name;
            else if (option == "Thaw")
                layer->frozen = false;
            else if (option == "LOck")
                layer->locked = true;
            else if (option == "Unlock")
                layer->locked = false;
            else if (option == "Freeze") {
                if (SameName(layer->name, db.Header().clayer))
                    ed.Print("Cannot freeze layer \"" + layer->name + "\".  It is the CURRENT layer.\n");
                else
                    layer->frozen = true;
            }
        }
    }
    if (ed.Display())
        ed.Display()->Regenerate();
    return RTNORM;
}

} // namespace

void RegisterLayerCommand(Editor& editor)
{
    editor.AddCommand(kHostGroup, "LAYER", 0, Layer);
    editor.AddCommand(kHostGroup, "LA", 0, Layer);
}

} // namespace cad
