// CPlankPartMap: the shop drawing of one connecting plate as plain records in the plate's own
// frame (model millimetres, bent faces unfolded into the base plane): outline, holes, bolt rays,
// outline and ray spacing dimensions, bend lines, bend zones, bend notes and marks, and the two
// coordinate tables of the card form. It makes no CAD calls; the output turns it into entities.
#pragma once

#include "cadplugin/partmap/jg_part_map.h"
#include "cadplugin/tables/format_table.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/rect.h"

#include <string>
#include <vector>

struct CPlankPart;
class CLsRefList;

// Kinds of the record's lines, kept in the line's `feature`.
enum : int32_t {
    PLANK_LINE_OUTLINE = 0,
    PLANK_LINE_BEND_ZONE = 1,
    PLANK_LINE_BEND = 2,
};

// The hole centres of one bolt ray, in order along the ray.
struct LS_RAY_STRU {
    int32_t rayNo = 0; // 1..32
    std::vector<f3dPoint> pts;
};

// A text of the drawing: a bend note or a number label.
struct ALIGN_TEXT_STRU {
    f3dPoint pos;
    f3dPoint dir; // direction of the base line, not normalised
    std::string text;
};

// The small mark beside a bend: five lines relative to the anchor midPt + lineDir * shift.
struct HUOQU_MARK_STRU {
    f3dLine line[5];
    f3dPoint midPt;
    f3dPoint faceDir; // in the drawing plane, from the bend line toward the base face
    f3dPoint lineDir; // along the drawn bend line
    double shift = 0.0; // -22 or 2
};

// Side tests of the outline dimensions against the extreme vertices L, T, R, B.
bool IsPtOnLeftChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint& T, const f3dPoint& R, const f3dPoint& B);
bool IsPtOnTopChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint& T, const f3dPoint& R, const f3dPoint& B);
bool IsPtOnRightChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint& T, const f3dPoint& R, const f3dPoint& B);
bool IsPtOnBottomChain(const f3dPoint& p, const f3dPoint& L, const f3dPoint& T, const f3dPoint& R, const f3dPoint& B);

class CPlankPartMap {
public:
    CPlankPartMap() = default;
    virtual ~CPlankPartMap() = default;
    CPlankPartMap(const CPlankPartMap&) = delete;
    CPlankPartMap& operator=(const CPlankPartMap&) = delete;

    // Fills the record from the plate: false for a plate that is not folded and has not 1, 2 or
    // 3 faces. A bolt reference without its bolt throws CPtrException, a three-face plate without
    // an edge from face 3 to face 2 throws a text; what was built stays. With CreatePartCard set
    // the coordinate tables are set up before and filled after the geometry.
    bool Create(CPlankPart* plate);
    bool CreateOneFace(CPlankPart* plate);
    bool CreateTwoFace(CPlankPart* plate);
    bool CreateThreeFace(CPlankPart* plate);
    bool CreateFoldPlank(CPlankPart* plate);

    // Adds a hole centre to the ray of that number, in order along the ray where the ray already
    // holds two points (tolerance 0.03); a point beside or on a known point goes to the end.
    void AddLsRayPoint(const f3dPoint& pt, int rayNo);
    // One spacing dimension per pair of neighbouring holes of every ray of two holes or more.
    void CreateRayLsDims();

    // The coordinate tables of the card form (columns by GenDecarlCoord and GenPolarCoord).
    bool InitLsTable(CLsRefList* bolts);
    bool InitVertexTable(int vertexCount, CPlankPart* plate);
    bool FillLsTable(CLsRefList* bolts, CPlankPart* plate);
    bool FillVertexTable(CPlankPart* plate);

    // The smallest rectangle around lines, dimensions and set bend marks: (min x, max y),
    // (max x, min y), unscaled.
    f2dRect GetMapRect() const;

    int GetHuoQuTextCount() const { return int(huoQuTexts.size()); }
    bool GetHuoQuText(int i, ALIGN_TEXT_STRU* out) const;
    int GetOutlineDimCount() const { return int(outlineDims.size()); }
    bool GetOutlineDim(int i, SIZE_DIM_STRU* out) const;
    int GetRayLsDimCount() const { return int(rayLsDims.size()); }
    bool GetRayLsDim(int i, SIZE_DIM_STRU* out) const;
    int GetHoleCount() const { return int(holes.size()); }
    bool GetHole(int i, f3dCircle* out) const;
    int GetLineCount() const { return int(lines.size()); }
    bool GetLine(int i, f3dLine* out) const;
    int GetLsRayCount() const { return int(lsRays.size()); }
    // First to last hole of ray i; false with fewer than two rays or a ray of fewer than two holes.
    bool GetLsRayLine(int i, f3dLine* out) const;

    f3dPoint polePt; // pole of the polar coordinates, relative to the extents corner
    std::vector<ALIGN_TEXT_STRU> huoQuTexts;
    std::vector<SIZE_DIM_STRU> outlineDims;
    std::vector<SIZE_DIM_STRU> rayLsDims;
    // Where each bolt ray's holes stand: its first hole's distance from the outline edge the ray
    // comes through (with DimPlankRayLs, for rays of two holes or more), drawn as the spacings.
    std::vector<SIZE_DIM_STRU> rayEdgeDims;
    std::vector<f3dCircle> holes; // feature: hole clearance in tenths of a millimetre
    std::vector<f3dLine> lines; // feature: PLANK_LINE_*
    std::vector<LS_RAY_STRU> lsRays;
    f3dRect mapRect; // (min x, max y), (max x, min y) of the outline and the frame origin
    HUOQU_MARK_STRU huoQuMarks[2];
    f3dPoint longEdgeMid;
    double longEdgeAngle = 0.0;
    CFormatTable lsTable;
    CFormatTable vertexTable;

private:
    // What the outline scan leaves for the later steps.
    struct OutlineScan {
        f3dPoint L, T, R, B;
        double halfSize = 0.0; // half the larger side of the extents
        f3dPoint lastOfFace[4]; // last vertex of face 1..3 (index = face)
        bool hasFace[4] = {};
        f3dPoint baseCentre; // folded plate: mean of the base-face vertices
        bool hasBase = false;
        f3dPoint lastBent; // folded plate: last vertex not on the base face
        bool hasBent = false;
    };
    enum class Builder { OneFace, TwoFace, ThreeFace, Fold };

    OutlineScan ScanOutline(CPlankPart* plate, Builder builder);
    void AddOutlineDims(CPlankPart* plate, const OutlineScan& scan, bool flat);
    void AddBend(CPlankPart* plate, const OutlineScan& scan, Builder builder, int bend);
    void AddNotchLines(CPlankPart* plate);
    void AddHoles(CPlankPart* plate, bool spread);
    void AddRayEdgeDims(CPlankPart* plate);
    void FinishBuild(CPlankPart* plate, bool spread);
    f3dPoint RelativePoint(const f3dPoint& p) const;
    void FillTableRow(CFormatTable& table, int row, const char* column, const std::string& text);
};
