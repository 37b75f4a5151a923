// The bent angle's part drawing in its grid cell: the developed record output as entities and the
// title that asks for bending.
#include "cadplugin/partmap/jg_part_map_output.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/huoqu_jg_part_map.h"
#include "cadplugin/partmap/jg_part_map_card.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/segment_bom.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"

#include <cstdio>

namespace {

int DrawBentAngle(CHuoQuJgPart* bent, int index, int pieceCount)
{
    CHuoQuJgPartMap map;
    g_PartMapScale = PartMapScaleDivisor();
    const f3dPoint origin = GetPartMapCellOrigin(index);
    map.Create(bent);
    // The size as the bills of material give it, with its grade.
    CJgPart** first = bent->segList.GetFirst();
    const CString sizeText = AngleSizeText(*bent);
    const char* size = sizeText.GetString();
    const double length = BentAngleSize(*bent).length;
    const char* partNo = first && *first ? (*first)->partNo : bent->partNo;
    f3dPoint drawAt = origin;
    // A card carries the part number; a drawing whose card cannot be made gets the title.
    bool card = false;
    if (g_sysSetPara.CreatePartCard) {
        // The text room is that of a drawing without zones, whatever the bent angle has.
        card = DrawAngleCardAndFit(FillHuoQuJgCard(bent, pieceCount), map.GetMapRect(g_PartMapScale),
                                   g_sysSetPara.PartGuigeTextSize * 14, drawAt);
    }
    if (!card)
        g_PartMapYScale = 1.0;
    OutputHuoQuJgPartMap(&map, drawAt);
    if (card)
        return 1;
    char title[512];
    std::snprintf(title, sizeof title, "塔型-%s 件号. %s* %d  %s 长度=%.0f mm 需要制弯", PluginTower().m_sTaType, partNo,
                  pieceCount, size, length);
    cad::Handle style = 0, id = 0;
    GetTowerTextStyle(style, "TOWER_TXT", g_sysSetPara.PartNoTextSize);
    const f3dPoint at(origin.x, origin.y - (bent->GetWidth() + 100) / PartMapScaleDivisor(), 0);
    NewText(id, GetModelSpaceRecord(), at, title, style, g_sysSetPara.PartNoTextSize, 0.0);
    return 1;
}

} // namespace

// The drawing, then its texts kept clear of each other.
int DrawHuoQuJgPartMap(CHuoQuJgPart* bent, int index, int pieceCount)
{
    const uint64_t generation = g_entSelSet.Generation();
    const size_t drawnBefore = size_t(g_entSelSet.Set().Length());
    const int drawn = DrawBentAngle(bent, index, pieceCount);
    SpreadNewPartMapDimensions(generation, drawnBefore);
    SpreadNewPartMapTexts(generation, drawnBefore);
    return drawn;
}
