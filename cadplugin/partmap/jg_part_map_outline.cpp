// The straight angle's outline and its end faces: plain, cut-angle and cut-leg shapes with their
// dimensions, the end face measured back from the drawn end as the mirror of the start face.
#include "cadplugin/partmap/jg_part_map.h"

#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/part_size.h"

#include <numbers>

namespace {

// Places the cut shapes of one end: x measured from the drawn end inwards, the end's own corner
// points, contour lines and dimensions.
struct FaceBuilder {
    CJgPartMap& map;
    int end;     // 0 start, 1 end
    double from; // drawn start x
    double lm;   // drawn end x
    bool dims;   // the cut shapes are dimensioned

    double X(double x) const { return end ? lm - x : from + x; }
    f3dPoint P(double x, double y) const { return f3dPoint(X(x), y, 0); }
    f3dPoint& Corner(int startIndex) const { return map.outlinePt[startIndex + end]; }
    void Line(double x1, double y1, double x2, double y2) const
    {
        (end ? map.endContour : map.startContour).emplace_back(P(x1, y1), P(x2, y2));
    }
    void Dim(f3dPoint a, f3dPoint b, f3dPoint linePos, double angle, double dist) const
    {
        if (!dims)
            return;
        SIZE_DIM_STRU dim;
        dim.dimStart = P(a.x, a.y);
        dim.dimEnd = P(b.x, b.y);
        // A vertical dimension stands outside the end: 20 before the start, 20 beyond the drawn end.
        dim.dimLinePos = angle != 0.0 && linePos.x == -20.0 ? f3dPoint(end ? lm + 20.0 : from - 20.0, linePos.y, 0)
                                                             : P(linePos.x, linePos.y);
        dim.angle = angle;
        dim.dist = dist;
        map.sizeDims.push_back(dim);
    }
};

constexpr double kHalfPi = std::numbers::pi / 2;

void CutAngleXLeg(const FaceBuilder& f, double w, double xl, double xw, double fromY)
{
    if (xl > 0) {
        f.Corner(8) = f.P(xl, -w);
        f.Line(0, fromY, 0, xw - w);
        f.Line(0, xw - w, xl, -w);
        f.Dim(f3dPoint(xl, -w), f3dPoint(0, xw - w), f3dPoint(-20, 0), kHalfPi, xw);
        f.Dim(f3dPoint(xl, -w), f3dPoint(0, xw - w), f3dPoint(0, -w), 0, xl);
    } else {
        f.Line(0, fromY, 0, -w);
    }
}

void CutAngleYLeg(const FaceBuilder& f, double w, double yl, double yw, double fromY)
{
    if (yl > 0) {
        f.Corner(0) = f.P(yl, w);
        f.Line(0, fromY, 0, w - yw);
        f.Line(0, w - yw, yl, w);
        f.Dim(f3dPoint(yl, w), f3dPoint(0, w - yw), f3dPoint(-20, 0), kHalfPi, yw);
        f.Dim(f3dPoint(yl, w), f3dPoint(0, w - yw), f3dPoint(0, w), 0, yl);
    } else {
        f.Line(0, fromY, 0, w);
    }
}

} // namespace

bool CJgPartMap::CreateOutline(CJgPart* jg, bool startFace, bool endFace)
{
    if (!jg)
        return false;
    length = AngleSize(*jg).length;
    width = jg->GetWidth();
    thick = jg->GetThick();
    const double x0 = ModulateX(0), lm = ModulateX(length);
    const double w = width, t = thick;
    for (int e = 0; e < 2; ++e) {
        const double x = e ? lm : x0;
        outlinePt[e].Set(x, w);
        outlinePt[2 + e].Set(x, t);
        outlinePt[4 + e].Set(x, 0);
        outlinePt[6 + e].Set(x, -t);
        outlinePt[8 + e].Set(x, -w);
    }
    const bool dims = g_sysSetPara.PartMapStyle == 0;
    if (startFace)
        CreateEndFace(jg, 0, 0.0, lm, dims);
    if (endFace)
        CreateEndFace(jg, 1, 0.0, lm, dims);
    return true;
}

void CJgPartMap::CreateEndFace(CJgPart* jg, int end, double from, double to, bool dims)
{
    const FaceBuilder f { *this, end, from, to, dims };
    const double w = width, t = thick;
    const int style = jg->cutWingSide[end];
    const CJgCutWing& cut = jg->cutWing[end];
    const double lc = cut.L, wc = cut.W, hc = cut.H;
    const double* ca = jg->cutAngle + 4 * end;
    const double xl = ca[0], xw = ca[1], yl = ca[2], yw = ca[3];

    if (style == 1) { // X leg cut
        f.Corner(4) = f.P(lc, 0);
        f.Corner(6) = f.P(lc, -t);
        f.Corner(8) = f.P(hc, -w);
        f.Line(hc, -w, lc, -t);
        f.Line(lc, -t, lc, 0);
        f.Line(lc, 0, 0, wc);
        const f3dLine slope(f.P(lc, 0), f.P(0, wc));
        Int3dpl(slope, f3dLine(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0)), f.Corner(4));
        Int3dpl(slope, f3dLine(f3dPoint(0, t, 0), f3dPoint(1, t, 0)), f.Corner(2));
        f.Dim(f3dPoint(0, -w), f3dPoint(hc, -w), f3dPoint(0, -w - 5), 0, hc);
        f.Dim(f3dPoint(0, -w - 10), f3dPoint(lc, 0), f3dPoint(0, -20), 0, lc);
        f.Dim(f3dPoint(lc, 0), f3dPoint(0, wc), f3dPoint(-20, 0), kHalfPi, wc);
        CutAngleYLeg(f, w, yl, yw, wc);
    } else if (style == 2) { // Y leg cut, the mirror in y
        f.Corner(4) = f.P(lc, 0);
        f.Corner(2) = f.P(lc, t);
        f.Corner(0) = f.P(hc, w);
        f.Line(hc, w, lc, t);
        f.Line(lc, t, lc, 0);
        f.Line(lc, 0, 0, -wc);
        const f3dLine slope(f.P(lc, 0), f.P(0, -wc));
        Int3dpl(slope, f3dLine(f3dPoint(0, -t, 0), f3dPoint(1, -t, 0)), f.Corner(6));
        f.Dim(f3dPoint(0, -w - 10), f3dPoint(hc, w), f3dPoint(0, w + 10), 0, hc);
        f.Dim(f3dPoint(0, w + 10), f3dPoint(lc, 0), f3dPoint(0, 20), 0, lc);
        f.Dim(f3dPoint(lc, 0), f3dPoint(0, -wc), f3dPoint(-20, 0), kHalfPi, wc);
        CutAngleXLeg(f, w, xl, xw, -wc);
    } else if (!(xl >= 1e-9) && !(yl >= 1e-9)) {
        f.Line(0, w, 0, -w);
    } else {
        // The X leg's cut angle runs from the ridge outwards; the Y leg's from the ridge upwards.
        if (xl > 0) {
            f.Corner(8) = f.P(xl, -w);
            f.Line(xl, -w, 0, xw - w);
            f.Line(0, xw - w, 0, 0);
            f.Dim(f3dPoint(0, xw - w), f3dPoint(xl, -w), f3dPoint(-20, 0), kHalfPi, xw);
            f.Dim(f3dPoint(0, xw - w), f3dPoint(xl, -w), f3dPoint(0, -w), 0, xl);
        } else {
            f.Line(0, -w, 0, 0);
        }
        if (yl > 0) {
            f.Corner(0) = f.P(yl, w);
            f.Line(0, 0, 0, w - yw);
            f.Line(0, w - yw, yl, w);
            f.Dim(f3dPoint(0, w - yw), f3dPoint(yl, w), f3dPoint(-20, 0), kHalfPi, yw);
            f.Dim(f3dPoint(0, w - yw), f3dPoint(yl, w), f3dPoint(0, w), 0, yl);
        } else {
            f.Line(0, w, 0, 0);
        }
    }
}
