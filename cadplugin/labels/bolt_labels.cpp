// Bolt information labels on picked bolt symbols (DimLsInfo) and washer leaders on picked washer
// marks (DimBoltPad).
#include "cadplugin/labels/label_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace {

// Kind of the tag on bolt symbols and washer marks.
constexpr int32_t kBoltKind = 2;

struct BoltLabel {
    f3dPoint position;
    char text[24] = {}; // "M%dX%.0f"
};

void Host(std::vector<std::string> words)
{
    std::vector<cad::CommandArg> answers(words.begin(), words.end());
    cad::Ed().Command(answers);
}

// The bolt a tagged entity names, or null when it names none of the loaded model.
CLsPart* TaggedBolt(cad::Handle entity)
{
    int32_t kind = 0;
    const uint32_t handle = GetEntXrecHandle(entity, &kind);
    if (kind != kBoltKind)
        return nullptr;
    return PluginTower().Ls.FromHandle(handle);
}

} // namespace

void DimLsInfo()
{
    SetCurLayer("DIMLINE");
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", 2.5);
    Host({ "OSNAP", "OFF" });
    cad::SelectionSet picked;
    if (cad::Ed().Select("", {}, { cad::DataItem::String(0, "INSERT") }, picked) != cad::RTNORM)
        return;
    std::vector<BoltLabel> labels;
    const cad::Database& db = GetCurDatabase();
    for (cad::Handle h : picked.Items()) {
        const auto* insert = db.GetAs<cad::Insert>(h);
        const CLsPart* bolt = insert ? TaggedBolt(h) : nullptr;
        if (!bolt)
            continue;
        BoltLabel label;
        label.position = FromCadPoint(insert->position);
        std::snprintf(label.text, sizeof label.text, "M%dX%.0f", int(bolt->diameter), bolt->validLen);
        labels.push_back(label);
    }
    if (labels.empty()) {
        cad::Ed().Print("选中的图块中没有用MapZun画出的构件(没有构件标记),没有标注\n");
        return;
    }
    double rotation = 0.0;
    if (labels.size() >= 2) {
        const f3dPoint v(labels[1].position.x - labels[0].position.x, labels[1].position.y - labels[0].position.y, 0);
        rotation = Cal2dLineAng(0, 0, v.x, v.y);
        if (rotation > cad::kPi / 2 && rotation <= 3 * cad::kPi / 2)
            rotation -= cad::kPi;
    }
    int count = 0;
    for (const BoltLabel& label : labels)
        if (strcasecmp(label.text, labels[0].text) == 0)
            ++count;
    char text[48];
    std::snprintf(text, sizeof text, "%d%s", count, labels[0].text);
    g_entSelSet.Reset();
    cad::Handle id = 0;
    NewText(id, GetModelSpaceRecord(), labels[0].position, text, style, g_sysSetPara.DimTextSize, rotation, 1, 1);
    double base[3] = { labels[0].position.x, labels[0].position.y, labels[0].position.z };
    DragSelSet(base, "请选择螺栓文本标注信息插入点:");
}

namespace {

// The box of a washer label written at a leader's corner, as DragBoltPadLeader writes it.
TEXT_BOX LeaderLabelBox(const f3dPoint& corner, const char* text)
{
    cad::Text label;
    label.text = text;
    label.height = g_sysSetPara.LsGuigeTextSize;
    label.position = { corner.x, corner.y + 0.5, 0 };
    return TextBoxOf(label);
}

// The leader's corner offered for a washer: up and to the left as before, unless its label would
// cover a text or a dimension's text; then the first of the other corners around the washer,
// nearer ones first, whose label covers none.
f3dPoint FreeLeaderCorner(const f3dPoint& washer, const char* text, const std::vector<TEXT_BOX>& texts)
{
    const double offsets[][2] = { { -7, 12 }, { 7, 12 }, { -7, -12 }, { 7, -12 }, { -14, 18 }, { 14, 18 },
                                  { -14, -18 }, { 14, -18 }, { -21, 24 }, { 21, 24 }, { -21, -24 }, { 21, -24 } };
    for (const auto& offset : offsets) {
        const f3dPoint corner(washer.x + offset[0], washer.y + offset[1], 0);
        const TEXT_BOX box = LeaderLabelBox(corner, text);
        if (std::none_of(texts.begin(), texts.end(), [&](const TEXT_BOX& t) { return t.Overlaps(box); }))
            return corner;
    }
    return f3dPoint(washer.x - 7, washer.y + 12, 0);
}

} // namespace

void DragBoltPadLeader(cad::Handle record, const f3dPoint& washer, const f3dPoint& corner, const char* text)
{
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", 2.0);
    const cad::Handle leader = NewLineWithXrec(record, washer, corner);
    const cad::Handle shoulder = NewLineWithXrec(record, corner, f3dPoint(corner.x + 7, corner.y, corner.z));
    cad::Handle label = 0;
    NewText(label, record, f3dPoint(corner.x, corner.y + 0.5, 0), text, style, g_sysSetPara.LsGuigeTextSize, 0.0, 0, 0);
    cad::Ed().Command({ std::string("zoom"), cad::Point3 { washer.x - 30, washer.y + 30, 0 },
        cad::Point3 { washer.x + 30, washer.y - 30, 0 } });
    cad::Database& db = GetCurDatabase();
    cad::Ed().Print(std::string("\n请点取") + text + "的标注位置<Enter保持当前位置>:");
    // The figure follows the cursor until a pick; Esc, a right click, a typed line or the end of
    // a script leave it where it was last set.
    for (;;) {
        int type = 0;
        cad::Point3 q;
        if (cad::Ed().GrRead(true, type, q) != cad::RTNORM || type == cad::kGrKey)
            return;
        q.z = 0;
        if (auto* line = db.OpenAs<cad::Line>(leader))
            line->end = q;
        if (auto* line = db.OpenAs<cad::Line>(shoulder)) {
            line->start = q;
            line->end = { q.x + 7, q.y, 0 };
        }
        if (auto* t = db.OpenAs<cad::Text>(label))
            t->position = t->alignPoint = { q.x + 0.5, q.y + 0.5, 0 };
        if (cad::Ed().Display())
            cad::Ed().Display()->Regenerate();
        if (type == cad::kGrPick)
            return;
    }
}

void DimBoltPad()
{
    SetCurLayer("DIMLINE");
    Host({ "PDMODE", "34" });
    cad::SelectionSet picked;
    const int status = cad::Ed().Select("", {}, { cad::DataItem::String(0, "POINT") }, picked);
    Host({ "PDMODE", "1" });
    if (status != cad::RTNORM)
        return;
    const cad::Handle record = GetModelSpaceRecord();
    int labelled = 0, tagged = 0;
    std::vector<TEXT_BOX> texts = DrawnTextBoxes(GetCurDatabase());
    for (cad::Handle h : picked.Items()) {
        const auto* point = GetCurDatabase().GetAs<cad::PointEntity>(h);
        int32_t kind = 0;
        if (point && GetEntXrecHandle(h, &kind) >= kFirstHandle)
            ++tagged;
        char text[20];
        if (!point || !TaggedBolt(h) || !GetEntXrecString(h, text, sizeof text))
            continue;
        const f3dPoint washer = FromCadPoint(point->position);
        ++labelled;
        const f3dPoint corner = FreeLeaderCorner(washer, text, texts);
        DragBoltPadLeader(record, washer, corner, text);
        texts.push_back(LeaderLabelBox(corner, text));
    }
    // Points the plug-in drew that mark other parts (a plate's place): the drawing has no washer.
    if (labelled == 0 && tagged > 0)
        cad::Ed().Print("选中的点中没有垫圈(图中没有画出垫圈),没有标注\n");
    else if (labelled == 0)
        cad::Ed().Print("选中的点中没有用MapZun画出的构件(没有构件标记),没有标注\n");
}
