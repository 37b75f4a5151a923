// Face helpers shared by the part solid builders.
#include "solids/solid_faces.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/placed_body.h"
#include "geometry/entities/tolerances.h"
#include "model/settings/syspara.h"

#include <cmath>

// Turns vertices that a body already holds into faces, looks up their colours, and at the end
// moves the whole body to its place. The table made here holds pointers to the body's own vertices
// in list order, so a caller appends the vertices first, then takes the table and names its
// entries by index. A vertex appended later is not in a table taken earlier.
std::vector<f3dPoint*> BodyVertexTable(fBody& body)
{
    std::vector<f3dPoint*> table;
    table.reserve(static_cast<size_t>(body.vertices.GetNodeNum()));
    body.vertices.ForEach([&](f3dPoint& pt) {
        table.push_back(&pt);
        return true;
    });
    return table;
}

f3dPolyFace* AppendCycleFace(
    fBody& body, const std::vector<f3dPoint*>& table, const int* cycle, int count, uint32_t color)
{
    f3dPolyFace* face = body.faces.append();
    face->color = color;
    for (int i = 0; i < count; ++i) {
        const int from = cycle[i];
        // The remainder closes the outline: the cycle 4, 5, 6 gives the edges 4-5, 5-6 and 6-4.
        const int to = cycle[(i + 1) % count];
        f3dAtomLine* edge
            = face->outerEdges.append(table[static_cast<size_t>(from)], table[static_cast<size_t>(to)]);
        edge->flag = 0;
    }
    if (count > 0)
        body.lastVertexIndex = cycle[0];
    return face;
}

f3dPolyFace* AppendCycleFace(
    fBody& body, const std::vector<f3dPoint*>& table, std::initializer_list<int> cycle, uint32_t color)
{
    return AppendCycleFace(body, table, cycle.begin(), static_cast<int>(cycle.size()), color);
}

f3dPolyFace* AppendPointFace(fBody& body, f3dPoint* const* points, int count, uint32_t color)
{
    std::vector<f3dPoint*> kept;
    kept.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        if (kept.empty() || kept.back() != points[i])
            kept.push_back(points[i]);
    }
    // The loop above compares only with the point before, so a repeat across the closing edge is
    // dropped here: A, A, B, C, A became A, B, C, A and now becomes A, B, C.
    while (kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    const size_t n = kept.size();
    // Tested before the append, so a collapsed outline leaves no empty face in the body.
    if (n < 3)
        return nullptr;
    f3dPolyFace* face = body.faces.append();
    face->color = color;
    for (size_t i = 0; i < n; ++i)
        face->outerEdges.append(kept[i], kept[(i + 1) % n])->flag = 0;
    return face;
}

uint32_t PartColor(int index)
{
    // An index outside the settings array gives colour 0 instead of a read past its end.
    if (index < 0 || index >= kSysParaColors)
        return 0;
    return static_cast<uint32_t>(sys.partColor[index]);
}

int MoveBodyToWorld(fBody& body, const UCS_STRU& ucs)
{
    fPlacement where;
    // The axes are checked before the first vertex moves, so a refused system never leaves the
    // body half moved.
    if (!where.SetFrom(ucs))
        return 0;
    body.vertices.ForEach([&](f3dPoint& p) {
        where.Place(p);
        return true;
    });
    return 1;
}
