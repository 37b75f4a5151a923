// Step bolts in the bolt documents: the example tower with feet, numbered, with bolts made step
// bolts on the bolt property page ("脚钉", "双帽"), and the bolt table (".lsb") and the workbook's
// fastener statistics ("紧固件统计表", read back with openpyxl) held against the model.
#include "documents_frame.h"

#include "app/props/props_vekview.h"
#include "dialogs/props/part_props.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>
#include <functional>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

using namespace frametest;
using namespace docframe;

namespace {

// Pieces by kind ("螺栓", "脚钉") and size ("M20X50") as the bolt table lists them.
using LsbCounts = std::map<std::pair<std::string, std::string>, int>;
// Pieces by section ("普通螺栓", "普通脚钉", ...) and size ("6.8M20X50") as the fastener statistics
// list them.
using SectionCounts = std::map<std::pair<std::string, std::string>, int>;

class StepBoltDocuments : public DocumentsFrame {
protected:
    void Start()
    {
        StartOn({ ExamplePath().string() });
        NumberAsOneSegment();
    }
    // The plain bolts of a size, in list order.
    std::vector<CLsPart*> Bolts(int diameter, double length)
    {
        std::vector<CLsPart*> out;
        for (CLsPart& bolt : tower->Ls)
            if (bolt.diameter == diameter && std::fabs(bolt.validLen - length) < 0.5 && !bolt.footNail && !bolt.doubleNut
                && !bolt.antiTheft && !bolt.nonStatHole)
                out.push_back(&bolt);
        return out;
    }
    // The bolt's property page, edited as given and closed with OK.
    void EditOnPropertyPage(CLsPart* bolt, std::function<void(CLsPropDlg&)> edit)
    {
        ui.AnswerDialogAs<CLsPropDlg>(CLsPropDlg::kDialogName, IDOK, std::move(edit));
        ShowPartPropertyInView(*view, bolt);
    }
    LsbCounts LsbFromMenu(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        WrittenFromMenu(33024, path);
        LsbCounts counts;
        // The table is written in code page 936.
        for (const std::vector<std::string>& row : CsvRows(Cp936ToUtf8(TextOfFile(path))))
            if (row.size() >= 6)
                counts[{ row[1], row[2] }] += std::atoi(row[5].c_str());
        return counts;
    }
    // The workbook's fastener statistics: each line's pieces under the section named in column A
    // above it (a section's name stands in its first line, merged down over the others).
    SectionCounts FastenerStatistics(const char* name)
    {
        const std::filesystem::path book = vektest::Home() / name;
        const vektest::XlsxBook workbook = BoltSheetWorkbook(book, 1);
        EXPECT_TRUE(workbook.read) << workbook.error;
        const vektest::XlsxSheet* sheet = workbook.Sheet("螺栓汇总表");
        SectionCounts counts;
        if (!sheet)
            return counts;
        std::string section;
        int last = 0;
        for (const auto& [at, cell] : sheet->cells)
            last = std::max(last, std::atoi(at.c_str() + at.find_first_of("0123456789")));
        for (int r = 1; r <= last; ++r) {
            auto value = [&](char col) {
                auto it = sheet->cells.find(std::string(1, col) + std::to_string(r));
                return it == sheet->cells.end() ? std::string() : it->second.value;
            };
            if (!value('A').empty())
                section = value('A');
            const std::string size = value('B'), pieces = value('D');
            if (std::regex_match(size, std::regex(R"([0-9.]*M[0-9]+X[0-9]+)")) && std::regex_match(pieces, std::regex("[0-9]+")))
                counts[{ section, size }] += std::atoi(pieces.c_str());
        }
        return counts;
    }
};

// Three M20X50 bolts made step bolts: their row's key had no step-bolt flag, so the bolt table and
// the workbook merged them into the plain bolts' row, and they took the kind of the first bolt met
// (met first, all the row's bolts were listed as step bolts). Now step bolts are rows of their own:
// three 脚钉 and the plain bolts three fewer, whether the first or the last bolts of the size are
// made step bolts.
class StepBoltsOfAPlainSize : public StepBoltDocuments, public ::testing::WithParamInterface<bool> {};

TEST_P(StepBoltsOfAPlainSize, AreRowsOfTheirOwn)
{
    Start();
    std::vector<CLsPart*> bolts = Bolts(20, 50);
    ASSERT_GT(bolts.size(), 6u);
    const int plain = LsbFromMenu("plain.lsb").at({ "螺栓", "M20X50" });
    EXPECT_EQ(FastenerStatistics("plain.xlsx").at({ "普通螺栓", "6.8M20X50" }), plain);
    if (!GetParam())
        std::reverse(bolts.begin(), bolts.end());
    for (int i = 0; i < 3; ++i)
        EditOnPropertyPage(bolts[size_t(i)], [](CLsPropDlg& d) { d.m_bFootNail = 1; });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bolts[size_t(i)]->footNail, 1);

    const LsbCounts lsb = LsbFromMenu("steps.lsb");
    EXPECT_EQ(lsb.at({ "螺栓", "M20X50" }), plain - 3);
    EXPECT_EQ(lsb.at({ "脚钉", "M20X50" }), 3);
    const SectionCounts book = FastenerStatistics("steps.xlsx");
    EXPECT_EQ(book.at({ "普通螺栓", "6.8M20X50" }), plain - 3);
    EXPECT_EQ(book.at({ "普通脚钉", "6.8M20X50" }), 3);
}

INSTANTIATE_TEST_SUITE_P(FirstOrLastBolts, StepBoltsOfAPlainSize, ::testing::Bool());

// Two M20X200 step bolts with double nuts: the fastener statistics listed them as double-nut bolts
// and again as plain step bolts, two pieces too many. Each is one piece, under 双帽螺栓; the
// statistics hold as many pieces as the bolt table. The bolt library has no weight for their
// double-nut form: SumTaMat left their weight blank without a word, and now says so, as the
// program's tables do.
TEST_F(StepBoltDocuments, ADoubleNutStepBoltIsCountedOnce)
{
    Start();
    const std::vector<CLsPart*> bolts = Bolts(20, 50);
    ASSERT_GE(bolts.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EditOnPropertyPage(bolts[size_t(i)], [](CLsPropDlg& d) {
            d.m_sGuiGe = "6.8M20X200";
            d.m_bFootNail = 1;
            d.m_bDoubleNut = 1;
        });
    const LsbCounts lsb = LsbFromMenu("double.lsb");
    const SectionCounts book = FastenerStatistics("double.xlsx");
    EXPECT_EQ(book.at({ "双帽螺栓", "6.8M20X200" }), 2);
    EXPECT_EQ(book.count({ "普通脚钉", "6.8M20X200" }), 0u);
    int lsbPieces = 0, bookPieces = 0;
    for (const auto& [key, n] : lsb)
        if (key.first != "垫圈")
            lsbPieces += n;
    for (const auto& [key, n] : book)
        if (key.first != "垫片")
            bookPieces += n;
    EXPECT_EQ(bookPieces, lsbPieces);

    const std::filesystem::path model = vektest::Home() / "double.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
    DrawnByPlugin(model, "double-sum", { "SumTaMat", "LocateStyle=0", "OK", "0,0" });
    EXPECT_NE(pluginOutput.find("螺栓库中没有以下螺栓的重量,材料汇总表中按0kg计"), std::string::npos) << pluginOutput;
    EXPECT_NE(pluginOutput.find("6.8M20X200双帽"), std::string::npos) << pluginOutput;
}

} // namespace

#endif
