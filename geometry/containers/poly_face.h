// f3dPolyFace, the planar face with outline, holes and triangulation, and fPolyFaceList, the face list.
#pragma once

#include <cstdint>

#include "geometry/containers/chain.h"
#include "geometry/containers/line_list.h"
#include "geometry/containers/pt_list.h"
#include "geometry/containers/tri_face_list.h"
#include "geometry/entities/ucs.h"

// Results of f3dPolyFace::is_fPolyFace_protrusive.
enum : int {
    POLYFACE_CONVEX = 1,
    POLYFACE_CONCAVE = 0,
    POLYFACE_ALL_EDGES_PARALLEL = -1, // no edge, or every edge parallel to the first (or of zero length)
    POLYFACE_NOT_PLANAR = -2,
    POLYFACE_NOT_CLOSED = -3,
    POLYFACE_SELF_CROSSING = -4,
};

// A planar face. The outline's edges run in order, each ending where the next starts, the last ending at
// the first edge's start; they point at points owned elsewhere (normally the body's vertex list). The face
// owns its edge records, its loops and its triangle list, never the points.
//
// Ownership: no two faces share edges, loops or triangles. The copy constructor gives the copy its own
// outline edges (same points, fresh ids 1, 2, 3...) and loops, and no triangles; assignment copies the
// whole face (edge ids and triangles included) into records of its own; moving hands everything over.
class f3dPolyFace {
public:
    int32_t id = 0; // given by the owning fPolyFaceList (1, 2, 3...)
    fLineList outerEdges; // the outline
    fLoopList innerLoops; // holes: carried along, not examined by the algorithms below
    uint32_t color = 0; // colour value 0x00BBGGRR

    f3dPolyFace() = default;
    f3dPolyFace(const f3dPolyFace& src);
    f3dPolyFace(f3dPolyFace&& src) noexcept;
    f3dPolyFace& operator=(const f3dPolyFace& src);
    f3dPolyFace& operator=(f3dPolyFace&& src) noexcept;
    ~f3dPolyFace();

    int32_t GetId() const { return id; }
    // The triangulation made by ExplodeToTriFace; NULL until then. Owned by the face.
    const fTriFaceList* GetTriFaceList() const { return triangles; }

    // The face's coordinate system: origin on the first vertex, X along the first edge, Z the normal,
    // chosen so that the outline runs counter-clockwise about Z. 0 (ucs untouched) for fewer than three
    // edges, a first edge of zero length, or no edge turning more than sine 0.03 from the first.
    int GetPolyUCS(UCS_STRU& ucs) const;
    // POLYFACE_CONVEX, POLYFACE_CONCAVE or a negative code for an invalid outline (the first failure).
    int is_fPolyFace_protrusive() const;
    // Replaces the triangle list by a fan (convex) or by ear clipping (concave). Throws a text for an
    // invalid outline (and leaves no triangle list) or for a degenerate triangle (keeping the triangles
    // made before it).
    void ExplodeToTriFace();
    // Keeps the part of the face on the negative side of the plane. New vertices go into `vertices`
    // (merged within 1e-9); every closing edge in the plane is also appended to `section` when given.
    // A zero normal, a missing vertex list or an edge without its points leaves the face as it is.
    void CutByPlane(
        fPtList* vertices, const f3dPoint& planePt, const f3dPoint& planeNorm, fLineList* section);

private:
    void FreeTriangles();

    fTriFaceList* triangles = nullptr;
};

// The face list: append and insert make a new empty face whose id is the next id of the list; ids are
// never reused by one list object. Index access moves the cursor. Deleting a face frees its edges, loops
// and triangles.
class fPolyFaceList : public fChain<fListNode<f3dPolyFace>, fChainRulesFaces> {
public:
    fPolyFaceList() = default;
    fPolyFaceList(const fPolyFaceList& other);
    fPolyFaceList(fPolyFaceList&& other) noexcept;
    fPolyFaceList& operator=(const fPolyFaceList& other);
    fPolyFaceList& operator=(fPolyFaceList&& other) noexcept;
    ~fPolyFaceList() = default;

    f3dPolyFace* append();
    f3dPolyFace* insert(int32_t index);
    // Throws "索引号超界" and changes nothing outside 0 .. count - 1; returns 1.
    int DeleteAt(int32_t index);
    // 1 when the face with that id was deleted (the cursor lands on the face before it, or on the new
    // head), 0 when no face has it.
    int DeleteById(int32_t id);
    int32_t GetIdCounter() const { return idCounter; }

private:
    int32_t idCounter = 0;
};
