// Building small towers by hand in the plug-in's model for the table tests (nodes, angles,
// plates, bolts and modules with just the fields the tables read), and reading drawn tables back.
#pragma once

#include "plugin_fixture.h"

#include "geometry/containers/pt_list.h"
#include "model/base/nopool.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace plugintest {

struct TowerBuilder {
    CTower& tower = PluginTower();
    CNode* n1 = nullptr;
    CNode* n2 = nullptr;

    CNode* Node(int32_t seg)
    {
        CNode* node = tower.Node.Add(true);
        node->linkRec.segNo = seg;
        return node;
    }
    // Two nodes of segment 1 that the angles run between.
    void EndNodes()
    {
        n1 = Node(1);
        n2 = Node(1);
    }
    CJgPart* Angle(const char* partNo, double wide, double thick, double length, int32_t seg = 1, char material = 'S')
    {
        CJgPart* jg = tower.Jg.Add(true);
        std::strcpy(jg->partNo, partNo);
        jg->segNo = seg;
        jg->wingWide = wide;
        jg->wingThick = thick;
        jg->material = material;
        jg->startNode = n1;
        jg->endNode = n2;
        jg->startPos = f3dPoint(0, 0, 0);
        jg->endPos = f3dPoint(0, 0, length);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        return jg;
    }
    CPlankPart* Plate(const char* partNo, int thick, double x, double y, char material = 'S')
    {
        CPlankPart* plate = tower.Plank.Add(true);
        std::strcpy(plate->partNo, partNo);
        plate->SetThick(thick);
        plate->segNo = 1;
        plate->material = material;
        for (const f3dPoint& p : { f3dPoint(0, 0, 0), f3dPoint(x, 0, 0), f3dPoint(x, y, 0), f3dPoint(0, y, 0) })
            plate->vertexList.append(p);
        return plate;
    }
    CLsPart* Bolt(const char* grade, int d, double length, int washerThick = 0, int washers = 0)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        std::strcpy(bolt->grade, grade);
        bolt->diameter = d;
        bolt->validLen = length;
        bolt->gasket.gasketType = 0;
        bolt->gasket.thick = static_cast<int16_t>(washerThick);
        bolt->gasket.count = static_cast<int16_t>(washers);
        return bolt;
    }
    CSupplementPart* Supplement(const char* partNo, const char* size, int kind, char material, int seg, int count, double weight)
    {
        CSupplementPart* s = tower.SupplementPart.Add(true);
        std::strcpy(s->sPartNo, partNo);
        std::strcpy(s->sizeText, size);
        s->part_kind = kind;
        s->cMaterial = material;
        s->iSeg = seg;
        s->count = count;
        s->piece_weight = weight;
        return s;
    }
    // A pad plate numbered partNo (50 x 100, 10 thick) under two M16 bolts of the plate, the first
    // bolt its master: an end-connected ray standing off the plate. With an angle, the bolts join
    // the angle to the plate.
    CPlankPart* PadUnder(CPlankPart* plate, const char* partNo, CJgPart* angle = nullptr)
    {
        CPlankPart* pad = Plate(partNo, 10, 50, 100);
        pad->plankStyle = PLANK_STYLE_PAD;
        for (int master : { 1, 0 }) {
            CLsPart* bolt = Bolt("4.8", 16, 55);
            bolt->gasket.gasketType = 1;
            bolt->gasket.padHandle = pad->handle;
            bolt->gasket.padMaster = master;
            plate->lsRefList->Append(bolt, 1);
            pad->lsRefList->Append(bolt, 0);
            if (angle)
                angle->lsRefList->Append(bolt, 1);
        }
        return pad;
    }
    // A calculation module of that number and body number, its number marked used.
    CTowerModule* Module(int32_t number, const char* name, uint32_t body)
    {
        CTowerModule* module = tower.Module.Add(true);
        module->number = number;
        std::strcpy(module->name, name);
        module->cfgWord = body;
        CNoPool* pool = tower.NoPool.FindPool(NO_POOL_MODULE);
        if (!pool)
            pool = tower.NoPool.AddPool(NO_POOL_MODULE, 1000);
        pool->SetNoState(number, 1);
        return module;
    }
};

// The drawn texts by rows (top down), each row's texts left to right.
inline std::vector<std::vector<std::string>> TextRows(cad::Database& db)
{
    std::map<double, std::map<double, std::string>, std::greater<double>> rows;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const cad::MText*>(&e)) {
            // Texts of one row share their middle, except top-left ones.
            const double y = std::round(t->location.y * 10) / 10;
            rows[y][t->location.x] = t->contents;
        }
    });
    std::vector<std::vector<std::string>> out;
    for (auto& [y, row] : rows) {
        out.emplace_back();
        for (auto& [x, text] : row)
            out.back().push_back(text);
    }
    return out;
}

using Row = std::vector<std::string>;

// The texts of a saved table that run out of their cells as the host paints them: a grid line
// crosses the text's box (by more than a touch), or the box reaches past the table's outline.
inline std::vector<std::string> TextsOutOfTheirCells(const std::filesystem::path& drawing)
{
    const auto drawn = DrawingGeometry(drawing);
    const auto lines = OfKind(drawn, "LINE");
    std::vector<std::string> out;
    constexpr double touch = 0.05;
    for (const DrawnItem& t : OfKind(drawn, "MTEXT")) {
        // The host paints each line as tall as its font's em (the height / 0.72), a little above
        // and below the box of the text's cap height that the reader gives.
        const double over = t.v[2] * (1 / 0.72 - 1) / 2;
        const double x0 = t.v[3] + touch, y0 = t.v[4] - over + touch, x1 = t.v[5] - touch, y1 = t.v[6] + over - touch;
        for (const DrawnItem& l : lines) {
            const double lx0 = std::min(l.v[0], l.v[2]), lx1 = std::max(l.v[0], l.v[2]);
            const double ly0 = std::min(l.v[1], l.v[3]), ly1 = std::max(l.v[1], l.v[3]);
            // The table's lines run along x or y.
            const bool crosses = ly0 == ly1 ? (ly0 > y0 && ly0 < y1 && lx0 < x1 && lx1 > x0)
                                            : (lx0 > x0 && lx0 < x1 && ly0 < y1 && ly1 > y0);
            if (crosses) {
                out.push_back(t.text);
                break;
            }
        }
    }
    return out;
}

} // namespace plugintest
