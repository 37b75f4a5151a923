// The passes of the Roxa conversion: leg normals by layer code, collinear chains and end positions.
#include "import/roxa_convert_passes.h"

#include "import/import_report.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/tolerances.h"
#include "model/base/utilities.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/angle/placement.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kEps = 1e-9;
constexpr uint32_t kFirstValidHandle = 0x20;

char Letter(const CJgPart& jg, int i)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(jg.layer[i])));
}

uint32_t Partner(const CJgPart& jg, int type)
{
    return type == 1 ? jg.mirYHandle : type == 2 ? jg.mirXHandle : jg.mirZHandle;
}

// The angle with the handle, or null with the gap in the report.
CJgPart* FindAngle(CTower& tower, uint32_t h, const CJgPart& asking, const char* role, CImportReport& report)
{
    CJgPart* found = h >= kFirstValidHandle ? tower.Jg.FromHandle(h) : nullptr;
    if (!found)
        report.Add(FormatText("角钢0X%X的%s0X%X不存在,肢法线未设计", asking.handle, role, h));
    return found;
}

void SetRef(CJgNormPara& design, uint32_t ref, const f3dPoint& nearNorm)
{
    design.refJgHandle = ref;
    design.nearNorm = nearNorm;
    design.specified = 0;
    design.byOtherWing = 0;
}

void YByOtherLeg(CJgPart& jg)
{
    jg.EditNormYDesign().specified = 0;
    jg.EditNormYDesign().byOtherWing = 1;
}

// Main members by their quadrant letter: both legs referred to the mirror partners.
bool MainMemberNorms(CTower& tower, CJgPart& jg, char l3, CImportReport& report)
{
    struct Row {
        char letter;
        int xType;
        f3dPoint xNear;
        int yType;
        f3dPoint yNear;
    };
    static const Row rows[] = {
        {'1', 1, {0, 1, 0}, 2, {1, 0, 0}},
        {'2', 2, {-1, 0, 0}, 1, {0, 1, 0}},
        {'3', 2, {1, 0, 0}, 1, {0, -1, 0}},
        {'4', 1, {0, -1, 0}, 2, {-1, 0, 0}},
    };
    for (const Row& row : rows) {
        if (row.letter != l3)
            continue;
        if (!FindAngle(tower, Partner(jg, row.xType), jg, "对称角钢", report) ||
            !FindAngle(tower, Partner(jg, row.yType), jg, "对称角钢", report))
            return false;
        SetRef(jg.EditNormXDesign(), Partner(jg, row.xType), row.xNear);
        SetRef(jg.EditNormYDesign(), Partner(jg, row.yType), row.yNear);
        return true;
    }
    return true; // another letter leaves the records as they are
}

// Face members of the body and the legs ('Q', 'H', 'Z', 'Y').
bool FaceMemberNorms(CTower& tower, CJgPart& jg, char l3, const f3dPoint& s, const f3dPoint& e,
                     CImportReport& report)
{
    const double dx = s.x - e.x, dy = s.y - e.y, dz = s.z - e.z;
    if (std::fabs(dz) > kEps) {
        const bool front = l3 == 'Q' || l3 == 'H';
        const uint32_t ref = Partner(jg, front ? 1 : 2);
        if (!FindAngle(tower, ref, jg, "对称角钢", report))
            return false;
        f3dPoint nearNorm;
        switch (l3) {
        case 'Q': nearNorm = dx * dz > 0 ? f3dPoint(0, 1, 0) : f3dPoint(0, -1, 0); break;
        case 'H': nearNorm = dx * dz >= 0 ? f3dPoint(0, 1, 0) : f3dPoint(0, -1, 0); break;
        case 'Z': nearNorm = dy * dz > 0 ? f3dPoint(-1, 0, 0) : f3dPoint(1, 0, 0); break;
        default: nearNorm = dy * dz >= 0 ? f3dPoint(-1, 0, 0) : f3dPoint(1, 0, 0); break;
        }
        SetRef(jg.EditNormXDesign(), ref, nearNorm);
        YByOtherLeg(jg);
        return true;
    }
    // A level member is referred to the father angle of its start node; the other leg lies flat.
    const uint32_t father = jg.startNode->fatherJgHandle;
    if (!FindAngle(tower, father, jg, "始端父角钢", report))
        return false;
    f3dPoint n;
    bool yByFather = false;
    switch (l3) {
    case 'Q': n = f3dPoint(0, 1, 0); yByFather = dx > 0; break;
    case 'H': n = f3dPoint(0, -1, 0); yByFather = dx < 0; break;
    case 'Z': n = f3dPoint(-1, 0, 0); yByFather = dy > 0; break;
    default: n = f3dPoint(1, 0, 0); yByFather = dy < 0; break;
    }
    const f3dPoint down(0, 0, -1);
    if (yByFather) {
        SetRef(jg.EditNormYDesign(), father, n);
        jg.SetWingNormX(down, 1);
    } else {
        SetRef(jg.EditNormXDesign(), father, n);
        jg.SetWingNormY(down, 1);
    }
    return true;
}

// Members of other faces: a mirror partner whose segment meets this one, else the father angle
// of the start node, gives the plane of the X leg.
bool OtherMemberNorms(CTower& tower, CJgPart& jg, const f3dPoint& s, const f3dPoint& e, CImportReport& report)
{
    for (int type : {2, 1, 3}) {
        const uint32_t h = Partner(jg, type);
        if (h <= 32)
            continue;
        CJgPart* partner = tower.Jg.FromHandle(h);
        if (!partner || !partner->startNode || !partner->endNode)
            continue;
        f3dPoint meet;
        const int r = Int3dll(partner->startNode->pos, partner->endNode->pos, s, e, meet);
        if (r == 1 || r == 2) {
            SetRef(jg.EditNormXDesign(), h, (partner->startNode->pos - partner->endNode->pos) ^ (s - e));
            YByOtherLeg(jg);
            return true;
        }
    }
    const uint32_t fatherHandle = jg.startNode->fatherJgHandle;
    CJgPart* father = FindAngle(tower, fatherHandle, jg, "始端父角钢", report);
    if (!father || !father->startNode || !father->endNode)
        return false;
    SetRef(jg.EditNormXDesign(), fatherHandle, (father->startNode->pos - father->endNode->pos) ^ (s - e));
    YByOtherLeg(jg);
    return true;
}

void SetLineProjection(CJgPosPara& para, const CJgPart& fm, const CNode* f, const CJgPart& em, const CNode* e)
{
    para.ridgeStyle = JG_RIDGE_LINE_PROJ;
    para.lineStartJgHandle = fm.handle;
    para.lineStartJgEnd = fm.startNode == f ? 0 : 1;
    para.lineEndJgHandle = em.handle;
    para.lineEndJgEnd = em.startNode == e ? 0 : 1;
}

void SetEndOnFather(CTower& tower, CJgPart& jg, bool start, CImportReport& report)
{
    CNode* node = start ? jg.startNode : jg.endNode;
    CJgPosPara& para = start ? jg.EditStartPosPara() : jg.EditEndPosPara();
    const uint32_t g = node->fatherJgHandle;
    if (g == jg.handle || para.ridgeStyle == JG_RIDGE_LINE_PROJ || para.ridgeStyle == JG_RIDGE_LINE_FLAT)
        return;
    if (g < kFirstValidHandle)
        return; // a node without father angle: the end keeps its design
    CJgPart* father = tower.Jg.FromHandle(g);
    if (!father) {
        report.Add(FormatText("节点0X%X的父角钢0X%X不存在,角钢0X%X端头未定位", node->handle, g, jg.handle));
        return;
    }
    const f3dPoint xg = father->GetWingNormX(), yg = father->GetWingNormY();
    const f3dPoint xm = jg.GetWingNormX(), ym = jg.GetWingNormY();
    const double a = std::fabs(xg * xm), b = std::fabs(xg * ym), c = std::fabs(yg * xm), d = std::fabs(yg * ym);
    auto custom = [&](bool xLeg) {
        (xLeg ? para.offsetXStyle : para.offsetYStyle) = 4;
        (xLeg ? para.offsetXDist : para.offsetYDist) = 0;
    };
    if (IsMaxAbsValue(a, b, c, d)) {
        para.basePosStyle = 2;
        custom(true);
    } else if (IsMaxAbsValue(b, a, c, d)) {
        para.basePosStyle = 2;
        custom(false);
    } else if (IsMaxAbsValue(c, a, b, d)) {
        para.basePosStyle = 3;
        custom(true);
    } else if (IsMaxAbsValue(d, a, b, c)) {
        para.basePosStyle = 3;
        custom(false);
    } else {
        para.basePosStyle = 1;
        custom(true);
        custom(false);
    }
}

// The angles of the tower's list in list order, taken before a pass so that the pass walks them
// whatever the calls inside do to the list's cursor.
std::vector<CJgPart*> Angles(CTower& tower)
{
    std::vector<CJgPart*> out;
    out.reserve(tower.Jg.GetNodeNum());
    for (CJgPart& jg : tower.Jg)
        out.push_back(&jg);
    return out;
}

} // namespace

void DesignRoxaLegNorms(CTower& tower, CJgPart& jg, CImportReport& report)
{
    if (!jg.startNode || !jg.endNode)
        return;
    const char l1 = Letter(jg, 0), l2 = Letter(jg, 1), l3 = Letter(jg, 2);
    const f3dPoint s = jg.startNode->pos, e = jg.endNode->pos;
    if (l1 == 'T' && l2 == 'Z') {
        jg.placeStyle = 2;
        f3dPoint view(0, 1, 0);
        switch (l3) {
        case 'H': view = f3dPoint(0, -1, 0); break;
        case 'Y': view = f3dPoint(1, 0, 0); break;
        case 'Z': view = f3dPoint(-1, 0, 0); break;
        default: break;
        }
        CalJgWingNorm(&jg, view, 0, 0);
        return;
    }
    bool design = false;
    if (l2 == 'Z')
        design = MainMemberNorms(tower, jg, l3, report);
    else if (l1 == 'S' || l1 == 'L') {
        if (l3 == 'Q' || l3 == 'H' || l3 == 'Z' || l3 == 'Y')
            design = FaceMemberNorms(tower, jg, l3, s, e, report);
        else
            design = OtherMemberNorms(tower, jg, s, e, report);
    }
    if (!design)
        return;
    jg.DesignWingNormX();
    jg.DesignWingNormY();
}

namespace {

// An angle of the chain pass with its end points, in the tower's list order. The pass moves no
// node, so the points are read once for the whole pass.
struct ChainAngle {
    CJgPart* jg = nullptr;
    f3dPoint start, end;
    bool ends = false; // both nodes present
};

// The angles of the chain pass, with the start points of each run of kBlock angles in list order
// held in a ball, so that a scan passes over a whole run lying far off its line.
struct ChainPass {
    static constexpr size_t kBlock = 32;
    struct Block {
        f3dPoint centre;
        double radius = -1; // < 0: no angle of the run has both nodes
    };
    std::vector<ChainAngle> angles;
    std::vector<Block> blocks;
    double span = 0; // the diagonal of the box around every end point: no two are farther apart
};

ChainPass ChainAngles(CTower& tower)
{
    ChainPass pass;
    std::vector<ChainAngle>& out = pass.angles;
    out.reserve(tower.Jg.GetNodeNum());
    f3dPoint lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    auto grow = [&](const f3dPoint& p) {
        lo = f3dPoint(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = f3dPoint(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    };
    for (CJgPart& jg : tower.Jg) {
        ChainAngle& a = out.emplace_back();
        a.jg = &jg;
        a.ends = jg.startNode && jg.endNode;
        if (a.ends) {
            a.start = jg.startNode->pos;
            a.end = jg.endNode->pos;
            grow(a.start);
            grow(a.end);
        }
    }
    if (hi.x >= lo.x)
        pass.span = (hi - lo).mod();
    for (size_t first = 0; first < out.size(); first += ChainPass::kBlock) {
        const size_t last = std::min(out.size(), first + ChainPass::kBlock);
        ChainPass::Block& block = pass.blocks.emplace_back();
        f3dPoint blo(1e300, 1e300, 1e300), bhi(-1e300, -1e300, -1e300);
        for (size_t i = first; i < last; ++i) {
            if (!out[i].ends)
                continue;
            const f3dPoint& p = out[i].start;
            blo = f3dPoint(std::min(blo.x, p.x), std::min(blo.y, p.y), std::min(blo.z, p.z));
            bhi = f3dPoint(std::max(bhi.x, p.x), std::max(bhi.y, p.y), std::max(bhi.z, p.z));
        }
        if (bhi.x < blo.x)
            continue;
        block.centre = (blo + bhi) * 0.5;
        block.radius = (bhi - blo).mod() * 0.5 * (1 + 1e-9) + 1e-6;
    }
    return pass;
}

// False only where line.PtInLine(pt, kEps) answers 0: the point sees the line's ends at an angle
// clearly away from 0 and 180 degrees. Squares only, so the scan over the later angles passes most
// of them without the square roots of the exact test; the margin is far above rounding.
bool MaybeOnLine(const f3dLine& line, const f3dPoint& pt)
{
    const double ax = line.startPt.x - pt.x, ay = line.startPt.y - pt.y, az = line.startPt.z - pt.z;
    const double bx = line.endPt.x - pt.x, by = line.endPt.y - pt.y, bz = line.endPt.z - pt.z;
    const double a2 = ax * ax + ay * ay + az * az;
    const double b2 = bx * bx + by * by + bz * bz;
    constexpr double kNear = 4 * EPS * EPS; // an end this close counts as the point itself
    if (a2 <= kNear || b2 <= kNear)
        return true;
    const double c = ax * bx + ay * by + az * bz;
    // The exact test takes |cos| >= 1 - kEps; this passes on everything with |cos| >= 1 - 5e-9.
    return c * c >= (1 - 1e-8) * a2 * b2;
}

int OnLine(const f3dLine& line, const f3dPoint& pt)
{
    return MaybeOnLine(line, pt) ? line.PtInLine(pt, kEps) : 0;
}

// True where no start point in the block can pass MaybeOnLine, so none can join the chain. A point
// P passing it sees the ends S and E at an angle whose sine is at most 1e-4, and the triangle
// gives its distance from the line as |PS| |PE| sin / |SE| <= span^2 1e-4 / |SE|.
bool FarFromLine(const ChainPass::Block& block, const f3dLine& line, double span)
{
    if (block.radius < 0)
        return true;
    const f3dPoint d = line.endPt - line.startPt;
    const double length = d.mod();
    if (length < 1e-6)
        return false;
    const double reach = span * span * 1.1e-4 / length + 1e-3;
    const f3dPoint w = block.centre - line.startPt;
    const double dx = w.y * d.z - w.z * d.y, dy = w.z * d.x - w.x * d.z, dz = w.x * d.y - w.y * d.x;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz) / length;
    return distance - block.radius > reach;
}

void JoinChain(ChainPass& pass, size_t at)
{
    std::vector<ChainAngle>& angles = pass.angles;
    CJgPart& first = *angles[at].jg;
    first.reserved1 = 1; // the chain mark
    if (!angles[at].ends)
        return;
    CNode* f = first.startNode;
    CNode* e = first.endNode;
    CJgPart* fm = &first;
    CJgPart* em = &first;
    f3dLine line(f->pos, e->pos);
    const f3dPoint d = e->pos - f->pos;
    std::vector<CJgPart*> chain {&first};
    for (size_t i = at + 1; i < angles.size(); ++i) {
        if (i % ChainPass::kBlock == 0 && FarFromLine(pass.blocks[i / ChainPass::kBlock], line, pass.span)) {
            i += ChainPass::kBlock - 1;
            continue;
        }
        const ChainAngle& a = angles[i];
        if (!a.ends)
            continue;
        const int rs = OnLine(line, a.start);
        if (rs == 0)
            continue;
        const int re = OnLine(line, a.end);
        if (re == 0)
            continue;
        CJgPart& b = *a.jg;
        const f3dPoint bv = a.end - a.start;
        if (bv * d > 0) {
            if (rs == -2) {
                line.startPt = a.start;
                f = b.startNode;
                fm = &b;
            }
            if (re == -1) {
                line.endPt = a.end;
                e = b.endNode;
                em = &b;
            }
        } else {
            if (rs == -1) {
                line.endPt = a.start;
                e = b.startNode;
                em = &b;
            }
            if (re == -2) {
                line.startPt = a.end;
                f = b.endNode;
                fm = &b;
            }
        }
        chain.push_back(&b);
    }
    for (CJgPart* m : chain) {
        m->reserved1 = 1;
        const bool father = m->startNode->fatherJgHandle == m->handle || m->endNode->fatherJgHandle == m->handle;
        if (!father)
            continue;
        if (m->startNode != f && m->startNode != e)
            SetLineProjection(m->EditStartPosPara(), *fm, f, *em, e);
        if (m->endNode != f && m->endNode != e)
            SetLineProjection(m->EditEndPosPara(), *fm, f, *em, e);
    }
}

} // namespace

void JoinRoxaChain(CTower& tower, CJgPart& first)
{
    ChainPass pass = ChainAngles(tower);
    for (size_t i = 0; i < pass.angles.size(); ++i) {
        if (pass.angles[i].jg == &first) {
            JoinChain(pass, i);
            return;
        }
    }
    first.reserved1 = 1; // not in the tower's list: a chain of its own
}

void SetRoxaEndPositions(CTower& tower, CJgPart& jg, CImportReport& report)
{
    if (jg.startNode && jg.endNode) {
        SetEndOnFather(tower, jg, true, report);
        SetEndOnFather(tower, jg, false, report);
    }
    jg.CalPosition();
}

void RunRoxaPasses(CTower& tower, CImportReport& report)
{
    for (CJgPart* jg : Angles(tower))
        RunShowingErrors([&] { DesignRoxaLegNorms(tower, *jg, report); });
    ChainPass chainPass = ChainAngles(tower);
    for (size_t i = 0; i < chainPass.angles.size(); ++i) {
        if (chainPass.angles[i].jg->reserved1 == 0)
            RunShowingErrors([&] { JoinChain(chainPass, i); });
    }
    for (CJgPart* jg : Angles(tower))
        RunShowingErrors([&] { SetRoxaEndPositions(tower, *jg, report); });
}
