// The straight angle's drawing record: outline and end faces, holes, gauge lines, spacing chains,
// position labels and open/close-angle zones.
#include "cadplugin/partmap/jg_part_map.h"

#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/scope.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

constexpr double kDegPerRad = 57.29577951308232;

double Dist(const f3dPoint& a, const f3dPoint& b) { return std::sqrt((a - b) * (a - b)); }

CLsPart* BoltOf(const CLsRef& ref)
{
    CLsPart* bolt = ref.GetLsPtr();
    if (!bolt)
        throw CPtrException();
    return bolt;
}

// A chain spacing above the threshold prints the difference of the neighbouring labels as they
// are printed (HolePosition, as in the NC data), so that the labels and the dimensions agree.
double ChainDist(double d, double cumBefore, double cumAfter)
{
    // Spacings up to the threshold keep their own value, apart from the labels' rounding.
    if (d <= g_sysSetPara.LsDistThreshold)
        return d;
    return HolePosition(cumAfter) - HolePosition(cumBefore);
}

} // namespace

// Turns a true spacing into a drawn one. Close holes on one leg are spread apart and long
// stretches are shortened, while the printed dimensions keep the true values.
double ModulateSpace(double space, bool sameLeg)
{
    const double size = std::fabs(space);
    // Maps 0.5 to 60 onto about 54 to 60, so 30 is drawn as 57 and the step meets the unstretched
    // 60 without a jump.
    if (sameLeg && size >= 0.5 && size < 60.0)
        return 0.1 * size + 54.0;
    // Holes at practically one station stay together instead of being pushed 54 apart.
    if (sameLeg && size < 0.5)
        return space;
    const double t = g_sysSetPara.LsDistThreshold;
    if (size <= t)
        return space;
    // Only the part above the threshold is compressed. With a threshold of 100, a spacing of 1124
    // is drawn as 100 + 1024^0.8 = 356.
    const double drawn = t + std::pow(size - t, 0.8);
    return space > 0 ? drawn : -drawn;
}

// Returns 0 for the X leg, 1 for the Y leg and -1 for neither, in which case out is left
// unwritten. The normals must be unit vectors, because 0.707 is compared with the dot product as
// the cosine of about 45 degrees. out.x is the position along the angle from the origin of jgUcs,
// with no oddment added.
int GetLsPosInJgMap(const UCS_STRU* jgUcs, CLsPart* bolt, f3dPoint normX, f3dPoint normY, f3dPoint* out)
{
    if (!bolt)
        throw CPtrException();
    f3dPoint p = bolt->GetBasePoint();
    coord_trans(p, *jgUcs, 0);
    const f3dPoint n = bolt->GetWorkNorm();
    if (std::fabs(n * normX) > 0.707) {
        // The X leg is drawn below the heel line, hence the negated offset.
        out->Set(p.z, -p.x, 0);
        return 0;
    }
    if (std::fabs(n * normY) > 0.707) {
        out->Set(p.z, p.y, 0);
        return 1;
    }
    return -1;
}

CJgPartMap::CJgPartMap()
{
    // The edges point into this object's outlinePt, so setting a corner moves its edge. A
    // memberwise copy would leave the copy's edges pointing at the source's corners.
    for (int i = 0; i < 5; ++i) {
        outlineEdge[i].pStart = &outlinePt[2 * i];
        outlineEdge[i].pEnd = &outlinePt[2 * i + 1];
        outlineEdge[i].bDashed = (i == 1 || i == 3) ? 1 : 0;
    }
}

bool CJgPartMap::Create(CJgPart* jg, bool startFace, bool endFace)
{
    if (!jg)
        return false;
    pJg = jg;
    // A bent angle is accepted but gets no drawing here beyond pJg; its record comes from
    // CHuoQuJgPartMap::Create.
    if (jg->classFlags == JG_CLASS_BENT)
        return true;
    // The stations come first because ModulateX turns every later position into a drawn one
    // through them. Zones are merged last, once all of them exist.
    CreateLsStations(jg);
    if (CreateOutline(jg, startFace, endFace))
        CreateLsMap(jg);
    MergeKaiHeZones(true);
    return true;
}

// Joins zones that overlap or lie less than two leg widths apart. Sorting goes by the drawn start
// pt[0], the distance test by the true ends pt[1] and pt[5].
void CJgPartMap::MergeKaiHeZones(bool takeEndNote)
{
    std::stable_sort(kaiHeZones.begin(), kaiHeZones.end(),
                     [](const KAIHE_ZONE_STRU& a, const KAIHE_ZONE_STRU& b) { return a.pt[0].x < b.pt[0].x; });
    size_t j = 0;
    while (j + 1 < kaiHeZones.size()) {
        KAIHE_ZONE_STRU& a = kaiHeZones[j];
        const KAIHE_ZONE_STRU& b = kaiHeZones[j + 1];
        // With a width of 100, a zone ending at 300 swallows one starting at 450 (250 < 300), but
        // one starting at 500 stays separate.
        if (b.pt[1].x - 2.0 * width < a.pt[5].x) {
            // Only the end points come from b. The note anchor pt[8] stays that of a.
            for (int k = 4; k < 8; ++k)
                a.pt[k] = b.pt[k];
            a.length = Dist(a.pt[1], b.pt[5]);
            // The second letter E marks the notes of the angle's ends, "LE/" and "RE/"; a note
            // such as "L480/" has a digit there and is dropped with its zone.
            if (takeEndNote && b.note[0] && b.note[1] == 'E')
                std::memcpy(a.note, b.note, sizeof a.note);
            // j is not advanced, so the grown zone is compared with its new neighbour as well.
            kaiHeZones.erase(kaiHeZones.begin() + std::ptrdiff_t(j + 1));
        } else {
            ++j;
        }
    }
}

// Collects the bolts of both legs in one list ordered along the angle, the breakpoints of
// ModulateX. With modulation off the list stays empty and ModulateX returns its argument.
void CJgPartMap::CreateLsStations(CJgPart* jg)
{
    lsStations.clear();
    if (!g_sysSetPara.ModulateLongJg)
        return;
    UCS_STRU ucs;
    jg->BuildUCS(ucs, 0);
    const f3dPoint v = (jg->GetEndPos() - jg->GetStartPos()).normalized();
    // Moving the origin back by the start oddment measures z from the cut end, as the hole
    // positions are.
    ucs.origin -= v * jg->startOddment;
    const f3dPoint normX = jg->GetWingNormX(), normY = jg->GetWingNormY();
    if (jg->lsRefList)
        for (CLsRef& ref : *jg->lsRefList) {
            const CLsPart* bolt = BoltOf(ref);
            f3dPoint p = bolt->GetBasePoint();
            coord_trans(p, ucs, 0);
            const f3dPoint n = bolt->GetWorkNorm();
            // feature holds the leg, 1 for Y and 0 for X, so that ModulateX can tell whether two
            // neighbouring holes share a leg.
            p.feature = std::fabs(n * normY) > std::fabs(n * normX) ? 1 : 0;
            lsStations.push_back(p);
        }
    std::stable_sort(lsStations.begin(), lsStations.end(), [](const f3dPoint& a, const f3dPoint& b) { return a.z < b.z; });
}

// Maps a true position to a drawn one, stretch by stretch between the sorted stations. With a
// threshold of 100 and holes of one leg at 50 and 80, the first stretch stays 50 and the second is
// drawn as 57, so 65 lands at 50 + 57 * 15 / 30 = 78.5.
double CJgPartMap::ModulateX(double x) const
{
    if (!g_sysSetPara.ModulateLongJg)
        return x;
    // An angle without holes is drawn 200 long whatever its length, which must be set before this
    // call.
    if (lsStations.empty())
        return length > 0 ? x / length * 200.0 : 0.0; // a zero length has nothing to stretch
    const double z0 = lsStations[0].z;
    if (x < z0)
        return ModulateSpace(z0, false) * x / z0;
    double acc = ModulateSpace(z0, false);
    for (size_t i = 1; i < lsStations.size(); ++i) {
        const double d = lsStations[i].z - lsStations[i - 1].z;
        const double m = ModulateSpace(d, lsStations[i].feature == lsStations[i - 1].feature);
        if (x < lsStations[i].z)
            return acc + m * (x - lsStations[i - 1].z) / d;
        acc += m;
    }
    // Past the last hole the remainder itself is compressed, rather than a share of a known
    // stretch.
    return acc + ModulateSpace(x - lsStations.back().z, false);
}

bool CJgPartMap::CreateLsMap(CJgPart* jg)
{
    UCS_STRU ucs;
    jg->BuildUCS(ucs, 0);
    CreateLsAndDims(jg, jg->GetWingNormX(), jg->GetWingNormY(), ucs, ftoi(jg->startOddment));
    return true;
}

bool CJgPartMap::CreateLsAndDims(CJgPart* jg, f3dPoint normX, f3dPoint normY, const UCS_STRU& ucs, int startOddment)
{
    normX.normalize();
    normY.normalize();
    // truePos gives the spacings, the circles hold drawn positions, and index i must mean the same
    // hole in both. This holds only if both hole lists are empty on entry, since the circles are
    // appended.
    std::vector<f3dPoint> truePos[2];
    std::vector<f3dCircle>* holes[2] = { &xLegHoles, &yLegHoles };
    if (jg->lsRefList)
        for (CLsRef& ref : *jg->lsRefList) {
            CLsPart* bolt = BoltOf(ref);
            f3dPoint q;
            const int leg = GetLsPosInJgMap(&ucs, bolt, normX, normY, &q);
            if (leg < 0)
                continue;
            const double g = jg->GetLsRefG(&ref);
            f3dPoint pos(q.x + startOddment, leg == 0 ? -g : g, 0);
            // A hole off the angle's length would be drawn beside the angle with a chain past its
            // end; the NC data refuse it as well.
            if (!HoleOnAngle(pos.x, length))
                throw FormatText("螺栓0X%X的孔位置%.1f在角钢长度%.0f之外,不能绘制构件图", unsigned(bolt->handle), pos.x, length);
            // The true position is stored before pos.x is overwritten with the drawn one.
            truePos[leg].push_back(pos);
            pos.x = ModulateX(pos.x);
            f3dCircle circle;
            circle.centre = pos;
            circle.radius = bolt->GetDiameter() / 2.0;
            holes[leg]->push_back(circle);
            AddZhunJuLine(pos);
        }
    for (int leg = 0; leg < 2; ++leg) {
        // Sort the true positions and keep the circles in step with them.
        std::vector<size_t> order(truePos[leg].size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return truePos[leg][a].x < truePos[leg][b].x; });
        std::vector<f3dPoint> sortedPos;
        std::vector<f3dCircle> sortedHoles;
        // One permutation is applied to both lists; sorting them separately could pair a spacing
        // with the wrong circle.
        for (size_t i : order) {
            sortedPos.push_back(truePos[leg][i]);
            sortedHoles.push_back((*holes[leg])[i]);
        }
        truePos[leg] = std::move(sortedPos);
        *holes[leg] = std::move(sortedHoles);
    }

    const double w = width, lm = ModulateX(length);
    for (int leg = 0; leg < 2; ++leg) {
        const std::vector<f3dPoint>& pos = truePos[leg];
        if (pos.empty())
            continue;
        const double chainY = leg == 0 ? -w - 5 : w + 5;
        const double lineY = leg == 0 ? -w - 10 : w + 10;
        const double labelY = leg == 0 ? -w - 10 : w + 20;
        const int below = leg == 0 ? 1 : 0;
        double prevX = 0.0, cum = 0.0;
        f3dPoint dimStart(0, 0, 0);
        // Adds one spacing and the label at its far end, with cum as the running true position.
        // Holes at 40 and 100 on a length of 300 give the spacings 40, 60 and 200 and the labels
        // 40, 100 and 300, before any rounding.
        auto addLink = [&](double drawnX, double d, bool hole) {
            SIZE_DIM_STRU dim;
            dim.dimEnd.Set(drawnX, chainY);
            dimStart.y = chainY;
            dim.dimStart = dimStart;
            dim.dimLinePos.Set(0, lineY);
            const double old = cum;
            cum += d;
            // The end's label gives the length as the title does, in whole millimetres.
            if (hole || d <= g_sysSetPara.LsDistThreshold)
                dim.dist = ChainDist(d, old, cum);
            else
                dim.dist = WholeMillimetres(cum) - HolePosition(old);
            sizeDims.push_back(dim);
            POS_LABEL_STRU label;
            label.pos.Set(drawnX, labelY);
            label.dist = cum;
            label.below = below;
            label.hole = hole ? 1 : 0;
            posLabels.push_back(label);
            dimStart = dim.dimEnd;
        };
        for (size_t i = 0; i < pos.size(); ++i) {
            const double d = std::fabs(pos[i].x - prevX);
            if (d < 0.5)
                continue; // holes at one station give one chain point
            addLink((*holes[leg])[i].centre.x, d, true);
            prevX = pos[i].x;
        }
        // The closing link to the angle's end is added even when its spacing is zero.
        addLink(lm, std::fabs(length - pos.back().x), false);
    }
    // One leg with holes is enough to suppress this, as its chain already reaches the full length.
    if (truePos[0].empty() && truePos[1].empty()) {
        // No hole gives a chain: the length alone, under the drawing.
        SIZE_DIM_STRU dim;
        dim.dimStart.Set(0, -w - 5);
        dim.dimEnd.Set(lm, -w - 5);
        dim.dimLinePos.Set(lm / 2, -w - 10);
        dim.dist = WholeMillimetres(length); // as the title gives it
        sizeDims.push_back(dim);
    }
    CreateKaiHeZones(jg);
    return true;
}

// Keeps one gauge line per height, within 1. Holes at 100 and 300 with y = -50 give a line first
// from 75 to 130, then to 300, its dimension of 50 staying at x = 140. True means that a new line
// was started.
bool CJgPartMap::AddZhunJuLine(const f3dPoint& hole)
{
    bool matched = false;
    for (DRAW_LINE_STRU& line : zhunJuLines)
        if (std::fabs(line.lineStart.y - hole.y) < 1) {
            // Holes arrive in the order of the bolt references, not along the angle, so both ends
            // may have to move.
            line.lineStart.x = std::min(line.lineStart.x, hole.x);
            line.lineEnd.x = std::max(line.lineEnd.x, hole.x);
            matched = true;
        }
    if (matched)
        return false;
    DRAW_LINE_STRU line;
    line.lineStart.Set(hole.x - 25, hole.y);
    line.lineEnd.Set(hole.x + 30, hole.y);
    line.dimStart.Set(hole.x + 40, hole.y);
    line.dimEnd.Set(hole.x + 40, 0);
    line.dimLinePos.Set(hole.x + 30, hole.y / 2);
    line.angle = std::numbers::pi / 2;
    line.dist = std::fabs(hole.y);
    zhunJuLines.push_back(line);
    return true;
}

void CJgPartMap::CreateKaiHeZones(CJgPart* jg)
{
    // Legs within 2 degrees of square (a leg angle of 88.0 computed as 87.9999999 among them).
    if (std::fabs(jg->GetDecWingAngle() - 90) <= 2 + 1e-9)
        return;
    const char layer0 = *jg->GetLayerChar(0), layer1 = *jg->GetLayerChar(1);
    if (!((layer0 == 'S' || layer0 == 'L') && layer1 == 'Z'))
        AddKaiHeZones(jg, 0.0, 0.0, false);
    // The bills ask for the angle to be opened or closed: a main member, or an angle without a
    // plate measured at its nodes, is opened or closed over its whole length, and the drawing
    // and the card say so.
    if (kaiHeZones.empty())
        AddWholeLengthZone(jg);
}

void CJgPartMap::AddWholeLengthZone(CJgPart* jg)
{
    const double a = jg->GetRadWingAngle();
    KAIHE_ZONE_STRU zone;
    // The note gives the deviation from square: 93 degrees reads "全长/+3.0°", 87 degrees
    // "全长/-3.0°".
    if (a > std::numbers::pi / 2)
        std::snprintf(zone.note, sizeof zone.note, "全长/+%.1f°", (a - std::numbers::pi / 2) * kDegPerRad);
    else
        std::snprintf(zone.note, sizeof zone.note, "全长/-%.1f°", (std::numbers::pi / 2 - a) * kDegPerRad);
    const double y = -width - 10;
    zone.pt[0].Set(0, y);
    zone.pt[4].Set(length, y);
    // The true ends are copied before the loop below turns points 0, 4 and 8 into drawn positions.
    zone.pt[1] = zone.pt[0];
    zone.pt[5] = zone.pt[4];
    zone.pt[8].Set(length / 2, y - 140);
    zone.length = length;
    for (int i : { 0, 4, 8 })
        zone.pt[i].x = ModulateX(zone.pt[i].x);
    zone.side = IsLsMainOnXWing(*jg, jg->openWing) != 0 ? 0 : 1;
    zone.wholeLength = true;
    kaiHeZones.push_back(zone);
}

// Adds a zone at each node on the angle's axis that has a measured plate. xk is the segment's
// drawn start and sk its developed start, both 0 for a straight angle. False means that the tower
// or an end node is absent, not that no zone was found.
bool CJgPartMap::AddKaiHeZones(CJgPart* jg, double xk, double sk, bool bentNotes)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || !jg->startNode || !jg->endNode)
        return false;
    const double a = jg->GetRadWingAngle();
    char suffix[40];
    if (a > std::numbers::pi / 2)
        std::snprintf(suffix, sizeof suffix, "+%.1f°", (a - std::numbers::pi / 2) * kDegPerRad);
    else
        std::snprintf(suffix, sizeof suffix, "-%.1f°", (std::numbers::pi / 2 - a) * kDegPerRad);

    const f3dLine axis(jg->startNode->pos, jg->endNode->pos);
    std::vector<CNode*> onAxis;
    for (CNode& node : tower->Node) {
        const int at = axis.PtInLine(node.pos, 1e-9);
        if (at == 1 || at == 2)
            onAxis.push_back(&node);
    }
    const bool xMain = IsLsMainOnXWing(*jg, jg->openWing) != 0;
    for (CNode* node : onAxis) {
        // The range starts inverted, so a node where nothing was measured still has low.z above
        // high.z and is passed over.
        f3dPoint low(0, 0, 1e20), high(0, 0, -1e20);
        if (!VerifyNodePlank(jg, node, low, high) || low.z > high.z || Dist(low, high) < 0.03)
            continue; // no plate measured at the node
        // The plate's range is shifted by the start oddment to count from the cut end.
        const double x1 = jg->startOddment + low.z, x2 = jg->startOddment + high.z, y = -width - 10;
        KAIHE_ZONE_STRU zone;
        char prefix[40];
        // A zone at an end node reaches to the angle's end, and elsewhere it passes the plate by
        // 10 on each side. A plate from 490 to 610 at a middle node gives 480 to 620, the length
        // 140 and, with sk = 0, a note starting "L480/".
        if (node == jg->startNode) {
            zone.pt[0].Set(0, y);
            zone.pt[4].Set(x2 + 10, y);
            std::snprintf(prefix, sizeof prefix, bentNotes ? "LE " : "LE/");
        } else if (node == jg->endNode) {
            zone.pt[0].Set(x1 - 10, y);
            zone.pt[4].Set(length, y);
            std::snprintf(prefix, sizeof prefix, bentNotes ? "RE " : "RE/");
        } else {
            zone.pt[0].Set(x1 - 10, y);
            zone.pt[4].Set(x2 + 10, y);
            std::snprintf(prefix, sizeof prefix, bentNotes ? "L%.0fmm " : "L%.0f/", x1 - 10 + sk);
        }
        // Measured while both points still hold true positions; after the loop below it would be a
        // drawn length.
        zone.length = Dist(zone.pt[0], zone.pt[4]);
        std::snprintf(zone.note, sizeof zone.note, "%s%s", prefix, suffix);
        zone.pt[8].Set((zone.pt[0].x + zone.pt[4].x) / 2, y - 140);
        // True ends along the developed length; drawn ones from the segment's drawn start.
        zone.pt[1] = zone.pt[0];
        zone.pt[5] = zone.pt[4];
        zone.pt[1].x += sk;
        zone.pt[5].x += sk;
        for (int i : { 0, 4, 8 })
            zone.pt[i].x = xk + ModulateX(zone.pt[i].x);
        zone.side = xMain ? 0 : 1;
        kaiHeZones.push_back(zone);
    }
    return true;
}

// Returns the top left corner as startPt and the bottom right one as endPt, so startPt.y is the
// larger. The scale turns text sizes into drawing units to leave room for the labels.
f2dRect CJgPartMap::GetMapRect(double scale) const
{
    SCOPE_STRU scope;
    for (const SIZE_DIM_STRU& dim : sizeDims) {
        scope.VerifyVertex(dim.dimStart);
        scope.VerifyVertex(dim.dimEnd);
        scope.VerifyVertex(dim.dimLinePos);
    }
    const double h = g_sysSetPara.PartGuigeTextSize * scale;
    for (const POS_LABEL_STRU& label : posLabels)
        scope.VerifyVertex(label.pos + f3dPoint(0, label.below ? -6 * h : 3 * h, 0));
    for (const f3dPoint& p : outlinePt)
        scope.VerifyVertex(p);
    bool below = false, above = false;
    // Zone points are not entered themselves; one strip for each side in use makes room, however
    // many zones lie there.
    for (const KAIHE_ZONE_STRU& zone : kaiHeZones)
        (zone.side ? below : above) = true;
    if (below)
        scope.fMinY -= 2 * scale * (g_sysSetPara.DimTextSize + 1);
    if (above)
        scope.fMaxY += scale * (g_sysSetPara.DimTextSize + 1);
    f2dRect rect;
    rect.startPt.x = scope.fMinX;
    rect.startPt.y = scope.fMaxY;
    rect.endPt.x = scope.fMaxX;
    rect.endPt.y = scope.fMinY;
    return rect;
}

namespace {

// An index out of range or a null out gives false and leaves out unchanged.
template <class T>
bool CopyAt(const std::vector<T>& items, int i, T* out)
{
    if (!out || i < 0 || i >= int(items.size()))
        return false;
    *out = items[size_t(i)];
    return true;
}

// Copies the two end points only, so the caller's feature value stays as it was.
bool CopyLine(const std::vector<f3dLine>& lines, int i, f3dLine* out)
{
    if (!out || i < 0 || i >= int(lines.size()))
        return false;
    out->startPt = lines[size_t(i)].startPt;
    out->endPt = lines[size_t(i)].endPt;
    return true;
}

} // namespace

bool CJgPartMap::GetOutlineEdge(f3dLine* out, int i) const
{
    if (!out || i < 0 || i > 4)
        return false;
    // Read through the pointers, so the edge shows the corners as last set; feature tells the
    // caller to draw it dashed.
    out->startPt = *outlineEdge[i].pStart;
    out->endPt = *outlineEdge[i].pEnd;
    out->feature = outlineEdge[i].bDashed;
    return true;
}

bool CJgPartMap::GetStartContourLine(f3dLine* out, int i) const { return CopyLine(startContour, i, out); }
bool CJgPartMap::GetEndContourLine(f3dLine* out, int i) const { return CopyLine(endContour, i, out); }
bool CJgPartMap::GetXHole(f3dCircle* out, int i) const { return CopyAt(xLegHoles, i, out); }
bool CJgPartMap::GetYHole(f3dCircle* out, int i) const { return CopyAt(yLegHoles, i, out); }
bool CJgPartMap::GetSizeDim(int i, SIZE_DIM_STRU* out) const { return CopyAt(sizeDims, i, out); }
bool CJgPartMap::GetZhunJuLine(int i, DRAW_LINE_STRU* out) const { return CopyAt(zhunJuLines, i, out); }
bool CJgPartMap::GetKaiHeZone(int i, KAIHE_ZONE_STRU* out) const { return CopyAt(kaiHeZones, i, out); }
bool CJgPartMap::GetPosLabel(int i, POS_LABEL_STRU* out) const { return CopyAt(posLabels, i, out); }
