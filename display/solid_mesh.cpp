// Triangle meshes of the compiled solids: convex faces as fans, the others through a GLU tessellator whose
// triangles are kept; the pieces' vertices and indices in two arenas; culling and levels of detail per
// frame.
#include "display/solid_mesh.h"

#include "display/gl_report.h"
#include "display/render_internal.h"
#include "display/renderer.h"
#include "display/window_cells.h"
#include "platform/cores.h"
#include "platform/huge_pages.h"
#include "platform/ui.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/tolerances.h"
#include "geometry/containers/body.h"
#include "geometry/containers/placed_body.h"
#include "geometry/containers/poly_face.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

int SignOf(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

namespace render {

// Plain vector steps for FaceNormal, each the same arithmetic in the same order as the point type's
// own operators (the vector library's calls would cost more than the sums).
namespace {

struct Vec {
    double x, y, z;
};

Vec Minus(const f3dPoint& a, const f3dPoint& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}

double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Cross(const Vec& a, const Vec& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

double Length(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// As f3dPoint::normalized: the zero vector when not longer than EPS.
Vec Normalized(const Vec& v)
{
    const double len = Length(v);
    if (len > EPS)
        return { v.x / len, v.y / len, v.z / len };
    return { 0, 0, 0 };
}

// As the free normalize: left as it is when shorter than EPS.
void NormalizeInPlace(Vec& v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len < EPS)
        return;
    v.x /= len;
    v.y /= len;
    v.z /= len;
}

} // namespace

// The face system's z axis worked out as the face's own system does (the first edge's direction, the
// first edge turning off it by more than about 1.7 degrees, the turn made counter-clockwise by the first
// edge that has every other vertex on one side), the same arithmetic step by step, but with the axes made
// unit once for the face instead of once a point, and no allocation: it runs for every face of a compile.
bool FaceNormal(const f3dPolyFace& face, f3dPoint& normal)
{
    struct Ends {
        const f3dPoint* start;
        const f3dPoint* end;
    };
    struct Local {
        double x, y;
    };
    thread_local std::vector<Ends> edgeStore;
    thread_local std::vector<Local> localStore;
    std::vector<Ends>& edges = edgeStore;
    std::vector<Local>& local = localStore;
    edges.clear();
    if (face.outerEdges.GetNodeNum() < 3)
        return false;
    const bool closed = face.outerEdges.ForEach([&edges](f3dAtomLine& e) {
        if (!e.pStart || !e.pEnd)
            return false;
        edges.push_back({ e.pStart, e.pEnd });
        return true;
    });
    if (!closed)
        return false;
    const Vec x = Normalized(Minus(*edges[0].end, *edges[0].start));
    if (std::fabs(x.x) + std::fabs(x.y) + std::fabs(x.z) < EPS)
        return false;
    Vec z {};
    bool found = false;
    for (const Ends& e : edges) {
        const Vec n = Cross(x, Normalized(Minus(*e.end, *e.start)));
        const double len = Length(n);
        if (len > 0.03) {
            const double k = 1.0 / len;
            z = { n.x * k, n.y * k, n.z * k };
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    const Vec y = Cross(z, x);
    // Into the face system as the coordinate conversion does it: unit copies of the axes, and points
    // left as they are when those are not orthogonal.
    Vec ux = x, uy = y, uz = z;
    NormalizeInPlace(ux);
    NormalizeInPlace(uy);
    NormalizeInPlace(uz);
    const bool orthogonal = std::fabs(Dot(ux, uy)) <= EPS && std::fabs(Dot(ux, uz)) <= EPS && std::fabs(Dot(uy, uz)) <= EPS;
    const f3dPoint& origin = *edges[0].start;
    // Only x and y of a converted point are looked at.
    auto toLocal = [&](const f3dPoint& p) -> Local {
        if (!orthogonal)
            return { p.x, p.y };
        const Vec d = Minus(p, origin);
        return { Dot(d, ux), Dot(d, uy) };
    };
    const size_t n = edges.size();
    local.resize(n);
    for (size_t j = 0; j < n; ++j)
        local[j] = toLocal(*edges[j].start);
    for (size_t k = 0; k < n; ++k) {
        const Local a = local[k];
        const Local b = toLocal(*edges[k].end);
        if (std::fabs(b.y - a.y) + std::fabs(b.x - a.x) <= EPS) {
            // Throws the geometry's text for an edge without direction.
            DistOf2dPtLine(f3dPoint(a.x, a.y, 0), f3dPoint(a.x, a.y, 0), f3dPoint(b.x, b.y, 0));
        }
        // The plane distance of each vertex from the edge, the line's angle taken once for all.
        const double angle = Cal2dLineAng(a.x, a.y, b.x, b.y);
        const double c = std::cos(angle), s = std::sin(angle);
        bool anyPositive = false, anyNegative = false;
        for (size_t j = 0; j < n; ++j) {
            if (j == k || j == (k + 1) % n)
                continue;
            if (c * (local[j].y - a.y) - s * (local[j].x - a.x) >= 0)
                anyPositive = true;
            else
                anyNegative = true;
        }
        if (anyPositive && anyNegative)
            continue;
        if (anyNegative)
            z = { -z.x, -z.y, -z.z };
        break;
    }
    NormalizeInPlace(z);
    normal.Set(z.x, z.y, z.z);
    return true;
}

bool IsDrawableCoordinate(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kMaxDrawableCoordinate;
}

} // namespace render

// Builds pieces: the vertices and triangles of one body or face, in local indices, before they go into
// the arenas. One GLU tessellator serves every face that needs one.
class CSolidMesh::Builder {
public:
    std::vector<uint32_t> full;
    std::vector<uint32_t> plain;
    std::vector<std::string> errors; // the tessellator's messages, in order
    double windingRule = GLU_TESS_WINDING_ODD;
    bool leftOut = false; // the last body had a point that cannot be drawn: nothing of it is kept

    ~Builder()
    {
        if (m_tess)
            gluDeleteTess(m_tess);
    }

    // Starts a piece whose vertices go to the end of target.
    void Start(std::vector<Vertex>& target)
    {
        m_target = &target;
        base = static_cast<uint32_t>(target.size());
        full.clear();
        plain.clear();
    }

    // The piece's vertices so far.
    uint32_t Count() const { return static_cast<uint32_t>(m_target->size()) - base; }
    uint32_t base = 0;

    // The display system's unit axes, as the coordinate conversions take them (a system whose axes are
    // not orthogonal converts nothing).
    void SetUcs(const UCS_STRU& ucs)
    {
        m_origin = ucs.origin;
        m_ax = ucs.axis_x;
        m_ay = ucs.axis_y;
        m_az = ucs.axis_z;
        normalize(m_ax);
        normalize(m_ay);
        normalize(m_az);
        m_orthogonal = std::fabs(m_ax * m_ay) <= EPS && std::fabs(m_ax * m_az) <= EPS && std::fabs(m_ay * m_az) <= EPS;
    }

    // Adds one face; with wantPlain also to the level without holes (a hole wall adds nothing there).
    void AddFace(f3dPolyFace& face, Piece& piece, bool wantPlain, bool holeWall)
    {
        f3dPoint normal;
        if (!render::FaceNormal(face, normal))
            normal = render::OutlineNormal(face);
        if (m_orthogonal) {
            const double x = normal.x, y = normal.y, z = normal.z;
            normal.x = x * m_ax.x + y * m_ay.x + z * m_az.x;
            normal.y = x * m_ax.y + y * m_ay.y + z * m_az.y;
            normal.z = x * m_ax.z + y * m_ay.z + z * m_az.z;
        }
        m_colour[0] = static_cast<uint8_t>(face.color & 0xFF);
        m_colour[1] = static_cast<uint8_t>((face.color >> 8) & 0xFF);
        m_colour[2] = static_cast<uint8_t>((face.color >> 16) & 0xFF);
        m_normal[0] = static_cast<float>(normal.x);
        m_normal[1] = static_cast<float>(normal.y);
        m_normal[2] = static_cast<float>(normal.z);

        m_points.clear();
        m_contours.clear();
        const uint32_t first = Count();
        AddContour(face.outerEdges, piece);
        bool holes = false;
        for (fLoop* loop = face.innerLoops.GetFirst(); loop; loop = face.innerLoops.GetNext()) {
            AddContour(*static_cast<fLineList*>(*loop), piece);
            holes = true;
        }
        const size_t outline = m_contours.empty() ? 0 : m_contours[0];
        const size_t fullFrom = full.size();
        if (!holes && IsConvex(outline, normal))
            Fan(first, outline, full);
        else
            Tessellate(first, m_contours.size(), full);
        if (!wantPlain || holeWall)
            return;
        if (!holes)
            plain.insert(plain.end(), full.begin() + static_cast<std::ptrdiff_t>(fullFrom), full.end());
        else if (IsConvex(outline, normal))
            Fan(first, outline, plain);
        else
            Tessellate(first, 1, plain);
    }

    // Every face of the body, with the piece's largest hole: a face running only through the rims of the
    // holes is a hole's wall, left out of the level without holes. A text the geometry throws passes on
    // after the faces before it.
    void AddBodyFaces(fBody& body, Piece& piece)
    {
        m_rims.clear();
        for (f3dPolyFace* face = body.faces.GetFirst(); face; face = body.faces.GetNext())
            for (fLoop* loop = face->innerLoops.GetFirst(); loop; loop = face->innerLoops.GetNext()) {
                fLineList& edges = *static_cast<fLineList*>(*loop);
                SCOPE_STRU rim;
                for (f3dAtomLine* e = edges.GetFirst(); e; e = edges.GetNext())
                    if (e->pStart) {
                        m_rims.push_back(e->pStart);
                        rim.VerifyVertex(*e->pStart);
                    }
                if (rim.fMaxX >= rim.fMinX)
                    piece.holeSize = std::max(piece.holeSize,
                        std::sqrt(rim.wide() * rim.wide() + rim.high() * rim.high() + rim.depth() * rim.depth()));
            }
        std::sort(m_rims.begin(), m_rims.end());
        const bool wantPlain = !m_rims.empty();
        auto isRim = [this](const f3dPoint* p) { return std::binary_search(m_rims.begin(), m_rims.end(), p); };
        for (f3dPolyFace* face = body.faces.GetFirst(); face; face = body.faces.GetNext()) {
            bool wall = false;
            if (wantPlain && face->innerLoops.GetNodeNum() == 0) {
                wall = true;
                for (f3dAtomLine* e = face->outerEdges.GetFirst(); e && wall; e = face->outerEdges.GetNext())
                    wall = !e->pStart || isRim(e->pStart);
            }
            AddFace(*face, piece, wantPlain, wall);
        }
    }

    // The triangles (piece-local indices) close a solid whose faces all turn outwards: each edge, by
    // the positions of its ends, is met as often one way as the other, and the enclosed volume is
    // positive. Triangles sharing an edge then turn the same way, so seen along any line those turned
    // away from the viewer lie behind one turned towards it. The edges are matched through a sum over
    // them of g(a) h(b) - g(b) h(a), g and h hashes of the end positions: an edge met both ways adds
    // nothing, and any other set of edges leaves a sum that is zero only by a 2^-64 chance.
    bool IsClosed(const std::vector<uint32_t>& triangles)
    {
        if (triangles.size() < 12)
            return false;
        const Vertex* v = m_target->data() + base;
        const uint32_t n = Count();
        m_hashes.resize(2 * static_cast<size_t>(n));
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t bits[3];
            std::memcpy(bits, v[i].pos, sizeof bits);
            for (uint32_t& b : bits)
                if (b == 0x80000000u)
                    b = 0; // −0 and +0 are one place
            const uint64_t k = Mix((uint64_t(bits[0]) << 32) ^ bits[1]) ^ Mix(uint64_t(bits[2]) + 0x9E3779B97F4A7C15ull);
            m_hashes[2 * i] = Mix(k);
            m_hashes[2 * i + 1] = Mix(k ^ 0xD1B54A32D192ED03ull);
        }
        uint64_t sum = 0;
        double volume = 0;
        const float* o = v[triangles[0]].pos;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint32_t idx[3] = { triangles[t], triangles[t + 1], triangles[t + 2] };
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = idx[k], b = idx[(k + 1) % 3];
                sum += m_hashes[2 * a] * m_hashes[2 * b + 1] - m_hashes[2 * b] * m_hashes[2 * a + 1];
            }
            double d[3][3];
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                    d[k][c] = static_cast<double>(v[idx[k]].pos[c]) - o[c];
            volume += d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) - d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0])
                + d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
        }
        return sum == 0 && volume > 0;
    }

    // The triangles in runs of one first-vertex normal, in their order.
    void FaceRuns(const std::vector<uint32_t>& triangles, std::vector<FaceRun>& runs) const
    {
        const Vertex* v = m_target->data() + base;
        runs.clear();
        const float* last = nullptr;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const float* n = v[triangles[t]].normal;
            if (runs.empty() || !std::equal(n, n + 3, last)) {
                runs.push_back(FaceRun { static_cast<uint32_t>(t), 0 });
                last = n;
            }
            runs.back().count += 3;
        }
        runs.shrink_to_fit();
    }

    // Each triangle (piece-local indices) of some area turns the way its first vertex's normal points,
    // to within 2.6 degrees: whether it faces the viewer can then be told from that normal.
    bool NormalsAgree(const std::vector<uint32_t>& triangles) const
    {
        const Vertex* v = m_target->data() + base;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const float* p0 = v[triangles[t]].pos;
            const float* p1 = v[triangles[t + 1]].pos;
            const float* p2 = v[triangles[t + 2]].pos;
            const float* n = v[triangles[t]].normal;
            const double a[3] = { double(p1[0]) - p0[0], double(p1[1]) - p0[1], double(p1[2]) - p0[2] };
            const double b[3] = { double(p2[0]) - p0[0], double(p2[1]) - p0[1], double(p2[2]) - p0[2] };
            const double c[3] = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
            const double area2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
            const double edges2 = (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            const double n2 = double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2];
            const double dot = c[0] * n[0] + c[1] * n[1] + c[2] * n[2];
            if (!(area2 > 0 && n2 > 0 && area2 > 1e-8 * edges2 && dot > 0 && dot * dot >= 0.998 * area2 * n2))
                return false;
        }
        return true;
    }

    // The shape placed, in a body of this builder's own: a copy of the shape made once a compile and
    // given the placed vertices each time, so that its faces are those of the shape moved there.
    fBody& Placed(const fBody& shape, const fPlacement& where)
    {
        Scratch& scratch = m_scratch[&shape];
        if (!scratch.body || scratch.generation != shape.generation) {
            scratch.body = std::make_unique<fBody>(shape);
            scratch.generation = shape.generation;
        }
        PlaceBody(shape, where, *scratch.body);
        return *scratch.body;
    }
    // Lets go of the copies of the shapes.
    void DropPlaced() { m_scratch.clear(); }

private:
    struct Scratch {
        std::unique_ptr<fBody> body;
        uint64_t generation = 0;
    };
    std::unordered_map<const fBody*, Scratch> m_scratch;
    std::vector<const f3dPoint*> m_rims; // the body's hole rim points, sorted
    std::vector<uint64_t> m_hashes; // two a vertex, for IsClosed

    static uint64_t Mix(uint64_t x)
    {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }

    struct TessInput {
        double xyz[3];
        uint32_t index;
    };

    void AddContour(fLineList& edges, Piece& piece)
    {
        size_t count = 0;
        for (f3dAtomLine* e = edges.GetFirst(); e; e = edges.GetNext()) {
            if (!e->pStart)
                continue;
            const f3dPoint& p = *e->pStart;
            Point pt { p.x, p.y, p.z };
            if (m_orthogonal) {
                const f3dPoint& o = m_origin;
                pt = Point { o.x + p.x * m_ax.x + p.y * m_ay.x + p.z * m_az.x,
                    o.y + p.x * m_ax.y + p.y * m_ay.y + p.z * m_az.y, o.z + p.x * m_ax.z + p.y * m_ay.z + p.z * m_az.z };
            }
            // GLU's tessellator takes no NaN (it ends the program): the body is left out whole.
            if (!render::IsDrawableCoordinate(pt.x) || !render::IsDrawableCoordinate(pt.y)
                || !render::IsDrawableCoordinate(pt.z)) {
                leftOut = true;
                throw CString(render::kLeftOutText);
            }
            m_points.push_back(pt);
            double* box = piece.box;
            box[0] = std::min(box[0], pt.x);
            box[1] = std::min(box[1], pt.y);
            box[2] = std::min(box[2], pt.z);
            box[3] = std::max(box[3], pt.x);
            box[4] = std::max(box[4], pt.y);
            box[5] = std::max(box[5], pt.z);
            PushVertex(pt.x, pt.y, pt.z);
            ++count;
        }
        m_contours.push_back(count);
    }

    void PushVertex(double x, double y, double z)
    {
        Vertex v;
        v.pos[0] = static_cast<float>(x);
        v.pos[1] = static_cast<float>(y);
        v.pos[2] = static_cast<float>(z);
        std::copy(m_normal, m_normal + 3, v.normal);
        std::copy(m_colour, m_colour + 4, v.colour);
        m_target->push_back(v);
    }

    // A simple convex outline: every turn the same way, and the edge directions sweeping round once
    // (their x and y components change sign at most twice each). Projected on the plane across the
    // normal's largest component.
    bool IsConvex(size_t n, const f3dPoint& normal) const
    {
        if (n < 3)
            return n > 0; // nothing to fill either way
        const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        if (!(ax + ay + az > 0))
            return false;
        const int drop = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
        const int u = (drop + 1) % 3, v = (drop + 2) % 3;
        // Each edge's step across the plane, worked out once (the same differences for both turns it
        // takes part in).
        m_steps.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Point& a = m_points[i];
            const Point& b = m_points[i + 1 < n ? i + 1 : 0];
            m_steps[i] = { b[u] - a[u], b[v] - a[v] };
        }
        int turn = 0, xChanges = 0, yChanges = 0, lastX = 0, lastY = 0, firstX = 0, firstY = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto [e1u, e1v] = m_steps[i];
            const auto [e2u, e2v] = m_steps[i + 1 < n ? i + 1 : 0];
            const double cross = e1u * e2v - e1v * e2u;
            const double tol = 1e-12 * (e1u * e1u + e1v * e1v + e2u * e2u + e2v * e2v);
            if (std::fabs(cross) > tol) {
                const int s = SignOf(cross);
                if (turn != 0 && s != turn)
                    return false;
                turn = s;
            }
            const int sx = SignOf(e1u), sy = SignOf(e1v);
            if (sx != 0) {
                if (lastX != 0 && sx != lastX)
                    ++xChanges;
                if (firstX == 0)
                    firstX = sx;
                lastX = sx;
            }
            if (sy != 0) {
                if (lastY != 0 && sy != lastY)
                    ++yChanges;
                if (firstY == 0)
                    firstY = sy;
                lastY = sy;
            }
        }
        if (lastX != 0 && firstX != lastX)
            ++xChanges;
        if (lastY != 0 && firstY != lastY)
            ++yChanges;
        return xChanges <= 2 && yChanges <= 2;
    }

    static void Fan(uint32_t base, size_t n, std::vector<uint32_t>& out)
    {
        for (size_t i = 1; i + 1 < n; ++i)
            out.insert(out.end(), { base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1) });
    }

    // The first `contours` contours of the face through GLU, by the winding rule; the triangles go to out.
    void Tessellate(uint32_t base, size_t contours, std::vector<uint32_t>& out)
    {
        if (!m_tess && !CreateTess())
            return;
        gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, windingRule);
        m_out = &out;
        m_inputs.clear();
        gluTessBeginPolygon(m_tess, this);
        size_t point = 0;
        for (size_t c = 0; c < contours; ++c) {
            gluTessBeginContour(m_tess);
            for (size_t i = 0; i < m_contours[c]; ++i, ++point) {
                const Point& p = m_points[point];
                TessInput& in = m_inputs.emplace_back(TessInput { { p.x, p.y, p.z }, base + static_cast<uint32_t>(point) });
                gluTessVertex(m_tess, in.xyz, &in);
            }
            gluTessEndContour(m_tess);
        }
        gluTessEndPolygon(m_tess);
        m_out = nullptr;
    }

    bool CreateTess()
    {
        m_tess = gluNewTess();
        if (!m_tess)
            return false;
        using Callback = void (*)();
        gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&OnBegin));
        // With an edge-flag callback GLU hands out separate triangles only.
        gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(&OnEdgeFlag));
        gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
        gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&OnEnd));
        gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
        gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
        gluTessProperty(m_tess, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
        return true;
    }

    static void OnBegin(GLenum type, void* self)
    {
        auto* b = static_cast<Builder*>(self);
        b->m_type = type;
        b->m_primitive.clear();
    }
    static void OnEdgeFlag(GLboolean) { }
    static void OnVertex(void* data, void* self)
    {
        static_cast<Builder*>(self)->m_primitive.push_back(static_cast<TessInput*>(data)->index);
    }
    static void OnEnd(void* self)
    {
        auto* b = static_cast<Builder*>(self);
        const std::vector<uint32_t>& p = b->m_primitive;
        std::vector<uint32_t>& out = *b->m_out;
        if (b->m_type == GL_TRIANGLE_FAN) {
            for (size_t i = 1; i + 1 < p.size(); ++i)
                out.insert(out.end(), { p[0], p[i], p[i + 1] });
        } else if (b->m_type == GL_TRIANGLE_STRIP) {
            for (size_t i = 0; i + 2 < p.size(); ++i)
                if (i % 2 == 0)
                    out.insert(out.end(), { p[i], p[i + 1], p[i + 2] });
                else
                    out.insert(out.end(), { p[i + 1], p[i], p[i + 2] });
        } else {
            out.insert(out.end(), p.begin(), p.begin() + static_cast<std::ptrdiff_t>(p.size() / 3 * 3));
        }
    }
    // A new vertex where edges cross: only its three coordinates are carried.
    static void OnCombine(const GLdouble coords[3], void* /*neighbours*/[4], const GLfloat /*weights*/[4],
        void** out, void* self)
    {
        auto* b = static_cast<Builder*>(self);
        TessInput& in = b->m_inputs.emplace_back(
            TessInput { { coords[0], coords[1], coords[2] }, b->Count() });
        b->PushVertex(coords[0], coords[1], coords[2]);
        *out = &in;
    }
    // Kept for the compiling thread to show: a builder may run on a helper thread.
    static void OnError(GLenum code, void* self)
    {
        const char* what = reinterpret_cast<const char*>(gluErrorString(code));
        char text[256];
        std::snprintf(text, sizeof text, "Tessellation/Quadric Error: %s\n", what ? what : "");
        static_cast<Builder*>(self)->errors.emplace_back(text);
    }

    GLUtesselator* m_tess = nullptr;
    std::deque<TessInput> m_inputs; // a deque never moves what GLU was handed
    struct Point {
        double x, y, z;
        double operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
    };
    std::vector<Point> m_points; // the face's contours, world coordinates
    mutable std::vector<std::pair<double, double>> m_steps; // IsConvex's edge steps in the plane
    std::vector<Vertex>* m_target = nullptr;
    f3dPoint m_origin, m_ax, m_ay, m_az;
    bool m_orthogonal = false;
    std::vector<size_t> m_contours; // points per contour
    std::vector<uint32_t> m_primitive;
    std::vector<uint32_t>* m_out = nullptr;
    GLenum m_type = GL_TRIANGLES;
    float m_normal[3] = { 0, 0, 1 };
    uint8_t m_colour[4] = { 0, 0, 0, 0xFF };
};

CSolidMesh::CSolidMesh()
    : m_builder(std::make_unique<Builder>())
{
}

CSolidMesh::~CSolidMesh() = default;

bool CSolidMesh::SameUcs(const UCS_STRU& a, const UCS_STRU& b)
{
    auto same = [](const f3dPoint& p, const f3dPoint& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    return same(a.origin, b.origin) && same(a.axis_x, b.axis_x) && same(a.axis_y, b.axis_y)
        && same(a.axis_z, b.axis_z);
}

void CSolidMesh::Clear()
{
    Changed();
    m_blocks.clear();
    m_fill = 0;
    m_shares.clear();
    m_kept.clear();
    m_transient.clear();
    m_oldTransient.clear();
    m_order.clear();
    m_pending.clear();
    m_pendingUcs.clear();
    m_pendingTwice = false;
    m_frame.clear();
    m_frame.shrink_to_fit();
    m_haveUcs = false;
}

namespace {
constexpr size_t kBlockVertices = size_t(1) << 20;
// The vertices of the boxes a frame writes after a block's own before it hands them over.
size_t BoxRoom()
{
    return std::max<size_t>(1, render::boxesPerHandOver) * 12;
}
}

void CSolidMesh::Retire(const Piece& piece)
{
    Changed();
    if (piece.block >= m_blocks.size())
        return;
    Block& b = *m_blocks[piece.block];
    b.liveVertices -= std::min<size_t>(b.liveVertices, piece.vertices.count);
    b.deadVertices += piece.vertices.count;
    if (b.liveVertices == 0) {
        // Nothing in it is drawn any more: it is filled again from the start, its memory kept unless it
        // is a big build's (which later compiles would hardly fill).
        if (b.vertices.capacity() > kBlockVertices) {
            std::vector<Vertex>().swap(b.vertices);
            std::vector<uint32_t>().swap(b.indices);
        } else {
            b.vertices.clear();
            b.indices.clear();
        }
        b.deadVertices = 0;
    }
}

uint32_t CSolidMesh::Adopt(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices)
{
    uint32_t slot = 0;
    while (slot < m_blocks.size() && !(m_blocks[slot]->vertices.empty() && m_blocks[slot]->vertices.capacity() == 0))
        ++slot;
    if (slot == m_blocks.size())
        m_blocks.push_back(std::make_unique<Block>());
    Block& block = *m_blocks[slot];
    block.vertices = std::move(vertices);
    block.indices = std::move(indices);
    block.liveVertices = block.vertices.size();
    block.deadVertices = 0;
    return slot;
}

size_t CSolidMesh::VertexCount() const
{
    size_t n = 0;
    for (const auto& b : m_blocks)
        n += b->vertices.size();
    return n;
}

size_t CSolidMesh::IndexCount() const
{
    size_t n = 0;
    for (const auto& b : m_blocks)
        n += b->indices.size();
    return n;
}

uint32_t CSolidMesh::BlockFor(size_t n)
{
    const size_t room = n + BoxRoom();
    auto fits = [room](const Block& b) { return b.vertices.empty() || b.vertices.size() + room <= b.vertices.capacity(); };
    if (m_fill < m_blocks.size() && fits(*m_blocks[m_fill])) {
        Block& b = *m_blocks[m_fill];
        if (b.vertices.size() + room > b.vertices.capacity()) {
            // An emptied block whose memory went back.
            b.vertices.reserve(std::max(room, kBlockVertices));
            b.indices.reserve(2 * kBlockVertices);
        }
        return m_fill;
    }
    for (uint32_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i]->vertices.empty()) {
            m_blocks[i]->vertices.reserve(std::max(room, kBlockVertices));
            return m_fill = i;
        }
    auto block = std::make_unique<Block>();
    block->vertices.reserve(std::max(room, kBlockVertices));
    block->indices.reserve(2 * kBlockVertices);
    m_blocks.push_back(std::move(block));
    return m_fill = static_cast<uint32_t>(m_blocks.size() - 1);
}

void CSolidMesh::BeginCompile(double windingRule)
{
    Changed();
    if (windingRule != m_windingRule) {
        // Kept pieces were made by another rule.
        for (auto& [body, piece] : m_kept)
            Retire(*piece);
        m_kept.clear();
        m_windingRule = windingRule;
    }
    m_builder->windingRule = windingRule;
    for (auto& piece : m_transient)
        Retire(*piece);
    m_oldTransient = std::move(m_transient); // freed once the compile has ended
    m_transient.clear();
    for (auto& [body, piece] : m_kept)
        piece->used = false;
    m_order.clear();
    m_compiling = true;
}

namespace {
// Bodies under this many are made on the compiling thread alone.
constexpr size_t kParallelBodies = 512;
// Of a build with progress, the bodies the compiling thread makes between two settings of it.
constexpr size_t kProgressSlice = 256;
constexpr unsigned kMaxHelpers = 8;
// Of a build on several threads, the runs of bodies (each a block when made) per thread: the threads take
// the next run as they finish one, so that a thread the busy machine gives less time holds the others up
// by one run at most.
constexpr unsigned kSharesPerThread = 4;
// Of a build with progress, the percentage reached when the bodies are made (the rest is their placing,
// some hundredths of a second when several threads made them, as their blocks are taken over whole).
constexpr int kMadeAt = 96;
} // namespace

void CSolidMesh::BuildPending()
{
    if (m_pending.empty())
        return;
    const size_t count = m_pending.size();
    unsigned threads = 1;
    if (count >= kParallelBodies && !m_pendingTwice)
        threads = std::clamp(UsableCores(), 1u, kMaxHelpers);
    const size_t shareCount = threads > 1 ? std::min<size_t>(count, size_t(threads) * kSharesPerThread) : 1;
    m_shares.resize(shareCount);
    while (m_helpers.size() + 1 < threads)
        m_helpers.push_back(std::make_unique<Builder>());
    std::vector<Share>& shares = m_shares;
    for (size_t t = 0; t < shareCount; ++t) {
        Share& share = shares[t];
        share.from = count * t / shareCount;
        share.to = count * (t + 1) / shareCount;
        share.vertices.clear();
        share.indices.clear();
        share.made.clear();
        size_t room = 0;
        for (size_t i = share.from; i < share.to; ++i)
            room += static_cast<size_t>(m_pending[i].piece->vertexCount) * 4 + 32;
        share.vertices.reserve(room + BoxRoom());
        share.indices.reserve(2 * room);
        share.made.resize(share.to - share.from);
    }
    const double windingRule = m_windingRule;
    std::vector<std::atomic<size_t>> doneBy(threads);
    std::mutex mutex;
    std::condition_variable madeMore;
    auto madeSoFar = [&doneBy] {
        size_t done = 0;
        for (const std::atomic<size_t>& d : doneBy)
            done += d.load(std::memory_order_relaxed);
        return done;
    };
    // The bodies from..to of the share; `done` counts them as they are made, and a slice made is told to
    // the compiling thread.
    auto work = [&, windingRule](Builder& b, Share& share, size_t from, size_t to, std::atomic<size_t>& done) {
        b.windingRule = windingRule;
        auto tell = [&] {
            { std::lock_guard<std::mutex> lock(mutex); }
            madeMore.notify_one();
        };
        for (size_t i = from; i < to; ++i) {
            const Pending& job = m_pending[i];
            Made& made = share.made[i - share.from];
            b.SetUcs(m_pendingUcs[job.ucs]);
            b.Start(share.vertices);
            b.errors.clear();
            b.leftOut = false;
            try {
                b.AddBodyFaces(job.body ? *job.body : b.Placed(*job.shape, job.where), *job.piece);
                if (b.errors.empty()) {
                    job.piece->fullClosed = b.IsClosed(b.full);
                    job.piece->plainClosed = b.IsClosed(b.plain);
                    if (job.piece->fullClosed && b.NormalsAgree(b.full))
                        b.FaceRuns(b.full, job.piece->fullFaces);
                    if (job.piece->plainClosed && b.NormalsAgree(b.plain))
                        b.FaceRuns(b.plain, job.piece->plainFaces);
                }
            } catch (...) {
                made.error = std::current_exception();
                job.piece->fullClosed = job.piece->plainClosed = false;
                job.piece->fullFaces.clear();
                job.piece->plainFaces.clear();
                if (b.leftOut) {
                    // Whoever added the body was told (AddBody) and names it: no piece, no text here.
                    share.vertices.resize(b.base);
                    b.full.clear();
                    b.plain.clear();
                    *job.piece = Piece { job.piece->key, job.piece->generation, job.piece->faceCount, job.piece->vertexCount, true };
                    made.error = nullptr;
                    made.leftOut = true;
                }
            }
            made.firstVertex = b.base;
            made.vertexCount = b.Count();
            auto keep = [&share](const std::vector<uint32_t>& level, uint32_t& first, uint32_t& n) {
                first = static_cast<uint32_t>(share.indices.size());
                n = static_cast<uint32_t>(level.size());
                share.indices.insert(share.indices.end(), level.begin(), level.end());
            };
            keep(b.full, made.full, made.fullCount);
            keep(b.plain, made.plain, made.plainCount);
            made.messages = std::move(b.errors);
            b.errors.clear();
            done.fetch_add(1, std::memory_order_relaxed);
            if ((i + 1 - from) % kProgressSlice == 0 || i + 1 == to)
                tell();
        }
    };
    // The shares in their order, each to the thread that asks first.
    std::atomic<size_t> nextShare { 1 };
    std::vector<std::thread> running;
    for (unsigned t = 1; t < threads; ++t)
        running.emplace_back([&, t] {
            for (size_t s = nextShare.fetch_add(1); s < shareCount; s = nextShare.fetch_add(1))
                work(*m_helpers[t - 1], shares[s], shares[s].from, shares[s].to, doneBy[t]);
        });
    // A big build shows how far it is, so that the window is not left without a sign of life: the
    // compiling thread makes its share in slices and sets the progress from what every thread has made
    // between them.
    // The making takes the bar to kMadeAt; the placing in the blocks after it the rest, as a big tower's
    // takes a good part of a second.
    std::optional<CProgressScope> progress;
    if (m_progressFrom > 0 && count >= m_progressFrom)
        progress.emplace(CString {});
    int shown = -1;
    auto show = [&](size_t part, size_t whole, int from, int to) {
        const int percent = from + static_cast<int>(part * size_t(to - from) / std::max<size_t>(whole, 1));
        if (progress && percent != shown)
            progress->SetPos(shown = percent);
    };
    const size_t slice = progress ? kProgressSlice : count;
    for (size_t s = 0; s < shareCount; s = nextShare.fetch_add(1)) {
        Share& share = shares[s];
        for (size_t from = share.from; from < share.to;) {
            const size_t to = std::min(share.to, from + slice);
            work(*m_builder, share, from, to, doneBy[0]);
            from = to;
            show(madeSoFar(), count, 0, kMadeAt);
        }
    }
    // The other threads' slices, as they are made.
    if (progress) {
        std::unique_lock<std::mutex> lock(mutex);
        for (size_t seen = madeSoFar(); seen < count; seen = madeSoFar()) {
            madeMore.wait(lock, [&] { return madeSoFar() != seen; });
            lock.unlock();
            show(madeSoFar(), count, 0, kMadeAt);
            lock.lock();
        }
    }
    for (std::thread& t : running)
        t.join();
    // Placed in the blocks in the order the bodies came. The share of a thread among several becomes a
    // block as it is (a copy of a big tower's meshes would leave the window without a frame for long):
    // its pieces' indices are made block-local where they lie.
    std::vector<std::pair<std::string, bool>> messages; // text, from the tessellator
    for (size_t t = 0; t < shareCount; ++t) {
        Share& share = shares[t];
        const uint32_t adopted = threads > 1 ? Adopt(share.vertices, share.indices) : UINT32_MAX;
        for (size_t i = share.from; i < share.to; ++i) {
            show(i, count, kMadeAt, 100);
            const Pending& job = m_pending[i];
            const Made& made = share.made[i - share.from];
            Piece& piece = *job.piece;
            const double* box = piece.box;
            if (box[0] <= box[3]) {
                job.scope->VerifyVertex(f3dPoint(box[0], box[1], box[2]));
                job.scope->VerifyVertex(f3dPoint(box[3], box[4], box[5]));
            }
            if (adopted != UINT32_MAX) {
                Block& block = *m_blocks[adopted];
                piece.block = adopted;
                piece.vertices = { made.firstVertex, made.vertexCount };
                auto rebase = [&](uint32_t first, uint32_t n, Range& range) {
                    range = { first, n };
                    for (uint32_t k = 0; k < n; ++k)
                        block.indices[first + k] += made.firstVertex;
                };
                rebase(made.full, made.fullCount, piece.full);
                rebase(made.plain, made.plainCount, piece.plain);
            } else {
                piece.block = BlockFor(made.vertexCount);
                Block& block = *m_blocks[piece.block];
                const uint32_t base = static_cast<uint32_t>(block.vertices.size());
                block.vertices.insert(block.vertices.end(), share.vertices.begin() + made.firstVertex,
                    share.vertices.begin() + made.firstVertex + made.vertexCount);
                piece.vertices = { base, made.vertexCount };
                block.liveVertices += made.vertexCount;
                auto append = [&](uint32_t first, uint32_t n, Range& range) {
                    range.first = static_cast<uint32_t>(block.indices.size());
                    range.count = n;
                    for (uint32_t k = 0; k < n; ++k)
                        block.indices.push_back(share.indices[first + k] + base);
                };
                append(made.full, made.fullCount, piece.full);
                append(made.plain, made.plainCount, piece.plain);
            }
            for (const std::string& text : made.messages)
                messages.emplace_back(text, true);
            if (made.error || made.leftOut) {
                // Not kept: such a body is built anew by every compile.
                auto it = m_kept.find(job.piece->key);
                if (it != m_kept.end() && it->second.get() == &piece) {
                    m_transient.push_back(std::move(it->second));
                    m_kept.erase(it);
                }
                if (made.error)
                    messages.emplace_back(render::ThrownText(made.error), false);
            }
        }
    }
    show(1, 1, kMadeAt, 100);
    progress.reset();
    // The records of the bodies waiting (a display system each) go back with the threads' records.
    m_pending.clear();
    m_pendingUcs.clear();
    m_pendingTwice = false;
    m_builder->DropPlaced();
    for (auto& helper : m_helpers)
        helper->DropPlaced();
    // What a single thread made was copied into the blocks: its memory goes back.
    m_shares.clear();
    for (const auto& [text, fromTessellator] : messages) {
        if (fromTessellator)
            ShowGlMessage(text, kGlErrorCaption, true);
        else
            ShowGlMessage(text, kGlTessCaption);
    }
}

void CSolidMesh::EndCompile()
{
    Changed();
    const bool big = m_pending.size() >= kParallelBodies;
    BuildPending();
    m_compiling = false;
    m_oldTransient.clear();
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (!it->second->used) {
            Retire(*it->second);
            it = m_kept.erase(it);
        } else {
            ++it;
        }
    }
    RepackIfWasteful();
    // A block that holds nothing any more gives its memory back (a compile on several threads adopts
    // new blocks; the emptied ones would otherwise stay as large as they were).
    for (uint32_t i = 0; i < m_blocks.size(); ++i) {
        Block& b = *m_blocks[i];
        if (i != m_fill && b.vertices.empty() && b.vertices.capacity() > 0) {
            std::vector<Vertex>().swap(b.vertices);
            std::vector<uint32_t>().swap(b.indices);
            b.deadVertices = 0;
        }
    }
    // What a big compile kept only while it made the pieces (the bodies waiting, the threads' records)
    // lies freed in the heap, still resident: its pages go back.
    if (big)
        ReturnFreeHeapPages();
}

CSolidMesh::Piece* CSolidMesh::Keep(const void* key, uint64_t generation, int32_t faces, int32_t vertices,
    const UCS_STRU& displayUcs, SCOPE_STRU& scope)
{
    Changed();
    if (!m_haveUcs || !SameUcs(m_ucs, displayUcs)) {
        // Pieces of another display system: those already added stay in this compile's order.
        for (auto& [b, piece] : m_kept) {
            if (piece->used)
                m_transient.push_back(std::move(piece));
            else
                Retire(*piece);
        }
        m_kept.clear();
        m_ucs = displayUcs;
        m_haveUcs = true;
    }
    auto it = m_kept.find(key);
    if (it != m_kept.end()) {
        Piece& p = *it->second;
        if (p.generation == generation && p.faceCount == faces && p.vertexCount == vertices) {
            p.used = true;
            m_order.push_back(&p);
            if (p.box[0] <= p.box[3]) {
                scope.VerifyVertex(f3dPoint(p.box[0], p.box[1], p.box[2]));
                scope.VerifyVertex(f3dPoint(p.box[3], p.box[4], p.box[5]));
            }
            return nullptr;
        }
        if (p.used) {
            // Added twice with a change between: its pieces are made one after the other.
            m_pendingTwice = true;
            m_transient.push_back(std::move(it->second));
        } else {
            Retire(p);
        }
        m_kept.erase(it);
    }
    auto piece = std::make_unique<Piece>();
    piece->key = key;
    piece->generation = generation;
    piece->faceCount = faces;
    piece->vertexCount = vertices;
    piece->block = UINT32_MAX; // placed when the compile ends
    piece->used = true;
    Piece* made = piece.get();
    m_order.push_back(made);
    m_kept[key] = std::move(piece);
    return made;
}

bool CSolidMesh::AddBody(fBody* body, const UCS_STRU& displayUcs, SCOPE_STRU& scope)
{
    if (!body)
        return true;
    Piece* piece = Keep(body, body->generation, body->faces.GetNodeNum(), body->vertices.GetNodeNum(), displayUcs, scope);
    if (!piece)
        return true;
    m_pending.push_back(Pending { piece, body, nullptr, fPlacement {}, PendingUcs(displayUcs), &scope });
    // Only a new or changed body is looked at: a kept one was drawable when it was made.
    return body->vertices.ForEach([](const f3dPoint& v) {
        return render::IsDrawableCoordinate(v.x) && render::IsDrawableCoordinate(v.y) && render::IsDrawableCoordinate(v.z);
    });
}

void CSolidMesh::AddPlacedBody(const fPlacedBody& placed, const UCS_STRU& displayUcs, SCOPE_STRU& scope)
{
    if (!placed.shape)
        return;
    const fBody& shape = *placed.shape;
    if (Piece* piece = Keep(&placed, placed.generation, shape.faces.GetNodeNum(), shape.vertices.GetNodeNum(), displayUcs, scope))
        m_pending.push_back(Pending { piece, nullptr, placed.shape, placed.where, PendingUcs(displayUcs), &scope });
}

uint32_t CSolidMesh::PendingUcs(const UCS_STRU& displayUcs)
{
    if (m_pendingUcs.empty() || !SameUcs(m_pendingUcs.back(), displayUcs))
        m_pendingUcs.push_back(displayUcs);
    return static_cast<uint32_t>(m_pendingUcs.size() - 1);
}

void CSolidMesh::PendingList::push_back(Pending&& job)
{
    if (m_size % kChunk == 0) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(kChunk);
    }
    m_chunks.back().push_back(std::move(job));
    ++m_size;
}

void CSolidMesh::PendingList::clear()
{
    std::vector<std::vector<Pending>>().swap(m_chunks);
    m_size = 0;
}

void CSolidMesh::AddFace(f3dPolyFace* face, const UCS_STRU& displayUcs, SCOPE_STRU& scope)
{
    Changed();
    if (!face)
        return;
    auto piece = std::make_unique<Piece>();
    m_builder->SetUcs(displayUcs);
    piece->block = BlockFor(static_cast<size_t>(face->outerEdges.GetNodeNum()) * 4 + 64);
    m_builder->Start(m_blocks[piece->block]->vertices);
    try {
        m_builder->AddFace(*face, *piece, false, false);
    } catch (...) {
        Store(std::move(piece), false, scope);
        throw;
    }
    Store(std::move(piece), false, scope);
}

void CSolidMesh::Store(std::unique_ptr<Piece> piece, bool keep, SCOPE_STRU& scope)
{
    Changed();
    Builder& b = *m_builder;
    const double* box = piece->box;
    const bool hasBox = box[0] <= box[3];
    if (hasBox) {
        scope.VerifyVertex(f3dPoint(box[0], box[1], box[2]));
        scope.VerifyVertex(f3dPoint(box[3], box[4], box[5]));
    }
    Block& block = *m_blocks[piece->block];
    const uint32_t base = b.base;
    piece->vertices = { base, b.Count() };
    block.liveVertices += b.Count();
    auto append = [&](const std::vector<uint32_t>& from, Range& range) {
        range.first = static_cast<uint32_t>(block.indices.size());
        range.count = static_cast<uint32_t>(from.size());
        for (uint32_t i : from)
            block.indices.push_back(base + i);
    };
    append(b.full, piece->full);
    append(b.plain, piece->plain);
    piece->used = true;
    m_order.push_back(piece.get());
    if (keep)
        m_kept[piece->key] = std::move(piece);
    else
        m_transient.push_back(std::move(piece));
}

void CSolidMesh::RepackIfWasteful()
{
    Changed();
    size_t live = 0, dead = 0;
    for (const auto& b : m_blocks) {
        live += b->liveVertices;
        dead += b->deadVertices;
    }
    size_t hops = 0;
    for (size_t i = 1; i < m_order.size(); ++i)
        if (m_order[i]->block != m_order[i - 1]->block)
            ++hops;
    if (dead <= live && hops <= 64)
        return;
    std::vector<std::unique_ptr<Block>> old = std::move(m_blocks);
    m_blocks.clear();
    m_fill = 0;
    std::vector<Piece*> pieces;
    for (Piece* p : m_order)
        pieces.push_back(p);
    for (auto& [body, piece] : m_kept)
        pieces.push_back(piece.get());
    for (auto& piece : m_transient)
        pieces.push_back(piece.get());
    std::vector<std::pair<Piece*, uint32_t>> moved;
    for (Piece* p : pieces) {
        if (p->block == UINT32_MAX)
            continue; // already moved (a piece drawn twice)
        const Block& from = *old[p->block];
        const uint32_t to = BlockFor(p->vertices.count);
        Block& block = *m_blocks[to];
        const uint32_t base = static_cast<uint32_t>(block.vertices.size());
        block.vertices.insert(block.vertices.end(), from.vertices.begin() + p->vertices.first,
            from.vertices.begin() + p->vertices.first + p->vertices.count);
        block.liveVertices += p->vertices.count;
        for (Range* r : { &p->full, &p->plain }) {
            const uint32_t first = static_cast<uint32_t>(block.indices.size());
            for (uint32_t k = 0; k < r->count; ++k)
                block.indices.push_back(from.indices[r->first + k] - p->vertices.first + base);
            r->first = first;
        }
        p->vertices.first = base;
        p->block = UINT32_MAX;
        moved.emplace_back(p, to);
    }
    for (auto& [p, to] : moved)
        p->block = to;
}

// Hands a frame's triangles to OpenGL while the pieces are gathered, block by block in the order of the
// pieces, so that the frame never holds a copy of all its indices: they wait in m_frame until a part of
// a draw is full, and the parts are drawn and flushed as DrawElementsInParts draws a block's whole run.
// A piece drawn as its bounding box has the box's faces turned towards the viewer written in the room
// after the block's own vertices; when that room is full the triangles waiting are handed over first.
class CSolidMesh::FrameDraw {
public:
    FrameDraw(CSolidMesh& mesh, const std::function<void()>& partHanded)
        : m_mesh(mesh)
        , m_partHanded(partHanded)
        , m_part(static_cast<size_t>(render::PartIndices(3)))
        , m_room(BoxRoom())
    {
        mesh.m_frame.clear();
    }

    // A piece of the block comes next: a run of its own when the block changes.
    void Begin(uint32_t block)
    {
        if (m_runs > 0 && block == m_block)
            return;
        EndRun();
        m_block = block;
        ++m_runs;
        m_own = m_mesh.m_blocks[block]->vertices.size();
        m_runCount = 0;
        m_handed = 0;
        m_nextFlush = m_part;
    }

    // The triangles of the run's block by their indices.
    void Add(const uint32_t* from, size_t n)
    {
        m_mesh.m_frame.insert(m_mesh.m_frame.end(), from, from + n);
        Added(n);
    }

    // The faces of the piece's bounding box turned towards the viewer (`facing`: one face of each axis,
    // −x, +x, −y, +y, −z, +z numbered 0 to 5; −1 for none), in the colour of the piece's first vertex.
    void Box(const Piece& piece, const int facing[3])
    {
        std::vector<Vertex>& vertices = m_mesh.m_blocks[m_block]->vertices;
        if (vertices.size() + 12 > m_own + m_room) {
            HandOver(m_mesh.m_frame.size());
            vertices.resize(m_own);
        }
        // The room is kept when a block is filled; where a block was not, it is made once.
        if (vertices.capacity() < m_own + m_room)
            vertices.reserve(m_own + m_room);
        uint8_t colour[4];
        std::copy(vertices[piece.vertices.first].colour, vertices[piece.vertices.first].colour + 4, colour);
        static const int corners[6][4] = { { 0, 2, 6, 4 }, { 1, 5, 7, 3 }, { 0, 4, 5, 1 }, { 2, 3, 7, 6 },
            { 0, 1, 3, 2 }, { 4, 6, 7, 5 } }; // bit 0 x, bit 1 y, bit 2 z
        const double* box = piece.box;
        size_t n = 0;
        for (int k = 0; k < 3; ++k) {
            const int f = facing[k];
            if (f < 0)
                continue;
            const uint32_t first = static_cast<uint32_t>(vertices.size());
            for (int c : corners[f]) {
                Vertex v;
                v.pos[0] = static_cast<float>(box[(c & 1) ? 3 : 0]);
                v.pos[1] = static_cast<float>(box[(c & 2) ? 4 : 1]);
                v.pos[2] = static_cast<float>(box[(c & 4) ? 5 : 2]);
                v.normal[0] = f / 2 == 0 ? (f % 2 ? 1.0f : -1.0f) : 0.0f;
                v.normal[1] = f / 2 == 1 ? (f % 2 ? 1.0f : -1.0f) : 0.0f;
                v.normal[2] = f / 2 == 2 ? (f % 2 ? 1.0f : -1.0f) : 0.0f;
                std::copy(colour, colour + 4, v.colour);
                vertices.push_back(v);
            }
            m_mesh.m_frame.insert(m_mesh.m_frame.end(), { first, first + 1, first + 2, first, first + 2, first + 3 });
            n += 6;
        }
        Added(n);
    }

    // Leaves the block and the arrays as they were (what still waits is not drawn).
    ~FrameDraw()
    {
        if (m_runs > 0)
            m_mesh.m_blocks[m_block]->vertices.resize(m_own);
        if (m_arrays) {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
    }
    FrameDraw(const FrameDraw&) = delete;
    FrameDraw& operator=(const FrameDraw&) = delete;

    // Hands over what waits.
    void End() { EndRun(); }
    // The runs so far, and the indices.
    size_t Runs() const { return m_runs; }
    size_t Indices() const { return m_indices; }

private:
    void Added(size_t n)
    {
        m_indices += n;
        m_runCount += n;
        // Each full part of the run is drawn and flushed, as the parts of a whole run's draw.
        while (m_runCount >= m_nextFlush) {
            HandOver(m_nextFlush - m_handed);
            glFlush();
            ++render::partsFlushed;
            m_nextFlush += m_part;
            if (m_partHanded)
                m_partHanded();
        }
    }

    // Draws the first n waiting indices of the run.
    void HandOver(size_t n)
    {
        if (n == 0)
            return;
        if (!m_arrays) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            m_arrays = true;
        }
        const Vertex* v = m_mesh.m_blocks[m_block]->vertices.data();
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), v->pos);
        glNormalPointer(GL_FLOAT, sizeof(Vertex), v->normal);
        glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(Vertex), v->colour);
        std::vector<uint32_t>& frame = m_mesh.m_frame;
        glDrawElements(GL_TRIANGLES, static_cast<int>(n), GL_UNSIGNED_INT, frame.data());
        frame.erase(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(n));
        m_handed += n;
    }

    // The run's last part; flushed where the run was drawn in parts.
    void EndRun()
    {
        if (m_runs == 0)
            return;
        const bool rest = !m_mesh.m_frame.empty();
        HandOver(m_mesh.m_frame.size());
        if (rest && m_runCount >= m_part) {
            glFlush();
            ++render::partsFlushed;
        }
        m_mesh.m_blocks[m_block]->vertices.resize(m_own);
    }

    CSolidMesh& m_mesh;
    const std::function<void()>& m_partHanded; // told after each part drawn and flushed
    const size_t m_part; // indices of a part
    const size_t m_room; // box vertices after the block's own
    uint32_t m_block = 0;
    size_t m_own = 0; // the block's own vertices
    size_t m_runs = 0;
    size_t m_indices = 0;
    size_t m_runCount = 0; // the run's indices so far
    size_t m_handed = 0; // of those, the ones drawn
    size_t m_nextFlush = 0; // the run's count at the end of its next part
    bool m_arrays = false;
};

void CSolidMesh::Draw(const CFrameView& view, CWindowCells* covered, const std::function<void(int percent)>& progress)
{
    m_lastPieces = 0;
    m_lastTurnedAway = 0;
    m_lastClosedTriangles = 0;
    const SCOPE_STRU& vb = view.viewBox;
    const bool usable = vb.fMaxX > vb.fMinX && vb.fMaxY > vb.fMinY && vb.fMaxZ > vb.fMinZ;
    const int width = view.clientRight - view.clientLeft;
    const int height = view.clientBottom - view.clientTop;
    if (covered && !(usable && width > 0 && height > 0))
        covered->MarkAll();
    // World units of one pixel (the smaller of the two axes); 0 turns the levels of detail off.
    double pixel = 0, pixelX = 0, pixelY = 0;
    if (usable && width > 0 && height > 0) {
        pixelX = (vb.fMaxX - vb.fMinX) / width;
        pixelY = (vb.fMaxY - vb.fMinY) / height;
        pixel = std::min(pixelX, pixelY);
    }
    const double* m = view.rotation;
    const double midX = 0.5 * (vb.fMinX + vb.fMaxX), halfX = 0.5 * (vb.fMaxX - vb.fMinX) + pixel;
    const double midY = 0.5 * (vb.fMinY + vb.fMaxY), halfY = 0.5 * (vb.fMaxY - vb.fMinY) + pixel;
    // glOrtho shows eye z from −far to −near.
    const double midZ = -0.5 * (vb.fMinZ + vb.fMaxZ), halfZ = 0.5 * (vb.fMaxZ - vb.fMinZ);
    // The faces of a bounding box (−x, +x, −y, +y, −z, +z) that face the viewer: the eye looks along
    // −z of the eye system, which is the world direction (m[2], m[6], m[10]) turned round.
    // A view that mirrors (or flattens) turns the windings on the screen: every triangle is drawn then.
    const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2])
        + m[8] * (m[1] * m[6] - m[5] * m[2]);
    const bool cullable = m_cullBackFaces && det > 0;
    const float toEye[3] = { static_cast<float>(m[2]), static_cast<float>(m[6]), static_cast<float>(m[10]) };
    int facing[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double toEye = m[2 + 4 * axis];
        facing[axis] = toEye > 0 ? 2 * axis + 1 : (toEye < 0 ? 2 * axis : -1);
    }
    // Of a frame that tells how far it is, the pieces chosen between two tellings; it is told too
    // after each part handed to the driver, the share of the pieces chosen so far.
    constexpr size_t kPiecesTold = 4096;
    size_t chosen = 0;
    std::function<void()> partHanded;
    if (progress)
        partHanded = [&] { progress(static_cast<int>(100 * chosen / m_order.size())); };
    FrameDraw frame(*this, partHanded);
    for (const Piece* p : m_order) {
        ++chosen;
        if (progress && chosen % kPiecesTold == 0)
            progress(static_cast<int>(100 * chosen / m_order.size()));
        const double* box = p->box;
        if (box[0] > box[3])
            continue;
        const double cx = 0.5 * (box[0] + box[3]), cy = 0.5 * (box[1] + box[4]), cz = 0.5 * (box[2] + box[5]);
        const double hx = 0.5 * (box[3] - box[0]), hy = 0.5 * (box[4] - box[1]), hz = 0.5 * (box[5] - box[2]);
        if (usable) {
            // The box's centre in eye coordinates and the half extents of the turned box.
            const double ex = m[0] * cx + m[4] * cy + m[8] * cz + m[12];
            const double ey = m[1] * cx + m[5] * cy + m[9] * cz + m[13];
            const double ez = m[2] * cx + m[6] * cy + m[10] * cz + m[14];
            const double rx = std::fabs(m[0]) * hx + std::fabs(m[4]) * hy + std::fabs(m[8]) * hz;
            const double ry = std::fabs(m[1]) * hx + std::fabs(m[5]) * hy + std::fabs(m[9]) * hz;
            const double rz = std::fabs(m[2]) * hx + std::fabs(m[6]) * hy + std::fabs(m[10]) * hz;
            if (std::fabs(ex - midX) > halfX + rx || std::fabs(ey - midY) > halfY + ry
                || std::fabs(ez - midZ) > halfZ + rz)
                continue;
            if (2 * rx < kCullPixels * pixelX && 2 * ry < kCullPixels * pixelY)
                continue;
            // The box's reach in window pixels, as glOrtho and the viewport place eye x and y.
            if (covered && pixelX > 0 && pixelY > 0)
                covered->Mark(view.clientLeft + (ex - rx - vb.fMinX) / pixelX,
                    view.clientTop + (ey - ry - vb.fMinY) / pixelY, view.clientLeft + (ex + rx - vb.fMinX) / pixelX,
                    view.clientTop + (ey + ry - vb.fMinY) / pixelY);
        }
        Range r = p->full;
        bool asBox = false;
        bool closed = p->fullClosed;
        const std::vector<FaceRun>* faces = &p->fullFaces;
        if (pixel > 0) {
            const double size = 2 * std::sqrt(hx * hx + hy * hy + hz * hz);
            if (size < kBoxPixels * pixel && p->vertices.count > 0) {
                asBox = true;
                closed = true;
            } else if (p->holeSize > 0 && p->holeSize < kHolePixels * pixel) {
                r = p->plain;
                closed = p->plainClosed;
                faces = &p->plainFaces;
            }
        }
        if (r.count == 0 && !asBox)
            continue;
        const bool cull = cullable && closed;
        frame.Begin(p->block);
        const std::vector<uint32_t>& indices = m_blocks[p->block]->indices;
        const size_t before = frame.Indices();
        if (asBox) {
            // Only the box's faces turned towards the viewer: the others are hidden behind them.
            frame.Box(*p, facing);
        } else if (cull && !faces->empty()) {
            // Faces turned clearly away (their normal 5.7 degrees or more past side-on; each triangle
            // within 2.6 degrees of its normal) are left out, so their vertices are neither lit nor set
            // up; those nearer side-on are drawn. OpenGL's own culling is not used: on the software
            // renderer it sends every triangle down a slower path. Neighbouring faces kept go as one span.
            const uint32_t* level = indices.data() + r.first;
            const Vertex* vertices = m_blocks[p->block]->vertices.data();
            uint32_t from = 0, to = 0;
            for (const FaceRun& f : *faces) {
                const float* n = vertices[level[f.first]].normal;
                if (n[0] * toEye[0] + n[1] * toEye[1] + n[2] * toEye[2] > -0.1f) {
                    if (f.first != to) {
                        frame.Add(level + from, to - from);
                        from = f.first;
                    }
                    to = f.first + f.count;
                } else {
                    m_lastTurnedAway += f.count / 3;
                }
            }
            frame.Add(level + from, to - from);
        } else {
            frame.Add(indices.data() + r.first, r.count);
        }
        if (cull)
            m_lastClosedTriangles += (frame.Indices() - before) / 3;
        ++m_lastPieces;
    }
    frame.End();
    m_lastRuns = frame.Runs();
    // The triangles of the levels drawn, those left out as turned away among them.
    m_lastTriangles = frame.Indices() / 3 + m_lastTurnedAway;
    m_lastClosedTriangles += m_lastTurnedAway;
    if (progress)
        progress(100);
}
