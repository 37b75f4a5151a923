// Test helpers for plate outline design: a tower, default settings, a scripted UI, plates and bolts.
#pragma once

#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace profiletest {

// Plates and bolts are built here in a tower of the fixture's own, and outlines are set and
// compared as plain numbers. A test makes a plate, gives it bolts or an outline, calls the design
// or measure under test and checks the result. The face a vertex belongs to travels in the feature
// of its point.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // The settings in sys are global, so a filter left by an earlier test would otherwise
        // carry over.
        sys.ResetDisplayFilter();
    }

    // A plate in the world frame (or the frame given), one face unless told.
    CPlankPart* MakePlate(int faces = 1)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->faceCount = faces;
        plate->ucs.axis_x.Set(1, 0, 0);
        plate->ucs.axis_y.Set(0, 1, 0);
        plate->ucs.axis_z.Set(0, 0, 1);
        plate->ucs.origin.Set(0, 0, 0);
        return plate;
    }

    CLsPart* AddBolt(
        CPlankPart* plate, const f3dPoint& base, int d = 20, const f3dPoint& norm = f3dPoint(0, 0, 1))
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->diameter = d;
        ls->basePos = base;
        ls->SetWorkNorm(norm);
        plate->lsRefList->Append(ls, 1);
        return ls;
    }

    // The outline as (x, y, face) triples.
    struct V {
        double x;
        double y;
        int face;
    };
    static std::vector<V> Outline(CPlankPart* plate)
    {
        std::vector<V> out;
        plate->vertexList.ForEach([&](f3dPoint& p) {
            out.push_back({ p.x, p.y, p.feature });
            return true;
        });
        return out;
    }
    static void ExpectOutline(CPlankPart* plate, std::initializer_list<V> expected, double tol = 1e-9)
    {
        const std::vector<V> got = Outline(plate);
        // This leaves the helper on a size mismatch, so got[i] below stays in range. The
        // comparison is by position: an outline that starts at another vertex fails.
        ASSERT_EQ(got.size(), expected.size());
        size_t i = 0;
        for (const V& e : expected) {
            EXPECT_NEAR(got[i].x, e.x, tol) << "vertex " << i;
            EXPECT_NEAR(got[i].y, e.y, tol) << "vertex " << i;
            EXPECT_EQ(got[i].face, e.face) << "vertex " << i;
            ++i;
        }
    }
    static void SetOutline(CPlankPart* plate, std::initializer_list<V> pts)
    {
        // The old vertices go first, so one plate can be given several outlines in turn.
        plate->vertexList.Empty();
        for (const V& v : pts)
            plate->vertexList.append(MakePlankVertex(v.x, v.y, 0, v.face, 0));
    }

    CTower tower;
    CScriptedUI ui;
};

} // namespace profiletest
