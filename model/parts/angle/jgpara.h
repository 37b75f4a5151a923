// The design records of an angle: end position design, end connection, leg-normal design and cut leg.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "model/base/lazy_record.h"

#include <cstdint>

class CArchive; // records of the model file

// Ridge point styles ("楞点定位方式").
enum : int32_t {
    JG_RIDGE_TWO_STEP = 0, // "0.分两步偏移"
    JG_RIDGE_LINE_PROJ = 1, // "1.点线投影"
    JG_RIDGE_LINE_FLAT = 2, // "2.点线平推"
    JG_RIDGE_SPECIFIED = 3, // "3.直接指定楞点坐标"
};

// The texts of the ridge point styles and the base point styles as the dialog lists them; null
// outside their ranges.
const char* JgRidgeStyleText(int style);
const char* JgBasePosStyleText(int code);

// Position design record of one end of an angle (edited in "角钢楞点位置设计").
struct CJgPosPara {
    int32_t ridgeStyle = 0; // JG_RIDGE_*
    int32_t basePosStyle = 0; // "基点定位方式", the position code 0 to 15
    int32_t baseToRidgeStyle = 0; // 0 "0.投影", 1 "1.平推"
    int32_t bendWorkWing = 0; // 1 X leg, 2 Y leg, else automatic; not stored
    int32_t plainOffset = 0; // apply the two self-offsets as plain moves
    int32_t offsetXStyle = 0; // "X肢法向自偏移方式": 0 g .. 3 g3, 4 "自定义"
    int32_t offsetYStyle = 0; // "Y肢法向自偏移方式"
    double baseNormOffset = 0; // "基点法向偏移"
    double offsetXDist = 0; // custom self-offset along the X-leg normal
    double offsetYDist = 0; // custom self-offset along the Y-leg normal
    double lineStartOffsetX = 0; // projection line ("线投影定义"): offsets of its start point
    double lineStartOffsetY = 0;
    double lineEndOffsetX = 0; // and of its end point
    double lineEndOffsetY = 0;
    uint32_t datumJgHandle = 0; // "基点位置基准角钢"; 0: the node's father angle
    uint32_t lineStartJgHandle = 0; // "起始角钢"
    uint32_t lineEndJgHandle = 0; // "终止角钢"
    uint32_t bendDatumJgHandle = 0; // "火曲基准角钢"
    f3dPoint specBasePos; // base point given directly (style 15)
    int32_t baseOnDatumPoint = 0; // style 15 takes the base point from a datum point
    uint32_t datumPointHandle = 0;
    f3dPoint flatPlaneNorm { 0, 0, 1 }; // normal of the flat-push plane ("平推面")
    double bendGap = 0; // "火曲间隙"
    double offsetGauge = 0; // "偏移准距" (styles 13, 14)
    int32_t lineStartJgEnd = 0; // datum end ("基准端") of the projection line's angles: 0 start, 1 end
    int32_t lineEndJgEnd = 0;
    int32_t flatPlaneBase = 0; // "平推面基准点": 0 "节点", 1 "角钢另一端"

    // Position code on the datum angle's ridge line (1, 4, 7, 10).
    int IsInDatumJgBer() const;
    // On the datum angle's X-leg gauge line (2, 5, 8, 11, 13).
    int IsInDatumJgWingX() const;
    // On the Y-leg gauge line (3, 6, 9, 12, 14).
    int IsInDatumJgWingY() const;
    // Onto a bend line (7 to 12).
    int IsHuoQuPos() const;
    // Offset gauge line (13, 14).
    int IsOffsetZhunLine() const;
    // Group of the position code: 0 node, 1 projection, 2 flat push, 3 projected bend line,
    // 4 flat-pushed bend line, 5 offset gauge line, 6 given (also any code outside 0 to 15).
    int GetPosGroup() const;
    // Moves the code into a group, keeping its column (ridge, X leg, Y leg); 1 when the code is
    // in the group afterwards, 0 when it cannot move (codes 0 and 15, a ridge code into group 5,
    // a group outside 0 to 6).
    int SetPosGroup(int group);
};

// The two bolt lines of an end connection, which the plate designs fill.
struct CJgEndLinkLines {
    f3dLine lsLine1;
    f3dLine lsLine2;
};

// Connection record of one end of an angle.
struct CJgEndLinkPara {
    int32_t lsDiameter = 20; // "螺栓规格"
    int32_t lsCount = 2; // "螺栓数量"
    int32_t lsRows = 1; // "螺栓排数"
    int32_t extraWord0 = 0; // stored and copied, not interpreted here
    int32_t extraWords[4] = {};

    // The two lines of the end connection used by the plate designs. They are made on first
    // use, since most ends never meet a plate design; until then the const forms give zero
    // lines (f3dLine's defaults).
    f3dLine& LsLine1() { return m_lines.Edit().lsLine1; }
    f3dLine& LsLine2() { return m_lines.Edit().lsLine2; }
    const f3dLine& LsLine1() const { return m_lines.Get().lsLine1; }
    const f3dLine& LsLine2() const { return m_lines.Get().lsLine2; }
    bool HasLsLines() const { return m_lines.IsMade(); }

    // Its part of the angle's model-file record (jgpart_posrecord.cpp); the end point of the
    // second line is read only from files of 1.00.00.23 on. Lines read as zero points make no
    // record where there was none.
    void Serialize(CArchive& ar);

private:
    CLazyRecord<CJgEndLinkLines> m_lines;
};

// Design record of one leg normal.
struct CJgNormPara {
    uint32_t refJgHandle = 0; // the leg lies in the plane of this angle and the reference angle
    f3dPoint nearNorm; // approximate normal: side of the result, fallback when degenerate
    int32_t specified = 0; // 1: the stored normal stays
    int32_t byOtherWing = 0; // 1: derived from the other leg's normal
};

// The record equals the default record bit for bit (every field, header words of its points
// included): an angle holding it may as well hold none.
bool IsDefaultRecord(const CJgPosPara& para);
bool IsDefaultRecord(const CJgNormPara& para);

// Cut leg ("切肢") of one end: length L, width W, second length H.
struct CJgCutWing {
    double L = 0;
    double W = 0;
    double H = 0;
};
