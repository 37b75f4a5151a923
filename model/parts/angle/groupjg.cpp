// CGroupJgPart: sub-angle creation and the refresh of their data, ownership, leg normals and ridge lines.
#include "model/parts/angle/groupjg.h"

#include "geometry/algorithms/vector_math.h"
#include "model/tower/tower.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kNoHandle = 0x20;
constexpr int32_t kSonFlags = JG_CLASS_PLAIN | JG_CLASS_SON;
constexpr double kPi = 3.14159265358979323846;

} // namespace

CGroupJgPart::CGroupJgPart()
    : groupStyle(GROUP_JG_DIAGONAL)
    , jgSpace(12.0)
{
    classFlags = JG_CLASS_PLAIN | JG_CLASS_GROUP;
    for (uint32_t& h : sonJgHandle)
        h = 0;
    for (CJgPosPara* para : { &EditStartPosPara(), &EditEndPosPara() }) {
        para->offsetXStyle = 4;
        para->offsetYStyle = 4;
        para->offsetXDist = 0;
        para->offsetYDist = 0;
    }
}

CJgPart* CGroupJgPart::SonJg(int slot) const
{
    if (slot < 1 || slot > 4 || sonJgHandle[slot - 1] < kNoHandle)
        return nullptr;
    CTower* tower = CTower::GetCurTower();
    return tower ? tower->Jg.FromHandle(sonJgHandle[slot - 1]) : nullptr;
}

int CGroupJgPart::AppendSonJg()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return 0;
    const bool cross = groupStyle == GROUP_JG_CROSS;
    int created = 0;
    for (int slot = 1; slot <= 4; slot++) {
        const bool used = slot <= 2 || cross;
        if (used && sonJgHandle[slot - 1] < kNoHandle) {
            CJgPart* son = tower->Jg.Add(true);
            son->classFlags = kSonFlags;
            son->groupJgHandle = handle;
            // A new angle of the member is as long as the member: its ends' oddments. From then
            // on the designs set them, on the member (passed to its angles) or on one angle.
            son->startOddment = startOddment;
            son->endOddment = endOddment;
            sonJgHandle[slot - 1] = son->handle;
            created++;
        }
        CJgPart* son = SonJg(slot);
        if (!son)
            continue;
        if (used) {
            son->isVirtual = 0;
        } else {
            son->isVirtual = 1;
            son->classFlags = kSonFlags;
            son->groupJgHandle = handle;
        }
    }
    return created;
}

void CGroupJgPart::UpdateSonJgBasicInfo()
{
    for (int slot = 1; slot <= 4; slot++) {
        CJgPart* son = SonJg(slot);
        if (!son)
            break;
        son->material = material;
        son->cfgWord = cfgWord;
        son->showHoles = showHoles;
        son->useOwnGauge = useOwnGauge;
        son->rodAttrInt = rodAttrInt;
        son->rodAttrA = rodAttrA;
        son->rodAttrB = rodAttrB;
        son->rodAttrChar = rodAttrChar;
        son->startNode = startNode;
        son->endNode = endNode;
        son->startLink = startLink;
        son->endLink = endLink;
        son->SetWidth(wingWide);
        son->SetThick(wingThick);
        std::memcpy(son->layer, layer, sizeof layer);
        son->segNo = segNo;
        son->classFlags |= JG_CLASS_SON;
    }
}

void CGroupJgPart::UpdateSonJgPerm()
{
    for (int slot = 1; slot <= 4; slot++) {
        if (CJgPart* son = SonJg(slot)) {
            son->permission = permission;
            son->startPermission = startPermission;
            son->endPermission = endPermission;
        }
    }
}

void CGroupJgPart::UpdateSonJgWingNorm()
{
    const f3dPoint x = GetWingNormX();
    const f3dPoint y = GetWingNormY();
    const double angle = GetRadWingAngle();
    if (std::fabs(angle) < 1e-9 || std::fabs(angle - kPi) < 1e-9)
        return;
    struct Pair {
        f3dPoint x, y;
    };
    Pair pairs[4];
    int count = 0;
    switch (groupStyle) {
    case GROUP_JG_DIAGONAL:
        pairs[0] = { x, y };
        pairs[1] = { -x, -y };
        count = 2;
        break;
    case GROUP_JG_T:
        pairs[0] = { x, y };
        pairs[1] = { y, -x };
        count = 2;
        break;
    case GROUP_JG_CROSS:
        pairs[0] = { x, y };
        pairs[1] = { y, -x };
        pairs[2] = { -x, -y };
        pairs[3] = { -y, x };
        count = 4;
        break;
    default:
        return;
    }
    for (int i = 0; i < count; i++) {
        if (CJgPart* son = SonJg(i + 1)) {
            son->SetWingNormX(pairs[i].x, 1);
            son->SetWingNormY(pairs[i].y, 1);
        }
    }
}

void CGroupJgPart::UpdateSonJgPos()
{
    const double h = jgSpace / 2;
    const f3dPoint vx = GetWingVecX();
    const f3dPoint vy = GetWingVecY();
    // Offsets along (vx, vy) per slot; a T style moves along the Y leg only.
    struct Offset {
        double a, b;
    };
    Offset offsets[4];
    int count = 0;
    switch (groupStyle) {
    case GROUP_JG_DIAGONAL:
        offsets[0] = { h, h };
        offsets[1] = { -h, -h };
        count = 2;
        break;
    case GROUP_JG_T:
        offsets[0] = { 0, h };
        offsets[1] = { 0, -h };
        count = 2;
        break;
    case GROUP_JG_CROSS:
        offsets[0] = { h, h };
        offsets[1] = { h, -h };
        offsets[2] = { -h, -h };
        offsets[3] = { -h, h };
        count = 4;
        break;
    default:
        return;
    }
    const bool t = groupStyle == GROUP_JG_T;
    // The four angles of a cross stand half the gap off both of the member's leg planes, measured
    // square to them: on legs that are not square (a tower leg between faces of different slopes)
    // offsets along the legs put one pair of angles nearer a plane than the other, and the gaps on
    // either side of the ridge missed each other by 0.7 mm (no flat plate or filler fitted both).
    // Square legs give the same places either way.
    const bool cross = groupStyle == GROUP_JG_CROSS;
    const f3dPoint offY = GetWingNormY() * -1.0, offX = GetWingNormX() * -1.0;
    for (int i = 0; i < count; i++) {
        CJgPart* son = SonJg(i + 1);
        if (!son)
            continue;
        const Offset& o = offsets[i];
        auto place = [&](const f3dPoint& p) {
            return t ? p + vy * o.b : cross ? OffsetBy2Vec(p, offY, offX, o.a, o.b) : OffsetBy2Vec(p, vx, vy, o.a, o.b);
        };
        son->SetStartPos(place(startPos));
        son->SetEndPos(place(endPos));
        son->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        son->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
    }
}
