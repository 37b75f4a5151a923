// Filling the angle cards: length and weight of a piece, cut marks and data of both ends,
// flattening, open and close angles, holes by diameter and the root treatment.
#include "cadplugin/partmap/jg_part_map_card.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/jg_part_map.h"
#include "cadplugin/partmap/jg_part_map_output.h"
#include "cadplugin/partmap/part_map_fit.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/tower/steel_grade.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Formats one number; the pattern must hold exactly one floating conversion. snprintf cuts the
// result at 63 characters, and the return copies the local buffer into a string.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Format2(const char* format, double a, double b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Material(char letter) { return SteelGradeOf(letter).name; }

// The counts, weights and root treatment both kinds of angle share.
void FillCommon(JG_CARD_STRU& card, const CRodPart& rod, int pieceCount, double pieceWeight, int32_t rootProcess)
{
    const double towers = PluginTower().m_nTaNum;
    card.pieceCount = std::to_string(pieceCount);
    // Pieces for all towers: 3 towers with 4 pieces each give 12. The cast comes before the
    // product so that it is formed in 64 bits.
    card.processCount = std::to_string(int64_t(PluginTower().m_nTaNum) * pieceCount);
    // The count covers all towers, so the total matches processCount, not pieceCount.
    const CStatedWeights weights = StatedWeights(pieceWeight, towers * pieceCount);
    card.unitWeight = Format("%.1f", weights.unit);
    card.sumWeight = Format("%.1f", weights.total);
    card.designSize = Format2("L%.0fX%.0f", rod.GetWidth(), rod.GetThick());
    // The units digit of rootProcess picks the treatment, so at most one of the two marks is set;
    // 82 marks backShovel.
    card.rootClean = rootProcess % 10 == 1 ? CardMark() : " ";
    card.backShovel = rootProcess % 10 == 2 ? CardMark() : " ";
}

// Cut mark and data of one end (0 start, 1 end) on both legs.
void FillCuts(JG_CARD_STRU& card, const CJgPart& jg, int end)
{
    // 1 means the X leg is cut, 2 the Y leg; otherwise only cut angles can apply to this end.
    const int s = jg.cutWingSide[end];
    const CJgCutWing& cut = jg.cutWing[end];
    const double* angle = jg.cutAngle + 4 * end; // X L, X W, Y L, Y W
    // Marks and data are stored in the order start X, start Y, end X, end Y.
    std::string& xMark = card.cutMark[2 * end];
    std::string& yMark = card.cutMark[2 * end + 1];
    std::string& xData = card.cutData[2 * end];
    std::string& yData = card.cutData[2 * end + 1];
    // A cut leg takes precedence over cut angles and fills both legs' data. The cut leg gets the
    // mark and L=H; the other gets only W<L, because the sloping cut crosses the ridge and runs W
    // up that leg. Without a cut leg, both cut-angle sizes must be positive: L 30 and W 40 print
    // as 40X30. Otherwise the fields keep their initial values.
    if ((angle[0] > 0 && angle[1] > 0) || s > 0) {
        xMark = s == 2 ? "" : CardMark();
        xData = s == 1 ? Format2("%.0f=%.0f", cut.L, cut.H)
            : s == 2   ? Format2("%.0f<%.0f", cut.W, cut.L)
                       : Format2("%.0fX%.0f", angle[1], angle[0]);
    }
    // The mirror of the X leg: here style 2 brings the mark and L=H, style 1 only W<L.
    if ((angle[2] > 0 && angle[3] > 0) || s > 0) {
        yMark = s == 1 ? "" : CardMark();
        yData = s == 1 ? Format2("%.0f<%.0f", cut.W, cut.L)
            : s == 2   ? Format2("%.0f=%.0f", cut.L, cut.H)
                       : Format2("%.0fX%.0f", angle[3], angle[2]);
    }
}

// An angle without a bolt list counts as having no holes.
int BoltsOf(CLsRefList* list, int16_t d) { return list ? list->GetLsCount(d) : 0; }

} // namespace

JG_CARD_STRU FillJgCard(CJgPart* jg, int pieceCount, const CJgPartMap& map)
{
    JG_CARD_STRU card;
    card.partNo = jg->partNo;
    const CPartSize size = AngleSize(*jg);
    card.length = Format("%.0f", size.length);
    card.designMaterial = Material(jg->material);
    FillCommon(card, *jg, pieceCount, size.weight, jg->rootProcess);
    // The digits above the units carry the radius: 82 gives 8.
    card.backShovelRadius = jg->rootProcess / 10;
    card.holes135 = std::to_string(BoltsOf(jg->lsRefList, 12));
    card.holes175 = std::to_string(BoltsOf(jg->lsRefList, 16));
    card.holes215 = std::to_string(BoltsOf(jg->lsRefList, 20));
    card.holes255 = std::to_string(BoltsOf(jg->lsRefList, 24));
    card.holesAll = std::to_string(BoltsOf(jg->lsRefList, 0));
    FillCuts(card, *jg, 0);
    FillCuts(card, *jg, 1);
    // The prefix names the flattened end and leg, the number its length: flatPos 1, flatWing 0 and
    // length 120 give 始-X/120. Any other flatPos leaves the field untouched.
    if (jg->flatPos == 1 || jg->flatPos == 2)
        card.flatten = Format(jg->flatPos == 1 ? (jg->flatWing == 0 ? "始-X/%.0f" : "始-Y/%.0f")
                                                : (jg->flatWing == 0 ? "终-X/%.0f" : "终-Y/%.0f"),
                              jg->flatLength);
    // The zones exist only after the map's Create has run, so the map must be built before the
    // card is filled. A leg angle of 93.5 then prints 3.5 as openAngle and 93.5 as wingAngle.
    if (!map.kaiHeZones.empty()) {
        const double a = jg->GetDecWingAngle();
        if (a > 90)
            card.openAngle = Format("%.1f", a - 90);
        else
            card.closeAngle = Format("%.1f", 90 - a);
        card.wingAngle = Format("%.1f", a);
    }
    card.remark = jg->Notes();
    return card;
}

JG_CARD_STRU FillHuoQuJgCard(CHuoQuJgPart* bent, int pieceCount)
{
    JG_CARD_STRU card;
    // GetFirst returns a pointer to the list entry, null for an empty list; number, material and
    // root treatment then fall back to the bent part's own values or 0.
    CJgPart** firstEntry = bent->segList.GetFirst();
    const CJgPart* first = firstEntry ? *firstEntry : nullptr;
    card.partNo = first ? first->partNo : bent->partNo;
    const CPartSize size = BentAngleSize(*bent);
    card.length = Format("%.0f", size.length);
    card.designMaterial = Material(first ? first->material : bent->material);
    FillCommon(card, *bent, pieceCount, size.weight, first ? first->rootProcess : 0);
    card.holes135 = std::to_string(bent->GetLsCount(12));
    card.holes175 = std::to_string(bent->GetLsCount(16));
    card.holes215 = std::to_string(bent->GetLsCount(20));
    card.holes255 = std::to_string(bent->GetLsCount(24));
    card.holesAll = std::to_string(bent->GetLsCount(0));
    const int segments = bent->segList.GetNodeNum();
    // n segments meet at n - 1 bends, so two segments mark the first bend and three or more mark
    // both.
    card.firstBend = segments > 1 ? CardMark() : " ";
    card.secondBend = segments > 2 ? CardMark() : " ";
    if (first) {
        const double a = first->GetDecWingAngle();
        // Only the first segment's angle is looked at, and deviations up to 4.5 degrees stay off
        // the card: 93.5 prints nothing, 96 prints 6.
        if (a - 90 > 4.5)
            card.openAngle = Format("%.0f", a - 90);
        else if (90 - a > 4.5)
            card.closeAngle = Format("%.0f", 90 - a);
    }
    return card;
}

bool DrawAngleCardAndFit(const JG_CARD_STRU& card, const f2dRect& mapRect, double textRoom, f3dPoint& origin)
{
    f2dRect sketch;
    // The card goes in at the incoming origin, the grid cell's, and yields the sketch area the fit
    // needs. On failure the scales and origin are still unchanged, so the caller can draw a title
    // instead.
    if (!DrawJgCardChecked(GetModelSpaceRecord(), f2dPoint(origin.x, origin.y), card, sketch))
        return false;
    // The fit must read the old g_PartMapScale, since mapRect was measured at it; only afterwards
    // are the globals replaced. TransPartMapPoint reads them for every point, so this has to run
    // before the drawing is output.
    const PART_MAP_FIT fit = FitPartMapIntoCard(sketch, mapRect, textRoom, g_PartMapScale, origin);
    g_PartMapScale = fit.scale;
    // An empty sketch area leaves the drawing as it is, without an earlier drawing's stretch.
    g_PartMapYScale = fit.yScale;
    // From here origin is the drawing's place inside the card, no longer the cell's corner.
    origin = fit.origin;
    return true;
}
