// Test helpers for part solids: is a body closed and consistently oriented, and which way does it face?
#pragma once

#include "geometry/containers/body.h"

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace solidtest {

// Every loop of a face (outline first, then the holes) as its chain of edges.
inline std::vector<const fLineList*> FaceLoops(const f3dPolyFace& face)
{
    std::vector<const fLineList*> loops{ &face.outerEdges };
    face.innerLoops.ForEach([&](fLoop& loop) {
        loops.push_back(&loop.Edges());
        return true;
    });
    return loops;
}

// An empty text when the body is a closed, consistently oriented surface: every loop of every face
// (outline and holes) is a closed chain of edges between distinct vertices of the body, and every
// edge a -> b is used exactly once, with b -> a used exactly once by another face. Otherwise the
// first problems found, one a line.
inline std::string ClosedSolidProblems(const fBody& body)
{
    std::ostringstream out;
    std::map<const f3dPoint*, int> index;
    int n = 0;
    body.vertices.ForEach([&](f3dPoint& p) {
        index[&p] = n++;
        return true;
    });
    std::map<std::pair<const f3dPoint*, const f3dPoint*>, std::vector<int>> used;
    int faceNo = 0;
    int problems = 0;
    auto problem = [&]() -> std::ostringstream& {
        ++problems;
        return out;
    };
    body.faces.ForEach([&](f3dPolyFace& face) {
        for (const fLineList* loop : FaceLoops(face)) {
            std::vector<const f3dAtomLine*> edges;
            loop->ForEach([&](f3dAtomLine& e) {
                edges.push_back(&e);
                return true;
            });
            if (edges.size() < 3 && loop == &face.outerEdges)
                problem() << "face " << faceNo << ": outline of " << edges.size() << " edges\n";
            for (size_t i = 0; i < edges.size(); ++i) {
                const f3dAtomLine* e = edges[i];
                const f3dAtomLine* next = edges[(i + 1) % edges.size()];
                if (!index.count(e->pStart) || !index.count(e->pEnd))
                    problem() << "face " << faceNo << ": edge to a point outside the body\n";
                if (e->pStart == e->pEnd)
                    problem() << "face " << faceNo << ": edge of one vertex\n";
                if (e->pEnd != next->pStart)
                    problem() << "face " << faceNo << ": loop not chained at edge " << i << "\n";
                used[{ e->pStart, e->pEnd }].push_back(faceNo);
            }
        }
        ++faceNo;
        return problems < 20;
    });
    for (const auto& [edge, faces] : used) {
        if (problems >= 20)
            break;
        auto vi = [&](const f3dPoint* p) { return index.count(p) ? index[p] : -1; };
        if (faces.size() != 1)
            problem() << "edge " << vi(edge.first) << "->" << vi(edge.second) << " used " << faces.size()
                      << " times\n";
        auto back = used.find({ edge.second, edge.first });
        if (back == used.end())
            problem() << "edge " << vi(edge.first) << "->" << vi(edge.second) << " (face " << faces[0]
                      << ") has no reverse\n";
        else if (back->second == faces)
            problem() << "edge " << vi(edge.first) << "->" << vi(edge.second) << " reversed in its own face\n";
    }
    return out.str();
}

// The enclosed volume by the divergence theorem over every loop (fans from each loop's first
// vertex): positive when the faces run counter-clockwise seen from outside.
inline double SignedVolume(const fBody& body)
{
    double six = 0;
    body.faces.ForEach([&](f3dPolyFace& face) {
        for (const fLineList* loop : FaceLoops(face)) {
            const f3dPoint* first = nullptr;
            loop->ForEach([&](f3dAtomLine& e) {
                if (!first) {
                    first = e.pStart;
                    return true;
                }
                six += *first * (*e.pStart ^ *e.pEnd);
                return true;
            });
        }
        return true;
    });
    return six / 6.0;
}

inline int LoopCount(const f3dPolyFace& face)
{
    return face.innerLoops.GetNodeNum();
}

} // namespace solidtest
