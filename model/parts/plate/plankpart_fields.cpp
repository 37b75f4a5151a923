// The plate's stored scalar fields taken from a plate and written back into it.
#include "model/parts/plate/plankpart_fields.h"

#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"

#include <cstring>

namespace {

// Passes on x, y and z alone, so the face code and id that a plain assignment of the point would
// carry along stay out of the copy in both directions.
void SetCoords(f3dPoint& to, const f3dPoint& from)
{
    to.Set(from.x, from.y, from.z);
}

} // namespace

// Takes a snapshot that CPlankPart::FromBuffer also uses as its starting value: whatever the image
// lacks, such as permission and segNo, then goes back through ApplyTo unchanged.
PlankStoredFields PlankStoredFields::From(const CPlankPart& p)
{
    PlankStoredFields f;
    f.permission = p.permission;
    f.cfgWord = p.cfgWord;
    f.statMatCoef = p.statMatCoef;
    f.segNo = p.segNo;
    f.handle = p.handle;
    f.plankStyle = p.plankStyle;
    f.faceCount = p.faceCount;
    f.datumNodeHandle = p.datumNodeHandle;
    f.datumJgHandle = p.datumJgHandle;
    f.designType = p.designType;
    const CPlankBends& bends = p.Bends();
    for (int i = 0; i < 2; ++i) {
        f.gap[i] = bends.huoQuDatum[i].gap;
        f.xWing[i] = bends.huoQuDatum[i].xWing;
        // A handle instead of the pointer keeps the value free of links into the tower; 0 stands
        // for a bend without a datum angle.
        f.jgHandle[i] = bends.huoQuDatum[i].jg ? uint32_t(bends.huoQuDatum[i].jg->handle) : 0;
        SetCoords(f.lineStart[i], bends.huoQuLine[i].startPt);
        SetCoords(f.lineEnd[i], bends.huoQuLine[i].endPt);
        f.lineFeature[i] = bends.huoQuLine[i].feature;
        SetCoords(f.huoQuNorm[i], bends.huoQuNorm[i]);
    }
    f.material = p.material;
    f.reservedWord = p.reservedWord;
    f.reservedChar = p.reservedChar;
    std::memcpy(f.partNo, p.partNo, sizeof(f.partNo));
    // The raw copy may fill the array to its last byte, so the end of the text is forced here.
    f.partNo[sizeof(f.partNo) - 1] = '\0';
    f.thick = p.thick;
    f.showHoles = p.showHoles;
    SetCoords(f.ucs.axis_x, p.ucs.axis_x);
    SetCoords(f.ucs.axis_y, p.ucs.axis_y);
    SetCoords(f.ucs.axis_z, p.ucs.axis_z);
    SetCoords(f.ucs.origin, p.ucs.origin);
    SetCoords(f.huoQuPoint, bends.huoQuPoint);
    // Copies at most one byte less than the array holds; the last byte keeps the zero from the
    // field's initializer and ends a cut text.
    std::strncpy(f.notes, p.Notes(), sizeof(f.notes) - 1);
    return f;
}

void PlankStoredFields::ApplyTo(CPlankPart& p) const
{
    CTower* tower = CTower::GetCurTower();
    // Comparing the pointer found with the plate itself tells a listed plate from a detached one
    // that merely bears the same handle; the latter just gets the number. An equal handle, as
    // after FromBuffer, skips the list altogether.
    if (p.handle != handle) {
        if (tower && p.handle >= kFirstHandle && tower->Plank.FromHandle(p.handle) == &p)
            tower->Plank.SetHandle(&p, handle);
        else
            p.handle = handle;
    }
    p.permission = permission;
    p.cfgWord = cfgWord;
    p.statMatCoef = statMatCoef;
    p.segNo = segNo;
    p.plankStyle = plankStyle;
    p.faceCount = faceCount;
    p.datumNodeHandle = datumNodeHandle;
    p.datumJgHandle = datumJgHandle;
    p.designType = designType;
    // Edited as a copy and handed over in one SetBends call, which thus sees the complete set of
    // bend values.
    CPlankBends bends = p.Bends();
    for (int i = 0; i < 2; ++i) {
        bends.huoQuDatum[i].gap = gap[i];
        bends.huoQuDatum[i].xWing = xWing[i];
        // The bend datum may be a combined angle as well (converted after the plate was designed).
        CJgPart* datum = tower && jgHandle[i] >= kFirstHandle ? tower->Jg.FromHandle(jgHandle[i]) : nullptr;
        if (!datum && tower && jgHandle[i] >= kFirstHandle)
            datum = tower->GroupJg.FromHandle(jgHandle[i]);
        // Without a tower, or with a handle found in neither list, the datum becomes null, and a
        // later From gives 0 for it.
        bends.huoQuDatum[i].jg = datum;
        SetCoords(bends.huoQuLine[i].startPt, lineStart[i]);
        SetCoords(bends.huoQuLine[i].endPt, lineEnd[i]);
        bends.huoQuLine[i].feature = lineFeature[i];
        SetCoords(bends.huoQuNorm[i], huoQuNorm[i]);
    }
    SetCoords(bends.huoQuPoint, huoQuPoint);
    p.SetBends(bends);
    p.material = material;
    p.reservedWord = reservedWord;
    p.reservedChar = reservedChar;
    // Relies on both partNo arrays having the same size, as From does in the other direction.
    std::memcpy(p.partNo, partNo, sizeof(p.partNo));
    p.thick = thick;
    p.showHoles = showHoles;
    SetCoords(p.ucs.axis_x, ucs.axis_x);
    SetCoords(p.ucs.axis_y, ucs.axis_y);
    SetCoords(p.ucs.axis_z, ucs.axis_z);
    SetCoords(p.ucs.origin, ucs.origin);
    p.SetNotes(notes);
    p.isModified = 1;
}

f3dPoint MakePlankVertex(double x, double y, double z, int32_t feature, int32_t id)
{
    f3dPoint v(x, y, z);
    v.feature = feature;
    v.id = id;
    return v;
}
