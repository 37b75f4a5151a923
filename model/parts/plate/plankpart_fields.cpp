// The plate's stored scalar fields taken from a plate and written back into it.
#include "model/parts/plate/plankpart_fields.h"

#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"

#include <cstring>

namespace {

void SetCoords(f3dPoint& to, const f3dPoint& from)
{
    to.Set(from.x, from.y, from.z);
}

} // namespace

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
    for (int i = 0; i < 2; ++i) {
        f.gap[i] = p.huoQuDatum[i].gap;
        f.xWing[i] = p.huoQuDatum[i].xWing;
        f.jgHandle[i] = p.huoQuDatum[i].jg ? uint32_t(p.huoQuDatum[i].jg->handle) : 0;
        SetCoords(f.lineStart[i], p.huoQuLine[i].startPt);
        SetCoords(f.lineEnd[i], p.huoQuLine[i].endPt);
        f.lineFeature[i] = p.huoQuLine[i].feature;
        SetCoords(f.huoQuNorm[i], p.huoQuNorm[i]);
    }
    f.material = p.material;
    f.reservedWord = p.reservedWord;
    f.reservedChar = p.reservedChar;
    std::memcpy(f.partNo, p.partNo, sizeof(f.partNo));
    f.partNo[sizeof(f.partNo) - 1] = '\0';
    f.thick = p.thick;
    f.showHoles = p.showHoles;
    SetCoords(f.ucs.axis_x, p.ucs.axis_x);
    SetCoords(f.ucs.axis_y, p.ucs.axis_y);
    SetCoords(f.ucs.axis_z, p.ucs.axis_z);
    SetCoords(f.ucs.origin, p.ucs.origin);
    SetCoords(f.huoQuPoint, p.huoQuPoint);
    std::memcpy(f.notes, p.notes, sizeof(f.notes));
    f.notes[sizeof(f.notes) - 1] = '\0';
    return f;
}

void PlankStoredFields::ApplyTo(CPlankPart& p) const
{
    CTower* tower = CTower::GetCurTower();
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
    for (int i = 0; i < 2; ++i) {
        p.huoQuDatum[i].gap = gap[i];
        p.huoQuDatum[i].xWing = xWing[i];
        // The bend datum may be a combined angle as well (converted after the plate was designed).
        CJgPart* datum = tower && jgHandle[i] >= kFirstHandle ? tower->Jg.FromHandle(jgHandle[i]) : nullptr;
        if (!datum && tower && jgHandle[i] >= kFirstHandle)
            datum = tower->GroupJg.FromHandle(jgHandle[i]);
        p.huoQuDatum[i].jg = datum;
        SetCoords(p.huoQuLine[i].startPt, lineStart[i]);
        SetCoords(p.huoQuLine[i].endPt, lineEnd[i]);
        p.huoQuLine[i].feature = lineFeature[i];
        SetCoords(p.huoQuNorm[i], huoQuNorm[i]);
    }
    p.material = material;
    p.reservedWord = reservedWord;
    p.reservedChar = reservedChar;
    std::memcpy(p.partNo, partNo, sizeof(p.partNo));
    p.thick = thick;
    p.showHoles = showHoles;
    SetCoords(p.ucs.axis_x, ucs.axis_x);
    SetCoords(p.ucs.axis_y, ucs.axis_y);
    SetCoords(p.ucs.axis_z, ucs.axis_z);
    SetCoords(p.ucs.origin, ucs.origin);
    SetCoords(p.huoQuPoint, huoQuPoint);
    std::memcpy(p.notes, notes, sizeof(p.notes));
    p.isModified = 1;
}

f3dPoint MakePlankVertex(double x, double y, double z, int32_t feature, int32_t id)
{
    f3dPoint v(x, y, z);
    v.feature = feature;
    v.id = id;
    return v;
}
