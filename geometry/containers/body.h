// fBody: the faceted solid of planar faces over one vertex list, with plane cuts and the interference test.
#pragma once

#include <cstdint>

#include "geometry/containers/poly_face.h"
#include "geometry/containers/pt_list.h"

// The body owns its faces (with their edges, loops and triangles) and its vertices; the faces' edges
// point at the vertices. A vertex that an edge still refers to must not be deleted.
//
// Ownership: no two bodies share faces or vertices. Copying (construction or assignment) gives the copy
// its own vertices and faces, with every edge moved onto the copy's own vertices; moving hands everything
// over and leaves the source empty.
class fBody {
public:
    int32_t lastVertexIndex = 0; // the vertex index the last NewEdgeLine ended at
    int32_t reserved = 0; // carried and copied; not used by the containers library
    // A number no earlier state of any body has had: a new one on construction, Empty, assignment and
    // CutByPlane (the ways a body is rebuilt), so that a drawing kept of the body can tell it is stale.
    uint64_t generation = NextGeneration();
    fPolyFaceList faces; // faces are added with faces.append()
    fPtList vertices; // vertices are added with vertices.append()

    fBody() = default;
    fBody(const fBody& other);
    fBody(fBody&& other) noexcept;
    fBody& operator=(const fBody& other);
    fBody& operator=(fBody&& other) noexcept;
    ~fBody();

    // Deletes every face, then every vertex.
    void Empty();
    // Appends to the face an edge from the vertex at startIndex to the vertex at endIndex; startIndex -1
    // continues from where the previous edge ended. The edge's flag is 1 only when flag is non-zero and
    // startIndex < endIndex. 0 (nothing changed) for a missing face or an index outside the vertex list.
    int NewEdgeLine(f3dPolyFace* face, int endIndex, int startIndex = -1, int flag = 0);
    // Keeps the part on the negative side of the plane and closes it with cap faces of the given colour
    // (0: the first face's colour). Returns the number of cap faces made; 0 and no change for a body
    // without faces or a zero normal.
    int CutByPlane(f3dPoint planePt, f3dPoint planeNorm, uint32_t color);
    // 1 when an edge of either body pierces or touches a face of the other, else 0. Changes neither body
    // (not even their cursors). A body wholly inside the other is not reported.
    int IsIntWith(const fBody* other) const;
    // 1 when the bodies meet (IsIntWith) and still meet however this one is moved by depth along the
    // normal of any face of either, both ways: bodies that only touch (faces against each other, a
    // plate in a gap as wide as it is thick) are parted by one such move and give 0.
    int SharesVolumeWith(const fBody* other, double depth) const;
    // Does nothing.
    void GetProfile(f3dPoint, f3dPoint, fPolyFaceList*) { }

    // Gives the body a new generation (for a change made by other means than those above).
    void Touch() { generation = NextGeneration(); }
    // A generation number never handed out before, to any body or anything else that asks.
    static uint64_t NextGeneration();

private:
    void CopyFrom(const fBody& other);
};
