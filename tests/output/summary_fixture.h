// A tower made part by part for the material summary and table tests: modules, angles between nodes,
// rectangular plates, bolts referenced by parts, and a bolt library of known rows.
#pragma once

#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "output/mat_summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace outputtest {

class SummaryFixture : public ::testing::Test {
protected:
    SummaryFixture() : previous(CTower::SetCurTower(&tower))
    {
        // Bolt rows: grade, diameter, length, grips, weights plain / spring washer / double nut.
        LsGuiGeTbl.rowCount = 0;
        AddLsRow(6.8, 20, 55, 31, 40, 0.20, 0.21, 0.30);
        AddLsRow(6.8, 20, 65, 41, 50, 0.25, 0.26, 0.35);
        AddLsRow(6.8, 20, 80, 56, 65, 0.30, 0.31, 0.40);
        AddLsRow(6.8, 16, 50, 26, 35, 0.12, 0.13, 0.18);
        AddLsRow(6.8, 30, 80, 40, 50, 0.90, 0.95, 1.20);
    }
    ~SummaryFixture() override
    {
        ResetLibraryTables();
        CTower::SetCurTower(previous);
    }

    static void AddLsRow(double grade, int d, int len, int gripMin, int gripMax, double w, double w2, double w3)
    {
        LsGuiGeRow& row = LsGuiGeTbl.rows[LsGuiGeTbl.rowCount++];
        row = LsGuiGeRow{};
        row.grade = grade;
        row.diameter = d;
        std::snprintf(row.name, sizeof(row.name), "%.1fM%dX%d", grade, d, len);
        row.validLen = len;
        row.gripMin = gripMin;
        row.gripMax = gripMax;
        row.weight = w;
        row.weight2 = w2;
        row.weight3 = w3;
    }

    // A second module of body number 2 (the first one, "呼高1", body 1, comes with the tower).
    CTowerModule* AddModule(int number, const char* name, int bodyNo)
    {
        CTowerModule* m = tower.Module.Add(true);
        m->number = number;
        std::strcpy(m->name, name);
        m->cfgWord = static_cast<uint32_t>(bodyNo);
        return m;
    }

    // A plain body angle of the given length along z between two new nodes.
    CJgPart* AddJg(const char* partNo, int seg, double width = 63, double thick = 5, double length = 2000,
                   uint32_t cfgWord = 1)
    {
        CNode* a = tower.Node.Add(true);
        CNode* b = tower.Node.Add(true);
        a->pos = f3dPoint(100, 100, 0);
        b->pos = f3dPoint(100, 100, length);
        a->SetLayer("SZ1");
        b->SetLayer("SZ1");
        a->cfgWord = b->cfgWord = cfgWord;
        CJgPart* jg = tower.Jg.Add(true);
        jg->classFlags = JG_CLASS_PLAIN;
        jg->SetLayer("SZ1");
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->wingWide = width;
        jg->wingThick = thick;
        jg->segNo = seg;
        jg->cfgWord = cfgWord;
        jg->material = 'S';
        jg->rootProcess = 3;
        jg->statMatCoef = 1;
        std::strcpy(jg->partNo, partNo);
        return jg;
    }

    // A flat rectangular plate of width x length, attached to nothing.
    CPlankPart* AddPlate(const char* partNo, double width, double length, int thick = 8)
    {
        CPlankPart* p = tower.Plank.Add(true);
        p->vertexList.append(0, 0, 0);
        p->vertexList.append(width, 0, 0);
        p->vertexList.append(width, length, 0);
        p->vertexList.append(0, length, 0);
        p->thick = thick;
        std::strcpy(p->partNo, partNo);
        return p;
    }

    CLsPart* AddBolt(int d, double len, const char* grade = "6.8")
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->diameter = d;
        ls->validLen = len;
        std::strcpy(ls->grade, grade);
        return ls;
    }
    // A counting reference of the part to the bolt.
    static void Ref(CJgPart* jg, CLsPart* ls) { jg->lsRefList->Append(ls, 1); }
    static void Ref(CPlankPart* p, CLsPart* ls) { p->lsRefList->Append(ls, 1); }

    // The built, unsorted summary.
    CMatSummary& Built(bool segSplit = false)
    {
        summary.Build(segSplit);
        return summary;
    }

    CTower tower;
    CTower* previous;
    CMatSummary summary { tower };
};

} // namespace outputtest
