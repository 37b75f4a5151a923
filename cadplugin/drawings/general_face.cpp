// The general drawings of the current module (front and side, the whole module or its legs), the
// module choice, and the segment marks.
#include "cadplugin/drawings/face_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/drawings/face_dialogs.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/single_line.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Draws the active module face-on as a single-line map and marks the segments of drawings already
// made. SelModuleNo stores the chosen module's handle in the tower, and the four face commands
// find the module again through that handle, so with none active they stop with a message. They
// share one routine that filters nodes and angles by layer letters, draws them and lets the user
// drag the result. DimSegI works the other way round, from tagged entities back to model parts.
// Both paths use the global selection set to hold what is being dragged.
CTowerModule* ActiveModule(CTower& tower)
{
    for (CTowerModule* module = tower.Module.GetFirst(); module; module = tower.Module.GetNext())
        if (module->handle == tower.m_hActiveModule)
            return module;
    return nullptr;
}

// The third layer letter picks the face and the first one marks a leg part, both in either case.
// The side letters and the front letters share '1', so a part lettered 1 appears in both drawings.
bool PassesFace(const CPart& part, const char* faceLetters, bool legsOnly)
{
    const char face = char(std::toupper(static_cast<unsigned char>(part.layer[2])));
    // The test for a zero letter is needed because strchr also finds the terminating null, which
    // would let a part with no third letter pass for every face.
    if (!face || !std::strchr(faceLetters, face))
        return false;
    return !legsOnly || std::toupper(static_cast<unsigned char>(part.layer[0])) == 'L';
}

void DrawModuleFace(bool front, bool legsOnly)
{
    CTower& tower = PluginTower();
    CTowerModule* module = ActiveModule(tower);
    if (!module) {
        ShowMessage(tower.Module.GetNodeNum() > 0 ? "没有当前呼高,请先用SelModuleNo指定呼高"
                                                   : "没有导入模型,请先用ImportVek导入塔模型文件");
        return;
    }
    CHandleList<CNode*> allNodes, nodes;
    CHandleList<CJgPart*> allAngles, angles;
    GetLegPartSet(tower, *module, allNodes, allAngles, false);
    const char* letters = front ? "Q12" : "Y13";
    for (CNode** p = allNodes.GetFirst(); p; p = allNodes.GetNext())
        if (PassesFace(**p, letters, legsOnly)) {
            // As a face-plate mask, -1 has all bits set. The code is written to the model object
            // itself and stays there after the drawing.
            DrawLegCode(**p) = -1;
            nodes.Append(*p);
        }
    for (CJgPart** p = allAngles.GetFirst(); p; p = allAngles.GetNext())
        if (PassesFace(**p, letters, legsOnly)) {
            // Back to the automatic leg, so a leg or node section chosen for an earlier drawing
            // does not carry over into this one.
            DrawLegCode(**p) = 0;
            angles.Append(*p);
        }
    if (angles.GetNodeNum() == 0) {
        // Nothing to draw: the user is told which parts the drawing takes, not left with an
        // empty drag.
        if (legsOnly)
            ShowMessage(FormatText("当前呼高%d中没有%s的腿部构件(图层第一个字母为L,第三个字母为%s)可画",
                                   int(module->number), front ? "正面" : "侧面", front ? "Q、1或2" : "Y、1或3"));
        else
            ShowMessage(FormatText("当前呼高%d中没有%s的构件可画", int(module->number), front ? "正面" : "侧面"));
        return;
    }
    SCOPE_STRU scope;
    GetNodeListScope(nodes, scope);
    const double scale = g_sysSetPara.SingleLineScale;
    const double mid = scope.fMinZ + (scope.fMaxZ - scope.fMinZ) * 0.5;
    // The drag's base point is at half the height of the drawn nodes, in drawing units. With nodes
    // from 0 to 30000 and a scale of 100, mid is 15000 and the base y is -150.
    double base[3] = { 0.0, -mid / scale, 0.0 };
    UCS_STRU ucs;
    // GetFaceDrawAxes sets only the axes, so the origin has to be given here.
    ucs.origin = f3dPoint();
    GetFaceDrawAxes(ucs, front);
    // Emptied before drawing, so that the drag at the end moves this drawing and nothing collected
    // earlier.
    g_entSelSet.Reset();
    DrawSingleLineMap(angles, nodes, ucs, scale, true);
    cad::Ed().Command({ std::string("zoom"), std::string("e") });
    DragSelSet(base, "请输入插入点\n");
}

// How many times the tagged entity counts for segment n: a node once per link record of n, an
// angle once when it is of n.
int SegmentMarks(CTower& tower, uint32_t handle, int n)
{
    if (CNode* node = tower.Node.FromHandle(handle)) {
        int marks = 0;
        // The first link record is embedded in the node and the rest are chained from it. A node
        // with records for segments 1, 2 and 2 counts once for segment 1 and twice for segment 2.
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next)
            marks += rec->segNo == n;
        return marks;
    }
    CJgPart* jg = tower.Jg.FromHandle(handle);
    if (!jg)
        jg = tower.GroupJg.FromHandle(handle);
    return jg && jg->segNo == n ? 1 : 0;
}

} // namespace

void SelModuleNo()
{
    CPluginResourceScope resources;
    CTower& tower = PluginTower();
    CActiveModuleDlgRecord dialog;
    for (CTowerModule* module = tower.Module.GetFirst(); module; module = tower.Module.GetNext()) {
        CString text;
        text.Format("%d", module->number);
        dialog.entries.push_back(text);
        dialog.modules.emplace_back(module->number, CString(module->name));
        if (module->handle == tower.m_hActiveModule)
            dialog.chosen = text;
    }
    if (RunDialog(dialog) != IDOK)
        return;
    // Text that is not a number reads as 0; when no module has the number read, the active module
    // stays as it was.
    const int32_t number = std::atoi(dialog.chosen.Str().c_str());
    // If two modules share a number, the first in the list is taken.
    for (CTowerModule* module = tower.Module.GetFirst(); module; module = tower.Module.GetNext())
        if (module->number == number) {
            tower.m_hActiveModule = module->handle;
            return;
        }
}

void SumFrontFace() { DrawModuleFace(true, false); }
void SumSideFace() { DrawModuleFace(false, false); }
void FrontMutiLeg() { DrawModuleFace(true, true); }
void SideMutiLeg() { DrawModuleFace(false, true); }

void DimSegI()
{
    CTower& tower = PluginTower();
    if (!ModelHasSegments(tower)) {
        ShowMessage(NoSegmentsMessage(tower));
        return;
    }
    const CCurrentLayerScope layer("DIMNO"); // the marks' own layer, whatever was current
    cad::Editor& ed = cad::Ed();
    cad::SelectionSet all;
    // Collected once, before any mark is drawn, so the new circles and numbers are never searched
    // for part tags.
    SelectAllOnLayer(all, "*", true);
    cad::Database& db = GetCurDatabase();
    const cad::Extents extents = db.UpdateExtents();
    f3dPoint low = FromCadPoint(db.Header().extmin), high = FromCadPoint(db.Header().extmax);
    (void)extents;
    // An empty drawing reports huge extents, so a corner whose x is beyond 100000 either way is
    // replaced by the origin. Corners (0, 0) and (400, 300) give the centre (200, 150).
    if (std::fabs(low.x) > 100000)
        low = f3dPoint();
    if (std::fabs(high.x) > 100000)
        high = f3dPoint();
    const f3dPoint centre = (low + high) * 0.5;
    cad::Handle textStyle = 0;
    GetTowerTextStyle(textStyle, nullptr, 2.5);
    const cad::Handle record = GetModelSpaceRecord();
    std::string unplaced;
    for (int n = 1; n <= int(tower.m_nSegNum); ++n) {
        std::vector<cad::Handle> marked;
        for (cad::Handle entity : all.Items()) {
            const uint32_t handle = GetEntXrecHandle(entity);
            if (handle <= 32)
                continue;
            for (int i = SegmentMarks(tower, handle, n); i > 0; --i)
                marked.push_back(entity);
        }
        if (marked.empty())
            continue;
        cad::SelectionSet highlighted;
        for (cad::Handle entity : marked)
            highlighted.Add(entity);
        ed.Highlight(highlighted, true);
        // From here the set holds just this segment's circle and number, which the drag moves
        // together and a refusal erases together.
        g_entSelSet.Reset();
        NewCircleWithXrec(record, centre, 5.0);
        CString text;
        text.Format("%d", n);
        // Shifts the number left and down to sit inside the circle, further left for two digits:
        // around (200, 150), 7 starts at (198.5, 147) and 12 at (197, 147).
        const f3dPoint at(centre.x - (n <= 9 ? 1.5 : 3.0), centre.y - 3.0, 0);
        cad::Handle textId = 0;
        NewText(textId, record, at, text.Str().c_str(), textStyle, 5.0, 0.0);
        double base[3] = { at.x, at.y, 0.0 };
        // A mark the user did not place (Enter or Esc) is taken back: left where it was
        // offered, every segment's mark would stand in the one circle at the drawing's centre.
        if (!DragSelSetPlaced(base, "请输入插入点\n")) {
            for (cad::Handle entity : g_entSelSet.Set().Items())
                db.Erase(entity);
            // The erased handles must not stay in the set after their entities are gone.
            g_entSelSet.Reset();
            unplaced.append(unplaced.empty() ? "" : "、").append(std::to_string(n));
        }
        ed.Highlight(highlighted, false);
    }
    if (!unplaced.empty())
        ed.Print("没有给出插入点的段号标记没有画: 第" + unplaced + "段\n");
}
