// A bent angle of two segments for the drawing command tests: both up the z axis (X leg along +x,
// Y leg along +y), so that the drawing is a plain developed bar of the two lengths.
#pragma once

#include "cadplugin/model/import_vek.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"

#include <cstring>

namespace benttest {

inline CJgPart* AddUprightSegment(const char* partNo, double w, double t, double z0, double z1, int32_t seg)
{
    CJgPart* jg = PluginTower().Jg.Add(true);
    std::strcpy(jg->partNo, partNo);
    jg->classFlags = JG_CLASS_SEGMENT;
    jg->segNo = seg;
    jg->wingWide = w;
    jg->wingThick = t;
    jg->startPos = f3dPoint(0, 0, z0);
    jg->endPos = f3dPoint(0, 0, z1);
    jg->normX = f3dPoint(0, -1, 0);
    jg->normY = f3dPoint(-1, 0, 0);
    CLsPart* bolt = PluginTower().Ls.Add(true);
    bolt->SetDiameter(16);
    bolt->SetWorkNorm(jg->normX);
    bolt->SetBasePoint(f3dPoint(w / 2, 0, (z0 + z1) / 2));
    jg->lsRefList->Append(bolt, 0);
    return jg;
}

inline CHuoQuJgPart* AddBentAngle(const char* partNo, double w, double t, double l1, double l2, int32_t seg = 1)
{
    CHuoQuJgPart* bent = PluginTower().HuoQuJg.Add(true);
    std::strcpy(bent->partNo, partNo);
    bent->wingWide = w;
    bent->wingThick = t;
    CJgPart* first = AddUprightSegment(partNo, w, t, 0, l1, seg);
    CJgPart* second = AddUprightSegment(partNo, w, t, l1, l1 + l2, seg);
    bent->segList.Append(first);
    bent->segList.Append(second);
    first->bentJgHandle = second->bentJgHandle = bent->handle;
    return bent;
}

} // namespace benttest
