// Whole-tower positioning of a tower of 100,000 nodes and angles (target: under 2 s).
#include "commands/model_commands.h"
#include "geometry/algorithms/vector_math.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The progress window's calls without a window.
class QuietUI : public CConsoleUI {
public:
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int MessageBox(const CString&, const CString&, unsigned) override
    {
        ++messages;
        return IDOK;
    }
    int messages = 0;
};

// The direction of an angle from its start node to its end node, of unit length.
f3dPoint Direction(const CJgPart& jg)
{
    f3dPoint d = jg.endNode->pos - jg.startNode->pos;
    normalize(d);
    return d;
}

// Leg normals as a lattice is drawn: the X leg in the plane of the angle and another angle from
// its start node that is not parallel to it, on the side of -y (the front face); the Y leg from
// the X leg. Every design then finds its plane, as in a sound model, and warns of nothing.
void DesignLegsByNeighbours(const std::vector<CJgPart*>& angles, int nodeCount)
{
    const int count = static_cast<int>(angles.size());
    for (int i = 0; i < count; ++i) {
        CJgPart* jg = angles[i];
        const int a = i % nodeCount;
        const f3dPoint d = Direction(*jg);
        for (int k = 0; k < 3; ++k) {
            const int other = k * nodeCount + a;
            if (other == i || other >= count)
                continue;
            if (std::fabs(Direction(*angles[other]) * d) < 0.9) {
                jg->EditNormXDesign().refJgHandle = angles[other]->handle;
                break;
            }
        }
        jg->EditNormXDesign().nearNorm = f3dPoint(0, -1, 0);
        jg->EditNormYDesign().byOtherWing = 1;
    }
}

// A lattice of columns: nodes stacked in columns of 20 levels (the node count a multiple of 20),
// three angles from each node: up the column, to the neighbour column's node one level up, and
// across to the neighbour column's node of the same level. A top node braces down to the
// neighbour column instead, to its node one level down and to its foot. The last column's
// neighbour is the first one, so that no node lacks one: the three angles of every node then
// run in three directions, and each finds a reference angle that is not parallel to it.
void BuildTower(CTower& tower, int nodeCount, int angleCount)
{
    constexpr int kLevels = 20;
    const int columns = nodeCount / kLevels;
    std::vector<CNode*> nodes;
    nodes.reserve(nodeCount);
    std::vector<CJgPart*> angles;
    angles.reserve(angleCount);
    for (int i = 0; i < nodeCount; ++i) {
        CNode* n = tower.Node.Add(true);
        const int column = i / kLevels, level = i % kLevels;
        n->pos = f3dPoint(1000.0 + 500.0 * (column % 50), 1000.0 + 500.0 * (column / 50), 1500.0 * level);
        n->SetLayer("SPQ");
    }
    for (CNode& n : tower.Node)
        nodes.push_back(&n);
    for (int i = 0; i < angleCount; ++i) {
        const int a = i % nodeCount;
        const int kind = (i / nodeCount) % 3;
        const int column = a / kLevels, level = a % kLevels;
        const int next = (column + 1) % columns;
        const bool top = level == kLevels - 1;
        int toColumn = next, toLevel = level;
        if (kind == 0) {
            toColumn = top ? next : column;
            toLevel = top ? level - 1 : level + 1;
        } else if (kind == 1) {
            toLevel = top ? 0 : level + 1;
        }
        const int b = toColumn * kLevels + toLevel;
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = nodes[a];
        jg->endNode = nodes[b];
        jg->SetStartPos(nodes[a]->pos);  // as a stored model holds them
        jg->SetEndPos(nodes[b]->pos);
        jg->SetLayer("SXQ");
        angles.push_back(jg);
    }
    DesignLegsByNeighbours(angles, nodeCount);
}

void BM_WholeTowerPos(benchmark::State& state)
{
    QuietUI ui;
    CScopedUI scoped(ui);
    CTower tower;
    CTower* previous = CTower::SetCurTower(&tower);
    BuildTower(tower, 25000, 75000);
    for (auto _ : state) {
        OnWholeTowerPos(tower);
        benchmark::DoNotOptimize(tower.Jg.GetFirst());
    }
    state.counters["messages"] = ui.messages;
    state.counters["objects"] = tower.Node.GetNodeNum() + tower.Jg.GetNodeNum();
    CTower::SetCurTower(previous);
}
BENCHMARK(BM_WholeTowerPos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
