// Building the scene from the database (block references and dimensions opened up, colours and
// line types resolved through layers and blocks) and painting it with QPainter.
#include "cadhost/view/drawing_scene.h"

#include "cadhost/editor/entity_paths.h"
#include "cadhost/sdk/cad_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace cad {

// Turns a colour index into a screen or paper colour. Index 7 and numbers outside 1 to 255 give
// the foreground colour, which is black on paper and white otherwise, so that it shows against
// either background.
QColor ColourOfIndex(int index, bool paper)
{
    switch (index) {
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(255, 255, 0);
    case 3: return QColor(0, 255, 0);
    case 4: return QColor(0, 255, 255);
    case 5: return QColor(0, 0, 255);
    case 6: return QColor(255, 0, 255);
    case 7: return paper ? QColor(0, 0, 0) : QColor(255, 255, 255);
    case 8: return QColor(128, 128, 128);
    case 9: return QColor(192, 192, 192);
    default: break;
    }
    // The brightness runs from 51 at 250 to 251 at 255, in steps of 40.
    if (index >= 250 && index <= 255) // six greys from dark to light
        return QColor::fromHsv(0, 0, 51 + (index - 250) * 40);
    if (index < 10 || index > 249)
        return paper ? QColor(0, 0, 0) : QColor(255, 255, 255);
    // 10 to 249: 24 hues of 15 degrees; within a hue, five shades from bright to dark, each full
    // and pale (even and odd numbers).
    const int hue = ((index - 10) / 10) * 15;
    // The last digit picks the shade in pairs: 0 and 1 the brightest, 8 and 9 the darkest. Index
    // 94, for example, has hue 8 * 15 = 120, shade 2 and an even number, which gives a fully
    // saturated green of value 153.
    const int shade = (index % 10) / 2;
    static const int values[] = { 255, 204, 153, 127, 76 };
    return QColor::fromHsv(hue % 360, index % 2 ? 127 : 255, values[shade]);
}

namespace {

// How an entity inside a block reference inherits from the reference.
struct Inherited {
    // These defaults are what an entity directly in model space inherits, where there is no
    // reference around it.
    std::string layer = "0";
    int colour = 7;
    std::string linetype = "Continuous";
};

// Matrix4 multiplies column vectors and QTransform row vectors, so the 2 x 2 part is passed
// transposed and the translation comes from the last column. The z parts are dropped.
QTransform ToQTransform(const Matrix4& m)
{
    return QTransform(m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]);
}

// A multi-line text's contents as plain lines: paragraph breaks become line breaks, groups lose
// their braces.
QString StripMText(const std::string& contents)
{
    QString text = QString::fromStdString(contents);
    text.replace(QLatin1String("\\P"), QLatin1String("\n"), Qt::CaseInsensitive);
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text;
}

} // namespace

// Finds the pen with this colour and pattern or appends a new one. Callers keep the index and not
// a reference, because a later append may move the pens in memory.
int DrawingScene::PenFor(int colour, const std::vector<double>& pattern)
{
    for (std::size_t i = 0; i < m_pens.size(); ++i)
        if (m_pens[i].colour == colour && m_pens[i].pattern == pattern)
            return static_cast<int>(i);
    m_pens.push_back({ colour, pattern, {}, {}, {}, {} });
    return static_cast<int>(m_pens.size() - 1);
}

// Rebuilds the flat lists that the painting methods read. Every entity is broken down by collect
// into lines, circles, points and texts, stored under the pen they are drawn with, while m_pieces
// records which runs of those lists belong to which top-level entity.
void DrawingScene::Update(const Database& db)
{
    // Nothing is rebuilt while the database, its revision and the two header values are unchanged.
    // Anything else that comes to influence the scene has to be compared here too, or stale
    // drawing stays on screen.
    if (m_built && m_db == &db && m_revision == db.Revision() && m_ltscale == db.Header().ltscale
        && m_pdmode == db.Header().pdmode)
        return;
    m_built = true;
    m_db = &db;
    m_revision = db.Revision();
    m_ltscale = db.Header().ltscale;
    m_pdmode = db.Header().pdmode;
    m_pens.clear();
    m_pieces.clear();
    m_bounds = Extents();

    std::map<std::string, std::vector<double>> patterns;
    // Looks each line type up once per build. An unknown name gives an empty pattern, which draws
    // continuous. The returned reference stays good while further names are added, since std::map
    // doesn't move its elements.
    auto patternOf = [&](const std::string& name) -> const std::vector<double>& {
        auto found = patterns.find(name);
        if (found == patterns.end()) {
            auto* type = db.FindRecordAs<LinetypeRecord>(TableKind::Linetype, name);
            found = patterns.emplace(name, type ? type->pattern : std::vector<double>()).first;
        }
        return found->second;
    };

    Handle top = 0;
    std::vector<Piece>* pieces = nullptr;
    // Returns the run being filled for a pen, opening a new one when the pen changes. A new run
    // starts at the present ends of the pen's lists, so call this before appending the primitive;
    // otherwise the run would begin one too late. An entity drawing with pens A, B, A gets three
    // runs.
    auto add = [&](int pen) -> Piece& {
        ScenePen& p = m_pens[static_cast<std::size_t>(pen)];
        if (pieces->empty() || pieces->back().pen != pen)
            pieces->push_back({ pen, p.lines.size(), 0, p.circles.size(), 0, p.points.size(), 0, p.texts.size(), 0 });
        return pieces->back();
    };

    std::function<void(const Entity&, const Matrix4*, const Inherited&, int)> collect;
    collect = [&](const Entity& e, const Matrix4* m, const Inherited& from, int depth) {
        // An entity on layer "0" inside a block takes the layer of the reference that shows it. In
        // model space the inherited layer is itself "0", so nothing changes there.
        const std::string& layerName = SameName(e.layer, "0") ? from.layer : e.layer;
        const LayerRecord* layer = db.FindLayer(layerName);
        // Leaving here for a block reference skips its whole content too. A layer that isn't found
        // counts as visible, with colour 7 and continuous lines.
        if (layer && (layer->frozen || layer->off))
            return;
        int colour = e.colour;
        if (colour == kColourByLayer)
            colour = layer ? layer->colour : 7;
        else if (colour == kColourByBlock)
            colour = from.colour;
        std::string linetype = e.linetype;
        if (SameName(linetype, "ByLayer"))
            linetype = layer ? layer->linetype : "Continuous";
        else if (SameName(linetype, "ByBlock"))
            linetype = from.linetype;
        // Holds resolved values, so inheritance passes through nested blocks. If a reference is
        // ByLayer on a layer of colour 3, inner.colour is 3, and a ByBlock child gets 3.
        const Inherited inner { layerName, colour, linetype };

        if (auto* insert = dynamic_cast<const Insert*>(&e)) {
            const Handle block = db.FindBlock(insert->block);
            auto* record = db.GetAs<BlockRecord>(block);
            // The depth limit ends the recursion for a block that contains itself, and a reference
            // to model space is refused because it would draw the whole drawing within itself. An
            // unknown block draws nothing.
            if (!record || depth > kMaxBlockNesting || block == db.ModelSpace())
                return;
            // The reference's own transform acts first and the enclosing one after it, hence *m on
            // the left.
            Matrix4 t = insert->BlockTransform(record->base);
            if (m)
                t = *m * t;
            db.ForEachEntity(block, [&](const Entity& child) { collect(child, &t, inner, depth + 1); });
            return;
        }
        if (auto* dimension = dynamic_cast<const Dimension*>(&e)) {
            // Its lines, ticks and text stand on the dimension's layer.
            for (const auto& part : DimensionGeometry(db, *dimension))
                collect(*part, m, from, depth + 1);
            return;
        }
        // Reached once references and dimensions have returned, so the pen is one that something
        // is about to be drawn with.
        const int pen = PenFor(colour, patternOf(linetype));
        // A text at its anchor in the block's coordinates, moved, scaled and turned with them.
        auto addText = [&](SceneText t, Point3 at) {
            const Point3 p = m ? m->Apply(at) : at;
            t.at = QPointF(p.x, p.y);
            if (m) {
                t.height *= m->ScaleFactor();
                t.rotation += RadToDeg(m->RotationAngle());
            }
            m_bounds.Add(p);
            // The run is opened before the text is appended, as add() requires. The bounds take in
            // the anchor alone, not the length of the text.
            add(pen).textCount++;
            m_pens[static_cast<std::size_t>(pen)].texts.push_back(std::move(t));
        };
        if (auto* text = dynamic_cast<const Text*>(&e)) {
            // A justified text is held by its alignment point; the plain left, baseline case uses
            // the insertion position.
            const Point3 at = (text->horizontalMode || text->verticalMode) ? text->alignPoint : text->position;
            addText({ {}, text->height, text->rotation, text->widthFactor, text->horizontalMode, text->verticalMode,
                        QString::fromStdString(text->text) },
                at);
            return;
        }
        if (auto* mtext = dynamic_cast<const MText*>(&e)) {
            // Attachments 1 to 9 run left to right, then top to bottom. 5 becomes a = 4, which is
            // horizontal 1 (centre) and vertical 2 (middle); 6 becomes right and middle. The clamp
            // keeps the index inside the vertical table.
            const int a = std::clamp(mtext->attachment, 1, 9) - 1;
            static const int vertical[] = { 3, 2, 1 };
            addText({ {}, mtext->height, mtext->rotation, 1.0, a % 3, vertical[a / 3], StripMText(mtext->contents) },
                mtext->location);
            return;
        }
        if (auto* circle = dynamic_cast<const Circle*>(&e)) {
            const Point3 c = m ? m->Apply(circle->centre) : circle->centre;
            const double r = m ? circle->radius * m->ScaleFactor() : circle->radius;
            m_bounds.Add(c - Point3 { r, r, 0 });
            m_bounds.Add(c + Point3 { r, r, 0 });
            add(pen).circleCount++;
            m_pens[static_cast<std::size_t>(pen)].circles.push_back({ QPointF(c.x, c.y), r });
            return;
        }
        for (Path& path : EntityPaths(db, e)) {
            if (m)
                for (Point3& p : path)
                    p = m->Apply(p);
            for (const Point3& p : path)
                m_bounds.Add(p);
            ScenePen& p = m_pens[static_cast<std::size_t>(pen)];
            // A path of a single vertex is a point entity's kind of output and is drawn with the
            // point style, not as a line.
            if (path.size() == 1) {
                add(pen).pointCount++;
                p.points.emplace_back(path[0].x, path[0].y);
                continue;
            }
            // The run is fetched before the lines go in, so that it starts at the first of them. A
            // path of five vertices adds four lines.
            Piece& piece = add(pen);
            for (std::size_t i = 1; i < path.size(); ++i)
                p.lines.emplace_back(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y);
            piece.lineCount += path.size() - 1;
        }
    };

    const Inherited modelSpace;
    for (Handle h : db.Entities()) {
        auto* e = db.GetAs<Entity>(h);
        if (!e)
            continue;
        top = h;
        pieces = &m_pieces[top];
        collect(*e, nullptr, modelSpace, 0);
        // Entities that drew nothing leave no entry, and PaintEntities simply passes over them.
        if (pieces->empty())
            m_pieces.erase(top);
    }
}

std::size_t DrawingScene::LineCount() const
{
    std::size_t n = 0;
    for (const ScenePen& pen : m_pens)
        n += pen.lines.size();
    return n;
}

namespace {

QRectF DeviceArea(const QPainter& painter)
{
    return QRectF(QPointF(0, 0), QSizeF(painter.device()->width(), painter.device()->height()));
}

} // namespace

// An empty scene gives a null rectangle. Otherwise top() is the smallest y, although y points up
// in the drawing; LinesIn depends on top() being no greater than bottom().
QRectF DrawingScene::BoundsRect() const
{
    if (m_bounds.IsEmpty())
        return QRectF();
    return QRectF(QPointF(m_bounds.min.x, m_bounds.min.y), QPointF(m_bounds.max.x, m_bounds.max.y));
}

// Keeps the lines whose bounding box meets the box. A slanting line that passes a corner may be
// kept needlessly, but one that crosses the box is not lost. The comparisons include equality, so
// level and upright lines, whose boxes have no height or width, are found as well.
void DrawingScene::LinesIn(const ScenePen& pen, const Piece& piece, const QRectF& box, std::vector<QLineF>& out) const
{
    out.clear();
    const QLineF* line = pen.lines.data() + piece.firstLine;
    for (const QLineF* end = line + piece.lineCount; line != end; ++line) {
        const double x1 = line->x1(), x2 = line->x2(), y1 = line->y1(), y2 = line->y2();
        if (std::max(x1, x2) >= box.left() && std::min(x1, x2) <= box.right() && std::max(y1, y2) >= box.top()
            && std::min(y1, y2) <= box.bottom())
            out.push_back(*line);
    }
}

// Draws one run of a pen: a whole pen for Paint and PaintArea, a part of one for PaintEntities.
// Lines go through the painter's transform; circles, points and texts are mapped to pixels here,
// so that their sizes can be judged and fixed in pixels.
void DrawingScene::PaintPen(QPainter& painter, const QTransform& world, const ScenePen& pen, const QColor& colour,
    const Piece& piece, bool dashed, const QRectF& visible) const
{
    const std::size_t firstLine = piece.firstLine, lines = piece.lineCount;
    const std::size_t firstPoint = piece.firstPoint, points = piece.pointCount;
    const std::size_t firstText = piece.firstText, texts = piece.textCount;
    // Pixels per drawing unit. The determinant is negative when the view flips y, hence the
    // absolute value: scales of 2 and -2 give -4 and so 2.
    const double scale = std::sqrt(std::fabs(world.determinant()));
    QPen qpen(colour, 0);
    qpen.setCosmetic(true);
    if (dashed) {
        qpen.setDashPattern({ 4, 3 });
    } else if (!pen.pattern.empty()) {
        // The line type's dashes in pixels; too fine a pattern is drawn continuous.
        QList<qreal> dashes;
        // Qt wants dash and gap lengths in turn, starting with a dash, so an even count in dashes
        // means a dash is due. With ltscale 1, the pattern 0.5, -0.25 becomes 10 and 5 pixels at
        // scale 20. At scale 2 it becomes 1 and 1, under the 4 pixels required below, and is drawn
        // continuous.
        double length = 0.0;
        for (double v : pen.pattern) {
            const double px = std::max(1.0, std::fabs(v) * m_ltscale * scale);
            const bool gap = v < 0;
            const bool dashExpected = dashes.size() % 2 == 0;
            if (gap == !dashExpected)
                dashes.push_back(px);
            else if (!dashes.isEmpty())
                dashes.back() += px; // two dashes or two gaps in a row make one
            else
                dashes << 0.01 << px; // a pattern that starts with a gap
            length += px;
        }
        // A dash pattern needs an even number of entries, so one ending in a dash gets a gap of
        // one pixel.
        if (dashes.size() % 2)
            dashes.push_back(1.0);
        if (length >= 4.0 && dashes.size() >= 2)
            qpen.setDashPattern(dashes);
    }
    // The whole drawing in view: every line is drawn. Zoomed in, or painting a strip, only the
    // lines that may reach the area are handed to the painter (a pixel of margin for the pen):
    // clipping the rest one by one costs more than finding them.
    const bool all = visible.contains(DeviceArea(painter)) && visible.contains(world.mapRect(BoundsRect()));
    if (lines && all) {
        painter.setTransform(world);
        painter.setPen(qpen);
        painter.drawLines(pen.lines.data() + firstLine, static_cast<int>(lines));
    } else if (lines) {
        // The visible area is taken back into drawing units, because the stored lines are in
        // those.
        const QRectF box = world.inverted().mapRect(visible.adjusted(-1, -1, 1, 1));
        // Kept between calls so that its memory is reused; LinesIn empties it before filling.
        thread_local std::vector<QLineF> near;
        LinesIn(pen, piece, box, near);
        painter.setTransform(world);
        painter.setPen(qpen);
        if (!near.empty())
            painter.drawLines(near.data(), static_cast<int>(near.size()));
    }
    // What follows is given in device pixels, so the world transform must not apply a second time.
    painter.resetTransform();
    if (piece.circleCount) {
        // Circles under a pixel across are dots; the rest are drawn round at their size.
        painter.setPen(qpen);
        painter.setBrush(Qt::NoBrush);
        std::vector<QPointF> dots;
        for (std::size_t i = piece.firstCircle; i < piece.firstCircle + piece.circleCount; ++i) {
            const SceneCircle& c = pen.circles[i];
            const double r = c.radius * scale;
            const QPointF at = world.map(c.centre);
            // Widening the area by the radius keeps a circle whose centre is outside but whose
            // edge may reach in.
            if (!visible.adjusted(-r, -r, r, r).contains(at))
                continue;
            // Measured on the radius: a hole of radius 10 at scale 0.05 is 0.5 pixels and becomes
            // a dot.
            if (r < 0.75)
                dots.push_back(at);
            else
                painter.drawEllipse(at, r, r);
        }
        if (!dots.empty())
            painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
    // The low three bits choose the shape, 32 adds a circle and 64 a square. Only the plain value
    // 1 draws nothing: 33 still gets its circle, and 34 is an upright cross in a circle.
    if (points && m_pdmode != 1) {
        // A fresh solid pen, so that the line type's dashes don't break up the small markers.
        QPen dot(colour, 0);
        dot.setCosmetic(true);
        painter.setPen(dot);
        const int shape = m_pdmode & 7;
        const double r = 4.0;
        for (std::size_t i = firstPoint; i < firstPoint + points; ++i) {
            const QPointF p = world.map(pen.points[i]);
            if (shape == 0)
                painter.drawPoint(p);
            if (shape == 2 || shape == 4)
                painter.drawLine(p + QPointF(0, -r), p + QPointF(0, shape == 4 ? 0 : r));
            if (shape == 2)
                painter.drawLine(p + QPointF(-r, 0), p + QPointF(r, 0));
            if (shape == 3) {
                painter.drawLine(p + QPointF(-r, -r), p + QPointF(r, r));
                painter.drawLine(p + QPointF(-r, r), p + QPointF(r, -r));
            }
            if (m_pdmode & 32)
                painter.drawEllipse(p, r, r);
            if (m_pdmode & 64)
                painter.drawRect(QRectF(p - QPointF(r, r), p + QPointF(r, r)));
        }
    }
    if (texts) {
        painter.setPen(QPen(colour));
        QFont font("WenQuanYi Micro Hei");
        for (std::size_t i = firstText; i < firstText + texts; ++i) {
            const SceneText& t = pen.texts[i];
            // The text height is the capitals' height; fonts are sized by their em.
            const double px = t.height * scale / 0.72;
            if (px < 2.0 || t.text.isEmpty())
                continue;
            // Texts far off the device are not laid out (a text runs at most a few hundred
            // heights from its anchor).
            const QPointF anchor = world.map(t.at);
            // A generous guess at the text's length, made without font metrics, which would cost
            // more than the check saves.
            const double reach = px * (t.text.size() + 2);
            if (!visible.adjusted(-reach, -reach, reach, reach).contains(anchor))
                continue;
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
            painter.setFont(font);
            const QFontMetricsF metrics(font);
            const QStringList lines = t.text.split(QLatin1Char('\n'));
            double width = 0.0;
            for (const QString& line : lines)
                width = std::max(width, metrics.horizontalAdvance(line));
            const double cap = metrics.capHeight();
            const double step = metrics.lineSpacing();
            const double x = t.horizontal == 1 || t.horizontal == 4 ? -width / 2 : t.horizontal == 2 ? -width : 0.0;
            double y = 0.0; // the first line's baseline, below the anchor
            if (t.vertical == 3)
                y = cap;
            else if (t.vertical == 2 || t.horizontal == 4)
                y = cap / 2 - step * (lines.size() - 1) / 2;
            else if (t.vertical == 1)
                y = -metrics.descent() - step * (lines.size() - 1);
            else
                y = -step * (lines.size() - 1);
            painter.save();
            painter.translate(anchor);
            // Device y points down and Qt turns clockwise for positive angles, so the sign is
            // reversed. The width factor is set after the rotation and therefore stretches along
            // the text, leaving x = 0 at the anchor, so justification still holds.
            painter.rotate(-t.rotation);
            painter.scale(t.widthFactor > 0 ? t.widthFactor : 1.0, 1.0);
            for (const QString& line : lines) {
                painter.drawText(QPointF(x, y), line);
                y += step;
            }
            painter.restore();
        }
    }
}

void DrawingScene::Paint(QPainter& painter, const QTransform& world, bool paper) const
{
    const QRectF visible = DeviceArea(painter);
    // Hands each pen over as one run covering its full lists. The leading 0 is the run's pen
    // index, which PaintPen doesn't read, as it is given the pen itself. Things are thus painted
    // pen by pen, not in entity order.
    for (const ScenePen& pen : m_pens)
        PaintPen(painter, world, pen, ColourOfIndex(pen.colour, paper),
            { 0, 0, pen.lines.size(), 0, pen.circles.size(), 0, pen.points.size(), 0, pen.texts.size() }, false,
            visible);
    painter.resetTransform();
}

void DrawingScene::PaintArea(QPainter& painter, const QTransform& world, const QRect& area) const
{
    painter.save();
    // The clip cuts off what crosses the edge of the area, while passing the area as the visible
    // part spares the painter most of what lies outside it.
    painter.setClipRect(area);
    for (const ScenePen& pen : m_pens)
        PaintPen(painter, world, pen, ColourOfIndex(pen.colour),
            { 0, 0, pen.lines.size(), 0, pen.circles.size(), 0, pen.points.size(), 0, pen.texts.size() }, false,
            QRectF(area));
    painter.restore();
}

void DrawingScene::PaintEntities(QPainter& painter, const QTransform& world, const std::vector<Handle>& entities,
    const QColor& colour, bool dashed, const Matrix4& moved) const
{
    // With Qt's row vectors the left factor acts first: entities are moved in drawing units, then
    // mapped to the device. The stored lists stay untouched, so a drag can be shown without a
    // rebuild.
    const QTransform t = ToQTransform(moved) * world;
    for (Handle h : entities) {
        auto found = m_pieces.find(h);
        if (found == m_pieces.end())
            continue;
        for (const Piece& piece : found->second) {
            const ScenePen& pen = m_pens[static_cast<std::size_t>(piece.pen)];
            // An invalid colour means that the entities keep their own.
            PaintPen(painter, t, pen, colour.isValid() ? colour : ColourOfIndex(pen.colour), piece, dashed,
                DeviceArea(painter));
        }
    }
    painter.resetTransform();
}

} // namespace cad
