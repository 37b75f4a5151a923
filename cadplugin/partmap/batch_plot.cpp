// Batch plotting of the part-drawing grid: one host plot per cell, the window of the first cell
// moved by each cell's grid offset; a cell with nothing drawn in it (a neighbour's border on its
// edge is not) is not plotted but named.
#include "cadplugin/partmap/part_map_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "cadplugin/settings/sys_set_para.h"
#include "platform/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// How far inside a cell's own area an entity must reach to count as drawn in the cell.
constexpr double kInside = 1.0;

bool Reaches(const TEXT_BOX& box, double x0, double y0, double x1, double y1)
{
    return box.x0 <= x1 && box.x1 >= x0 && box.y0 <= y1 && box.y1 >= y0;
}

// True when some entity of model space reaches into the cell's own area: the window a–b where it
// lies within the grid's tile (the column width and row height centred on the window), more than
// kInside in. A window picked a little wide (the README's corners reach half a unit past the card)
// takes in the border of the next cell's card, drawn on the edge two tiles share: that sliver is
// no drawing of this cell. Texts count by the box they are painted over (a card's texts stand
// centred in its cells; the host's extents of a text reach its width either way).
bool DrawnInside(cad::Database& db, const cad::Point3& a, const cad::Point3& b)
{
    double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double w = std::max(g_sysSetPara.nColumnWidth, 1), h = std::max(g_sysSetPara.RowHigh, 1);
    const double ix0 = std::max(x0, cx - w / 2) + kInside, ix1 = std::min(x1, cx + w / 2) - kInside;
    const double iy0 = std::max(y0, cy - h / 2) + kInside, iy1 = std::min(y1, cy + h / 2) - kInside;
    // A window too small to have an inside counts whatever it touches.
    if (ix0 <= ix1 && iy0 <= iy1) {
        x0 = ix0, x1 = ix1, y0 = iy0, y1 = iy1;
    }
    bool found = false;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (found)
            return;
        if (const auto* text = dynamic_cast<const cad::Text*>(&e)) {
            found = Reaches(TextBoxOf(*text), x0, y0, x1, y1);
            return;
        }
        if (const auto* text = dynamic_cast<const cad::MText*>(&e)) {
            found = Reaches(MTextBoxOf(*text), x0, y0, x1, y1);
            return;
        }
        const cad::Extents box = db.EntityExtents(e);
        if (!box.IsEmpty())
            found = Reaches({ box.min.x, box.min.y, box.max.x, box.max.y }, x0, y0, x1, y1);
    });
    return found;
}

// "3、5至9": the cell numbers (from 1) in runs.
std::string CellRuns(const std::vector<int>& cells)
{
    std::string text;
    for (size_t i = 0; i < cells.size();) {
        size_t j = i;
        while (j + 1 < cells.size() && cells[j + 1] == cells[j] + 1)
            ++j;
        text += (text.empty() ? "" : "、") + std::to_string(cells[i]);
        if (j > i)
            text += "至" + std::to_string(cells[j]);
        i = j + 1;
    }
    return text;
}

} // namespace

void BatchPlotPartMap()
{
    cad::Editor& ed = cad::Ed();
    cad::Point3 first, second;
    int count = 0;
    if (ed.GetPoint("\n请选择第一个打印单元的左上角,<Enter退出>: ", first) != cad::RTNORM)
        return;
    if (ed.GetPoint("\n请选择第一个打印单元的右下角,<Enter退出>: ", second) != cad::RTNORM)
        return;
    if (ed.GetInteger("\n请选择需要打印的单元数,<Enter退出>: ", count) != cad::RTNORM)
        return;
    if (count <= 0) {
        ed.Print(FormatText("\n打印单元数%d不是正数,没有打印\n", count).GetString());
        return;
    }
    std::vector<int> empty;
    int plotted = 0;
    for (int i = 0; i < count; ++i) {
        const f3dPoint offset = GetPartMapCellOrigin(i);
        const cad::Point3 c1 { first.x + offset.x, first.y + offset.y, first.z };
        const cad::Point3 c2 { second.x + offset.x, second.y + offset.y, second.z };
        if (!DrawnInside(ed.Db(), c1, c2)) {
            empty.push_back(i + 1);
            continue;
        }
        ed.Command({ std::string("CMDECHO"), 0 });
        // The host's plot dialogue answered by position: detailed configuration, six defaults
        // (layout, device, paper, units, orientation, upside down), a window by its corners, nine
        // defaults (scale, offset, styles, style table, lineweights, their scaling, the file,
        // saving the page setup, proceeding).
        std::vector<cad::CommandArg> answers { std::string("-plot"), std::string("y") };
        answers.insert(answers.end(), 6, std::string());
        answers.push_back(std::string("w"));
        answers.push_back(c1);
        answers.push_back(c2);
        answers.insert(answers.end(), 9, std::string());
        ed.Command(answers);
        ++plotted;
    }
    if (plotted == 0)
        ed.Print("\n打印单元中没有图形,没有打印\n");
    else if (!empty.empty())
        ed.Print(FormatText("\n第%s个打印单元中没有图形,没有打印(打印了%d个单元)\n", CellRuns(empty).c_str(), plotted).GetString());
}
