// CPlankSolidMaker faces: the bend vertices, the bottom, top and side faces, and the cut of three-face
// plates.
#include "geometry/algorithms/intersect.h"
#include "model/parts/plate/plankpart.h"
#include "platform/text.h"
#include "solids/plank_solid_build.h"
#include "solids/solid_faces.h"

#include <algorithm>
#include <vector>

namespace planksolid {

namespace {

    // How the edges of a face get their flag: 1 from a lower to a higher vertex index and 0 the other
    // way, the same with the closing edge 0, or 1 on every edge.
    enum class EdgeFlags { ByIndex, ClosingZero, AllOne };

    int HighDigit(int code)
    {
        return std::max(code / 10, code % 10);
    }

    int LowDigit(int code)
    {
        return std::min(code / 10, code % 10);
    }

    // Does a bottom vertex of that code belong to face k? A bend vertex belongs to both faces named by
    // its digits; on a folded plate face 1 takes the bend vertices whose smaller digit is 1 and faces 2
    // and 3 those whose larger digit names them.
    bool InFace(int code, int k, bool folded)
    {
        if (code == k)
            return true;
        if (code < 10)
            return false;
        if (folded)
            return k == 1 ? LowDigit(code) == 1 : HighDigit(code) == k;
        return code / 10 == k || code % 10 == k;
    }

    class FaceMaker {
    public:
        FaceMaker(fBody& body, const Build& b)
            : m_body(body)
            , m_table(BodyVertexTable(body))
            , m_color(b.color)
            , m_reversed(b.reversed)
        {
        }

        f3dPolyFace* Make(std::vector<int> cycle, EdgeFlags flags)
        {
            if (cycle.size() < 3)
                return nullptr;
            if (m_reversed)
                std::reverse(cycle.begin(), cycle.end());
            f3dPolyFace* face = m_body.faces.append();
            face->color = m_color;
            const size_t n = cycle.size();
            for (size_t i = 0; i < n; ++i) {
                const int from = cycle[i];
                const int to = cycle[(i + 1) % n];
                f3dAtomLine* edge = face->outerEdges.append(m_table[size_t(from)], m_table[size_t(to)]);
                int flag = from < to ? 1 : 0;
                if (flags == EdgeFlags::AllOne)
                    flag = 1;
                else if (flags == EdgeFlags::ClosingZero && i + 1 == n)
                    flag = 0;
                edge->flag = flag;
            }
            return face;
        }

    private:
        fBody& m_body;
        std::vector<f3dPoint*> m_table;
        uint32_t m_color;
        bool m_reversed;
    };

    // Indices from `from` down to `to`, wrapping from 0 to n - 1, each plus `add`; throws `text` when the
    // walk passes n vertices without meeting `to`.
    void WalkDown(std::vector<int>& out, int from, int to, int n, int add, const char* text)
    {
        int i = from;
        for (int steps = 0;; ++steps) {
            out.push_back(i + add);
            if (i == to)
                return;
            if (steps >= n)
                throw CString(text);
            i = (i + n - 1) % n;
        }
    }

    void WalkUp(std::vector<int>& out, int from, int to, int n, int add, const char* text)
    {
        int i = from;
        for (int steps = 0;; ++steps) {
            out.push_back(i + add);
            if (i == to)
                return;
            if (steps >= n)
                throw CString(text);
            i = (i + 1) % n;
        }
    }

    // One- and two-face plates and folded three-face plates: per face the bottom in descending and the
    // top in ascending index order, then a side face on every outline edge.
    void MakePlainFaces(Build& b, fBody& body)
    {
        const int n = b.N();
        FaceMaker maker(body, b);
        const EdgeFlags flags = b.folded && b.faces == 3 ? EdgeFlags::ClosingZero : EdgeFlags::ByIndex;
        for (int k = 1; k <= b.faces; ++k) {
            std::vector<int> cycle;
            for (int i = n - 1; i >= 0; --i) {
                if (InFace(b.code[size_t(i)], k, b.folded))
                    cycle.push_back(i);
            }
            b.bottomFace[k] = maker.Make(std::move(cycle), flags);
        }
        for (int k = 1; k <= b.faces; ++k) {
            std::vector<int> cycle;
            for (int i = 0; i < n; ++i) {
                if (InFace(b.code[size_t(i)], k, b.folded))
                    cycle.push_back(n + i);
            }
            b.topFace[k] = maker.Make(std::move(cycle), flags);
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            maker.Make({ i, j, n + j, n + i }, EdgeFlags::ByIndex);
        }
    }

    // A three-face plate with a cut between faces 2 and 3: the cut pair (C0, C1) is where the outline
    // passes from face 3 to face 2. Bottom and top faces fan from the bend point 2N and the top corner
    // 2N + 1; the cut closes the gap with four triangles.
    void MakeCutFaces(Build& b, fBody& body, int B1, int B2)
    {
        const int n = b.N();
        int C0 = -1;
        for (int i = 0; i + 1 < n; ++i) {
            if (b.code[size_t(i)] == 3 && b.code[size_t(i) + 1] == 2) {
                C0 = i;
                break;
            }
        }
        if (C0 < 0 && n > 1 && b.code[size_t(n) - 1] == 3 && b.code[0] == 2)
            C0 = n - 1;
        if (C0 < 0)
            throw CString(kNoCutText);
        const int C1 = (C0 + 1) % n;

        const CPlankPart& plate = *b.plate;
        f3dPoint corner = plate.Bends().huoQuPoint;
        f3dPoint topCorner = corner + b.t * b.normal[1];
        Int3d3f(&topCorner, b.pick[1] + b.t * b.normal[1], b.normal[1], b.pick[2] + b.t * b.normal[2],
            b.normal[2], b.pick[3] + b.t * b.normal[3], b.normal[3]);
        body.vertices.append(corner);
        body.vertices.append(topCorner);
        const int P = 2 * n;
        const int T = 2 * n + 1;

        FaceMaker maker(body, b);
        std::vector<int> cycle;
        auto start = [&](int first) {
            cycle.clear();
            cycle.push_back(first);
        };
        start(P);
        WalkDown(cycle, B2, B1, n, 0, kWalkBend1Text);
        b.bottomFace[1] = maker.Make(cycle, EdgeFlags::AllOne);
        start(P);
        WalkDown(cycle, B1, C1, n, 0, kWalkCutStartText);
        b.bottomFace[2] = maker.Make(cycle, EdgeFlags::AllOne);
        start(P);
        WalkDown(cycle, C0, B2, n, 0, kWalkBend2Text);
        b.bottomFace[3] = maker.Make(cycle, EdgeFlags::AllOne);
        start(T);
        WalkUp(cycle, B1, B2, n, n, kWalkBend2Text);
        b.topFace[1] = maker.Make(cycle, EdgeFlags::AllOne);
        start(T);
        WalkUp(cycle, C1, B1, n, n, kWalkBend1Text);
        b.topFace[2] = maker.Make(cycle, EdgeFlags::AllOne);
        start(T);
        WalkUp(cycle, B2, C0, n, n, kWalkCutEndText);
        b.topFace[3] = maker.Make(cycle, EdgeFlags::AllOne);
        for (int i = 0; i < n; ++i) {
            if (i == C0)
                continue;
            const int j = (i + 1) % n;
            maker.Make({ i, j, n + j, n + i }, EdgeFlags::ByIndex);
        }
        maker.Make({ C1, T, P }, EdgeFlags::AllOne);
        maker.Make({ C1, n + C1, T }, EdgeFlags::AllOne);
        maker.Make({ C0, P, T }, EdgeFlags::AllOne);
        maker.Make({ C0, T, n + C0 }, EdgeFlags::AllOne);
    }

} // namespace

void MakeFaces(Build& b, fBody& body)
{
    int B1 = -1;
    int B2 = -1;
    if (b.faces >= 2) {
        for (int i = 0; i < b.N(); ++i) {
            const int c = b.code[size_t(i)];
            if (c < 10)
                continue;
            const int h = HighDigit(c);
            if (h == 2)
                B1 = i;
            else if (h == 3)
                B2 = i;
            else
                throw CString(kIllegalBendFaceText);
        }
        if (B1 < 0)
            throw CString(kNoBend1Text);
        if (b.faces == 3 && B2 < 0)
            throw CString(kNoBend2Text);
    }
    if (b.faces == 3 && !b.folded)
        MakeCutFaces(b, body, B1, B2);
    else
        MakePlainFaces(b, body);
}

} // namespace planksolid
