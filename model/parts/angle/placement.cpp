// Layer letters of members and mirror images, and the working leg of one angle against another.
#include "model/parts/angle/placement.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/mirror.h"
#include "model/parts/node/node.h"
#include "platform/exceptions.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

struct EndXY {
    double sx, sy, ex, ey;
};

EndXY EndsOf(const CJgPart* jg)
{
    if (!jg || !jg->startNode || !jg->endNode)
        throw CPtrException();
    return { jg->startNode->pos.x, jg->startNode->pos.y, jg->endNode->pos.x, jg->endNode->pos.y };
}

// The quadrant rules, exact against 0; 0 when none fits.
char QuadLetter(const EndXY& p)
{
    if (p.sx >= 0 && p.sy >= 0 && p.ex >= 0 && p.ey >= 0)
        return '1';
    if (p.sx <= 0 && p.sy >= 0 && p.ex <= 0 && p.ey >= 0)
        return '2';
    if (p.sx >= 0 && p.sy <= 0 && p.ex >= 0 && p.ey <= 0)
        return '3';
    if (p.sx <= 0 && p.sy <= 0 && p.ex <= 0 && p.ey <= 0)
        return '4';
    return 0;
}

f3dPoint Unit(f3dPoint v)
{
    const double len = std::sqrt(v * v);
    return len > 0 ? v / len : v;
}

} // namespace

int CalPtQuad(const f3dPoint& pt)
{
    if (pt.x >= 0 && pt.y >= 0)
        return 1;
    if (pt.x <= 0 && pt.y >= 0)
        return 2;
    if (pt.x >= 0 && pt.y <= 0)
        return 3;
    if (pt.x <= 0 && pt.y <= 0)
        return 4;
    return 0;
}

char CalRodQuadChar(CJgPart* jg)
{
    const EndXY p = EndsOf(jg);
    constexpr double eps = 1e-9;
    if (p.sx >= 0 && p.sy >= 0 && p.ex >= 0 && p.ey >= 0)
        return '1';
    if (p.sx <= eps && p.sy >= -eps && p.ex <= eps && p.ey >= -eps)
        return '2';
    if (p.sx >= -eps && p.sy <= eps && p.ex >= -eps && p.ey <= eps)
        return '3';
    if (p.sx <= eps && p.sy <= eps && p.ex <= eps && p.ey <= eps)
        return '4';
    return '1';
}

char CalRodPosChar(CJgPart* jg)
{
    const EndXY p = EndsOf(jg);
    if (p.sx == 0 && p.sy == 0 && p.ex == 0 && p.ey == 0)
        return 'T';
    if (*jg->GetLayerChar(1) == 'Z') {
        if (char q = QuadLetter(p))
            return q;
        if (p.sy > 0 && p.ey > 0)
            return 'Q';
        if (p.sy < 0 && p.ey < 0)
            return 'H';
        if (p.sx > 0 && p.ex > 0)
            return 'Z';
        if (p.sx < 0 && p.ex < 0)
            return 'Y';
        return 'Q';
    }
    if (p.sy >= 0 && p.ey >= 0 && p.sx * p.ex <= 0)
        return 'Q';
    if (p.sy <= 0 && p.ey <= 0 && p.sx * p.ex <= 0)
        return 'H';
    if (p.sx <= 0 && p.ex <= 0 && p.sy * p.ey <= 0)
        return 'Z';
    if (p.sx >= 0 && p.ex >= 0 && p.sy * p.ey <= 0)
        return 'Y';
    if (char q = QuadLetter(p))
        return q;
    return 'T';
}

void MirPartLayer(CPart* part, int mirType, char* dst)
{
    if (!dst)
        return;
    if (!part) {
        dst[0] = '\0';
        return;
    }
    const bool upper = part->partType == PART_TYPE_NODE || part->partType == PART_TYPE_ROD;
    const char* src = upper ? part->GetLayer() : part->layer;
    std::memcpy(dst, src, sizeof part->layer);
    dst[sizeof part->layer - 1] = '\0';
    if (mirType < 1 || mirType > 3)
        return;
    // Type 1 keeps the front and back, type 2 the left and right; a letter the table does not
    // swap stays as it is.
    // (A stored lower-case letter of a plate is no letter of the table either.)
    if (!std::islower(static_cast<unsigned char>(dst[2])))
        dst[2] = MirrorPosLetter(dst[2], mirType, mirType == 1, mirType == 2, dst[2]);
}

void CalWorkWingNorm(CJgPart* a, CJgPart* b, f3dPoint* out)
{
    if (!out)
        return;
    if (!a || !b)
        throw CPtrException();
    const f3dPoint da = Unit(a->GetEndPos() - a->GetStartPos());
    const f3dPoint db = Unit(b->GetEndPos() - b->GetStartPos());
    const f3dPoint ax = a->GetWingNormX();
    const f3dPoint ay = a->GetWingNormY();
    if (std::fabs(da * db) <= 0.97) {
        // Crossing members: the leg of a whose normal is most nearly parallel to one of b's.
        const f3dPoint bx = b->GetWingNormX();
        const f3dPoint by = b->GetWingNormY();
        const double px = std::fmax(std::fabs(ax * bx), std::fabs(ax * by));
        const double py = std::fmax(std::fabs(ay * bx), std::fabs(ay * by));
        *out = px > py ? ax : ay;
        return;
    }
    // Nearly parallel members: the leg facing the plane of both.
    const f3dPoint v = Unit(b->GetStartPos() - a->GetStartPos());
    const f3dPoint m = Unit(da ^ v);
    *out = std::fabs(m * ax) > std::fabs(m * ay) ? ax : ay;
}
