// DimOddment: the signed oddments of the picked angles written inside their lines near each end.
#include "cadplugin/labels/label_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Unit vector in the drawing plane for an angle in radians.
f3dPoint Dir(double angle) { return f3dPoint(std::cos(angle), std::sin(angle), 0); }
// Goes k times b from a; a negative k goes backwards.
f3dPoint Add(const f3dPoint& a, const f3dPoint& b, double k = 1.0) { return f3dPoint(a.x + k * b.x, a.y + k * b.y, a.z + k * b.z); }

// The end distance an oddment is compared with; a diameter the spacing table lacks counts with
// 40, as the edge distances do.
double EndDistance(int diameter)
{
    LsSpace space {};
    return GetLsSpace(space, diameter) ? double(space.endSpace) : 40.0;
}

// The diameters of the bolts nearest the start and the end along the angle (20 without bolts).
void EndDiameters(CJgPart& angle, int& start, int& end)
{
    // The defaults are set first, so an angle without a bolt list leaves with 20 at both ends.
    start = end = 20;
    CLsRefList* refs = angle.GetLsRefList();
    if (!refs)
        return;
    // Bolt points are turned into the angle's own system, where z is read as the place along its
    // length. With bolts at z 600 (M16), 40 (M16) and 1200 (M20), the start gets 16 and the end
    // 20.
    UCS_STRU ucs;
    angle.BuildUCS(ucs, 0);
    bool first = true;
    double minZ = 0, maxZ = 0;
    for (CLsRef* ref = refs->GetFirst(); ref; ref = refs->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        // The exception leaves DimOddment altogether, and RunPluginCommand shows it and puts the
        // layer back.
        if (!bolt)
            throw CPtrException("指针遭遇失败");
        f3dPoint p = bolt->GetBasePoint();
        coord_trans(p, ucs, 0);
        // The comparison is strict, so of several bolts at the same z the first in the list
        // decides the diameter.
        if (first || p.z < minZ)
            minZ = p.z, start = bolt->GetDiameter();
        if (first || p.z > maxZ)
            maxZ = p.z, end = bolt->GetDiameter();
        first = false;
    }
}

struct OddmentEnd {
    double oddment;
    int diameter;
    f3dPoint at;   // where the text starts
    f3dPoint run;  // the direction the text runs in, along the line
    int hMode;     // 0 left, 2 right
};

// Writes one oddment at a free place beside the line. If none is found, the text is still written,
// then the view zooms in and the user drags it.
void LabelEnd(cad::Handle record, const OddmentEnd& end, double a0, double rotation, cad::Handle style)
{
    // An end is labelled only if it differs from the usual. With an end distance of 40, an oddment
    // of 40.3 or 0.2 is skipped and 45 is written as "+45".
    if (std::fabs(end.oddment - EndDistance(end.diameter)) < 0.5 || std::fabs(end.oddment) < 0.5)
        return;
    const double k = g_sysSetPara.JgOddmentTextSize;
    char text[16];
    std::snprintf(text, sizeof text, "%+.0f", end.oddment);
    // For a text size of 3, "+45" starts at 4.5 and is raised below to 3 x 0.5625 x 3, about 5.06,
    // while "-45" keeps 4.5 + 2.25 = 6.75.
    double width = std::fabs(end.oddment) >= 100 ? k * 2.25 : k * 1.5;
    if (end.oddment < 0)
        width += 2.25;
    // The place looked for is as long as the text is painted (three quarters of a height a
    // character, at the width factor 0.75): "+45" runs past 1.5 heights.
    width = std::max(width, double(std::strlen(text)) * 0.75 * 0.75 * k);
    const f3dPoint m = Dir(rotation + cad::kPi / 2);
    // The box is centred across the text's middle line with a margin of 0.3 on both sides: for
    // size 3 it reaches from -1.8 to +1.8.
    const f3dPoint c0 = Add(end.at, m, -(k / 2 + 0.3));
    const f3dPoint c1 = Add(c0, end.run, width);
    const f3dPoint corners[4] = { c0, c1, Add(c1, m, k + 0.6), Add(c0, m, k + 0.6) };
    static const int kOrder[4] = { 1, 4, 0, 0 };
    f3dPoint at = end.at;
    const bool free = FindFreeLabelPos(at, corners, nullptr, kOrder) == 0;
    // Emptied before NewText so that the drag below moves this text and not what an earlier label
    // left in the set.
    if (!free)
        g_entSelSet.Reset();
    cad::Handle id = 0;
    NewText(id, record, at, text, style, k, rotation, end.hMode, 2);
    if (free)
        return;
    // The window reaches 20 to either side of the line and 20 forward along it. For a0 = 0 and the
    // text at (0,0) the corners are (0,-20), (20,-20), (20,20) and (0,20).
    const f3dPoint z0 = Add(at, Dir(a0 - cad::kPi / 2), 20);
    const f3dPoint z1 = Add(z0, Dir(a0), 20);
    const f3dPoint z2 = Add(z1, Dir(a0 + cad::kPi / 2), 40);
    const f3dPoint z3 = Add(z0, Dir(a0 + cad::kPi / 2), 40);
    // A zoom window is upright, so for a sloping line the bounds of the four turned corners are
    // used.
    double minX = z0.x, maxX = z0.x, minY = z0.y, maxY = z0.y;
    for (const f3dPoint& p : { z1, z2, z3 }) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    cad::Ed().Command({ std::string("zoom"), cad::Point3 { minX, maxY, 0 }, cad::Point3 { maxX, minY, 0 } });
    double base[3] = { at.x, at.y, at.z };
    DragSelSet(base, "\n请选择合适的标注位置:\n");
    // Returns to the view from before the zoom, so that the next label starts from the user's own
    // view.
    cad::Ed().Command({ std::string("zoom"), std::string("P") });
}

void LabelAngleLine(cad::Handle record, CJgPart& angle, const f3dPoint& s, const f3dPoint& e, cad::Handle style)
{
    const double a0 = Cal2dLineAng(s.x, s.y, e.x, e.y);
    // Lines running leftwards or straight down have their text turned by half a turn so that it
    // stays readable: 180 degrees becomes 0 and 270 becomes 90, while 90 itself is kept.
    const bool turned = a0 > cad::kPi / 2 && a0 <= 3 * cad::kPi / 2;
    const double r = turned ? a0 - cad::kPi : a0;
    const f3dPoint m = Dir(r + cad::kPi / 2);
    f3dPoint u(e.x - s.x, e.y - s.y, e.z - s.z);
    normalize(u);
    const double scale = double(g_sysSetPara.StruMapScale);
    const double so = angle.startOddment, eo = angle.endOddment;
    // The text starts 90 model units inside the end, and a negative oddment adds its own size. At
    // scale 20, an oddment of 30 gives 4.5 in the drawing and -30 gives 120 / 20 = 6.
    const f3dPoint s1 = Add(s, u, (so >= 0 ? 90 : 90 - so) / scale);
    const f3dPoint e1 = Add(e, u, -(eo >= 0 ? 90 : 90 - eo) / scale);
    int startD = 20, endD = 20;
    EndDiameters(angle, startD, endD);
    // Half the angle's width at drawing scale moves the text off the picked line to the middle of
    // the profile.
    const double side = angle.GetWidth() * 0.5 / scale;
    const f3dPoint back(-u.x, -u.y, -u.z);
    // Both texts grow inwards from their ends. On a turned line the reading direction runs against
    // u, so the start text is right-aligned and the end text left-aligned, the reverse of the
    // usual case.
    LabelEnd(record, { so, startD, Add(s1, m, side), u, turned ? 2 : 0 }, a0, r, style);
    LabelEnd(record, { eo, endD, Add(e1, m, side), back, turned ? 0 : 2 }, a0, r, style);
}

} // namespace

void DimOddment()
{
    SetCurLayer("0");
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", 2.5);
    cad::SelectionSet picked;
    if (cad::Ed().Select("", {}, { cad::DataItem::String(0, "LINE") }, picked) != cad::RTNORM)
        return;
    const cad::Handle record = GetModelSpaceRecord();
    CTower& tower = PluginTower();
    int labelled = 0;
    for (cad::Handle h : picked.Items()) {
        int32_t kind = 0;
        const uint32_t handle = GetEntXrecHandle(h, &kind);
        const auto* line = GetCurDatabase().GetAs<cad::Line>(h);
        // Only tags of kind 1 are looked up among the angles; lines with other tags or an unknown
        // handle are passed over without a message.
        CJgPart* angle = kind == 1 ? tower.Jg.FromHandle(handle) : nullptr;
        if (!angle || !line)
            continue;
        ++labelled;
        LabelAngleLine(record, *angle, FromCadPoint(line->start), FromCadPoint(line->end), style);
    }
    // An angle counts as soon as it is found, even if LabelEnd skipped both its ends, so the
    // message means that no picked line belongs to an angle of the model.
    if (labelled == 0)
        cad::Ed().Print("选中的直线中没有用MapZun画出的构件(没有构件标记),没有标注\n");
}
