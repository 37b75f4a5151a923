// The connection parameters of an angle end, and the bolts of the datum angle's end: layout, the
// angle-end dialog, the bolts made in the tower, the oddment and the bolt lines of the end.
#include "design/plate/plank_designer.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/base/utilities.h"
#include "model/library/library_bolt.h"
#include "model/parts/bolt/ls_washers.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The connection record of an angle at its link end (0 start, 1 middle, 2 end).
CJgEndLinkPara& LinkRecord(CJgPart* jg, int linkEnd)
{
    return linkEnd == 0 ? jg->startLink : linkEnd == 2 ? jg->endLink : jg->MidLink();
}

// Unit direction along the angle away from the node: end - start when it starts at or passes
// through the node, start - end when it ends there.
f3dPoint AwayFromNode(const CJgPart* jg, int linkEnd)
{
    f3dPoint dir = linkEnd == 2 ? jg->GetStartPos() - jg->GetEndPos() : jg->GetEndPos() - jg->GetStartPos();
    normalize(dir);
    return dir;
}

double DistToLine(const f3dPoint& p, const f3dPoint& a, const f3dPoint& b)
{
    f3dPoint u = b - a;
    if (normalize(u) == 0)
        return (p - a).mod();
    return ((p - a) ^ u).mod();
}

// The gauge of a node or an end design by its offset style: 0 g .. 3 g3 of the gauges, else the
// custom distance.
double GaugeByStyle(int style, const int32_t gauges[4], double custom)
{
    return style >= 0 && style <= 3 ? gauges[style] : custom;
}

void SizeText(char* out, size_t room, const CLsPart& bolt)
{
    std::snprintf(out, room, "%sM%dX%.0f", bolt.grade, bolt.diameter, bolt.validLen);
}

// The sub-angle slot (1 to 4) of an angle in its combined datum angle; 0 when it is none.
int SonSlot(const CJgPart* datum, const CJgPart* jg)
{
    if (!datum || !(datum->classFlags & JG_CLASS_GROUP))
        return 0;
    for (int i = 0; i < 4; ++i)
        if (datum->sonJgHandle[i] == jg->handle)
            return i + 1;
    return 0;
}

} // namespace

const char* const kDatumLsOverBendLine
    = "基准角钢的螺栓(连同端距)或其端头越过了火曲线,请重新设定连接端参数(如不选基点两侧对称布孔)!";

const char* const kDatumLsOffTheAngle = "基准角钢端头螺栓的端距不足或螺栓已在角钢之外,请重新设定连接端参数!";

const char* const kDatumLsRefusedAgain
    = "基准角钢的螺栓按同样的连接端参数再次布置失败,节点板设计终止!请修改基准角钢的连接端参数或板型后重新设计";

CString ShortGripNotice(int diameter, int grip, const CLsPart& bolt)
{
    CString text;
    text.Format("系统螺栓库中没有通过厚度为%dmm的M%d螺栓,选用%sM%dX%.0f,螺母下加%d个%dmm垫圈", grip, diameter,
        bolt.grade, bolt.diameter, bolt.validLen, static_cast<int>(bolt.gasket.count), static_cast<int>(bolt.gasket.thick));
    return text;
}

void CPlankDesigner::DesignJgEndPara(int show, int datum)
{
    (void)datum;
    int wing = 0;
    GetJgWorkWing(curJg, &wing);
    JgZhunJu gauges { 0, 0, 0, 0 };
    GetJgZhunJu(gauges, curJg->GetWidth());
    int32_t g[4] = { gauges.g, gauges.g1, gauges.g2, gauges.g3 };
    if (curJg->useOwnGauge)
        std::copy_n(wing == 0 ? curJg->gaugeX : curJg->gaugeY, 4, g);
    if (curJg == datumJg && datumNode) {
        const int style = wing == 0 ? datumNode->wingXOffsetStyle : datumNode->wingYOffsetStyle;
        if (style == 4)
            g[0] = static_cast<int32_t>(wing == 0 ? datumNode->wingXOffsetDist : datumNode->wingYOffsetDist);
    }

    CJgEndParaDlg dlg;
    dlg.m_bSymmetric = curJg == datumJg && !datumLsOneSided ? 1 : 0;
    dlg.m_nG1 = g[1];
    dlg.m_nG2 = g[2];
    dlg.m_fBerOffset = berOffset;
    const CJgEndLinkPara& link = LinkRecord(curJg, GetJgLinkEnd(curJg));
    // A single row keeps its bolts' rolled-edge distance: nearer the ridge where the table's gauge
    // is too near the leg's edge for the diameter, else with the bolt the leg's width takes.
    int diameter = link.lsDiameter;
    if (link.lsRows <= 1) {
        if (const int fitted = GaugeKeepingTheRolledEdge(curJg, g[0], diameter); fitted > 0) {
            g[0] = fitted;
        } else if (const int smaller = SelLsDByWingWide(curJg->GetWidth()); smaller < diameter) {
            diameter = smaller;
            if (const int fits = GaugeKeepingTheRolledEdge(curJg, g[0], diameter); fits > 0)
                g[0] = fits;
        }
    }
    dlg.m_nG = g[0];
    dlg.m_sLsDiameter.Format("%d", diameter);
    dlg.m_iLsRows = link.lsRows - 1;
    dlg.m_nLsCount = link.lsCount;
    const int son = SonSlot(datumJg, curJg);
    if (curJg == datumJg)
        dlg.m_sJgGuiGe.Format("基准L%.0fX%.0f", curJg->GetWidth(), curJg->GetThick());
    else if (son)
        dlg.m_sJgGuiGe.Format("%d号基准L%.0fX%.0f", son, curJg->GetWidth(), curJg->GetThick());
    else
        dlg.m_sJgGuiGe.Format("L%.0fX%.0f", curJg->GetWidth(), curJg->GetThick());
    if (std::find(endLinkJgList.begin(), endLinkJgList.end(), curJg) != endLinkJgList.end())
        dlg.m_bOuterGapA = 1;
    if (plank->designType == 1) {
        dlg.m_bOuterGapB = 1;
        dlg.m_bSymmetric = 1;
    }
    GetLsSpace(lsSpace, diameter);
    dlg.m_nEndSpace = lsSpace.endSpace;
    dlg.m_nLsSpace = link.lsRows == 2 ? lsSpace.doubleRowSpace : lsSpace.singleRowSpace;
    outerHoleGap = GetLsEdgeSpace(diameter);
    dlg.m_nOuterHoleGap = outerHoleGap;
    if (show && RunDialog(dlg) != IDOK)
        throw "设计中途取消";
    lsSymmetric = dlg.m_bSymmetric;
    firstLsOnBase = dlg.m_bFirstLsOnBase;
    zhunJu[0] = dlg.m_nG;
    zhunJu[1] = dlg.m_nG1;
    zhunJu[2] = dlg.m_nG2;
    zhunJu[3] = g[3];
    berOffset = dlg.m_fBerOffset;
    lsDiameter = std::atoi(dlg.m_sLsDiameter.GetString());
    lsSpace.endSpace = dlg.m_nEndSpace;
    lsArrange = dlg.m_iArrange;
    lsRows = dlg.m_iLsRows + 1;
    if (lsRows == 2)
        lsSpace.doubleRowSpace = dlg.m_nLsSpace;
    else
        lsSpace.singleRowSpace = dlg.m_nLsSpace;
    lsCount = dlg.m_nLsCount;
    outerHoleGap = dlg.m_nOuterHoleGap;
}

void CPlankDesigner::CalEndLinkLsRange(double& posPlus, double& posMinus)
{
    CTower& tower = ctx.tower;
    const int linkEnd = GetJgLinkEnd(datumJg);
    int wing = 0;
    GetJgWorkWing(datumJg, &wing);
    const f3dPoint p0 = wing == 0 ? datumJg->GetDatumPosWingX(datumNode) : datumJg->GetDatumPosWingY(datumNode);
    const f3dPoint dir = AwayFromNode(datumJg, linkEnd);
    const double e = GetLsEdgeSpace(lsDiameter);
    posPlus = lsSpace.singleRowSpace;
    posMinus = -lsSpace.singleRowSpace;
    for (CJgPart* a : endLinkJgList) {
        f3dPoint ends[2];
        for (int k = 0; k < 2; ++k) {
            CNode* node = k == 0 ? a->startNode : a->endNode;
            const CJgPosPara& para = k == 0 ? a->StartPosPara() : a->EndPosPara();
            const uint32_t hFather = node ? node->fatherJgHandle : 0;
            CRodPart* rod = tower.FromRodHandle(hFather);
            CJgPart* father = rod ? tower.Jg.FromHandle(hFather) : nullptr;
            if (!father && rod)
                father = tower.GroupJg.FromHandle(hFather);
            if (!father) {
                CString text;
                text.Format("0X%X节点父角钢0X%X丢失，设计失败！", node ? node->handle : 0u, hFather);
                throw text;
            }
            ends[k] = para.IsInDatumJgBer()     ? father->GetDatumPosBer(node)
                : para.IsInDatumJgWingX()       ? father->GetDatumPosWingX(node)
                                                : father->GetDatumPosWingY(node);
        }
        int aWing = 0;
        GetJgWorkWing(a, &aWing);
        const CJgPosPara& own = GetJgLinkEnd(a) == 2 ? a->EndPosPara() : a->StartPosPara();
        const int style = aWing == 0 ? own.offsetXStyle : own.offsetYStyle;
        const double t = GaugeByStyle(style, aWing == 0 ? a->gaugeX : a->gaugeY, aWing == 0 ? own.offsetXDist : own.offsetYDist);
        // The leg that lies on the plate decides which side of the angle's gauge line its ridge
        // is on. An angle whose work leg is its Y leg (a mirror copy of one on its X leg) has its
        // X leg standing off the plate, square to dir: judged by that leg, mirror images of one
        // connection took their clearances the wrong way round and their datum bolts differed.
        const f3dPoint workLeg = aWing == 0 ? a->GetWingVecX() : a->GetWingVecY();
        double clearPlus, clearMinus;
        if (workLeg * dir > 0) {
            clearPlus = a->GetWidth() - t + e;
            clearMinus = t + e;
        } else {
            clearPlus = t + e;
            clearMinus = a->GetWidth() - t + e;
        }
        // Positions only move outwards; an axis along the datum angle would never clear, so the
        // search stops after ten metres.
        for (int step = 0; step < 2000 && DistToLine(p0 + dir * posPlus, ends[0], ends[1]) < clearPlus; ++step)
            posPlus += 5;
        for (int step = 0; step < 2000 && DistToLine(p0 + dir * posMinus, ends[0], ends[1]) < clearMinus; ++step)
            posMinus -= 5;
    }
}

bool CPlankDesigner::LayDatumJgLs()
{
    CTower& tower = ctx.tower;
    const f3dPoint normal = plank->ucs.axis_z;
    CLsPart temp;
    temp.SetWorkNorm(normal);
    const double thick = curJg->GetThick();
    // An angle laid with the one across the plate's gap: the bolts grip its leg too.
    const double across = sonAcross ? sonAcross->GetThick() : 0;
    const double gripA = thick + plankThick + across;
    auto sizeFor = [&](double grip) {
        if (!SelLsGuiGeByL0(&temp, lsDiameter, grip)) {
            CString text;
            text.Format("系统螺栓库中找不到与M%dX%d相匹配的螺栓", lsDiameter, static_cast<int>(grip));
            if (!SizeForShortGrip(temp, lsDiameter, grip))
                throw text;
            ShowMessage(ShortGripNotice(lsDiameter, static_cast<int>(grip), temp));
            temp.gasket = DIANQUAN_STRU();
        }
    };
    // The bolt's base lies at the far side of what it grips from the plate's underside: the datum
    // angle's leg where the leg lies under the plate, the plate itself where the leg lies on it
    // (the second sub-angle of a combined angle, its leg beyond the plate in the gap).
    const double under = GetJgWorkWing(curJg) == 1 ? thick : plankThick + across;
    double gripB = gripA;
    double depthB = -under;
    for (CJgPart* a : endLinkJgList) {
        if (a == datumJg)
            continue;
        gripB += a->GetThick();
        if (GetJgWorkWing(a) == 1)
            depthB -= a->GetThick();
    }
    LsPosItem itemB;
    sizeFor(gripB);
    SizeText(itemB.size, sizeof(itemB.size), temp);
    itemB.gripThick = gripB;
    itemB.depthOffset = depthB;
    itemB.datumLsFlag = 1;
    LsPosItem itemA;
    sizeFor(gripA);
    SizeText(itemA.size, sizeof(itemA.size), temp);
    itemA.gripThick = gripA;
    itemA.depthOffset = -under;
    const int32_t ray = ++plank->lsRayCounter;
    itemA.rayNo = itemB.rayNo = ray;

    const int linkEnd = GetJgLinkEnd(curJg);
    int wing = 0;
    GetJgWorkWing(curJg, &wing);
    const double single = lsSpace.singleRowSpace;
    const double twoRow = lsSpace.doubleRowSpace;
    const int end = lsSpace.endSpace;
    double oddment = linkEnd == 0 ? curJg->startOddment : linkEnd == 2 ? curJg->endOddment : 0;
    double lateral = 0;
    if (datumNode) {
        const int style = wing == 0 ? datumNode->wingXOffsetStyle : datumNode->wingYOffsetStyle;
        lateral = GaugeByStyle(style, zhunJu, wing == 0 ? datumNode->wingXOffsetDist : datumNode->wingYOffsetDist);
    }
    std::vector<LsPosItem> layout;
    auto place = [&](LsPosItem item, double along, double across) {
        item.lenPos = along;
        item.wingPos = across;
        layout.push_back(item);
    };
    if (!endLinkJgList.empty()) {
        if (lsSymmetric)
            lsCount = (lsCount / 2) * 2 + 1;
        place(itemB, 0, lateral);
        double posPlus = 0, posMinus = 0;
        CalEndLinkLsRange(posPlus, posMinus);
        const int pairs = (lsCount / 2) * 2;
        if (lsSymmetric) {
            double acc = 0;
            for (int i = 0; i < pairs; ++i) {
                if (i % 2 == 0) {
                    if (i > 0)
                        acc += single;
                    place(itemA, posPlus + acc, lateral);
                } else {
                    place(itemA, posMinus - acc, lateral);
                }
            }
            oddment = static_cast<int>(acc - posMinus) + end;
        } else {
            double position = posPlus;
            for (int i = 0; i < pairs; ++i) {
                position += single;
                place(itemA, position, lateral);
            }
            if (firstLsOnBase)
                oddment = end;
        }
    } else {
        double p0 = 0;
        if (lsSymmetric && lsRows != 2) {
            p0 = -(lsCount / 2) * single + (lsCount % 2 == 0 ? 0.5 * single : 0);
            oddment = static_cast<int>(end - p0);
        } else if (lsSymmetric) {
            const int f = (lsCount + 1) / 2;
            p0 = -((f - 1) / 2) * twoRow - (f % 2 == 0 ? 0.5 * twoRow : 0);
            oddment = static_cast<int>(end - p0);
        } else if (firstLsOnBase) {
            oddment = end;
        } else {
            p0 = end;
        }
        double position = p0;
        if (lsRows == 2) {
            for (int i = 0; i < lsCount; ++i) {
                LsPosItem item = itemA;
                const bool odd = i % 2 == 1;
                item.rayNo = odd ? ray + 1 : ray;
                place(item, position, (odd != (lsArrange != 0)) ? zhunJu[2] : zhunJu[1]);
                position += twoRow / 2;
            }
            ++plank->lsRayCounter;
        } else {
            if (lsArrange == 1)
                position += single / 2;
            for (int i = 0; i < lsCount; ++i) {
                place(itemA, position, lateral);
                position += single;
            }
        }
    }

    // Where the bolts are laid from: the angle's end at the node, or the ridge point of an angle
    // passing through it.
    const f3dPoint b0 = linkEnd == 0 ? curJg->GetStartPos()
        : linkEnd == 2             ? curJg->GetEndPos()
                                   : curJg->GetDatumPosBer(datumNode);
    const f3dPoint dir = AwayFromNode(curJg, linkEnd);
    const f3dPoint v = wing == 0 ? curJg->GetWingVecX() : curJg->GetWingVecY();
    const f3dPoint nodeRidge = datumNode ? curJg->GetDatumPosBer(datumNode) : b0;
    const double nodeOffset = (nodeRidge - b0) * dir;
    LsSpace table {};
    GetLsSpace(table, lsDiameter);
    const int e = table.endSpace;
    // On a bent plate the datum angle lies on face 1: its bolts with their end distances (the
    // corners of the outline its end gives) and, when it ends at the node, its end with the
    // oddment stay on face 1's side of every bend line. How far the farthest of them reaches over
    // a bend line, for bolts from minPos to maxLat (along the angle from b0 and across its leg),
    // the end's oddment and the widths of the outline beside the bolts; 0 or less when none does.
    auto overTheBendLines = [&](double minPos, double minLat, double maxLat, bool anyBolt, double odd, double w,
                                double edge) {
        double most = 0;
        if (plank->designType != 0 || plank->faceCount < 2)
            return most;
        std::vector<f3dPoint> kept;
        if (anyBolt) {
            kept.push_back(b0 + dir * (minPos - e) + v * (minLat - w));
            kept.push_back(b0 + dir * (minPos - e) + v * (maxLat + edge));
        }
        if (linkEnd != 1) {
            kept.push_back(b0 - dir * odd);
            kept.push_back(b0 - dir * odd + v * curJg->GetWidth());
        }
        const f3dPoint far = linkEnd == 2 ? curJg->GetStartPos() : curJg->GetEndPos();
        auto inPlate = [&](f3dPoint p) {
            coord_trans(p, plank->ucs, 0);
            return p;
        };
        const f3dPoint farOnPlate = inPlate(far);
        for (int k = 0; k < plank->faceCount - 1; ++k) {
            const f3dPoint a = plank->Bends().huoQuLine[k].startPt, c = plank->Bends().huoQuLine[k].endPt;
            f3dPoint bendDir = c - a;
            bendDir.z = 0;
            if (normalize(bendDir) == 0)
                continue;
            // Signed distance from the bend line, positive on the side of the angle's far end.
            auto side = [&](const f3dPoint& p) { return bendDir.x * (p.y - a.y) - bendDir.y * (p.x - a.x); };
            const double sign = side(farOnPlate) < 0 ? -1 : 1;
            for (const f3dPoint& p : kept)
                most = std::max(most, -sign * side(inPlate(p)));
        }
        return most;
    };

    // The angle-end dialog.
    CJgOddLsDlg dlg;
    // An angle passing through the node has no end there: its oddment shows as 0.
    dlg.m_fOddment = linkEnd == 1 ? 0 : std::max(oddment, datumOddmentAtLeast);
    dlg.m_nBerSideWidth = std::clamp(zhunJu[0] - static_cast<int>(thick), e, 2 * e);
    dlg.m_nWingSideWidth = std::clamp(static_cast<int>(curJg->GetWidth()) - zhunJu[0], e, 2 * e);
    // Bolts laid from an end at the node that lies over a bend line close by, or whose first bolt's
    // end distance does (the second sub-angle of a combined datum angle, its leg pointing out of the
    // tower's leg, where the line along the horizontal comes nearer the node: its leg's corner stood
    // 12 mm over the line into the bent face), are offered with the end laid back from the node until
    // all of them stay on face 1's side; the bolts keep their end distance from the end.
    if (linkEnd != 1 && !lsSymmetric && endLinkJgList.empty() && dlg.m_fOddment <= 0 && !layout.empty()) {
        double minLen = layout.front().lenPos, minLat = curJg->GetWidth(), maxLat = 0;
        for (const LsPosItem& item : layout) {
            minLen = std::min(minLen, item.lenPos);
            minLat = std::min(minLat, item.wingPos);
            maxLat = std::max(maxLat, item.wingPos);
        }
        for (int step = 0; step < 1000; ++step) {
            const double odd = dlg.m_fOddment;
            const double minPos = nodeOffset + static_cast<int>(minLen - odd);
            if (overTheBendLines(minPos, minLat, maxLat, true, odd, dlg.m_nBerSideWidth, dlg.m_nWingSideWidth) <= 0)
                break;
            dlg.m_fOddment = odd - 1;
        }
        // An angle of a combined datum laid after its fellows is offered their shortest end.
        double together = 0;
        if (ShortestSonEndLaid(curJg, together) && together < dlg.m_fOddment
            && together >= ShortestEndKeepingOtherBolts(curJg, linkEnd == 0))
            dlg.m_fOddment = together;
    }
    if (linkEnd != 1) {
        const double wingOdd = curJg->CalWingOddment(linkEnd == 0 ? 0 : 1, wing);
        if (std::fabs(wingOdd) > 1e-9)
            dlg.m_sWingOddment.Format("%+.0f", wingOdd);
    }
    dlg.m_nG = zhunJu[0];
    dlg.m_nG1 = zhunJu[1];
    dlg.m_nG2 = zhunJu[2];
    dlg.m_sJgGuiGe.Format("基准L%.0fX%.0f", curJg->GetWidth(), curJg->GetThick());
    dlg.m_lsList = layout;
    dlg.m_bWidthsLocked = profileStyle == 1 ? 1 : 0;
    const double offeredOddment = dlg.m_fOddment;
    const std::vector<LsPosItem> offeredLayout = dlg.m_lsList;
    if (RunDialog(dlg) != IDOK)
        throw "设计中途取消";
    // Whether the user took the bolts as offered: a refusal of the offer itself lengthens the end
    // in the next one.
    const bool tookTheOffer = dlg.m_fOddment == offeredOddment && !dlg.m_bAutoCorrect
        && std::equal(offeredLayout.begin(), offeredLayout.end(), dlg.m_lsList.begin(), dlg.m_lsList.end(),
            [](const LsPosItem& a, const LsPosItem& b) {
                return a.posMode == b.posMode && a.lenPos == b.lenPos && a.wingPos == b.wingPos;
            });
    jgEndDesign.oddment = dlg.m_fOddment;
    jgEndDesign.autoCorrect = dlg.m_bAutoCorrect;
    jgEndDesign.lsPosList = dlg.m_lsList;

    // Where each bolt goes, worked out before anything is made.
    const f3dPoint legNorm = wing == 0 ? curJg->normX : curJg->normY;
    const bool fromB0 = linkEnd == 1 || lsSymmetric || jgEndDesign.oddment > 0;
    const double reduce = fromB0 ? 0 : jgEndDesign.oddment;
    struct PlannedBolt {
        LsPosItem* item;
        int mode;
        f3dPoint base;
        CJgPart* cross;
        double lenAsTyped, wingAsTyped; // the item's values before a mode 1 or 2 item holds the actual ones
    };
    std::vector<PlannedBolt> plan;
    double minPos = 0, maxPos = 0, minLat = curJg->GetWidth(), maxLat = 0;
    bool first = true;
    for (LsPosItem& item : jgEndDesign.lsPosList) {
        f3dPoint base;
        CJgPart* cross = nullptr;
        const int mode = item.posMode == 2 && plan.empty() ? 0 : item.posMode;
        if (mode == 1) {
            cross = item.crossJgHandle >= kFirstHandle ? tower.Jg.FromHandle(item.crossJgHandle) : nullptr;
            if (!cross)
                continue;
            // Where the cross angle's gauge line meets the datum angle's, on the datum's line.
            const f3dPoint crossVec = std::fabs(cross->normX * normal) >= std::fabs(cross->normY * normal) ? cross->GetWingVecX() : cross->GetWingVecY();
            const f3dPoint a0 = curJg->GetStartPos() + v * item.lenPos;
            f3dPoint ua = curJg->GetEndPos() - curJg->GetStartPos();
            normalize(ua);
            const f3dPoint c0 = cross->GetStartPos() + crossVec * item.wingPos;
            f3dPoint uc = cross->GetEndPos() - cross->GetStartPos();
            normalize(uc);
            const double b = ua * uc;
            const f3dPoint w = a0 - c0;
            const double denom = 1 - b * b;
            const double s = std::fabs(denom) < 1e-12 ? 0 : (b * (uc * w) - (ua * w)) / denom;
            base = a0 + ua * s + normal * item.depthOffset;
        } else if (mode == 2) {
            const PlannedBolt& previous = plan.back();
            base = previous.base - normal * previous.item->depthOffset + normal * item.depthOffset + v * item.wingPos
                + dir * item.lenPos;
        } else {
            base = b0 + dir * (item.lenPos - reduce) + v * item.wingPos + normal * item.depthOffset;
        }
        const double lenAsTyped = item.lenPos, wingAsTyped = item.wingPos;
        if (mode != 0) {
            // The item now holds where the bolt actually is.
            const f3dPoint rel = base - normal * item.depthOffset - b0;
            item.lenPos = rel * dir;
            item.wingPos = DistToLine(base - normal * item.depthOffset, curJg->GetStartPos(), curJg->GetEndPos());
        }
        const double along = mode == 0 ? nodeOffset + static_cast<int>(item.lenPos - reduce) : item.lenPos;
        // The range starts at the first bolt where it is laid (begun at the position as typed, a
        // layout laid back from the node kept its first bolt at the typed place).
        if (first) {
            minPos = maxPos = along;
            first = false;
        }
        minPos = std::min(minPos, along);
        maxPos = std::max(maxPos, along);
        minLat = std::min(minLat, item.wingPos);
        maxLat = std::max(maxLat, item.wingPos);
        plan.push_back({ &item, mode, base, cross, lenAsTyped, wingAsTyped });
    }
    const double oddmentAfter = jgEndDesign.autoCorrect ? end - minPos : jgEndDesign.oddment;
    // A refused layout is asked again with its reason; the same layout refused a second time
    // would only be asked again the same way, so it ends the design instead.
    auto refuse = [&](const char* why) {
        plank->lsRayCounter = ray - 1;
        std::string layoutKey = FormatText("%s|%.3f|%d|%d|%d", why, oddmentAfter, lsSymmetric, firstLsOnBase,
            jgEndDesign.autoCorrect).GetString();
        for (const PlannedBolt& p : plan)
            layoutKey += FormatText("|%d:%.3f,%.3f,%.3f", p.mode, p.item->lenPos, p.item->wingPos, p.item->depthOffset)
                             .GetString();
        ShowMessage(why);
        if (!refusedDatumLayouts.insert(layoutKey).second)
            throw kDatumLsRefusedAgain;
        return false;
    };
    // An angle that ends at the node holds its bolts with their end distance: an oddment or bolt
    // positions typed in the angle-end dialog could put the nearest bolt at the very end of the
    // angle or beyond it. Refused before anything is made; the end parameters are asked again.
    if (linkEnd != 1 && !plan.empty() && minPos + oddmentAfter < end - 1) {
        // When these bolts were the offer, the next offer lengthens the end so that they keep their
        // end distance (an oddment of 0 or less laid them from the end; a positive one lays them
        // from the base point). Bolts the user placed are asked again as offered before.
        if (tookTheOffer)
            datumOddmentAtLeast = std::max(datumOddmentAtLeast, std::ceil(end - (minPos + reduce)));
        return refuse(kDatumLsOffTheAngle);
    }
    // Bolts laid about the base point of an angle that ends at the node lengthen it past the node
    // and may reach over a bend line close by; the outline then crossed itself and the angle ran
    // into the bent face. Such a layout is refused before anything is made, and the end parameters
    // are asked again.
    {
        const double w = dlg.m_nBerSideWidth < 1 ? e : dlg.m_nBerSideWidth;
        const double edge = dlg.m_nWingSideWidth < 1 ? e : dlg.m_nWingSideWidth;
        if (overTheBendLines(minPos, minLat, maxLat, !plan.empty(), oddmentAfter, w, edge) > 0.5) {
            datumLsOneSided = true;
            return refuse(kDatumLsOverBendLine);
        }
    }

    CJgEndLinkPara& link = LinkRecord(curJg, linkEnd);
    link.LsLine1().feature = dlg.m_nBerSideWidth;
    link.LsLine2().feature = dlg.m_nWingSideWidth;

    // The bolts.
    CLsPart* previous = nullptr;
    datumLs = nullptr;
    for (const PlannedBolt& planned : plan) {
        const LsPosItem& item = *planned.item;
        const int mode = planned.mode;
        const f3dPoint base = planned.base;
        CJgPart* cross = planned.cross;
        CLsPart* bolt = tower.Ls.Add(true);
        NoteNewBolt(bolt->handle);
        bolt->CopyProperty(temp);
        ParseLsGuiGeStr(item.size, bolt);
        bolt->throughThick = item.gripThick;
        MakeUpGripWithWashers(*bolt);
        bolt->rayNoWord = NumToBit(item.rayNo);
        bolt->SetWorkNorm(normal);
        bolt->SetBasePoint(base);
        CLsPosPara& pos = bolt->EditPosDesign();
        pos.datumJg1Handle = curJg->handle;
        pos.offsetWing = wing;
        pos.direction = linkEnd == 2 ? 1 : 0;
        pos.normOffset = item.depthOffset;
        if (mode == 0) {
            pos.posStyle = LS_POS_NODE;
            pos.datumNodeHandle = datumNode ? datumNode->handle : 0;
            pos.wingOffset = pos.gauge1 = static_cast<int>(item.wingPos);
            pos.lenOffset = static_cast<int>(item.lenPos - reduce);
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(curJg->handle);
            bolt->EditNormDesign().norm_wing = wing;
            bolt->EditNormDesign().direction = normal * legNorm < 0 ? 1 : 0;
        } else if (mode == 1) {
            pos.posStyle = LS_POS_JG_CROSS;
            pos.datumNodeHandle = datumNode ? datumNode->handle : 0;
            pos.datumJg2Handle = cross->handle;
            pos.gauge1 = static_cast<int>(planned.lenAsTyped);
            pos.gauge2 = static_cast<int>(planned.wingAsTyped);
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(curJg->handle);
            bolt->EditNormDesign().norm_wing = wing;
            bolt->EditNormDesign().direction = normal * legNorm < 0 ? 1 : 0;
        } else {
            pos.posStyle = LS_POS_LS_RELATIVE;
            pos.datumLsHandle = previous->handle;
            pos.wingOffset = static_cast<int>(planned.wingAsTyped);
            pos.lenOffset = static_cast<int>(planned.lenAsTyped);
            // Placed from the bolt before it, it stands in the same leg: its axis is that leg's
            // normal, as the others' is (it had no datum angle, which the data check reports).
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(curJg->handle);
            bolt->EditNormDesign().norm_wing = wing;
            bolt->EditNormDesign().direction = normal * legNorm < 0 ? 1 : 0;
        }
        plank->AppendLsRef(bolt->GetLsRef(kCounted), 1);
        const CLsRef ref = bolt->GetLsRef(kHoleOnly);
        AppendLsRefAtEnd(*curJg, linkEnd, ref);
        if (sonAcross)
            AppendLsRefAtEnd(*sonAcross, linkEnd, ref);
        if (cross)
            AppendLsRefAtEnd(*cross, GetJgLinkEnd(cross), ref);
        if (mode == 0 && std::fabs(item.lenPos) < 0.03)
            datumLs = bolt;
        previous = bolt;
    }
    if (jgEndDesign.autoCorrect)
        jgEndDesign.oddment = end - minPos;
    if (!endLinkJgList.empty() && !datumLs)
        throw "首螺栓位置没有在基点上，基点螺栓设计失败!";
    link.LsLine1().startPt = b0 + dir * minPos + v * minLat;
    link.LsLine1().endPt = b0 + dir * maxPos + v * minLat;
    link.LsLine2().startPt = b0 + dir * minPos + v * maxLat;
    link.LsLine2().endPt = b0 + dir * maxPos + v * maxLat;
    if (linkEnd == 0)
        curJg->SetStartOddment(jgEndDesign.oddment);
    else if (linkEnd == 2)
        curJg->SetEndOddment(jgEndDesign.oddment);
    return true;
}
