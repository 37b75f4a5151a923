// A small structure drawing worked out by hand: in the plane z = 0 seen from +z at 1:10, a near
// angle A along x, a far angle B along y crossing it, and an angle C running along z that is drawn
// as its section at its start node; bolts on A and B. What the drawing database holds afterwards,
// by layer.
#pragma once

#include "face_tower.h"

#include "cadplugin/drawings/stru_ls_list.h"
#include "cadplugin/drawings/stru_map.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace strutest {

using namespace plugintest;
using facetest::Near;

// A segment of the drawing rounded to 1e-6, its ends in order, with its tag.
struct Seg {
    double x1, y1, x2, y2;
    uint32_t tag = 0;
    auto operator<=>(const Seg&) const = default;
};

inline double R6(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }

inline Seg MakeSeg(f3dPoint a, f3dPoint b, uint32_t tag = 0)
{
    if (std::make_pair(R6(b.x), R6(b.y)) < std::make_pair(R6(a.x), R6(a.y)))
        std::swap(a, b);
    return { R6(a.x), R6(a.y), R6(b.x), R6(b.y), tag };
}

// The lines of every layer as sets of segments.
inline std::map<std::string, std::multiset<Seg>> LinesByLayer(cad::Database& db)
{
    std::map<std::string, std::multiset<Seg>> out;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* l = dynamic_cast<const cad::Line*>(&e))
            out[e.layer].insert(MakeSeg(FromCadPoint(l->start), FromCadPoint(l->end), GetEntXrecHandle(e.handle)));
    });
    return out;
}

inline std::string Describe(const std::multiset<Seg>& segs)
{
    std::string text;
    for (const Seg& s : segs) {
        char line[160];
        std::snprintf(line, sizeof line, "(%g,%g)-(%g,%g) tag %X\n", s.x1, s.y1, s.x2, s.y2, s.tag);
        text += line;
    }
    return text;
}

template <class T>
std::vector<const T*> EntitiesOf(cad::Database& db)
{
    std::vector<const T*> out;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const T*>(&e))
            out.push_back(t);
    });
    return out;
}

// The support folder the build made (bolt symbols, frames), so that blocks can be inserted.
struct StruTower : ::testing::Test {
    StruTower()
    {
        tower.Empty();
        CTowerModule* module = tower.Module.Add(true);
        module->number = 1;
        tower.m_hActiveModule = module->handle;
        g_sysSetPara.DimSpecialJgZhunJu = 0;
        EmptyStruDrawingLists();
        // A: X leg faces the viewer (+z) and runs along -y; Y leg back along -z.
        a = Angle(f3dPoint(0, 0, 0), f3dPoint(1000, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, 1, 0), 40);
        a->startOddment = 20;
        a->endOddment = -10;
        // B: X leg faces away (-z) and runs along -x; Y leg towards the viewer.
        b = Angle(f3dPoint(500, -500, 0), f3dPoint(500, 500, 0), f3dPoint(0, 0, -1), f3dPoint(1, 0, 0), 50);
        // C: across the drawing, X leg along +x (normal -y), Y leg along +y (normal -x).
        node = tower.Node.Add(true);
        node->pos = f3dPoint(200, -300, 0);
        c = Angle(f3dPoint(200, -300, 0), f3dPoint(200, -300, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0), 40);
        c->startNode = node;
        DrawLegCode(*c) = int32_t(node->handle);
        // An end-on bolt and a side-on bolt on A; the side-on one through B too; an end-on
        // bolt of B whose reference asks for no washer mark.
        endOn = Bolt(f3dPoint(300, -40, 0), f3dPoint(0, 0, 1));
        sideOn = Bolt(f3dPoint(700, -40, 0), f3dPoint(0, 1, 0));
        plain = Bolt(f3dPoint(450, 300, 0), f3dPoint(0, 0, -1));
        a->lsRefList->Append(endOn, 1);
        a->lsRefList->Append(sideOn, 1);
        b->lsRefList->Append(sideOn, 1);
        b->lsRefList->Append(plain, 0);
        for (CJgPart* jg : { a, b, c })
            angles.Append(jg);
        nodes.Append(node);
        ucs.origin = f3dPoint();
        ucs.axis_x = f3dPoint(1, 0, 0);
        ucs.axis_y = f3dPoint(0, 1, 0);
        ucs.axis_z = f3dPoint(0, 0, 1);
    }
    ~StruTower() override { tower.Empty(); }

    // A plain angle of 100 x 10 with its own gauge g on both legs.
    CJgPart* Angle(f3dPoint start, f3dPoint end, f3dPoint normX, f3dPoint normY, int g)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startPos = start;
        jg->endPos = end;
        jg->normX = normX;
        jg->normY = normY;
        jg->useOwnGauge = 1;
        jg->gaugeX[0] = jg->gaugeY[0] = g;
        std::strcpy(jg->layer, "SZQ");
        jg->segNo = 1;
        return jg;
    }
    CLsPart* Bolt(f3dPoint base, f3dPoint norm)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetBasePoint(base);
        bolt->SetWorkNorm(norm);
        bolt->SetDiameter(20);
        bolt->SetLength(45);
        return bolt;
    }
    void Draw(double scale = 10, int face = 0)
    {
        g_entSelSet.Reset();
        DrawStruMap(angles, nodes, ucs, face, scale);
    }

    bool built = (WriteBuiltSupportTowerSys(), true);
    PluginHost host { false };
    CTower& tower = PluginTower();
    CJgPart *a, *b, *c;
    CNode* node;
    CLsPart *endOn, *sideOn, *plain;
    CHandleList<CJgPart*> angles;
    CHandleList<CNode*> nodes;
    UCS_STRU ucs;
};

} // namespace strutest
