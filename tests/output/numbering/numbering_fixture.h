// A tower made part by part for the numbering tests: angles between nodes at chosen places, plates at
// nodes, a scripted user interface and a report folder of the test's own.
#pragma once

#include "model/tower/tower.h"
#include "output/numbering/part_no.h"
#include "platform/scripted_ui.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace numberingtest {

class NumberingFixture : public ::testing::Test {
protected:
    NumberingFixture()
        : previous(CTower::SetCurTower(&tower))
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        ReservedPartNos().clear();
        context.reportFolder = vektest::Home() / "reports";
        context.select = [this](uint32_t h) { selected.push_back(h); };
    }
    ~NumberingFixture() override
    {
        ReservedPartNos().clear();
        CTower::SetCurTower(previous);
    }

    CNode* AddNode(double x, double y, double z, const char* layer = "SZ1", int seg = 1)
    {
        CNode* n = tower.Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer(layer);
        n->linkRec.segNo = seg;
        return n;
    }
    // A plain angle of segment seg from (x, 0, z0) up to (x, 0, z0 + length).
    CJgPart* AddJg(int seg, double length, double x = 0, double z0 = 0, const char* layer = "SZ1",
                   double width = 63)
    {
        CNode* a = AddNode(x, 0, z0, layer, seg);
        CNode* b = AddNode(x, 0, z0 + length, layer, seg);
        CJgPart* jg = tower.Jg.Add(true);
        jg->classFlags = JG_CLASS_PLAIN;
        jg->SetLayer(layer);
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->wingWide = width;
        jg->wingThick = 5;
        jg->segNo = seg;
        jg->material = 'S';
        return jg;
    }
    // A flat rectangular plate of segment seg at a node of its own (or none: datum node 0x19).
    CPlankPart* AddPlate(int seg, double width, double length, bool withNode = true)
    {
        CPlankPart* p = tower.Plank.Add(true);
        p->vertexList.append(0, 0, 0);
        p->vertexList.append(width, 0, 0);
        p->vertexList.append(width, length, 0);
        p->vertexList.append(0, length, 0);
        p->vertexList.ForEach([](f3dPoint& v) {
            v.feature = PLANK_FACE_BASE;
            return true;
        });
        p->segNo = seg;
        p->datumNodeHandle = withNode ? AddNode(0, 0, 0, "SPQ", seg)->handle : 0x19;
        return p;
    }

    // The text of a report written under the test's report folder.
    std::string Report(const char* name)
    {
        CString text;
        EXPECT_TRUE(ReadTextFile(context.reportFolder / name, text)) << name;
        return text.Str();
    }

    CTower tower;
    CTower* previous;
    CScriptedUI ui;
    CheckContext context;
    std::vector<uint32_t> selected;
};

} // namespace numberingtest
