// A tower of angles, bolts and plates for the NC tests; everything made in the current tower.
#pragma once

#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cstring>

namespace nctest {

struct NcTower {
    CTower tower;

    NcTower() { tower.Node.Add(true); } // takes handle 0x20, which names nothing

    CNode* Node(const f3dPoint& pos)
    {
        CNode* node = tower.Node.Add(true);
        node->pos = pos;
        return node;
    }

    // An angle from start to end: X leg normal normX, Y leg normal normY (perpendicular to the
    // axis), leg width and thickness, numbered.
    CJgPart* Angle(const f3dPoint& start, const f3dPoint& end, const f3dPoint& normX, const f3dPoint& normY,
                   const char* number, double width = 63, double thick = 5)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startPos = start;
        jg->endPos = end;
        jg->normX = normX;
        jg->normY = normY;
        jg->wingWide = width;
        jg->wingThick = thick;
        jg->classFlags = JG_CLASS_PLAIN;
        std::strcpy(jg->partNo, number);
        return jg;
    }
    // Along world x from x0 to x1: the X leg lies in z = 0 (normal +z) towards -y, the Y leg in
    // y = 0 (normal +y) towards -z.
    CJgPart* AngleAlongX(double x0, double x1, const char* number, double width = 63)
    {
        return Angle(f3dPoint(x0, 0, 0), f3dPoint(x1, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, 1, 0), number, width);
    }

    CLsPart* Bolt(const f3dPoint& base, const f3dPoint& norm, int d)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(d);
        bolt->basePos = base;
        bolt->workNorm = norm;
        return bolt;
    }
    // A bolt on the X leg of an AngleAlongX at x, gauge g; on the Y leg with yLeg.
    CLsPart* BoltOn(CJgPart* jg, double x, double g, int d, bool yLeg = false)
    {
        CLsPart* bolt = yLeg ? Bolt(f3dPoint(x, 0, -g), f3dPoint(0, 1, 0), d) : Bolt(f3dPoint(x, -g, 0), f3dPoint(0, 0, 1), d);
        jg->lsRefList->Append(bolt, 1);
        return bolt;
    }

    CPlankPart* Plate(const char* number, int thick, std::initializer_list<f3dPoint> outline)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        std::strcpy(plate->partNo, number);
        plate->thick = thick;
        for (const f3dPoint& v : outline)
            plate->vertexList.append(v);
        return plate;
    }
    CLsPart* PlateBolt(CPlankPart* plate, double x, double y, int d)
    {
        CLsPart* bolt = Bolt(f3dPoint(x, y, 0), f3dPoint(0, 0, 1), d);
        plate->lsRefList->Append(bolt, 1);
        return bolt;
    }
};

} // namespace nctest
