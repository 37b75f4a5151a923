// Drawing of the wireframe entities: points, arrows, raw preview items, marks, lines, circles, rectangles and the polygon fence.
#include "display/entity_store.h"
#include "display/render_internal.h"
#include "display/renderer.h"

#include "geometry/algorithms/vector_math.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr float kSelectedRgb[3] = {0.0f, 1.0f, 0.0f};
constexpr uint16_t kSelectedPattern = 0x0F0F;

// A pen width that OpenGL would refuse leaves the width of the step before, which is always 1.
float LineWidthOf(int32_t penWidth)
{
    return penWidth > 0 ? static_cast<float>(penWidth) : 1.0f;
}

// Consecutive segments that share width and stipple pattern go into one glBegin(GL_LINES): the
// stipple counter restarts at every independent segment, so the picture is that of one glBegin
// per entity, at a fraction of the cost for large drawings.
class SegmentBatch {
public:
    ~SegmentBatch() { Close(); }
    void Use(float width, uint16_t pattern)
    {
        if (m_open && width == m_width && pattern == m_pattern)
            return;
        Prepare(width, pattern);
        glBegin(GL_LINES);
        m_open = true;
    }
    // Closes the batch and sets the state for a primitive of its own (a loop).
    void Prepare(float width, uint16_t pattern)
    {
        Close();
        if (width != m_width) {
            glLineWidth(width);
            m_width = width;
        }
        if (pattern != m_pattern) {
            glLineStipple(4, pattern);
            m_pattern = pattern;
        }
    }
    // Ends the open glBegin, so that loops or state changes may follow.
    void Close()
    {
        if (m_open)
            glEnd();
        m_open = false;
    }
    static void Segment(const f3dPoint& a, const f3dPoint& b)
    {
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
    }

private:
    bool m_open = false;
    float m_width = -1.0f;
    uint16_t m_pattern = 0;
};

// Width, stipple and colour of a line, circle or rectangle: a selected one is green and dashed
// (0x0F0F) whatever its own pen. Segments join the batch; loops (batched = false) stand alone.
void UseLineStyle(SegmentBatch& batch, const fAtom& entity, bool batched)
{
    float width = LineWidthOf(entity.pen.width);
    uint16_t pattern = entity.state != 0 ? kSelectedPattern : render::StipplePattern(entity.pen.style);
    if (batched)
        batch.Use(width, pattern);
    else
        batch.Prepare(width, pattern);
    if (entity.state != 0)
        glColor3fv(kSelectedRgb);
    else
        render::SetColor(entity.pen.crColor);
}

void DrawPoints(CEntityStore& store)
{
    const float size = store.pointSize;
    glPointSize(size);
    bool open = false;
    float current = size;
    for (f3dPoint* pt = store.buffer.ptList.GetFirst(); pt; pt = store.buffer.ptList.GetNext()) {
        float want = pt->state != 0 ? size + 1.0f : size;
        if (!open || want != current) {
            if (open)
                glEnd();
            glPointSize(want);
            current = want;
            glBegin(GL_POINTS);
            open = true;
        }
        if (pt->state != 0)
            glColor3fv(kSelectedRgb);
        else
            render::SetColor(pt->pen.crColor);
        glVertex3d(pt->x, pt->y, pt->z);
    }
    if (open)
        glEnd();
    glPointSize(size);
}

void DrawPointVectors(const CFrameView& view, CEntityStore& store)
{
    glLineWidth(store.lineWidth);
    CEntityList<PointVectorRec>& list = store.pointVectors;
    for (PointVectorRec* rec = list.GetFirst(); rec; rec = list.GetNext()) {
        float rgb[3];
        render::ColorOf(rec->pos.pen.crColor, rgb);
        f3dPoint tip = rec->pos + rec->vec * rec->len;
        glColor3fv(rgb);
        glBegin(GL_LINES);
        glVertex3d(rec->pos.x, rec->pos.y, rec->pos.z);
        glVertex3d(tip.x, tip.y, tip.z);
        glEnd();
        DrawArrowCone(tip, rec->vec, 0.5 * view.scale, rgb);
    }
}

void DrawRawItems(const CFrameView& view, CEntityStore& store)
{
    const f3dPoint shift = view.rawCursor - view.rawReference;
    if (!store.rawPoints.empty()) {
        glBegin(GL_POINTS);
        for (const f3dPoint& pt : store.rawPoints) {
            render::SetColor(pt.pen.crColor);
            glVertex3d(pt.x + shift.x, pt.y + shift.y, pt.z + shift.z);
        }
        glEnd();
    }
    if (!store.rawLines.empty()) {
        glEnable(GL_LINE_STIPPLE);
        SegmentBatch batch;
        for (const f3dLine& line : store.rawLines) {
            batch.Use(LineWidthOf(line.pen.width), render::StipplePattern(line.pen.style));
            render::SetColor(line.pen.crColor);
            SegmentBatch::Segment(line.startPt + shift, line.endPt + shift);
        }
        batch.Close();
        glDisable(GL_LINE_STIPPLE);
        glLineWidth(1.0f);
    }
}

void DrawMarks(const CFrameView& view, CEntityStore& store)
{
    glLineWidth(store.lineWidth);
    glColor3f(1.0f, 0.0f, 0.0f);
    CEntityList<CMark>& marks = store.buffer.markList;
    for (CMark* mark = marks.GetFirst(); mark; mark = marks.GetNext()) {
        // Truncated, as the half-size is a whole number of world units.
        mark->CreateMark(static_cast<int>(mark->size * view.scale), f2dPoint(mark->pos.x, mark->pos.y));
        if (mark->kind != MARK_SQUARE && mark->kind != MARK_CROSS)
            continue;
        glBegin(GL_LINES);
        for (int i = 0; i < mark->GetLineN(); ++i) {
            f2dLine line;
            mark->GetLine(&line, i);
            glVertex3d(line.startPt.x, line.startPt.y, mark->pos.z);
            glVertex3d(line.endPt.x, line.endPt.y, mark->pos.z);
        }
        glEnd();
    }
}

void DrawLines(const CFrameView& view, CEntityStore& store, SegmentBatch& batch)
{
    const double h = store.pointSize * view.scale;
    CEntityList<f3dLine>& lines = store.buffer.lineList;
    for (f3dLine* line = lines.GetFirst(); line; line = lines.GetNext()) {
        UseLineStyle(batch, *line, true);
        SegmentBatch::Segment(line->startPt, line->endPt);
        if (view.showLineEnds) {
            // A small yellow cross a tenth of the way along shows which end is the start.
            f3dPoint c = line->startPt + (line->endPt - line->startPt) * 0.1;
            glColor3f(1.0f, 1.0f, 0.0f);
            SegmentBatch::Segment(f3dPoint(c.x - h, c.y, c.z), f3dPoint(c.x + h, c.y, c.z));
            SegmentBatch::Segment(f3dPoint(c.x, c.y - h, c.z), f3dPoint(c.x, c.y + h, c.z));
            SegmentBatch::Segment(f3dPoint(c.x, c.y, c.z - h), f3dPoint(c.x, c.y, c.z + h));
        }
    }
}

void DrawCircles(CEntityStore& store, SegmentBatch& batch)
{
    CEntityList<f3dCircle>& circles = store.buffer.circleList;
    for (f3dCircle* circle = circles.GetFirst(); circle; circle = circles.GetNext()) {
        UseLineStyle(batch, *circle, false);
        // The circle's plane system: z the normal, x perpendicular to it, origin the centre.
        f3dPoint axisZ = circle->norm;
        normalize(axisZ);
        f3dPoint other = axisZ;
        f3dPoint axisX = inters_vec(other) ^ axisZ;
        normalize(axisX);
        f3dPoint axisY = axisZ ^ axisX;
        const f3dPoint& c = circle->centre;
        const double r = circle->radius;
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 24; ++i) {
            double a = i * 15.0 * M_PI / 180.0;
            double u = r * std::cos(a), v = r * std::sin(a);
            glVertex3d(c.x + axisX.x * u + axisY.x * v, c.y + axisX.y * u + axisY.y * v,
                       c.z + axisX.z * u + axisY.z * v);
        }
        glEnd();
    }
}

void DrawRects(CEntityStore& store, SegmentBatch& batch)
{
    CEntityList<f3dRect>& rects = store.buffer.rectList;
    for (f3dRect* rect = rects.GetFirst(); rect; rect = rects.GetNext()) {
        UseLineStyle(batch, *rect, false);
        const f3dPoint& a = rect->startPt;
        const f3dPoint& b = rect->endPt;
        glBegin(GL_LINE_LOOP);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(a.x, b.y, b.z);
        glVertex3d(b.x, b.y, b.z);
        glVertex3d(b.x, a.y, a.z);
        glEnd();
    }
}

void DrawFenceInProgress(const CFrameView& view, CEntityStore& store)
{
    if (view.pickShape != 4 || view.shapeMode != 0 || store.fencePts.GetNodeNum() <= 2)
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_POLYGON);
    for (f3dPoint* pt = store.fencePts.GetFirst(); pt; pt = store.fencePts.GetNext())
        glVertex3d(pt->x, pt->y, pt->z);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace

void render::DrawWireframe(const CFrameView& view, CEntityStore& store)
{
    DrawPoints(store);
    DrawPointVectors(view, store);
    DrawRawItems(view, store);
    DrawMarks(view, store);

    glEnable(GL_LINE_STIPPLE);
    {
        SegmentBatch batch;
        DrawLines(view, store, batch);
        DrawCircles(store, batch);
        DrawRects(store, batch);
    }
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
    DrawFenceInProgress(view, store);
}
