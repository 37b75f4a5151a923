// CRodPart: the linear-member record shared by the angle and the bent angle.
#pragma once

#include "model/parts/part.h"

#include <cstdint>

class fBody;

// Member kind bits of CRodPart::classFlags.
enum : uint32_t {
    JG_CLASS_PLAIN = 1,
    JG_CLASS_HIDDEN = 2, // "隐含角钢"
    JG_CLASS_WRAP = 4, // joint wrap angle made by the splice design
    JG_CLASS_SPLIT = 8, // "被拆分"
    JG_CLASS_SHORT = 16, // short angle attached to a node
    JG_CLASS_BENT = 32, // CHuoQuJgPart
    JG_CLASS_SEGMENT = 64, // segment of a bent angle
    JG_CLASS_GROUP = 128, // CGroupJgPart
    JG_CLASS_SON = 256, // sub-angle of a combined angle
};

struct CRodPart : CPlacedPart {
    double wingWide; // leg width
    double wingThick; // leg thickness
    int32_t isModified; // the member's own modified flag (its solid is stale)
    uint32_t classFlags; // JG_CLASS_* bits
    int32_t rootProcess; // 1 "清根", last digit 2 "铲背", 3 neither
    int32_t showHoles; // "显示孔"
    int32_t isVirtual; // "虚角钢", shown as "隐含角钢"
    fBody* body; // cached solid, owned
    int32_t statMatNo; // "统材号"
    char partNo[TextFieldRoom(kPartNoWidth)]; // "编号", 16 bytes in the records
    char material; // 'S' Q235, 'H' Q345
    int32_t rodAttrInt; // further attributes: copied and stored, not interpreted here
    double rodAttrA;
    double rodAttrB;
    char rodAttrChar;

    // Leg 100 x 10, modified, root process 3, material 'S'; no class flags yet.
    CRodPart();
    ~CRodPart();
    CRodPart(const CRodPart&) = delete;
    CRodPart& operator=(const CRodPart&) = delete;

    // kind 1: any angle that is neither bent nor combined; other kinds: a bit of kind is set.
    int IsSubType(uint32_t kind) const;
    double GetWidth() const { return wingWide; }
    double GetThick() const { return wingThick; }
    // Stores a width above 0 (and marks the member modified); returns the width in force.
    double SetWidth(double w);
    // Stores a thickness strictly between 0 and the width; returns the thickness in force.
    double SetThick(double t);

protected:
    // Frees the cached solid.
    void FreeBody();
};
