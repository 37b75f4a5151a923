// The support folder's drawings, drawn from code: every symbol sits about its insertion point
// (0, 0) on layer "0" so that it takes the layer of the reference that shows it.
#include "cadhost/support/support_drawings.h"

#include "cadhost/sdk/cad_dxf.h"

#include <cstdio>

namespace cad::support {

namespace {

// Bolt and hole diameters the symbols are made for, and the bolt lengths of each.
constexpr int kBoltDiameters[] = { 12, 16, 20, 24, 27, 30 };
constexpr int kShortestBolt = 20, kLongestBolt = 300, kBoltLengthStep = 5;
constexpr int kSmallestHole = 6, kLargestHole = 40;

// Sketches a symbol into model space of a new drawing.
class Sketch {
public:
    Sketch()
        : m_db(std::make_unique<Database>())
    {
    }
    void Line(Point3 a, Point3 b)
    {
        auto line = std::make_unique<cad::Line>();
        line->start = a;
        line->end = b;
        m_db->AppendEntity(std::move(line));
    }
    void Circle(Point3 centre, double radius)
    {
        auto circle = std::make_unique<cad::Circle>();
        circle->centre = centre;
        circle->radius = radius;
        m_db->AppendEntity(std::move(circle));
    }
    void Rectangle(double x0, double y0, double x1, double y1)
    {
        auto outline = std::make_unique<LwPolyline>();
        outline->vertices = { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
        outline->closed = true;
        m_db->AppendEntity(std::move(outline));
    }
    // A text centred in a cell, in the frames' own style.
    void Label(Point3 centre, const std::string& text, double height)
    {
        if (!m_db->FindRecord(TableKind::TextStyle, "FRAME_TXT")) {
            auto style = std::make_unique<TextStyleRecord>();
            style->name = "FRAME_TXT";
            style->font = "simplex";
            style->bigFont = "hztxt.shx";
            style->widthFactor = 0.75;
            m_db->AddRecord(TableKind::TextStyle, std::move(style));
        }
        auto label = std::make_unique<Text>();
        label->position = centre;
        label->alignPoint = centre;
        label->height = height;
        label->widthFactor = 0.75;
        label->text = text;
        label->style = "FRAME_TXT";
        label->horizontalMode = 1;
        label->verticalMode = 2;
        m_db->AppendEntity(std::move(label));
    }
    SupportDrawing Done(std::string name)
    {
        m_db->UpdateExtents();
        return { std::move(name), std::move(m_db) };
    }

private:
    std::unique_ptr<Database> m_db;
};

// The mark inside a circle of radius r that tells the diameter apart at a glance: M12 a bar,
// M16 nothing, M20 a diagonal cross, M24 an upright cross with an inner ring, others a stem.
void DiameterMark(Sketch& s, int diameter, double r)
{
    const double k = r * 0.7071;
    switch (diameter) {
    case 12:
        s.Line({ -r, 0 }, { r, 0 });
        break;
    case 16:
        break;
    case 20:
        s.Line({ -k, -k }, { k, k });
        s.Line({ -k, k }, { k, -k });
        break;
    case 24:
        s.Line({ -r, 0 }, { r, 0 });
        s.Line({ 0, -r }, { 0, r });
        s.Circle({}, r * 0.5);
        break;
    default:
        s.Line({ 0, -r }, { 0, r });
        break;
    }
}

SupportDrawing HoleSymbol(const std::string& name, int diameter, double radius)
{
    Sketch s;
    s.Circle({}, radius);
    DiameterMark(s, diameter, radius);
    return s.Done(name);
}

// A bolt seen from the side, its axis along x, in hole radii: the head at -3, the nut at 2.
SupportDrawing BoltSide(const std::string& name, bool stepBolt)
{
    Sketch s;
    const double tail = stepBolt ? 6.0 : 3.0;
    s.Line({ -3, 0 }, { tail, 0 });
    s.Line({ -3, -1.5 }, { -3, 1.5 });
    s.Line({ 2, -1 }, { 2, 1 });
    if (stepBolt)
        s.Line({ tail, 0 }, { tail, 1.5 });
    return s.Done(name);
}

// A step bolt seen end on: its hole (radius 1, like every bolt symbol) and the step.
SupportDrawing StepBoltFront()
{
    Sketch s;
    s.Circle({}, 1.0);
    s.Line({ 0, 0 }, { 2, 0 });
    return s.Done("NAIL_FRONT");
}

// A washer seen face on, for the bill of bolts: its outline and its hole, in hole radii.
SupportDrawing Washer()
{
    Sketch s;
    s.Circle({}, 2.2);
    s.Circle({}, 1.0);
    return s.Done("PAD");
}

// A plate corner of a part drawing, in model millimetres (inserted at 1 / drawing scale).
SupportDrawing VertexMark()
{
    Sketch s;
    s.Circle({}, 4.0);
    s.Line({ -6, 0 }, { 6, 0 });
    s.Line({ 0, -6 }, { 0, 6 });
    return s.Done("VERTEX");
}

// A sheet of width × height millimetres: the trimmed edge, the border (the binding margin on
// the left) and the title block in the lower right corner of the border.
SupportDrawing Frame(const std::string& name, double width, double height)
{
    Sketch s;
    const double binding = 25.0, margin = width > 300.0 && height > 300.0 ? 10.0 : 5.0;
    s.Rectangle(0, 0, width, height);
    s.Rectangle(binding, margin, width - margin, height - margin);
    const double x0 = width - margin - 180.0, y0 = margin, row = 8.0;
    s.Rectangle(x0, y0, x0 + 180.0, y0 + 5 * row);
    for (int i = 1; i < 5; ++i)
        s.Line({ x0, y0 + i * row }, { x0 + 180.0, y0 + i * row });
    for (double x : { 20.0, 60.0, 80.0, 120.0 })
        s.Line({ x0 + x, y0 }, { x0 + x, y0 + 5 * row });
    const char* left[] = { "批准", "审核", "校核", "设计", "制图" };
    const char* right[] = { "日期", "比例", "图号", "图名", "工程名称" };
    for (int i = 0; i < 5; ++i) {
        s.Label({ x0 + 10.0, y0 + (i + 0.5) * row }, left[i], 3.5);
        s.Label({ x0 + 100.0, y0 + (i + 0.5) * row }, right[i], 3.5);
    }
    return s.Done(name);
}

std::string BoltSizeName(int diameter, int length)
{
    char name[32];
    std::snprintf(name, sizeof name, "M%dX%d", diameter, length);
    return name;
}

} // namespace

std::vector<SupportDrawing> MakeSupportDrawings()
{
    std::vector<SupportDrawing> drawings;
    drawings.push_back(BoltSide("LS_SIDE", false));
    drawings.push_back(BoltSide("NAIL_SIDE", true));
    drawings.push_back(StepBoltFront());
    // The symbols of the step-bolt and washer sections of the bill of bolts.
    drawings.push_back(BoltSide("NAIL", true));
    drawings.push_back(Washer());
    // A bolt seen end on, one drawing per size: its diameter's mark in a circle of radius 1, so
    // that a structure drawing scales it to its hole at the drawing's scale (and the sides and
    // the step bolt are in the same measure).
    for (int d : kBoltDiameters)
        for (int length = kShortestBolt; length <= kLongestBolt; length += kBoltLengthStep)
            drawings.push_back(HoleSymbol(BoltSizeName(d, length), d, 1.0));
    // The legend symbols of the process cards, and the hole symbols of part drawings (radius 1,
    // so that a scale of the hole's radius draws it true to size).
    for (int d : { 12, 16, 20, 24 })
        drawings.push_back(HoleSymbol("M" + std::to_string(d) + "_HOLE", d, 2.0));
    for (int d = kSmallestHole; d <= kLargestHole; ++d)
        drawings.push_back(HoleSymbol("M" + std::to_string(d), d, 1.0));
    drawings.push_back(VertexMark());
    drawings.push_back(Frame("A0", 1189, 841));
    drawings.push_back(Frame("A1", 841, 594));
    drawings.push_back(Frame("A4-1", 297, 210));
    drawings.push_back(Frame("A4-2", 210, 297));
    for (SupportDrawing& card : MakeCardTemplates())
        drawings.push_back(std::move(card));
    return drawings;
}

bool WriteSupportFolder(const std::filesystem::path& folder, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error)
            *error = folder.string() + ": " + ec.message();
        return false;
    }
    for (const SupportDrawing& drawing : MakeSupportDrawings())
        if (!WriteDxf(*drawing.db, folder / (drawing.name + ".dwg"), error))
            return false;
    return true;
}

} // namespace cad::support
