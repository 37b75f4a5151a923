// The common fixture of the solid tests: a tower, default settings and library, a scripted UI, and
// makers of angles and bolts.
#pragma once

#include "model/parts/angle/jgpart.h"
#include "model/library/library_tables.h"
#include "model/parts/bolt/lspart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace solidtest {

class SolidTest : public ::testing::Test {
protected:
    SolidTest()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        sys.ResetDisplayFilter();
        ResetLibraryTables();
    }
    ~SolidTest() override { sys.showAllHoles = 0; }

    // An angle 100 x 10 along the world z axis from (0, 0, 0) to (0, 0, length), X leg along +x,
    // Y leg along +y: its own system is the world system.
    CJgPart* MakeJg(double length = 1000, double w = 100, double t = 10)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->wingWide = w;
        jg->wingThick = t;
        jg->material = 'S';
        jg->startPos.Set(0, 0, 0);
        jg->endPos.Set(0, 0, length);
        jg->normX.Set(0, -1, 0);
        jg->normY.Set(-1, 0, 0);
        jg->isModified = 1;
        return jg;
    }

    CLsPart* MakeLs(const f3dPoint& base, const f3dPoint& norm, int d = 20, double L = 60)
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->diameter = d;
        ls->validLen = L;
        ls->basePos = base;
        ls->SetWorkNorm(norm);
        return ls;
    }

    CLsPart* AddHole(CJgPart* jg, const f3dPoint& base, const f3dPoint& norm, int d = 20)
    {
        CLsPart* ls = MakeLs(base, norm, d);
        jg->GetLsRefList()->Append(ls, 1);
        return ls;
    }

    CTower tower;
    CScriptedUI ui;
};

} // namespace solidtest
