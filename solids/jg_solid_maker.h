// CJgSolidMaker: the faceted solid of a straight angle, with end flattening, bolt holes, cut legs and cut
// angles, cached on the angle.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/ucs.h"

#include <cstdint>
#include <vector>

struct CJgPart;
struct CHuoQuJgPart;

// The record of one segment of a bent angle, made while the chain of segments is walked: the two
// ridge points of the segment ordered along the chain, the leg normals in that order and the offset
// of the segment's bend. All zero after construction.
struct CHuoQuFacePts {
    uint32_t nearNode = 0; // handle of the segment's node at P0
    uint32_t farNode = 0; // and at P1
    uint32_t segment = 0; // handle of the segment angle
    f3dPoint P0; // ridge point joining the previous segment (or the free first end)
    f3dPoint P1; // ridge point joining the next segment (or the free last end)
    f3dPoint firstNorm; // X-leg normal when the segment runs from its start to its end, else Y
    f3dPoint secondNorm; // the other leg normal
    double bendOffset = 0; // HuoQuBendOffset of the segment
};

// The offset of a segment's bend: how far the bend zone stands off the bend point, measured along the
// bisector of the two segment directions. Kept in the segment angle's first further attribute
// (CRodPart::rodAttrA), which is stored with the angle and read by nothing else.
double HuoQuBendOffset(const CJgPart& seg);

// A plain working object made on the stack by each caller for one or more builds. The body is built
// in the angle's own system (origin at the ridge start, Z along the member, X along the X leg, the
// X-leg normal along minus Y) and then moved into model coordinates.
class CJgSolidMaker {
public:
    double wingWide = 0; // copied from the angle before each build
    double wingThick = 0;
    char material = 0; // 'S' or 'H'
    double length = 0; // ridge start to ridge end, set by the builder
    UCS_STRU ucs; // the angle's system

    CJgSolidMaker();

    // Entry for one straight angle. Returns at once while the angle's cached body is current (it
    // has one and is not marked modified). Otherwise the body is emptied (or made), rebuilt and
    // moved into model coordinates, and the angle's modified flag is cleared (which marks the
    // owning list modified). Throws the builder's texts and "句柄为0X%X的角钢坐标转换出错" (a
    // CString); the flag then stays set so that the next request tries again. A bolt reference
    // without a bolt is shown by the builder itself; the flag then also stays set.
    void CreateJgSolid(CJgPart* pJg);
    // CreateJgSolid without a message and touching nothing but the angle's body, so that several
    // angles can be made at once: true when the body is current or was made whole, the modified flag
    // then left for the caller to clear; false when the build failed, the angle still marked
    // modified, so that CreateJgSolid makes it again and says why.
    bool MakeJgSolidQuietly(CJgPart* pJg);
    // Fills the angle's empty body in the angle's system. 1 when the body is complete; 0 when a
    // bolt reference without its bolt stopped it after the vertices (the message was shown).
    // Throws "角钢两肢方向重合,数据错误" when the legs coincide or are opposite.
    int BuildJgBody(CJgPart* pJg);
    // Moves every vertex from the maker's system to model coordinates (as coord_trans from the
    // system to the world): 1, or 0 with nothing moved when the system's axes are not pairwise
    // orthogonal, which would make every vertex fail alike.
    int TransToModel(fBody* pBody);

    // Entry for a bent angle: one body of all its segments in model coordinates, each segment an
    // L-section prism, free ends capped and every bend joined by a zone of twelve triangles.
    // Returns at once while the cached body is current. A failure (a bolt reference without its
    // bolt, "火曲角度太小,工程上不需火曲!" for a bend too slight to make, any thrown text) is shown
    // in a message box; the pieces made so far stay in the body and the modified flag stays set.
    // After a complete build the flag is cleared and the owning list marked modified.
    void CreateHuoQuJgSolid(CHuoQuJgPart* pHuoQuJg);
    // Walks the segment chain and appends one piece per segment; the whole chain takes the first
    // segment's leg width and thickness. Nothing without segments. Throws what the pieces throw.
    void BuildHuoQuJgBody(CHuoQuJgPart* pHuoQuJg);
    // Appends the piece of the segment of `cur` (looked up in the current tower's angle list; a
    // segment that is not there gives nothing) and, with a next record, the bend zone after it.
    // `prev` and `next` may be null (free ends, which get caps). A piece that follows a bend made
    // by this maker in the same body starts on that bend zone's section, so the body stays closed
    // even where the two ridge points of a bend lie apart.
    void AppendHuoQuSegBody(fBody* pBody, const CHuoQuFacePts* prev, const CHuoQuFacePts& cur,
        const CHuoQuFacePts* next, double wingWide, double wingThick, uint32_t color);

private:
    // Which face pair a hole of a leg is cut through; filled while the faces are made.
    struct LegHoles {
        std::vector<f3dCircle> circles;
    };

    // Empties (or makes) the angle's body and builds it in the angle's system: BuildJgBody's result.
    int BuildAfresh(CJgPart& jg);
    void CollectHoles(CJgPart& jg, LegHoles& xLeg, LegHoles& yLeg);
    void CutHoles(fBody& body, const LegHoles& leg, bool yLeg, f3dPolyFace* first, f3dPolyFace* second,
        f3dPolyFace* flatStart[2], f3dPolyFace* flatEnd[2]);
    void CutEnds(CJgPart& jg, fBody& body);

    // Set: a bolt reference without its bolt is not shown (MakeJgSolidQuietly).
    bool quiet = false;

    // Geometry of the build in the angle's system.
    f3dPoint yd; // Y-leg direction
    f3dPoint nY; // Y-leg normal
    double flatA = 0; // flattened length at the start (0 without a start flattening)
    double flatA2 = 0; // and at the end
    double startOdd = 0;
    double endOdd = 0;
    int flatWing = 0;

    // The second section of the last bend zone, where the next piece of a bent angle starts.
    fBody* bendBody = nullptr;
    uint32_t bendSegment = 0; // the segment whose piece made the bend
    f3dPoint* bendSection[6] = {};
};
