// A joint design and a foot design, each in a tower of 5,000 angles, with every dialog answered by
// the scripted UI as a user who takes the offered values would, followed by the solid display's
// rebuild the user waits for: the solids of the new and changed parts made, the tower's solids
// compiled and one frame drawn at 1920 × 1080. The design is removed again (outside the timing)
// before the next one.
#include "benchmarks/design/solid_view.h"
#include "design/design_context.h"
#include "design/foot/foot_plank_cmd.h"
#include "design/joint/joint_cmd.h"
#include "design/joint/joint_designer.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "model/library/library_tables.h"
#include "model/settings/syspara.h"
#include "tests/common/tower_builder.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The main view of a design run without picks: the designs timed here pick nothing.
class QuietView : public IDesignView {
public:
    int32_t GetViewType() const override { return 1; }
    f3dPoint GetViewAxisZ() const override { return f3dPoint(0, -1, 0); }
    std::optional<uint32_t> PickLine(int32_t, f3dLine*) override { return std::nullopt; }
    std::optional<uint32_t> PickPoint(int32_t) override { return std::nullopt; }
    void SetEntitySelected(uint32_t, int32_t) override {}
    void ClearSelection() override {}
    bool BeginFuncCommand() override { return true; }
    void EndFuncCommand() override {}
    void SetDocModified() override {}
};

// A tower of 5,000 angles (z grows downwards, millimetres): a lattice of main angles, horizontals
// and diagonals in columns 2 m apart in the plane y = 0, with the sites the designs run at inside
// it: the lattice's first column is the joint's, two collinear main angles meeting at a node J at
// (0,0,1500) where a horizontal and a diagonal of the lattice start too; and a leg square (corners
// at (4000|6000, ±1000), z 0 to 3000) that the lattice's third and fourth columns pass through, for
// the foot at its corner of quadrant 1.
struct BenchTower {
    CScriptedUI ui;
    CTower tower;
    CTower* previous = nullptr;
    QuietView view;
    CDesignContext ctx {tower, view};
    CSysPara saved = sys;
    CNode* jointNode = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* lower = nullptr;
    CNode* footNode = nullptr;
    CJgPart* leg = nullptr;
    std::string failure;

    BenchTower()
        : previous(CTower::SetCurTower(&tower))
    {
        ui.SetFailureHandler([this](const std::string& m) {
            if (failure.empty())
                failure = m;
        });
        ResetLibraryTables();
        sys.huoQuGap = 5;
        sys.vertexGap = 5;
        sys.jgGap = 10;
        sys.minPlankEdgeAngle = 80;
        sys.footNailHoleRange = 60;
        CNode* top = Node(0, 0, 0);
        jointNode = Node(0, 0, 1500);
        CNode* bottom = Node(0, 0, 3000);
        upper = Jg(top, jointNode, 100, 10, f3dPoint(0, -1, 0), "SZQ");
        lower = Jg(jointNode, bottom, 100, 10, f3dPoint(0, -1, 0), "SZQ");
        jointNode->fatherJgHandle = lower->handle;
        MakeLegSquare();
        MakeLattice(5000 - tower.Jg.GetNodeNum(), top, jointNode, bottom);
    }
    ~BenchTower()
    {
        sys = saved;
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

    void MakeLegSquare()
    {
        const double sx[4] = {1, -1, -1, 1};
        const double sy[4] = {1, 1, -1, -1};
        const char* layers[4] = {"LZ1", "LZ2", "LZ3", "LZ4"};
        CNode* mid[4];
        for (int i = 0; i < 4; ++i) {
            CNode* top = Node(1000 * sx[i] + 5000, 1000 * sy[i], 0, layers[i]);
            mid[i] = Node(1000 * sx[i] + 5000, 1000 * sy[i], 1500, layers[i]);
            CNode* bottom = Node(1000 * sx[i] + 5000, 1000 * sy[i], 3000, layers[i]);
            CJgPart* main = Jg(top, bottom, 125, 10, f3dPoint(0, sy[i], 0), layers[i]);
            for (CNode* n : {top, mid[i], bottom})
                n->fatherJgHandle = main->handle;
            if (i == 0) {
                footNode = bottom;
                leg = main;
            }
        }
        const char* ringLayers[4] = {"SHH", "SHZ", "SHQ", "SHY"};
        for (int i = 0; i < 4; ++i)
            Jg(mid[i], mid[(i + 1) % 4], 63, 6, f3dPoint(0, 0, -1), ringLayers[i]);
    }

    // Columns of 20 levels 1.5 m apart in the plane y = 0 from x = 0 on: a main angle up each
    // column's levels, a horizontal to the next column and a diagonal to its next level. The first
    // column's top three levels are the joint's nodes, and its angles between them the joint's.
    void MakeLattice(int angles, CNode* top, CNode* joint, CNode* bottom)
    {
        constexpr int kLevels = 20;
        const int columns = angles / (3 * kLevels - 4) + 2;
        std::vector<CNode*> nodes;
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < kLevels; ++l)
                nodes.push_back(c == 0 && l < 3 ? (l == 0 ? top : l == 1 ? joint : bottom)
                                                : Node(2000.0 * c, 0, 1500.0 * l));
        auto at = [&nodes](int c, int l) { return nodes[size_t(c * kLevels + l)]; };
        const f3dPoint front(0, -1, 0);
        int made = 0;
        for (int c = 0; c + 1 < columns && made < angles; ++c) {
            for (int l = c == 0 ? 2 : 0; l + 1 < kLevels && made < angles; ++l, ++made)
                at(c, l)->fatherJgHandle = Jg(at(c, l), at(c, l + 1), 125, 10, front, "SZQ")->handle;
            for (int l = 0; l < kLevels && made < angles; ++l, ++made)
                Jg(at(c, l), at(c + 1, l), 63, 6, front);
            for (int l = 0; l + 1 < kLevels && made < angles; ++l, ++made)
                Jg(at(c, l), at(c + 1, l + 1), 75, 6, front);
        }
    }
};

// One joint at J: four bolts a side in one row, joined by an outer wrap angle (form 0).
void BM_DesignJoint5000(benchmark::State& state)
{
    BenchTower t;
    BenchSolidView solid(t.tower);
    JointDesignDlg() = CDesJointDlg();
    JointGaugeDlg() = CJointGaugeDlg();
    JointOriginOffset() = 190;
    int bolts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 2; ++i) {
            t.ui.AnswerDialogAs<CDesJointBaseJgDlg>("CDesJointBaseJgDlg", IDOK, [](CDesJointBaseJgDlg& d) {
                d.m_nLsNum = 4;
                d.m_iLsRows = 0;
                d.m_sLsGuiGe = "20";
            });
        }
        t.ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) {
            d.m_iJointStyle = 0;
            d.m_iMirMsg = 0;
            d.jg[0].guiGe = d.jg[1].guiGe = "100X10";
        });
        t.ui.AnswerDialog("CJointGaugeDlg", IDOK);
        state.ResumeTiming();
        if (DesignJoint(t.ctx, t.jointNode, t.upper, t.lower) != 1) {
            state.SkipWithError(("the joint was not designed: " + std::string(t.ui.LastMessage().GetString()) +
                                 " " + t.failure).c_str());
            break;
        }
        if (!solid.Rebuild()) {
            state.SkipWithError("no OpenGL context");
            break;
        }
        state.PauseTiming();
        bolts = t.tower.Ls.GetNodeNum();
        DeleteJoint(t.ctx, t.jointNode);
        t.ui.ClearEvents();
        state.ResumeTiming();
    }
    state.counters["angles"] = t.tower.Jg.GetNodeNum();
    state.counters["bolts"] = bolts;
}
BENCHMARK(BM_DesignJoint5000)->Unit(benchmark::kMillisecond);

// One foot plate at the leg's bottom node with the offered values: base plate, anchor bolts,
// shoe plates, their bolts and ribs.
void BM_DesignFoot5000(benchmark::State& state)
{
    BenchTower t;
    BenchSolidView solid(t.tower);
    FootPlankStepDlg() = CFootPlankDlg();
    int bolts = 0, plates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.ui.AnswerDialogAs<CFootPlankParaDlg>("CFootPlankParaDlg", IDOK, [](CFootPlankParaDlg&) {});
        t.ui.AnswerDialog("CFootPlankDlg", IDOK);
        state.ResumeTiming();
        if (DesignFootPlankStep(t.ctx, t.footNode, t.leg) != 1) {
            state.SkipWithError(("the foot was not designed: " + std::string(t.ui.LastMessage().GetString()) + " " +
                                 t.failure).c_str());
            break;
        }
        if (!solid.Rebuild()) {
            state.SkipWithError("no OpenGL context");
            break;
        }
        state.PauseTiming();
        bolts = t.tower.Ls.GetNodeNum();
        plates = t.tower.Plank.GetNodeNum();
        DeleteFootPlankStep(t.ctx, t.footNode);
        t.ui.ClearEvents();
        state.ResumeTiming();
    }
    state.counters["angles"] = t.tower.Jg.GetNodeNum();
    state.counters["bolts"] = bolts;
    state.counters["plates"] = plates;
    FootPlankStepDlg().m_pFoot = nullptr;
}
BENCHMARK(BM_DesignFoot5000)->Unit(benchmark::kMillisecond);

} // namespace
