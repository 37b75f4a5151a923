// Similar polygons: a reduced copy of a region's outline whose sides carry the region's true
// lengths (DimSimPoly), and its settings (DimSimPolyCfg).
#include "cadplugin/labels/label_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/labels/label_dialogs.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

int g_simPolyBendFace = 0;
f3dPoint g_simPolyBendNorm(0, 0, 0);

namespace {

using Answers = std::vector<cad::CommandArg>;

void Host(Answers answers) { cad::Ed().Command(answers); }
Answers Words(std::initializer_list<const char*> words)
{
    Answers answers;
    for (const char* w : words)
        answers.emplace_back(std::string(w));
    return answers;
}

// Every layer thawed and SIMPOLY current.
void ThawAll()
{
    Host(Words({ "layer", "T", "*", "" }));
    Host(Words({ "layer", "s", "SIMPOLY", "" }));
}

// Only axis lines, bend lines and earlier similar polygons visible, for the pick.
void ShowRegionLayers()
{
    Host(Words({ "layer", "F", "*", "" }));
    Host(Words({ "layer", "T", "AXISLINE,HUOQULINE,SIMPOLY", "s", "SIMPOLY", "" }));
}

// An undo group the command opens is closed however the command ends.
class UndoGroup {
public:
    UndoGroup() { Host(Words({ "undo", "g" })); }
    ~UndoGroup() { Host(Words({ "undo", "e" })); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;
};

f3dPoint Dir(double angle) { return f3dPoint(std::cos(angle), std::sin(angle), 0); }
f3dPoint Add(const f3dPoint& a, const f3dPoint& b, double k = 1.0) { return f3dPoint(a.x + k * b.x, a.y + k * b.y, a.z + k * b.z); }

} // namespace

std::vector<f3dPoint> CleanSimPolyVertices(const std::vector<f3dPoint>& vertices)
{
    std::vector<f3dPoint> kept;
    if (vertices.empty())
        return kept;
    kept.push_back(vertices[0]);
    f3dPoint a = vertices[0];
    f3dPoint lastDir(0, 0, 0);
    for (size_t i = 1; i < vertices.size(); ++i) {
        const f3dPoint& b = vertices[i];
        f3dPoint d(b.x - a.x, b.y - a.y, b.z - a.z);
        normalize(d);
        if (kept.size() >= 2 && std::fabs(dot_prod(d, lastDir)) > 0.999999999) {
            kept.back() = b; // a keeps the place of the vertex taken out
            continue;
        }
        // A side too short to label loses its end; the direction stays the last kept side's, so
        // that the side after it, going on in the short side's direction, does not take the place
        // of the corner before it.
        if (CalSimPolyEdgeLen(a, b) < 0.05)
            continue;
        lastDir = d;
        kept.push_back(b);
        a = b;
    }
    return kept;
}

namespace {

// The length texts of the polygon's sides; true when one of them would lie over another entity.
bool LabelSides(const std::vector<f3dPoint>& points, const f3dPoint& picked, cad::Handle style)
{
    const double scale = double(g_sysSetPara.StruMapScale);
    const double height = g_sysSetPara.DimTextSize;
    const cad::Handle record = GetModelSpaceRecord();
    bool overlap = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const f3dPoint& a = points[i];
        const f3dPoint& b = points[(i + 1) % points.size()];
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", CalSimPolyEdgeLen(a, b) * scale / g_sysSetPara.SimTriScale);
        const double angle = Cal2dLineAng(a.x, a.y, b.x, b.y);
        const f3dPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
        const f3dPoint at = GetPtInPolar(mid, angle - cad::kPi / 2, 0.5);
        if (!overlap) {
            const f3dPoint n = DistOf2dPtLine(picked, a, b) >= 0 ? Dir(angle - cad::kPi / 2) : Dir(angle + cad::kPi / 2);
            const double t = double(std::strlen(text)) * height * 0.75;
            const f3dPoint along = Dir(angle);
            const f3dPoint corners[4] = { Add(a, n, 0.2), Add(b, n, 0.2), Add(Add(at, along, t / 2), n, height),
                Add(Add(at, along, -t / 2), n, height) };
            if (CountEntsInPolygon(corners) > 0)
                overlap = true;
        }
        cad::Handle id = 0;
        if (angle >= cad::kPi / 2 && angle < 3 * cad::kPi / 2)
            NewText(id, record, at, text, style, height, angle - cad::kPi, 1, 1);
        else
            NewText(id, record, at, text, style, height, angle, 1, 3);
    }
    return overlap;
}

// One similar polygon from the boundary polyline just made around the picked point.
void DrawSimilarPolygon(cad::Handle polyline, const f3dPoint& picked, cad::Handle style)
{
    g_entSelSet.AddEnt(polyline);
    Host({ std::string("scale"), cad::SelectionText(g_entSelSet.Set()), std::string(""), ToCadPoint(picked),
        g_sysSetPara.SimTriScale });
    auto* poly = GetCurDatabase().OpenAs<cad::LwPolyline>(polyline);
    if (!poly)
        return;
    SetCurLayer("SIMPOLY");
    std::vector<f3dPoint> vertices;
    for (const cad::PolyVertex& v : poly->vertices)
        vertices.push_back(f3dPoint(v.x, v.y, 0));
    const std::vector<f3dPoint> kept = CleanSimPolyVertices(vertices);
    // A region so small that, reduced, fewer than three of its corners are left apart (a sliver
    // where axis lines cross just beside each other) has no polygon to label: a dot or a line
    // labelled twice would be left on the drawing.
    if (kept.size() < 3) {
        GetCurDatabase().Erase(polyline);
        ShowMessage("相似形区域太小,无法标注,请重新选择");
        return;
    }
    poly->vertices.clear();
    for (const f3dPoint& p : kept)
        poly->vertices.push_back({ p.x, p.y, 0.0 });
    poly->closed = true;
    if (!LabelSides(kept, picked, style))
        return;
    double minX = kept[0].x, maxX = kept[0].x, minY = kept[0].y, maxY = kept[0].y;
    for (const f3dPoint& p : kept) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Host({ std::string("zoom"), cad::Point3 { minX - 50, maxY + 50, 0 }, cad::Point3 { maxX + 50, minY - 50, 0 } });
    double base[3] = { picked.x, picked.y, 0 };
    DragSelSet(base, "\n请选择一个合适的相似形标注位置:\n");
    Host(Words({ "zoom", "P" }));
}

} // namespace

double CalSimPolyEdgeLen(const f3dPoint& a, const f3dPoint& b)
{
    const f3dPoint v(b.x - a.x, b.y - a.y, b.z - a.z);
    if (!g_simPolyBendFace)
        return std::sqrt(dot_prod(v, v));
    const f3dPoint z = LastFaceUcs.axis_z;
    const double theta = cal_angle_of_2vec(g_simPolyBendNorm, z);
    f3dPoint w = cross_prod(z, g_simPolyBendNorm);
    vector_trans(w, LastFaceUcs, 0);
    w.z = 0;
    normalize(w);
    const double p = dot_prod(v, w);
    const double q = std::sqrt(std::fabs(dot_prod(v, v) - p * p));
    double c = std::cos(theta);
    if (c < 1e-9)
        c = 1.0;
    return std::sqrt((q / c) * (q / c) + p * p);
}

void DimSimPolyCfg()
{
    CPluginResourceScope resources;
    CDimSimPolyDlgRecord dialog;
    dialog.ucs = LastFaceUcs;
    dialog.bendFace = g_simPolyBendFace;
    dialog.norm = g_simPolyBendNorm;
    if (RunDialog(dialog) != IDOK)
        return;
    LastFaceUcs = dialog.ucs;
    g_simPolyBendNorm = f3dPoint(dialog.norm.x, dialog.norm.y, dialog.norm.z);
    g_simPolyBendFace = dialog.bendFace ? 1 : 0;
}

void DimSimPoly()
{
    // The lengths are divided by the polygon's scale: a scale of 0 would make no polygon at all.
    if (!(g_sysSetPara.SimTriScale > 0.0)) {
        ShowMessage("相似形比例必须大于0,请在绘图设置中修改");
        return;
    }
    InitDrawingLayers();
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", g_sysSetPara.PartGuigeTextSize);
    UndoGroup group;
    Host(Words({ "layer", "T", "*", "s", "SIMPOLY", "" }));
    ShowRegionLayers();
    cad::Editor& ed = cad::Ed();
    for (;;) {
        cad::Point3 at;
        if (ed.GetPoint("\n请点相似形区域内任一点,<Enter退出>: ", at) != cad::RTNORM) {
            ThawAll();
            return;
        }
        const f3dPoint picked = FromCadPoint(at);
        const cad::Handle before = GetCurDatabase().LastEntity();
        const int found = ed.Command({ std::string("bpoly"), at, std::string("") });
        Host(Words({ "layer", "T", "*", "" }));
        g_entSelSet.Reset();
        // A point in no region asks again with only the region's lines shown: thawed, the next
        // pick's boundary would be closed by outlines, bolts and texts, not by axis and bend lines.
        if (found != cad::RTNORM) {
            ShowRegionLayers();
            continue;
        }
        const cad::Handle last = GetCurDatabase().LastEntity();
        if (last == before || !GetCurDatabase().GetAs<cad::LwPolyline>(last)) {
            ShowRegionLayers();
            ShowMessage("选择了错误的边界,请重新选择");
            continue;
        }
        DrawSimilarPolygon(last, picked, style);
        ShowRegionLayers();
    }
}
