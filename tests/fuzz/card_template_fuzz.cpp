// Fuzz target of the process-card template reader: any bytes are read as a drawing or refused;
// every cell the reader takes from a drawing is a POINT of its model space with a data type of 1
// to 3, a finite positive text height and a finite box of positive width and height.
#include "fuzz_support.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/partmap/process_card.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    cad::Database db;
    if (!cad::ReadDxfBytes(db, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (const CARD_CELL& cell : ReadCardTemplate(db)) {
        const auto* mark = db.GetAs<cad::PointEntity>(cell.mark);
        if (!mark)
            vekfuzz::Fail("a cell whose mark is no POINT of the drawing");
        if (cell.dataType < 1 || cell.dataType > 3)
            vekfuzz::Fail("a cell of data type " + std::to_string(cell.dataType));
        if (!std::isfinite(cell.textHeight) || cell.textHeight <= 0)
            vekfuzz::Fail("a cell without a finite positive text height");
        const double width = cell.maxX - cell.minX, height = cell.maxY - cell.minY;
        if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0 || !std::isfinite(cell.minX)
            || !std::isfinite(cell.minY))
            vekfuzz::Fail("a cell without a finite box of positive size");
    }
    return 0;
}
