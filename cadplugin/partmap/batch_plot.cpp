// Batch plotting of the part-drawing grid: one host plot per cell, the window of the first cell
// moved by each cell's grid offset.
#include "cadplugin/partmap/part_map_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/partmap/part_map_grid.h"

#include <string>
#include <vector>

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
    for (int i = 0; i < count; ++i) {
        const f3dPoint offset = GetPartMapCellOrigin(i);
        const cad::Point3 c1 { first.x + offset.x, first.y + offset.y, first.z };
        const cad::Point3 c2 { second.x + offset.x, second.y + offset.y, second.z };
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
    }
}
