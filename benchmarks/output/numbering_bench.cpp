// Speed of the numbering command ("构件编号") on a tower of 5,000 angles, 1,000 plates and 20,000
// bolts, and on one twice as large: twice the tower should take about twice the time.
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/checks/check_report.h"
#include "output/numbering/part_no.h"
#include "platform/ui.h"

#include "lattice_tower.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

// Says yes to the run and no to saving its process file; shows nothing.
class NumberingUI : public QuietUI {
public:
    int MessageBox(const CString& text, const CString&, unsigned type) override
    {
        if ((type & MB_YESNO) == MB_YESNO)
            return text.Find("保存") >= 0 ? IDNO : IDYES;
        return IDOK;
    }
};

// The numbering command as the user runs it: its question, the segment check and the run over
// every segment.
void BM_CodePartNo(benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<LatticeTower>> towers;
    std::unique_ptr<LatticeTower>& made = towers[state.range(0)];
    if (!made)
        made = std::make_unique<LatticeTower>(int(state.range(0)));
    CTower& tower = *made->tower;
    CTower::SetCurTower(&tower);
    NumberingUI ui;
    CScopedUI scope(ui);
    for (int i = 0; i < 4; ++i)
        sys.partNoRule[i] = { 1, i, i };
    CheckContext context;
    context.reportFolder = std::filesystem::temp_directory_path();
    for (auto _ : state) {
        if (!OnCodePartNo(tower, sys, context)) {
            state.SkipWithError("the numbering did not run");
            break;
        }
    }
}
BENCHMARK(BM_CodePartNo)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

} // namespace
