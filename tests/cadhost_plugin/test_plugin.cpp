// A small plug-in the CAD host tests load: it registers commands that prompt, pick, drag, select
// with a filter and tag what they draw with xrecords, as the drawing plug-in does.
#include "cadhost/sdk/cad_host.h"

#include "platform/ui.h"

using namespace cad;

namespace {

int g_drawingsLoaded = 0;
// Set by TestDrag before the drag starts and read by DragTransform, which is handed only the
// cursor and a matrix.
Point3 g_dragBase;
Matrix4 g_lastTransform;

// Needs the handle of an entity already appended to the drawing. Both values carry group code 90,
// so only their order tells modelHandle from kind.
Handle Tag(Handle entity, std::int32_t modelHandle, std::int32_t kind)
{
    Database& db = Ed().Db();
    return db.SetXrecord(db.GetOrCreateExtensionDictionary(entity), "TOWER_XREC",
        { DataItem::Int(90, modelHandle), DataItem::Int(90, kind) });
}

// All three prompts come before the first append, so a cancel at any of them leaves the drawing as
// it was.
void TestDraw()
{
    Editor& ed = Ed();
    int count = 0;
    if (ed.GetInteger("\nNumber of lines: ", count) != RTNORM)
        return;
    std::string label;
    if (ed.GetString("\nLabel: ", label) != RTNORM)
        return;
    Point3 start;
    if (ed.GetPoint("\nStart point: ", start) != RTNORM)
        return;
    // A count of zero or less draws no line, but the label is still placed.
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<Line>();
        // Lines stack 10 apart and run 40 along x: with start (40,30), i = 1 gives (40,40) to
        // (80,40), tagged 0x101.
        line->start = start + Point3 { 0, 10.0 * i, 0 };
        line->end = line->start + Point3 { 40, 0, 0 };
        line->layer = "OUTLINE";
        Tag(ed.Db().AppendEntity(std::move(line)), 0x100 + i, 1);
    }
    auto text = std::make_unique<Text>();
    text->position = start - Point3 { 0, 5, 0 };
    text->text = label;
    ed.Db().AppendEntity(std::move(text));
    ed.Command({ std::string("ZOOM"), std::string("E") });
}

// The drag transform: the offset from the base point through the matrix handed in.
int DragTransform(Point3 cursor, Matrix4& m)
{
    const Point3 offset = cursor - g_dragBase;
    // The incoming matrix has to be applied before it is reset below. With an identity matrix,
    // base (0,0,0) and cursor (50,20,0), the result is a pure move by (50,20,0).
    const Point3 moved = m.ApplyToVector(offset);
    m = Matrix4();
    m.m[0][3] = moved.x;
    m.m[1][3] = moved.y;
    m.m[2][3] = moved.z;
    g_lastTransform = m;
    return RTNORM;
}

// The circle joins the drawing before the drag, so a cancelled drag leaves it centred on the
// origin.
void TestDrag()
{
    Editor& ed = Ed();
    auto circle = std::make_unique<Circle>();
    circle->radius = 5;
    circle->layer = "OUTLINE";
    SelectionSet set;
    set.Add(ed.Db().AppendEntity(std::move(circle)));
    g_dragBase = {};
    // Reset so that a drag ending before DragTransform was called cannot reuse the previous drag's
    // move.
    g_lastTransform = Matrix4();
    Point3 released;
    if (ed.Drag(set, "\nPlace the circle: ", g_dragBase, DragTransform, released) == RTNORM)
        ed.TransformSelection(set, g_lastTransform);
}

void TestSelect()
{
    Editor& ed = Ed();
    SelectionSet set;
    // Group code 0 filters by entity type and 8 by layer; the wildcard matches OUTLINE, where
    // TestDraw puts its lines.
    const FilterList filter { DataItem::String(0, "LINE"), DataItem::String(8, "OUT*") };
    if (ed.Select("", {}, filter, set) != RTNORM)
        return;
    for (Handle h : set.Items())
        ed.Db().OpenAs<Entity>(h)->colour = 1;
    ed.Print("Recoloured " + std::to_string(set.Length()) + "\n");
}

void TestAsk()
{
    if (AskYesNo("Draw the frame?"))
        Ed().Command({ std::string("-LAYER"), std::string("M"), std::string("FRAME"), std::string("") });
    CDialogRecord record("CTestDlg");
    ShowMessage(RunDialog(record) == IDOK ? "dialog OK" : "dialog cancelled");
}

void Loaded() { Ed().Print("Drawings loaded: " + std::to_string(g_drawingsLoaded) + "\n"); }

} // namespace

extern "C" int acrxGetApiVersion() { return kCadApiVersion; }

extern "C" int acrxEntryPoint(int message, void* app)
{
    switch (message) {
    case kInitAppMsg:
        // A module loaded again in the same process keeps its statics: count from this load.
        g_drawingsLoaded = 0;
        UnlockApplication(app);
        RegisterAppMdiAware(app);
        SetHostTitle("Vekora");
        // The window test expects the menu in this order and triggers TestLoaded by its index, 4.
        AddCommand("TEST-MENU", "TestDraw", 0, TestDraw);
        AddCommand("TEST-MENU", "TestDrag", 0, TestDrag);
        AddCommand("TEST-MENU", "TestSelect", 0, TestSelect);
        AddCommand("TEST-MENU", "TestAsk", 0, TestAsk);
        AddCommand("TEST-MENU", "TestLoaded", 0, Loaded);
        Ed().Command({ std::string("-OSnap"), std::string("off") });
        break;
    case kLoadDwgMsg: {
        ++g_drawingsLoaded;
        Database& db = Ed().Db();
        // A drawing that brings its own OUTLINE layer keeps that layer's colour; ltscale below is
        // overwritten either way.
        if (!db.FindLayer("OUTLINE")) {
            auto layer = std::make_unique<LayerRecord>();
            layer->name = "OUTLINE";
            layer->colour = 2;
            db.AddRecord(TableKind::Layer, std::move(layer));
        }
        db.HeaderForWrite().ltscale = 20;
        break;
    }
    default: break;
    }
    return 0;
}
