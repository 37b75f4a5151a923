// CJgPart: the angle member: ridge line, leg normals, oddments, end nodes and design records.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/base/handlelist.h"
#include "model/parts/angle/jgpara.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/rodpart.h"

#include <cstdint>
#include <memory>

class CString;
struct CNode;
struct CPlankPart;

// The ridge line runs from startPos to endPos; normX and normY are the unit normals of the X
// and Y legs, perpendicular to the member axis. The X leg extends from the ridge along
// unit((end - start) x normX), the Y leg along unit(normY x (end - start)). A gauge set is
// {g, g1, g2, g3}: the distances of the bolt gauge lines from the ridge.
struct CJgPart : CRodPart {
    // design state
    int32_t startCalculated; // the end's position design ran in the current cycle
    int32_t endCalculated;
    int32_t startLocked; // "锁定": the end point may not change
    int32_t endLocked;
    // lists, owned
    CHandleList<uint32_t>* attachPlankList; // handles of the attached plates; null until the first
                                            // (MakeAttachPlankList)
    CLsRefList* lsRefList; // bolt references
    // geometry
    f3dPoint startPos;
    f3dPoint endPos;
    f3dPoint normX;
    f3dPoint normY;
    double startOddment; // "正负头": extension beyond startPos; negative shortens
    double endOddment;
    int32_t normCalCount; // nesting counter of the leg-normal design
    int32_t useOwnGauge; // "启用特殊准距": else gaugeX/gaugeY come from the gauge library
    uint32_t startPermission; // owner masks of the two ends
    uint32_t endPermission;
    int32_t gaugeX[4]; // {g, g1, g2, g3} of the X leg
    int32_t gaugeY[4]; // and of the Y leg
    // flattening ("压扁处理")
    int32_t flatPos; // 0 none, 1 start, 2 end
    int32_t flatWing; // 0 X, 1 Y
    double flatLength; // "压扁长度"
    int32_t placeStyle; // placement style 1 to 4, 0 until chosen; not stored
    // membership and bending
    uint32_t groupJgHandle; // combined angle of a sub-angle; 1 for none
    int32_t segNo; // "分段号"
    double bendRadius; // "火曲半径"
    double nominalSize; // "名义尺寸"
    int32_t openWing; // "开合肢": 0 X, 1 Y, 2 automatic
    int32_t bendDatumWing; // "火曲基准方向": 0 X leg, 1 Y leg, 2 both
    int32_t bendEnd; // end last joined to its neighbour: 0 none, 1 start, 2 end
    int32_t startBent; // the end is a bend point of a bent angle
    int32_t endBent;
    uint32_t bentJgHandle; // bent angle of which this angle is a segment
    // links
    CNode* startNode; // stored in files as node handles
    CNode* endNode;
    // mirrors
    uint32_t fatherJgHandle; // "父角钢": the angle this one was mirrored from
    uint32_t mirXHandle; // mirror type 2 (y negated)
    uint32_t mirYHandle; // mirror type 1 (x negated)
    uint32_t mirZHandle; // mirror type 3
    uint32_t sonJgHandle[4]; // sub-angles of a combined angle, slots 1 to 4
    // ends
    CJgEndLinkPara startLink;
    CJgEndLinkPara endLink;
    // cutting
    CJgCutWing cutWing[2]; // "切肢" of the start and of the end
    int32_t cutWingSide[2]; // leg cut at the start / end: 0 none, 1 X, 2 Y
    double cutAngle[8]; // "切角": start {X L, X W, Y L, Y W}, end likewise

    // A plain angle of 100 x 10 with the gauges of width 100, connection records M20 x 2 in one
    // row, owner masks 0x80000000, open leg automatic; everything else 0 (also the material and
    // the root process, which the creating command sets).
    CJgPart();
    ~CJgPart();
    CJgPart(const CJgPart&) = delete;
    CJgPart& operator=(const CJgPart&) = delete;

    // Copies every field of the other angle but keeps this angle's solid and lists: the
    // attached-plate handles are copied over, the bolt references are not.
    CJgPart& CopyFrom(const CJgPart& other);

    // The connection record at a node in the middle, which only the plate designer fills and
    // the file does not store: made on first use, so that the angles that never meet a middle
    // plate (most of a tower) go without it. The const form gives the default record until then.
    CJgEndLinkPara& MidLink();
    const CJgEndLinkPara& MidLink() const;

    // The design records of the leg normals and of the end positions. The angles of a tower
    // placed without a design (most of a generated tower) leave them at their defaults, so each is
    // made when first edited; until then the const forms give the default record. Readers and
    // writers of the model go through the const forms, so that saving or painting makes none.
    const CJgNormPara& NormXDesign() const { return m_normXDesign.Get(); }
    const CJgNormPara& NormYDesign() const { return m_normYDesign.Get(); }
    const CJgPosPara& StartPosPara() const { return m_startPosPara.Get(); }
    const CJgPosPara& EndPosPara() const { return m_endPosPara.Get(); }
    CJgNormPara& EditNormXDesign() { return m_normXDesign.Edit(); }
    CJgNormPara& EditNormYDesign() { return m_normYDesign.Edit(); }
    CJgPosPara& EditStartPosPara() { return m_startPosPara.Edit(); }
    CJgPosPara& EditEndPosPara() { return m_endPosPara.Edit(); }
    bool HasNormXDesign() const { return m_normXDesign.IsMade(); }
    bool HasNormYDesign() const { return m_normYDesign.IsMade(); }
    bool HasStartPosPara() const { return m_startPosPara.IsMade(); }
    bool HasEndPosPara() const { return m_endPosPara.IsMade(); }
    // Store a whole record: one equal to the default record bit for bit (so -0.0 is not) is let
    // go, any other is made. Readers of files and images store what they read through these.
    void SetNormXDesign(const CJgNormPara& para);
    void SetNormYDesign(const CJgNormPara& para);
    void SetStartPosPara(const CJgPosPara& para);
    void SetEndPosPara(const CJgPosPara& para);
    // Calls visit(uint32_t&) on each angle handle of the design records, in this order: the
    // datum, bend datum, projection line start and end angles of the start, the same of the end,
    // the X-leg and the Y-leg reference angles. A record is written (and so made) only where the
    // visit changes its handle.
    template <class Visit> void VisitDesignHandles(Visit&& visit);

    // The ridge points before the segment was joined into a bent angle. Only segments of bent
    // angles fill them, so they are made on first use; the const forms give zero points until then.
    f3dPoint& PreBendStart() { return m_preBend.Edit().start; }
    f3dPoint& PreBendEnd() { return m_preBend.Edit().end; }
    const f3dPoint& PreBendStart() const { return m_preBend.Get().start; }
    const f3dPoint& PreBendEnd() const { return m_preBend.Get().end; }
    bool HasPreBendPoints() const { return m_preBend.IsMade(); }

    // The attached-plate list, made when the angle has none yet.
    CHandleList<uint32_t>& MakeAttachPlankList();
    // Number of attached-plate handles (0 without a list).
    int GetAttachPlankCount() const;

    // Owner mask of the body and of both ends.
    void SetPermission(uint32_t mask);
    // Starts a design cycle: neither end calculated, leg-normal nesting 0.
    void ClearCalFlags();
    // Sets the member's own flag and the tower's; a set flag marks the bent angle too.
    void SetModified(int32_t flag = 1);

    // Length of the member: ridge length plus both oddments.
    double GetLength() const;
    // Refused while the end is locked; otherwise stores the point and marks the angle modified.
    void SetStartPos(const f3dPoint& pos);
    void SetEndPos(const f3dPoint& pos);
    f3dPoint GetStartPos() const { return startPos; }
    f3dPoint GetEndPos() const { return endPos; }
    // The inner corner point of the legs at that end.
    f3dPoint GetStartInnerBerPos() const;
    f3dPoint GetEndInnerBerPos() const;
    // Stores the normal made perpendicular to the axis and normalised; the flag goes to the
    // design record's `specified` in every case. A normal shorter than 1e-9 changes nothing else.
    f3dPoint SetWingNormX(const f3dPoint& norm, int32_t specified = 0);
    f3dPoint SetWingNormY(const f3dPoint& norm, int32_t specified = 0);
    // Re-makes the stored normal perpendicular to the axis, normalises it and returns it.
    f3dPoint GetWingNormX();
    f3dPoint GetWingNormY();
    // Unit directions in which the legs extend from the ridge.
    f3dPoint GetWingVecX() const;
    f3dPoint GetWingVecY() const;

    // Store an oddment; see the definition for the lock and the modification threshold.
    int SetStartOddment(double value, int shiftBolts = 0);
    int SetEndOddment(double value, int shiftBolts = 0);
    // 0 when already locked; otherwise locks the end and returns 1.
    int LockStart();
    int LockEnd();

    CLsRef* GetFirstLsRef();
    CLsRef* GetNextLsRef();
    CLsRefList* GetLsRefList() { return lsRefList; }

    // Bolt references (jgpart_lsref.cpp, on top of lsref_angle.h): adding at the start, middle
    // or end (with reuse set an equal bolt already at that place is returned instead), lookup by
    // bolt handle, signed gauges, placing a bolt on a leg and the bolt-on-leg test.
    CLsRef* AppendStartLsRef(CLsRef ref, int reuse = 0);
    CLsRef* AppendMidLsRef(CLsRef ref, int reuse = 0);
    CLsRef* AppendEndLsRef(CLsRef ref, int reuse = 0);
    CLsRef* FindLsRef(uint32_t hBolt);
    double GetLsG(const CLsPart& bolt, double* normOffset = nullptr);
    double GetLsRefG(const CLsRef* ref, double* normOffset = nullptr);
    double GetLsGByPosNorm(const f3dPoint& norm, const f3dPoint& pos, double* normOffset = nullptr);
    void SetLsPosInWingX(CLsRef* ref, double l, double g, double h);
    void SetLsPosInWingY(CLsRef* ref, double l, double g, double h);
    int IsLsInWing(const CLsPart* bolt, int* leg = nullptr);
    // Bolt legality (jgpart_lscheck.cpp): 0 when every bolt keeps the switched-on distances of
    // the spacing table within tol; else the first finding's text in msg and -1 end distance,
    // -2 rolled edge, -3 corner or leg cut, -4 a bolt diameter without a spacing table row, -5 a
    // bolt reference without its bolt (-4 and -5: the angle could not be checked, whatever the
    // switches).
    int CheckLsLegality(CString& msg, int rolledEdge, int cutEdge, int endDistance, double tol);

    // Makes this angle the father of the nodes strictly inside its end nodes that lie on no
    // other father rod; returns how many changed.
    int ResetInsideNodeFather();
    // Position of the node on the segment from the start node to the end node (f3dLine::PtInLine
    // codes: 1 end, 2 inside, 0 off, -2 before the start, -1 beyond the end); 0 without end nodes.
    int IsNodeInJg(const CNode* node) const;
    // 1 when a leg is cut or any cut angle is set.
    int IsCutAngleOrWing() const;

    // Self-offsets of the end position designs along the X-leg and Y-leg normals.
    double GetStartWingXNormOffset();
    double GetStartWingYNormOffset();
    double GetEndWingXNormOffset();
    double GetEndWingYNormOffset();
    // Datum angle of an end: the record's datum angle when above 0x20 and found, else the end
    // node's father rod; null without an end node.
    CRodPart* GetStartDatumJg();
    CRodPart* GetEndDatumJg();
    // Refills the gauge sets from the gauge library unless the angle uses its own.
    void RefreshGauges();

    // Datum points of nodes on the angle (jgpart_datumpoint.cpp, jgpart_basepos.cpp). The ridge
    // and base-point queries show a missing object's message and give the origin.
    // Where the node sits on the ridge line: an end node gives its end point, others by attach type.
    f3dPoint GetDatumPosBer(const CNode* node) const;
    // Gauge of the leg at the node by its offset style (g .. g3 or its own distance); 0 for null.
    double GetNodeWingXG(const CNode* node) const;
    double GetNodeWingYG(const CNode* node) const;
    // The node's ridge point moved along the leg by the node's gauge.
    f3dPoint GetDatumPosWingX(const CNode* node) const;
    f3dPoint GetDatumPosWingY(const CNode* node) const;
    // Where the ridge (gauge) line meets the plane through planePos, or through the node when
    // planePos is null; the origin when the line is parallel to the plane.
    f3dPoint GetDatumPosBerByFlatPush(const CNode* node, f3dPoint planeNorm, const f3dPoint* planePos = nullptr) const;
    f3dPoint GetDatumPosWingXByFlatPush(const CNode* node, f3dPoint planeNorm, const f3dPoint* planePos = nullptr) const;
    f3dPoint GetDatumPosWingYByFlatPush(const CNode* node, f3dPoint planeNorm, const f3dPoint* planePos = nullptr) const;
    // Base point of the end as its position design record asks for it.
    f3dPoint GetStartDatumPos() const;
    f3dPoint GetEndDatumPos() const;
    // For base points on a bend or offset gauge line (styles 7 to 14): the base point taken back
    // from the present ridge point by the end's self-offsets; otherwise the base point.
    f3dPoint GetStartBerDatumPos();
    f3dPoint GetEndBerDatumPos();
    // Angle between the legs from the stored normals: radians and degrees.
    double GetRadWingAngle() const;
    double GetDecWingAngle() const;
    // Origin at the ridge start, z along the member; style 0 x along the X leg, 1 y along the Y
    // leg, any other style x and y symmetric about the leg bisector.
    void BuildUCS(UCS_STRU& ucs, int style);

    // Leg-normal design (jgpart_legnorm.cpp): designs the normal from NormXDesign() (NormYDesign());
    // problems are shown as messages, never returned.
    void DesignWingNormX();
    void DesignWingNormY();
    // "去除角钢开合角": designs both normals, then sets the legs at a right angle about their bisector.
    void ClearKaiHeAngle();

    // End position design (jgpart_endpos*.cpp): designs the ridge points from StartPosPara() and
    // EndPosPara(), once per end until ClearCalFlags; datum angles of base styles 1 to 6 are
    // redesigned first. Failures are shown and leave the point as it was, except that CalEndPos
    // throws the missing gauge library row as a CString; CalPosition marks the angle modified,
    // then designs the start and the end.
    void CalPosition();
    void CalStartPos();
    void CalEndPos();
    // Takes size, layer, end connections and design choices over from src (a mirror source).
    void CopyProperty(const CJgPart& src);
    // End oddments (jgpart_oddment.cpp): the signed oddment of one end (0 start, 1 end) on one
    // leg (0 X, 1 Y) where the leg meets the datum angle's gauge line, flat-push plane or bend.
    double CalWingOddment(int end, int leg);

    // Mirror partners (mirror_jg.cpp). The partner of mirror type 1 (x negated), 2 (y negated) or
    // 3 (both): the stored one, else the angle between the mirrored end nodes; null when none.
    CJgPart* GetMirJg(int mirType);
    // A source angle (no father angle) makes its three partners take its properties over.
    void SyncMirProp(int unused = 0);
    // The node or angle with the handle takes its properties over from its mirror source.
    void SyncMirPropTo(uint32_t h, int unused, int mirType);
    // A mirror copy takes size, layer (position letter mirrored) and design over from its source
    // fatherJgHandle and redesigns itself.
    void CopyMirProp(int mirType);

    // Attached plates (mirror_attachplank.cpp): plates created through the angle and deleted with
    // it, listed by handle; walks drop handles whose plates are gone.
    CPlankPart* AppendAttachPlank();
    // 0 (nothing recorded) for a handle of 0x20 or less, else 1.
    int AppendAttachPlankHandle(uint32_t h);
    CPlankPart* GetFirstAttachPlank();
    CPlankPart* GetNextAttachPlank();
    uint32_t* GetFirstAttachPlankHandle();
    uint32_t* GetNextAttachPlankHandle();
    // Removes the handle and deletes its plate from the tower; a handle the list does not hold
    // throws "索引号超界" with the list and the tower unchanged.
    void DeleteAttachPlank(uint32_t h);
    // Deletes every attached plate from the tower and empties the list.
    void DeleteAttachPlanks();

    // Data check: 0, or a negative code whose report line JgCheckMessage gives.
    int CheckData() const;

    // Comparison for numbering (part_compare_jg.cpp): 1 when both angles can carry one part
    // number, compared in their own systems in both directions along the member; 0 with the
    // first difference in msg (when given). A missing bolt is shown and gives 0.
    int IsEqual(CJgPart* other, double tol, CString* msg = nullptr);

    // Model-file record (jgpart_record.cpp): storing writes the current layout; loading reads
    // the layout of the file's version, resolves the end nodes in the tower's node list and, when
    // the record is cut short or damaged, throws CArchiveException with the angle left as it was.
    void Serialize(CArchive& ar);

private:
    struct PreBendPoints {
        f3dPoint start;
        f3dPoint end;
    };
    std::unique_ptr<CJgEndLinkPara> m_midLink;
    CLazyRecord<PreBendPoints> m_preBend;
    CLazyRecord<CJgNormPara> m_normXDesign;
    CLazyRecord<CJgNormPara> m_normYDesign;
    CLazyRecord<CJgPosPara> m_startPosPara;
    CLazyRecord<CJgPosPara> m_endPosPara;

    double WingNormOffset(const CJgPosPara& para, bool xLeg);
    CRodPart* DatumJg(const CJgPosPara& para, CNode* node);
};

template <class Visit> void CJgPart::VisitDesignHandles(Visit&& visit)
{
    const auto field = [&](auto& record, auto member) {
        uint32_t h = record.Get().*member;
        visit(h);
        if (h != record.Get().*member)
            record.Edit().*member = h;
    };
    for (CLazyRecord<CJgPosPara>* para : { &m_startPosPara, &m_endPosPara }) {
        field(*para, &CJgPosPara::datumJgHandle);
        field(*para, &CJgPosPara::bendDatumJgHandle);
        field(*para, &CJgPosPara::lineStartJgHandle);
        field(*para, &CJgPosPara::lineEndJgHandle);
    }
    field(m_normXDesign, &CJgNormPara::refJgHandle);
    field(m_normYDesign, &CJgNormPara::refJgHandle);
}

// The report line of an angle data-check code ("0X%X角钢...数据有误!\n"); "" for 0 and for -1,
// which the data-integrity command does not report.
CString JgCheckMessage(int code, uint32_t handle);

// Leg-normal design: the unit normal of the plane through the lines a1-a2 and b1-b2, found
// through the diagonals when the lines are nearly parallel; the zero vector when there is none.
f3dPoint CalFaceNormByLines(f3dPoint a1, f3dPoint a2, f3dPoint b1, f3dPoint b2);
