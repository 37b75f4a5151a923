// Shared set-up of the main view's tests: the Qt application, a document, a small tower, the settings
// and the user interface, and the real display server registered in the test's configuration root.
#pragma once

#include "qt_app.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"
#include "platform/document.h"
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <QApplication>

#include <QCoreApplication>
#include <cmath>

#include <gtest/gtest.h>

namespace viewtest {

using vektest::EnsureQtApp;

class TestDoc : public CDocument {
public:
    void Serialize(CArchive&) override { }
};

// Registers the display server library built next to the test program under "DrawSolid".
inline void RegisterPlexa()
{
    ASSERT_EQ(
        RegisterComponentClass({ CLSID_DrawSolid, kDrawSolidProgId, GetProgramFolder() / "libplexa.so" }),
        S_OK);
}

// The real display server, with colours the pixel tests tell apart: black background, cyan
// nodes, white angle lines, green angle solids.
inline void RegisterPlexaWithTestColours()
{
    RegisterPlexa();
    sys.partColor[kColorBackground] = 0x000000;
    sys.partColor[kColorNode] = 0x00FFFF;
    sys.partColor[kColorJgLine] = 0xFFFFFF;
    sys.partColor[kColorJg] = 0x00FF00;
}

// A tower made current for the test, the settings record and the show-all switch restored after it,
// and a scripted user interface that fails the test on any unexpected question.
class G2Fixture : public ::testing::Test {
protected:
    G2Fixture()
    {
        EnsureQtApp();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        previousTower = CTower::SetCurTower(&tower);
        savedSys = sys;
        sys.ResetDisplayFilter();
        SetShowAllParts(false);
    }
    ~G2Fixture() override
    {
        sys = savedSys;
        SetShowAllParts(false);
        CTower::SetCurTower(previousTower);
    }

    CNode* AddNode(double x, double y, double z)
    {
        CNode* n = tower.Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer("SZQ"); // a body member of the front face: every standard view filter passes it
        return n;
    }
    // A plain angle between two nodes with a sound ridge line and leg normals.
    CJgPart* AddJg(CNode* a, CNode* b)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->SetLayer("SZQ");
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        f3dPoint axis = b->pos - a->pos;
        axis.normalize();
        // Any two normals perpendicular to the axis and to each other.
        f3dPoint helper = std::abs(axis.z) < 0.9 ? f3dPoint(0, 0, 1) : f3dPoint(1, 0, 0);
        f3dPoint nx = f3dPoint(axis.y * helper.z - axis.z * helper.y, axis.z * helper.x - axis.x * helper.z,
            axis.x * helper.y - axis.y * helper.x);
        nx.normalize();
        // The hand of rolled angles: Y-leg normal = X-leg normal x axis.
        f3dPoint ny = f3dPoint(
            nx.y * axis.z - nx.z * axis.y, nx.z * axis.x - nx.x * axis.z, nx.x * axis.y - nx.y * axis.x);
        ny.normalize();
        jg->normX = nx;
        jg->normY = ny;
        jg->SetModified();
        return jg;
    }

    CScriptedUI ui;
    CTower tower;
    CTower* previousTower = nullptr;
    CSysPara savedSys;
    TestDoc doc;
};

} // namespace viewtest
