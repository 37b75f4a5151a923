// The builders of bent plates: two faces (one bend), three faces (two bends meeting at a bend
// point, with notch lines) and the folded plate; each bend gets its bend line, the two lines of
// its bend zone, a note with its angle and a small mark.
#include "cadplugin/partmap/plank_part_map.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/plate/plankpart.h"
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = 57.29577951308232;

f3dLine Line(const f3dPoint& a, const f3dPoint& b, int32_t kind)
{
    f3dLine line(f3dPoint(a.x, a.y, a.z), f3dPoint(b.x, b.y, b.z));
    line.feature = kind;
    return line;
}

f3dPoint Foot(const f3dLine& bendLine, const f3dPoint& p)
{
    f3dPoint foot;
    SnapPerp(&foot, bendLine, p, nullptr);
    return foot;
}

// The digits of a vertex's face code hold the faces it belongs to (12: base face and face 2).
bool HasFaceDigit(int32_t code, int face) { return code / 10 == face || code % 10 == face; }

} // namespace

bool CPlankPartMap::CreateTwoFace(CPlankPart* plate)
{
    const OutlineScan scan = ScanOutline(plate, Builder::TwoFace);
    AddOutlineDims(plate, scan, false);
    AddBend(plate, scan, Builder::TwoFace, 1);
    FinishBuild(plate, true);
    return true;
}

bool CPlankPartMap::CreateThreeFace(CPlankPart* plate)
{
    const OutlineScan scan = ScanOutline(plate, Builder::ThreeFace);
    const f3dPoint& p = plate->Bends().huoQuPoint;
    lines.push_back(Line(f3dPoint(p.x - 5, p.y, 0), f3dPoint(p.x + 5, p.y, 0), PLANK_LINE_OUTLINE));
    lines.push_back(Line(f3dPoint(p.x, p.y - 5, 0), f3dPoint(p.x, p.y + 5, 0), PLANK_LINE_OUTLINE));
    AddOutlineDims(plate, scan, false);
    AddBend(plate, scan, Builder::ThreeFace, 1);
    AddBend(plate, scan, Builder::ThreeFace, 2);
    AddNotchLines(plate);
    FinishBuild(plate, true);
    return true;
}

bool CPlankPartMap::CreateFoldPlank(CPlankPart* plate)
{
    const OutlineScan scan = ScanOutline(plate, Builder::Fold);
    AddOutlineDims(plate, scan, false);
    AddBend(plate, scan, Builder::Fold, 1);
    AddBend(plate, scan, Builder::Fold, 2);
    FinishBuild(plate, true);
    return true;
}

void CPlankPartMap::AddNotchLines(CPlankPart* plate)
{
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        v.push_back(*p);
    for (size_t i = 0; i < v.size(); ++i) {
        const f3dPoint& a = v[i];
        const f3dPoint& b = v[(i + 1) % v.size()];
        if (a.feature == 3 && b.feature == 2) {
            lines.push_back(Line(plate->Bends().huoQuPoint, f3dPoint(a.x, a.y, a.z), PLANK_LINE_OUTLINE));
            lines.push_back(Line(plate->Bends().huoQuPoint, f3dPoint(b.x, b.y, b.z), PLANK_LINE_OUTLINE));
            return;
        }
    }
    throw CString("三面的连接板数据错误");
}

void CPlankPartMap::AddBend(CPlankPart* plate, const OutlineScan& scan, Builder builder, int bend)
{
    const int i = bend - 1;
    const f3dLine bendLine = plate->Bends().huoQuLine[i];
    const int32_t radius = bendLine.feature;
    const double halfSize = scan.halfSize;

    // B1: the bend segment is the part of the bend line between the outline's vertices on it.
    f3dPoint A = bendLine.startPt, B = bendLine.endPt;
    {
        const f3dLine through(A, B);
        int found = 0;
        for (f3dPoint* p = plate->vertexList.GetFirst(); p && found < 2; p = plate->vertexList.GetNext()) {
            if (!through.PtInLine(*p, 1e-9))
                continue;
            (found == 0 ? A : B) = f3dPoint(p->x, p->y, p->z);
            ++found;
        }
    }
    const f3dPoint segmentDir = (B - A).normalized();

    // B2: F toward the base face, G toward the bent face in its folded place.
    f3dPoint baseRef, bentVertex;
    if (builder == Builder::Fold) {
        baseRef = scan.hasBase ? scan.baseCentre : f3dPoint();
        // Each bend folds its own face: the last vertex of that face alone; bend 1 falls back
        // on the last vertex off the base face, bend 2 on the frame origin.
        bool own = false;
        for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
            if (HasFaceDigit(p->feature, bend + 1) && !HasFaceDigit(p->feature, 1)) {
                bentVertex = *p;
                own = true;
            }
        if (!own && bend == 1 && scan.hasBent)
            bentVertex = scan.lastBent;
    } else {
        baseRef = scan.hasFace[1] ? scan.lastOfFace[1] : f3dPoint();
        if (scan.hasFace[bend + 1])
            bentVertex = scan.lastOfFace[bend + 1];
    }
    baseRef = f3dPoint(baseRef.x, baseRef.y, 0);
    f3dPoint F = baseRef - Foot(bendLine, baseRef);
    f3dPoint folded = plate->GetRealVertex(f3dPoint(bentVertex.x, bentVertex.y, bentVertex.z), bend);
    coord_trans(folded, plate->ucs, 0);
    const f3dPoint G = folded - Foot(bendLine, f3dPoint(bentVertex.x, bentVertex.y, 0));
    const f3dPoint unitF = F.normalized(), unitG = G.normalized();

    // B3: the zone the bend uses up, c = 2 R tan(theta / 2) - R theta, one line to each side.
    if (radius > 0) {
        const double theta = kPi - cal_angle_of_2vec(F, G);
        const double c = 2.0 * radius * std::tan(theta / 2) - radius * theta;
        if (c > 1) {
            // In the drawing plane the zone lies to both sides of the bend segment.
            const f3dPoint side = builder == Builder::Fold ? (f3dPoint(0, 0, 1) ^ segmentDir).normalized() : unitF;
            lines.push_back(Line(A + side * (c / 2), B + side * (c / 2), PLANK_LINE_BEND_ZONE));
            lines.push_back(Line(A - side * (c / 2), B - side * (c / 2), PLANK_LINE_BEND_ZONE));
        }
    }

    // B4: the drawn bend line.
    if (builder == Builder::TwoFace) {
        double x1, y1, x2, y2;
        if (Int2dplc(f2dLine(f2dPoint(A.x, A.y), f2dPoint(B.x, B.y)), f2dCircle(halfSize, 0, 0), x1, y1, x2, y2) > 0) {
            A = f3dPoint(x1, y1, 0);
            B = f3dPoint(x2, y2, 0);
        }
    } else if (builder == Builder::ThreeFace) {
        const f3dPoint P = plate->Bends().huoQuPoint;
        const f3dPoint far = (A - P).mod() > (B - P).mod() ? A : B;
        A = f3dPoint(P.x, P.y, P.z);
        B = P + (far - P).normalized() * halfSize;
    } else {
        B = A + segmentDir * halfSize;
    }
    lines.push_back(Line(A, B, PLANK_LINE_BEND));

    // B5: the note, "外曲" when the bent face turns away from the base face's side.
    f3dPoint zAxis = plate->ucs.axis_z;
    const double beta = cal_angle_of_2vec(zAxis, plate->Bends().huoQuNorm[i]) * kDegree;
    f3dPoint n = plate->Bends().huoQuNorm[i];
    vector_trans(n, plate->ucs, 0);
    const double phi = cal_angle_of_2vec(F, n);
    const bool outer = phi < kPi / 2 - 1e-12 || (std::fabs(phi - kPi / 2) <= 1e-12 && n.z > 0);
    char text[32];
    std::snprintf(text, sizeof text, outer ? "外曲%.1f°" : "内曲%.1f°", beta);
    ALIGN_TEXT_STRU note;
    note.text = text;
    f3dPoint dir = B - A;
    const double a = Cal2dLineAng(0, 0, dir.x, dir.y);
    const f3dPoint mid = (A + B) * 0.5;
    if (a > kPi / 2 && a <= 3 * kPi / 2) {
        note.pos = GetPtInPolar(mid, a - kPi / 2, 2);
        dir = -dir;
    } else {
        note.pos = GetPtInPolar(mid, a + kPi / 2, 2);
    }
    note.pos.z = 0;
    note.dir = dir;
    huoQuTexts.push_back(note);

    // B6: the mark, a small sketch of the bend: along the bend, an arrow toward the base face,
    // and the two faces meeting at the bend's angle.
    HUOQU_MARK_STRU& mark = huoQuMarks[i];
    const f3dPoint D = (B - A).normalized();
    mark.midPt = mid;
    mark.faceDir = unitF;
    mark.lineDir = D;
    mark.shift = D * note.dir > 0 ? -22.0 : 2.0;
    mark.line[0] = Line(unitF, unitF + D * 15, 0);
    mark.line[1] = Line(unitF + D * 15, unitF * 3 + D * 13, 0);
    mark.line[2] = Line(unitF * 3 + D * 13, unitF + D * 11, 0);
    mark.line[3] = Line(D * 20, D * 20 + unitF * 15, 0);
    // The bent face's line leaves the plane; turned a quarter about the base face's line it
    // lies in the drawing plane at the bend's own angle to it.
    f3dPoint end = D * 20 + unitG * 10;
    const f3dPoint axisStart = D * 20, axisEnd = D * 20 + unitF * 15;
    rotate_point_around_axis(end, (D ^ unitF).z > 0 ? kPi / 2 : -kPi / 2, axisStart, axisEnd);
    end.z = 0;
    mark.line[4] = Line(D * 20, end, 0);
}
