// The undo step of a design on the benchmarks' lattice tower of 5,000, 10,000 and 20,000 angles (with
// its nodes, bolts and plates): the images of the tower taken before the design and the comparison
// after it, around a design that adds a plate and two bolts at one angle and moves the angle's end,
// as a connection design does at a node. The undo of the step is outside the timing.
#include "benchmarks/output/lattice_tower.h"
#include "model/document/vekdoc.h"
#include "model/tower/undo.h"
#include "model/tower/undo_design.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DesignUndoStep(benchmark::State& state)
{
    LatticeTower lattice(int(state.range(0)));
    CTower& tower = *lattice.tower;
    CJgPart* jg = &*tower.Jg.begin();
    CUndoBuffers buffers;
    bool recorded = true;
    for (auto _ : state) {
        {
            CDesignUndoStep step(tower, CVekDoc::kFileVersion, buffers);
            CPlankPart* plate = tower.Plank.Add(true);
            plate->thick = 10;
            for (const auto& v : { f3dPoint(0, 0, 0), f3dPoint(200, 0, 0), f3dPoint(200, 300, 0), f3dPoint(0, 300, 0) })
                plate->vertexList.append(v)->feature = PLANK_FACE_BASE;
            for (int k = 0; k < 2; ++k) {
                CLsPart* bolt = tower.Ls.Add(true);
                bolt->diameter = 20;
                bolt->validLen = 45;
                plate->lsRefList->Append(bolt, 1);
                jg->lsRefList->Append(bolt, 1);
            }
            jg->endPos.z += 10;
            step.Finish();
            recorded = recorded && step.Recorded();
        }
        state.PauseTiming();
        recorded = recorded && UndoLastStep(buffers) == UNDO_DESIGN;
        state.ResumeTiming();
    }
    if (!recorded)
        state.SkipWithError("the design was not recorded and undone");
    state.counters["objects"] = double(tower.Node.GetNodeNum() + tower.Jg.GetNodeNum() + tower.Ls.GetNodeNum()
                                       + tower.Plank.GetNodeNum());
}
BENCHMARK(BM_DesignUndoStep)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

} // namespace
