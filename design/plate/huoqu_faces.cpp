// The bent faces of a node plate: the division of a three-face plate's angle sets, the two bend
// lines with their control points, the angle ends re-designed against the bend lines, the side of
// a bend datum angle a bent face lies on, and the turn between a bent face and face 1.
#include "design/plate/plank_designer.h"

#include "design/plate/combined_faces.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line2d.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The first gauge of one leg: the angle's own when it carries them, else the library row.
int FirstGauge(const CJgPart* jg, int wing)
{
    if (jg->useOwnGauge)
        return wing == 0 ? jg->gaugeX[0] : jg->gaugeY[0];
    JgZhunJu zj {};
    GetJgZhunJu(zj, jg->GetWidth());
    return zj.g;
}

f3dPoint WingVec(const CJgPart* jg, int wing)
{
    return wing == 0 ? jg->GetWingVecX() : jg->GetWingVecY();
}

// Both points of a line in plate coordinates, intersected as unbounded lines with a bend line.
f3dPoint CutBendLine(const f3dLine& bend, const f3dPoint& a, const f3dPoint& b)
{
    double x = 0, y = 0;
    const int r = Int2dpl(f2dLine(f2dPoint(bend.startPt.x, bend.startPt.y), f2dPoint(bend.endPt.x, bend.endPt.y)),
        f2dLine(f2dPoint(a.x, a.y), f2dPoint(b.x, b.y)), x, y);
    if (r == -1)
        throw CString("火曲线或角钢准线定义有误,数据错误");
    if (r == 0)
        throw CString("火曲线与基准角钢准线平行,数据错误");
    return f3dPoint(x, y, 0);
}

} // namespace

bool BendLineInModel(const CPlankPart& plate, int i, f3dPoint& a, f3dPoint& dir)
{
    a = plate.Bends().huoQuLine[i].startPt;
    f3dPoint b = plate.Bends().huoQuLine[i].endPt;
    a.z = b.z = 0;
    coord_trans(a, plate.ucs, 1);
    coord_trans(b, plate.ucs, 1);
    dir = b - a;
    return normalize(dir) != 0;
}

f3dPoint CPlankDesigner::RotateFacePoint(f3dPoint pt, int face, int direction)
{
    if (face < 2 || face > 3)
        return pt;
    const f3dPoint faceNorm = plank->Bends().huoQuNorm[face - 2];
    double theta = cal_angle_of_2vec(plank->ucs.axis_z, faceNorm);
    const f3dPoint axis = faceNorm ^ plank->ucs.axis_z;
    const f3dLine& bend = plank->Bends().huoQuLine[face - 2];
    if (direction == 0)
        theta = -theta;
    f3dPoint dir = bend.endPt - bend.startPt;
    vector_trans(dir, plank->ucs, 1);
    if (dir * axis < 0)
        theta = -theta;
    rotate_point_around_axis(pt, theta, bend.startPt, bend.endPt);
    return pt;
}

int CPlankDesigner::GetHuoQuFaceSide(int i)
{
    CJgPart* bend = huoQuDatumJg[i];
    if (!bend)
        throw "没有这个火曲基准角钢,数据输入错误!";
    const std::vector<CJgPart*>& face = faceJgList[i == 0 ? 1 : 2];
    if (face.empty())
        throw "缺少火曲面上的射线角钢,数据输入错误!";
    CJgPart* ray = face.front();
    const f3dPoint v = GetJgLinkEnd(ray) == 0 ? ray->GetEndPos() - ray->GetStartPos() : ray->GetStartPos() - ray->GetEndPos();
    int wing = 0;
    GetJgWorkWing(bend, &wing);
    const f3dPoint n = wing == 0 ? bend->GetWingNormY() : bend->GetWingNormX();
    return n * v > 0 ? 1 : 0;
}

void CPlankDesigner::DivideHuoQuFaceJgs()
{
    datumNode = ctx.tower.Node.FromHandle(plank->datumNodeHandle);
    huoQuDatumJg[0] = plank->Bends().huoQuDatum[0].jg;
    huoQuDatumJg[1] = plank->Bends().huoQuDatum[1].jg;
    if (!huoQuDatumJg[0] || !huoQuDatumJg[1])
        throw "缺少火曲角钢";
    // One sheet is bent along a line to one side only: faces 2 and 3 cannot both leave face 1 along
    // the same angle.
    if (huoQuDatumJg[0] == huoQuDatumJg[1]) {
        CString text;
        text.Format("两根火曲线基准角钢是同一根角钢0X%X,第二面与第三面不能沿同一条火曲线弯出,不能设计此多面板,请另选火曲线基准角钢!",
            huoQuDatumJg[0]->handle);
        throw text;
    }
    // Every set is read by its first angle: an empty one cannot be placed on any face.
    if (faceJgList[0].empty() || faceJgList[1].empty() || faceJgList[2].empty())
        throw "缺少第二面上的射线角钢,数据错误!";

    auto direction = [this](const CJgPart* jg) {
        if (datumNode && jg->startNode == datumNode)
            return jg->GetEndDatumPos() - jg->GetStartDatumPos();
        return jg->GetStartDatumPos() - jg->GetEndDatumPos();
    };
    f3dPoint d1 = direction(huoQuDatumJg[0]);
    f3dPoint d2 = direction(huoQuDatumJg[1]);
    UCS_STRU frame;
    frame.origin = f3dPoint(0, 0, 0);
    frame.axis_z = d1 ^ d2;
    AdjustNormToView(frame.axis_z);
    normalize(frame.axis_z);
    frame.axis_y = d2;
    normalize(frame.axis_y);
    frame.axis_x = frame.axis_y ^ frame.axis_z;
    normalize(frame.axis_x);
    auto local = [&frame](f3dPoint v) {
        vector_trans(v, frame, 0);
        return v;
    };
    f3dPoint l1 = local(d1), l2 = local(d2);
    // The bend records are kept in turning order in face 1's plane (face 2's bend line first).
    const bool turnedBack = DistOf2dPtLine(l2, f3dPoint(0, 0, 0), l1) <= 0;

    // Face 1 lies in the plane of the two bend datum angles. When a set leaves that plane (a leg's
    // piece beyond a bend of the leg, a plan member) the faces are bent out of it, and each set
    // belongs to the face whose plane holds it: face 1's plane, or the plane through a bend datum
    // angle and the set. A turn order in face 1's plane says nothing of a set lying across it (a
    // plan member seen in the plane of a leg and a horizontal lies along the horizontal).
    std::vector<CJgPart*> sets[3] = { faceJgList[0], faceJgList[1], faceJgList[2] };
    f3dPoint n1 = d1 ^ d2;
    const double bendsCross = normalize(n1);
    auto unit = [&direction](const CJgPart* jg) {
        f3dPoint v = direction(jg);
        normalize(v);
        return v;
    };
    // How far (the sine) the set's angles lean out of the plane with normal n.
    auto offPlane = [&unit](const std::vector<CJgPart*>& set, const f3dPoint& n) {
        double off = 0;
        for (const CJgPart* jg : set)
            off = std::max(off, std::fabs(unit(jg) * n));
        return off;
    };
    // The normal of the plane through a bend datum angle and the set: its first angle not along it.
    auto bentNormal = [&unit](const std::vector<CJgPart*>& set, const f3dPoint& bend) {
        f3dPoint b = bend;
        normalize(b);
        for (const CJgPart* jg : set) {
            f3dPoint n = b ^ unit(jg);
            if (normalize(n) > 0.05)
                return n;
        }
        return f3dPoint(0, 0, 0);
    };
    auto bentOff = [&](const std::vector<CJgPart*>& set, const f3dPoint& bend) {
        const f3dPoint n = bentNormal(set, bend);
        return n.mod() > 0 ? offPlane(set, n) : 1.0;
    };
    constexpr double kInPlane = 0.03; // about 1.7 degrees
    bool bent = false;
    if (bendsCross > 0.05) {
        for (const auto& set : sets)
            bent = bent || offPlane(set, n1) > kInPlane;
    }
    if (bent) {
        static const int kOrders[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
        auto misfit = [&](const int* order) {
            return offPlane(sets[order[0]], n1) + bentOff(sets[order[1]], d1) + bentOff(sets[order[2]], d2);
        };
        // The sets as picked, unless another division fits the planes clearly better.
        const int* best = kOrders[0];
        double bestMisfit = misfit(best) - kInPlane;
        for (const auto& order : kOrders) {
            const double m = misfit(order);
            if (m < bestMisfit) {
                best = order;
                bestMisfit = m;
            }
        }
        std::vector<CJgPart*> faces[3] = { sets[best[0]], sets[best[1]], sets[best[2]] };
        // An angle picked into a set whose face does not hold it goes to the face that does (the
        // first angle of a bent face, which sets its plane, stays).
        const f3dPoint normals[3] = { n1, bentNormal(faces[1], d1), bentNormal(faces[2], d2) };
        for (int f = 0; f < 3; ++f) {
            std::vector<CJgPart*>& list = faces[f];
            for (size_t i = f == 0 ? 0 : 1; i < list.size();) {
                CJgPart* jg = list[i];
                const bool fixed = jg == datumJg || jg == huoQuDatumJg[0] || jg == huoQuDatumJg[1];
                const double own = normals[f].mod() > 0 ? std::fabs(unit(jg) * normals[f]) : 0;
                int to = -1;
                for (int g = 0; g < 3 && !fixed && own > kInPlane; ++g) {
                    if (g != f && normals[g].mod() > 0 && std::fabs(unit(jg) * normals[g]) <= kInPlane)
                        to = g;
                }
                if (to < 0) {
                    ++i;
                    continue;
                }
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                faces[to].push_back(jg);
            }
        }
        if (faces[0].empty() || faces[1].empty() || faces[2].empty())
            throw CString("数据错误,无法划分火曲面角钢集");
        for (int f = 0; f < 3; ++f)
            faceJgList[f] = faces[f];
        // A bent face is turned from face 1 by less than a right angle, to the side of its bend
        // line away from face 1: one whose angles lead back over face 1 (a plan member at a leg,
        // taken into a face bent along the leg) folds past a right angle, and its bolts and outline
        // would be laid on face 1's side, the outline crossing itself. It is refused before any
        // dialog, naming the angle.
        const f3dPoint bends[2] = { d1, d2 };
        for (int k = 0; k < 2; ++k) {
            f3dPoint along = bends[k];
            normalize(along);
            auto across = [&](f3dPoint v) {
                normalize(v);
                v = v - along * (v * along);
                return v - n1 * (v * n1);
            };
            CJgPart* first = faces[k + 1].front();
            const f3dPoint ray = across(direction(first));
            const f3dPoint face1 = across(bends[1 - k]);
            if (ray.mod() > 0.05 && face1.mod() > 0.05 && ray * face1 > 0.05 * ray.mod() * face1.mod()) {
                CString text;
                text.Format("第%d面射线角钢0X%X折向第一面一侧,该面与第一面的火曲角超过90°,不能设计此多面板,请另选火曲线基准角钢或各面射线角钢!",
                    k + 2, first->handle);
                throw text;
            }
        }
        // Each bent face keeps the bend datum angle it was paired with; the records go in turning
        // order in face 1's plane, as the outline takes them.
        if (turnedBack) {
            std::swap(plank->EditBends().huoQuDatum[0], plank->EditBends().huoQuDatum[1]);
            std::swap(faceJgList[1], faceJgList[2]);
            huoQuDatumJg[0] = plank->Bends().huoQuDatum[0].jg;
            huoQuDatumJg[1] = plank->Bends().huoQuDatum[1].jg;
        }
        SelectDatumWing();
        return;
    }

    if (turnedBack) {
        std::swap(plank->EditBends().huoQuDatum[0], plank->EditBends().huoQuDatum[1]);
        huoQuDatumJg[0] = plank->Bends().huoQuDatum[0].jg;
        huoQuDatumJg[1] = plank->Bends().huoQuDatum[1].jg;
        std::swap(l1, l2);
    }
    const double base = Cal2dLineAng(0, 0, l1.x, l1.y);
    auto turn = [&](const f3dPoint& v) {
        double a = Cal2dLineAng(0, 0, v.x, v.y) - base;
        if (a < 0)
            a += kTwoPi;
        return a;
    };
    const double b = turn(l2);
    const double a1 = turn(local(direction(faceJgList[0].front())));
    const double a2 = turn(local(direction(faceJgList[1].front())));
    const double a3 = turn(local(direction(faceJgList[2].front())));

    int target[3] = { 0, 0, 0 }; // new face (1 to 3) of the sets of faces 1, 2, 3
    auto set = [&target](int f1, int f2, int f3) {
        target[0] = f1;
        target[1] = f2;
        target[2] = f3;
    };
    if (a1 <= b && a3 < a2)
        set(1, 2, 3);
    else if (a1 <= b && a3 > a2)
        set(1, 3, 2);
    else if (a1 > b && a2 <= b && a3 < a1)
        set(2, 1, 3);
    else if (a1 > b && a2 <= b && a3 > a1)
        set(3, 1, 2);
    else if (a1 > b && a2 > b && a1 < a2)
        set(3, 2, 1);
    else if (a1 > b && a2 > b && a1 >= a2 && a3 < a2)
        set(2, 3, 1);
    else
        throw CString("数据错误,无法划分火曲面角钢集");
    for (int i = 0; i < 3; ++i) {
        if (target[i] != i + 1)
            faceJgList[target[i] - 1] = sets[i];
    }
    SelectDatumWing();
}

void CPlankDesigner::DesignHuoQuLine()
{
    if (plank->faceCount < 2)
        return;
    if (!datumNode)
        datumNode = ctx.tower.Node.FromHandle(plank->datumNodeHandle);

    // Bend lines, and the bend datum angles placed by control points.
    for (int i = 0; i < 2 && huoQuDatumJg[i]; ++i) {
        CJgPart* bend = huoQuDatumJg[i];
        int wing = 0;
        GetJgWorkWing(bend, &wing);
        const f3dPoint w = WingVec(bend, wing);
        const double width = bend->GetWidth();
        const double gap = huoQuGap[i];
        const int side = GetHuoQuFaceSide(i);
        f3dPoint a, e;
        if (huoQuByCtrlPt && bend != datumJg && datumJg) {
            f3dPoint d = bend->endNode->pos - bend->startNode->pos;
            const bool starts = GetJgLinkEnd(bend) == 0;
            if (starts) {
                a = datumJg->GetDatumPosBer(datumNode);
                e = a + d;
            } else {
                e = datumJg->GetDatumPosBer(datumNode);
                a = e - d;
            }
            f3dPoint p, q;
            if (side == 1) {
                p = a + w * gap;
                q = e + w * gap;
            } else {
                p = a - w * (gap + width);
                q = e - w * (gap + width);
            }
            normalize(d);
            bend->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
            bend->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
            JgZhunJu zj {};
            GetJgZhunJu(zj, datumJg->GetWidth());
            if (starts) {
                p = p + d * zj.g;
                bend->startLocked = 0;
                bend->SetStartPos(p);
                bend->SetEndPos(q);
                const double o = bend->CalWingOddment(0, wing);
                f3dPoint along = q - p;
                normalize(along);
                p = p + along * o;
                bend->SetStartPos(p);
            } else {
                q = q - d * zj.g;
                bend->endLocked = 0;
                bend->SetStartPos(p);
                bend->SetEndPos(q);
                const double o = bend->CalWingOddment(1, wing);
                f3dPoint along = p - q;
                normalize(along);
                q = q + along * o;
                bend->SetEndPos(q);
            }
            if (!bend->startLocked)
                bend->startLocked = 1;
            if (!bend->endLocked)
                bend->endLocked = 1;
        } else {
            a = bend->GetStartPos();
            e = bend->GetEndPos();
            const f3dPoint shift = side == 1 ? w * -gap : w * (gap + width);
            a = a + shift;
            e = e + shift;
        }
        coord_trans(a, plank->ucs, 0);
        coord_trans(e, plank->ucs, 0);
        a.z = 0;
        e.z = 0;
        plank->EditBends().huoQuLine[i].startPt = a;
        plank->EditBends().huoQuLine[i].endPt = e;
        if (!(huoQuByCtrlPt && bend != datumJg && datumJg))
            LayBendLineOnTheRayLeg(i);
    }

    // Control points: the bend line meets the datum gauge line and the first face-2 ray's gauge
    // line. A three-face plate joined on the bend lines needs them as well.
    if (datumJg && huoQuDatumJg[0] && (plank->faceCount == 2 || rayJointStyle == 1)) {
        int wing = 0;
        GetJgWorkWing(datumJg, &wing);
        const f3dPoint u = WingVec(datumJg, wing);
        const double g = FirstGauge(datumJg, wing);
        if (huoQuDatumJg[0] == datumJg) {
            const f3dPoint ber = datumJg->GetDatumPosBer(datumNode);
            huoQuCtrlPt[0] = GetHuoQuFaceSide(0) == 1 ? ber - u * huoQuGap[0] : ber + u * (datumJg->GetWidth() + huoQuGap[0]);
            huoQuCtrlPt[1] = huoQuCtrlPt[0];
        } else {
            f3dPoint s = datumJg->GetStartPos() + u * g;
            f3dPoint t = datumJg->GetEndPos() + u * g;
            coord_trans(s, plank->ucs, 0);
            coord_trans(t, plank->ucs, 0);
            f3dPoint c = CutBendLine(plank->Bends().huoQuLine[0], s, t);
            coord_trans(c, plank->ucs, 1);
            huoQuCtrlPt[0] = c;
            CJgPart* ray = nullptr;
            for (CJgPart* jg : faceJgList[1]) {
                const int end = GetJgLinkEnd(jg);
                if ((end == 0 && jg->StartPosPara().IsInDatumJgBer()) || (end == 2 && jg->EndPosPara().IsInDatumJgBer())) {
                    ray = jg;
                    break;
                }
            }
            if (!ray) {
                huoQuCtrlPt[1] = huoQuCtrlPt[0];
            } else {
                int rWing = 0;
                GetJgWorkWing(ray, &rWing);
                const f3dPoint r = WingVec(ray, rWing);
                const double gR = FirstGauge(ray, rWing);
                f3dPoint rs = ray->GetStartPos() + r * gR;
                f3dPoint re = ray->GetEndPos() + r * gR;
                coord_trans(rs, plank->ucs, 0);
                coord_trans(re, plank->ucs, 0);
                rs = RotateFacePoint(rs, 2, 1);
                re = RotateFacePoint(re, 2, 1);
                f3dPoint c2 = CutBendLine(plank->Bends().huoQuLine[0], rs, re);
                coord_trans(c2, plank->ucs, 1);
                huoQuCtrlPt[1] = c2;
            }
        }
    }

    // The bend datum angles follow their bend lines.
    for (int i = 0; i < 2; ++i) {
        CJgPart* bend = huoQuDatumJg[i];
        if (!bend)
            continue;
        if (huoQuByCtrlPt && bend != datumJg) {
            int wing = 0;
            GetJgWorkWing(bend, &wing);
            const double offset = GetHuoQuFaceSide(i) == 1 ? -huoQuGap[i] : bend->GetWidth() + huoQuGap[i];
            for (CJgPosPara* para : { &bend->EditStartPosPara(), &bend->EditEndPosPara() }) {
                if (wing == 0) {
                    para->offsetXStyle = 4;
                    para->offsetXDist = offset;
                } else {
                    para->offsetYStyle = 4;
                    para->offsetYDist = offset;
                }
            }
        }
        bend->ClearCalFlags();
        bend->startCalculated = 0;
        bend->endCalculated = 0;
        bend->CalPosition();
    }

    auto connectedRecord = [this](CJgPart* jg, bool passingAsEnd) -> CJgPosPara* {
        const int end = GetJgLinkEnd(jg);
        if (end == 0)
            return &jg->EditStartPosPara();
        if (end == 2 || passingAsEnd)
            return &jg->EditEndPosPara();
        return nullptr;
    };
    auto recompute = [this](CJgPart* jg) {
        if (GetJgLinkEnd(jg) == 0)
            jg->CalStartPos();
        else
            jg->CalEndPos();
    };

    // Face-1 angles joined on the first control point.
    if (plank->faceCount == 2 && rayJointStyle == 1) {
        for (CJgPart* jg : faceJgList[0]) {
            if (jg == huoQuDatumJg[0] || jg == datumJg)
                continue;
            jg->ClearCalFlags();
            CJgPosPara* para = connectedRecord(jg, true);
            para->basePosStyle = 15;
            para->specBasePos = huoQuCtrlPt[0];
            recompute(jg);
        }
    }

    auto bendStyle = [](CJgPosPara* para) {
        if (para->IsInDatumJgBer())
            para->basePosStyle = 7;
        else if (para->IsInDatumJgWingX())
            para->basePosStyle = 8;
        else if (para->IsInDatumJgWingY())
            para->basePosStyle = 9;
    };

    // Face-2 angles against bend line 1.
    for (CJgPart* jg : faceJgList[1]) {
        jg->ClearCalFlags();
        const bool moved = !StaysOffTheBendLine(jg, 2);
        const int end = GetJgLinkEnd(jg);
        if (end == 1 || CarriesOtherBoltsAtItsEnd(jg))
            continue;
        CJgPosPara* para = connectedRecord(jg, false);
        if (plank->faceCount == 2 && para->IsInDatumJgBer() && (end == 0 || huoQuByCtrlPt))
            continue;
        if (rayJointStyle == 1) {
            para->basePosStyle = 15;
            para->specBasePos = huoQuCtrlPt[1];
        } else {
            if (rayJointStyle == 0) {
                bendStyle(para);
            } else if (rayJointStyle == 2) {
                if (para->IsInDatumJgWingX())
                    para->basePosStyle = 13;
                else if (para->IsInDatumJgWingY())
                    para->basePosStyle = 14;
            }
            para->baseNormOffset = normOffset;
            para->bendGap = huoQuGap[0];
            para->offsetGauge = offsetZhunLine[0];
        }
        para->bendDatumJgHandle = huoQuDatumJg[0] ? huoQuDatumJg[0]->handle : 0;
        jg->ClearCalFlags();
        recompute(jg);
        if (moved)
            LayRayLegInTheFace(jg, 2, jg == faceJgList[1].front());
    }

    // Face-3 angles against bend line 2.
    for (CJgPart* jg : faceJgList[2]) {
        jg->ClearCalFlags();
        if (GetJgLinkEnd(jg) == 1)
            continue;
        const bool moved = !StaysOffTheBendLine(jg, 3);
        CJgPosPara* para = connectedRecord(jg, false);
        bendStyle(para);
        para->bendGap = huoQuGap[1];
        para->offsetGauge = 0;
        para->bendDatumJgHandle = huoQuDatumJg[1] ? huoQuDatumJg[1]->handle : 0;
        jg->ClearCalFlags();
        recompute(jg);
        if (moved)
            LayRayLegInTheFace(jg, 3, jg == faceJgList[2].front());
    }
}

bool CPlankDesigner::CarriesOtherBoltsAtItsEnd(CJgPart* jg) const
{
    const int end = GetJgLinkEnd(jg);
    if (end == 1 || !jg->GetLsRefList())
        return false;
    const f3dPoint at = end == 0 ? jg->GetStartPos() : jg->GetEndPos();
    f3dPoint dir = end == 0 ? jg->GetEndPos() - jg->GetStartPos() : jg->GetStartPos() - jg->GetEndPos();
    const double length = dir.mod();
    if (normalize(dir) == 0)
        return false;
    for (CLsRef& ref : *jg->GetLsRefList()) {
        const CLsPart* bolt = ref.GetLsPtr();
        if (bolt && !plank->lsRefList->FromHandle(bolt->handle) && (bolt->basePos - at) * dir < length / 2)
            return true;
    }
    return false;
}

bool CPlankDesigner::StaysOffTheBendLine(CJgPart* jg, int face)
{
    const int end = GetJgLinkEnd(jg);
    if (end == 1)
        return true;
    if ((end == 0 && jg->startLocked) || (end == 2 && jg->endLocked))
        return true;
    // An end that holds the bolts of another plate already (the upper leg piece at a leg node
    // whose other face was plated first) stays where that plate laid it: moved onto this plate's
    // bend line it left those bolts 1.4 mm inside the other plate's bent face.
    if (CarriesOtherBoltsAtItsEnd(jg))
        return true;
    const CJgPosPara& para = end == 0 ? jg->StartPosPara() : jg->EndPosPara();
    const bool ber = para.IsInDatumJgBer();
    const bool wing = para.IsInDatumJgWingX() || para.IsInDatumJgWingY();
    if (face == 3)
        return !ber && !wing;
    // As DesignHuoQuLine treats the ends of face 2.
    if (plank->faceCount == 2 && ber && (end == 0 || huoQuByCtrlPt))
        return true;
    if (rayJointStyle == 1)
        return false;
    if (rayJointStyle == 2)
        return !wing;
    return !ber && !wing;
}

void CPlankDesigner::LayBendLineOnTheRayLeg(int i)
{
    // A ray of the bent face that stays where it is (a leg's upper piece at a bend of the leg, its
    // end the bent angle's) fixes that face: the plate lies against the ray's leg as face 1 lies on
    // the datum angle's. The bend line beside the bend datum angle stood the face off the leg or in
    // it by the line's distance from where the two planes meet, times the turn between the faces.
    // Held there: it passes the node, its end is locked (a bent angle's), or it goes on from the
    // datum angle's ridge as the design leaves it. An end left alone only because its record names
    // no place on the datum angle is no such hold.
    auto held = [this, i](CJgPart* jg) {
        const int end = GetJgLinkEnd(jg);
        if (end == 1 || (end == 0 && jg->startLocked) || (end == 2 && jg->endLocked) || CarriesOtherBoltsAtItsEnd(jg))
            return true;
        const CJgPosPara& para = end == 0 ? jg->StartPosPara() : jg->EndPosPara();
        return i == 0 && plank->faceCount == 2 && para.IsInDatumJgBer() && (end == 0 || huoQuByCtrlPt);
    };
    CJgPart* ray = nullptr;
    for (CJgPart* jg : faceJgList[i + 1]) {
        if (held(jg)) {
            ray = jg;
            break;
        }
    }
    if (!ray)
        return;
    f3dPoint n = plank->Bends().huoQuNorm[i];
    if (normalize(n) == 0)
        return;
    const f3dPoint nx = ray->GetWingNormX();
    const f3dPoint ny = ray->GetWingNormY();
    f3dPoint leg = std::fabs(nx * n) >= std::fabs(ny * n) ? nx : ny;
    // Neither leg lies in the face: there is nothing to lay it against.
    if (std::fabs(leg * n) < 0.99)
        return;
    const bool under = leg * n > 0;
    if (!under)
        leg = -leg;
    f3dLine& line = plank->EditBends().huoQuLine[i];
    f3dPoint d = line.endPt - line.startPt;
    d.z = 0;
    if (normalize(d) == 0)
        return;
    // The bend line runs where face 1's plane meets the leg's: the face is the leg's plane. (Laid
    // along the bend datum angle, the line turned with that angle: a horizontal turned by the
    // plate at its other end turned this face off the leg and moved the leg's bolts against the
    // line, so that the legs of one tower were drilled unlike.)
    f3dPoint face = leg;
    f3dPoint meet = plank->ucs.axis_z ^ face;
    vector_trans(meet, plank->ucs, 0);
    meet.z = 0;
    if (normalize(meet) == 0)
        return;
    if (meet.x * d.x + meet.y * d.y < 0)
        meet = -meet;
    d = meet;
    f3dPoint along = d;
    vector_trans(along, plank->ucs, 1);
    // The face's plane: on the leg's outer face (and the plate's offset from it, as face 1 from the
    // datum angle's leg) when the leg lies under the plate, a plate's thickness below it when the
    // leg lies on the plate.
    f3dPoint on = ray->GetStartPos() + (under ? face * normOffset : face * -static_cast<double>(plankThick));
    coord_trans(on, plank->ucs, 0);
    n = face;
    vector_trans(n, plank->ucs, 0);
    const f3dPoint across(-d.y, d.x, 0);
    const double turn = n * across;
    // The face lies in face 1's plane: no bend to move.
    if (std::fabs(turn) < 1e-6)
        return;
    plank->EditBends().huoQuNorm[i] = face;
    // The line moves across to where the planes meet, its ends square across from where they were.
    const f3dPoint mid = (line.startPt + line.endPt) * 0.5;
    const double half = (line.endPt - line.startPt).mod() / 2;
    const double step = ((on - mid) * n) / turn;
    const f3dPoint centre = mid + across * step;
    line.startPt = centre - d * half;
    line.endPt = centre + d * half;
    line.startPt.z = line.endPt.z = 0;
    KeepTheBendDatumLegOffTheBendLine(i, ray, across);
}

void CPlankDesigner::KeepTheBendDatumLegOffTheBendLine(int i, CJgPart* ray, const f3dPoint& across)
{
    // Where the planes meet is where the plate must bend, but it may lie over the bend datum angle's
    // leg (a horizontal at the leg's bend whose leg reaches up past it): that leg and its bolts would
    // lie under the bent face, which turns into the leg. The line cannot move (face 2 lies on the
    // ray's leg), so the bend datum angle's end at the node moves away from it across face 1 until
    // its leg stands the bend gap clear, as bend datum angles placed by control points are laid
    // beside their bend lines. Its end is locked there. The angle turns in face 1 about its other
    // end, and the bolts it carries already (a plate at its other end, designed first, left the
    // horizontal where it crossed this plate's bend line by 12 mm) turn with it, so that each keeps
    // its place on the leg.
    CJgPart* bend = huoQuDatumJg[i];
    if (!bend || bend == datumJg)
        return;
    const int end = GetJgLinkEnd(bend);
    if (end == 1)
        return;
    const bool xLeg = std::fabs(bend->GetWingNormX() * plank->ucs.axis_z) > 0.99;
    if (!xLeg && std::fabs(bend->GetWingNormY() * plank->ucs.axis_z) < 0.99)
        return;
    const f3dLine& line = plank->Bends().huoQuLine[i];
    f3dPoint outward = ray->startNode == datumNode ? ray->GetEndPos() - ray->GetStartPos() : ray->GetStartPos() - ray->GetEndPos();
    vector_trans(outward, plank->ucs, 0);
    const double toFace2 = outward.x * across.x + outward.y * across.y > 0 ? 1 : -1;
    auto beyond = [&](f3dPoint p) {
        coord_trans(p, plank->ucs, 0);
        return ((p.x - line.startPt.x) * across.x + (p.y - line.startPt.y) * across.y) * toFace2;
    };
    const f3dPoint at = end == 0 ? bend->GetStartPos() : bend->GetEndPos();
    const f3dPoint edge = at + (xLeg ? bend->GetWingVecX() : bend->GetWingVecY()) * bend->GetWidth();
    const double need = std::max(beyond(at), beyond(edge)) + huoQuGap[i];
    if (need <= 0)
        return;
    f3dPoint away = across * (-toFace2 * need);
    vector_trans(away, plank->ucs, 1);
    const f3dPoint pivot = end == 0 ? bend->GetEndPos() : bend->GetStartPos();
    TurnBoltsWithTheAngle(bend, pivot, at, at + away);
    if (end == 0) {
        bend->SetStartPos(at + away);
        bend->startLocked = 1;
    } else {
        bend->SetEndPos(at + away);
        bend->endLocked = 1;
    }
}

void CPlankDesigner::TurnBoltsWithTheAngle(CJgPart* jg, const f3dPoint& pivot, const f3dPoint& from, const f3dPoint& to)
{
    f3dPoint u = from - pivot, v = to - pivot;
    f3dPoint axis = u ^ v;
    if (normalize(axis) == 0 || !jg->GetLsRefList())
        return;
    const double theta = cal_angle_of_2vec(u, v);
    // The turn's sense as the point functions take it: the one that takes `from` to `to`.
    f3dPoint probe = from;
    rotate_point_around_axis(probe, theta, pivot, pivot + axis);
    const double sense = (probe - to).mod() < (from - to).mod() ? 1 : -1;
    auto turn = [&](f3dPoint p) {
        rotate_point_around_axis(p, theta * sense, pivot, pivot + axis);
        return p;
    };
    for (CLsRef& ref : *jg->GetLsRefList()) {
        CLsPart* bolt = ref.GetLsPtr();
        if (!bolt)
            continue;
        NoteMovedBolt(*bolt);
        const f3dPoint base = turn(bolt->basePos);
        const f3dPoint norm = turn(bolt->basePos + bolt->workNorm) - base;
        bolt->SetWorkNorm(norm);
        bolt->SetBasePoint(base);
    }
    for (CJgEndLinkPara* link : { &jg->startLink, &jg->MidLink(), &jg->endLink })
        for (f3dLine* l : { &link->LsLine1(), &link->LsLine2() }) {
            l->startPt = turn(l->startPt);
            l->endPt = turn(l->endPt);
        }
}

double CPlankDesigner::FromTheBendLines(const f3dPoint& p, int face, const f3dPoint& along, double* rate) const
{
    double nearest = 1e9;
    if (rate)
        *rate = 0;
    if (!plank || plank->faceCount < 2 || face < 1 || face > plank->faceCount)
        return nearest;
    for (int i = 0; i + 2 <= plank->faceCount; ++i) {
        if (face != 1 && face != i + 2)
            continue;
        const std::vector<CJgPart*>& rays = faceJgList[i + 1];
        if (rays.empty())
            continue;
        f3dPoint a, u;
        if (!BendLineInModel(*plank, i, a, u))
            continue;
        // The bent face's side: where its first ray leads from the node, seen in face 1's plane
        // (turning the face about the line keeps a point on its side).
        const CJgPart* ray = rays.front();
        const f3dPoint far = GetJgLinkEnd(ray) == 0 ? ray->GetEndPos() : ray->GetStartPos();
        f3dPoint w1 = plank->ucs.axis_z ^ u;
        const double bentSide = (far - a) * w1 > 0 ? 1 : -1;
        f3dPoint w = GetFaceNorm(face) ^ u;
        if (normalize(w) == 0)
            continue;
        if (face == 1)
            w = w * -bentSide;
        else if ((far - a) * w < 0)
            w = -w;
        const double d = (p - a) * w;
        if (d < nearest) {
            nearest = d;
            if (rate)
                *rate = along * w;
        }
    }
    return nearest;
}

void CPlankDesigner::LayRayLegInTheFace(CJgPart* jg, int face, bool facesRay)
{
    // Moved onto the bend line, the ray turns about its far end; its leg normals, made square to
    // the new axis, would lean its leg off the face by that turn. The face's first ray, whose
    // direction set the face, sets it again: the face holds the bend line and the ray's new axis.
    // The leg on the face takes the face's normal square to the new axis, and the other leg
    // follows.
    f3dPoint n = plank->Bends().huoQuNorm[face - 2];
    f3dPoint u = jg->GetEndPos() - jg->GetStartPos();
    if (normalize(n) == 0 || normalize(u) == 0)
        return;
    if (facesRay) {
        f3dPoint b = plank->Bends().huoQuLine[face - 2].endPt - plank->Bends().huoQuLine[face - 2].startPt;
        b.z = 0;
        vector_trans(b, plank->ucs, 1);
        f3dPoint turned = u ^ b;
        if (normalize(turned) != 0 && std::fabs(turned * n) > 0.99) {
            if (turned * plank->ucs.axis_z < 0)
                turned = -turned;
            plank->EditBends().huoQuNorm[face - 2] = turned;
            n = turned;
        }
    }
    const f3dPoint nx = jg->GetWingNormX();
    const f3dPoint ny = jg->GetWingNormY();
    const bool xLeg = std::fabs(nx * n) >= std::fabs(ny * n);
    const f3dPoint leg = xLeg ? nx : ny;
    if (std::fabs(leg * n) < 0.99)
        return;
    f3dPoint want = n - u * (n * u);
    if (normalize(want) == 0)
        return;
    if (want * leg < 0)
        want = -want;
    // The leg's normal is the plate's now, not one worked out from a reference angle: it is kept in
    // the ray's record as a specified normal, so that placing the ray again (by itself, with the
    // whole tower, or in the model opened again) leaves the leg against the face its bolts grip.
    // The other leg follows it unless its own normal is specified.
    CJgNormPara& inFace = xLeg ? jg->EditNormXDesign() : jg->EditNormYDesign();
    CJgNormPara& other = xLeg ? jg->EditNormYDesign() : jg->EditNormXDesign();
    inFace.nearNorm = want;
    inFace.byOtherWing = 0;
    if (!other.specified)
        other.byOtherWing = 1;
    if (xLeg) {
        jg->SetWingNormX(want, 1);
        jg->SetWingNormY(want ^ u, jg->NormYDesign().specified);
    } else {
        jg->SetWingNormY(want, 1);
        jg->SetWingNormX(u ^ want, jg->NormXDesign().specified);
    }
}

void CPlankDesigner::LayBentRaysOnThePlate()
{
    // A ray of face 2 moved onto the bend line has its end laid on the bend datum angle's leg plane
    // moved by the record's normal offset, and its own ridge offset moves it on from there. On a
    // combined datum angle both carry half the gap once the rays are designed (the bend datum
    // angle, a ray of face 1, is laid against the plate; the ray takes the offset every ray of the
    // plate takes): the upper leg piece at a slope change stood the whole gap under face 2, its
    // bolts gripping no plate. Once every ray is laid, the offset is made up from where the end has
    // come to lie, measured square to the face the ray lies in: for the face's first ray the plane
    // through the bend line along its axis (the face is set to it again), else face 2. A ray that
    // carries bolts of other parts the move would leave behind stays where it is.
    if (plank->faceCount < 2 || rayJointStyle == 1 || faceJgList[1].empty())
        return;
    f3dPoint a, along;
    if (!BendLineInModel(*plank, 0, a, along))
        return;
    bool anyMoved = false;
    for (CJgPart* jg : faceJgList[1]) {
        const int end = GetJgLinkEnd(jg);
        if (end == 1)
            continue;
        const bool start = end == 0;
        CJgPosPara& para = start ? jg->EditStartPosPara() : jg->EditEndPosPara();
        if (!para.IsHuoQuPos() || (start ? jg->startLocked : jg->endLocked))
            continue;
        const bool facesRay = jg == faceJgList[1].front();
        // A combined ray's own axis is the middle of its gap, where the plate's middle belongs;
        // a single ray's ridge, and a T-shaped one's on its flange, lies on the side of the plate
        // its working leg is on.
        CGroupJgPart* group = (jg->classFlags & JG_CLASS_GROUP) ? ctx.tower.GroupJg.FromHandle(jg->handle) : nullptr;
        const bool inTheGap = group && HalfGapOfTheFace(ctx.tower, jg, plank->Bends().huoQuNorm[0]) > 0;
        const double want = inTheGap ? plankThick / 2.0 : GetJgWorkWing(jg) == 1 ? 0 : plankThick;
        const CJgPosPara was = para;
        const f3dPoint from = start ? jg->GetStartPos() : jg->GetEndPos();
        bool moved = false;
        for (int pass = 0; pass < 4; ++pass) {
            f3dPoint n = plank->Bends().huoQuNorm[0];
            if (facesRay)
                n = (jg->GetEndPos() - jg->GetStartPos()) ^ along;
            if (normalize(n) == 0)
                break;
            if (n * plank->ucs.axis_z < 0)
                n = -n;
            const double off = ((start ? jg->GetStartPos() : jg->GetEndPos()) - a) * n - want;
            // A difference under half a millimetre is left as it was designed.
            if (std::fabs(off) < 0.05 || (pass == 0 && std::fabs(off) < 0.5))
                break;
            para.baseNormOffset -= off;
            jg->ClearCalFlags();
            if (start)
                jg->CalStartPos();
            else
                jg->CalEndPos();
            moved = true;
        }
        if (!moved)
            continue;
        const f3dPoint to = start ? jg->GetStartPos() : jg->GetEndPos();
        if (LeftBehindByMove(jg, start, to - from) > 0.5) {
            para = was;
            if (start)
                jg->SetStartPos(from);
            else
                jg->SetEndPos(from);
            continue;
        }
        LayRayLegInTheFace(jg, 2, facesRay);
        // Measured at its end, a single ray that leans was laid out again only as far as its end:
        // its leg rests on the plate once more at its farthest bolt. (A combined ray holds the
        // plate in its gap; its sub-angles follow it below.)
        if (!group) {
            CJgPart* const laying = curJg;
            curJg = jg;
            SettleRayLegOnThePlate();
            curJg = laying;
        }
        anyMoved = true;
    }
    // The sub-angles of a combined ray laid on a bent face follow it: their bolts grip the plate
    // where the combined angle's gap holds it.
    for (int face = 1; face < 3; ++face)
        for (CJgPart* jg : faceJgList[face])
            if (jg->classFlags & JG_CLASS_GROUP)
                if (CGroupJgPart* group = ctx.tower.GroupJg.FromHandle(jg->handle)) {
                    group->UpdateSonJgPos();
                    group->UpdateSonJgWingNorm();
                    anyMoved = true;
                }
    if (!anyMoved)
        return;
    for (CLsRef& ref : *plank->lsRefList) {
        if (CLsPart* bolt = ref.GetLsPtr()) {
            bolt->CalBasePos();
            bolt->CalWorkNorm();
        }
    }
}
