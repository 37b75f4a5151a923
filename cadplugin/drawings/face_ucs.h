// The drawing coordinate systems of the tower's faces, the drawing field every face drawing sets on
// the model objects, and the bolt lines (special gauge lines) of one angle of a structure drawing.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

#include <cstdint>
#include <vector>

struct CJgPart;
struct CLsRef;
struct CPart;

// The drawing field of a model object: for an angle the leg a drawing shows (0 automatic, 1 X leg,
// 2 Y leg, a node handle for a section at that node), for a node the face-plate mask. The plug-in
// never deletes model objects, so it keeps the code in the part base word the deletions use.
int32_t& DrawLegCode(CPart& part);

// The drawing system of the last face or segment drawing; all zero after load.
extern UCS_STRU LastFaceUcs;

// A model point in drawing units: into the system, z dropped, x and y divided by the scale.
f3dPoint ToDrawing(f3dPoint p, const UCS_STRU& ucs, double scale);

// Drawing systems of a segment's front face and side face, fitted to the angles (origin 0).
void GetFrontFaceUcs(UCS_STRU& ucs, CHandleList<CJgPart*>& angles);
void GetSideFaceUcs(UCS_STRU& ucs, CHandleList<CJgPart*>& angles);
// The fixed axes of the general drawings: front (true) or side; the origin is left alone.
void GetFaceDrawAxes(UCS_STRU& ucs, bool front);

// One bolt line of the drawn leg of an angle.
struct AXIS_LINE_STRU {
    f3dPoint start, end; // the angle's system while collected, world after AxisLinesToWorld
    f3dPoint dimStart, dimEnd, dimLinePos; // the gauge dimension, world
    double gauge = 0.0;
};

class CJgStruDrawing {
public:
    explicit CJgStruDrawing(CJgPart* jg);
    virtual ~CJgStruDrawing() = default;
    // 1 when the bolt started a line, 0 when it joined lines; a reference without a bolt throws
    // CPtrException.
    int AppendLsAxisLine(const CLsRef& ref);
    // Once, after the last bolt: the lines' ends into world coordinates.
    void AxisLinesToWorld();
    int GetAxisLineCount() const { return int(axisLines.size()); }
    bool GetAxisLine(int i, AXIS_LINE_STRU& line) const;
    void EmptyAxisLines();

    UCS_STRU ucs;
    CJgPart* pJg;
    std::vector<AXIS_LINE_STRU> axisLines;
};

// Draws the lines of the angle into the block: lines off the leg gauge on ESPECIALAXISLINE, and a
// gauge dimension for a line that matches no library gauge (or always). DIMLINE is current after.
void DrawJgAxisLine(cad::Handle record, const UCS_STRU& drawUcs, double scale, CJgStruDrawing& drawing,
                    const int libGauges[4], int legGauge, bool alwaysDim);
