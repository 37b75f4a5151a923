// Batch plotting of the part-drawing grid: one host plot per cell, the window of the first cell
// moved by each cell's grid offset; a cell with nothing drawn in it is not plotted but named.
#include "cadplugin/partmap/part_map_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "platform/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// True when some entity of model space lies, at least in part, inside the window a–b.
bool DrawnInside(cad::Database& db, const cad::Point3& a, const cad::Point3& b)
{
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    bool found = false;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (found)
            return;
        const cad::Extents box = db.EntityExtents(e);
        if (!box.IsEmpty() && box.min.x <= x1 && box.max.x >= x0 && box.min.y <= y1 && box.max.y >= y0)
            found = true;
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
