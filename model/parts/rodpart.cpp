// CRodPart: defaults, kind tests and the leg size setters.
#include "model/parts/rodpart.h"

#include "geometry/containers/body.h"

CRodPart::CRodPart()
    : wingWide(100)
    , wingThick(10)
    , isModified(1)
    , classFlags(0)
    , rootProcess(3)
    , showHoles(0)
    , isVirtual(0)
    , body(nullptr)
    , statMatNo(0)
    , partNo {}
    , material('S')
    , rodAttrInt(0)
    , rodAttrA(0)
    , rodAttrB(0)
    , rodAttrChar('S')
{
    partType = PART_TYPE_ROD;
}

CRodPart::~CRodPart()
{
    FreeBody();
}

void CRodPart::FreeBody()
{
    delete body;
    // Cleared so that a repeated call deletes null, which does nothing.
    body = nullptr;
}

int CRodPart::IsSubType(uint32_t kind) const
{
    // Decided by the absence of two bits, without reading bit 1 itself: flags 0 or 16 give 1,
    // flags 32 give 0.
    if (kind == JG_CLASS_PLAIN)
        return (classFlags & (JG_CLASS_BENT | JG_CLASS_GROUP)) == 0 ? 1 : 0;
    return (classFlags & kind) != 0 ? 1 : 0;
}

double CRodPart::SetWidth(double w)
{
    if (w > 0) {
        wingWide = w;
        isModified = 1;
    }
    return wingWide;
}

double CRodPart::SetThick(double t)
{
    // The limit is the width in force, so when both sizes grow SetWidth goes first: at 100 x 10 a
    // thickness of 120 is refused and 10 is returned.
    if (t > 0 && t < wingWide) {
        wingThick = t;
        isModified = 1;
    }
    return wingThick;
}
