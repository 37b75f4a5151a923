// Hand-made plates of the plate drawing tests: rectangles in the plug-in's tower, in the plate
// frame of the world axes, with bolts through them.
#pragma once

#include "cadplugin/model/import_vek.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cstring>
#include <utility>

namespace planktest {

// A flat rectangle (0, 0)-(w, h) of the given thickness.
inline CPlankPart* AddRectPlate(const char* partNo, double w, double h, int32_t seg = 1, int thick = 8)
{
    CPlankPart* plate = PluginTower().Plank.Add(true);
    std::strcpy(plate->partNo, partNo);
    plate->segNo = seg;
    plate->thick = thick;
    plate->ucs.axis_x = f3dPoint(1, 0, 0);
    plate->ucs.axis_y = f3dPoint(0, 1, 0);
    plate->ucs.axis_z = f3dPoint(0, 0, 1);
    for (auto [x, y] : { std::pair { 0.0, 0.0 }, { w, 0.0 }, { w, h }, { 0.0, h } })
        plate->vertexList.append(x, y, 0)->feature = 1;
    return plate;
}

// A bolt through the plate at (x, y) on the rays of the word.
inline CLsPart* AddPlateBolt(CPlankPart* plate, double x, double y, int diameter, uint32_t rays = 1)
{
    CLsPart* bolt = PluginTower().Ls.Add(true);
    bolt->SetDiameter(diameter);
    bolt->SetWorkNorm(f3dPoint(0, 0, 1));
    bolt->SetBasePoint(f3dPoint(x, y, 0));
    bolt->rayNoWord = rays;
    plate->lsRefList->Append(bolt, 0);
    return bolt;
}

} // namespace planktest
