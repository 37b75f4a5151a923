// CJgPart::CopyProperty: an angle takes size, layer, end connections and design choices over from another.
#include "model/parts/angle/jgpart.h"

#include "model/parts/angle/groupjg.h"

#include <cctype>

namespace {

// The mirror-dependent points of a record, mirrored by the type under which the angles pair:
// 1 negates x, 2 negates y, 3 both.
void CopyMirroredPoints(CJgPosPara& to, const CJgPosPara& from, int mirType)
{
    auto mirror = [mirType](const f3dPoint& p) {
        f3dPoint q(p.x, p.y, p.z);
        if (mirType == 1 || mirType == 3)
            q.x = -q.x;
        if (mirType == 2 || mirType == 3)
            q.y = -q.y;
        return q;
    };
    to.specBasePos = mirror(from.specBasePos);
    to.flatPlaneNorm = mirror(from.flatPlaneNorm);
}

void CopyDesignChoices(CJgPosPara& to, const CJgPosPara& from, int mirType)
{
    to.ridgeStyle = from.ridgeStyle;
    to.SetPosGroup(from.GetPosGroup());
    to.baseToRidgeStyle = from.baseToRidgeStyle;
    to.flatPlaneBase = from.flatPlaneBase;
    if (mirType)
        CopyMirroredPoints(to, from, mirType);
}

} // namespace

void CJgPart::CopyProperty(const CJgPart& src)
{
    if (&src == this)
        return;
    wingWide = src.GetWidth();
    wingThick = src.GetThick();
    // The source's layer code as GetLayer gives it (upper case), without changing the source.
    char code[4] = {};
    for (int i = 0; i < 3 && src.layer[i]; ++i)
        code[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(src.layer[i])));
    SetLayer(code);
    startLink = src.startLink;
    endLink = src.endLink;

    // mirXHandle pairs by the X axis (y negated), mirYHandle by the Y axis (x negated).
    int mirType = 0;
    if (src.handle < kFirstHandle)
        mirType = 0;
    else if (mirXHandle == src.handle)
        mirType = 2;
    else if (mirYHandle == src.handle)
        mirType = 1;
    else if (mirZHandle == src.handle)
        mirType = 3;
    // Through copies, so that an end left at the default record makes none.
    if (!startLocked) {
        CJgPosPara para = StartPosPara();
        CopyDesignChoices(para, src.StartPosPara(), mirType);
        SetStartPosPara(para);
    }
    if (!endLocked) {
        CJgPosPara para = EndPosPara();
        CopyDesignChoices(para, src.EndPosPara(), mirType);
        SetEndPosPara(para);
    }

    groupJgHandle = src.groupJgHandle;
    segNo = src.segNo;
    isVirtual = src.isVirtual;
    material = src.material;
    nominalSize = src.nominalSize;
    cfgWord = src.cfgWord;
    isModified = 1;
    CopyGroupJgSpace(*this, src); // combined angles: the gap
}
