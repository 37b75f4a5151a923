// Face helpers shared by the part solid builders.
#include "solids/solid_faces.h"

#include "model/syspara.h"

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
        const int to = cycle[(i + 1) % count];
        f3dAtomLine* edge = face->outerEdges.append(table[static_cast<size_t>(from)], table[static_cast<size_t>(to)]);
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

uint32_t PartColor(int index)
{
    if (index < 0 || index >= kSysParaColors)
        return 0;
    return static_cast<uint32_t>(sys.partColor[index]);
}
