// Model and drawing dimensions (DimSpaceSize, DimMapSize).
#include "cadplugin/labels/label_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/labels/label_dialogs.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The dimensions stand on their own layer whatever layer was current.
constexpr const char* kSizeDimLayer = "SIZEDIM";

// One instance of each for the life of the plug-in, so that the last choice stays.
std::unique_ptr<CDimSpaceSizeDlgRecord> g_spaceSizeDlg;
// Made at the first run of DimMapSize and released by FreeLabelDialogs. A run after that would
// start from the defaults again: direction 2, scale 100 and no decimals.
std::unique_ptr<CDimMapSizeDlgRecord> g_mapSizeDlg;

// The resource scope has to stay alive until RunDialog returns, hence the named local.
int RunPluginDialog(CDialogRecord& record)
{
    CPluginResourceScope resources;
    return RunDialog(record);
}

void Host(std::vector<cad::CommandArg> answers) { cad::Ed().Command(answers); }

// Asks for the dimension line position; false without a point.
bool AskDimLinePoint(f3dPoint& at)
{
    // When no point is given, the caller's point is left as it was.
    cad::Point3 p;
    if (cad::Ed().GetPoint("\n请点尺寸线位置:", p) != cad::RTNORM)
        return false;
    at = FromCadPoint(p);
    return true;
}

// The handle leads to the node in the model, from which GetNodeDist works out the size; the point
// is the node's place in the drawing, where the dimension is attached.
struct NodePick {
    uint32_t handle = 0;
    f3dPoint point;
};

// Picks node marks until the user stops or the most a run holds are picked; the status that
// ended the picking (RTCAN for Esc or the end of the input).
int PickNodes(std::vector<NodePick>& picks, cad::SelectionSet& highlighted)
{
    cad::Editor& ed = cad::Ed();
    // The limit counts the picks of earlier rounds too, because DimSpaceSize passes the same
    // vector again. A wrong pick only shows a message and asks once more.
    while (picks.size() < size_t(kMaxDimPicks)) {
        cad::Handle entity = 0;
        cad::Point3 at;
        if (const int status = ed.EntSel("\n请顺序捕捉任一节点,<Enter退出>:", entity, at, true); status != cad::RTNORM)
            return status;
        cad::Point3 snapped;
        if (!ed.Osnap(at, "nod", snapped)) {
            ShowMessage("\n选中的不是节点");
            continue;
        }
        // The snap alone does not prove the pick, since a line picked close to a node may snap to
        // that node. The entity itself must be a point as well.
        const cad::Object* object = GetCurDatabase().Get(entity);
        if (!object || object->Type() != cad::ObjectType::Point) {
            ShowMessage("\n选中的不是节点");
            continue;
        }
        const uint32_t handle = GetEntXrecHandle(entity);
        // Handles below 0x20 are not accepted as nodes of the model, which keeps them away from
        // GetNodeDist.
        if (handle < 0x20) {
            ShowMessage("\n选中的不是系统节点");
            continue;
        }
        highlighted.Add(entity);
        ed.Highlight(highlighted, true);
        picks.push_back({ handle, FromCadPoint(snapped) });
    }
    return cad::RTNORM;
}

// "%.0f", "%.1f" or "%.2f" by the decimals asked for.
void FormatMapSize(char* text, size_t size, double value, int decimals)
{
    // For 1234.56, 1 gives "1234.6", 2 gives "1234.56" and any other value gives "1235".
    if (decimals == 1)
        std::snprintf(text, size, "%.1f", value);
    else if (decimals == 2)
        std::snprintf(text, size, "%.2f", value);
    else
        std::snprintf(text, size, "%.0f", value);
}

} // namespace

void FreeLabelDialogs()
{
    g_spaceSizeDlg.reset();
    g_mapSizeDlg.reset();
    FreePartSpecDialog();
}

// Takes a chain of nodes and writes the distances found in the model, not those measured in the
// drawing. The point mode is switched for the picking, so the ways out after that set it again.
void DimSpaceSize()
{
    const CCurrentLayerScope layer(kSizeDimLayer);
    if (!g_spaceSizeDlg)
        g_spaceSizeDlg = std::make_unique<CDimSpaceSizeDlgRecord>();
    Host({ std::string("PDMODE"), std::string("34") });
    // Points already drawn take on a new PDMODE only when the drawing is regenerated.
    Host({ std::string("REGEN") });
    if (RunPluginDialog(*g_spaceSizeDlg) != IDOK) {
        Host({ std::string("PDMODE"), std::string("0") });
        Host({ std::string("REGEN") });
        return;
    }
    std::vector<NodePick> picks;
    cad::SelectionSet highlighted;
    // Esc (or the end of a script) ends the command: asking again would never end.
    for (;;) {
        const int status = PickNodes(picks, highlighted);
        // The order of the tests matters: two or more picks go on to the drawing even after Esc,
        // and the question comes only when there are too few picks and no Esc. Answering no keeps
        // a single pick and continues from it.
        if (picks.size() >= 2 || status == cad::RTCAN || ShowMessage("\n选中节点少于2个，退出吗?", MB_YESNO) == IDYES)
            break;
    }
    cad::Ed().Highlight(highlighted, false);
    f3dPoint dimLine;
    if (picks.size() >= 2 && AskDimLinePoint(dimLine)) {
        const cad::Handle record = GetModelSpaceRecord();
        cad::Handle style = 0;
        GetTowerDimStyle(style, "TOWERBZ", g_sysSetPara.DimTextSize);
        const int direction = g_spaceSizeDlg->direction;
        // Neighbouring picks are paired, so three nodes give two dimensions, both on the same
        // dimension line position.
        for (size_t i = 0; i + 1 < picks.size(); ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%.0f", GetNodeDist(picks[i].handle, picks[i + 1].handle, direction));
            cad::Handle id = 0;
            NewLinearDim(id, record, picks[i].point, picks[i + 1].point, dimLine, text, style, direction, true);
        }
    }
    Host({ std::string("PDMODE"), std::string("1") });
    Host({ std::string("REGEN") });
}

void DimMapSize()
{
    const CCurrentLayerScope layer(kSizeDimLayer);
    if (!g_mapSizeDlg)
        g_mapSizeDlg = std::make_unique<CDimMapSizeDlgRecord>();
    if (RunPluginDialog(*g_mapSizeDlg) != IDOK)
        return;
    cad::Editor& ed = cad::Ed();
    std::vector<f3dPoint> points;
    for (;;) {
        cad::Point3 p;
        int status = cad::RTNORM;
        // If the limit ends the loop, status keeps RTNORM, and the count below decides.
        while (points.size() < size_t(kMaxDimPicks) && (status = ed.GetPoint("\n请顺序捕捉任一点,<Enter退出>:", p)) == cad::RTNORM)
            points.push_back(FromCadPoint(p));
        if (points.size() >= 2)
            break;
        // Reached only with fewer than two points; Esc after two or more still draws.
        if (status == cad::RTCAN || ShowMessage("\n选中点少于2个，退出吗?", MB_YESNO) == IDYES)
            return;
    }
    f3dPoint dimLine;
    if (!AskDimLinePoint(dimLine))
        return;
    const cad::Handle record = GetModelSpaceRecord();
    cad::Handle style = 0;
    GetTowerDimStyle(style, "TOWERBZ", g_sysSetPara.DimTextSize);
    const CDimMapSizeDlgRecord& d = *g_mapSizeDlg;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        f3dPoint a = points[i], b = points[i + 1];
        // For points (0,0) and (3,4) at scale 100, direction 0 gives 300, direction 1 gives 400
        // and direction 2 gives 500.
        double value = 0;
        if (d.direction == 0)
            value = std::fabs(a.x - b.x) * d.scale;
        else if (d.direction == 1)
            value = std::fabs(a.y - b.y) * d.scale;
        else
            value = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)) * d.scale;
        char text[64];
        FormatMapSize(text, sizeof text, value, d.decimals);
        // Along the line itself, both ends are moved 1.5 towards the side where the dimension line
        // lies. From (0,0) to (10,0), a distance of zero or more takes angle plus a quarter turn
        // and starts the dimension at (0,1.5) and (10,1.5). The text was formatted before the
        // move.
        if (d.direction == 2) {
            const double angle = Cal2dLineAng(a.x, a.y, b.x, b.y);
            const double side = DistOf2dPtLine(dimLine, a, b) >= 0 ? angle + cad::kPi / 2 : angle - cad::kPi / 2;
            a = GetPtInPolar(a, side, 1.5);
            b = GetPtInPolar(b, side, 1.5);
        }
        cad::Handle id = 0;
        // The direction is passed negated here, 1 as -1 and 2 as -2, whereas DimSpaceSize passes
        // it as chosen.
        NewLinearDim(id, record, a, b, dimLine, text, style, -d.direction, true);
    }
}
