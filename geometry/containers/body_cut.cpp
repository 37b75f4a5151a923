// Cutting a solid body by a plane and closing the section with cap faces.
#include "geometry/containers/body.h"

#include <vector>

namespace {

// Moves the section edge to the end of the cap face's outline, reversed (from its end to its start).
void TakeReversed(fLineList& section, f3dAtomLine* edge, f3dPolyFace& cap)
{
    f3dPoint* start = edge->pEnd;
    f3dPoint* end = edge->pStart;
    section.DeleteById(edge->id);
    cap.outerEdges.append(start, end);
}

// Builds one cap face from the remaining section edges. Returns false when the section edges do not
// chain (they have then all been discarded).
bool BuildCap(fLineList& section, f3dPolyFace& cap)
{
    TakeReversed(section, section.GetByIndex(0), cap);
    const f3dPoint* loopStart = cap.outerEdges.GetTail()->pStart;
    for (;;) {
        bool removedAny = false;
        f3dAtomLine* edge = section.GetFirst();
        while (edge) {
            f3dAtomLine* next = edge->next;
            if (edge->pEnd == cap.outerEdges.GetTail()->pEnd) {
                TakeReversed(section, edge, cap);
                removedAny = true;
                if (cap.outerEdges.GetTail()->pEnd == loopStart)
                    return true;
            }
            edge = next;
        }
        if (!removedAny) {
            section.Empty();
            return false;
        }
    }
}

} // namespace

// Example: the unit cube cut by z = 0.5 with normal (0, 0, 1) loses its top face, its four side faces are
// shortened, and one cap face of 4 edges closes it at z = 0.5; the result is 1.
int fBody::CutByPlane(f3dPoint planePt, f3dPoint planeNorm, uint32_t color)
{
    if (faces.GetNodeNum() == 0 || planeNorm.IsZero())
        return 0;
    const uint32_t capColor = color ? color : faces.GetByIndex(0)->color;
    Touch();

    fLineList section;
    std::vector<int32_t> emptied;
    faces.ForEach([&](f3dPolyFace& face) {
        face.CutByPlane(&vertices, planePt, planeNorm, &section);
        if (face.outerEdges.GetNodeNum() < 3)
            emptied.push_back(face.id);
        return true;
    });
    for (int32_t id : emptied)
        faces.DeleteById(id);

    int caps = 0;
    while (section.GetNodeNum() >= 3) {
        f3dPolyFace* cap = faces.append();
        cap->color = capColor;
        ++caps;
        if (!BuildCap(section, *cap))
            break;
    }
    return caps;
}
