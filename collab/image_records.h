// The records of the model image, one function a kind, each naming its fields once in image order.
#pragma once

#include "collab/image_io.h"

#include <cstdint>

class CTower;
struct CDatumPoint;
struct CDatumLine;
struct CDatumPlane;
struct CNode;
struct CLsPart;
struct CJgPart;
struct CHuoQuJgPart;
struct CPlankPart;
struct CJoint;
struct CFootPlank;
struct CSupplementPart;
struct CTowerModule;

// What the records need besides the stream: the tower that resolves handles, whether a record
// replaces an object that was there (merge), and which angle sections are present.
struct ImageContext {
    CTower& tower;
    CImageIO& io;
    bool merge = false;
    bool allSections = false;
    uint32_t mask = 0;
    bool stripOpenBit = false;

    bool SectionPresent(uint32_t sectionMask) const { return allSections || (sectionMask & mask) != 0; }
};

// Deletes, in one walk, every element of a handle-carrying list for which pred holds.
template <class List, class Pred>
void DeleteWhere(List& list, Pred pred)
{
    auto* e = list.GetFirst();
    while (e) {
        if (!pred(*e)) {
            e = list.GetNext();
            continue;
        }
        // Deleting the head makes the new head the cursor, which is not visited yet; any other
        // deletion leaves the cursor on the element before.
        bool head = e == &*list.begin();
        list.DeleteCursor();
        e = head ? list.GetCursor() : list.GetNext();
    }
}

// Fields after the handle.
void ExchangeDatumPoint(ImageContext& c, CDatumPoint& p);
void ExchangeDatumLine(ImageContext& c, CDatumLine& l);
void ExchangeDatumPlane(ImageContext& c, CDatumPlane& p);
void ExchangeNode(ImageContext& c, CNode& n);
void ExchangeBolt(ImageContext& c, CLsPart& b);
// Plain and combined angles: the three masks, then the sections that are present.
void ExchangeAngle(ImageContext& c, CJgPart& a, bool combined);
void ExchangeBentAngle(ImageContext& c, CHuoQuJgPart& h);
void ExchangePlate(ImageContext& c, CPlankPart& p);
void ExchangeJoint(ImageContext& c, CJoint& j);
void ExchangeFoot(ImageContext& c, CFootPlank& f);
void ExchangeSupplementPart(ImageContext& c, CSupplementPart& s);
void ExchangeModule(ImageContext& c, CTowerModule& m);
