// A bent angle of two segments for the drawing command tests: the first up the z axis (X leg along
// +x, Y leg along +y), the second bent from it towards +y by the given degrees about the X leg (0:
// one straight bar of the two lengths). A bolt on the X leg halfway along each.
#pragma once

#include "cadplugin/model/import_vek.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"

#include <cmath>
#include <cstring>

namespace benttest {

inline CJgPart* AddSegment(const char* partNo, double w, double t, f3dPoint a, f3dPoint dir, double l, int32_t seg)
{
    CJgPart* jg = PluginTower().Jg.Add(true);
    std::strcpy(jg->partNo, partNo);
    jg->classFlags = JG_CLASS_SEGMENT;
    jg->segNo = seg;
    jg->wingWide = w;
    jg->wingThick = t;
    jg->startPos = a;
    jg->endPos = a + dir * l;
    jg->normX = f3dPoint(0, -dir.z, dir.y);
    jg->normY = f3dPoint(-1, 0, 0);
    CLsPart* bolt = PluginTower().Ls.Add(true);
    bolt->SetDiameter(16);
    bolt->SetWorkNorm(jg->normX);
    bolt->SetBasePoint(a + dir * (l / 2) + f3dPoint(w / 2, 0, 0));
    jg->lsRefList->Append(bolt, 0);
    return jg;
}

inline CHuoQuJgPart* AddBentAngle(const char* partNo, double w, double t, double l1, double l2, int32_t seg = 1,
                                  double bendDegrees = 0)
{
    const double a = bendDegrees * 3.14159265358979323846 / 180;
    CHuoQuJgPart* bent = PluginTower().HuoQuJg.Add(true);
    std::strcpy(bent->partNo, partNo);
    bent->wingWide = w;
    bent->wingThick = t;
    CJgPart* first = AddSegment(partNo, w, t, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), l1, seg);
    CJgPart* second = AddSegment(partNo, w, t, f3dPoint(0, 0, l1), f3dPoint(0, std::sin(a), std::cos(a)), l2, seg);
    first->bendDatumWing = 0;
    bent->segList.Append(first);
    bent->segList.Append(second);
    first->bentJgHandle = second->bentJgHandle = bent->handle;
    return bent;
}

} // namespace benttest
