// The plate of a structure drawing, the bolt registration of every part, and the plate's bolt rays.
#include "cadplugin/drawings/plank_stru.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/stru_ls_list.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/base/bitword.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Handles of pad plates start above this.
constexpr uint32_t kLowestPadHandle = 32;

f3dPoint PlateToWorld(const CPlankPart& plank, f3dPoint p)
{
    coord_trans(p, plank.ucs, 1);
    return p;
}

// A vertex code names the face (1, 2, 3) or the bend between two (12, 13).
bool OnFace(int code, int face) { return code == face || (code >= 10 && (code / 10 == face || code % 10 == face)); }

// The face a bend vertex leads to from the base face: the larger digit.
int BendFace(int code) { return std::max(code / 10, code % 10); }

// One face seen edge-on: where it starts and ends along its trace, and the codes of those vertices.
struct EdgeOnFace {
    bool takesPart = false;
    f3dPoint normal; // world
    f3dPoint onFace; // a world point of the face
    f3dPoint axis; // the trace direction: unit(normal x drawing z)
    double low = 0.0, high = 0.0;
    int lowCode = 0, highCode = 0;
    bool any = false;
};

void DrawEdgeOn(cad::Handle record, CPlankPart& plank, const UCS_STRU& ucs, double scale,
                const std::vector<f3dPoint>& turned, EdgeOnFace faces[3])
{
    const f3dPoint z = ucs.axis_z;
    faces[0].takesPart = true;
    faces[0].normal = plank.ucs.axis_z;
    faces[0].onFace = plank.ucs.origin;
    for (int k = 1; k < plank.faceCount && k < 3; ++k) {
        f3dPoint bendAxis = cross_prod(plank.ucs.axis_z, plank.Bends().huoQuNorm[k - 1]);
        normalize(bendAxis);
        faces[k].takesPart = std::fabs(bendAxis * z) > 0.9;
        faces[k].normal = plank.Bends().huoQuNorm[k - 1];
        // The plate's origin lies on the base face only: a bent face is placed through its bend line.
        faces[k].onFace = PlateToWorld(plank, plank.Bends().huoQuLine[k - 1].startPt);
    }
    for (int k = 0; k < 3; ++k) {
        EdgeOnFace& face = faces[k];
        if (!face.takesPart)
            continue;
        face.axis = cross_prod(face.normal, z);
        normalize(face.axis);
        for (const f3dPoint& v : turned) {
            if (!OnFace(v.feature, k + 1))
                continue;
            const double s = (PlateToWorld(plank, v) - face.onFace) * face.axis;
            if (!face.any || s < face.low) {
                face.low = s;
                face.lowCode = v.feature;
            }
            if (!face.any || s > face.high) {
                face.high = s;
                face.highCode = v.feature;
            }
            face.any = true;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const EdgeOnFace& face = faces[k];
        if (!face.takesPart || !face.any)
            continue;
        const f3dPoint o = ToDrawing(face.onFace + face.axis * face.low, ucs, scale);
        const f3dPoint t = ToDrawing(face.onFace + face.axis * face.high, ucs, scale);
        f3dPoint u = face.normal;
        vector_trans(u, ucs, 0);
        u.z = 0;
        normalize(u);
        u = u * (plank.thick / scale);
        NewLineWithXrec(record, o, t);
        NewLineWithXrec(record, o + u, t + u);
        auto endLine = [&](int code) {
            if (k == 0) {
                // a code read from a damaged file may name no face of the plate
                const int other = BendFace(code);
                return code < 10 || other < 1 || other > 3 || !faces[other - 1].takesPart;
            }
            return code < 10;
        };
        if (endLine(face.lowCode))
            NewLineWithXrec(record, o, o + u);
        if (endLine(face.highCode))
            NewLineWithXrec(record, t, t + u);
    }
}

// Whether p (plate coordinates, z ignored) lies inside the outline or within `tolerance` of it.
bool InOutline(const f3dPoint& p, const std::vector<f3dPoint>& outline, double tolerance)
{
    const size_t n = outline.size();
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const f3dPoint& a = outline[i];
        const f3dPoint& b = outline[(i + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double length2 = ex * ex + ey * ey;
        const double t = length2 > 0 ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / length2, 0.0, 1.0) : 0.0;
        if (std::hypot(a.x + ex * t - p.x, a.y + ey * t - p.y) <= tolerance)
            return true;
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey)
            inside = !inside;
    }
    return inside;
}

// The stretches of the segment from a to b that lie on the plate: the segment cut where it crosses
// the outline (both in the plate's unfolded plane), the parts inside or along the outline kept, in
// order from a. A bend line is stored as long as the bend's datum line, and only its crossing of
// the plate is the plate's bend.
std::vector<std::pair<double, double>> StretchesOnOutline(const f3dPoint& a, const f3dPoint& b,
                                                          const std::vector<f3dPoint>& outline)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 1e-9) || outline.size() < 3)
        return {};
    const double tolerance = 1e-6; // mm
    auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    std::vector<double> cuts { 0.0, 1.0 };
    auto cut = [&](double t) {
        if (t > 0.0 && t < 1.0)
            cuts.push_back(t);
    };
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const f3dPoint& p = outline[i];
        const f3dPoint& q = outline[(i + 1) % n];
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double apx = p.x - a.x, apy = p.y - a.y;
        const double denominator = cross(dx, dy, ex, ey);
        if (std::fabs(denominator) > 1e-12 * length * std::hypot(ex, ey)) {
            const double u = cross(apx, apy, dx, dy) / denominator;
            if (u >= -1e-9 && u <= 1 + 1e-9)
                cut(cross(apx, apy, ex, ey) / denominator);
        } else if (std::fabs(cross(apx, apy, dx, dy)) / length <= tolerance) {
            // an outline edge along the line: its ends
            cut((apx * dx + apy * dy) / (length * length));
            cut(((q.x - a.x) * dx + (q.y - a.y) * dy) / (length * length));
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> stretches;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts[i], t1 = cuts[i + 1];
        if ((t1 - t0) * length <= tolerance)
            continue;
        const double t = (t0 + t1) / 2;
        if (!InOutline(f3dPoint(a.x + dx * t, a.y + dy * t, 0), outline, tolerance))
            continue;
        if (!stretches.empty() && (t0 - stretches.back().second) * length <= tolerance)
            stretches.back().second = t1;
        else
            stretches.emplace_back(t0, t1);
    }
    return stretches;
}

// The pad plates being drawn: a pad registers its own bolts, and one of them met there for the
// first time would otherwise draw the same pad again inside its own drawing.
std::vector<const CPlankPart*> padsInProgress;

bool PadInProgress(const CPlankPart* pad)
{
    return std::find(padsInProgress.begin(), padsInProgress.end(), pad) != padsInProgress.end();
}

} // namespace

int DrawPlankStru(cad::Handle record, CPlankPart& plank, const UCS_STRU& ucs, double scale, int mode)
{
    if (!std::isfinite(scale) || scale == 0.0) {
        ShowMessage("绘图比例不能为零!");
        return 0;
    }
    const int count = plank.vertexList.GetNodeNum();
    if (count > 3) {
        if (mode == PLANK_DRAW_AUTO)
            mode = std::fabs(ucs.axis_z * plank.ucs.axis_z) > 0.707 ? PLANK_DRAW_FULL : PLANK_DRAW_EDGE_ON;
        // The outline turned onto its faces, in plate coordinates; each point keeps its face code.
        std::vector<f3dPoint> turned;
        for (int i = 0; i < count; ++i)
            turned.push_back(plank.UnSpreadPoint(*plank.vertexList.GetByIndex(i)));
        double perimeter = 0.0;
        f3dPoint weighted;
        for (int i = 0; i < count; ++i) {
            const f3dPoint& a = turned[size_t(i)];
            const f3dPoint& b = turned[size_t((i + 1) % count)];
            const double length = (b - a).mod();
            perimeter += length;
            weighted += (a + b) * length;
        }
        if (!(perimeter > 1e-9)) {
            CString text;
            text.Format("板0X%X的轮廓周长为零,不能绘制!", plank.handle);
            ShowMessage(text);
            return 0;
        }
        std::vector<f3dPoint> drawn;
        for (const f3dPoint& v : turned)
            drawn.push_back(ToDrawing(PlateToWorld(plank, v), ucs, scale));
        if (mode == PLANK_DRAW_FULL)
            SplitOutlineByRegion(record, drawn, "DASHLINE2");
        SetCurLayer("OUTLINE");
        if (mode == PLANK_DRAW_FULL) {
            for (int i = 0; i < count; ++i)
                NewLineWithXrec(record, drawn[size_t(i)], drawn[size_t((i + 1) % count)]);
        } else {
            EdgeOnFace faces[3];
            DrawEdgeOn(record, plank, ucs, scale, turned, faces);
        }
        const f3dPoint centroid = weighted * (1.0 / (2.0 * perimeter));
        NewPointWithXrec(record, ToDrawing(PlateToWorld(plank, centroid), ucs, scale), plank.handle, 3);
        if (plank.faceCount >= 2) {
            // Each bend line where it crosses the plate's outline (unfolded, as the line is kept).
            std::vector<f3dPoint> unfolded;
            for (int i = 0; i < count; ++i)
                unfolded.push_back(*plank.vertexList.GetByIndex(i));
            SetCurLayer("HUOQULINE");
            for (int i = 0; i < plank.faceCount - 1 && i < 2; ++i) {
                const f3dPoint a = plank.Bends().huoQuLine[i].startPt, b = plank.Bends().huoQuLine[i].endPt;
                for (const auto& [t0, t1] : StretchesOnOutline(a, b, unfolded))
                    NewLineWithXrec(record, ToDrawing(PlateToWorld(plank, a + (b - a) * t0), ucs, scale),
                                    ToDrawing(PlateToWorld(plank, a + (b - a) * t1), ucs, scale));
            }
            SetCurLayer("OUTLINE");
        }
    }
    if (mode != PLANK_DRAW_FULL)
        return 1;
    if (plank.lsRefList)
        DrawJgLsRefs(record, *plank.lsRefList, ucs, scale, true, nullptr);
    CPlankLsRays rays;
    rays.Build(plank);
    return 1;
}

void DrawJgLsRefs(cad::Handle record, CLsRefList& refs, const UCS_STRU& ucs, double scale, bool forceEndOn,
                  const f3dPoint* normal)
{
    for (CLsRef& ref : refs) {
        CLsPart* bolt = ref.pLs;
        if (!bolt)
            continue;
        CPlankPart* pad = nullptr;
        bool listed = false;
        const DIANQUAN_STRU& gasket = bolt->gasket;
        if (gasket.gasketType == 1 && gasket.padMaster != 0 && gasket.padHandle > kLowestPadHandle) {
            pad = PluginTower().Plank.FromHandle(gasket.padHandle);
            listed = StruLsList.FindLs(bolt) != nullptr;
        }
        LS_DRAW_STRU* drawn = StruLsList.AddLsToStruList(&ref, normal ? *normal : ucs.axis_z);
        if (!drawn)
            continue;
        if (forceEndOn)
            drawn->sideView = 0;
        if (pad && drawn->sideView == 0 && !listed && !PadInProgress(pad)) {
            padsInProgress.push_back(pad);
            try {
                DrawPlankStru(record, *pad, ucs, scale, PLANK_DRAW_FULL);
            } catch (...) {
                padsInProgress.pop_back();
                throw;
            }
            padsInProgress.pop_back();
        }
    }
}

void CPlankLsRays::Build(CPlankPart& plank)
{
    if (plank.lsRefList) {
        for (CLsRef& ref : *plank.lsRefList) {
            CLsPart* bolt = ref.pLs;
            if (!bolt)
                throw CPtrException();
            f3dPoint p;
            plank.GetLsSpreadPos(bolt, p);
            p.feature = bolt->diameter;
            p.id = int32_t(bolt->handle);
            for (int i = 1; i <= 32; ++i)
                if (bolt->rayNoWord & NumToBit(i))
                    AddLs(i, p);
        }
    }
    if (g_sysSetPara.DimSpecialLsSpace)
        CheckSpecialSpace();
}

void CPlankLsRays::AddLs(int rayNo, const f3dPoint& p)
{
    PT_GROUP_STRU* group = nullptr;
    for (PT_GROUP_STRU& g : groups)
        if (g.rayNo == rayNo)
            group = &g;
    if (!group) {
        groups.emplace_back();
        groups.back().rayNo = rayNo;
        groups.back().ptList.append(p);
        return;
    }
    fPtList& list = group->ptList;
    const int n = list.GetNodeNum();
    if (n >= 2)
        for (int i = 0; i + 1 < n; ++i) {
            const f3dLine pair(*list.GetByIndex(i), *list.GetByIndex(i + 1));
            const int where = pair.PtInLine(p, 0.03);
            if (where == -2) {
                list.insert(p, i);
                return;
            }
            if (where == 2) {
                list.insert(p, i + 1);
                return;
            }
        }
    list.append(p);
}

void CPlankLsRays::CheckSpecialSpace()
{
    for (PT_GROUP_STRU& group : groups) {
        fPtList& list = group.ptList;
        for (int i = 0; i + 1 < list.GetNodeNum(); ++i) {
            const f3dPoint a = *list.GetByIndex(i), b = *list.GetByIndex(i + 1);
            const double d = (b - a).mod();
            const int da = a.feature, db = b.feature;
            LsSpace space {};
            bool standard = false;
            if (da == db)
                standard = GetLsSpace(space, da) && std::fabs(space.singleRowSpace - d) < 0.5;
            else if (const int diameter = da > 0 ? da : db; diameter > 0)
                standard = GetLsSpace(space, diameter) && std::fabs(space.endSpace - d) < 3.0;
            if (standard)
                continue;
            LS_SPACE_DIM_STRU* record = LsSpaceDimList.AppendNode();
            record->handleA = a.id;
            record->handleB = b.id;
            record->distance = d;
        }
    }
}
