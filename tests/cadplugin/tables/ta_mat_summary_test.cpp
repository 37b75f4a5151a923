// The tower material summary on a small tower whose weights are worked out by hand, its table,
// its failures, and the command on the example tower with feet.
#include "worked_tower.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/tables/format_table.h"
#include "cadplugin/tables/ta_mat_summary.h"
#include "model/tower/part_size.h"
#include "platform/process.h"

using namespace plugintest;

namespace {

struct SummaryTower : ::testing::Test, TowerBuilder {
    SummaryTower()
    {
        PluginTower().Empty();
        EndNodes();
    }
    ~SummaryTower() override { PluginTower().Empty(); }

    // Two segments, modules 1 (body 1) and 2 (body 2). Weights (kg): L63X5 4.822/m, L63X4 3.907/m,
    // a 300 x 200 x 10 plate 4.71, M20X50 0.251, M16X45 0.1381, washer -3X20 (3 mm under M20) 0.01637.
    // A part weighs what the bills print for it (to 0.1 kg): 4.8, 7.8, 3.9 and 4.7.
    void BuildWorkedTower()
    {
        tower.m_nSegNum = 2;
        Module(1, "呼高1", 1);
        Module(2, "呼高2", 2);
        CJgPart* a1 = Angle("1", 63, 5, 1000);
        a1->cfgWord = 3; // both modules
        CJgPart* a2 = Angle("2", 63, 4, 2000, 2, 'H');
        a2->cfgWord = 1;
        CJgPart* a3 = Angle("3", 63, 4, 1000, 0, 'h'); // segment 0 counts as 1; lower-case h is Q345 too
        a3->cfgWord = 2;
        CJgPart* a4 = Angle("4", 63, 5, 1000, 5); // beyond the segments: by module only
        a4->cfgWord = 1;
        Angle("5", 90, 8, 1000)->isVirtual = 1;
        Angle("6", 90, 8, 1000)->classFlags |= JG_CLASS_HIDDEN;

        // A plate both a node and angle 1 name: one piece, in the modules of both paths.
        CPlankPart* plate = Plate("P", 10, 300, 200);
        n1->linkRec.plankHandle[0] = plate->handle;
        a1->MakeAttachPlankList().Append(plate->handle);
        plate->lsRefList->Append(Bolt("8.8", 16, 45), 1);

        a1->lsRefList->Append(Bolt("6.8", 20, 50, 3, 2), 1);
        a2->lsRefList->Append(Bolt("10.9", 20, 50), 1); // rows of its own grade
        CLsPart* nail = Bolt("6.8", 16, 45);
        nail->footNail = 1;
        a2->lsRefList->Append(nail, 1);
        a2->lsRefList->Append(Bolt("4.8", 24, 50), 0); // counted through another part

        Supplement("S", "-10X200", 1, 'S', 1, 2, 5.0)->cfgWord = 1;
    }
};

struct Weights {
    const char* size;
    double seg1, seg2, mod1, mod2;
};

void ExpectGroup(const CTaMatSummary& sum, int group, std::vector<Weights> want)
{
    ASSERT_EQ(sum.SizeCount(group), static_cast<int>(want.size())) << "group " << group;
    for (size_t i = 0; i < want.size(); ++i) {
        const CMatTally& t = sum.Tally(group, static_cast<int>(i));
        SCOPED_TRACE(testing::Message() << "group " << group << " " << want[i].size);
        EXPECT_STREQ(t.Size(), want[i].size);
        EXPECT_NEAR(t.GetSegWeight(0), want[i].seg1, 1e-9);
        EXPECT_NEAR(t.GetSegWeight(1), want[i].seg2, 1e-9);
        EXPECT_NEAR(t.GetModuleWeight(1), want[i].mod1, 1e-9);
        EXPECT_NEAR(t.GetModuleWeight(2), want[i].mod2, 1e-9);
    }
}

const char* CellText(const CFormatTable& table, int r, int k)
{
    const char* text = table.GetGridAt(r, k)->Content.GetString();
    return text ? text : "";
}

} // namespace

TEST_F(SummaryTower, TheWorkedTowerGivesItsWeightsBySegmentAndModule)
{
    BuildWorkedTower();
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    EXPECT_EQ(sum.SegCount(), 2);
    EXPECT_EQ(sum.ModuleNumbers(), (std::vector<int32_t> { 1, 2 }));
    ExpectGroup(sum, kQ345Angles, { { "L63X4", 3.9, 7.8, 7.8, 3.9 } });
    ExpectGroup(sum, kQ235Angles, { { "L63X5", 4.8, 0, 9.6, 4.8 } });
    ExpectGroup(sum, kQ345Plates, {});
    ExpectGroup(sum, kQ235Plates, { { "-10", 14.7, 0, 14.7, 4.7 } });
    ExpectGroup(sum, kQ235Others, {});
    ExpectGroup(sum, kBolts48, { { "M24X50", 0, 0, 0, 0 } });
    ExpectGroup(sum, kBolts68, { { "M20X50", 0.251, 0, 0.251, 0.251 } });
    ExpectGroup(sum, kBoltsOther, { { "M20X50", 0, 0.251, 0.251, 0 } });
    ExpectGroup(sum, kBolts88, { { "M16X45", 0.1381, 0, 0.1381, 0.1381 } });
    ExpectGroup(sum, kStepBolts, { { "M16X45", 0, 0.1381, 0.1381, 0 } });
    ExpectGroup(sum, kWashers, { { "-3X20", 0.03274, 0, 0.03274, 0.03274 } });
}

// The angles of a new tower body have no material letter until one is chosen: the model, and the
// material tables of Vek, count them as Q345; the summary put them among the Q235 angles.
TEST_F(SummaryTower, AnAngleWithoutMaterialIsAmongTheQ345Angles)
{
    tower.m_nSegNum = 1;
    Module(1, "呼高1", 1);
    Angle("1", 63, 5, 1000, 1, 0)->cfgWord = 1;
    Angle("2", 63, 4, 1000, 1, 'S')->cfgWord = 1;
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    ExpectGroup(sum, kQ345Angles, { { "L63X5", 4.8, 0, 4.8, 0 } });
    ExpectGroup(sum, kQ235Angles, { { "L63X4", 3.9, 0, 3.9, 0 } });
}

TEST_F(SummaryTower, TheTableHoldsTheHeaderGroupsSubtotalsAndTotal)
{
    BuildWorkedTower();
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    CFormatTable table;
    FillSummaryTable(sum, tower, table);
    // 9 sizes, subtotals of both angle grades, plates, 4.8, 6.8, 8.8 and 10.9 bolts, step bolts
    // and washers, title, two header rows and the total.
    ASSERT_EQ(table.GetRowsNum(), 22);
    ASSERT_EQ(table.GetColumnsNum(), 7);
    struct Cell {
        int r, k;
        const char* text;
    };
    const Cell cells[] = {
        { 0, 0, "材料汇总表" }, { 1, 0, "材料\\P名称" }, { 1, 1, "材质" }, { 1, 2, "规  格" }, { 1, 3, "段    别" },
        { 2, 3, "1" }, { 2, 4, "2" }, { 1, 5, "呼 称 高" }, { 2, 5, "呼高1" }, { 2, 6, "呼高2" },
        { 3, 0, "角\\P\\P\\P\\P\\P\\P钢" }, { 3, 1, "Q345" }, { 3, 2, "L63X4" }, { 3, 3, "3.9" }, { 3, 4, "7.8" }, { 3, 5, "7.8" },
        { 4, 2, "小  计" }, { 4, 4, "7.8" }, { 5, 1, "Q235" }, { 5, 2, "L63X5" }, { 5, 3, "4.8" }, { 5, 4, "" }, { 5, 5, "9.6" },
        { 5, 6, "4.8" }, { 6, 2, "小  计" }, { 6, 3, "4.8" }, { 6, 6, "4.8" },
        { 7, 0, "钢\\P板" }, { 7, 1, "Q235" }, { 7, 2, "-10" }, { 7, 3, "14.7" }, { 8, 2, "小  计" }, { 8, 1, "" },
        { 9, 0, "螺\\P\\P栓" }, { 9, 1, "4.8级" }, { 9, 2, "M24X50" }, { 9, 3, "" }, { 10, 2, "小  计" },
        { 11, 1, "6.8级" }, { 11, 2, "M20X50" }, { 11, 4, "" }, { 11, 5, "0.3" }, { 13, 1, "8.8级" }, { 13, 2, "M16X45" },
        { 15, 1, "10.9级" }, { 15, 2, "M20X50" }, { 15, 3, "" }, { 15, 4, "0.3" }, { 16, 2, "小  计" },
        { 17, 0, "脚\\P钉" }, { 17, 1, "4.8级或\\P6.8级" }, { 17, 4, "0.1" }, { 19, 0, "垫\\P圈" }, { 19, 1, "Q235" },
        { 19, 2, "-3X20" }, { 19, 3, "0.0" }, { 20, 2, "小  计" },
        { 21, 0, "合     计(kg)" }, { 21, 3, "23.8" }, { 21, 4, "8.2" }, { 21, 5, "32.9" }, { 21, 6, "13.8" },
    };
    for (const Cell& c : cells)
        EXPECT_STREQ(CellText(table, c.r, c.k), c.text) << c.r << "," << c.k;
    // Covered cells: the title row, the header spans, the labels down their groups.
    for (int k = 1; k < 7; ++k)
        EXPECT_TRUE(table.GetGridAt(0, k)->MergedLeft);
    EXPECT_TRUE(table.GetGridAt(2, 0)->MergedUp);
    EXPECT_TRUE(table.GetGridAt(1, 4)->MergedLeft);
    EXPECT_FALSE(table.GetGridAt(1, 5)->MergedLeft);
    EXPECT_TRUE(table.GetGridAt(1, 6)->MergedLeft);
    for (int r = 4; r <= 6; ++r)
        EXPECT_TRUE(table.GetGridAt(r, 0)->MergedUp) << r;
    EXPECT_FALSE(table.GetGridAt(7, 0)->MergedUp);
    EXPECT_TRUE(table.GetGridAt(4, 1)->MergedUp);
    EXPECT_FALSE(table.GetGridAt(5, 1)->MergedUp);
    EXPECT_TRUE(table.GetGridAt(8, 0)->MergedUp);
    EXPECT_FALSE(table.GetGridAt(8, 1)->MergedUp); // the plates' subtotal has no grade cell
    for (int r = 10; r <= 16; ++r)
        EXPECT_TRUE(table.GetGridAt(r, 0)->MergedUp) << r;
    EXPECT_FALSE(table.GetGridAt(15, 1)->MergedUp) << "the 10.9 bolts' own label";
    EXPECT_TRUE(table.GetGridAt(16, 1)->MergedUp);
    EXPECT_TRUE(table.GetGridAt(20, 1)->MergedUp);
    EXPECT_TRUE(table.GetGridAt(21, 1)->MergedLeft);
    EXPECT_TRUE(table.GetGridAt(21, 2)->MergedLeft);
    double h = 0;
    table.GetRowHigh(0, h);
    EXPECT_EQ(h, 16);
    table.GetRowHigh(21, h);
    EXPECT_EQ(h, 10);
    table.GetColumnWide(2, h);
    EXPECT_EQ(h, 20);
}

TEST_F(SummaryTower, WithoutSegmentsOrModulesNothingIsDrawn)
{
    BuildWorkedTower();
    tower.m_nSegNum = 0;
    PluginHost host;
    ASSERT_EQ(host.Run({ "SumTaMat" }), 0);
    EXPECT_TRUE(host.Printed("缺少分段及模型信息或其它意外导致统材失败！"));
    EXPECT_TRUE(host.Db().Entities().empty());
}

TEST_F(SummaryTower, AMissingBoltIsShownBeforeTheFailure)
{
    BuildWorkedTower();
    tower.Jg.GetFirst()->lsRefList->AppendEmpty();
    PluginHost host;
    ASSERT_EQ(host.Run({ "SumTaMat" }), 0);
    EXPECT_TRUE(host.Printed("指针遭遇失败"));
    EXPECT_TRUE(host.Printed("缺少分段及模型信息或其它意外导致统材失败！"));
    EXPECT_TRUE(host.Db().Entities().empty());
}

// Modules beyond the 32nd used to show no weights; every module counts now.
TEST_F(SummaryTower, EveryOneOfFortyModulesGetsItsWeights)
{
    tower.m_nSegNum = 1;
    for (int n = 1; n <= 40; ++n)
        Module(n, FormatText("呼高%d", n), 1);
    Angle("1", 63, 5, 1000);
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    ASSERT_EQ(sum.ModuleNumbers().size(), 40u);
    EXPECT_NEAR(sum.Tally(kQ235Angles, 0).GetModuleWeight(40), 4.8, 1e-9);
    EXPECT_EQ(sum.Tally(kQ235Angles, 0).GetModuleWeight(41), 0.0);
    CFormatTable table;
    FillSummaryTable(sum, tower, table);
    EXPECT_EQ(table.GetColumnsNum(), 44);
    EXPECT_STREQ(CellText(table, table.GetRowsNum() - 1, 43), "4.8");
}

TEST_F(SummaryTower, SizesSortByTheirNumbersAndASupplementaryPlateByItsThickness)
{
    tower.m_nSegNum = 1;
    Module(1, "呼高1", 1);
    Angle("1", 63, 5, 1000);
    Angle("2", 50, 4, 1000);
    Angle("3", 63, 4, 1000);
    Supplement("S", "-10X200", 1, 'H', 1, 1, 5.0);
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    ASSERT_EQ(sum.SizeCount(kQ235Angles), 3);
    EXPECT_STREQ(sum.Tally(kQ235Angles, 0).Size(), "L50X4");
    EXPECT_STREQ(sum.Tally(kQ235Angles, 1).Size(), "L63X4");
    EXPECT_STREQ(sum.Tally(kQ235Angles, 2).Size(), "L63X5");
    ASSERT_EQ(sum.SizeCount(kQ345Plates), 1);
    EXPECT_STREQ(sum.Tally(kQ345Plates, 0).Size(), "-10");
    EXPECT_NEAR(sum.Tally(kQ345Plates, 0).GetSegWeight(0), 5.0, 1e-9);
}

TEST_F(SummaryTower, TheCommandDrawsTheTableThatAnOutsideReaderReads)
{
    BuildWorkedTower();
    PluginHost host;
    ASSERT_EQ(host.Run({ "SumTaMat", "LocateStyle=0", "OK", "0,0" }), 0);
    const auto rows = TextRows(host.Db());
    ASSERT_FALSE(rows.empty()) << host.Transcript();
    EXPECT_EQ(rows.front(), (Row { "材料汇总表" }));
    EXPECT_EQ(rows.back(), (Row { "合     计(kg)", "23.8", "8.2", "32.9", "13.8" }));
    const auto path = vektest::Home() / "summary.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, path.string() }, true);
    ASSERT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    EXPECT_EQ(run.output.rfind("errors 0\n", 0), 0u) << run.output;
    for (const char* text : { "材料汇总表", "呼 称 高", "呼高2", "L63X5", "4.8级或\\P6.8级", "32.9" })
        EXPECT_NE(run.output.find(std::string("mtext ") + text + "\n"), std::string::npos) << text;
}

// The group label "角\\P\\P\\P\\P\\P\\P钢" stood seven lines tall in a group of a few rows and ran
// into the header and the plates' group. Every text of the summary stays inside its cell.
TEST_F(SummaryTower, TheGroupLabelsAndEveryTextStayInsideTheirCells)
{
    BuildWorkedTower();
    PluginHost host;
    ASSERT_EQ(host.Run({ "SumTaMat", "LocateStyle=0", "OK", "0,0" }), 0);
    const auto path = vektest::Home() / "summary-cells.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    EXPECT_EQ(TextsOutOfTheirCells(path), std::vector<std::string>());
    // The label keeps its characters, spread over the rows it spans.
    bool angles = false;
    for (const DrawnItem& t : OfKind(DrawingGeometry(path), "MTEXT"))
        angles |= t.text.rfind("角\\P", 0) == 0 && t.text.size() > 8 && t.text.substr(t.text.size() - 3) == "钢";
    EXPECT_TRUE(angles);
}

TEST(SumTaMatExample, TheTowerWithFeetSumsToTheWeightOfItsParts)
{
    PluginHost host;
    ImportVekFile(Example("tower-with-feet.vek"));
    PluginTower().m_nSegNum = 1; // the example is not divided into segments: all of it is segment 1
    CTaMatSummary sum(PluginTower());
    ASSERT_EQ(sum.Build(), 1);
    double segment = 0, module = 0;
    for (int g = 0; g < kMatGroupCount; ++g)
        for (int i = 0; i < sum.SizeCount(g); ++i) {
            segment += sum.Tally(g, i).GetSegWeight(0);
            module += sum.Tally(g, i).GetModuleWeight(1);
        }
    EXPECT_GT(sum.SizeCount(kQ235Angles) + sum.SizeCount(kQ345Angles), 0);
    // The feet's anchor bolts belong to the foundation: they made a bolt row without weights.
    for (int g = kBolts48; g <= kBolts88; ++g)
        for (int i = 0; i < sum.SizeCount(g); ++i)
            EXPECT_GT(sum.Tally(g, i).GetModuleWeight(1), 0) << sum.Tally(g, i).Size();
    EXPECT_GT(segment, 0);
    EXPECT_GT(module, 0);
    ASSERT_EQ(host.Run({ "SumTaMat", "OK", "0,0" }), 0);
    const auto rows = TextRows(host.Db());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().at(1), FormatText("%.1f", segment).Str());
}

// A pad plate under the bolts of a node plate hangs on no angle or plate of its own: the summary
// left it out of the steel (41.6 kg of -10 where the parts weigh 42.0). It is steel once however
// many of its bolts name it, and of its own segment, where the bills, the cards and the structure
// drawings take it (it was put in the segment its bolts were met in, 1 here, which the cards did
// not agree with).
TEST_F(SummaryTower, APadPlateUnderItsBoltsIsInTheSteelTotal)
{
    tower.m_nSegNum = 2;
    Module(1, "呼高1", 1);
    CPlankPart* plate = Plate("2", 10, 300, 200);
    plate->cfgWord = 1;
    n1->linkRec.plankHandle[0] = plate->handle;
    n1->cfgWord = 1;
    n1->linkRec.cfgWord = 1;
    PadUnder(plate, "5")->segNo = 2;
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    ExpectGroup(sum, kQ235Plates, { { "-10", 4.7, 0.4, 4.7 + 0.4, 0 } }); // 4.71 and 0.3925 as printed
}

// One letter, one grade, as every other document gives it: each letter on an angle of its own size
// and on a plate of its own thickness. G and g are Q390 with rows of their own (they were Q235), h
// Q345 (it was Q235); a letter that names no grade Q345, as in the program's tables. Bolts of
// grades other than 4.8, 5.8, 6.8 and 8.8 have rows of their own grade (they were filed under 6.8).
TEST_F(SummaryTower, EachGradeOfSteelAndOfBoltsHasItsOwnRows)
{
    tower.m_nSegNum = 1;
    Module(1, "呼高1", 1);
    const struct {
        char letter;
        double width;
        int angles, plates;
    } cases[] = {
        { 'S', 40, kQ235Angles, kQ235Plates }, { 's', 45, kQ235Angles, kQ235Plates },
        { 'H', 50, kQ345Angles, kQ345Plates }, { 'h', 56, kQ345Angles, kQ345Plates },
        { 'G', 63, kQ390Angles, kQ390Plates }, { 'g', 70, kQ390Angles, kQ390Plates },
        { 0, 75, kQ345Angles, kQ345Plates }, { 'X', 80, kQ345Angles, kQ345Plates },
    };
    int thick = 4;
    for (const auto& c : cases) {
        CJgPart* jg = Angle(FormatText("A%.0f", c.width).GetString(), c.width, 5, 1000, 1, c.letter);
        jg->cfgWord = 1;
        jg->MakeAttachPlankList().Append(Plate(FormatText("P%d", thick).GetString(), thick, 300, 200, c.letter)->handle);
        ++thick;
    }
    CJgPart* host = tower.Jg.GetFirst();
    for (const char* grade : { "10.9", "6.8", "4.6", "10.9" })
        host->lsRefList->Append(Bolt(grade, 20, 50), 1);
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    thick = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.letter));
        const std::string angle = SummaryAngleSize(c.width, 5).Str(), plate = FormatText("-%d", thick++).Str();
        bool found = false;
        for (int group : { kQ235Angles, kQ345Angles, kQ390Angles })
            for (int i = 0; i < sum.SizeCount(group); ++i)
                if (sum.Tally(group, i).Size() == angle) {
                    EXPECT_EQ(group, c.angles);
                    found = true;
                }
        for (int group : { kQ235Plates, kQ345Plates, kQ390Plates })
            for (int i = 0; i < sum.SizeCount(group); ++i)
                if (sum.Tally(group, i).Size() == plate) {
                    EXPECT_EQ(group, c.plates);
                    found = true;
                }
        EXPECT_TRUE(found);
    }
    ASSERT_EQ(sum.SizeCount(kBolts68), 1);
    EXPECT_NEAR(sum.Tally(kBolts68, 0).GetSegWeight(0), 0.251, 1e-9);
    ASSERT_EQ(sum.SizeCount(kBoltsOther), 2);
    EXPECT_EQ(sum.Tally(kBoltsOther, 0).Grade(), "10.9");
    EXPECT_NEAR(sum.Tally(kBoltsOther, 0).GetSegWeight(0), 2 * 0.251, 1e-9);
    EXPECT_EQ(sum.Tally(kBoltsOther, 1).Grade(), "4.6");

    // The table: a Q390 stretch among the angles and the plates, and a row label per bolt grade.
    CFormatTable table;
    FillSummaryTable(sum, tower, table);
    std::vector<std::pair<std::string, std::string>> labels; // column 1 label, size of its row
    for (int r = 3; r < table.GetRowsNum(); ++r)
        if (CellText(table, r, 1)[0])
            labels.emplace_back(CellText(table, r, 1), CellText(table, r, 2));
    const std::vector<std::pair<std::string, std::string>> want {
        { "Q390", "L63X5" }, { "Q345", "L50X5" }, { "Q235", "L40X5" }, { "Q390", "-8" }, { "Q345", "-6" }, { "Q235", "-4" },
        { "6.8级", "M20X50" }, { "10.9级", "M20X50" }, { "4.6级", "M20X50" },
    };
    EXPECT_EQ(labels, want);
}

// The counting factor ("统材系数") counts in the summary as in the part list and the program's
// tables: an angle of factor 2 and a plate of factor 3 weigh twice and three times their printed
// weight (the summary ignored the factor); their bolts count once. A double-nut bolt weighs what the
// bolt table weighs it (BoltPieceWeight), not a plain bolt's weight.
TEST_F(SummaryTower, TheCountingFactorCountsAndEachPartWeighsItsPrintedWeight)
{
    tower.m_nSegNum = 1;
    Module(1, "呼高1", 1);
    CJgPart* jg = Angle("1", 63, 5, 1000);
    jg->cfgWord = 1;
    jg->statMatCoef = 2;
    CPlankPart* plate = Plate("2", 10, 300, 200);
    plate->statMatCoef = 3;
    jg->MakeAttachPlankList().Append(plate->handle);
    plate->lsRefList->Append(Bolt("6.8", 20, 50), 1);
    CLsPart* doubleNut = Bolt("6.8", 20, 65);
    doubleNut->doubleNut = 1;
    jg->lsRefList->Append(doubleNut, 1);
    CTaMatSummary sum(tower);
    ASSERT_EQ(sum.Build(), 1);
    // 4.822 kg printed as 4.8, twice; 4.71 printed as 4.7, three times.
    ExpectGroup(sum, kQ235Angles, { { "L63X5", 9.6, 0, 9.6, 0 } });
    ExpectGroup(sum, kQ235Plates, { { "-10", 14.1, 0, 14.1, 0 } });
    const double nut = BoltPieceWeight(20, 65, true, false);
    ExpectGroup(sum, kBolts68, { { "M20X50", 0.251, 0, 0.251, 0 }, { "M20X65", nut, 0, nut, 0 } });
}
