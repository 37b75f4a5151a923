// CJgPartMap: the shop drawing of one straight angle as plain records in the angle's own drawing
// frame (x along the angle from its physical start, y across the unfolded legs, model millimetres),
// with the length modulation and the hole placement the bent-angle drawing shares.
#pragma once

#include "geometry/entities/circle.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"
#include "geometry/entities/ucs.h"

#include <vector>

struct CJgPart;
struct CLsPart;

// One longitudinal edge of the unfolded angle, joining two of the record's outline points.
struct OUTLINE_EDGE_STRU {
    f3dPoint* pStart = nullptr;
    f3dPoint* pEnd = nullptr;
    int32_t bDashed = 0; // 1: a thickness line, drawn hidden
};

// A linear dimension; dist is the true distance printed, never measured from the drawn points.
struct SIZE_DIM_STRU {
    f3dPoint dimStart;
    f3dPoint dimEnd;
    f3dPoint dimLinePos; // a horizontal dimension uses its y, a vertical one its x
    double angle = 0.0;  // 0 along x, pi/2 across
    double dist = 0.0;
    // A link of a bent angle's chain: the position label at its end (-1 none), and the position it
    // starts from with whether a hole stands there (else the angle's start or a bend).
    int32_t label = -1;
    double from = 0.0;
    int32_t fromHole = 0;
};

// A gauge line of one row of holes with its gauge dimension down to the ridge.
struct DRAW_LINE_STRU {
    f3dPoint lineStart;
    f3dPoint lineEnd;
    f3dPoint dimStart;
    f3dPoint dimEnd;
    f3dPoint dimLinePos;
    double angle = 0.0;
    double dist = 0.0;
};

// A zone where the legs are opened or closed away from 90 degrees. pt[0]/pt[4] start and end as
// drawn, pt[1]/pt[5] the same true, pt[8] the note's place; the others are carried only.
struct KAIHE_ZONE_STRU {
    f3dPoint pt[10];
    double length = 0.0; // true length
    char note[100] = {}; // "LE/+3.5°"
    int32_t side = 0;    // 1: below the angle (its bolts are not mainly on the X leg)
    bool wholeLength = false; // no plate marks where: the legs are opened or closed end to end
};

// A position label of a hole station: the true distance from the physical start.
struct POS_LABEL_STRU {
    f3dPoint pos;
    double dist = 0.0;
    int32_t below = 0; // 1: X leg, written below the drawing
    int32_t hole = 1; // 0: a bent angle's bend or end, no hole
};

// Drawn length of a gap between two hole stations: short gaps on one leg are widened to 54..60,
// gaps above LsDistThreshold T shrink to T + (gap - T)^0.8 (T 80: 1080 is drawn 331.19 long).
double ModulateSpace(double space, bool sameLeg);

// Leg and frame position (true x, signed gauge as y) of a bolt in the angle's system: 0 X leg,
// 1 Y leg, -1 when its work normal lies along neither leg (out untouched).
int GetLsPosInJgMap(const UCS_STRU* jgUcs, CLsPart* bolt, f3dPoint normX, f3dPoint normY, f3dPoint* out);

class CJgPartMap {
public:
    CJgPartMap();
    virtual ~CJgPartMap() = default;
    CJgPartMap(const CJgPartMap&) = delete;
    CJgPartMap& operator=(const CJgPartMap&) = delete;

    // Fills the record from the angle; false only for a null angle. A bent angle builds nothing.
    // A bolt reference without its bolt throws CPtrException. The model is only read.
    bool Create(CJgPart* jg, bool startFace = true, bool endFace = true);
    // Drawn x of a true position along the angle.
    double ModulateX(double x) const;
    // The drawing's box, text allowances scaled by the drawing scale divisor.
    f2dRect GetMapRect(double scale) const;

    bool GetOutlineEdge(f3dLine* out, int i) const;
    int GetStartContourCount() const { return int(startContour.size()); }
    bool GetStartContourLine(f3dLine* out, int i) const;
    int GetEndContourCount() const { return int(endContour.size()); }
    bool GetEndContourLine(f3dLine* out, int i) const;
    int GetXHoleCount() const { return int(xLegHoles.size()); }
    bool GetXHole(f3dCircle* out, int i) const;
    int GetYHoleCount() const { return int(yLegHoles.size()); }
    bool GetYHole(f3dCircle* out, int i) const;
    int GetSizeDimCount() const { return int(sizeDims.size()); }
    bool GetSizeDim(int i, SIZE_DIM_STRU* out) const;
    int GetZhunJuLineCount() const { return int(zhunJuLines.size()); }
    bool GetZhunJuLine(int i, DRAW_LINE_STRU* out) const;
    int GetKaiHeZoneCount() const { return int(kaiHeZones.size()); }
    bool GetKaiHeZone(int i, KAIHE_ZONE_STRU* out) const;
    int GetPosLabelCount() const { return int(posLabels.size()); }
    bool GetPosLabel(int i, POS_LABEL_STRU* out) const;

    f3dPoint outlinePt[10];
    OUTLINE_EDGE_STRU outlineEdge[5];
    std::vector<f3dLine> startContour;
    std::vector<f3dLine> endContour;
    std::vector<f3dCircle> xLegHoles;
    std::vector<f3dCircle> yLegHoles;
    double length = 0.0;
    double width = 0.0;
    double thick = 0.0;
    std::vector<SIZE_DIM_STRU> sizeDims;
    std::vector<DRAW_LINE_STRU> zhunJuLines;
    std::vector<KAIHE_ZONE_STRU> kaiHeZones;
    std::vector<POS_LABEL_STRU> posLabels;
    CJgPart* pJg = nullptr;
    std::vector<f3dPoint> lsStations; // z: true distance from the start; feature: 1 Y leg

    // Building steps, in the order Create runs them.
    void CreateLsStations(CJgPart* jg);
    bool CreateOutline(CJgPart* jg, bool startFace, bool endFace);
    bool CreateLsMap(CJgPart* jg);
    bool CreateLsAndDims(CJgPart* jg, f3dPoint normX, f3dPoint normY, const UCS_STRU& ucs, int startOddment);
    bool AddZhunJuLine(const f3dPoint& hole);
    void CreateKaiHeZones(CJgPart* jg);

protected:
    // The cut shapes of one end (0 start, 1 end) of an angle drawn from x from to x to.
    void CreateEndFace(CJgPart* jg, int end, double from, double to, bool dims);
    // A zone at every plate of a node on the angle, drawn from xk, its true ends moved by sk;
    // bentNotes: "LE ", "RE ", "L%.0fmm " instead of "LE/", "RE/", "L%.0f/". False without nodes.
    bool AddKaiHeZones(CJgPart* jg, double xk, double sk, bool bentNotes);
    // One zone over the whole length, its note "全长/+2.2°".
    void AddWholeLengthZone(CJgPart* jg);
    // Zones sorted by drawn start; a zone starting within two leg widths of the end of the one
    // before joins it, which takes an end zone's note when takeEndNote is set.
    void MergeKaiHeZones(bool takeEndNote);
};
