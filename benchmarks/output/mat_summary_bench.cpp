// Speed of the material summary, the text tables and the workbook of every sheet for a tower of 5,000
// angles, 1,000 plates and 20,000 bolts, and for ones twice and four times as large; together they
// should take well under a second at 5,000 angles, and twice the tower about twice the time.
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/mat_summary.h"
#include "output/text_tables.h"
#include "platform/file_dialog.h"
#include "platform/ui.h"
#include "platform/workbook.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>
#include <unistd.h>

namespace {

// Angles of 400 sizes with part numbers shared by four angles each, a plate on every fifth angle
// and four bolts through every angle.
struct BigTower {
    std::unique_ptr<CTower> tower = std::make_unique<CTower>();

    explicit BigTower(int angleCount)
    {
        CTower::SetCurTower(tower.get());
        const int diameters[] = { 16, 20, 24 };
        for (int i = 0; i < angleCount; ++i) {
            CNode* a = tower->Node.Add(true);
            CNode* b = tower->Node.Add(true);
            a->pos = f3dPoint(1000 + i, 1000, 0);
            b->pos = f3dPoint(1000 + i, 1000, 2000 + i % 300);
            CJgPart* jg = tower->Jg.Add(true);
            jg->classFlags = JG_CLASS_PLAIN;
            jg->startNode = a;
            jg->endNode = b;
            jg->startPos = a->pos;
            jg->endPos = b->pos;
            jg->normX = f3dPoint(0, -1, 0);
            jg->normY = f3dPoint(-1, 0, 0);
            jg->wingWide = 40 + 5 * (i % 20);
            jg->wingThick = 4 + i % 5;
            jg->segNo = 1 + i % 12;
            jg->material = i % 3 ? 'S' : 'H';
            jg->statMatCoef = 1;
            std::snprintf(jg->partNo, sizeof(jg->partNo), "%d-%d", jg->segNo, i / 4);
            for (int k = 0; k < 4; ++k) {
                CLsPart* ls = tower->Ls.Add(true);
                ls->diameter = diameters[(i + k) % 3];
                ls->validLen = 40 + 5 * ((i + k) % 12);
                ls->antiTheft = k == 3;
                jg->lsRefList->Append(ls, 1);
            }
            if (i % 5 == 0) {
                CPlankPart* p = tower->Plank.Add(true);
                const double w = 150 + i % 97;
                p->vertexList.append(0, 0, 0);
                p->vertexList.append(w, 0, 0);
                p->vertexList.append(w, 300, 0);
                p->vertexList.append(0, 300, 0);
                p->thick = 6 + i % 4 * 2;
                p->segNo = jg->segNo;
                std::snprintf(p->partNo, sizeof(p->partNo), "P%d", i);
                jg->AppendAttachPlankHandle(p->handle);
            }
        }
    }
};

// The tower of the benchmark's size (its argument, in angles), made once and current.
BigTower& Tower(const benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<BigTower>> towers;
    std::unique_ptr<BigTower>& big = towers[state.range(0)];
    if (!big)
        big = std::make_unique<BigTower>(int(state.range(0)));
    CTower::SetCurTower(big->tower.get());
    return *big;
}

void BM_MatSummary(benchmark::State& state)
{
    CTower& tower = *Tower(state).tower;
    for (auto _ : state) {
        CMatSummary summary(tower);
        summary.Build(false);
        summary.SortPartRows(0, false);
        summary.SortLsRows();
        benchmark::DoNotOptimize(summary.PartRows().size());
    }
}
BENCHMARK(BM_MatSummary)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

// The text material table (code page 936) and the XML material table as the commands write them:
// the summary built and sorted, the file chosen in the save dialog, the table formatted and written.
class SaveAsUI : public CConsoleUI {
public:
    explicit SaveAsUI(std::filesystem::path path) : m_path(std::move(path)) {}
    int MessageBox(const CString& text, const CString&, unsigned) override
    {
        messages.push_back(text);
        return IDOK;
    }
    int RunDialog(CDialogRecord& record) override
    {
        if (auto* file = dynamic_cast<CFileDialogRecord*>(&record))
            file->m_sFileName = CString(m_path.string());
        return IDOK;
    }
    std::vector<CString> messages;

private:
    std::filesystem::path m_path;
};

void BM_TextTables(benchmark::State& state)
{
    CTower& tower = *Tower(state).tower;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vek-bench-tables-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SaveAsUI textUi(folder / "part.clb"), xmlUi(folder / "part.xml");
    for (auto _ : state) {
        {
            CScopedUI scope(textUi);
            OnTextMatTable(tower);
        }
        {
            CScopedUI scope(xmlUi);
            OnXmlMatTable(tower);
        }
    }
    // The notes shown after the files are written (sizes the angle library lacks, weighed at 0 kg)
    // are counted; a table not written is a failure.
    std::error_code ec;
    if (std::filesystem::file_size(folder / "part.clb", ec) == 0 || std::filesystem::file_size(folder / "part.xml", ec) == 0)
        state.SkipWithError("the tables were not written");
    state.counters["notes"] = double(textUi.messages.size() + xmlUi.messages.size()) / double(state.iterations());
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_TextTables)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

// Every sheet recorded in memory, without the summary and the file.
void BM_WorkbookSheets(benchmark::State& state)
{
    CTower& tower = *Tower(state).tower;
    CMatSummary summary(tower);
    summary.Build(false);
    summary.SortPartRows(0, false);
    for (auto _ : state) {
        CWorkbook book(5);
        WriteExcelDataSheet(summary, book.Worksheet(1));
        WriteExcelTemplateTables(summary, book.Worksheet(2), 1, {});
        WriteExcelTemplateTables(summary, book.Worksheet(3), 0, {});
        WriteExcelLsTables(summary, book.Worksheet(4), 1);
        WriteExcelWeldSheet(tower, book.Worksheet(5));
        summary.SortPartRows(0, false);
        benchmark::DoNotOptimize(book.Worksheet(2).Cells().size());
    }
}
BENCHMARK(BM_WorkbookSheets)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

// The summary, every sheet of the workbook and the .xlsx file written.
void BM_SummaryAndWorkbook(benchmark::State& state)
{
    CTower& tower = *Tower(state).tower;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vek-bench-" + std::to_string(getpid()) + ".xlsx");
    for (auto _ : state) {
        CMatSummary summary(tower);
        summary.Build(false);
        summary.SortPartRows(0, false);
        CWorkbook book(5);
        WriteExcelDataSheet(summary, book.Worksheet(1));
        WriteExcelTemplateTables(summary, book.Worksheet(2), 1, {});
        WriteExcelTemplateTables(summary, book.Worksheet(3), 0, {});
        WriteExcelLsTables(summary, book.Worksheet(4), 1);
        WriteExcelWeldSheet(tower, book.Worksheet(5));
        if (!book.SaveAs(path))
            state.SkipWithError("the workbook was not written");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SummaryAndWorkbook)->Unit(benchmark::kMillisecond)->Arg(5000)->Arg(10000)->Arg(20000);

} // namespace
