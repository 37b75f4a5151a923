// The per-segment steps of the bent angle's drawing: outline ends and end faces, holes with their
// spacing chains and position labels along the developed length, and open/close-angle zones.
#include "cadplugin/partmap/huoqu_jg_part_map.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A gap below this between two holes of one leg gives no spacing and no label.
constexpr double kMinBentGap = 2.0;

} // namespace

// Only the first and last segments write corner points, so the edges run straight from the first
// segment's start to the last segment's end, and segments between add nothing to the outline.
// Every call still loads length, width and thick, which CreateLsAndDims and ModulateX read
// afterwards, so this step must come first for each segment.
bool CHuoQuJgPartMap::CreateOutline(CJgPart* work, double xk, bool first, bool last)
{
    if (!work)
        return false;
    length = work->GetLength();
    width = work->GetWidth();
    thick = work->GetThick();
    const double w = width, t = thick;
    // Entry i belongs to outlineEdge[i]: the even outline point is that edge's start, the odd one
    // its end.
    const double ys[5] = { w, t, 0, -t, -w };
    if (first) {
        const double x0 = xk + ModulateX(0);
        for (int i = 0; i < 5; ++i)
            outlinePt[2 * i].Set(x0, ys[i]);
        SIZE_DIM_STRU dim;
        dim.dimStart.Set(xk, 0, 0);
        dim.dimEnd.Set(xk, w, 0);
        dim.dimLinePos.Set(xk - 35, w / 2, 0);
        dim.angle = std::numbers::pi / 2;
        dim.dist = w;
        sizeDims.push_back(dim);
        CreateEndFace(work, 0, xk, xk + ModulateX(length), true);
    }
    if (last) {
        const double xl = xk + ModulateX(length);
        for (int i = 0; i < 5; ++i)
            outlinePt[2 * i + 1].Set(xl, ys[i]);
        CreateEndFace(work, 1, xk, xl, true);
    }
    return true;
}

// The developed length loses half an allowance on each side of a bend. With a first segment of
// 1000 and an allowance of 10, its closing label drops from 1000 to 995, which is also the next
// sk. A hole 100 past the bend then gets the gap 95 and the label 1090, that is 1000 + 100 - 10.
bool CHuoQuJgPartMap::CreateLsAndDims(CJgPart* work, double xk, double sk, double dPrev)
{
    // Half the allowance of the bend just passed comes off the previous segment's closing records.
    for (int* index : { &iXLegLastLabel, &iYLegLastLabel })
        if (*index >= 0 && *index < int(posLabels.size()))
            posLabels[size_t(*index)].dist -= dPrev / 2;
    for (int* index : { &iXLegLastSpaceDim, &iYLegLastSpaceDim })
        if (*index >= 0 && *index < int(sizeDims.size()))
            sizeDims[size_t(*index)].dist -= dPrev / 2;
    // A leg without holes in this segment sets no new index. Were the old one left standing, the
    // next bend would shorten the same record again.
    iXLegLastLabel = iYLegLastLabel = iXLegLastSpaceDim = iYLegLastSpaceDim = -1;

    UCS_STRU ucs;
    work->BuildUCS(ucs, 0);
    f3dPoint normX = work->GetWingNormX(), normY = work->GetWingNormY();
    normX.normalize();
    normY.normalize();
    struct Hole {
        double z;
        f3dCircle circle;
    };
    std::vector<Hole> holes[2];
    if (work->lsRefList)
        for (CLsRef& ref : *work->lsRefList) {
            CLsPart* bolt = ref.GetLsPtr();
            if (!bolt)
                throw CPtrException();
            f3dPoint q;
            const int leg = GetLsPosInJgMap(&ucs, bolt, normX, normY, &q);
            if (leg < 0)
                continue;
            const double g = work->GetLsRefG(&ref);
            // z runs from the cut end, the same zero that CreateLsStations gets by moving its
            // origin; ModulateX needs both to agree.
            const double z = q.x + work->startOddment;
            Hole hole { z, {} };
            hole.circle.centre.Set(xk + ModulateX(z), leg == 0 ? -g : g, 0);
            hole.circle.radius = bolt->GetDiameter() / 2.0;
            holes[leg].push_back(hole);
            AddZhunJuLine(hole.circle.centre);
        }

    const double w = width;
    for (int leg = 0; leg < 2; ++leg) {
        std::vector<Hole>& list = holes[leg];
        std::stable_sort(list.begin(), list.end(), [](const Hole& a, const Hole& b) { return a.z < b.z; });
        for (const Hole& hole : list)
            (leg == 0 ? xLegHoles : yLegHoles).push_back(hole.circle);
        // Without a hole the leg gets no chain, and its waiting indices stay -1.
        if (list.empty())
            continue;
        const double measureY = leg == 0 ? -(w + 8) : w + 8;
        const double lineY = leg == 0 ? -(w + 10) : w + 10;
        const double labelY = leg == 0 ? -(w + 10) : w + 20;
        double prevZ = 0.0, sum = 0.0, prevDrawnX = xk + ModulateX(0);
        bool prevHole = false; // the chain starts at the angle's start or at a bend
        // Each call adds one spacing and the label at its far end. dim.label is taken before the
        // label is pushed, so it is that label's own index, and dim.from is taken before sum
        // grows, so it is the spacing's near end.
        auto record = [&](double drawnX, double gap, bool hole) {
            SIZE_DIM_STRU dim;
            dim.dimStart.Set(prevDrawnX, measureY);
            dim.dimEnd.Set(drawnX, measureY);
            dim.dimLinePos.Set(0, lineY);
            dim.dist = gap;
            dim.label = int32_t(posLabels.size());
            dim.from = sk + sum;
            dim.fromHole = prevHole ? 1 : 0;
            sizeDims.push_back(dim);
            sum += gap;
            POS_LABEL_STRU label;
            label.pos.Set(drawnX, labelY);
            label.dist = sk + sum;
            label.below = leg == 0 ? 1 : 0;
            label.hole = hole ? 1 : 0;
            posLabels.push_back(label);
            prevDrawnX = drawnX;
            prevHole = hole;
        };
        for (size_t i = 0; i < list.size(); ++i) {
            double gap = list[i].z - prevZ;
            if (i == 0)
                gap -= dPrev / 2;
            gap = std::fabs(gap);
            // The circle is already stored; only the chain passes over it. prevZ stays put, so
            // holes at 100, 101 and 150 give the spacings 100 and 50.
            if (gap < kMinBentGap)
                continue;
            record(list[i].circle.centre.x, gap, true);
            prevZ = list[i].z;
        }
        // The closing link ends at the next bend or at the angle's end. The next bend's allowance
        // is not known yet, so both indices are kept for the following call to shorten; after the
        // last segment nothing is taken off.
        record(xk + ModulateX(length), length - list.back().z, false);
        (leg == 0 ? iXLegLastSpaceDim : iYLegLastSpaceDim) = int(sizeDims.size()) - 1;
        (leg == 0 ? iXLegLastLabel : iYLegLastLabel) = int(posLabels.size()) - 1;
    }
    CreateKaiHeZones(work, xk, sk);
    return true;
}

bool CHuoQuJgPartMap::CreateKaiHeZones(CJgPart* work, double xk, double sk)
{
    JgZhunJu gauges {};
    const double g = GetJgZhunJu(gauges, work->GetWidth()) ? gauges.g : 0;
    const double a = work->GetRadWingAngle();
    // The test is on how far the leg leans at its gauge line, not on the angle alone. With a gauge
    // of 40, 2 degrees give 1.4 and no zone, 3 degrees give 2.1 and a zone. A width without a
    // gauge gives 0 and so no zone.
    if (g * std::sin(std::fabs(std::numbers::pi / 2 - a)) < 2.0)
        return false;
    return AddKaiHeZones(work, xk, sk, true);
}
