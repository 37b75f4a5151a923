// Speed of the solid collision check and of part numbering for a tower of 5,000 angles, 1,000
// plates and 20,000 bolts.
#include "dialogs/tower/tower_dialogs.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/checks/model_checks.h"
#include "output/numbering/part_no.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Answers every dialog with OK and shows nothing.
class QuietUI : public IUserInterface {
public:
    int MessageBox(const CString&, const CString&, unsigned) override { return IDOK; }
    std::optional<CString> InputText(const CString&, const CString&) override { return std::nullopt; }
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int RunDialog(CDialogRecord&) override { return IDOK; }
    void ShowPrompt(const CString&) override {}
    void ClosePrompt() override {}
    void ShowTextReport(const std::filesystem::path&) override {}
};

// Columns of ten angles standing on one another in a lattice 600 mm apart (each pair meeting at a
// node is tested), four bolts on the X leg of each, a plate on the X leg of every fifth angle
// holding two of its bolts; segments of 100 angles.
struct BigTower {
    std::unique_ptr<CTower> tower = std::make_unique<CTower>();

    BigTower()
    {
        CTower::SetCurTower(tower.get());
        CNode* below = nullptr;
        for (int i = 0; i < 5000; ++i) {
            const double x = 600.0 * (i / 10 % 25);
            const double y = 600.0 * (i / 250);
            const double z = 2000.0 * (i % 10);
            CNode* a = i % 10 ? below : tower->Node.Add(true);
            CNode* b = tower->Node.Add(true);
            a->pos = f3dPoint(x, y, z);
            b->pos = f3dPoint(x, y, z + 2000);
            below = b;
            a->linkRec.segNo = b->linkRec.segNo = 1 + i / 100;
            a->SetLayer("SP1");
            b->SetLayer("SP1");
            CJgPart* jg = tower->Jg.Add(true);
            jg->classFlags = JG_CLASS_PLAIN;
            jg->SetLayer(i % 3 ? "SXQ" : "SZ1");
            jg->startNode = a;
            jg->endNode = b;
            jg->startPos = a->pos;
            jg->endPos = b->pos;
            jg->normX = f3dPoint(0, -1, 0);
            jg->normY = f3dPoint(-1, 0, 0);
            jg->wingThick = 5;
            jg->segNo = 1 + i / 100;
            jg->material = 'S';
            jg->wingWide = 63 + i % 3; // some columns of one size, some not
            CPlankPart* p = nullptr;
            if (i % 5 == 0) {
                p = tower->Plank.Add(true);
                p->ucs.axis_x = f3dPoint(1, 0, 0);
                p->ucs.axis_y = f3dPoint(0, 0, 1);
                p->ucs.axis_z = f3dPoint(0, -1, 0);
                p->ucs.origin = f3dPoint(x - 50, y - 5.0 - 8, z + 200);
                for (const auto& v : { f3dPoint(0, 0, 0), f3dPoint(200, 0, 0), f3dPoint(200, 300, 0), f3dPoint(0, 300, 0) })
                    p->vertexList.append(v)->feature = PLANK_FACE_BASE;
                p->thick = 8;
                p->segNo = jg->segNo;
                p->datumNodeHandle = a->handle;
            }
            for (int k = 0; k < 4; ++k) {
                CLsPart* ls = tower->Ls.Add(true);
                ls->diameter = 20;
                ls->validLen = 45;
                ls->basePos = f3dPoint(x + 35, y + 5, z + 250 + 450 * k);
                ls->workNorm = f3dPoint(0, -1, 0);
                jg->lsRefList->Append(ls, 1);
                if (p && k < 2)
                    p->lsRefList->Append(ls, 1);
            }
        }
    }
};

BigTower& Tower()
{
    static BigTower big;
    return big;
}

// The check as a user runs it on a model just opened: no part has a solid yet. Each repetition
// checks a tower of its own, built (and the one before destroyed) outside the timing.
void BM_SolidCollideCheck(benchmark::State& state)
{
    QuietUI ui;
    CScopedUI scope(ui);
    CheckContext context;
    context.reportFolder = std::filesystem::temp_directory_path();
    CSolidCollideDlg options;
    for (int32_t& on : options.m_bCheck)
        on = 1;
    CTower* previous = CTower::GetCurTower();
    std::unique_ptr<BigTower> fresh;
    int findings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh.reset();
        fresh = std::make_unique<BigTower>();
        state.ResumeTiming();
        findings = OnSolidCollideCheck(*fresh->tower, context, options);
    }
    state.counters["findings"] = findings;
    fresh.reset();
    CTower::SetCurTower(previous);
}
BENCHMARK(BM_SolidCollideCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PartNumbering(benchmark::State& state)
{
    CTower& tower = *Tower().tower;
    QuietUI ui;
    CScopedUI scope(ui);
    for (int i = 0; i < 4; ++i)
        sys.partNoRule[i] = { 1, i, i };
    for (auto _ : state) {
        PART_NO_RUN run = CodePartNo(tower, sys.partNoRule, false, 50);
        benchmark::DoNotOptimize(run.records.size());
    }
}
BENCHMARK(BM_PartNumbering)->Unit(benchmark::kMillisecond);

} // namespace
