// Shared fixtures of the design tests: a scripted view (queued picks, cancels, highlights, the view
// kind, the command lock), a design context over a tower of the test's own, the scripted UI, and
// small towers that can be checked by hand.
//
// The towers (z grows downwards, millimetres; the front face is the plane y = 0):
//   VerticalWithRays  a vertical angle V from (0,0,0) to (0,0,3000) with a middle node M at
//                     (0,0,1500) whose father angle is V, and two rays from M: R1 up to
//                     (1500,0,0) and R2 down to (1500,0,3000). Every angle has its X leg in the
//                     front face (X-leg normal (0,-1,0)), so the plate lies on X legs.
//   CrossingDiagonals two diagonals A (-1000,0,0)-(1000,0,2000) and B (1000,0,0)-(-1000,0,2000)
//                     crossing at node C (0,0,1000), attach type 4 on A and B, father A.
//   LegSquare         the four main angles of a straight leg square, corner i at (±1000,±1000)
//                     from z = 0 to z = 3000 with a middle node each (quadrants 1 to 4 counter-
//                     clockwise from (+,+)), and a ring of horizontal angles between the middle
//                     nodes (ring[i] from mid[i] to mid[i+1]: back, left, front, right): every
//                     node and angle has its mirror partners of types 1 to 3 by position.
// Design tests derive from DesignTest; the joints, feet and bolt designs use the same towers.
#pragma once

#include "design/design_context.h"
#include "model/library/library_tables.h"
#include "model/settings/syspara.h"
#include "tower_builder.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace designtest {

// The view of a design test: picks come from a queue (a handle, or nullopt for a cancel); a pick
// asked for with an empty queue is a test failure answered by a cancel.
class ScriptedDesignView : public IDesignView {
public:
    int32_t GetViewType() const override { return viewType; }
    f3dPoint GetViewAxisZ() const override { return viewAxisZ; }
    std::optional<uint32_t> PickLine(int32_t allowSelected, f3dLine* line) override
    {
        calls.push_back("PickLine" + std::to_string(allowSelected));
        std::optional<uint32_t> id = Next("PickLine");
        if (id && line)
            line->id = *id;
        return id;
    }
    std::optional<uint32_t> PickPoint(int32_t allowSelected) override
    {
        calls.push_back("PickPoint" + std::to_string(allowSelected));
        return Next("PickPoint");
    }
    void SetEntitySelected(uint32_t id, int32_t state) override
    {
        calls.push_back("Select" + std::to_string(id) + ":" + std::to_string(state));
        if (state)
            selected.push_back(id);
        else
            std::erase(selected, id);
    }
    void ClearSelection() override
    {
        calls.push_back("ClearSelection");
        selected.clear();
    }
    bool BeginFuncCommand() override
    {
        if (locked)
            return false;
        locked = true;
        ++locks;
        return true;
    }
    void EndFuncCommand() override { locked = false; }
    void SetDocModified() override { ++modified; }

    // Queues picks: a part's handle, or a cancel.
    ScriptedDesignView& Pick(uint32_t handle)
    {
        picks.push_back(handle);
        return *this;
    }
    ScriptedDesignView& Cancel()
    {
        picks.push_back(std::nullopt);
        return *this;
    }
    bool IsSelected(uint32_t id) const { return std::find(selected.begin(), selected.end(), id) != selected.end(); }

    int32_t viewType = 1;
    f3dPoint viewAxisZ { 0, -1, 0 };
    std::deque<std::optional<uint32_t>> picks;
    std::vector<std::string> calls;
    std::vector<uint32_t> selected;
    bool locked = false;
    int locks = 0;
    int modified = 0;

private:
    std::optional<uint32_t> Next(const char* what)
    {
        if (picks.empty()) {
            ADD_FAILURE() << what << " with no pick queued";
            return std::nullopt;
        }
        std::optional<uint32_t> id = picks.front();
        picks.pop_front();
        return id;
    }
};

// The angles and nodes of the small towers, by name.
struct VerticalWithRays {
    CNode* top;
    CNode* mid;
    CNode* bottom;
    CNode* rayTop; // far end of R1
    CNode* rayBottom; // far end of R2
    CJgPart* vertical;
    CJgPart* ray1;
    CJgPart* ray2;
};

struct CrossingDiagonals {
    CNode* cross;
    CJgPart* a;
    CJgPart* b;
};

struct LegSquare {
    CNode* top[4];
    CNode* mid[4];
    CNode* bottom[4];
    CJgPart* leg[4];
    CJgPart* ring[4]; // ring[i] from mid[i] to mid[(i + 1) % 4]
    CJgPart* front; // ring[2]: y = -1000, quadrants 3 to 4
    CJgPart* side; // ring[3]: x = 1000, quadrants 4 to 1
};

class DesignTest : public ::testing::Test {
protected:
    DesignTest()
        : previous(CTower::SetCurTower(&tower))
        , ctx(tower, view)
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        ResetLibraryTables();
        savedSettings = sys;
        sys.huoQuGap = 5;
        sys.vertexGap = 5;
        sys.jgGap = 10;
        sys.minPlankEdgeAngle = 80;
        sys.footNailHoleRange = 60;
    }
    ~DesignTest() override
    {
        sys = savedSettings;
        CTower::SetCurTower(previous);
    }

    CNode* Node(double x, double y, double z, const char* layer = "SPQ")
    {
        return vektest::AddNode(tower, x, y, z, layer);
    }
    CJgPart* Jg(CNode* s, CNode* e, double width, double thick, f3dPoint normX, const char* layer = "SXQ")
    {
        return vektest::AddAngle(tower, s, e, width, thick, normX, layer);
    }

    VerticalWithRays MakeVerticalWithRays(double mainThick = 10, double rayThick = 8)
    {
        VerticalWithRays t {};
        const f3dPoint front(0, -1, 0);
        t.top = Node(0, 0, 0);
        t.bottom = Node(0, 0, 3000);
        t.mid = Node(0, 0, 1500);
        t.rayTop = Node(1500, 0, 0);
        t.rayBottom = Node(1500, 0, 3000);
        t.vertical = Jg(t.top, t.bottom, 100, mainThick, front, "SZQ");
        t.mid->fatherJgHandle = t.vertical->handle;
        t.top->fatherJgHandle = t.vertical->handle;
        t.bottom->fatherJgHandle = t.vertical->handle;
        t.ray1 = Jg(t.mid, t.rayTop, 63, rayThick, front);
        t.ray2 = Jg(t.mid, t.rayBottom, 63, rayThick, front);
        return t;
    }

    CrossingDiagonals MakeCrossingDiagonals()
    {
        CrossingDiagonals t {};
        const f3dPoint front(0, -1, 0);
        CNode* a0 = Node(-1000, 0, 0);
        CNode* a1 = Node(1000, 0, 2000);
        CNode* b0 = Node(1000, 0, 0);
        CNode* b1 = Node(-1000, 0, 2000);
        t.a = Jg(a0, a1, 75, 6, front);
        t.b = Jg(b0, b1, 75, 6, front);
        t.cross = Node(0, 0, 1000);
        t.cross->attachType = NODE_ATTACH_CROSS;
        t.cross->attachJg[0] = t.a->handle;
        t.cross->attachJg[1] = t.b->handle;
        t.cross->fatherJgHandle = t.a->handle;
        return t;
    }

    LegSquare MakeLegSquare()
    {
        LegSquare t {};
        const double sx[4] = { 1, -1, -1, 1 };
        const double sy[4] = { 1, 1, -1, -1 };
        const char* layers[4] = { "LZ1", "LZ2", "LZ3", "LZ4" };
        for (int i = 0; i < 4; ++i) {
            t.top[i] = Node(1000 * sx[i], 1000 * sy[i], 0, layers[i]);
            t.mid[i] = Node(1000 * sx[i], 1000 * sy[i], 1500, layers[i]);
            t.bottom[i] = Node(1000 * sx[i], 1000 * sy[i], 3000, layers[i]);
            // X leg on the front or back face, Y leg on the side face.
            t.leg[i] = Jg(t.top[i], t.bottom[i], 125, 10, f3dPoint(0, sy[i], 0), layers[i]);
            for (CNode* n : { t.top[i], t.mid[i], t.bottom[i] })
                n->fatherJgHandle = t.leg[i]->handle;
        }
        const char* ringLayers[4] = { "SHH", "SHZ", "SHQ", "SHY" };
        for (int i = 0; i < 4; ++i)
            t.ring[i] = Jg(t.mid[i], t.mid[(i + 1) % 4], 63, 6, f3dPoint(0, 0, -1), ringLayers[i]);
        t.front = t.ring[2];
        t.side = t.ring[3];
        return t;
    }

    // The square's Y legs all looking out of their side faces, so that each leg is the mirror and
    // the turned image of the others (the legs all run down, so the cross product of MakeLegSquare
    // turns the Y legs of quadrants 2 and 4 into the tower). For copies of plates.
    static void LegsLookOut(LegSquare& t)
    {
        const double sx[4] = { 1, -1, -1, 1 };
        for (int i = 0; i < 4; ++i)
            t.leg[i]->SetWingNormY(f3dPoint(sx[i], 0, 0), 1);
    }

    // Every bolt of the tower is counted in the material of exactly one part that references it
    // (a reference with flag 1), an anchor bolt by none; returns the handles that break the rule.
    std::vector<uint32_t> BoltsNotCountedOnce()
    {
        std::vector<uint32_t> wrong;
        for (CLsPart& bolt : tower.Ls) {
            int counted = 0;
            auto count = [&](CLsRefList* refs) {
                if (refs)
                    for (CLsRef& ref : *refs)
                        counted += ref.pLs == &bolt && ref.rayNo == 1;
            };
            for (CPlankPart& plate : tower.Plank)
                count(plate.lsRefList);
            for (CJgPart& jg : tower.Jg)
                count(jg.lsRefList);
            if (counted != (bolt.footAnchor ? 0 : 1))
                wrong.push_back(bolt.handle);
        }
        return wrong;
    }

    CScriptedUI ui;
    CTower tower;
    CTower* previous = nullptr;
    ScriptedDesignView view;
    CDesignContext ctx;
    CSysPara savedSettings;
};

} // namespace designtest
