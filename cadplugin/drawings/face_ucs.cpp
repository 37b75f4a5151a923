// Face drawing systems and the bolt lines of an angle's structure drawing.
#include "cadplugin/drawings/face_ucs.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Builds the systems that faces are drawn in, and collects and draws the bolt lines of an angle.
// coord_trans takes a point into a system with 0 and back to the model with 1; ToDrawing adds the
// scale and drops the depth. CJgStruDrawing gathers bolt lines in the angle's own system, and
// DrawJgAxisLine carries them through the model into the drawing. All bolts must be appended
// before it is called, because it converts the stored lines in place. LastFaceUcs is all zero
// until a face has been placed.
UCS_STRU LastFaceUcs = [] {
    UCS_STRU zero;
    zero.axis_x = zero.axis_y = zero.axis_z = zero.origin = f3dPoint();
    return zero;
}();

// Returns a reference, so callers assign through it. The value stays on the part between drawings.
int32_t& DrawLegCode(CPart& part) { return part.reserved1; }

f3dPoint ToDrawing(f3dPoint p, const UCS_STRU& ucs, double scale)
{
    coord_trans(p, ucs, 0);
    // A point 3000 along the X axis at scale 50 lands at 60.
    return f3dPoint(p.x / scale, p.y / scale, 0);
}

namespace {

// Compared with the cosine between two unit directions; it is passed when they are within about
// 0.0026 degrees of each other.
constexpr double kParallel = 0.999999999;

void SetAxes(UCS_STRU& ucs, const f3dPoint& x, const f3dPoint& y, const f3dPoint& z)
{
    ucs.axis_x = x;
    ucs.axis_y = y;
    ucs.axis_z = z;
    ucs.origin = f3dPoint();
}

// The first angle not running along x decides z = d x X (turned by flip) and y = z x X.
bool FitFace(UCS_STRU& ucs, CHandleList<CJgPart*>& angles, const f3dPoint& x, bool byY)
{
    for (CJgPart** p = angles.GetFirst(); p; p = angles.GetNext()) {
        CJgPart* jg = *p;
        if (!jg->startNode || !jg->endNode)
            continue;
        f3dPoint d = jg->endNode->pos - jg->startNode->pos;
        normalize(d);
        if (std::fabs(d * x) >= kParallel)
            continue;
        // d x X is shorter than one unless d is square to X; unit axes keep the drawing true to scale
        f3dPoint z = cross_prod(d, x);
        normalize(z);
        // Turns the normal toward +Y for a front face and +X for a side face, whichever way the
        // angle runs. With x = (1, 0, 0), d = (0, 0, 1) gives z = (0, 1, 0) and y = (0, 0, -1);
        // the opposite d gives the same after the flip.
        if ((byY ? z.y : z.x) < 0)
            z = -z;
        f3dPoint y = cross_prod(z, x);
        normalize(y);
        SetAxes(ucs, x, y, z);
        return true;
    }
    return false;
}

} // namespace

void GetFrontFaceUcs(UCS_STRU& ucs, CHandleList<CJgPart*>& angles)
{
    SetAxes(ucs, f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
    // The plan axes set above stay when there are fewer than two angles or none can be fitted.
    if (angles.GetNodeNum() < 2)
        return;
    UCS_STRU fitted;
    if (FitFace(fitted, angles, f3dPoint(1, 0, 0), true))
        ucs = fitted;
}

void GetSideFaceUcs(UCS_STRU& ucs, CHandleList<CJgPart*>& angles)
{
    SetAxes(ucs, f3dPoint(0, -1, 0), f3dPoint(0, 0, -1), f3dPoint(1, 0, 0));
    UCS_STRU fitted;
    if (FitFace(fitted, angles, f3dPoint(0, -1, 0), false))
        ucs = fitted;
}

void GetFaceDrawAxes(UCS_STRU& ucs, bool front)
{
    // Only the axes are set; the origin stays as the caller had it.
    if (front) {
        ucs.axis_x = f3dPoint(1, 0, 0);
        ucs.axis_y = f3dPoint(0, 0, -1);
        ucs.axis_z = f3dPoint(0, 1, 0);
    } else {
        ucs.axis_x = f3dPoint(0, -1, 0);
        ucs.axis_y = f3dPoint(0, 0, -1);
        ucs.axis_z = f3dPoint(1, 0, 0);
    }
}

CJgStruDrawing::CJgStruDrawing(CJgPart* jg)
    : pJg(jg)
{
    // Without an angle the system stays zero, and AppendLsAxisLine then throws.
    ucs.axis_x = ucs.axis_y = ucs.axis_z = ucs.origin = f3dPoint();
    if (jg)
        jg->BuildUCS(ucs, 0);
}

int CJgStruDrawing::AppendLsAxisLine(const CLsRef& ref)
{
    CLsPart* bolt = ref.GetLsPtr();
    if (!bolt || !pJg)
        throw CPtrException("指针遭遇失败");
    f3dPoint p = bolt->GetBasePoint();
    coord_trans(p, ucs, 0);
    // A bolt pointing within about 45 degrees of the X wing's normal belongs to that wing: its
    // gauge becomes x and y becomes 0, otherwise the reverse. This puts bolts of equal gauge
    // exactly on one line.
    const bool onX = std::fabs(bolt->GetWorkNorm() * pJg->GetWingNormX()) > 0.707;
    const double g = pJg->GetLsRefG(&ref);
    p.x = onX ? g : 0.0;
    p.y = onX ? 0.0 : g;
    bool joined = false;
    for (AXIS_LINE_STRU& line : axisLines) {
        // A bolt joins a line less than 1 away from it and less than 200 beyond its ends. A first
        // bolt at z 100 makes a line from 75 to 130; one at 320 stretches it to 320, while one at
        // 330 would begin a new line.
        if (DistOf3dPtLine(p, line.start, line.end, 1e-9) < 1.0 && line.start.z - 200 < p.z && line.end.z + 200 > p.z) {
            line.start.z = std::min(line.start.z, p.z);
            line.end.z = std::max(line.end.z, p.z);
            joined = true;
        }
    }
    if (joined)
        return 0;
    AXIS_LINE_STRU line;
    line.start = f3dPoint(p.x, p.y, p.z - 25);
    line.end = f3dPoint(p.x, p.y, p.z + 30);
    line.dimStart = f3dPoint(p.x, p.y, p.z + 40);
    line.dimEnd = f3dPoint(0, 0, p.z + 40);
    line.dimLinePos = f3dPoint(p.x / 2, p.y / 2, p.z + 50);
    // The dimension points go to the model at once, but start and end stay in the angle's system,
    // where later bolts are compared with them.
    coord_trans(line.dimStart, ucs, 1);
    coord_trans(line.dimEnd, ucs, 1);
    coord_trans(line.dimLinePos, ucs, 1);
    line.gauge = std::sqrt(p.x * p.x + p.y * p.y);
    axisLines.push_back(line);
    return 1;
}

void CJgStruDrawing::AxisLinesToWorld()
{
    for (AXIS_LINE_STRU& line : axisLines) {
        // Done in place, so a second call would shift the lines again.
        coord_trans(line.start, ucs, 1);
        coord_trans(line.end, ucs, 1);
    }
}

bool CJgStruDrawing::GetAxisLine(int i, AXIS_LINE_STRU& line) const
{
    if (i < 0 || i > GetAxisLineCount() - 1)
        return false;
    line = axisLines[size_t(i)];
    return true;
}

void CJgStruDrawing::EmptyAxisLines()
{
    axisLines.clear();
    axisLines.shrink_to_fit();
}

void DrawJgAxisLine(cad::Handle record, const UCS_STRU& drawUcs, double scale, CJgStruDrawing& drawing,
                    const int libGauges[4], int legGauge, bool alwaysDim)
{
    cad::Handle dimStyle = 0;
    GetTowerDimStyle(dimStyle, nullptr, g_sysSetPara.DimTextSize);
    drawing.AxisLinesToWorld();
    for (const AXIS_LINE_STRU& line : drawing.axisLines) {
        f3dPoint start = ToDrawing(line.start, drawUcs, scale);
        f3dPoint end = ToDrawing(line.end, drawUcs, scale);
        f3dPoint u = end - start;
        normalize(u);
        // Added after scaling, so the overhang is 2 drawing units at any scale.
        start -= u * 2.0;
        end += u * 2.0;
        if (std::fabs(line.gauge - legGauge) > 1.0) {
            SetCurLayer("ESPECIALAXISLINE");
            NewLineWithXrec(record, start, end, 0, 1);
            SetCurLayer("DIMLINE");
        }
        // A gauge of 35.4 matches a library gauge of 35 and gets no dimension unless alwaysDim is
        // set.
        const bool libMatch = std::any_of(libGauges, libGauges + 4, [&](int g) { return std::fabs(line.gauge - g) <= 1.0; });
        if (!alwaysDim && libMatch)
            continue;
        f3dPoint a = line.dimStart, b = line.dimEnd, pos = line.dimLinePos;
        coord_trans(a, drawUcs, 0);
        coord_trans(b, drawUcs, 0);
        coord_trans(pos, drawUcs, 0);
        a.z = b.z = pos.z = 0;
        f3dPoint v = b - a;
        normalize(v);
        // These offsets are still in model units: 150 outward past the bolt line and 100 sideways,
        // which at scale 50 become 3 and 2 on the drawing.
        pos -= v * 150.0;
        pos += f3dPoint(-v.y, v.x, 0) * 100.0;
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", line.gauge);
        cad::Handle dim = 0;
        NewLinearDim(dim, record, a * (1 / scale), b * (1 / scale), pos * (1 / scale), text, dimStyle, 2, false);
    }
}
