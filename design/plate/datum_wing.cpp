// The datum leg of the plate on its datum angle, the plate frame and the normals of bent faces 2 and 3.
#include "design/plate/plank_designer.h"

#include "geometry/algorithms/vector_math.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether the end's base point lies on the datum angle's X-leg (1) or Y-leg (2) gauge line; 0
// when it lies on neither.
int WingOfPosPara(const CJgPosPara& para)
{
    if (para.IsInDatumJgWingX())
        return 1;
    if (para.IsInDatumJgWingY())
        return 2;
    return 0;
}

// Whether the datum angle's Y leg, rather than its X leg, lies in the plane of the datum angle and
// the ray: its normal is the nearer to that plane's normal.
bool YLegLiesInTheFace(CJgPart& datum, CJgPart& ray)
{
    f3dPoint n = (datum.GetEndPos() - datum.GetStartPos()) ^ (ray.GetEndPos() - ray.GetStartPos());
    if (normalize(n) == 0)
        return false;
    return std::fabs(datum.GetWingNormY() * n) > std::fabs(datum.GetWingNormX() * n);
}

} // namespace

void CPlankDesigner::SelectDatumWing()
{
    const std::vector<CJgPart*>& face1 = faceJgList[0];
    CJgPart* ray = face1.empty() ? nullptr : face1[0];
    if (ray == datumJg)
        ray = face1.size() > 1 ? face1[1] : nullptr;
    huoQuDatumJg[0] = plank->Bends().huoQuDatum[0].jg;
    huoQuDatumJg[1] = plank->Bends().huoQuDatum[1].jg;
    if (!datumJg)
        throw CString("第一面至少应有一根角钢才有必要进行节点板设计");
    // A bend line runs beside an angle of face 1. An angle picked from a bent face would lay the
    // bend along that face's own member, and the outline fell apart ("连接板外形顶点不足三个…")
    // only after every dialog of the design: it is refused before them.
    auto holds = [](const std::vector<CJgPart*>& list, const CJgPart* jg) {
        return std::find(list.begin(), list.end(), jg) != list.end();
    };
    for (CJgPart* bend : huoQuDatumJg) {
        if (bend && bend != datumJg && !holds(face1, bend) && (holds(faceJgList[1], bend) || holds(faceJgList[2], bend)))
            throw "没有这个火曲基准角钢,数据输入错误!";
    }

    bool xWing = true;
    const int linkEnd = ray ? GetJgLinkEnd(ray) : -1;
    const int byRecord = linkEnd == 0 ? WingOfPosPara(ray->StartPosPara())
        : linkEnd == 2              ? WingOfPosPara(ray->EndPosPara())
                                    : 0;
    // The answer the geometry suggests is the default one: the leg that lies in the plane of the
    // datum angle and the ray (a tower leg at a middle node has its Y leg on the front face, and
    // the X leg offered first would bolt the plate to the side face).
    const unsigned suggested = ray && YLegLiesInTheFace(*datumJg, *ray) ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    if (byRecord)
        xWing = byRecord == 1;
    else if (linkEnd == 0)
        xWing = CDesignContext::AskYesNoCaptioned(
            "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?", "选择基准角钢上的基准肢", suggested);
    else
        xWing = CDesignContext::AskYesNoCaptioned(
            "以基准角钢X肢(YES),还是以Y肢(NO)为当前连接基准肢?", "指定基准肢", suggested);

    UCS_STRU& ucs = plank->ucs;
    ucs.origin = xWing ? datumJg->GetDatumPosWingX(datumNode) : datumJg->GetDatumPosWingY(datumNode);
    ucs.axis_z = xWing ? datumJg->GetWingNormX() : datumJg->GetWingNormY();
    ucs.axis_y = datumJg->GetEndPos() - datumJg->GetStartPos();
    ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
    normalize(ucs.axis_z);

    for (int i = 0; i < 2; ++i) {
        if (!huoQuDatumJg[i])
            continue;
        const std::vector<CJgPart*>& bentFace = faceJgList[i + 1];
        if (bentFace.empty())
            throw "缺少第二面上的射线角钢,数据错误!";
        CJgPart* e = bentFace.front();
        CJgPart* bend = huoQuDatumJg[i];
        f3dPoint a = e->GetEndBerDatumPos() - e->GetStartBerDatumPos();
        f3dPoint b = bend->GetEndBerDatumPos() - bend->GetStartBerDatumPos();
        f3dPoint norm = a ^ b;
        normalize(norm);
        if (norm * ucs.axis_z < 0)
            norm = -norm;
        plank->EditBends().huoQuNorm[i] = norm;
    }
}
