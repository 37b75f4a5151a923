// Angle geometry utilities: the working leg for a direction, the side a ray angle leaves a bend datum
// angle, and points turned onto a bent face.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"

#include <cstdint>

struct CJgPart;

// The leg of the angle whose normal lies closer to v goes to *leg when leg is given (1 the Y leg,
// also on a tie; 0 the X leg); the result is 1 when that normal points along v, else 0. 0 and no
// leg for a null angle.
//   v at 45 degrees between the two normals chooses the Y leg.
int JudgeWorkWing(CJgPart* jg, f3dPoint v, int* leg = nullptr);

// With the normals and v made unit: 1 or 0 by the sign of nX . v when |nX . v| > 0.707, else by the
// sign of nY . v when |nY . v| > 0.707; otherwise (and for a null angle) throws the CString
// "角钢肢方向与指定方向不符,数据错误!".
int CheckJgWingDirect(CJgPart* jg, f3dPoint v);

// On which side the ray angle leaves the bend datum angle: 1 when its direction away from the datum
// angle has a positive dot product with the datum angle's X-leg normal (flag not 0) or Y-leg normal
// (flag 0). The ray angle's start touches the datum angle when its start node lies on it (its father
// angle is the datum angle) or is one of its end nodes; otherwise its end must. Throws the CString
// texts "没有这个火曲基准角钢,数据输入错误!", "缺少火曲面上的射线角钢,数据输入错误!" and
// "选择了错误的火曲基准角钢,数据输入错误!".
int CalPosOnHuoQuJg(CJgPart* bendJg, CJgPart* rayJg, int flag);

// The record of CalHuoQuOffsetPos.
struct HUOQU_OFFSET_PARA {
    f3dPoint faceNorm; // normal A of the face the point lies in
    f3dLine bendLine;
    f3dPoint otherNorm; // normal N of the face it is turned onto
    f3dPoint pos; // the point P
    int32_t flag = 1; // 0 turns the other way
};

// P turned about the bend line by the angle between A and N (N reversed first when A . N < 0), the
// angle negated when the flag is 0 and again when (N x A) . (line end - line start) < 0. Returns 1,
// or 0 with out = P when the bend line has no length.
//   Equal normals leave the point where it is.
int CalHuoQuOffsetPos(f3dPoint& out, const HUOQU_OFFSET_PARA& para);

struct CNode;

// Widens the range along the angle that the node's connecting plates occupy: low and high are
// points of the angle's own system (BuildUCS style 0: z along the member from the ridge start) that
// the caller starts with a large and a small z; low takes any point found below low.z and high any
// point above high.z. For each of the three plate records of the node's first member group:
//   - a handle of 0x20 or less is no plate;
//   - a handle that names no plate of the tower is shown as "0X%X节点处0X%X连接板被恶意删除，请查实！"
//     (node, plate) and the record is cleared;
//   - a single-bolt plate (design type 6) with bolts first takes its first bolt's work normal as its
//     normal (a first reference without its bolt throws CPtrException);
//   - a plate with an outline widens the range by the z of its vertices and by the points where
//     its edges, laid flat onto the leg it lies on, cross that leg's edge line and the ridge line;
//   - a plate without outline (fewer than three vertices) is measured through the other angles
//     that start or end at the node: where their leg edge and ridge lines, laid onto the angle's
//     working leg, cross its leg edge and ridge lines (only the z of low and high changes).
// Returns 1 when any record was empty or measured, else 0 (also for a null angle or node).
int VerifyNodePlank(CJgPart* jg, CNode* node, f3dPoint& low, f3dPoint& high);

struct CLsPart;

// How far a bolt on the angle is left from it when one end of the angle (start or not) moves by
// `move` and the angle turns about its other end: the share of the move at the bolt's place along
// the angle. The bolts within a quarter of the length from the other end belong to that end's
// connection, which turns with the angle there as the second end of every member is designed:
// they give 0.
double LeftBehindByEndMove(const CJgPart& jg, const CLsPart& bolt, bool start, const f3dPoint& move);
