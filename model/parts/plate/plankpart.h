// CPlankPart: a connecting plate of the tower's plate list, flat or bent once or twice, with its bolts and
// attached plates.
#pragma once

#include "geometry/containers/pt_list.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "model/parts/datum/datumitems.h"
#include "model/parts/datum/design_vector.h"
#include "model/base/handlelist.h"
#include "model/base/lazy_record.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/part.h"

#include <cstdint>

class CArchive;
class CMemBuffer;
class CString;
class fBody;
struct CJgPart;
struct CLsPart;
struct f2dRect; // outline design

// Plate styles of CPlankPart::plankStyle; readers accept 0 to 6 (GetValidPlankStyle).
enum : int32_t {
    PLANK_STYLE_ORDINARY = 0,
    PLANK_STYLE_JOINT = 1, // made by an angle joint
    PLANK_STYLE_PAD = 2, // pad plate ("垫板") under bolts
};

// Face codes held in the `feature` of outline vertices. A code above 10 marks a vertex on a bend
// line: 12 lies on the line between the base face and face 2.
enum : int32_t {
    PLANK_FACE_BASE = 1,
    PLANK_FACE_2 = 2,
    PLANK_FACE_3 = 3,
    PLANK_FACE_BEND_12 = 12,
};

// The datum of one bend line: the angle whose leg the bend follows, which leg, and the gap.
struct CHuoQuDatum {
    CJgPart* jg = nullptr; // "火曲基准角钢"; held by pointer, stored by handle
    int32_t xWing = 1; // 1 the angle's X leg lies on the plate, 0 its Y leg
    int32_t gap = 5; // "火曲间隙", millimetres
};

// The bend fields of a plate: bent faces 2 and 3 and the lines they fold about. A flat plate leaves
// them at these defaults.
struct CPlankBends {
    f3dPoint huoQuNorm[2]; // world unit normals of bent faces 2 and 3
    f3dLine huoQuLine[2]; // bend lines to faces 2 and 3; feature = bend radius
    f3dPoint huoQuPoint; // where both bend lines meet on a three-face plate
    CHuoQuDatum huoQuDatum[2]; // per bend line
};

// The fields are a flat plate's, bit for bit: no datum angles, gap 5 on the X leg, zero lines,
// radii, normals and meeting point (-0.0 is not zero).
bool IsFlatPlankBends(const CPlankBends& bends);

// The design records of a plate, which the file does not store: the base point and the designs
// of the normals. Only a plate a design step fills has them.
struct CPlankDesignRecords {
    CDatumPoint datumPoint; // base point
    CDesignVector normDesign; // design of ucs.axis_z
    CDesignVector huoQuNormDesign[2]; // designs of the bent faces' normals
};

// A plate is the part base followed by its own fields. The plate frame is the part base's `ucs`:
// origin on the base face, z its normal. Bend lines, outline vertices and the spread positions of
// bolts are plate coordinates in the unfolded plane (z = 0); the bent-face normals are world
// directions. The tower's plate list owns the plate; the plate owns its two lists and its solid,
// while its bolts belong to the tower's bolt list.
struct CPlankPart : CPlacedPart {
    int32_t thick; // millimetres
    int32_t isModified; // 1 while the cached solid no longer matches the shape
    CLsRefList* lsRefList; // bolt references, owned
    CHandleList<uint32_t>* attachPlankList; // stacked and rib plates attached here, owned
    int32_t plankStyle; // PLANK_STYLE_*
    int32_t segNo; // "分段号"
    int32_t faceCount; // 1 to 3
    char partNo[TextFieldRoom(kPartNoWidth)]; // "编号", NUL-terminated; 16 bytes in the records
    char material; // 'S' Q235, 'H' Q345
    int32_t reservedWord; // carried and stored only
    char reservedChar; // carried and stored only
    uint32_t datumNodeHandle;
    uint32_t datumJgHandle; // ucs.axis_y runs along this angle after a redesign
    int32_t designType; // 0 node plate, 1 cross, 5 folded, 6 single bolt, 7 no outline
    fPtList vertexList; // outline, feature = face code, id carried
    int32_t lsRayCounter; // running bolt-ray number of the plate designer; not stored
    int32_t showHoles; // "显示孔"
    fBody* body; // cached solid, owned

    // Thickness 8, material 'S', one face, style 0, both bend gaps 5 on the X leg, modified,
    // empty lists; part type 3, coefficient 1, owner mask 0x80000000.
    CPlankPart();
    ~CPlankPart();
    CPlankPart(const CPlankPart&) = delete;
    CPlankPart& operator=(const CPlankPart&) = delete;

    // t > 0 becomes the thickness and marks the plate modified; returns the thickness in force.
    int SetThick(int t);

    // The bend fields and the design records are made when first edited, so that the flat plates
    // and those never designed go without them; until then the const forms give the defaults.
    // Readers and painters go through the const forms, which make nothing.
    const CPlankBends& Bends() const { return m_bends.Get(); }
    CPlankBends& EditBends() { return m_bends.Edit(); }
    bool HasBends() const { return m_bends.IsMade(); }
    // Takes the bend fields whole: a plate without them makes them only for other than a flat
    // plate's, bit for bit (-0.0 is kept as read), so that files and images write back as read.
    void SetBends(const CPlankBends& bends);
    const CPlankDesignRecords& DesignRecords() const { return m_design.Get(); }
    CPlankDesignRecords& EditDesignRecords() { return m_design.Edit(); }
    bool HasDesignRecords() const { return m_design.IsMade(); }
    int GetThick() const { return thick; }

    // Empty the owned lists from the tail; neither releases bolts nor marks the tower.
    void EmptyAttachPlankList();
    void EmptyLsRefList();

    // Adds a bolt reference. With check set, a bolt already referenced within the new bolt's
    // diameter of its base point, parallel to it and of the same diameter, is returned instead.
    // Without check, attr2 <= 0 is set from the diameter first (M12 20, M16 25, M20 30, else 40).
    // A missing bolt throws CPtrException.
    CLsRef* AppendLsRef(CLsRef ref, int check);

    // Handles of 0x20 and below are refused with 0; otherwise appended as the cursor, 1.
    int AppendAttachPlank(uint32_t h);
    // Walk of the handles; null at the end.
    uint32_t* GetFirstAttachPlankHandle();
    uint32_t* GetNextAttachPlankHandle();
    // Walk of the attached plates that exist in the tower's plate list; entries naming no plate
    // are deleted from the list as they are met.
    CPlankPart* GetFirstAttachPlank();
    CPlankPart* GetNextAttachPlank();

    // The model-file record: the current layout written; every older layout read by the file's
    // version. A damaged record throws CArchiveException and leaves the plate unchanged.
    void Serialize(CArchive& ar);
    // The copy-and-paste image. A reference without its bolt throws CPtrException before anything
    // is written.
    void ToBuffer(CMemBuffer& buffer) const;
    // Reads an image into this plate, making copies of the bolts that still exist. False, with
    // the plate and the buffer position unchanged, when the buffer runs short or is malformed.
    bool FromBuffer(CMemBuffer& buffer);

    // Comparison for numbering (part_compare_plank.cpp). IsEqual: 0 when the outlines, bent faces
    // and (with compareBolts) bolts match, read forwards or with the other plate turned over;
    // 1 the outline or bent faces differ, 2 the bolts. ComparePlanks: 1 when both plates can carry
    // one part number (also for the plate itself); 0 with the difference in msg (when given),
    // "{%s}板厚不同" and the like with this plate's number. A reference without its bolt throws
    // CPtrException.
    int IsEqual(CPlankPart* other, int compareBolts, double tol);
    int ComparePlanks(CPlankPart* other, double tol, CString* msg = nullptr);

    // ---- outline design (plankpart_profile*.cpp) --------------------------------------------
    // The enveloping outline of the bolts' edge-distance circles in the unfolded plane, counter-
    // clockwise, corners sharper than minAngle (degrees) cut by chamfers, bend crossings of a
    // two-face plate marked 12. 1 when the outline was replaced; 0 with the outline unchanged for a
    // plate of three faces, without bolts, with two bolts at one point, or when no outline of three
    // vertices came out. A reference without its bolt throws CPtrException first.
    int DesignProfile(double minAngle);
    // The rectangle around the bolts of a flat plate (edge distances of the rectangle table), face
    // 1. 0 with the outline unchanged for a bent plate or a plate without bolts.
    int DesignRectProfile();
    // Mode 1: the outline's bounding box, (minX, maxY)-(maxX, minY); other modes: the smallest
    // rectangle with one side along an outline edge, as (0, 0)-(width, height). An empty outline
    // gives the zero rectangle.
    f2dRect GetMinWrapRect(int mode);
    // Area of that smallest rectangle; 0 below three vertices.
    double GetMinRectArea();
    // Signed area of the outline, positive counter-clockwise; 0 below three vertices.
    double CalArea();
    // 1 when every bolt lies inside the outline at its edge distance less the tolerance from every
    // edge (outlines of fewer than three vertices pass); else 0, with the fault (the bolt and its
    // distance, or the outline's fault) in *fault when given.
    int CheckLsEdgeSpace(double tolerance, CString* fault = nullptr);
    // Base point, frame, bent-face normals from the design records, then DesignProfile with the
    // setting "连接板邻边内角最小值". Records that give no normal (a plate read from a file) leave
    // the frame and bent normals as they are. 1 when the outline was rebuilt; 0 for a three-face
    // plate (outline untouched) or when DesignProfile refused.
    int ReDesign();

    // ---- bent faces and unfolding (plankpart_faces.cpp) --------------------------------------
    // Face index 0, 1 or 2 whose normal is most nearly parallel to the direction n.
    int GetNormFaceI(f3dPoint n) const;
    // The bolt's position (its base point less its normal offset) spread into the base plane, in
    // plate coordinates. Always 1.
    int GetLsSpreadPos(const CLsPart* bolt, f3dPoint& pos);
    // A world point on the face nearest to the direction n, spread into the base plane, in plate
    // coordinates. Always 1.
    int SpreadPoint(f3dPoint n, f3dPoint& pt);
    // The world position of an unfolded vertex (plate coordinates) of face index 0, 1 or 2; any
    // other index, or a face the plate lacks, returns v unchanged.
    f3dPoint GetRealVertex(f3dPoint v, int face);
    // An unfolded vertex turned onto its bent face (its feature 2 or 3), in plate coordinates.
    f3dPoint UnSpreadPoint(f3dPoint v);
    // A vertex on bent face 2 or 3 (plate coordinates) spread into the base plane; the result
    // carries feature = face.
    f3dPoint SpreadVertex(f3dPoint v, int face);
    // Pad plates: moves the origin onto the plane through the datum angle's end at the datum node.
    void UpdateUcsByJg();

    // Brings each bend line into the direction of its bend axis (base normal x bent normal), so
    // that a right-hand rotation by the bend angle about it folds the base face onto the bent face.
    void OrientHuoQuLines();
    // Bend angle of bent face index 1 or 2 (0 to pi); 0 for any other index.
    double GetHuoQuAngle(int face) const;

private:
    void UpdateFromDesignRecords(CPlankDesignRecords& records);

    CLazyRecord<CPlankBends> m_bends;
    CLazyRecord<CPlankDesignRecords> m_design;
};

// A plate style read from a file or a buffer: 1 to 6 stay, anything else is 0.
int GetValidPlankStyle(int v);
