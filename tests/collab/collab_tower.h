// A small tower with one object of every exchanged kind, for the image and server tests.
#pragma once

#include "model/tower/tower.h"

#include <cstdint>
#include <cstring>

namespace collabtest {

// Handles of what MakeTower built.
struct TowerParts {
    // Handles, not pointers, so a part can also be found in another tower that has read this one's
    // image. One test uses them on a tower built by a second call, so repeated calls must give
    // equal handles.
    uint32_t node1, node2, bolt, angle, group, bent, plate, joint, foot, datumPoint, datumLine, datumPlane;
};

// Every object carries owner mask `owner`; the angle ends too. The tower is emptied first.
inline TowerParts MakeTower(CTower& t, uint32_t owner)
{
    t.Empty();
    std::strcpy(t.m_sPrjName, "输电线路工程");
    std::strcpy(t.m_sTaType, "ZB1");
    std::strcpy(t.m_sTaAlias, "A");
    std::strcpy(t.m_sTaStampNo, "S1");
    CTowerModule* module = t.Module.Add(true);
    module->number = 1;
    std::strcpy(module->name, "呼高1");
    module->cfgWord = 1;
    t.m_hActiveModule = module->handle;
    TowerParts p{};
    CDatumPoint* dp = t.DatumPoint.Add(true);
    dp->datum_pos_style = DATUM_POS_JG_NODE;
    dp->description = "基准点";
    dp->pos = f3dPoint(1, 2, 3);
    dp->permission = owner;
    p.datumPoint = dp->handle;
    CDatumLine* dl = t.DatumLine.Add(true);
    dl->endPt = f3dPoint(0, 0, 1000);
    dl->permission = owner;
    p.datumLine = dl->handle;
    CDatumPlane* pl = t.DatumPlane.Add(true);
    pl->permission = owner;
    p.datumPlane = pl->handle;
    CNode* n1 = t.Node.Add(true);
    n1->pos = f3dPoint(0, 0, 0);
    n1->SetLayer("SP1");
    n1->permission = owner;
    CNode* n2 = t.Node.Add(true);
    n2->pos = f3dPoint(0, 0, 3000);
    n2->permission = owner;
    p.node1 = n1->handle;
    p.node2 = n2->handle;
    CLsPart* bolt = t.Ls.Add(true);
    bolt->basePos = f3dPoint(10, 0, 100);
    bolt->diameter = 16;
    bolt->permission = owner;
    p.bolt = bolt->handle;
    CJgPart* jg = t.Jg.Add(true);
    jg->startNode = n1;
    jg->endNode = n2;
    // The angle stores its end positions beside the node pointers, so they are copied here to
    // agree with the nodes: it runs from z 0 to z 3000.
    jg->startPos = n1->pos;
    jg->endPos = n2->pos;
    jg->wingWide = 63;
    jg->wingThick = 5;
    std::strcpy(jg->partNo, "101");
    jg->SetPermission(owner);
    // The high 16 bits carry the position flag, the low 16 bits the 1; after an image is read
    // back, posFlag is LS_REF_START again.
    jg->lsRefList->Append(bolt, uint32_t(LS_REF_START) << 16 | 1);
    p.angle = jg->handle;
    CGroupJgPart* group = t.GroupJg.Add(true);
    group->SetPermission(owner);
    group->jgSpace = 10;
    p.group = group->handle;
    CHuoQuJgPart* bent = t.HuoQuJg.Add(true);
    bent->permission = owner;
    bent->segList.Append(jg);
    // The link is kept on both sides: the bent part lists its segment by pointer, the segment
    // names the bent part by handle.
    jg->bentJgHandle = bent->handle;
    p.bent = bent->handle;
    CPlankPart* plate = t.Plank.Add(true);
    plate->thick = 8;
    plate->permission = owner;
    plate->vertexList.append(0, 0, 0)->feature = 1;
    plate->vertexList.append(100, 0, 0)->feature = 1;
    plate->vertexList.append(100, 100, 0)->feature = 2;
    plate->EditBends().huoQuDatum[0].jg = jg;
    // The angle refers to this same bolt, so deleting the bolt has to clear two reference lists.
    // The high half is 0 here.
    plate->lsRefList->Append(bolt, 1);
    p.plate = plate->handle;
    CJoint* joint = t.Joint.Add(true);
    joint->permission = owner;
    // The joint takes its parts by handle, while the plate's bend datum holds the angle by
    // pointer, so an image has to restore both kinds of link.
    joint->AppendJgHandle(jg->handle, 'A');
    joint->AppendPlankHandle(plate->handle, 'B');
    p.joint = joint->handle;
    CFootPlank* foot = t.Foot.Add(true);
    foot->permission = owner;
    foot->plankList.Append(plate->handle);
    p.foot = foot->handle;
    return p;
}

} // namespace collabtest
