// CJointDesigner: designs one angle joint, a splice between two collinear base angles at a node: the
// bolt design of both base angles and the joint form (dialogs), the joint frame, the splice angles and
// plates, the cut of both base angles at the joint, the bolts of both sides and the mirror joints.
//
// The designer is built on the stack by the joint command (joint_cmd.h) over the design context. Its
// steps live in:
//   joint_designer.cpp  driver, frame, gauges, grip, side design, mirror joints
//   joint_splice.cpp    the wrap angles, splice plates and filler plates of one pair
//   joint_bolts.cpp     the bolts of side 1 and side 2 (one row, two rows)
#pragma once

#include "design/design_context.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpara.h"

#include <cstdint>

struct CJoint;
struct CJgPart;
struct CLsPart;
struct CNode;
struct CPart;
struct CPlankPart;

// The end flag of a base angle at its joint: 0 when the joint node is the angle's start node, 1 at
// its end. Written by the pick step and the designer, read by the bolt layouts for the length of a
// design; kept beside the part, not in its record, whose words the display reads as well.
int32_t& JointEndFlag(CPart& part);

// Fixed clearance between the reach of the node's plates along base angle 1 and the joint origin.
inline constexpr int kJointPlankClearance = 20;
// Further distance from that clearance point to the joint origin; rewritten by every design.
int& JointOriginOffset();

class CJointDesigner {
public:
    explicit CJointDesigner(CDesignContext& ctx);
    virtual ~CJointDesigner() = default;

    // 1 when designed, 0 when cancelled or refused (the reason has been shown).
    int DesignJoint(CJoint* joint, int interactive);
    // The joint frame and both leg normals from baseJg1.
    void BuildJointUcs(CJoint* joint);
    // Mirror joints of symmetry 1 (Y axis), 2 (X axis), 3 (Z axis) or 4 (all three in that order).
    // A mirror whose parent angles are missing throws; a failing mirror design is removed alone.
    void DesignMirJoint(CJoint* parent, int symmetry);
    // The gauge dialog (interactive and pair 0) or the gauges last confirmed there.
    bool ConfirmGauges(int zj1[4], int zj2[4], int interactive, int pairIndex);
    // Thickness clamped by a joint bolt of side 1 (side 0) or side 2 (non-zero).
    double CalGripThick(int side) const;
    // One base-angle pair: gauges, joint length, splice parts, part numbers, cuts, bolts, plate
    // widths. FALSE when the gauges are cancelled or the parts cannot be made.
    int DesignJointSide(int interactive, int pairIndex);

    // The splice parts of the joint form; always 1 (failures are thrown).
    int CreateSpliceParts(CJgPart** ppJgB, CJgPart** ppJgA, CPlankPart** ppPlankF, CPlankPart** ppPlankE,
        CPlankPart** ppPlankG, CPlankPart** ppPlankH);
    // How far the plates of the joint's node reach along base angle 1 beyond its end there.
    int PlateReach();
    // The length of base angle 1's bolt group, with half a spacing for a single row.
    int GroupLen1() const;
    void PlaceWrapJg(CJgPart* jg);
    void InitSplicePlank(CPlankPart* plate, int leg, int filler);

    // Bolts of side 1 (base angle 1) and side 2 (base angle 2).
    bool LayLsSide1();
    bool LayLsSide2();
    bool LayLsSingleRow(CLsPart& templ);
    bool LayLsMultiRow(CLsPart& templ);
    bool LayLsFirstPair(CLsPart& templ, UCS_STRU& ucs);
    bool LayLsNextPair(CLsPart& templ, int i, UCS_STRU& ucs);

    CDesignContext& ctx;
    CJoint* joint = nullptr;
    f3dPoint wingNormX;
    f3dPoint wingNormY;
    CNode* node = nullptr;
    CJgPart* baseJg1 = nullptr;
    CJgPart* baseJg2 = nullptr;
    int upOffset = 0; // "上偏移量"
    // What the user typed beyond the offset offered for the first joint's node plates.
    int upOffsetBeyondReach = 0;
    double minWingFlat = 0;
    double width1 = 0, thick1 = 0, width2 = 0, thick2 = 0;
    int lsArrange = 1; // 0 "对眼", 1 "互补"
    int downLsLayout = 0; // 0 "左高右低布置螺栓", 1 "左低右高布置螺栓"
    CJgPart* jgB = nullptr;
    CJgPart* jgA = nullptr;
    CPlankPart* plankF = nullptr;
    CPlankPart* plankE = nullptr;
    CPlankPart* plankG = nullptr;
    CPlankPart* plankH = nullptr;
    int zhunJu1[4] = {};
    int zhunJu2[4] = {};
    CJgEndLinkPara linkPara1;
    CJgEndLinkPara linkPara2;
    LsSpace lsSpace1 {};
    LsSpace lsSpace2 {};
    // Nominal widths of plates E to H of the pair being built.
    int plankWidth[4] = {};

    // Layout values of the bolt layouts of one side design.
    f3dPoint singleRowPtX, singleRowPtY;
    f3dPoint rowPtX1, rowPtX2, rowPtY1, rowPtY2;
    f3dPoint lsFootPt;
    f3dLine baseJgLine;
    int rayCounter = 1;
    int secondRowFirst = 0;

private:
    // One bolt of side 1 or side 2 at a running point on the X leg (leg 0) or Y leg (leg 1).
    void PlaceBolt(CLsPart& templ, const f3dPoint& pt, int leg, double gauge, int side, int rayNo);
    // Moves one staggered pair of rows on by step and lays a bolt in each: the X leg's second row
    // with the Y leg's first when secondRowFirst, else the X leg's first with the Y leg's second.
    void StepStaggeredRows(CLsPart& templ, const f3dPoint& step, bool secondRowFirst, int side);
    // The joint's own design: dialog values, both sides, extra angles.
    int DesignJointBody(CJoint* joint, int interactive);
    void AddExtraAngles();
    double AngleGap() const;
    CJgPart* RodJg(uint32_t h) const;
};
