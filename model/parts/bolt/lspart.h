// CLsPart: a bolt of the tower's bolt list, with its size, fittings, axis, base point and design records.
#pragma once

#include "geometry/entities/coord3d.h"
#include "geometry/entities/point3d.h"
#include "geometry/containers/placed_body.h"
#include "geometry/entities/ucs.h"
#include "model/base/lazy_record.h"
#include "model/parts/datum/design_vector.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/part.h"
#include "platform/text.h"

#include <cstdint>

class CArchive;
class CMemBuffer;
class fBody;

// The washers or the pad plate under the nut ("加垫类型:"). In pad-plate mode `padMaster`
// occupies the storage of `thick` and `count`, as the stored records expect.
struct DIANQUAN_STRU {
    int32_t gasketType = 0;  // 0 washers ("垫圈"), 1 pad plate ("垫板"); 16-bit in the file
    union {
        struct {
            int16_t thick;   // washer thickness in mm ("垫圈厚:")
            int16_t count;   // number of washers ("垫圈数量:")
        };
        int32_t padMaster;   // 1 when the bolt is marked "垫板正本"
    };
    uint32_t padHandle = 0;  // the pad plate ("垫板0X:")
    double offset = 0;       // washer displacement along the bolt ("位移:")

    DIANQUAN_STRU() : padMaster(0) {}
};

// Position styles of CLsPosPara::posStyle, as the dialog "螺栓位置设计" lists them.
enum : int32_t {
    LS_POS_NONE = 0,         // "0.无设计信息"
    LS_POS_JG_CROSS = 1,     // "1.心线交叉点"
    LS_POS_JG_END = 2,       // "2.角钢端楞点"
    LS_POS_NODE = 3,         // "3.基准节点"
    LS_POS_LS_MIRROR = 4,    // "4.螺栓对称"
    LS_POS_LS_QUAD = 5,      // "5.螺栓镜像"
    LS_POS_LS_RELATIVE = 6,  // "6.螺栓相对螺栓"
};

// The text of a position style as the dialog lists it; null outside 0 to 6.
const char* LsPosStyleText(int style);

// The position design record of a bolt's base point. Handles below 0x20 mean "none".
struct CLsPosPara {
    int32_t posStyle = 0;           // LS_POS_*
    uint32_t datumJg1Handle = 0;    // "基准角钢1": styles 1, 2, 3, 6
    uint32_t datumJg2Handle = 0;    // "基准角钢2": style 1
    uint32_t datumNodeHandle = 0;   // "基准节点": style 3
    uint32_t datumLsHandle = 0;     // datum bolt: styles 4, 5, 6
    double gauge1 = 0;              // "基准心距1"
    double gauge2 = 0;              // "基准心距2"
    int32_t direction = 0;          // styles 2, 3, 6: 0 "始->终", 1 "终->始"; style 4 mirror
                                    // type 1..3; style 5 quarter-turn code 1..4
    int32_t offsetWing = 0;         // leg of wingOffset: 0 "X肢", 1 "Y肢"
    double wingOffset = 0;          // "横向距离"
    double lenOffset = 0;           // "纵向距离"
    double normOffset = 0;          // "法向偏移"
};

// The design records of a bolt's axis and base point.
struct CLsDesignRecords {
    CDesignVector normDesign; // design record of workNorm
    CLsPosPara posDesign;     // design record of basePos
};

// One bolt is shared by every part it passes through; those parts hold references to it
// (CLsRef) and the bolt counts them in refCount. The tower's bolt list owns the bolt.
struct CLsPart : CPart {
    int32_t refCount;         // references pointing at this bolt
    f3dCoord workNorm;        // axis direction, unit length once set
    f3dCoord basePos;         // base point, the origin of the bolt frame
    int32_t diameter;         // M size in mm
    double validLen;          // valid length in mm
    double orgLen;            // valid length before the bolt became a step bolt
    int32_t solidDirty;       // 1 while the cached solid no longer matches the bolt
    char grade[4];            // grade text, at most three characters and the NUL
    double headDiameter;      // head size across corners; filled by the solid builder
    double headHeight;
    double holeDIncrement;    // hole diameter = diameter + holeDIncrement
    double throughThick;      // grip ("通过厚度:")
    DIANQUAN_STRU gasket;
    int32_t doubleNut;        // "双帽"
    int32_t antiTheft;        // "防盗螺栓"
    int32_t springWasher;     // "带弹簧垫"
    int32_t footNail;         // step bolt ("脚钉")
    int32_t nonStatHole;      // "非统材孔"
    int32_t footAnchor;       // 1 on an anchor bolt of a foot's base plate: left out of the bolt
                              // rows of the tables. The bolt record has no room for it: reading a
                              // tower sets it again on the bolts of every foot's base plate.
    uint32_t rayNoWord;       // "射线号": bit n-1 set for ray n
    fBody* body;              // the solid in model coordinates, owned: made when a check asks for it

    // Part type 2, one reference, M20 x 60 of grade "6.8", hole clearance 1.5, no design.
    CLsPart();
    ~CLsPart();
    CLsPart(const CLsPart&) = delete;
    CLsPart& operator=(const CLsPart&) = delete;

    // The design records of the axis and of the base point. Most bolts of a tower are placed by
    // hand or by a plate design that keeps no record, so the records are made when first edited;
    // until then the readers see the default records (no design).
    const CDesignVector& NormDesign() const { return m_design.Get().normDesign; }
    const CLsPosPara& PosDesign() const { return m_design.Get().posDesign; }
    CDesignVector& EditNormDesign() { return m_design.Edit().normDesign; }
    CLsPosPara& EditPosDesign() { return m_design.Edit().posDesign; }
    bool HasDesignRecords() const { return m_design.IsMade(); }

    // The solid as drawn: the shape shared by the bolts of its kind, placed where this bolt stands.
    // Only the solid view and the checks place bolts, so the record is made on the first placement
    // (PlaceLsSolid); until then the readers see an empty solid (no shape, generation 0). Once made
    // it stays at its address for the bolt's life, as the display keeps its drawing by that address.
    const fPlacedBody& Solid() const { return m_solid.Get(); }
    fPlacedBody& EditSolid() { return m_solid.Edit(); }
    bool HasSolid() const { return m_solid.IsMade(); }
    // Stores both records; a bolt without records makes them only when either differs from the
    // default record (bit for bit, so that -0.0 is kept).
    void SetDesignRecords(const CDesignVector& norm, const CLsPosPara& pos);

    void AddRef() { ++refCount; }
    // One reference less; returns the new count (a bolt released at 0 goes to -1).
    int Release() { return --refCount; }
    // A reference to this bolt with the low 16 bits of rayNo; posFlag and attributes 0.
    CLsRef GetLsRef(int rayNo);

    // A vector longer than 1e-9 becomes the normalised axis; either way the solid is marked
    // stale and the owner marked modified. Returns the axis in force.
    f3dPoint SetWorkNorm(const f3dPoint& norm);
    f3dPoint GetWorkNorm() const { return workNorm; }
    void SetBasePoint(const f3dPoint& pos);
    f3dPoint GetBasePoint() const { return basePos; }
    // Taken only when d >= 1; returns the diameter in force.
    int SetDiameter(int d);
    int GetDiameter() const { return diameter; }
    // Taken only when L > 1e-9; returns the length in force.
    double SetLength(double L);
    // Adds to the length without marking the solid; returns the new length.
    double AddLength(double x);
    double GetLength() const { return validLen; }
    void SaveOrgLength(double L) { orgLen = L; }
    double GetOrgLength() const { return orgLen; }
    // Back to the length saved before the bolt became a step bolt.
    void RestoreOrgLength();

    // Axis from the normal design; nothing happens when it is manual or its datum is missing.
    void CalWorkNorm();
    // Base point from the position design: 1 designed (or nothing to do), 0 failed with basePos
    // unchanged. Messages thrown inside are shown and give 0.
    int CalBasePos();
    // The bolt frame: origin basePos, z the axis. Throws the text
    // "螺栓方向为空值" for a zero axis.
    UCS_STRU GetUcs();
    // Size and fittings, axis and base point of the source; no flag is set.
    void CopyProperty(const CLsPart& source);
    // Grade, length and diameter from the bolt library by grip; 0 and no change when no row fits.
    int CalGuiGe();
    // Washer thickness and count for a gap in mm; 0 and no change for a diameter not in the table.
    int DesignWasher(double gap);
    // Data check: 0, or -1 .. -4 (LsCheckMessage gives the report line).
    int CheckData() const;

    // The model-file record: writes the current layout, reads every older one by the file
    // version. A damaged record throws CArchiveException; then the bolt is unchanged.
    void Serialize(CArchive& ar);
    // The copy-and-paste image. FromBuffer reads the whole image or nothing: false when the
    // buffer runs short, with the bolt and the buffer position unchanged.
    void ToBuffer(CMemBuffer& buffer) const;
    bool FromBuffer(CMemBuffer& buffer);
    bool FromBuffer(CMemBuffer* buffer) { return buffer && FromBuffer(*buffer); }
    void ToBuffer(CMemBuffer* buffer) const
    {
        if (buffer)
            ToBuffer(*buffer);
    }

private:
    CLazyRecord<CLsDesignRecords> m_design;
    CLazyRecord<fPlacedBody> m_solid;

    void MarkChanged();
    int CalBasePosChecked();
};

// The report line of a bolt data-check code ("0X%X螺栓...数据有误!\n"); empty for 0 and unknown codes.
CString LsCheckMessage(int code, uint32_t handle);

// The grade text of a bolt as the records store it: the code page 936 form zero-padded to 4
// bytes, and back (terminated, UTF-8). Shared by the file record and the buffer image.
void LsGradeToBytes(const char grade[4], uint8_t out[4]);
void LsGradeFromBytes(const uint8_t in[4], char grade[4]);
