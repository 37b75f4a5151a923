// CDatumPoint, CDatumLine and CDatumPlane: the tower's construction points, lines and planes.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/parts/part.h"
#include "platform/text.h"

#include <cstdint>

class CArchive;

// Width of the description field in the model-file records, counted in code page 936 bytes; the
// text keeps at most one byte less so that the field always ends with a NUL.
inline constexpr int kDatumDescriptionBytes = 50;

// How a datum point obtains its position (CDatumPoint::datum_pos_style).
enum : int32_t {
    DATUM_POS_MANUAL = 0, // "手动输入"
    DATUM_POS_JG_BER = 1, // "角钢楞点定位点"
    DATUM_POS_JG_NODE = 2, // "角钢节点定位点"
    DATUM_POS_LINE_CROSS = 3, // "基准线空间交点"
    DATUM_POS_LINE_AXIS = 4, // "基准线上轴向坐标不变点"
    DATUM_POS_PLANE_AXIS = 5, // "基准面上指定轴向点"
};

// The label of a position style in the datum point dialog; null outside 0 to 5.
const char* DatumPosStyleText(int style);

// Cuts a description to what the record's field can hold; 0 and nothing changed for a text with
// characters that code page 936 lacks.
int SetDatumDescription(CString& description, const char* text);

// A new datum point is all zero, its part base included, except the owner mask and the part type:
// the type stays "unset" (100), because 0 would make the point pass for a node wherever an
// object found by handle is told apart by its type. Only the parameters of the current style
// mean anything; the others keep whatever they held.
struct CDatumPoint : CPlacedPart {
    int32_t number = 0; // shown with the description and the handle
    CString description; // user text
    int32_t datum_pos_style = DATUM_POS_MANUAL;
    f3dPoint pos; // typed in (style 0), partly typed in (style 4), else computed by UpdatePos
    // styles 1 and 2: a point on an angle
    uint32_t hDatumRod = 0; // the datum angle
    uint32_t hDatumNode = 0; // style 2: the node whose datum point on the angle is the base
    int16_t direction = 0; // 0 measured from the start towards the end ("始->终"), else "终->始"
    int16_t offset_wing = 0; // 0 the X leg, else the Y leg
    double len_offset = 0; // "纵向偏移量"
    double wing_offset = 0; // "肢方向偏移量"
    double normal_offset = 0; // "肢法向偏移量"
    // style 3: the crossing of two datum lines
    uint32_t hDatumLine1 = 0;
    uint32_t hDatumLine2 = 0;
    // style 4: a point on a datum line; style 5: where an axis meets a datum plane
    uint32_t hDatumLine = 0;
    uint32_t hDatumPlane = 0;
    int16_t axis = 0; // 0 X ("X轴"), 1 Y ("Y轴"), 2 Z ("Z轴")

    CDatumPoint()
    {
        cfgWord = 0;
        statMatCoef = 0;
        reserved2 = 0;
        ZeroAtom(ucs.axis_x);
        ZeroAtom(ucs.axis_y);
        ZeroAtom(ucs.axis_z);
        ZeroAtom(ucs.origin);
        ucs.axis_x.Set();
        ucs.axis_y.Set();
        ucs.axis_z.Set();
        ucs.origin.Set();
        ZeroAtom(pos);
        permission = kDefaultPermission;
    }

    int SetDescription(const char* text) { return SetDatumDescription(description, text); }

    // Recomputes `pos` by the style: 1 done (also for style 0 and unknown styles), 0 failed after
    // a message box. A missing angle, node, line or plane leaves `pos` as it was.
    int UpdatePos();

    // Writes or reads the model-file record: handle, style, number, description, position and
    // the parameters of the style.
    void Serialize(CArchive& ar);

private:
    int CalPos();
};

// A datum line runs through two datum points; its end points are their positions at the last update.
struct CDatumLine : CPlacedPart {
    int32_t number = 0;
    CString description;
    f3dPoint startPt;
    f3dPoint endPt;
    uint32_t hPointArr[2] = {}; // the datum points, first then second

    CDatumLine() = default;

    int SetDescription(const char* text) { return SetDatumDescription(description, text); }

    // Updates both datum points and takes their positions: 1 done, 0 after a message box with
    // the old end points kept.
    int UpdateLine();

    // Writes or reads the model-file record (114 bytes).
    void Serialize(CArchive& ar);
};

// A datum plane through three datum points: base point the first, unit normal by the right-hand
// rule of the three in order.
struct CDatumPlane : CPlacedPart {
    f3dPoint base_pos;
    f3dPoint work_norm;
    int32_t number = 0;
    CString description;
    uint32_t hPointArr[3] = {}; // the datum points in order

    CDatumPlane() = default;

    int SetDescription(const char* text) { return SetDatumDescription(description, text); }

    // Updates the three datum points and recomputes base point and normal: 1 done; 0 when a
    // point is missing (after a message box) or the three are collinear (silently), the old
    // values kept.
    int UpdatePlane();
    f3dPoint GetNorm() const { return work_norm; }
    f3dPoint GetBasePt() const { return base_pos; }

    // Writes or reads the model-file record (118 bytes).
    void Serialize(CArchive& ar);
};
