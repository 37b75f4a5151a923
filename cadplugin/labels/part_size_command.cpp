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

#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_no_clash.h"
#include "platform/text.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <vector>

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

// A part counted among a segment's drawn parts: a real angle (not a combined angle's frame, a
// split one or one hidden in the model) or a plate, with a number.
bool CountedAngle(const CJgPart& jg)
{
    return !jg.isVirtual && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT | JG_CLASS_GROUP)) && jg.partNo[0];
}

// The parts of the segments labelled whose number is on no label, neither as a part's own nor as a
// counterpart's: named, so that a part seen in no view (a foot behind another, the left face of a
// side view labelled with the front/back counterparts) is not left out silently.
void TellPartsLeftOut()
{
    CTower& tower = PluginTower();
    std::set<uint16_t> segments;
    std::vector<std::string> labelled;
    for (SPEC_LABEL_STRU* l = g_partSpecLabels.GetFirst(); l; l = g_partSpecLabels.GetNext()) {
        if (l->kind == 1) {
            if (const CJgPart* jg = tower.Jg.FromHandle(l->handle))
                segments.insert(uint16_t(jg->segNo));
        } else if (const CPlankPart* plate = tower.Plank.FromHandle(l->handle)) {
            segments.insert(uint16_t(plate->segNo));
        }
        labelled.emplace_back(l->partNo);
        if (l->mirPartNo[0])
            labelled.emplace_back(l->mirPartNo);
    }
    const auto known = [&](const char* number) {
        return std::any_of(labelled.begin(), labelled.end(), [&](const std::string& l) { return strcasecmp(l.c_str(), number) == 0; });
    };
    for (uint16_t segment : segments) {
        std::vector<std::string> left;
        const auto add = [&](const char* number) {
            if (!known(number) && std::none_of(left.begin(), left.end(), [&](const std::string& n) { return strcasecmp(n.c_str(), number) == 0; }))
                left.emplace_back(number);
        };
        for (CJgPart& jg : tower.Jg)
            if (uint16_t(jg.segNo) == segment && CountedAngle(jg))
                add(jg.partNo);
        for (CPlankPart& plate : tower.Plank)
            if (uint16_t(plate.segNo) == segment && plate.partNo[0])
                add(plate.partNo);
        if (left.empty())
            continue;
        std::sort(left.begin(), left.end(), [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        std::string names;
        for (const std::string& n : left)
            names += (names.empty() ? "" : "、") + n;
        cad::Ed().Print(FormatText("第%d段的构件%s没有标注:它们不在图中,也不是图中构件的对称构件"
                                   "(可换一种对称方式或在另一视图中标注)\n",
                                   int(segment), names.c_str())
                            .GetString());
    }
}

// A number held by parts of different size labels parts the bills and cards refuse to tell apart:
// the label is drawn, and the number named with its parts.
void TellClashingLabels()
{
    const CPartNoClashes clashes(PluginTower());
    if (clashes.Empty())
        return;
    std::unordered_set<std::string> keys;
    for (SPEC_LABEL_STRU* l = g_partSpecLabels.GetFirst(); l; l = g_partSpecLabels.GetNext())
        for (const char* number : { l->partNo, l->mirPartNo })
            if (clashes.Has(number))
                keys.insert(CPartNoClashes::Key(number));
    if (!keys.empty())
        cad::Ed().Print(clashes.Text("以下标注的构件编号下有尺寸不同的构件,材料表和工艺卡不采用这些编号,请在Vek中改正:", &keys).Str()
                        + "\n");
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
    TellPartsLeftOut();
    TellClashingLabels();
    PointMode("1");
}
