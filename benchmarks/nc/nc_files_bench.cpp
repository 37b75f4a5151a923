// NC data of a tower of 5,000 or 10,000 angles with 8 bolts each and a plate with 6 bolts for
// every fifth angle, every part selected: one angle NC file per angle through the sample driver,
// its directory file, and one drilling file per plate, written to disk as the commands do (target:
// under 2 s for both at 5,000 angles, and twice the angles taking about twice the time).
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "output/nc/nc_commands.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// Messages and the width dialog answered without a window.
class QuietUI : public CConsoleUI {
public:
    int MessageBox(const CString& text, const CString&, unsigned) override
    {
        last = text;
        return IDOK;
    }
    int RunDialog(CDialogRecord&) override { return IDOK; }
    CString last;
};

struct NcTower {
    CTower tower;
    std::vector<uint32_t> angles;
    std::vector<uint32_t> nodes;

    explicit NcTower(int angleCount)
    {
        char number[16];
        for (int i = 0; i < angleCount; ++i) {
            const double y = (i % 100) * 500.0, z = (i / 100) * 500.0;
            CJgPart* jg = tower.Jg.Add(true);
            jg->startPos = f3dPoint(0, y, z);
            jg->endPos = f3dPoint(3000, y, z);
            jg->normX = f3dPoint(0, 0, 1);
            jg->normY = f3dPoint(0, 1, 0);
            jg->wingWide = 63;
            jg->wingThick = 5;
            jg->classFlags = JG_CLASS_PLAIN;
            std::snprintf(number, sizeof number, "J%d", i + 1);
            std::strcpy(jg->partNo, number);
            for (int b = 0; b < 8; ++b) {
                CLsPart* bolt = tower.Ls.Add(true);
                bolt->SetDiameter(b % 2 ? 16 : 20);
                const bool yLeg = b >= 4;
                bolt->basePos = yLeg ? f3dPoint(100 + b * 300, y, z - 30) : f3dPoint(80 + b * 310, y - 25, z);
                bolt->workNorm = yLeg ? f3dPoint(0, 1, 0) : f3dPoint(0, 0, 1);
                jg->lsRefList->Append(bolt, 1);
            }
            angles.push_back(jg->handle);
        }
        for (int i = 0; i < angleCount / 5; ++i) {
            CNode* node = tower.Node.Add(true);
            CPlankPart* plate = tower.Plank.Add(true);
            std::snprintf(number, sizeof number, "P%d", i + 1);
            std::strcpy(plate->partNo, number);
            for (const f3dPoint& v : { f3dPoint(0, 0, 0), f3dPoint(400, 0, 0), f3dPoint(450, 150, 0),
                                       f3dPoint(300, 300, 0), f3dPoint(0, 250, 0) })
                plate->vertexList.append(v);
            for (int b = 0; b < 6; ++b) {
                CLsPart* bolt = tower.Ls.Add(true);
                bolt->SetDiameter(b < 3 ? 20 : 16);
                bolt->basePos = f3dPoint(60 + b * 50, 60 + (b % 2) * 80, 0);
                bolt->workNorm = f3dPoint(0, 0, 1);
                plate->lsRefList->Append(bolt, 1);
            }
            node->linkRec.plankHandle[0] = plate->handle;
            nodes.push_back(node->handle);
        }
    }
};

void BM_TowerNcFiles(benchmark::State& state)
{
    QuietUI ui;
    CScopedUI scoped(ui);
    NcTower model(int(state.range(0)));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vek-nc-bench-" + std::to_string(::getpid()));
    CNcSettings settings{ VEK_SAMPLE_DRIVER, FromPath(folder), "" };
    for (auto _ : state) {
        GenJgNcData(model.tower, model.angles, "Tower.vek", settings);
        GenPlankNcData(model.tower, model.nodes, "Tower.vek", settings);
        if (ui.last.Find("板NC数据已生成!") != 0)
            state.SkipWithError(ui.last.GetString());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_TowerNcFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(5000)->Arg(10000)->Arg(20000);

} // namespace
