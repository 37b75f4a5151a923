// Drawing of the wireframe entities: points, arrows, raw preview items, marks, lines, circles, rectangles and
// the polygon fence.
#include "display/entity_store.h"
#include "display/line_mark_layer.h"
#include "display/render_internal.h"
#include "display/renderer.h"

#include "geometry/algorithms/vector_math.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

constexpr uint16_t kSelectedPattern = 0x0F0F;

// A pen width that OpenGL would refuse leaves the width of the step before, which is always 1.
float LineWidthOf(int32_t penWidth)
{
    return penWidth > 0 ? static_cast<float>(penWidth) : 1.0f;
}

// Stipple with factor 4. The solid pattern draws exactly as no stipple, and leaving stippling off
// for it keeps the software renderer on its fast path for lines.
void SetStipple(uint16_t pattern)
{
    if (pattern == 0xFFFF) {
        glDisable(GL_LINE_STIPPLE);
    } else {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(4, pattern);
    }
}

// Segments grouped by their line state (width and stipple pattern), each group drawn with one
// vertex-array call. The stipple counter restarts at every independent segment of GL_LINES, so
// the picture is that of one glBegin per entity; only the order in which coplanar segments of
// different groups overlap may differ. One draw call per group instead of one per state change
// keeps a frame of 100,000 lines within the software renderer's budget. The plain group (width 1,
// solid) is always drawn last, whatever groups a thread met first: a frame's picture does not
// hang on the frames before it, and the plain lines can be left to a side context (LastPlain).
class SegmentBuckets {
public:
    // The group of this state becomes current for Add.
    void Use(float width, uint16_t pattern)
    {
        if (m_current && m_current->width == width && m_current->pattern == pattern)
            return;
        for (Bucket& b : m_buckets)
            if (b.width == width && b.pattern == pattern) {
                m_current = &b;
                return;
            }
        const auto plain = [](const Bucket& b) { return b.width == 1.0f && b.pattern == 0xFFFF; };
        Bucket made { width, pattern, {}, {}, {} };
        if (!plain(made) && !m_buckets.empty() && plain(m_buckets.back()))
            m_current = &*m_buckets.insert(m_buckets.end() - 1, std::move(made));
        else
            m_current = &m_buckets.emplace_back(std::move(made));
    }
    // `key`, where given, names the segment from frame to frame (rising along the group).
    template <class P> void Add(const P& a, const P& b, uint32_t colorRef, const uint32_t* key = nullptr)
    {
        Bucket& k = *m_current;
        if (key)
            k.keys.push_back(*key);
        k.xyz.insert(k.xyz.end(),
            { static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z) });
        const uint8_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, bl = (colorRef >> 16) & 0xFF;
        k.rgb.insert(k.rgb.end(), { r, g, bl, r, g, bl });
    }
    // The vertices and colours of the plain group (width 1, solid), where it is drawn last and holds at
    // least `least` segments; else null. `keys` are the segments' keys where every one has one, else null.
    const std::vector<float>* LastPlain(
        size_t least, const std::vector<uint8_t>*& rgb, const std::vector<uint32_t>*& keys) const
    {
        for (auto b = m_buckets.rbegin(); b != m_buckets.rend(); ++b) {
            if (b->xyz.empty())
                continue;
            if (b->width != 1.0f || b->pattern != 0xFFFF || b->xyz.size() / 6 < least)
                return nullptr;
            rgb = &b->rgb;
            keys = b->keys.size() == b->xyz.size() / 6 ? &b->keys : nullptr;
            return &b->xyz;
        }
        return nullptr;
    }
    // Draws every group and empties them (their storage is kept for the next frame); the group of
    // the vertices `taken`, where given, is only emptied (another draws it).
    void Flush(const std::vector<float>* taken = nullptr)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        for (Bucket& b : m_buckets) {
            if (&b.xyz == taken) {
                b.xyz.clear();
                b.rgb.clear();
            }
            b.keys.clear();
            if (b.xyz.empty())
                continue;
            glLineWidth(b.width);
            SetStipple(b.pattern);
            glVertexPointer(3, GL_FLOAT, 0, b.xyz.data());
            glColorPointer(3, GL_UNSIGNED_BYTE, 0, b.rgb.data());
            render::DrawArraysInParts(GL_LINES, 0, static_cast<int>(b.xyz.size() / 3), 2);
            b.xyz.clear();
            b.rgb.clear();
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        m_current = nullptr;
    }

private:
    struct Bucket {
        float width;
        uint16_t pattern;
        std::vector<float> xyz;
        std::vector<uint8_t> rgb;
        std::vector<uint32_t> keys;
    };
    std::deque<Bucket> m_buckets; // in the order they are drawn; m_current is set anew as a group is added
    Bucket* m_current = nullptr;
};

// The frame's groups live as long as the thread, so their storage is reused frame after frame.
SegmentBuckets& Buckets()
{
    thread_local SegmentBuckets buckets;
    return buckets;
}

constexpr uint32_t kSelectedColor = 0x0000FF00;

// Width, stipple and colour of a line, circle or rectangle: a selected one is green and dashed
// (0x0F0F) whatever its own pen.
template <class E> uint16_t PatternOf(const E& entity)
{
    return StateOf(entity) != 0 ? kSelectedPattern : render::StipplePattern(PenOf(entity).style);
}
template <class E> uint32_t ColorOfEntity(const E& entity)
{
    return StateOf(entity) != 0 ? kSelectedColor : PenOf(entity).crColor;
}

// Points in two vertex-array calls: the plain ones at the store's point size, then the selected
// ones one pixel larger and green.
void DrawPoints(CEntityStore& store, CEntityScope& scope)
{
    thread_local std::vector<float> xyz[2];
    thread_local std::vector<uint8_t> rgb[2];
    for (int k = 0; k < 2; ++k) {
        xyz[k].clear();
        rgb[k].clear();
    }
    for (CWirePoint* pt = store.buffer.ptList.GetFirst(); pt; pt = store.buffer.ptList.GetNext()) {
        const CWireXyz pos = pt->Pos();
        scope.Take(pos);
        const int k = pt->State() != 0 ? 1 : 0;
        const uint32_t c = k ? kSelectedColor : pt->Pen().crColor;
        xyz[k].insert(xyz[k].end(),
            { static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z) });
        rgb[k].insert(rgb[k].end(),
            { static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                static_cast<uint8_t>((c >> 16) & 0xFF) });
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int k = 0; k < 2; ++k) {
        if (xyz[k].empty())
            continue;
        glPointSize(k ? store.pointSize + 1.0f : store.pointSize);
        glVertexPointer(3, GL_FLOAT, 0, xyz[k].data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, rgb[k].data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(xyz[k].size() / 3));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPointSize(store.pointSize);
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
        SegmentBuckets& buckets = Buckets();
        for (const f3dLine& line : store.rawLines) {
            buckets.Use(LineWidthOf(line.pen.width), render::StipplePattern(line.pen.style));
            buckets.Add(line.startPt + shift, line.endPt + shift, line.pen.crColor);
        }
        buckets.Flush();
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
        // Truncated, as the half-size is a whole number of world units (kept within int, since a
        // wild scale must not turn into an undefined conversion).
        const double half = std::clamp(mark->size * view.scale, -1e9, 1e9);
        mark->CreateMark(static_cast<int>(half), f2dPoint(mark->pos.x, mark->pos.y));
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

void DrawLines(const CFrameView& view, CEntityStore& store, CEntityScope& scope,
    const std::function<CLineMarkLayer*()>& markLayer)
{
    const double h = store.pointSize * view.scale;
    SegmentBuckets& buckets = Buckets();
    CEntityList<CWireLine>& lines = store.buffer.lineList;
    // A small cross a tenth of the way along shows which end is the start. The crosses are drawn
    // after the lines as one point each: three short segments a line cost the software renderer
    // several times what the lines themselves do.
    thread_local std::vector<float> marks;
    marks.clear();
    // A line's key is its place in the list: a line selected or let go leaves the keys of the others.
    uint32_t key = 0;
    for (CWireLine* line = lines.GetFirst(); line; line = lines.GetNext(), ++key) {
        const CWireXyz a = line->Start(), b = line->End();
        scope.Take(a);
        scope.Take(b);
        buckets.Use(LineWidthOf(line->Pen().width), PatternOf(*line));
        buckets.Add(a, b, ColorOfEntity(*line), &key);
        if (view.showLineEnds) {
            // start + (end - start) * 0.1, coordinate by coordinate as the point operators do it,
            // without three temporary points a line.
            marks.insert(marks.end(),
                { static_cast<float>(a.x + (b.x - a.x) * 0.1), static_cast<float>(a.y + (b.y - a.y) * 0.1),
                    static_cast<float>(a.z + (b.z - a.z) * 0.1) });
        }
    }
    // Many markers, and many plain lines drawn last, are set by a side context while this one draws
    // the other lines.
    const bool marksAside = marks.size() / 3 >= static_cast<size_t>(render::layerMarks);
    const std::vector<uint8_t>* plainRgb = nullptr;
    const std::vector<uint32_t>* plainKeys = nullptr;
    const std::vector<float>* plain
        = buckets.LastPlain(static_cast<size_t>(std::max(render::layerLines, 1)), plainRgb, plainKeys);
    CLineMarkLayer* layer = (marksAside || plain) && markLayer ? markLayer() : nullptr;
    static const std::vector<float> noMarks;
    bool linesAside = false;
    if (layer) {
        linesAside = layer->Begin(marksAside ? marks : noMarks, h, plain, plainRgb, plainKeys);
        if (!linesAside && !marksAside)
            layer = nullptr;
    }
    buckets.Flush(linesAside ? plain : nullptr);
    if (layer)
        layer->Finish(store.pointSize);
    if (!layer || !marksAside)
        render::DrawLineStartMarks(marks, h, store.pointSize);
}

// Width, stipple and colour for a loop of its own.
void UseLoopStyle(const fAtom& entity)
{
    glLineWidth(LineWidthOf(entity.pen.width));
    SetStipple(PatternOf(entity));
    render::SetColor(ColorOfEntity(entity));
}

void DrawCircles(CEntityStore& store, CEntityScope& scope)
{
    CEntityList<f3dCircle>& circles = store.buffer.circleList;
    for (f3dCircle* circle = circles.GetFirst(); circle; circle = circles.GetNext()) {
        scope.Take(*circle);
        UseLoopStyle(*circle);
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

void DrawRects(CEntityStore& store, CEntityScope& scope)
{
    CEntityList<f3dRect>& rects = store.buffer.rectList;
    for (f3dRect* rect = rects.GetFirst(); rect; rect = rects.GetNext()) {
        scope.Take(*rect);
        UseLoopStyle(*rect);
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

void render::DrawWireframe(const CFrameView& view, CEntityStore& store, CEntityScope& scope,
    const std::function<CLineMarkLayer*()>& markLayer)
{
    DrawPoints(store, scope);
    DrawPointVectors(view, store);
    DrawRawItems(view, store);
    DrawMarks(view, store);

    glEnable(GL_LINE_STIPPLE);
    DrawLines(view, store, scope, markLayer);
    DrawCircles(store, scope);
    DrawRects(store, scope);
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1.0f);
    DrawFenceInProgress(view, store);
}

void render::DrawSelectedEntities(CEntityStore& store)
{
    thread_local std::vector<float> points;
    thread_local std::vector<float> lines;
    points.clear();
    lines.clear();
    for (CWirePoint* pt = store.buffer.ptList.GetFirst(); pt; pt = store.buffer.ptList.GetNext()) {
        if (pt->State() == 0)
            continue;
        const CWireXyz p = pt->Pos();
        points.insert(points.end(), { static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z) });
    }
    CEntityList<CWireLine>& list = store.buffer.lineList;
    for (CWireLine* line = list.GetFirst(); line; line = list.GetNext()) {
        if (line->State() == 0)
            continue;
        const CWireXyz a = line->Start(), b = line->End();
        lines.insert(lines.end(), { static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                                      static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z) });
    }
    if (points.empty() && lines.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    render::SetColor(kSelectedColor);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!lines.empty()) {
        glLineWidth(std::max(store.lineWidth, 1.0f) + 1.0f);
        glVertexPointer(3, GL_FLOAT, 0, lines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() / 3));
    }
    if (!points.empty()) {
        glPointSize(store.pointSize + 1.0f);
        glVertexPointer(3, GL_FLOAT, 0, points.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 3));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
}
