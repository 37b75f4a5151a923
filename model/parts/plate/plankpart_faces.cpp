// CPlankPart bent faces: which face a direction belongs to, spreading points into the base plane and folding
// them back.
#include "model/parts/plate/plankpart.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cmath>
#include <utility>

namespace {

// Right-hand rotation of p (plate coordinates) about the bend line, from its start to its end.
// A line whose ends coincide leaves p unchanged.
void RotateAboutLine(f3dPoint& p, double angle, const f3dLine& line)
{
    rotate_point_around_axis(p, angle, line.startPt, line.endPt);
}

int BentFaces(int faceCount)
{
    return faceCount >= 3 ? 2 : faceCount == 2 ? 1 : 0;
}

} // namespace

// The bend line is stored in plate coordinates and the bend axis z x n is a world direction, so
// the line's direction is taken to world before the two are compared. (Taking it the other way,
// world to plate, compares two different frames and flips the line of any plate whose frame is
// not the world's, which then folds the face to the wrong side.)
void CPlankPart::OrientHuoQuLines()
{
    const int bent = BentFaces(faceCount);
    for (int i = 0; i < bent; ++i) {
        const f3dPoint axis = cross_prod(ucs.axis_z, Bends().huoQuNorm[i]);
        f3dPoint dir = Bends().huoQuLine[i].endPt - Bends().huoQuLine[i].startPt;
        vector_trans(dir, ucs, 1);
        if (dot_prod(dir, axis) < 0)
            std::swap(EditBends().huoQuLine[i].startPt, EditBends().huoQuLine[i].endPt);
    }
}

double CPlankPart::GetHuoQuAngle(int face) const
{
    if (face != 1 && face != 2)
        return 0;
    return cal_angle_of_2vec(ucs.axis_z, Bends().huoQuNorm[face - 1]);
}

int CPlankPart::GetNormFaceI(f3dPoint n) const
{
    if (faceCount != 2 && faceCount != 3)
        return 0;
    normalize(n);
    const double z = std::fabs(dot_prod(n, ucs.axis_z.normalized()));
    const double b = std::fabs(dot_prod(n, Bends().huoQuNorm[0]));
    if (faceCount == 2)
        return b < z ? 0 : 1;
    const double c = std::fabs(dot_prod(n, Bends().huoQuNorm[1]));
    if (b < z && c < z)
        return 0;
    return c < b ? 1 : 2;
}

int CPlankPart::SpreadPoint(f3dPoint n, f3dPoint& pt)
{
    OrientHuoQuLines();
    const int k = GetNormFaceI(n);
    if (k == 1 || k == 2) {
        coord_trans(pt, ucs, 0);
        RotateAboutLine(pt, -GetHuoQuAngle(k), Bends().huoQuLine[k - 1]);
        coord_trans(pt, ucs, 1);
    }
    project_point(pt, ucs.origin, ucs.axis_z);
    coord_trans(pt, ucs, 0);
    return 1;
}

int CPlankPart::GetLsSpreadPos(const CLsPart* bolt, f3dPoint& pos)
{
    if (!bolt)
        throw CPtrException();
    pos = bolt->basePos - bolt->PosDesign().normOffset * bolt->workNorm;
    return SpreadPoint(bolt->workNorm, pos);
}

f3dPoint CPlankPart::GetRealVertex(f3dPoint v, int face)
{
    OrientHuoQuLines();
    if (face == 0) {
        coord_trans(v, ucs, 1);
    } else if ((face == 1 && faceCount >= 2) || (face == 2 && faceCount >= 3)) {
        RotateAboutLine(v, GetHuoQuAngle(face), Bends().huoQuLine[face - 1]);
        coord_trans(v, ucs, 1);
    }
    return v;
}

f3dPoint CPlankPart::UnSpreadPoint(f3dPoint v)
{
    if (v.feature != PLANK_FACE_2 && v.feature != PLANK_FACE_3)
        return v;
    OrientHuoQuLines();
    const int face = v.feature - 1;
    RotateAboutLine(v, GetHuoQuAngle(face), Bends().huoQuLine[face - 1]); // keeps the feature
    return v;
}

f3dPoint CPlankPart::SpreadVertex(f3dPoint v, int face)
{
    if (face == PLANK_FACE_2 || face == PLANK_FACE_3) {
        OrientHuoQuLines();
        RotateAboutLine(v, -GetHuoQuAngle(face - 1), Bends().huoQuLine[face - 2]);
    }
    v.feature = face;
    return v;
}

void CPlankPart::UpdateUcsByJg()
{
    if (plankStyle != PLANK_STYLE_PAD)
        return;
    CTower* tower = CTower::GetCurTower();
    CJgPart* jg = tower && datumJgHandle >= kFirstHandle ? tower->Jg.FromHandle(datumJgHandle) : nullptr;
    if (!jg)
        return;
    jg->CalPosition();
    const bool atStart = jg->startNode && jg->startNode->handle == datumNodeHandle;
    const f3dPoint end = atStart ? jg->GetStartPos() : jg->GetEndPos();
    project_point(ucs.origin, end, ucs.axis_z);
    isModified = 1;
    MarkModified();
}
