// Where a step bolt laid up a leg piece from its lower end falls on a node plate lying on the
// piece: the frame tests of step bolts type the spacing that puts one there.
#pragma once

#include "detail_check.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace frametest {

// The distance along the piece, from its lower end (with its oddment), of a place on the first
// gauge line of the piece's leg that lies against face 1 of the plate, more than `edge` inside the
// plate's outline and more than `clear` from every bolt of the piece; the nearest such place to
// the piece's upper end. 0 when there is none. `wing` gets that leg (0 X, 1 Y).
inline int StepBoltPlaceOnPlate(CJgPart& piece, CPlankPart& plate, int& wing, double edge = 10, double clear = 25)
{
    const bool fromEnd = piece.endNode->pos.z > piece.startNode->pos.z;
    f3dPoint axis = piece.GetEndPos() - piece.GetStartPos();
    normalize(axis);
    const f3dPoint p0 = fromEnd ? piece.GetEndPos() + axis * piece.endOddment : piece.GetStartPos() - axis * piece.startOddment;
    const f3dPoint dir = fromEnd ? axis * -1.0 : axis;
    wing = std::fabs(piece.GetWingNormX() * plate.ucs.axis_z) > 0.999 ? 0 : 1;
    const f3dPoint legNorm = wing == 0 ? piece.GetWingNormX() : piece.GetWingNormY();
    if (std::fabs(legNorm * plate.ucs.axis_z) <= 0.999)
        return 0;
    const f3dPoint legVec = wing == 0 ? piece.GetWingVecX() : piece.GetWingVecY();
    JgZhunJu zj {};
    if (!GetJgZhunJu(zj, piece.GetWidth()))
        return 0;
    std::vector<f3dPoint> outline;
    for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i)
        outline.push_back(plate.vertexList[i]);
    f3dPoint bendPoint = plate.Bends().huoQuPoint;
    bendPoint.z = 0;
    const std::vector<f3dPoint> face1 = detailcheck::FaceOutline(outline, 1, plate.faceCount, &bendPoint);
    const double length = piece.GetLength();
    for (int along = static_cast<int>(length) - 40; along > length - 1000 && along > 0; along -= 5) {
        const f3dPoint hole = p0 + dir * along + legVec * zj.g;
        const f3dPoint q = detailcheck::Unfolded(plate, hole, legNorm, 1);
        if (!detailcheck::InsidePolygon(q.x, q.y, face1))
            continue;
        double nearest = 1e9;
        for (size_t i = 0; i < face1.size(); ++i)
            nearest = std::min(nearest, detailcheck::EdgeDistance(q.x, q.y, face1[i], face1[(i + 1) % face1.size()]));
        bool free = nearest > edge;
        for (CLsRef& ref : *piece.lsRefList) {
            f3dPoint b = ref.GetLsPtr()->basePos - hole;
            b = b - legNorm * (b * legNorm);
            free = free && b.mod() > clear;
        }
        if (free)
            return along;
    }
    return 0;
}

} // namespace frametest
