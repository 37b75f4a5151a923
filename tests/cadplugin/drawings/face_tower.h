// A small tower worked out by hand for the face drawings: a front face of two vertical legs and a
// diagonal at y = -500 and its mirror at y = 500, heights 0 to 2000, in one module; and what the
// drawing database holds afterwards.
#pragma once

#include "plugin_fixture.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_ucs.h"

#include <cmath>
#include <cstring>

namespace facetest {

using namespace plugintest;

struct Drawn {
    std::string kind; // "LINE", "POINT", "CIRCLE", "TEXT"
    std::string layer;
    uint32_t tag = 0;
    f3dPoint a, b;
    std::string text;
};

inline std::vector<Drawn> DrawnEntities(cad::Database& db)
{
    std::vector<Drawn> out;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        Drawn d;
        d.layer = e.layer;
        d.tag = GetEntXrecHandle(e.handle);
        if (auto* l = dynamic_cast<const cad::Line*>(&e)) {
            d.kind = "LINE";
            d.a = FromCadPoint(l->start);
            d.b = FromCadPoint(l->end);
        } else if (auto* p = dynamic_cast<const cad::PointEntity*>(&e)) {
            d.kind = "POINT";
            d.a = FromCadPoint(p->position);
        } else if (auto* c = dynamic_cast<const cad::Circle*>(&e)) {
            d.kind = "CIRCLE";
            d.a = FromCadPoint(c->centre);
            d.b = f3dPoint(c->radius, 0, 0);
        } else if (auto* t = dynamic_cast<const cad::Text*>(&e)) {
            d.kind = "TEXT";
            d.a = FromCadPoint(t->position);
            d.text = t->text;
        } else
            d.kind = "OTHER";
        out.push_back(d);
    });
    return out;
}

inline std::vector<Drawn> OfKind(const std::vector<Drawn>& all, const std::string& kind)
{
    std::vector<Drawn> out;
    for (const Drawn& d : all)
        if (d.kind == kind)
            out.push_back(d);
    return out;
}

inline bool Near(const f3dPoint& a, const f3dPoint& b) { return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6; }

// A line from a to b, either way round.
inline bool IsLineBetween(const Drawn& d, f3dPoint a, f3dPoint b)
{
    return d.kind == "LINE" && ((Near(d.a, a) && Near(d.b, b)) || (Near(d.a, b) && Near(d.b, a)));
}

inline UCS_STRU MakeUcs(f3dPoint origin, f3dPoint x, f3dPoint y, f3dPoint z)
{
    UCS_STRU ucs;
    ucs.origin = origin;
    ucs.axis_x = x;
    ucs.axis_y = y;
    ucs.axis_z = z;
    return ucs;
}

struct FaceTower : ::testing::Test {
    FaceTower()
    {
        tower.Empty();
        CTowerModule* module = tower.Module.Add(true);
        module->number = 1;
        std::strcpy(module->name, "呼高1");
        tower.m_hActiveModule = module->handle;
        tower.m_nSegNum = 2;
        n1 = Node(-500, -500, 0);
        n2 = Node(500, -500, 0);
        n3 = Node(-500, -500, 2000);
        n4 = Node(500, -500, 2000);
        j1 = Angle(n1, n3, "SZQ", 1);
        j2 = Angle(n2, n4, "SZQ", 1);
        j3 = Angle(n1, n4, "SZQ", 2);
        // the back face, the front's mirror across y = 0
        n1b = Node(-500, 500, 0, "SZY");
        n3b = Node(-500, 500, 2000, "SZY");
        n1->mirXHandle = n1b->handle;
        n3->mirXHandle = n3b->handle;
        j1b = Angle(n1b, n3b, "SZY", 1);
    }
    ~FaceTower() override { tower.Empty(); }

    CNode* Node(double x, double y, double z, const char* layer = "SZQ", int32_t seg = 1)
    {
        CNode* node = tower.Node.Add(true);
        node->pos = f3dPoint(x, y, z);
        std::strcpy(node->layer, layer);
        node->linkRec.segNo = seg;
        return node;
    }
    // X leg in the face plane (normal -y), Y leg normal -x; own gauges 55 on both legs.
    CJgPart* Angle(CNode* a, CNode* b, const char* layer, int32_t seg)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->useOwnGauge = 1;
        jg->gaugeX[0] = jg->gaugeY[0] = 55;
        std::strcpy(jg->layer, layer);
        jg->segNo = seg;
        return jg;
    }

    PluginHost host;
    CTower& tower = PluginTower();
    CNode *n1, *n2, *n3, *n4, *n1b, *n3b;
    CJgPart *j1, *j2, *j3, *j1b;
};

} // namespace facetest
