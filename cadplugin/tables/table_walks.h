// The walks over the model that the bills of material and the material summary share: the
// parts a node's member group names, the plates a part holds, and part-number keys.
#pragma once

#include "model/tower/tower.h"

#include <string>

// A part number as a key that ignores letter case.
inline std::string UpperKey(const char* text)
{
    std::string key(text ? text : "");
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

template <class F>
void ForEachPlateOf(CTower& tower, const CHandleList<uint32_t>* handles, F&& onPlate)
{
    if (handles)
        for (uint32_t h : *handles)
            if (CPlankPart* plate = tower.Plank.FromHandle(h))
                onPlate(*plate);
}

// The three plates a member group holds (handles of 0x20 or less mean none).
template <class F>
void ForEachHeldPlate(CTower& tower, const CNodeLinkRec& rec, F&& onPlate)
{
    for (uint32_t h : rec.plankHandle)
        if (h > 0x20)
            if (CPlankPart* plate = tower.Plank.FromHandle(h))
                onPlate(*plate);
}

// The joint's angles and plates, plates first when platesFirst is set.
template <class R, class P>
void ForEachJointPart(CTower& tower, const CNodeLinkRec& rec, bool platesFirst, R&& onRod, P&& onPlate)
{
    if (rec.jointHandle <= 0x20)
        return;
    CJoint* joint = tower.Joint.FromHandle(rec.jointHandle);
    if (!joint)
        return;
    auto plates = [&] {
        for (const CJointPartKey& key : joint->plankList)
            if (CPlankPart* plate = tower.Plank.FromHandle(key.handle))
                onPlate(*plate);
    };
    if (platesFirst)
        plates();
    for (const CJointPartKey& key : joint->jgList)
        if (CRodPart* rod = tower.FromRodHandle(key.handle))
            onRod(*rod);
    if (!platesFirst)
        plates();
}

template <class F>
void ForEachFootPlate(CTower& tower, const CNodeLinkRec& rec, F&& onPlate)
{
    if (rec.footHandle <= 0x20)
        return;
    if (CFootPlank* foot = tower.Foot.FromHandle(rec.footHandle))
        for (uint32_t h : foot->plankList)
            if (CPlankPart* plate = tower.Plank.FromHandle(h))
                onPlate(*plate);
}
