// The compiled solids kept as triangle meshes, one piece per body: unchanged bodies are kept from one
// compile to the next, and a frame draws only the pieces inside the view, each at a level of detail that
// fits its size on the screen.
#pragma once

#include "geometry/containers/placed_body.h"
#include "geometry/entities/scope.h"
#include "geometry/entities/ucs.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class f3dPolyFace;
class fBody;
struct f3dPoint;
struct CFrameView;
class CWindowCells;

// Sizes on the screen, in pixels, under which a piece is drawn more simply: a body smaller than
// kBoxPixels as its bounding box, a body whose largest hole is smaller than kHolePixels without its
// holes (the faces closed, the hole walls left out). A body whose box spans less than kCullPixels
// across and up the screen is not drawn: it could cover one pixel at most.
inline constexpr double kBoxPixels = 2.0;
inline constexpr double kHolePixels = 2.0;
inline constexpr double kCullPixels = 1.0;

class CSolidMesh {
public:
    // One vertex of the arrays handed to OpenGL: position (world), the face's normal and colour
    // (red, green, blue bytes, the fourth unused).
    struct Vertex {
        float pos[3];
        float normal[3];
        uint8_t colour[4];
    };

    CSolidMesh();
    ~CSolidMesh();
    CSolidMesh(const CSolidMesh&) = delete;
    CSolidMesh& operator=(const CSolidMesh&) = delete;

    // A compile: the pieces added between these two are the next frames' solids, in that order; kept
    // pieces that were not added again are dropped at the end. windingRule is the tessellator's rule
    // for faces that are not convex or have holes.
    void BeginCompile(double windingRule);
    void EndCompile();
    bool IsCompiling() const { return m_compiling; }

    // Adds the body's faces (display coordinates, converted by displayUcs) as one piece and grows the
    // scope by its world vertices. A body unchanged since the last compile keeps its piece. The pieces of
    // new or changed bodies are made when the compile ends (the scope grows then); a text the geometry
    // library throws is shown then and keeps the faces before it; such a body is built anew by every
    // compile.
    // A body with a vertex that is NaN, infinite or beyond any drawing (render::IsDrawableCoordinate)
    // is left out whole, and false returned, so that the caller names it.
    bool AddBody(fBody* body, const UCS_STRU& displayUcs, SCOPE_STRU& scope);
    // Adds the shape where the record places it as one piece, as AddBody adds the shape moved there; the
    // piece is kept by the record's address and generation. The shape's faces are held until the piece is
    // made, when the compile ends.
    void AddPlacedBody(const fPlacedBody& placed, const UCS_STRU& displayUcs, SCOPE_STRU& scope);
    // Adds one face as a piece of its own (never kept from one compile to the next).
    void AddFace(f3dPolyFace* face, const UCS_STRU& displayUcs, SCOPE_STRU& scope);

    // Draws the pieces in the view with vertex arrays (lighting as the caller set it). The triangles
    // turned away from the viewer are left out of the levels that close a solid with every face turned
    // outwards: faces in front hide them.
    // Where `covered` is given, the cells the pieces drawn may reach are marked in it (all where
    // the view has no box to place them by). `progress`, when given, is told now and then how far
    // the frame is, 0 to 100, by the share of the pieces gone through: after each part of triangles
    // handed to the driver and every few thousand pieces.
    void Draw(const CFrameView& view, CWindowCells* covered = nullptr, const std::function<void(int percent)>& progress = {});
    // Leaving out the faces turned away (on by default); off draws every triangle.
    void SetBackFaceCulling(bool on)
    {
        m_cullBackFaces = on;
        Changed();
    }
    // Drops every piece.
    void Clear();
    // A compile that makes at least this many pieces shows the progress window while it makes them
    // (0: never).
    void SetProgressFrom(size_t pieces) { m_progressFrom = pieces; }

    // A count that every change of what Draw would draw raises (a compile, a piece stored or
    // dropped, Clear, the culling switched): two frames of the same view and the same generation
    // draw the same picture.
    uint64_t Generation() const { return m_generation; }

    // What the last frame drew, and how many pieces there are.
    size_t PieceCount() const { return m_order.size(); }
    size_t LastFrameTriangles() const { return m_lastTriangles; }
    size_t LastFramePieces() const { return m_lastPieces; }
    size_t VertexCount() const;
    size_t IndexCount() const;
    size_t LastFrameDraws() const { return m_lastRuns; }
    // The frame's indices the mesh keeps room for between frames.
    size_t FrameIndicesHeld() const { return m_frame.capacity(); }
    // Of the last frame's triangles, those of closed solids (whose faces turned away were left out).
    size_t LastFrameClosedTriangles() const { return m_lastClosedTriangles; }
    // Triangles of the last frame's levels turned so far away that they were not handed to OpenGL.
    size_t LastFrameTurnedAway() const { return m_lastTurnedAway; }

private:
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    // The normal of a run is that of the vertex its first index names.
    struct FaceRun {
        uint32_t first;
        uint32_t count;
    };
    struct Piece {
        const void* key = nullptr; // the body, or the record that placed a shape
        uint64_t generation = 0;
        int32_t faceCount = 0;
        int32_t vertexCount = 0;
        bool used = false;
        double box[6] = { 1e300, 1e300, 1e300, -1e300, -1e300, -1e300 }; // world min x, y, z, max x, y, z
        double holeSize = 0; // the largest hole's extent (world units); 0 without holes
        // The level closes a solid: every edge met once each way and the faces turned outwards.
        bool fullClosed = false;
        bool plainClosed = false;
        // Of a closed level whose every triangle turns the way its normal points (NormalsAgree), its
        // triangles in runs of one normal (offsets from the level's first index); empty otherwise.
        std::vector<FaceRun> fullFaces;
        std::vector<FaceRun> plainFaces;
        uint32_t block = 0; // the block holding its vertices and indices
        Range vertices; // span of the block's vertices
        Range full; // spans of the block's indices: every face with its holes
        Range plain; // without holes (empty for a body without holes)
        // A piece with a box and vertices is drawn as its bounding box when tiny, lit in the colour of
        // its first vertex; the box's vertices are made by the frame that draws it.
    };
    class Builder;
    class FrameDraw;

    // Moves the builder's vertices and triangles into the arenas; the piece
    // joins the order (and the kept pieces when keep is set) and the scope grows by its box.
    void Store(std::unique_ptr<Piece> piece, bool keep, SCOPE_STRU& scope);
    void Retire(const Piece& piece);
    // Makes the pending pieces (on helper threads when there are many) and places them in the blocks in
    // the order they were added; a body whose geometry failed keeps the faces before the failure and is
    // built anew by the next compile. The messages go out in that order afterwards.
    void BuildPending();
    // A block with room for n more vertices (the one being filled, an emptied one or a new one).
    uint32_t BlockFor(size_t n);
    // A block made of the given vertices and indices (taken over, not copied), in a slot without memory
    // or a new one.
    uint32_t Adopt(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices);
    // Copies every piece, in drawing order, into fresh blocks when much of the blocks is dead or the
    // order hops between blocks too often.
    void RepackIfWasteful();
    static bool SameUcs(const UCS_STRU& a, const UCS_STRU& b);
    void Changed() { ++m_generation; }

    // Vertices and indices live in blocks of fixed capacity, so that adding pieces never moves what
    // is stored; a piece lies within one block, and a frame draws one run of pieces per block change.
    // Room is kept after a block's own vertices: a frame writes there the boxes it draws.
    struct Block {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices; // block-local vertex numbers
        size_t liveVertices = 0;
        size_t deadVertices = 0;
    };
    std::vector<std::unique_ptr<Block>> m_blocks;
    uint32_t m_fill = 0; // the block being filled
    std::unordered_map<const void*, std::unique_ptr<Piece>> m_kept;
    std::vector<std::unique_ptr<Piece>> m_transient; // loose faces, failed bodies, replaced pieces
    std::vector<std::unique_ptr<Piece>> m_oldTransient;
    std::vector<Piece*> m_order;
    UCS_STRU m_ucs;
    bool m_haveUcs = false;
    double m_windingRule = 0;
    bool m_compiling = false;
    std::unique_ptr<Builder> m_builder;
    // Bodies added to this compile whose pieces are made when it ends, several at a time; their pieces are
    // already in the order.
    struct Pending {
        Piece* piece = nullptr;
        fBody* body = nullptr; // or, without a body, the shape placed
        std::shared_ptr<const fBody> shape;
        fPlacement where;
        uint32_t ucs = 0; // in m_pendingUcs
        SCOPE_STRU* scope = nullptr;
    };
    // The bodies waiting, in chunks that never move: a big tower's first compile adds a hundred thousand,
    // and one growing array would copy them all again at each doubling while the window waits.
    class PendingList {
    public:
        void push_back(Pending&& job);
        Pending& operator[](size_t i) { return m_chunks[i / kChunk][i % kChunk]; }
        const Pending& operator[](size_t i) const { return m_chunks[i / kChunk][i % kChunk]; }
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        // Empties the list and gives its memory back.
        void clear();

    private:
        static constexpr size_t kChunk = 4096;
        std::vector<std::vector<Pending>> m_chunks;
        size_t m_size = 0;
    };
    // The piece kept for the key when it is current (it joins the order and the scope grows by it);
    // otherwise a new piece under the key, pending, to be made when the compile ends.
    Piece* Keep(const void* key, uint64_t generation, int32_t faces, int32_t vertices, const UCS_STRU& displayUcs,
        SCOPE_STRU& scope);
    PendingList m_pending;
    // The display systems of the bodies waiting, each once in a row (they change seldom in a compile).
    std::vector<UCS_STRU> m_pendingUcs;
    uint32_t PendingUcs(const UCS_STRU& displayUcs);
    bool m_pendingTwice = false; // a body among them twice: made on one thread
    // What one thread made of its share of the pending bodies: their vertices and index ranges
    // (piece-local), in the order of the bodies.
    struct Made {
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t full = 0, fullCount = 0, plain = 0, plainCount = 0;
        std::exception_ptr error;
        bool leftOut = false; // a point that cannot be drawn: the piece is empty
        std::vector<std::string> messages;
    };
    struct Share {
        size_t from = 0, to = 0;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<Made> made;
    };
    std::vector<Share> m_shares;
    std::vector<std::unique_ptr<Builder>> m_helpers;
    // The frame's indices not yet handed to OpenGL: a part of a draw at most (a piece's level where it
    // is larger).
    std::vector<uint32_t> m_frame;
    size_t m_lastRuns = 0;
    size_t m_lastTriangles = 0;
    size_t m_lastPieces = 0;
    size_t m_lastClosedTriangles = 0;
    size_t m_lastTurnedAway = 0;
    bool m_cullBackFaces = true;
    uint64_t m_generation = 0;
    size_t m_progressFrom = 2000;
};
