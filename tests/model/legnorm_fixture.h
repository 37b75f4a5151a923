// A tower with helpers to place nodes and angles for the datum-point and leg-normal tests.
#pragma once

#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace legnormtest {

inline constexpr double kTol = 1e-6;

#define EXPECT_POINT_NEAR(actual, ex, ey, ez)                                                                \
    do {                                                                                                     \
        const f3dPoint p_ = (actual);                                                                        \
        EXPECT_NEAR(p_.x, (ex), legnormtest::kTol);                                                          \
        EXPECT_NEAR(p_.y, (ey), legnormtest::kTol);                                                          \
        EXPECT_NEAR(p_.z, (ez), legnormtest::kTol);                                                          \
    } while (0)

// Every test gets its own tower (the current one) and a scripted UI that records the messages.
class TowerTest : public ::testing::Test {
protected:
    TowerTest()
    {
        CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    ~TowerTest() override { CTower::SetCurTower(nullptr); }

    CNode* Node(double x, double y, double z, uint32_t father = 0)
    {
        CNode* n = tower.Node.Add(true);
        n->pos.Set(x, y, z);
        n->fatherJgHandle = father;
        return n;
    }

    // An angle between two nodes, its ridge on them; the legs default to the X leg along
    // (end - start) x normX. The end nodes take the angle as their father unless they have one.
    CJgPart* Jg(CNode* a, CNode* b, const f3dPoint& normX, const f3dPoint& normY)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = normX;
        jg->normY = normY;
        for (CNode* n : { a, b }) {
            if (n->fatherJgHandle < kFirstHandle)
                n->fatherJgHandle = jg->handle;
        }
        return jg;
    }

    // A vertical angle from (0,0,0) to (0,0,1000): X leg along +x, Y leg along +y.
    CJgPart* VerticalJg()
    {
        return Jg(Node(0, 0, 0), Node(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    }

    CTower tower;
    CScriptedUI ui;
};

} // namespace legnormtest
