// How a dimension is drawn: extension lines, the dimension line or arc, ticks and the text.
#include "cadhost/sdk/cad_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cad {

namespace {

// Gives the zero vector for a length near zero instead of dividing by it; DimensionGeometry tests
// for that result.
Point3 Unit(Point3 v)
{
    const double length = std::hypot(v.x, v.y, v.z);
    return length < 1e-12 ? Point3 {} : v * (1.0 / length);
}

double Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const DimStyleRecord& StyleOf(const Database& db, const Dimension& dimension)
{
    // Static, because a reference to it is returned when the style name is not found.
    static const DimStyleRecord fallback;
    if (auto* style = db.FindRecordAs<DimStyleRecord>(TableKind::DimStyle, dimension.style))
        return *style;
    return fallback;
}

void AddLine(std::vector<std::unique_ptr<Entity>>& out, Point3 a, Point3 b)
{
    auto line = std::make_unique<Line>();
    line->start = a;
    line->end = b;
    line->colour = kColourByBlock;
    out.push_back(std::move(line));
}

// A tick or a small open arrow at p, pointing along direction.
void AddMark(std::vector<std::unique_ptr<Entity>>& out, const DimStyleRecord& style, Point3 p, Point3 direction,
    Point3 normal, bool first)
{
    const double size = style.dimasz;
    // The block for the given end is preferred, and dimblk serves for both ends when that one is
    // empty.
    const std::string& block = first ? (style.dimblk1.empty() ? style.dimblk : style.dimblk1)
                                     : (style.dimblk2.empty() ? style.dimblk : style.dimblk2);
    if (!block.empty() && block[0] == '_' && (block.find("TICK") != std::string::npos
                                                 || block.find("Tick") != std::string::npos
                                                 || block.find("OBLIQUE") != std::string::npos)) {
        // The tick runs at 45 degrees between direction and normal and is dimasz long, centred on
        // p. With size 2 along x it goes from about (-0.707, -0.707) to (0.707, 0.707) relative to
        // p.
        const Point3 slant = Unit(direction + normal) * (size * 0.5);
        AddLine(out, p - slant, p + slant);
        return;
    }
    // The second mark takes the direction reversed, so one direction can serve both ends. With
    // dimasz 3 the strokes end 3 units along it and 0.5 to either side.
    const Point3 back = direction * (first ? size : -size);
    AddLine(out, p, p + back + normal * (size / 6.0));
    AddLine(out, p, p + back - normal * (size / 6.0));
}

void AddText(std::vector<std::unique_ptr<Entity>>& out, const Database& db, const Dimension& dimension,
    const DimStyleRecord& style, Point3 at, double degrees)
{
    auto text = std::make_unique<Text>();
    text->text = DimensionText(db, dimension);
    text->height = style.dimtxt;
    text->style = db.FindRecord(TableKind::TextStyle, style.dimtxsty) ? style.dimtxsty : "Standard";
    if (auto* textStyle = db.FindRecordAs<TextStyleRecord>(TableKind::TextStyle, text->style))
        text->widthFactor = textStyle->widthFactor;
    // fmod keeps the sign, so -450 becomes -90 and then 270 before the test below.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    // Angles in the left half turn by 180: 200 becomes 20, and 135 becomes -45 and then 315. The
    // small tolerance leaves vertical text at 90 as it is and turns 270 into 90.
    if (degrees > 90.0 + 1e-9 && degrees <= 270.0 + 1e-9)
        degrees -= 180.0; // reads from left to right
    if (degrees < 0.0)
        degrees += 360.0;
    text->rotation = degrees;
    text->horizontalMode = 1;
    text->verticalMode = style.dimtad ? 1 : 2;
    text->position = at;
    text->alignPoint = at;
    text->colour = kColourByBlock;
    out.push_back(std::move(text));
}

} // namespace

std::string DimensionText(const Database& db, const Dimension& dimension)
{
    const DimStyleRecord& style = StyleOf(db, dimension);
    char buffer[64];
    // The clamp keeps an odd dimdec from asking for a negative or very long fraction. With dimdec
    // 2, 12.3456 gives "12.35".
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(style.dimdec, 0, 8), dimension.Measurement());
    std::string measured = buffer;
    if (dimension.kind == DimensionKind::Angular3Point)
        measured += "\xC2\xB0"; // the degree sign
    if (dimension.text.empty())
        return measured;
    std::string text = dimension.text;
    // The first "<>" stands for the measured value, so "2x <>" becomes "2x 12.35". Text without it
    // replaces the measurement entirely.
    if (auto at = text.find("<>"); at != std::string::npos)
        text.replace(at, 2, measured);
    return text;
}

// Builds the pieces as loose entities that the caller owns; nothing is added to the drawing.
// Angular dimensions are finished in the first branch, the rest share the straight-line code after
// it.
std::vector<std::unique_ptr<Entity>> DimensionGeometry(const Database& db, const Dimension& dimension)
{
    std::vector<std::unique_ptr<Entity>> out;
    const DimStyleRecord& style = StyleOf(db, dimension);
    if (dimension.kind == DimensionKind::Angular3Point) {
        const Point3 c = dimension.vertex;
        const double radius = Distance(dimension.dimLinePoint, c);
        // With the arc point on the vertex there is no radius to draw, so the result is empty.
        if (radius < 1e-9)
            return out;
        double a1 = std::atan2(dimension.xLine1.y - c.y, dimension.xLine1.x - c.x);
        double a2 = std::atan2(dimension.xLine2.y - c.y, dimension.xLine2.x - c.x);
        // remainder brings the difference into -180 to 180 degrees, so the smaller of the two
        // angles is drawn. From 170 to -170 the raw difference is -340 and the sweep 20.
        double sweep = std::remainder(a2 - a1, 2 * kPi);
        if (sweep < 0.0) {
            // Arcs run counter-clockwise, so a negative sweep starts from the other ray: 80 to 20
            // becomes a start at 20 with a sweep of 60.
            std::swap(a1, a2);
            sweep = -sweep;
        }
        auto arc = std::make_unique<Arc>();
        arc->centre = c;
        arc->radius = radius;
        arc->startAngle = RadToDeg(a1);
        // Taken from the sweep rather than a2, so the end never lies below the start: 190 in the
        // first case above, not -170.
        arc->endAngle = RadToDeg(a1 + sweep);
        arc->colour = kColourByBlock;
        // Read now, because the arc is moved into the list on the next line.
        const Point3 s = arc->StartPoint(), e = arc->EndPoint();
        out.push_back(std::move(arc));
        for (const Point3& ray : { dimension.xLine1, dimension.xLine2 }) {
            const Point3 u = Unit(ray - c);
            const double r = Distance(ray, c);
            // An extension line is drawn only for a point inside the arc. With the point at 5,
            // radius 10, dimexo 1 and dimexe 2 it runs from 6 to 12 out from the vertex.
            if (r + style.dimexo < radius)
                AddLine(out, c + u * (r + style.dimexo), c + u * (radius + style.dimexe));
        }
        // Both marks get the counter-clockwise tangent. AddMark reverses it for the second, so the
        // arrow strokes at either end lie back towards the middle of the arc.
        AddMark(out, style, s, Unit({ -std::sin(a1), std::cos(a1), 0 }), Unit(s - c), true);
        AddMark(out, style, e, Unit({ -std::sin(a1 + sweep), std::cos(a1 + sweep), 0 }), Unit(e - c), false);
        const double middle = a1 + sweep / 2;
        const Point3 at = c + Point3 { std::cos(middle), std::sin(middle), 0 } * (radius + style.dimgap);
        // The text stands across the radius: at the top of the arc, 90 degrees, it comes out at 0.
        AddText(out, db, dimension, style, at, RadToDeg(middle) - 90.0);
        return out;
    }
    Point3 u;
    if (dimension.kind == DimensionKind::Aligned)
        u = Unit(dimension.xLine2 - dimension.xLine1);
    else
        u = { std::cos(DegToRad(dimension.rotation)), std::sin(DegToRad(dimension.rotation)), 0 };
    // Aligned points that coincide give no direction, so the x axis is used.
    if (u == Point3 {})
        u = { 1, 0, 0 };
    const Point3 n { -u.y, u.x, 0 };
    // Moves a point along n until it is level with the dimension line. For a horizontal dimension,
    // (2, 1) with the line point at (7, 5) lands on (2, 5).
    auto onLine = [&](Point3 p) { return p + n * Dot(dimension.dimLinePoint - p, n); };
    const Point3 p1 = onLine(dimension.xLine1), p2 = onLine(dimension.xLine2);
    for (const auto& [origin, foot] : { std::pair { dimension.xLine1, p1 }, std::pair { dimension.xLine2, p2 } }) {
        const Point3 d = Unit(foot - origin);
        // No line is drawn when the gap would use up the whole distance. With dimexo 1 and dimexe
        // 2, the line from (2, 1) to (2, 5) is drawn from (2, 2) to (2, 7).
        if (Distance(foot, origin) > style.dimexo)
            AddLine(out, origin + d * style.dimexo, foot + d * style.dimexe);
    }
    AddLine(out, p1, p2);
    // Both feet can fall on one spot, as when the measured points lie square to the dimension
    // line; u then still gives a direction for the marks and the text.
    const Point3 along = Unit(p2 - p1) == Point3 {} ? u : Unit(p2 - p1);
    AddMark(out, style, p1, along * -1.0, n, true);
    AddMark(out, style, p2, along * -1.0, n, false);
    const Point3 middle = (p1 + p2) * 0.5;
    const Point3 at = style.dimtad ? middle + n * style.dimgap : middle;
    // When the second point lies to the left this angle is 180, which AddText turns back to 0.
    AddText(out, db, dimension, style, at, RadToDeg(std::atan2(along.y, along.x)));
    return out;
}

// Returns the block of that name, making it only when it is missing; an existing one keeps its own
// drawing. An empty name gives 0.
Handle EnsureArrowBlock(Database& db, const std::string& name)
{
    if (name.empty())
        return 0;
    if (Handle existing = db.FindBlock(name))
        return existing;
    auto record = std::make_unique<BlockRecord>();
    record->name = name;
    const Handle block = db.AddRecord(TableKind::Block, std::move(record));
    // Arrow blocks are drawn one unit long and scaled by the arrow size.
    auto line = std::make_unique<Line>();
    // The stroke is centred on the block's origin, so scaling by the arrow size grows it evenly
    // about the insertion point.
    line->start = { -0.5, -0.5, 0 };
    line->end = { 0.5, 0.5, 0 };
    line->colour = kColourByBlock;
    db.AppendEntity(std::move(line), block);
    return block;
}

} // namespace cad
