// What the window and the plotter draw of a drawing: every visible entity of model space as
// lines in drawing coordinates, grouped by pen, and its texts; built once per change of the
// drawing, then painted through any view transform.
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>

#include <unordered_map>
#include <vector>

class QPainter;

namespace cad {

// The colour of a colour number (1 to 255) on a dark model space; 7 is white there and black on
// paper.
QColor ColourOfIndex(int index, bool paper = false);

struct SceneText {
    QPointF at;            // the insertion point after alignment, drawing coordinates
    double height = 0.0;   // drawing units
    double rotation = 0.0; // degrees
    double widthFactor = 1.0;
    int horizontal = 0; // as Text::horizontalMode; multi-line texts map their attachment onto it
    int vertical = 0;
    QString text;
};

struct SceneCircle {
    QPointF centre;
    double radius = 0.0;
};

// One pen's worth of drawing: a colour number, a dash pattern in drawing units, its lines.
struct ScenePen {
    int colour = 7;
    std::vector<double> pattern; // dash > 0, gap < 0, dot 0; empty: continuous
    std::vector<QLineF> lines;
    std::vector<SceneCircle> circles; // drawn as circles, or as a dot when under a pixel
    std::vector<QPointF> points;
    std::vector<SceneText> texts;
};

class DrawingScene {
public:
    // Builds the scene when the drawing changed since the last build (by its revision).
    void Update(const Database& db);
    void Invalidate() { m_built = false; }
    // Drawing-coordinate bounds of everything in the scene (empty for an empty drawing).
    const Extents& Bounds() const { return m_bounds; }

    // Paints with world as the transform from drawing coordinates to the device; paper: black
    // for colour 7 and no background.
    void Paint(QPainter& painter, const QTransform& world, bool paper = false) const;
    // Paints only what falls in the area (device pixels), clipped to it: the strips a shifted
    // picture leaves uncovered.
    void PaintArea(QPainter& painter, const QTransform& world, const QRect& area) const;
    // Paints the named entities once more, in the highlight pen, moved by an extra transform.
    void PaintEntities(QPainter& painter, const QTransform& world, const std::vector<Handle>& entities,
        const QColor& colour, bool dashed, const Matrix4& moved = Matrix4()) const;

    std::size_t LineCount() const;

private:
    struct Piece {
        int pen = 0;
        std::size_t firstLine = 0, lineCount = 0;
        std::size_t firstCircle = 0, circleCount = 0;
        std::size_t firstPoint = 0, pointCount = 0;
        std::size_t firstText = 0, textCount = 0;
    };
    int PenFor(int colour, const std::vector<double>& pattern);
    QRectF BoundsRect() const;
    // Paints what one piece (or the whole pen) holds of the pen.
    // visible: the device area painted; what lies wholly outside it is left out.
    void PaintPen(QPainter& painter, const QTransform& world, const ScenePen& pen, const QColor& colour,
        const Piece& piece, bool dashed, const QRectF& visible) const;
    // The lines of a piece that may cross the drawing-coordinate box.
    void LinesIn(const ScenePen& pen, const Piece& piece, const QRectF& box, std::vector<QLineF>& out) const;

    bool m_built = false;
    std::uint64_t m_revision = 0;
    const Database* m_db = nullptr;
    double m_ltscale = 1.0;
    int m_pdmode = 0;
    std::vector<ScenePen> m_pens;
    std::unordered_map<Handle, std::vector<Piece>> m_pieces; // per entity, what it added to the pens
    Extents m_bounds;
};

} // namespace cad
