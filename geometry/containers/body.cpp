// The solid body's ownership (copy, move, destruction) and its edge builder.
#include "geometry/containers/body.h"

#include <atomic>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// One counter serves all bodies, and the atomic increment gives threads that ask at once different
// numbers. The first number handed out is 1.
uint64_t fBody::NextGeneration()
{
    static std::atomic<uint64_t> counter { 0 };
    return ++counter;
}

fBody::fBody(const fBody& other)
{
    CopyFrom(other);
}

fBody::fBody(fBody&& other) noexcept
    : lastVertexIndex(other.lastVertexIndex)
    , reserved(other.reserved)
    , faces(std::move(other.faces))
    , vertices(std::move(other.vertices))
{
    // This body got its number from the member initialiser. The source needs a new one too, as its
    // faces and vertices are gone.
    other.Touch();
}

fBody& fBody::operator=(const fBody& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

fBody& fBody::operator=(fBody&& other) noexcept
{
    if (this != &other) {
        lastVertexIndex = other.lastVertexIndex;
        reserved = other.reserved;
        // Faces go before vertices, because the old faces' edges point at the old vertices.
        faces = std::move(other.faces);
        vertices = std::move(other.vertices);
        Touch();
        other.Touch();
    }
    return *this;
}

fBody::~fBody()
{
    Empty();
}

void fBody::Empty()
{
    Touch();
    faces.Empty();
    vertices.Empty();
}

// Every edge of the copied faces (outline and holes) is moved from the source's vertices onto the
// copy's vertex at the same position; an edge pointing at a point outside the vertex list keeps it.
void fBody::CopyFrom(const fBody& other)
{
    // The source must be another body, or emptying the faces would destroy what is to be copied.
    // The old faces go before the vertices their edges refer to are replaced.
    Touch();
    faces.Empty();
    lastVertexIndex = other.lastVertexIndex;
    reserved = other.reserved;
    vertices = other.vertices;
    faces = other.faces;
    std::vector<f3dPoint*> mine;
    vertices.ForEach([&](f3dPoint& pt) {
        mine.push_back(&pt);
        return true;
    });
    std::unordered_map<const f3dPoint*, f3dPoint*> moved;
    std::size_t i = 0;
    other.vertices.ForEach([&](f3dPoint& pt) {
        // Both lists have the same order and length, so position pairs each source vertex with its
        // copy: with A, B copied to A', B', an edge A -> B later becomes A' -> B'.
        moved[&pt] = mine[i++];
        return true;
    });
    auto remap = [&](f3dAtomLine& edge) {
        if (auto found = moved.find(edge.pStart); found != moved.end())
            edge.pStart = found->second;
        if (auto found = moved.find(edge.pEnd); found != moved.end())
            edge.pEnd = found->second;
        return true;
    };
    faces.ForEach([&](f3dPolyFace& face) {
        face.outerEdges.ForEach(remap);
        face.innerLoops.ForEach([&](fLoop& loop) { return loop.Edges().ForEach(remap); });
        return true;
    });
}

int fBody::NewEdgeLine(f3dPolyFace* face, int endIndex, int startIndex, int flag)
{
    // With four vertices, the calls (face, 1, 0), (face, 2), (face, 3), (face, 0) build the closed
    // outline 0-1-2-3-0.
    if (startIndex == -1)
        startIndex = lastVertexIndex;
    const int count = vertices.GetNodeNum();
    if (!face || count == 0 || startIndex < 0 || startIndex >= count || endIndex < 0 || endIndex >= count)
        return 0;
    // Stored only after the checks, so a refused call does not move the point the next edge
    // continues from.
    lastVertexIndex = endIndex;
    f3dAtomLine* edge
        = face->outerEdges.append(vertices.GetByIndex(startIndex), vertices.GetByIndex(endIndex));
    // With a non-zero flag, an edge 2 -> 5 gets 1 and its reverse 5 -> 2 gets 0.
    edge->flag = (startIndex < endIndex && flag) ? 1 : 0;
    return 1;
}
