// Entities: how each one moves under a transform and which points bound it.
#include "cadhost/sdk/cad_objects.h"

#include <cmath>
#include <cstdint>

namespace cad {

// Implements the geometry of the entities: Transform rewrites an entity in place from a matrix,
// and AddExtents widens a box by the points that bound it. Sizes follow the matrix's single scale
// factor and angles in degrees go through TurnDegrees, so the entities expect a transform that
// scales evenly and turns about Z. Small helpers name the object types, sort group codes by kind
// of value and measure line type patterns.
const char* TypeName(ObjectType type)
{
    switch (type) {
    case ObjectType::Layer: return "LAYER";
    case ObjectType::Linetype: return "LTYPE";
    case ObjectType::TextStyle: return "STYLE";
    case ObjectType::DimStyle: return "DIMSTYLE";
    case ObjectType::BlockRecord: return "BLOCK_RECORD";
    case ObjectType::Line: return "LINE";
    case ObjectType::Circle: return "CIRCLE";
    case ObjectType::Arc: return "ARC";
    case ObjectType::Point: return "POINT";
    case ObjectType::Text: return "TEXT";
    case ObjectType::MText: return "MTEXT";
    case ObjectType::LwPolyline: return "LWPOLYLINE";
    case ObjectType::Dimension: return "DIMENSION";
    case ObjectType::Insert: return "INSERT";
    case ObjectType::Dictionary: return "DICTIONARY";
    case ObjectType::Xrecord: return "XRECORD";
    }
    return "";
}

// Gives 0 for text, 1 for real numbers, 2 for whole numbers and -1 for a code outside these
// ranges: 1 gives 0, 40 gives 1, 70 gives 2, and 330 gives -1.
int DataKindOfCode(int code)
{
    if ((code >= 1 && code <= 9) || code == 100 || code == 102 || (code >= 300 && code <= 309)
        || (code >= 1000 && code <= 1009))
        return 0;
    if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239)
        || (code >= 1010 && code <= 1059))
        return 1;
    if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 289)
        || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1071))
        return 2;
    return -1;
}

// Gaps are stored as negative numbers, so absolute values are summed: 12.7, -6.35, 0 gives 19.05.
double LinetypeRecord::PatternLength() const
{
    double total = 0.0;
    for (double d : pattern)
        total += std::fabs(d);
    return total;
}

namespace {

// A rotation angle in degrees turned by the transform's rotation, kept in [0, 360).
double TurnDegrees(double degrees, const Matrix4& m)
{
    // The remainder keeps the sign of the sum, hence the correction below: 10 turned by -30 gives
    // -20, then 340.
    double r = std::fmod(degrees + RadToDeg(m.RotationAngle()), 360.0);
    if (r < 0.0)
        r += 360.0;
    // Rounding can leave a full turn a hair beside 0 or 360; both become exactly 0, which keeps
    // the result below 360.
    if (std::fabs(r) < 1e-12 || std::fabs(r - 360.0) < 1e-12)
        r = 0.0;
    return r;
}

} // namespace

void Line::Transform(const Matrix4& m)
{
    start = m.Apply(start);
    end = m.Apply(end);
}

void Line::AddExtents(Extents& box) const
{
    box.Add(start);
    box.Add(end);
}

void Circle::Transform(const Matrix4& m)
{
    centre = m.Apply(centre);
    radius *= m.ScaleFactor();
}

void Circle::AddExtents(Extents& box) const
{
    box.Add(centre - Point3 { radius, radius, 0 });
    box.Add(centre + Point3 { radius, radius, 0 });
}

Point3 Arc::StartPoint() const
{
    return centre + Point3 { radius * std::cos(DegToRad(startAngle)), radius * std::sin(DegToRad(startAngle)), 0 };
}

Point3 Arc::EndPoint() const
{
    return centre + Point3 { radius * std::cos(DegToRad(endAngle)), radius * std::sin(DegToRad(endAngle)), 0 };
}

void Arc::Transform(const Matrix4& m)
{
    centre = m.Apply(centre);
    radius *= m.ScaleFactor();
    startAngle = TurnDegrees(startAngle, m);
    endAngle = TurnDegrees(endAngle, m);
}

void Arc::AddExtents(Extents& box) const
{
    box.Add(StartPoint());
    box.Add(EndPoint());
    // The quadrant points the arc passes.
    double span = std::fmod(endAngle - startAngle, 360.0);
    // The span runs counter-clockwise from start to end: 350 to 10 gives -340, then 20. Equal
    // angles give 360, a full circle.
    if (span <= 0.0)
        span += 360.0;
    for (int q = 0; q < 4; ++q) {
        // How far the quadrant lies past the start. For an arc from 350 to 10, the quadrant at 0
        // is 10 past it and within the span of 20; the one at 90 is 100 past it and is left out.
        double a = std::fmod(q * 90.0 - startAngle, 360.0);
        if (a < 0.0)
            a += 360.0;
        if (a <= span)
            box.Add(centre + Point3 { radius * std::cos(DegToRad(q * 90.0)), radius * std::sin(DegToRad(q * 90.0)), 0 });
    }
}

void PointEntity::Transform(const Matrix4& m) { position = m.Apply(position); }

void PointEntity::AddExtents(Extents& box) const { box.Add(position); }

void Text::Transform(const Matrix4& m)
{
    // Both points move, because AddExtents picks one or the other as the anchor depending on the
    // alignment.
    position = m.Apply(position);
    alignPoint = m.Apply(alignPoint);
    height *= m.ScaleFactor();
    rotation = TurnDegrees(rotation, m);
}

namespace {

// The painted width of a text in text heights, as the window and the plotter paint it: a CJK
// character 1.39 heights wide, any other 0.75 (the font's em is the text height / 0.72).
// "3972" is 3.0 heights wide, "塔" 1.39.
double PaintedAdvance(const std::string& text)
{
    double advance = 0.0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 sequence tells its length; a stray continuation byte counts as
        // one character, so the loop always advances.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves the payload bits of the lead byte: for three bytes the mask is 0x0F.
        // "塔" is E5 A1 94, which gives 5, then 0x161, then 0x5854, above the limit and therefore
        // wide.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        advance += code > 0x2E7F ? 1.39 : 0.75;
        i += length;
    }
    return advance;
}

} // namespace

void Text::AddExtents(Extents& box) const
{
    // The box the text is painted in, turned with it: from its anchor by the alignment, along
    // the text by its painted width, across from its descent to its top.
    const Point3 at = (horizontalMode == 0 && verticalMode == 0) ? position : alignPoint;
    const double w = height * (widthFactor > 0 ? widthFactor : 1.0) * PaintedAdvance(text);
    // Where the text begins relative to its anchor. "3972" at height 2 and width factor 1 is 6
    // wide, so centred it runs from -3 to 3.
    const double u0 = horizontalMode == 1 || horizontalMode == 4 ? -w / 2 : horizontalMode == 2 ? -w : 0.0;
    const double descent = 0.3 * height;
    double v0 = -descent, v1 = height;
    if (verticalMode == 3)
        v0 = -height - descent, v1 = 0.0;
    else if (verticalMode == 2 || horizontalMode == 4)
        v0 = -height / 2 - descent, v1 = height / 2;
    else if (verticalMode == 1)
        v0 = 0.0, v1 = height + descent;
    // Each of the four corners is turned, since which of them is outermost depends on the angle.
    const double a = DegToRad(rotation), c = std::cos(a), s = std::sin(a);
    for (const double u : { u0, u0 + w })
        for (const double v : { v0, v1 })
            box.Add(at + Point3 { u * c - v * s, u * s + v * c, 0 });
}

void MText::Transform(const Matrix4& m)
{
    location = m.Apply(location);
    height *= m.ScaleFactor();
    width *= m.ScaleFactor();
    rotation = TurnDegrees(rotation, m);
}

void MText::AddExtents(Extents& box) const
{
    box.Add(location);
    // Without a set width one is estimated from the number of bytes: 10 bytes at height 2.5 give
    // 15.
    const double w = width > 0.0 ? width : height * 0.6 * static_cast<double>(contents.size());
    box.Add(location + Point3 { w, height, 0 });
    box.Add(location - Point3 { w, height, 0 });
}

void LwPolyline::Transform(const Matrix4& m)
{
    for (PolyVertex& v : vertices) {
        Point3 p = m.Apply({ v.x, v.y, elevation });
        v.x = p.x;
        v.y = p.y;
    }
    // The polyline has one elevation for its vertices, taken from the image of a point on the Z
    // axis. It must be updated after the loop, which still needs the old value.
    elevation = m.Apply({ 0, 0, elevation }).z;
}

void LwPolyline::AddExtents(Extents& box) const
{
    for (const PolyVertex& v : vertices)
        box.Add({ v.x, v.y, elevation });
}

double Dimension::Measurement() const
{
    switch (kind) {
    case DimensionKind::Rotated: {
        const double a = DegToRad(rotation);
        const Point3 d = xLine2 - xLine1;
        // The distance projected on the dimension's direction: from (0,0) to (3,4) it is 3 at
        // rotation 0, while an aligned dimension gives 5.
        return std::fabs(d.x * std::cos(a) + d.y * std::sin(a));
    }
    case DimensionKind::Aligned: return Distance(xLine1, xLine2);
    case DimensionKind::Angular3Point: {
        const Point3 a = xLine1 - vertex, b = xLine2 - vertex;
        double r = std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
        r = std::fabs(r);
        // Takes the smaller of the two angles between the legs: directions of 170 and -170 degrees
        // differ by 340, which becomes 20.
        if (r > kPi)
            r = 2 * kPi - r;
        return RadToDeg(r);
    }
    }
    return 0.0;
}

void Dimension::Transform(const Matrix4& m)
{
    dimLinePoint = m.Apply(dimLinePoint);
    xLine1 = m.Apply(xLine1);
    xLine2 = m.Apply(xLine2);
    vertex = m.Apply(vertex);
    textPosition = m.Apply(textPosition);
    // The other kinds measure from their points alone, which have already been moved.
    if (kind == DimensionKind::Rotated)
        rotation = TurnDegrees(rotation, m);
}

void Dimension::AddExtents(Extents& box) const
{
    box.Add(dimLinePoint);
    box.Add(xLine1);
    box.Add(xLine2);
    box.Add(textPosition);
    if (kind == DimensionKind::Angular3Point)
        box.Add(vertex);
}

// Maps block coordinates to the drawing, applied right to left: base to the origin, scale, turn,
// move to position. With base (1,0), scale 2, rotation 90 and position (10,0), the point (2,0)
// becomes (1,0), (2,0), (0,2) and then (10,2).
Matrix4 Insert::BlockTransform(Point3 blockBase) const
{
    Matrix4 s;
    s.m[0][0] = scale.x;
    s.m[1][1] = scale.y;
    s.m[2][2] = scale.z;
    return Matrix4::Translation(position) * Matrix4::Rotation({}, DegToRad(rotation)) * s
        * Matrix4::Translation(blockBase * -1.0);
}

void Insert::Transform(const Matrix4& m)
{
    position = m.Apply(position);
    const double k = m.ScaleFactor();
    scale = scale * k;
    rotation = TurnDegrees(rotation, m);
}

// Counts the insertion point alone; the extent of the block's contents is not included.
void Insert::AddExtents(Extents& box) const { box.Add(position); }

} // namespace cad
