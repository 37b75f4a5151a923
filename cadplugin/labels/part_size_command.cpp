// DimPartSpec: labels the angles and plates picked on a structure drawing (the pick-first
// selection is taken).
#include "cadplugin/labels/label_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/labels/label_dialogs.h"
#include "cadplugin/labels/part_size_labels.h"
#include "cadplugin/model/import_vek.h"
#include "geometry/algorithms/intersect.h"
#include "model/tower/tower.h"

#include <memory>

namespace {

// Kept for the life of the plug-in, so that the last choice is the next default.
std::unique_ptr<CFrontBackSymDlgRecord> g_symDlg;

void PointMode(const char* mode) { cad::Ed().Command({ std::string("PDMODE"), std::string(mode) }); }

// The label of one tagged entity, when it stands for an angle or plate of the loaded model.
void AddLabelOf(cad::Handle entity)
{
    const cad::Object* object = GetCurDatabase().Get(entity);
    if (!object || !object->IsEntity())
        return;
    int32_t kind = 0;
    const uint32_t handle = GetEntXrecHandle(entity, &kind);
    CTower& tower = PluginTower();
    const auto* line = dynamic_cast<const cad::Line*>(object);
    if (kind == 1) {
        CJgPart* angle = tower.Jg.FromHandle(handle);
        if (!angle || !line)
            return;
        const f3dPoint s = FromCadPoint(line->start), e = FromCadPoint(line->end);
        double a = Cal2dLineAng(s.x, s.y, e.x, e.y);
        f3dPoint anchor;
        if (a > cad::kPi / 2 && a <= 3 * cad::kPi / 2) {
            a -= cad::kPi;
            anchor = f3dPoint(e.x + 0.3 * (s.x - e.x), e.y + 0.3 * (s.y - e.y), e.z + 0.3 * (s.z - e.z));
        } else {
            anchor = f3dPoint(s.x + 0.3 * (e.x - s.x), s.y + 0.3 * (e.y - s.y), s.z + 0.3 * (e.z - s.z));
        }
        g_partSpecLabels.AddJgLabel(angle, anchor, a);
    } else if (kind == 3) {
        CPlankPart* plate = tower.Plank.FromHandle(handle);
        if (!plate)
            return;
        if (line) {
            g_partSpecLabels.AddPlankLabel(plate, FromCadPoint((line->start + line->end) * 0.5));
        } else if (const auto* point = dynamic_cast<const cad::PointEntity*>(object)) {
            g_partSpecLabels.AddPlankLabel(plate, FromCadPoint(point->position));
        }
    }
}

} // namespace

void FreePartSpecDialog() { g_symDlg.reset(); }

void DimPartSpec()
{
    if (!g_symDlg)
        g_symDlg = std::make_unique<CFrontBackSymDlgRecord>();
    SetCurLayer("0");
    g_partSpecLabels.Empty();
    PointMode("0");
    cad::Editor& ed = cad::Ed();
    const cad::FilterList filter { cad::DataItem::String(0, "POINT,LINE") };
    cad::SelectionSet picked;
    if (ed.Select("I", {}, filter, picked) != cad::RTNORM && ed.Select("", {}, filter, picked) != cad::RTNORM) {
        PointMode("1");
        return;
    }
    {
        CPluginResourceScope resources;
        if (RunDialog(*g_symDlg) != IDOK) {
            PointMode("1");
            return;
        }
    }
    g_partSpecLabels.SetSymMode(g_symDlg->symMode);
    for (cad::Handle h : picked.Items())
        AddLabelOf(h);
    if (g_partSpecLabels.Count() == 0)
        cad::Ed().Print("选中的对象中没有用MapZun画出的构件(没有构件标记),没有标注\n");
    g_partSpecLabels.PlaceLabels(GetModelSpaceRecord(), g_symDlg->drawLeader != 0);
    PointMode("1");
}
