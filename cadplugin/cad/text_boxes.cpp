// Text boxes, and the texts of one part drawing moved clear of each other, of the card's texts and
// of the dimensions' texts.
#include "cadplugin/cad/text_boxes.h"

#include "cadhost/sdk/cad_drawing.h"
#include "cadplugin/cad/cad_access.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Advance of a UTF-8 text in text heights: wide characters 1.39, the others 0.75.
double Advance(const std::string& text)
{
    double advance = 0;
    // The lead byte gives the sequence length and its payload bits, and each following byte adds
    // six bits. For E4 B8 AD the code grows from 4 to 0x138 to 0x4E2D, which is above 0x2E7F and
    // adds 1.39. The size test in the inner loop keeps a sequence cut off at the end from reading
    // past the text.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned code = c < 0x80 ? c : c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < length && i + size_t(k) < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        advance += code > 0x2E7F ? 1.39 : 0.75;
        i += size_t(length);
    }
    return advance;
}

// The corners of a rectangle given in its own axes (from its reference point, along and across
// the angle in degrees).
TEXT_RECT TurnedRect(const cad::Point3& at, double along0, double along1, double across0, double across1, double degrees)
{
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    TEXT_RECT rect;
    // The corners go round the rectangle in order, so k and k+1 always share a side. Separated and
    // SegmentMeetsRect depend on that. At 90 degrees a corner 2 along and 0 across lands 2 above
    // the reference point.
    const double corners[4][2] = { { along0, across0 }, { along1, across0 }, { along1, across1 }, { along0, across1 } };
    for (int k = 0; k < 4; ++k) {
        const auto [u, v] = corners[k];
        rect[size_t(k)] = { at.x + u * c - v * s, at.y + u * s + v * c, at.z };
    }
    return rect;
}

TEXT_BOX BoxOf(const TEXT_RECT& rect)
{
    // Starts inside out, so the first corner replaces all four limits. The box of a turned text is
    // much larger than the text: a 10 by 1 rectangle at 45 degrees gets a box about 7.8 on each
    // side.
    TEXT_BOX box { 1e300, 1e300, -1e300, -1e300 };
    for (const cad::Point3& p : rect) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

// The rectangles of the texts a dimension is drawn with.
void AddDimensionTextRects(const cad::Database& db, const cad::Dimension& dimension, std::vector<TEXT_RECT>& rects)
{
    // The pieces are worked out from the dimension's present fields, so calling this again after
    // moving dimLinePoint gives the texts at their new place. The move loops below rely on it.
    for (const auto& piece : cad::DimensionGeometry(db, dimension)) {
        if (const auto* t = dynamic_cast<const cad::Text*>(piece.get()))
            rects.push_back(TextRectOf(*t));
        else if (const auto* m = dynamic_cast<const cad::MText*>(piece.get()))
            rects.push_back(MTextRectOf(*m));
    }
}

// Whether the shapes' extents along the normal of side k of `sides` leave a gap (or overlap
// by no more than touch).
bool Separated(const TEXT_RECT& sides, int k, const TEXT_RECT& a, const TEXT_RECT& b, double touch)
{
    const cad::Point3& p = sides[size_t(k)];
    const cad::Point3& q = sides[size_t((k + 1) % 4)];
    // A side without length has no normal and can prove no gap, so the answer is left to the other
    // sides.
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    if (length < 1e-12)
        return false;
    // The normal is scaled to length 1 so that the extents are in drawing units and touch can be
    // compared with them as a distance.
    const double nx = -(q.y - p.y) / length, ny = (q.x - p.x) / length;
    double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
    for (const cad::Point3& c : a) {
        a0 = std::min(a0, c.x * nx + c.y * ny);
        a1 = std::max(a1, c.x * nx + c.y * ny);
    }
    for (const cad::Point3& c : b) {
        b0 = std::min(b0, c.x * nx + c.y * ny);
        b1 = std::max(b1, c.x * nx + c.y * ny);
    }
    // For extents 0..10 and 9.9..20 with touch 0.2, 9.9 + 0.2 is not below 10, so the shapes count
    // as apart.
    return !(a0 + touch < b1 && b0 + touch < a1);
}

} // namespace

TEXT_RECT TextRectOf(const cad::Text& text)
{
    // "AB" at height 2 and width factor 1 is 1.5 * 2 = 3 wide. Centred by horizontal mode 1 it
    // runs from -1.5 to 1.5 about its reference point.
    const double h = text.height, w = Advance(text.text) * h * text.widthFactor;
    // A text with both modes 0 is placed by position, any other by alignPoint. Code that moves a
    // text therefore has to shift both points.
    const bool aligned = text.horizontalMode != 0 || text.verticalMode != 0;
    const cad::Point3 at = aligned ? text.alignPoint : text.position;
    const int hm = text.horizontalMode;
    const double left = hm == 1 || hm == 4 ? -w / 2 : hm == 2 ? -w : 0;
    // Horizontal mode 4 centres the text both ways, so it overrides the vertical mode. Vertical
    // modes 0 and 1 both leave the lower edge on the reference point.
    const int vm = hm == 4 ? 2 : text.verticalMode;
    const double bottom = vm == 2 ? -h / 2 : vm == 3 ? -h : 0;
    return TurnedRect(at, left, left + w, bottom, bottom + h, text.rotation);
}

TEXT_RECT MTextRectOf(const cad::MText& text)
{
    int lines = 1;
    double widest = 0, line = 0;
    std::string current;
    // Runs one step past the last character so that the final line is measured too. "AB\PC" at
    // height 2 gives lines of 3 and 1.5, so the width is 3 and the height 2 * (1 + 1.74) = 5.48.
    for (size_t i = 0; i <= text.contents.size(); ++i) {
        const bool end = i == text.contents.size();
        if (!end && !(text.contents.compare(i, 2, "\\P") == 0)) {
            current.push_back(text.contents[i]);
            continue;
        }
        line = Advance(current) * text.height;
        widest = std::max(widest, line);
        current.clear();
        if (!end) {
            ++lines;
            // Skips the backslash; the loop's own step then skips the P.
            ++i;
        }
    }
    const double h = text.height * (1 + 1.74 * (lines - 1));
    // Attachments 1 to 9 count along the rows from the top left. 6 gives column 2 and row 1, so
    // the text ends at its location and is centred on it vertically.
    const int column = (text.attachment - 1) % 3, row = (text.attachment - 1) / 3;
    const double left = column == 1 ? -widest / 2 : column == 2 ? -widest : 0;
    const double bottom = row == 0 ? -h : row == 1 ? -h / 2 : 0;
    return TurnedRect(text.location, left, left + widest, bottom, bottom + h, text.rotation);
}

TEXT_BOX TextBoxOf(const cad::Text& text) { return BoxOf(TextRectOf(text)); }

TEXT_BOX MTextBoxOf(const cad::MText& text) { return BoxOf(MTextRectOf(text)); }

std::vector<TEXT_RECT> DimensionTextRects(const cad::Database& db, const cad::Dimension& dimension)
{
    std::vector<TEXT_RECT> rects;
    AddDimensionTextRects(db, dimension, rects);
    return rects;
}

std::vector<TEXT_BOX> DimensionTextBoxes(const cad::Database& db, const cad::Dimension& dimension)
{
    const std::vector<TEXT_RECT> rects = DimensionTextRects(db, dimension);
    std::vector<TEXT_BOX> boxes;
    for (const TEXT_RECT& rect : rects)
        boxes.push_back(BoxOf(rect));
    return boxes;
}

std::vector<TEXT_RECT> DrawnTextRects(const cad::Database& db)
{
    std::vector<TEXT_RECT> rects;
    // Dimensions are asked for the texts they are drawn with, since those texts belong to the
    // dimension and are not met as entities of their own in this walk.
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (const auto* text = dynamic_cast<const cad::Text*>(&e)) {
            // An empty text has no width but still its full height, so its rectangle would be a
            // line that could block a place.
            if (!text->text.empty())
                rects.push_back(TextRectOf(*text));
        } else if (const auto* mtext = dynamic_cast<const cad::MText*>(&e)) {
            if (!mtext->contents.empty())
                rects.push_back(MTextRectOf(*mtext));
        } else if (const auto* dimension = dynamic_cast<const cad::Dimension*>(&e)) {
            AddDimensionTextRects(db, *dimension, rects);
        }
    });
    return rects;
}

std::vector<TEXT_BOX> DrawnTextBoxes(const cad::Database& db)
{
    std::vector<TEXT_BOX> boxes;
    for (const TEXT_RECT& rect : DrawnTextRects(db))
        boxes.push_back(BoxOf(rect));
    return boxes;
}

bool QuadsOverlap(const TEXT_RECT& a, const TEXT_RECT& b, double touch)
{
    // The upright boxes are a cheap first test; turned rectangles can be clear of each other even
    // when their boxes overlap.
    if (!BoxOf(a).Overlaps(BoxOf(b), touch))
        return false;
    // Two convex shapes are apart exactly when the normal of one of their sides shows a gap. The
    // sides of both must be tried, because the normals of one rectangle alone can miss the gap.
    for (int k = 0; k < 4; ++k)
        if (Separated(a, k, a, b, touch) || Separated(b, k, a, b, touch))
            return false;
    return true;
}

// Two passes are needed: a dimension or multi-line text late in the list must already block a text
// that comes before it. Single-line texts are then placed in list order, so an earlier one keeps
// its place and a later one gives way.
void SpreadPartMapTexts(cad::Database& db, const std::vector<cad::Handle>& entities)
{
    std::vector<TEXT_BOX> placed;
    std::vector<cad::Handle> movable;
    for (cad::Handle h : entities) {
        const cad::Object* object = db.Get(h);
        if (!object)
            continue;
        if (dynamic_cast<const cad::Text*>(object))
            movable.push_back(h);
        else if (const auto* mtext = dynamic_cast<const cad::MText*>(object)) {
            if (!mtext->contents.empty())
                placed.push_back(MTextBoxOf(*mtext));
        } else if (const auto* dimension = dynamic_cast<const cad::Dimension*>(object)) {
            const std::vector<TEXT_BOX> pieces = DimensionTextBoxes(db, *dimension);
            placed.insert(placed.end(), pieces.begin(), pieces.end());
        }
    }
    auto free = [&placed](const TEXT_BOX& box) {
        return std::none_of(placed.begin(), placed.end(), [&](const TEXT_BOX& p) { return p.Overlaps(box); });
    };
    for (cad::Handle h : movable) {
        auto* text = db.OpenAs<cad::Text>(h);
        if (!text || text->text.empty())
            continue;
        const TEXT_BOX box = TextBoxOf(*text);
        if (free(box)) {
            placed.push_back(box);
            continue;
        }
        // Steps are 0.6 of the text height across its baseline, at most 8 each way. A text 2.5
        // high moves by 1.5 at a time and by 12 at the most.
        const double a = text->rotation * std::numbers::pi / 180, step = 0.6 * text->height;
        const cad::Point3 across { -std::sin(a) * step, std::cos(a) * step, 0 };
        // Every shift is taken from these saved points, so failed tries do not add up and the text
        // can be put back.
        const cad::Point3 position = text->position, alignPoint = text->alignPoint;
        bool moved = false;
        for (int k = 1; k <= 8 && !moved; ++k)
            for (double sign : { -1.0, 1.0 }) {
                const cad::Point3 shift { across.x * k * sign, across.y * k * sign, 0 };
                // TextRectOf reads one point or the other depending on the alignment, so both move
                // together.
                text->position = { position.x + shift.x, position.y + shift.y, position.z };
                text->alignPoint = { alignPoint.x + shift.x, alignPoint.y + shift.y, alignPoint.z };
                if (free(TextBoxOf(*text))) {
                    moved = true;
                    break;
                }
            }
        if (!moved) {
            text->position = position;
            text->alignPoint = alignPoint;
        }
        // A text that found no free place is recorded where it started, so that later texts still
        // keep clear of it.
        placed.push_back(TextBoxOf(*text));
    }
}

void SpreadNewPartMapTexts(uint64_t generation, size_t from)
{
    const std::vector<cad::Handle>& items = g_entSelSet.Set().Items();
    // The index from is only meaningful while the set has the generation it was taken in;
    // otherwise the whole set is spread. With 20 items and from 12 the last 8 are handled, and a
    // from of 25 is cut to 20 and leaves none.
    const size_t start = g_entSelSet.Generation() == generation ? std::min(from, items.size()) : 0;
    SpreadPartMapTexts(GetCurDatabase(), std::vector<cad::Handle>(items.begin() + std::ptrdiff_t(start), items.end()));
}

// The counterpart of SpreadPartMapTexts: here texts stay and dimensions move. There is one pass,
// so a dimension is compared only with what stands before it in the list, and the order of
// entities matters.
void SpreadPartMapDimensions(cad::Database& db, const std::vector<cad::Handle>& entities)
{
    std::vector<TEXT_BOX> placed;
    auto free = [&placed](const std::vector<TEXT_BOX>& boxes) {
        return std::none_of(boxes.begin(), boxes.end(), [&](const TEXT_BOX& box) {
            return std::any_of(placed.begin(), placed.end(), [&](const TEXT_BOX& p) { return p.Overlaps(box); });
        });
    };
    for (cad::Handle h : entities) {
        const cad::Object* object = db.Get(h);
        if (!object)
            continue;
        if (const auto* text = dynamic_cast<const cad::Text*>(object)) {
            if (!text->text.empty())
                placed.push_back(TextBoxOf(*text));
            continue;
        }
        if (const auto* mtext = dynamic_cast<const cad::MText*>(object)) {
            if (!mtext->contents.empty())
                placed.push_back(MTextBoxOf(*mtext));
            continue;
        }
        auto* dimension = db.OpenAs<cad::Dimension>(h);
        if (!dimension)
            continue;
        std::vector<TEXT_BOX> boxes = DimensionTextBoxes(db, *dimension);
        // Three-point angular dimensions are never moved, but their texts still block later
        // dimensions. A dimension without texts counts as free and adds nothing.
        if (dimension->kind == cad::DimensionKind::Angular3Point || free(boxes)) {
            placed.insert(placed.end(), boxes.begin(), boxes.end());
            continue;
        }
        double height = 0;
        for (const auto& piece : cad::DimensionGeometry(db, *dimension))
            if (const auto* t = dynamic_cast<const cad::Text*>(piece.get()))
                height = std::max(height, t->height);
        // Across the dimension line, away from the points it measures (from the part).
        const double a = dimension->kind == cad::DimensionKind::Aligned
            ? std::atan2(dimension->xLine2.y - dimension->xLine1.y, dimension->xLine2.x - dimension->xLine1.x)
            : dimension->rotation * std::numbers::pi / 180;
        double nx = -std::sin(a), ny = std::cos(a);
        // The sign tells on which side of the measured points the line stands. With points along
        // y=0 and the line at y=-8 this is -8, so the normal turns to point down and each step
        // leads further away.
        const double outside = (dimension->dimLinePoint.x - dimension->xLine1.x) * nx + (dimension->dimLinePoint.y - dimension->xLine1.y) * ny;
        if (outside < 0)
            nx = -nx, ny = -ny;
        const double step = 0.6 * height;
        const cad::Point3 line = dimension->dimLinePoint;
        bool moved = false;
        // Only single-line texts set the height. Without one the step is 0 and the dimension stays
        // where it is.
        for (int k = 1; k <= 8 && !moved && step > 0; ++k) {
            dimension->dimLinePoint = { line.x + nx * step * k, line.y + ny * step * k, line.z };
            boxes = DimensionTextBoxes(db, *dimension);
            moved = free(boxes);
        }
        // The boxes still describe the last failed try, so they are worked out again after the
        // line is put back.
        if (!moved) {
            dimension->dimLinePoint = line;
            boxes = DimensionTextBoxes(db, *dimension);
        }
        placed.insert(placed.end(), boxes.begin(), boxes.end());
    }
}

void SpreadNewPartMapDimensions(uint64_t generation, size_t from)
{
    const std::vector<cad::Handle>& items = g_entSelSet.Set().Items();
    // The same rule as in SpreadNewPartMapTexts: a changed generation means starting from the
    // first item.
    const size_t start = g_entSelSet.Generation() == generation ? std::min(from, items.size()) : 0;
    SpreadPartMapDimensions(GetCurDatabase(), std::vector<cad::Handle>(items.begin() + std::ptrdiff_t(start), items.end()));
}

namespace {

double Cross(const cad::Point3& p, const cad::Point3& q, const cad::Point3& r)
{
    // Positive when r lies to the left of the way from p to q, negative to the right, near 0 when
    // the three are in line. Its size is twice the triangle's area, not a distance.
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Whether segments ab and cd cross or touch, in the drawing plane.
bool SegmentsMeet(const cad::Point3& a, const cad::Point3& b, const cad::Point3& c, const cad::Point3& d)
{
    // A true crossing needs each segment's ends on opposite sides of the other. For (0,0)-(4,0)
    // and (2,-1)-(2,3) the values are 8, -8, -4 and 12, so they cross.
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Tests only the box around pq, which is enough because it is used with a point already found
    // to be in line with pq. It rules out points on the extension of the segment.
    auto within = [](const cad::Point3& p, const cad::Point3& q, const cad::Point3& r) {
        return std::min(p.x, q.x) - 1e-9 <= r.x && r.x <= std::max(p.x, q.x) + 1e-9 && std::min(p.y, q.y) - 1e-9 <= r.y
            && r.y <= std::max(p.y, q.y) + 1e-9;
    };
    constexpr double kOn = 1e-12;
    return (std::fabs(d1) < kOn && within(c, d, a)) || (std::fabs(d2) < kOn && within(c, d, b))
        || (std::fabs(d3) < kOn && within(a, b, c)) || (std::fabs(d4) < kOn && within(a, b, d));
}

// Whether a segment crosses a turned rectangle or lies inside it.
bool SegmentMeetsRect(const DRAWN_SEGMENT& line, const TEXT_RECT& rect)
{
    // Once no side is met, the segment is wholly inside or wholly outside, so testing one end
    // below settles it.
    for (size_t k = 0; k < 4; ++k)
        if (SegmentsMeet(line[0], line[1], rect[k], rect[(k + 1) % 4]))
            return true;
    // Wholly inside: the first end on the inner side of every edge (either way round).
    int left = 0, right = 0;
    for (size_t k = 0; k < 4; ++k) {
        const double c = Cross(rect[k], rect[(k + 1) % 4], line[0]);
        left += c > 0;
        right += c < 0;
    }
    return left == 4 || right == 4;
}

} // namespace

// Finds how far the lines reach on both sides of the measured points, then tries places beyond
// that, moving outwards. True leaves the dimension at the first clear place; false leaves it as it
// was. Empty lines or a dimension of another kind give false at once.
bool PutDimensionBeyond(cad::Database& db, cad::Handle handle, const std::vector<DRAWN_SEGMENT>& lines,
                        const std::vector<TEXT_RECT>& clearOf)
{
    auto* dimension = db.OpenAs<cad::Dimension>(handle);
    if (!dimension || lines.empty()
        || (dimension->kind != cad::DimensionKind::Aligned && dimension->kind != cad::DimensionKind::Rotated))
        return false;
    const cad::Point3 p1 = dimension->xLine1, p2 = dimension->xLine2;
    const double a = dimension->kind == cad::DimensionKind::Aligned ? std::atan2(p2.y - p1.y, p2.x - p1.x)
                                                                      : dimension->rotation * std::numbers::pi / 180;
    const double nx = -std::sin(a), ny = std::cos(a);
    auto across = [&](const cad::Point3& p, const cad::Point3& from) { return (p.x - from.x) * nx + (p.y - from.y) * ny; };
    const cad::Point3 mid { (p1.x + p2.x) / 2, (p1.y + p2.y) / 2, p1.z };
    // How far the lines reach from the measured points, either way across.
    double reach[2] = { 0, 0 };
    for (const DRAWN_SEGMENT& line : lines)
        for (const cad::Point3& q : line)
            for (const cad::Point3& p : { p1, p2 }) {
                // The sum is the signed distance of q from mid across the dimension. Reach starts
                // at 0, so a side without lines counts from mid itself.
                const double d = across(q, p) + across(p, mid);
                reach[0] = std::max(reach[0], d);
                reach[1] = std::max(reach[1], -d);
            }
    double height = 0;
    for (const auto& piece : cad::DimensionGeometry(db, *dimension))
        if (const auto* t = dynamic_cast<const cad::Text*>(piece.get()))
            height = std::max(height, t->height);
    // Without a single-line text to measure, 1 drawing unit keeps the gap and the step above zero.
    if (!(height > 0))
        height = 1;
    const cad::Point3 was = dimension->dimLinePoint, wasText = dimension->textPosition;
    auto clearAt = [&](double t) {
        // The fields must be set before the texts are worked out from them, and they stay set, so
        // a successful try needs no further write. Each foot is moved by t less its point's own
        // offset, which brings both level: points at y=0 and y=4 have mid at 2, and for t=10 they
        // move 12 and 8, both to y=12.
        dimension->dimLinePoint = dimension->textPosition = { mid.x + nx * t, mid.y + ny * t, mid.z };
        // The dimension line between the feet of its extension lines.
        const DRAWN_SEGMENT dimLine { cad::Point3 { p1.x + nx * (t - across(p1, mid)), p1.y + ny * (t - across(p1, mid)), p1.z },
                                      cad::Point3 { p2.x + nx * (t - across(p2, mid)), p2.y + ny * (t - across(p2, mid)), p2.z } };
        std::vector<TEXT_RECT> rects;
        AddDimensionTextRects(db, *dimension, rects);
        for (const DRAWN_SEGMENT& line : lines) {
            if (SegmentsMeet(line[0], line[1], dimLine[0], dimLine[1]))
                return false;
            for (const TEXT_RECT& rect : rects)
                if (SegmentMeetsRect(line, rect))
                    return false;
        }
        // Only the dimension's texts are held clear of clearOf; its line may pass through those
        // rectangles.
        for (const TEXT_RECT& rect : rects)
            for (const TEXT_RECT& other : clearOf)
                if (QuadsOverlap(rect, other))
                    return false;
        return true;
    };
    // With lines reaching 10 on one side and 3 on the other and a height of 2, the first distances
    // are 11 and 4, so the order is -4, 11, -4.5, 11.5. The last try stands 4.5 heights beyond the
    // lines.
    const double gap = 0.5 * height, step = 0.25 * height;
    for (int k = 0; k <= 16; ++k) {
        const double out[2] = { reach[0] + gap + k * step, reach[1] + gap + k * step };
        const int first = out[0] <= out[1] ? 0 : 1;
        for (int side : { first, 1 - first })
            if (clearAt(side == 0 ? out[0] : -out[1]))
                return true;
    }
    // Every failed try has overwritten both fields, so both are put back.
    dimension->dimLinePoint = was;
    dimension->textPosition = wasText;
    return false;
}
