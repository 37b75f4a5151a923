// CJgPart: self-offsets and datum angles of the end designs, and the angle's data check.
#include "model/parts/angle/jgpart.h"

#include "model/parts/node/node.h"
#include "model/tower/tower.h"

namespace {

// With no current tower every handle counts as missing, so callers return their missing-rod code
// instead of dereferencing null.
bool RodExists(CTower* tower, uint32_t h)
{
    return tower && tower->FromRodHandle(h) != nullptr;
}

// -4/-6 for a missing bend datum angle, -5/-7 for a missing projection-line angle; 1 when the
// record's ridge style is none of 0, 1, 2 (nothing to test), 0 when it passes.
int CheckPosPara(CTower* tower, const CJgPosPara& para, int bendCode, int lineCode)
{
    if (para.ridgeStyle == JG_RIDGE_TWO_STEP) {
        // Base styles 7 to 14 need the bend datum angle, looked up in the tower's angle list
        // rather than through FromRodHandle. Any other style passes without a lookup.
        if (para.basePosStyle >= 7 && para.basePosStyle <= 14) {
            if (!tower || !tower->Jg.FromHandle(para.bendDatumJgHandle))
                return bendCode;
        }
        return 0;
    }
    if (para.ridgeStyle == JG_RIDGE_LINE_PROJ || para.ridgeStyle == JG_RIDGE_LINE_FLAT) {
        // Both handles must resolve; the code returned does not tell which one failed.
        if (RodExists(tower, para.lineStartJgHandle) && RodExists(tower, para.lineEndJgHandle))
            return 0;
        return lineCode;
    }
    return 1;
}

} // namespace

double CJgPart::WingNormOffset(const CJgPosPara& para, bool xLeg)
{
    // Has to run before the gauge arrays are read, so that the offset comes from refreshed values.
    RefreshGauges();
    // Offsetting along the X-leg normal moves across the Y leg, so it measures on the Y leg's
    // gauges, and the other way round.
    const int32_t* gauge = xLeg ? gaugeY : gaugeX;
    const int32_t style = xLeg ? para.offsetXStyle : para.offsetYStyle;
    // The style doubles as the array index: offsetXStyle 2 on the X leg gives gaugeY[2], while 4
    // or -1 falls through to offsetXDist.
    if (style >= 0 && style <= 3)
        return gauge[style];
    return xLeg ? para.offsetXDist : para.offsetYDist;
}

double CJgPart::GetStartWingXNormOffset()
{
    return WingNormOffset(StartPosPara(), true);
}
double CJgPart::GetStartWingYNormOffset()
{
    return WingNormOffset(StartPosPara(), false);
}
double CJgPart::GetEndWingXNormOffset()
{
    return WingNormOffset(EndPosPara(), true);
}
double CJgPart::GetEndWingYNormOffset()
{
    return WingNormOffset(EndPosPara(), false);
}

// A datum handle that is too low or names no rod falls back to the node's father rod. The result
// may be null or a bent rod, so check classFlags before casting it to CJgPart.
CRodPart* CJgPart::DatumJg(const CJgPosPara& para, CNode* node)
{
    CTower* tower = CTower::GetCurTower();
    if (para.datumJgHandle > kFirstHandle && tower) {
        if (CRodPart* rod = tower->FromRodHandle(para.datumJgHandle))
            return rod;
    }
    if (!node)
        return nullptr;
    // Compared before the tower lookup, so an angle that is its own node's father is found even
    // without a current tower.
    if (node->fatherJgHandle == handle)
        return this;
    return tower ? tower->FromRodHandle(node->fatherJgHandle) : nullptr;
}

CRodPart* CJgPart::GetStartDatumJg()
{
    return DatumJg(StartPosPara(), startNode);
}
CRodPart* CJgPart::GetEndDatumJg()
{
    return DatumJg(EndPosPara(), endNode);
}

int CJgPart::CheckData() const
{
    // Must stay ahead of the general node test, which would otherwise turn -1 into -2 and so
    // produce a message for these classes.
    if ((classFlags & (JG_CLASS_WRAP | JG_CLASS_SHORT)) && (!startNode || !endNode))
        return -1;
    if (!startNode || !endNode)
        return -2;
    if (!lsRefList)
        return -3;
    CTower* tower = CTower::GetCurTower();
    int code = CheckPosPara(tower, StartPosPara(), -4, -5);
    if (code <= 0)
        return code;
    code = CheckPosPara(tower, EndPosPara(), -6, -7);
    if (code <= 0)
        return code;
    // The reference rod matters only when neither flag is set; either one makes refJgHandle
    // irrelevant here.
    if (!NormXDesign().byOtherWing && !NormXDesign().specified && !RodExists(tower, NormXDesign().refJgHandle))
        return -8;
    if (!NormYDesign().byOtherWing && !NormYDesign().specified && !RodExists(tower, NormYDesign().refJgHandle))
        return -9;
    return 0;
}

// Each format must keep exactly one %X, as the handle is the only argument: 0x2A prints as 0X2A.
CString JgCheckMessage(int code, uint32_t handle)
{
    const char* format = nullptr;
    switch (code) {
    case -2:
        format = "0X%X角钢始终端节点为空,数据有误!\n";
        break;
    case -3:
        format = "0X%X角钢缺少螺栓链表,数据有误!\n";
        break;
    case -4:
        format = "0X%X角钢始端缺少火曲基准角钢,数据有误!\n";
        break;
    case -5:
        format = "0X%X角钢始端缺少共线位置基准角钢,数据有误!\n";
        break;
    case -6:
        format = "0X%X角钢终端缺少火曲基准角钢,数据有误!\n";
        break;
    case -7:
        format = "0X%X角钢终端缺少共线位置基准角钢,数据有误!\n";
        break;
    case -8:
        format = "0X%X角钢X肢法线计算过程中缺少参照角钢,数据有误!\n";
        break;
    case -9:
        format = "0X%X角钢Y肢法线计算过程中缺少参照角钢,数据有误!\n";
        break;
    default:
        // Codes without a text, such as 0 and -1, give an empty string.
        return CString();
    }
    CString text;
    text.Format(format, handle);
    return text;
}
