// A small tower of angles and nodes for the end position and oddment tests, with a scripted UI.
#pragma once

#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jgendtest {

inline f3dPoint P(double x, double y, double z)
{
    return f3dPoint(x, y, z);
}

inline void ExpectPoint(const f3dPoint& actual, const f3dPoint& expected, double tol = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

class JgEndTower : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLibraryTables();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    void TearDown() override { ResetLibraryTables(); }

    CNode* AddNode(const f3dPoint& pos, uint32_t father = 0)
    {
        CNode* node = tower.Node.Add(true);
        node->pos = pos;
        node->fatherJgHandle = father;
        return node;
    }

    // An angle with its ridge stored from a to b and the given leg normals; own gauges all 0 so
    // that a design of ridge style 0 and base style 0 puts the ridge on the node.
    CJgPart* AddJg(const f3dPoint& a, const f3dPoint& b, const f3dPoint& normX, const f3dPoint& normY,
        CNode* startNode = nullptr, CNode* endNode = nullptr)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startPos = a;
        jg->endPos = b;
        jg->normX = normX;
        jg->normY = normY;
        jg->startNode = startNode;
        jg->endNode = endNode;
        jg->useOwnGauge = 1;
        for (int i = 0; i < 4; ++i)
            jg->gaugeX[i] = jg->gaugeY[i] = 0;
        return jg;
    }

    // Makes the angle the father of its end nodes.
    static void OwnNodes(CJgPart* jg)
    {
        if (jg->startNode)
            jg->startNode->fatherJgHandle = jg->handle;
        if (jg->endNode)
            jg->endNode->fatherJgHandle = jg->handle;
    }

    // A horizontal angle D along x from (-1000, 0, 0) to (1000, 0, 0) between its own nodes: X leg
    // in z = 0 extending +y (normal -z), Y leg in y = 0 extending +z (normal -y); own gauges g 60
    // on the X leg and 70 on the Y leg; both ends designed onto their nodes with zero offsets.
    CJgPart* AddDatumD()
    {
        CNode* a = AddNode(P(-1000, 0, 0));
        CNode* b = AddNode(P(1000, 0, 0));
        CJgPart* d = AddJg(P(-1000, 0, 0), P(1000, 0, 0), P(0, 0, -1), P(0, -1, 0), a, b);
        OwnNodes(d);
        d->gaugeX[0] = 60;
        d->gaugeY[0] = 70;
        for (CJgPosPara* r : { &d->EditStartPosPara(), &d->EditEndPosPara() }) {
            r->offsetXStyle = 4;
            r->offsetYStyle = 4;
        }
        return d;
    }

    CTower tower;
    CScriptedUI ui;
};

} // namespace jgendtest
