// CPlankDesigner: lays out one connecting plate at a node: the angles of each face, the datum leg and
// plate frame, the connecting end of every angle, bend lines and the outline; with the angle
// snapshots that put every touched angle back when the design fails or is cancelled.
//
// The designer is built on the stack for one plate by the command that designs it, over the design
// context (design/design_context.h) it takes its tower, view, settings and rights from. The driver
// DesignPlank runs the steps in order; each step is a member function in its own file:
//   plank_designer.cpp        driver, thickness, sorting by direction, plate parameters, queries
//   plank_snapshots.cpp       angle snapshots and the removal of what a failed design made
//   select_ray_jgs.cpp        the user's choice of the angles of each face
//   datum_wing.cpp            the datum leg and plate frame
//   datum_jg_ls.cpp           connection parameters and the datum angle's bolts
//   ray_jg_loop.cpp           the end of each angle in turn and its outline vertices
//   ray_jg_end.cpp            a ray angle's end: back-off, bolts, pad plate, oddment
//   plank_profile.cpp         the outline from the vertices the angle ends contributed
//   huoqu_faces.cpp           bent faces: face division, bend lines, unfolding
//   single_ls.cpp             the single bolt without a plate
//   cross_plank.cpp           the cross plate
//   folded_plank.cpp          the folded plate and its command
// A step that makes a bolt, a pad plate or a bolt reference on an existing part records it
// (NoteNewBolt, NoteNewPlank, NoteNewLsRef), so that a failed design takes all of it away again.
#pragma once

#include "design/design_context.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "geometry/entities/point3d.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpara.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct CJgPart;
struct CGroupJgPart;
struct CNode;
struct CLsPart;
struct CLsRef;
struct CPlankPart;

// The flag of a bolt reference: a node plate counts each of its bolts in its material (kCounted),
// the angles it joins hold the holes only (kHoleOnly), so every bolt is counted once; the bolt's
// ray numbers live in its own ray word.
constexpr int kCounted = 1;
constexpr int kHoleOnly = 0;

// Bolt edge distance by diameter: 15 up to M12, 20 up to M16, 25 up to M20, else 30.
int GetLsEdgeSpace(int diameter);

// What the user is told when a grip is below every bolt of the diameter and the bolt was sized
// with washers (CLsPart::SizeForShortGrip): the grip, the bolt taken and its washers.
CString ShortGripNotice(int diameter, int grip, const CLsPart& bolt);

// What the user is told when the datum angle's bolts of a bent plate, with their end distances, or
// the angle's end would reach over a bend line; the end parameters are then asked again.
extern const char* const kDatumLsOverBendLine;
// What the user is told when the datum angle ends at the node and its nearest bolt would stand
// nearer its end than the end distance, or beyond it; the end parameters are then asked again.
extern const char* const kDatumLsOffTheAngle;
// What ends the design when the datum angle's bolts are refused again with the very layout refused
// before (the end dialogs answered the same way): asking once more would go round for ever.
extern const char* const kDatumLsRefusedAgain;

// The gauges of the angle's leg (0 the X leg, 1 the Y leg): its own when it has them, else the
// gauge table's row for its width.
JgZhunJu JgLegGauges(const CJgPart* jg, int leg);

// The gauge of a single row of bolts of the diameter on a leg of the angle: the one given, or
// nearer the ridge where the bolt would stand closer to the leg's edge than its rolled-edge
// distance (an M20 at the 32 mm gauge of a 56 leg stands 24 mm from the edge, 26 needed), as long
// as its hole still clears the other leg; 0 where no gauge keeps both.
int GaugeKeepingTheRolledEdge(const CJgPart* jg, int gauge, int diameter);

// Bend line i of a plate in model coordinates: a point of it (its start) and its unit direction;
// false when the line has no length.
bool BendLineInModel(const CPlankPart& plate, int i, f3dPoint& a, f3dPoint& dir);

// The oddment of an angle's start or end.
double EndOddment(const CJgPart& jg, bool start);
// Sets the oddment of an angle's start or end, bolts shifted with it as the angle's own setter
// shifts them; a locked end is unlocked for the change and locked again.
void SetEndOddmentUnlocked(CJgPart& jg, bool start, double value, int shift = 0);
// A bolt's reference appended to an angle where it is linked: 0 its start, 2 its end, else its
// middle.
void AppendLsRefAtEnd(CJgPart& jg, int linkEnd, const CLsRef& ref, int reuse = 0);

// Everything of one angle that a plate design may change.
struct CJgSnapshot {
    uint32_t handle = 0;
    f3dPoint startPos;
    f3dPoint endPos;
    double startOddment = 0;
    double endOddment = 0;
    CJgCutWing cutWing[2];
    int32_t cutWingSide[2] = {};
    double cutAngle[8] = {};
    CJgPosPara startPosPara;
    CJgPosPara endPosPara;
    // The connection records of both ends and the middle: the designer writes bolt sizes,
    // counts and bolt lines into them.
    CJgEndLinkPara startLink;
    CJgEndLinkPara midLink;
    CJgEndLinkPara endLink;
    // The lock flags: a design may lock an end it moved (bend lines from control points).
    int32_t startLocked = 0;
    int32_t endLocked = 0;
};

// Copies the state above from an angle into a record, and back. RestoreJgFromSnapshot: 0 for a
// null angle or a record of another angle (whose points and oddments are then set as far as its
// locks allow); with its own record the ends are unlocked for the change and take the saved locks.
int SaveJgToSnapshot(CJgSnapshot& record, const CJgPart& jg);
int RestoreJgFromSnapshot(CJgPart* jg, const CJgSnapshot* record);

// The result of the current end's bolt dialog.
struct JgEndDesign {
    double oddment = 0;
    int32_t autoCorrect = 0;
    std::vector<LsPosItem> lsPosList;
};

class CPlankDesigner {
public:
    explicit CPlankDesigner(CDesignContext& ctx);
    CPlankDesigner(const CPlankDesigner&) = delete;
    CPlankDesigner& operator=(const CPlankDesigner&) = delete;

    // Designs the plate: 1 on success; 0 on failure, already reported and the angles restored.
    // The caller has set viewType, the plate's datum node handle, face count and design type.
    // Throws what the choice of the angles throws (before any angle changes).
    int DesignPlank(CPlankPart* plate);

    // ---- snapshots (plank_snapshots.cpp) -----------------------------------------------------
    // Snapshots of datumJg and every angle of allJgList; snapshotsHeld := 1.
    void SaveJgSnapshots();
    // A snapshot of one more angle (a step about to change an angle not in the lists).
    void SaveJgSnapshot(CJgPart* jg);
    // Forgets the snapshots and the record of what the design made: the design is final.
    void ClearJgSnapshots();
    // Puts every snapshotted angle back, the latest snapshot first (an angle saved twice ends
    // as its first snapshot), then takes away the bolts, pad plates and bolt references the
    // design made. Nothing when nothing is held.
    void RestoreJgSnapshots();
    size_t SnapshotCount() const { return m_snapshots.size(); }
    // What the design made, taken away again by RestoreJgSnapshots.
    void NoteNewBolt(uint32_t hBolt);
    void NoteNewPlank(uint32_t hPlank);
    void NoteNewLsRef(uint32_t hPart, uint32_t hBolt);
    // A bolt the design is about to move or resize: its place, axis, grip, size and design
    // offset are put back with the angles.
    void NoteMovedBolt(const CLsPart& bolt);

    // ---- queries ---------------------------------------------------------------------------
    // The leg of jg on its plate face: *wing 0 X, 1 Y; 1 when that leg's normal points along the
    // face normal, else 0.
    int GetJgWorkWing(CJgPart* jg, int* wing = nullptr);
    // 0 datumNode is jg's start node, 2 its end node, 1 otherwise (jg passes through).
    int GetJgLinkEnd(const CJgPart* jg) const;
    // 1 for datumJg; else 1, 2 or 3 by the face list holding jg or its combined angle; throws
    // "无法判断不在连接角钢集中的角钢所在连接面!" for any other angle.
    int GetJgLinkFace(const CJgPart* jg) const;
    // The face normal of face 1, 2 or 3.
    f3dPoint GetFaceNorm(int face) const;

    // ---- steps of the driver ---------------------------------------------------------------
    void CalPlankThick();
    // A ray whose leg faces away from the plate, already standing off the datum angle's leg by a
    // plate's thickness (moved out with a cross plate's bolts by the plate at its other end) and
    // holding the bolts of another plate besides, cannot move again: the stand-off in whole
    // millimetres, the ray and the cross plate; 0 where no ray is held so.
    double HeldRayStandOff(const CJgPart** ray = nullptr, const CPlankPart** cross = nullptr);
    void SortJgByAngle();
    void DesignPlankPara();
    void SetDatumJgEndLinkPara();
    void SelectRayJgs(); // select_ray_jgs.cpp
    void SelectDatumWing(); // datum_wing.cpp
    // datum_jg_ls.cpp: the connection parameters of curJg's end (the dialog when show is set),
    // the first clear positions beyond and before the base point past the end-connected angles,
    // and the bolts of the datum angle's end.
    void DesignJgEndPara(int show, int datum);
    void CalEndLinkLsRange(double& posPlus, double& posMinus);
    // False, with nothing made, when the bolts laid would stand off the angle's end or reach over a
    // bend line (kDatumLsOffTheAngle or kDatumLsOverBendLine shown): the end parameters are asked
    // again.
    bool LayDatumJgLs();
    // ray_jg_loop.cpp: the outline vertices of curJg's end.
    void AppendJgEndVertex(int datum);
    // ray_jg_end.cpp: the ridge offset of a ray end before and after its design, the design of
    // curJg's end as a ray angle with its neighbour, and an end moved back along its axis.
    void CalRayJgBerOffset();
    void ApplyRayJgBerOffset();
    // A ray moved out at this end only leans: at the plate's bolts farther from the node its leg
    // would stand inside the plate. The end is moved out farther, as its other end allows, until
    // the leg lies on the plate's face at each bolt they share. An other end laid out so on its own
    // node plate before, which this end's move leaves standing off that plate, rests on it again.
    void SettleRayLegOnThePlate();
    // Moves curJg's end given by its ridge offset until `needed` (how far along the way it sets
    // still to go, 0 when there) is met, the bolts of the plates given following; false, with
    // nothing changed, where it cannot be met or would leave other parts' bolts behind.
    bool MoveRayEndOut(bool start, int wing, const std::function<double(f3dPoint&)>& needed,
        const std::vector<const CPlankPart*>& moving);
    // The farthest a bolt the plate does not hold is left from the angle by moving the end given.
    double LeftBehindByMove(CJgPart* jg, bool start, const f3dPoint& move) const;
    void DesignRayJgEnd(CJgPart* neighbour);
    // Throws the reason when the plate's solid cannot be built from its outline.
    void CheckPlankSolid();
    void RefuseRayOutOfFace1();
    void ShiftJgStartLink(CJgPart* jg, int distance);
    void ShiftJgEndLink(CJgPart* jg, int distance);
    // huoqu_faces.cpp: the division of a three-face plate's sets, the bend lines with the ends
    // re-designed against them, the side (1 or 0) of bend datum angle i that its bent face lies
    // on, and a point in plate coordinates turned from face 2 or 3 into face 1 (direction 1) or
    // back (direction 0).
    void DivideHuoQuFaceJgs();
    void DesignHuoQuLine();
    int GetHuoQuFaceSide(int i);
    // Whether the end of a ray of bent face 2 or 3 stays where it is when the bend lines are
    // designed (it passes the node, is locked, or its record is not one the design moves onto the
    // bend line); the bend line of that face is then laid where face 1 meets the ray's leg.
    bool StaysOffTheBendLine(CJgPart* jg, int face);
    // Whether an angle ending at the node holds bolts of other parts near that end, which a move of
    // the end would leave behind.
    bool CarriesOtherBoltsAtItsEnd(CJgPart* jg) const;
    // The connected end of the current ray, a ray of bent face `face`, laid back from the node until
    // its end's corners stay on the face's side of its bend line.
    void LayTheEndBackOffTheBendLine(bool start, const f3dPoint& axis, const f3dPoint& legDir, int face);
    void LayBendLineOnTheRayLeg(int i);
    void KeepTheBendDatumLegOffTheBendLine(int i, CJgPart* ray, const f3dPoint& across);
    // The bolts an angle carries (and the bolt lines of its ends) turned with it as one of its
    // ends moves from `from` to `to` about the other, `pivot`; each is noted to be put back.
    void TurnBoltsWithTheAngle(CJgPart* jg, const f3dPoint& pivot, const f3dPoint& from, const f3dPoint& to);
    // The leg of a ray moved onto the bend line of face 2 or 3 laid in that face; the face's
    // first ray (facesRay) turns the face to hold its new axis.
    void LayRayLegInTheFace(CJgPart* jg, int face, bool facesRay);
    // Once every ray is laid: the ends of face 2's rays moved onto the bend line laid against the
    // plate, their legs on face 2's underside (leg under the plate) or on its top (leg on the
    // plate), the normal offset of their records made up for the ridge offsets laid since.
    void LayBentRaysOnThePlate();
    f3dPoint RotateFacePoint(f3dPoint pt, int face, int direction);
    // How far a point of face 1, 2 or 3 (in model coordinates, anywhere along the face's normal)
    // stands in the face from the nearest bend line bordering it, positive on the face's own side;
    // *rate: how fast that grows along the direction `along`. 1e9 for a plate without bends.
    double FromTheBendLines(const f3dPoint& p, int face, const f3dPoint& along, double* rate = nullptr) const;
    // single_ls.cpp: the single bolt that joins two ray angles to the datum angle without a plate.
    int CanDesignSingleBolt();
    int DesignSingleLs();
    // cross_plank.cpp: the cross plate (1 designed, 0 ended with or without a message), the bolts
    // of one crossing angle with the other as reference, a ray angle joined to the cross plate,
    // and a vector turned towards the viewer of the view that started the design.
    int DesignCrossPlank();
    void DesignCrossJgLs(CJgPart* a, CJgPart* b);
    void LinkRayJgToCrossPlank(CJgPart* ray, CJgPart* other);
    void AdjustNormToView(f3dPoint& v) const;
    void DesignRayJgs(CJgPart* jg, CJgPart* neighbour, int datum);
    // combined_faces.cpp: the angles of a combined member laid one after another; an angle whose
    // leg faces another's across the plate's gap is laid with the one under the plate (sonAcross
    // while it is laid): the bolts go through both legs, and its end is as long.
    void DesignSonJgs(CJgPart* member, CJgPart* neighbour, int datum);
    // The outline's vertices that curJg's connected end gives (see AppendJgEndVertex).
    std::vector<f3dPoint> JgEndVertices(int datum);
    // combined_ends.cpp: on a bent plate the angles of a combined member end together. The angles
    // of a combined member that hold the plate's bolts; the shortest end at the node among those
    // laid before jg, its fellow angles (false when none is laid yet or the plate is flat); the
    // shortest end of an angle that keeps the bolts of other parts near it at their end distance;
    // whether an angle's end can be cut back to the oddment given, the plate's bolts in it going
    // with it (none near it of another part, none shared with an angle not cut back as far); and a
    // combined member whose angles are all laid, each cut back to the shortest of them with its
    // bolts, bolt lines and outline vertices, the member too, or left as laid where one cannot go.
    std::vector<CJgPart*> SonsOnThePlate(const CGroupJgPart& group) const;
    bool ShortestSonEndLaid(const CJgPart* jg, double& shortest) const;
    double ShortestEndKeepingOtherBolts(CJgPart* jg, bool start) const;
    bool SonEndCanGoBack(CJgPart* son, bool start, double oddment, const CGroupJgPart& group) const;
    void LaySonEndsTogether(CJgPart* member, int datum);
    void DesignProfile();
    // folded_plank.cpp: the folded plate (design type 5) of the face-2 and face-3 angle pairs; 1
    // designed, 0 after a cancelled end dialog or without a bolt size; throws the other failures.
    int DesignFoldPlank();

    CDesignContext& ctx;

    // Members in the designer's order (see the table of the plate designer).
    int32_t viewType = 1;
    int32_t usePlank = 1;
    int32_t snapshotsHeld = 0;
    int32_t plankThick = 6;
    char plankMaterial = 'S';
    int32_t rayJointStyle = 0;
    int32_t huoQuByCtrlPt = 0;
    char partNo[16] = {};
    int32_t huoQuGap[2] = { 5, 5 };
    int32_t offsetZhunLine[2] = {};
    int32_t vertexGap = 5;
    int32_t profileStyle = 0;
    double normOffset = 0;
    int32_t lsSymmetric = 0;
    int32_t firstLsOnBase = 0;
    // The datum angle's bolts laid about its base point reached over a bend line: the end dialog
    // offers them on one side of the base point, away from the bend, when it comes back.
    bool datumLsOneSided = false;
    // The datum angle's nearest bolt stood off its end: the angle-end dialog offers at least this
    // oddment when it comes back, so that taking the offer gets through.
    double datumOddmentAtLeast = 0;
    // The layouts of the datum angle's bolts refused so far (their reason, oddment and positions):
    // one refused again ends the design with kDatumLsRefusedAgain.
    std::set<std::string> refusedDatumLayouts;
    int32_t lsRows = 1;
    int32_t lsCount = 0;
    int32_t lsArrange = 0;
    int32_t lsDiameter = 20;
    int32_t outerHoleGap = 25;
    double berOffset = 0;
    CJgPart* sonAcross = nullptr;
    LsSpace lsSpace {};
    int32_t zhunJu[4] = {};
    CJgPart* curJg = nullptr;
    JgEndDesign jgEndDesign;
    f3dPoint huoQuCtrlPt[2];
    CNode* datumNode = nullptr;
    CJgPart* datumJg = nullptr;
    CJgPart* prevRayJg = nullptr;
    CJgPart* huoQuDatumJg[2] = {};
    CLsPart* datumLs = nullptr;
    std::vector<CJgPart*> allJgList;
    std::vector<CJgPart*> faceJgList[3];
    std::vector<CJgPart*> endLinkJgList;
    CPlankPart* plank = nullptr;

private:
    CJgPart* FindJg(uint32_t h) const;
    void ShiftJgLink(CJgPart* jg, int distance, bool start);
    void BackOffFrom(CJgPart* other);
    void GiveWayToTheDatumsEnd();
    // A crossing diagonal whose end has moved by `move` to stand out from the plate, away from the
    // one cross plate whose bolts it carries: the whole diagonal moves out by as much (its far end
    // laid by the same ridge offset), the cross plate's bolts through it move with it and a
    // filler as thick as the move fills the gap between it and the cross plate. false, nothing
    // changed, where it cannot be laid so.
    bool CarryCrossPlateWith(CJgPart* jg, bool start, const f3dPoint& move);
    // A pad or filler plate of the thickness given (rounded to whole millimetres), square to
    // `normal` with its y along `along`, at `origin`, on the node and angle given; noted as made
    // by the design. Its bolts and outline are the caller's.
    CPlankPart* NewPadPlank(double thick, const f3dPoint& normal, const f3dPoint& along, const f3dPoint& origin,
        uint32_t node, uint32_t angle);

    // Snapshots in the order taken; there is no limit, so none is ever dropped.
    std::vector<CJgSnapshot> m_snapshots;
    std::vector<uint32_t> m_newBolts;
    std::vector<uint32_t> m_newPlanks;
    std::vector<std::pair<uint32_t, uint32_t>> m_newLsRefs; // part, bolt
    struct MovedBolt {
        uint32_t handle;
        f3dPoint basePos;
        f3dPoint workNorm;
        double throughThick;
        double validLen;
        double normOffset;
        char grade[4];
    };
    std::vector<MovedBolt> m_movedBolts;
};

// Appends to list, in the tower's order, every plain angle that starts or ends at node with its
// axis square to norm; throws "选中了过多的角钢,系统暂不支持这种形式的连接设计" at a fifth.
class CTower;
void GetCrossPlaneRayJgs(CTower& tower, CNode* node, f3dPoint norm, std::vector<CJgPart*>& list);

// Orders points by their direction angle seen from the centroid of their x and y, ascending; equal
// angles keep their order.
void SortPtsByAngle(f3dPoint* pts, int count);

// The plate-parameter dialog kept for the whole run, so the values last confirmed are offered again.
class CDesPlankDlg;
CDesPlankDlg& DesPlankDlg();

// After one end of a ray was laid `offset` along its leg `wing` (0 X, 1 Y) off a combined angle
// whose gap is twice `halfGap`, at the plate's face in that gap: when its other end lies on a
// combined angle of the same gap and no plate has laid it yet (that leg's offset 0, as linked), it
// is laid the same way. A ray laid at one end only leans out of the plate's face, half the gap over
// its length, and its leg stands off the plate at every bolt. Nothing is moved where the move
// would leave bolts behind (those of `own`, the plate being laid, aside).
void LayOtherEndAlike(CTower& tower, CJgPart& ray, bool start, int wing, double offset, double halfGap,
    const CPlankPart* own);
