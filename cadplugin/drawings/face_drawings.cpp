// The spread face drawings (a face unfolded from a front single-line drawing) and the arbitrary
// face drawings (a face listed in a view file).
#include "cadplugin/drawings/face_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/drawings/face_dialogs.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/single_line.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/polygon_rgn.h"
#include "model/base/clipboard_files.h"
#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/ui.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws one face of the tower, either unfolded from an angle line picked on a front drawing or
// listed in a view file. Both roads gather nodes, angles, a drawing system and a base point in the
// model, then pass them to DrawFaceLineMap or DrawFaceStruMap, which draw and have the result
// placed from that base. What is to be shown of a part travels in its DrawLegCode, so the codes
// must be set before drawing. Placing a face also leaves its system in LastFaceUcs.
void Place(f3dPoint base, const UCS_STRU& ucs, double scale)
{
    double at[3] = { base.x, base.y, 0.0 };
    DragSelSet(at, "输入插入点");
    LastFaceUcs = ucs;
    (void)scale;
}

// Compares pointers, not contents. The search moves the list's own cursor, so it must not be
// called inside a GetFirst/GetNext loop over the same list.
bool InList(CHandleList<CJgPart*>& angles, const CJgPart* jg)
{
    for (CJgPart** p = angles.GetFirst(); p; p = angles.GetNext())
        if (*p == jg)
            return true;
    return false;
}

bool InList(CHandleList<CNode*>& nodes, const CNode* node)
{
    for (CNode** p = nodes.GetFirst(); p; p = nodes.GetNext())
        if (*p == node)
            return true;
    return false;
}

CJgPart* AngleOf(CTower& tower, uint32_t handle)
{
    // Single angles are searched before grouped ones; null when the handle belongs to neither.
    CJgPart* jg = tower.Jg.FromHandle(handle);
    return jg ? jg : tower.GroupJg.FromHandle(handle);
}

std::string Trimmed(const char* text)
{
    std::string s(text);
    // The cast matters for bytes above 127, which isspace may not be given as negative numbers.
    // The line end left by fgets goes here too, and a field of blanks becomes empty.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// The codes of a rod line: the line form reads X, Y or nothing; the structure form also a node.
int32_t RodCode(CTower& tower, const std::vector<std::string>& options, bool structure)
{
    if (options.empty() || options[0].empty())
        return 0;
    const char c = char(std::toupper(static_cast<unsigned char>(options[0][0])));
    if (c == 'X')
        return 1;
    if (c == 'Y')
        return 2;
    if (!structure)
        return 0;
    // The code is the node's handle itself, read as hexadecimal: "1A" gives 26 if the tower has
    // node 1A, otherwise 0.
    const uint32_t h = uint32_t(std::strtoul(options[0].c_str(), nullptr, 16));
    return tower.Node.FromHandle(h) ? int32_t(h) : 0;
}

void AddSection(CHandleList<CJgPart*>& angles, CJgPart* jg, const CNode& node)
{
    if (!jg)
        return;
    // Set even when the angle is already listed, so the last node naming an angle decides its
    // code. This also replaces the code of an earlier rod line, while a later rod line for the
    // angle is skipped by ReadViewFileFaces and changes nothing.
    DrawLegCode(*jg) = int32_t(node.handle);
    if (!InList(angles, jg))
        angles.Append(jg);
}

// The plate choices of a node line in the structure form.
int32_t NodeStruCode(CTower& tower, CNode& node, const std::vector<std::string>& options, CHandleList<CJgPart*>& angles)
{
    int32_t code = 0;
    for (const std::string& option : options) {
        // Options add up bit by bit: "1" and "3" give 0x01 | 0x10 = 0x11, "1" and "-2" give 0x01 |
        // 0x0C = 0x0D. The values 1 to 4 are taken as choices before handles are tried, so angles
        // with those handles cannot be named here.
        const long value = std::strtol(option.c_str(), nullptr, 16);
        switch (value) {
        case 1: code |= 0x01; break;
        case 2: code |= 0x04; break;
        case 3: code |= 0x10; break;
        case -1: code |= 0x03; break;
        case -2: code |= 0x0C; break;
        case -3: code |= 0x30; break;
        case 4:
            code |= 0x1F;
            AddSection(angles, AngleOf(tower, node.fatherJgHandle), node);
            break;
        default: AddSection(angles, AngleOf(tower, uint32_t(value)), node); break;
        }
    }
    return code;
}

} // namespace

CHandleList<CNode*>& FaceNodeList()
{
    // One list for the whole run: its contents stay after a command until ReadViewFileFaces
    // empties them.
    static CHandleList<CNode*> nodes;
    return nodes;
}

CHandleList<CJgPart*>& FaceJgList()
{
    static CHandleList<CJgPart*> angles;
    return angles;
}

int PickSpreadFace(CJgPart& jg, CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles, f3dPoint view, UCS_STRU& ucs)
{
    // Emptied before the checks, and filled only after the last of them, so a result of 0 leaves
    // both lists empty.
    nodes.Empty();
    angles.Empty();
    normalize(view);
    view.y = 0;
    CTower& tower = PluginTower();
    CNode* a = jg.startNode;
    CNode* b = jg.endNode;
    if (!a || !b) {
        ShowMessage("选中的角钢缺少端节点,无法形成展开面!");
        return 0;
    }
    CNode* aMirror = tower.Node.FromHandle(a->mirXHandle);
    CNode* bMirror = tower.Node.FromHandle(b->mirXHandle);
    // Begins with the front system, X to the right and -Z upward with +Y as its normal, and turns
    // it so that the normal swings from +Y to the viewer's side. As view has no y left, the two
    // directions are square to each other. For a view of (1, 0, 0), toViewer is (-1, 0, 0) and the
    // turning axis (0, 0, 1).
    ucs.origin = a->pos;
    ucs.axis_x = f3dPoint(1, 0, 0);
    ucs.axis_y = f3dPoint(0, 0, -1);
    const f3dPoint toViewer = -view;
    const double angle = cal_angle_of_2vec(toViewer, f3dPoint(0, 1, 0));
    const f3dPoint axis = cross_prod(f3dPoint(0, 1, 0), toViewer);
    RotateVectorAroundVector(ucs.axis_x, angle, axis);
    RotateVectorAroundVector(ucs.axis_y, angle, axis);
    ucs.axis_z = cross_prod(ucs.axis_x, ucs.axis_y);
    // The order runs round the outline: start, end, mirror of the end, mirror of the start. With
    // the two mirrors exchanged the sides would cross.
    std::vector<f3dPoint> corners { a->pos, b->pos };
    if (bMirror)
        corners.push_back(bMirror->pos);
    if (aMirror)
        corners.push_back(aMirror->pos);
    fPolygonRgn region;
    // One mirror partner still gives a triangle; with none there are only two corners and no face.
    if (corners.size() < 3 || !region.CreatePolygonRgn(corners.data(), int(corners.size()))) {
        ShowMessage("选中角钢的端节点没有对称节点,无法形成展开面!");
        return 0;
    }
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext())
        if (region.PtInRgn(node->pos) == RGN_PT_INSIDE) {
            // The code lives on the part and may still hold a choice from an earlier view file, so
            // it is cleared for each part taken.
            DrawLegCode(*node) = 0;
            nodes.Append(node);
        }
    for (CJgPart* rod = tower.Jg.GetFirst(); rod; rod = tower.Jg.GetNext()) {
        // An angle without an end node is judged by its own end position instead. Both ends must
        // lie inside, so rods that merely cross the face are left out.
        const f3dPoint start = rod->startNode ? rod->startNode->pos : rod->GetStartPos();
        const f3dPoint end = rod->endNode ? rod->endNode->pos : rod->GetEndPos();
        if (region.LineInRgn(f3dLine(start, end)) == RGN_LINE_BOTH_INSIDE) {
            DrawLegCode(*rod) = 0;
            angles.Append(rod);
        }
    }
    return 1;
}

void DrawFaceLineMap(CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles, const UCS_STRU& ucs, f3dPoint base)
{
    const double scale = g_sysSetPara.SingleLineScale;
    // The base must go through the same system and scale as the drawing, or the insertion point
    // would not lie on it.
    base = ToDrawing(base, ucs, scale);
    // Emptied before drawing, so that nothing of an earlier drawing is in the set when Place runs.
    g_entSelSet.Reset();
    DrawSingleLineMap(angles, nodes, ucs, scale, false);
    cad::Ed().Command({ std::string("zoom"), std::string("e") });
    Place(base, ucs, scale);
}

bool DrawFaceStruMap(CHandleList<CNode*>& nodes, CHandleList<CJgPart*>& angles, const UCS_STRU& ucs, f3dPoint base,
                     const SegDrawer& draw)
{
    const double scale = g_sysSetPara.StruMapScale;
    base = ToDrawing(base, ucs, scale);
    g_entSelSet.Reset();
    CDrawFaceDlgRecord dialog;
    {
        // The scope covers the dialog alone and ends before anything is drawn. On Cancel the
        // selection set is already empty, but LastFaceUcs keeps its earlier value.
        CPluginResourceScope resources;
        if (RunDialog(dialog) != IDOK)
            return false;
    }
    draw(angles, nodes, ucs, dialog.faceCode, scale);
    Place(base, ucs, scale);
    return true;
}

void RunSpreadFace(const SegDrawer* structure)
{
    CTower& tower = PluginTower();
    cad::Editor& ed = cad::Ed();
    cad::Database& db = GetCurDatabase();
    cad::Handle entity = 0;
    cad::Point3 picked;
    // A wrong pick asks again; a usable one draws a single face and returns. The message after the
    // loop is thus reached only when the picking itself ends.
    while (ed.EntSel("\n请在单线正面图中选择展开面上的一根角钢线,<Enter退出>:", entity, picked) == cad::RTNORM) {
        const auto* line = db.GetAs<cad::Line>(entity);
        if (!line) {
            ShowMessage("\n选中的不是角钢线");
            continue;
        }
        // The link from the drawn line back to the model is the part handle stored in the entity's
        // extension record.
        CJgPart* jg = tower.Jg.FromHandle(GetEntXrecHandle(entity));
        if (!jg) {
            ShowMessage("\n选中的不是正确的角钢线");
            continue;
        }
        cad::SelectionSet highlighted;
        highlighted.Add(entity);
        ed.Highlight(highlighted, true);
        cad::Point3 viewPoint;
        if (ed.GetPoint("\n请输入视点位置:", viewPoint) != cad::RTNORM) {
            // Each way out from here on must take the highlight off again, or the line would stay
            // marked.
            ed.Highlight(highlighted, false);
            return;
        }
        const f3dPoint start = FromCadPoint(line->start), end = FromCadPoint(line->end);
        const f3dPoint p = FromCadPoint(viewPoint);
        const double length = std::hypot(end.x - start.x, end.y - start.y);
        // The length divides the foot's distance below.
        if (length < 1e-9) {
            ed.Highlight(highlighted, false);
            ShowMessage("\n选中的角钢线长度为零");
            return;
        }
        f3dPoint foot;
        SnapPerp(&foot, start, end, p, nullptr);
        // The view runs from the picked point to the foot of its perpendicular on the line.
        // Drawing y is model -Z, hence the changed sign: from (0, 5) to an upright line at x = 10
        // the foot is (10, 5) and the view (10, 0, 0).
        const f3dPoint view(foot.x - p.x, 0, -(foot.y - p.y));
        CHandleList<CNode*> nodes;
        CHandleList<CJgPart*> angles;
        UCS_STRU ucs;
        if (!PickSpreadFace(*jg, nodes, angles, view, ucs)) {
            ed.Highlight(highlighted, false);
            return;
        }
        // Flattening the model keeps ratios along a straight line, so the share measured on the
        // drawing holds in the model: a foot 30 along a line of 120 gives 0.25, a quarter of the
        // way between the nodes. PickSpreadFace has already refused an angle lacking either node.
        const double t = std::hypot(foot.x - start.x, foot.y - start.y) / length;
        const f3dPoint base = jg->startNode->pos + (jg->endNode->pos - jg->startNode->pos) * t;
        if (structure)
            DrawFaceStruMap(nodes, angles, ucs, base, *structure);
        else
            DrawFaceLineMap(nodes, angles, ucs, base);
        ed.Highlight(highlighted, false);
        return;
    }
    ShowMessage("\n没有选中合适的角钢线");
}

void SpreadFaceLine() { RunSpreadFace(nullptr); }

int ReadViewFileFaces(const std::filesystem::path& path, bool structure, UCS_STRU& ucs, f3dPoint& base)
{
    // The pointer closes the file on every return below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> fp(std::fopen(path.string().c_str(), "rt"), std::fclose);
    if (!fp) {
        ShowMessage(FormatText("打不开视图文件%s", path.string().c_str()));
        return 0;
    }
    // The system stands at the head of the file, so the line loop carries on where this reading
    // stops.
    const ClipReadFault fault = ScanClipUcs(ucs, fp.get());
    if (fault != ClipReadFault::none) {
        const char* why = fault == ClipReadFault::cutShort ? "在坐标系读完前结束"
            : fault == ClipReadFault::notFinite            ? "的坐标系中有不是有限数的数值"
                                                           : "的坐标系中有不是数字的内容";
        ShowMessage(FormatText("%s: 视图文件%s%s", kClipIncompleteText, path.string().c_str(), why));
        return 0;
    }
    CTower& tower = PluginTower();
    CHandleList<CNode*>& nodes = FaceNodeList();
    CHandleList<CJgPart*>& angles = FaceJgList();
    // Emptied only once the system has been read: a file refused before this leaves the lists of
    // the previous one untouched.
    nodes.Empty();
    angles.Empty();
    f3dPoint sum;
    char buffer[100];
    while (std::fgets(buffer, sizeof buffer, fp.get())) {
        std::vector<std::string> fields;
        // The first field is the hexadecimal handle, the rest are options. strtok takes a run of
        // separators as one, so "1A=,X" gives "1A" and "X" with no empty field between.
        for (char* field = std::strtok(buffer, "=,;"); field; field = std::strtok(nullptr, "=,;"))
            fields.push_back(Trimmed(field));
        if (fields.empty() || fields[0].empty())
            continue;
        unsigned handle = 0;
        if (std::sscanf(fields[0].c_str(), "%X", &handle) != 1)
            continue;
        const std::vector<std::string> options(fields.begin() + 1, fields.end());
        CRodPart* rod = tower.FromRodHandle(handle);
        CNode* node = tower.Node.FromHandle(handle);
        if (rod && (rod->classFlags & JG_CLASS_BENT)) {
            if (structure)
                rod = nullptr;
            else {
                // A bent angle stands in the line drawing by its segments.
                auto& bent = *static_cast<CHuoQuJgPart*>(rod);
                // Asked for in the line form, so the code is 0, 1 or 2, and it is given to each
                // segment not yet listed.
                const int32_t code = RodCode(tower, options, false);
                for (CJgPart** seg = bent.segList.GetFirst(); seg; seg = bent.segList.GetNext())
                    if (!InList(angles, *seg)) {
                        DrawLegCode(**seg) = code;
                        angles.Append(*seg);
                    }
                continue;
            }
        }
        if (rod) {
            auto* jg = static_cast<CJgPart*>(rod);
            // The first mention of an angle decides; a repeated line changes neither its code nor
            // the list.
            if (InList(angles, jg))
                continue;
            DrawLegCode(*jg) = RodCode(tower, options, structure);
            angles.Append(jg);
        } else if (node) {
            if (InList(nodes, node))
                continue;
            if (structure)
                DrawLegCode(*node) = NodeStruCode(tower, *node, options, angles);
            else {
                const char c = options.empty() || options[0].empty() ? 0 : options[0][0];
                // Only the first character of the first option counts here. The results 1, 4 and
                // 16 are the same bits NodeStruCode sets for options 1, 2 and 3.
                DrawLegCode(*node) = c == '1' ? 1 : c == '2' ? 4 : c == '3' ? 16 : 0;
            }
            // Repeated nodes were skipped above, so each weighs once in the mean.
            sum += node->pos;
            nodes.Append(node);
        }
    }
    // Angles alone are not enough: the base is the mean of the node positions, and the division
    // needs at least one.
    if (nodes.GetNodeNum() == 0) {
        ShowMessage("视图文件中没有节点,无法确定插入点!");
        return 0;
    }
    base = sum * (1.0 / nodes.GetNodeNum());
    return 1;
}

void RunRandomFace(const SegDrawer* structure)
{
    // A view file names nodes of the model: without one imported nothing can be drawn.
    if (PluginTower().Node.GetNodeNum() == 0) {
        ShowMessage("没有导入模型,请先用ImportVek导入塔模型文件,再选择视图文件");
        return;
    }
    CFileDialogRecord file(true, "Vek视图文件(*.vew)|*.vew||", "vew", "part");
    const auto path = ChooseFile(file);
    if (!path)
        return;
    UCS_STRU ucs;
    f3dPoint base;
    // No message here, since ReadViewFileFaces has shown one on each of its failures.
    if (!ReadViewFileFaces(*path, structure != nullptr, ucs, base))
        return;
    if (structure)
        DrawFaceStruMap(FaceNodeList(), FaceJgList(), ucs, base, *structure);
    else
        DrawFaceLineMap(FaceNodeList(), FaceJgList(), ucs, base);
}

void RandomFaceLine() { RunRandomFace(nullptr); }
