// The segment bills of material on a small tower whose rows are worked out by hand, the two
// tables drawn from them, both commands on the example tower with feet, and a pad plate held in
// one segment by the bills and the cards alike.
#include "worked_tower.h"
#include "example_model.h"

#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/tables/segment_bom.h"
#include "model/tower/part_size.h"
#include "cadhost/sdk/cad_dxf.h"
#include "platform/process.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>

using namespace plugintest;

namespace {

// A leg of one segment bolted to a foot of the next: its angles and the pad plate under the bolts.
struct LegOnFoot {
    CJgPart* leg;
    CJgPart* footAngle;
    CPlankPart* pad;
};

struct BomTower : ::testing::Test, TowerBuilder {
    BomTower()
    {
        PluginTower().Empty();
        EndNodes();
    }
    ~BomTower() override { PluginTower().Empty(); }
    LegOnFoot BuildLegOnFoot();

    // The tower of the worked rows below (segment 1), with an angle of segment 2 left out.
    void BuildWorkedTower()
    {
        CJgPart* a1 = Angle("1", 63, 5, 1000);
        CJgPart* a12 = Angle("12a", 63, 4, 2000);
        a12->statMatCoef = 2;
        a12->cutWingSide[0] = 1;
        a12->rootProcess = 12;
        a12->normY = f3dPoint(-std::cos(5 * M_PI / 180), -std::sin(5 * M_PI / 180), 0); // legs open to 95 degrees
        Angle("12A", 63, 4, 2000); // of 12a's size: one part, letter case aside
        Angle("9", 63, 5, 1000, 2);
        CPlankPart* p2 = Plate("2", 10, 300, 200);
        p2->statMatCoef = 2;
        p2->faceCount = 2;
        a1->MakeAttachPlankList().Append(p2->handle);

        CLsPart* b1 = Bolt("6.8", 20, 50, 3, 1);
        a1->lsRefList->Append(b1, 1);
        a12->lsRefList->Append(b1, 0); // counted through angle 1
        a1->lsRefList->Append(Bolt("4.8", 16, 45), 1);
        CLsPart* nail = Bolt("6.8", 16, 45);
        nail->footNail = 1;
        a1->lsRefList->Append(nail, 1);
        a12->lsRefList->Append(Bolt("4.8", 16, 45), 1);
        p2->lsRefList->Append(Bolt("8.8", 20, 50), 1);
        CLsPart* ghost = Bolt("6.8", 24, 50);
        ghost->nonStatHole = 1;
        p2->lsRefList->Append(ghost, 1);

        CSupplementPart* s = Supplement("30", "-10X200", 1, 'H', 1, 3, 5.0);
        s->SetNotes("焊");
        s->length = 300;
    }
};


void PutAllInSegmentOne(CTower& tower)
{
    for (CJgPart& jg : tower.Jg)
        jg.segNo = 1;
    for (CGroupJgPart& group : tower.GroupJg)
        group.segNo = 1;
    for (CPlankPart& plate : tower.Plank)
        plate.segNo = 1;
    for (CNode& node : tower.Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 1;
    for (CSupplementPart& part : tower.SupplementPart)
        part.iSeg = 1;
    tower.m_nSegNum = 1;
}

} // namespace

TEST_F(BomTower, TheWorkedSegmentGivesItsRowsSizesWeightsAndNotes)
{
    BuildWorkedTower();
    CSegmentBom bom(tower);
    ASSERT_EQ(bom.Build(1), 1);
    struct Want {
        const char* partNo;
        const char* size;
        double length;
        int count;
        double unit;
        const char* notes;
    };
    const Want want[] = {
        { "1", "L63X5", 1000, 1, 4.822, "" },
        { "2", "-10X200", 300, 2, 4.71, "火曲" }, // 300 x 200 x 10 mm of steel
        // 12A shares the row of 12a; a cut leg is "切角" as the program's tables mark it, then "切肢".
        { "12a", "L63X4", 2000, 3, 7.814, "切角切肢开角处理铲背" },
        { "30", "Q345-10X200", 300, 3, 5.0, "焊" },
    };
    ASSERT_EQ(bom.GetPartCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(want[i].partNo);
        const CPartBomRecord& r = *bom.GetPart(i);
        EXPECT_STREQ(r.partNo, want[i].partNo);
        EXPECT_STREQ(r.size, want[i].size);
        EXPECT_DOUBLE_EQ(r.length, want[i].length);
        EXPECT_EQ(r.count, want[i].count);
        EXPECT_NEAR(r.unitWeight, want[i].unit, 1e-9);
        // The total is the count times the unit weight as printed (to 0.1 kg), as in the workbook.
        EXPECT_NEAR(r.totalWeight, std::round(want[i].unit * 10) / 10 * want[i].count, 1e-9);
        EXPECT_STREQ(r.notes, want[i].notes);
    }
    EXPECT_EQ(bom.GetPart(4), nullptr);
    // Bolts: each once, whatever the factor of the plate or the angle it goes through.
    ASSERT_EQ(bom.GetBoltCount(), 3);
    EXPECT_STREQ(bom.GetBolt(0)->size, "4.8M16X45");
    EXPECT_EQ(bom.GetBolt(0)->count, 2);
    EXPECT_NEAR(bom.GetBolt(0)->totalWeight, 2 * 0.1381, 1e-9);
    EXPECT_STREQ(bom.GetBolt(1)->size, "6.8M20X50");
    EXPECT_EQ(bom.GetBolt(1)->count, 1);
    EXPECT_STREQ(bom.GetBolt(2)->size, "8.8M20X50");
    EXPECT_EQ(bom.GetBolt(2)->count, 1);
    EXPECT_NEAR(bom.GetBolt(2)->totalWeight, 0.251, 1e-9);
    ASSERT_EQ(bom.GetNailCount(), 1);
    EXPECT_STREQ(bom.GetNail(0)->size, "6.8M16X45");
    ASSERT_EQ(bom.GetPadCount(), 1);
    EXPECT_STREQ(bom.GetPad(0)->size, "-3X20");
    EXPECT_NEAR(bom.GetPad(0)->totalWeight, 0.01637, 1e-9);
}

// An angle without a material letter (a new tower body's) is Q345, as the model and Vek's tables
// give it; its size text had no prefix, as if it were Q235.
TEST_F(BomTower, AnAngleWithoutMaterialIsQ345)
{
    Angle("1", 63, 5, 1000, 1, 0);
    Angle("2", 63, 5, 1000, 1, 'S');
    CSegmentBom bom(tower);
    ASSERT_EQ(bom.Build(1), 1);
    ASSERT_EQ(bom.GetPartCount(), 2);
    EXPECT_STREQ(bom.GetPart(0)->size, "Q345L63X5");
    EXPECT_STREQ(bom.GetPart(1)->size, "L63X5");
}

TEST_F(BomTower, PartBomDrawsTheTitleHeaderRowsAndTotal)
{
    BuildWorkedTower();
    PluginHost host;
    ASSERT_EQ(host.Run({ "PartBOM", "LocateStyle=0", "OK", "0,0" }), 0);
    const auto rows = TextRows(host.Db());
    ASSERT_EQ(rows.size(), 9u) << host.Transcript();
    EXPECT_EQ(rows[0], (Row { "构 件 明 细 表" }));
    // Row 1 and the covered row 2 share one middle for the tall header cells.
    EXPECT_EQ(rows[1], (Row { "重    量(kg)" }));
    EXPECT_EQ(rows[2], (Row { "编\\P号", "规    格", "长  度\\P(mm)", "数\\P量", "备    注" }));
    EXPECT_EQ(rows[3], (Row { "一 件", "小 计" }));
    EXPECT_EQ(rows[4], (Row { "1", "L63X5", "1000", "1", "4.8", "4.8" }));
    EXPECT_EQ(rows[5], (Row { "2", "-10X200", "300", "2", "4.7", "9.4", "火曲" }));
    EXPECT_EQ(rows[6], (Row { "12a", "L63X4", "2000", "3", "7.8", "23.4", "切角切肢开角处理铲背" }));
    EXPECT_EQ(rows[7], (Row { "30", "Q345-10X200", "300", "3", "5.0", "15.0", "焊" }));
    // The rows add up as printed: 4.8 + 9.4 + 23.4 + 15.0 (the exact weights gave 52.7).
    EXPECT_EQ(rows[8], (Row { "合      计", "52.6kg" }));
}

TEST_F(BomTower, TheSavedDrawingOpensInAnOutsideReaderWithTheTableTexts)
{
    BuildWorkedTower();
    PluginHost host;
    ASSERT_EQ(host.Run({ "PartBOM", "OK", "0,0" }), 0);
    const auto path = vektest::Home() / "bom.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, EZDXF_CHECK_SCRIPT, path.string() }, true);
    ASSERT_TRUE(run.started && run.exitCode == 0) << run.error << run.output;
    const std::string& facts = run.output;
    EXPECT_EQ(facts.rfind("errors 0\n", 0), 0u) << facts;
    for (const char* text : { "构 件 明 细 表", "编\\P号", "长  度\\P(mm)", "12a", "L63X4", "切角切肢开角处理铲背", "Q345-10X200", "52.6kg" })
        EXPECT_NE(facts.find(std::string("mtext ") + text + "\n"), std::string::npos) << text << "\n" << facts;
}

// One click into a filled cell of a drawn table opened the cell dialog for that cell's text and
// for three neighbours' texts (set in 1 unit, as wide as their cells, caught by the crossing
// polygon) and moved each into the clicked cell. Only the cell's own text is edited now.
TEST_F(BomTower, DefTableInADrawnTableEditsOnlyTheClickedCellsText)
{
    BuildWorkedTower();
    PluginHost host;
    ASSERT_EQ(host.Run({ "PartBOM", "OK", "0,0" }), 0);
    const auto before = vektest::Home() / "bom-before.dxf", after = vektest::Home() / "bom-after.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), before));
    const cad::MText* size = nullptr;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const cad::MText*>(&e); t && t->contents == "L63X4")
            size = t;
    });
    ASSERT_NE(size, nullptr);
    const cad::Point3 click = size->location + cad::Point3 { 0.5, 0, 0 };
    const std::string at = FormatText("%.4f,%.4f", click.x, click.y).Str();
    ASSERT_EQ(host.Run({ "DefTable", at, "Content=Q345L63X4", "OK", "" }), 0) << host.Transcript();
    ASSERT_TRUE(cad::WriteDxf(host.Db(), after));
    // The outside reader sees every other text where it was, the clicked one changed in place.
    std::map<std::string, std::vector<double>> was, is;
    for (const DrawnItem& t : OfKind(DrawingGeometry(before), "MTEXT"))
        was[t.text + FormatText("@%.2f,%.2f", t.v[0], t.v[1]).Str()] = t.v;
    for (const DrawnItem& t : OfKind(DrawingGeometry(after), "MTEXT"))
        is[t.text + FormatText("@%.2f,%.2f", t.v[0], t.v[1]).Str()] = t.v;
    ASSERT_EQ(was.size(), is.size());
    std::vector<std::string> gone, came;
    for (const auto& [key, v] : was)
        if (!is.count(key))
            gone.push_back(key);
    for (const auto& [key, v] : is)
        if (!was.count(key))
            came.push_back(key);
    ASSERT_EQ(gone.size(), 1u) << ::testing::PrintToString(gone);
    EXPECT_EQ(gone[0].substr(0, 6), "L63X4@");
    ASSERT_EQ(came.size(), 1u) << ::testing::PrintToString(came);
    EXPECT_EQ(came[0].substr(0, 10), "Q345L63X4@");
}

// BoltPadBOM's headers 数量 and 重量(kg) ran into each other at the table's text height, and a
// table content text size of 20 put a remark out of its column; the texts of both bills stay
// inside their cells as the host paints them, whatever the text sizes set.
TEST_F(BomTower, TheTextsOfBothBillsStayInsideTheirCells)
{
    for (const char* sizes : { "", "TblContentTextSize=20", "TblHeaderTextSize=20,TblCommonTextSize=20,TblContentTextSize=20" }) {
        SCOPED_TRACE(sizes);
        BuildWorkedTower();
        PluginHost host;
        std::vector<std::string> script { "EnvGeneralSet" };
        for (std::string rest = sizes; !rest.empty();) {
            const size_t comma = rest.find(',');
            script.push_back(rest.substr(0, comma));
            rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        }
        for (const char* line : { "OK", "PartBOM", "LocateStyle=0", "OK", "0,0", "BoltPadBOM", "LocateStyle=0", "OK", "200,0" })
            script.push_back(line);
        ASSERT_EQ(host.Run(script), 0) << host.Transcript();
        const auto path = vektest::Home() / "bills.dxf";
        ASSERT_TRUE(cad::WriteDxf(host.Db(), path));
        EXPECT_EQ(TextsOutOfTheirCells(path), std::vector<std::string>());
        PluginTower().Empty();
        EndNodes();
    }
}

TEST_F(BomTower, BoltPadBomDrawsTheThreeSectionsWithTheirSymbolsAndBlanks)
{
    BuildWorkedTower();
    PluginHost host;
    ASSERT_EQ(host.Run({ "BoltPadBOM", "LocateStyle=0", "OK", "0,0" }), 0);
    cad::Database& db = host.Db();
    std::vector<std::string> blocks;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* b = dynamic_cast<const cad::Insert*>(&e))
            blocks.push_back(b->block);
    });
    // No symbol drawings in the support folder: the symbol cells stay empty.
    EXPECT_TRUE(blocks.empty());
    const auto rows = TextRows(db);
    std::vector<std::string> all;
    for (const auto& row : rows)
        all.insert(all.end(), row.begin(), row.end());
    // (The step bolts' label loses its blank line: it does not fit the two rows of its group.)
    for (const char* text : { "螺栓、脚钉、垫圈明细表", "名称", "级别", "规格", "符号", "数量", "重量(kg)", "备注", "螺\\P\\P栓",
                              "4.8级\\P到\\P8.8级", "4.8M16X45", "6.8M20X50", "8.8M20X50", "脚\\P钉", "4.8级\\P或\\P6.8级",
                              "6.8M16X45", "垫\\P圈", "Q235", "-3X20", "合    计", "1.0kg" })
        EXPECT_NE(std::find(all.begin(), all.end(), text), all.end()) << text;
    // The rows as printed: 0.3 (two 4.8M16X45), 0.3, 0.3 (each bolt once), 0.1 and 0.0.
    EXPECT_EQ(rows.back(), (Row { "合    计", "1.0kg" }));
}

// The shipped support folder lacked "PAD" and "NAIL", the symbols of the washer and step-bolt
// sections: every bill with washers had an empty symbol cell. The build makes them with the bolt
// symbols, and the bill draws every symbol it names without a word.
TEST_F(BomTower, WithTheBuiltSupportFolderEverySymbolCellIsDrawn)
{
    BuildWorkedTower();
    WriteBuiltSupportTowerSys();
    PluginHost host(false);
    ASSERT_EQ(host.Run({ "BoltPadBOM", "LocateStyle=0", "OK", "0,0" }), 0);
    EXPECT_FALSE(host.Printed("没有画出")) << host.Transcript();
    cad::Database& db = host.Db();
    std::vector<std::string> blocks;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* b = dynamic_cast<const cad::Insert*>(&e))
            blocks.push_back(b->block);
    });
    for (const char* block : { "M16X45", "M20X50", "NAIL", "PAD" })
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), block), blocks.end()) << block;
}

TEST_F(BomTower, TheBoltSymbolsAreBlocksNamedFromTheSizeWithOnlySafeCharacters)
{
    EXPECT_EQ(SafeBlockName("M20X50"), CString("M20X50"));
    EXPECT_EQ(SafeBlockName("M20X../../x"), CString("M20X______x"));
    EXPECT_EQ(SafeBlockName("M1 6"), CString("M1_6"));
}

TEST_F(BomTower, SegmentZeroIsRefusedAndTheBoltTableStillDrawsItsFrame)
{
    BuildWorkedTower();
    PluginHost host;
    CurSegI = 0;
    ASSERT_EQ(host.Run({ "PartBOM" }), 0);
    EXPECT_TRUE(host.Printed("分段图中材料分段号不能为零,请选择一个合适的分段号"));
    EXPECT_TRUE(host.Db().Entities().empty());
    ASSERT_EQ(host.Run({ "BoltPadBOM", "OK", "0,0" }), 0);
    const auto rows = TextRows(host.Db());
    EXPECT_EQ(rows.back(), (Row { "合    计", "0.0kg" }));
    CurSegI = 1;
}

TEST_F(BomTower, AReferenceWithoutItsBoltIsShownAndNothingIsDrawn)
{
    BuildWorkedTower();
    tower.Jg.GetFirst()->lsRefList->AppendEmpty();
    PluginHost host;
    ASSERT_EQ(host.Run({ "PartBOM" }), 0);
    EXPECT_TRUE(host.Printed("指针遭遇失败"));
    EXPECT_TRUE(host.Db().Entities().empty());
}

TEST(SegmentBomExample, BothTablesOfTheTowerWithFeetAddUp)
{
    PluginHost host;
    ImportVekFile(Example("tower-with-feet.vek"));
    // The example is not divided into segments: everything goes into segment 1, as the main
    // program's segment numbering would put it.
    PutAllInSegmentOne(PluginTower());
    CurSegI = 1;
    CSegmentBom bom(PluginTower());
    ASSERT_EQ(bom.Build(1), 1);
    ASSERT_GT(bom.GetPartCount(), 0);
    double sum = 0;
    for (int i = 0; i < bom.GetPartCount(); ++i) {
        const CPartBomRecord& r = *bom.GetPart(i);
        EXPECT_GT(r.count, 0) << r.partNo;
        EXPECT_NEAR(r.totalWeight, r.count * std::round(r.unitWeight * 10) / 10, 1e-9);
        sum += r.totalWeight;
    }
    ASSERT_EQ(host.Run({ "PartBOM", "OK", "0,0" }), 0);
    const auto rows = TextRows(host.Db());
    EXPECT_EQ(rows.back(), (Row { "合      计", FormatText("%.1fkg", sum).Str() }));
    CurSegI = 1;
}

// A pad plate under two bolts of a plate (an end-connected ray standing off the plate) hangs on no
// angle or plate: it is met through its bolts. Its row was listed from them but never counted, 0
// pieces of 0 kg. It is counted once, however many of its bolts the segment meets.
TEST_F(BomTower, APadPlateUnderItsBoltsIsCountedOnce)
{
    CPlankPart* plate = Plate("2", 10, 300, 200);
    PadUnder(plate, "5");
    CJgPart* angle = Angle("1", 63, 5, 1000);
    angle->MakeAttachPlankList().Append(plate->handle);
    CSegmentBom bom(tower);
    ASSERT_EQ(bom.Build(1), 1);
    const CPartBomRecord* row = nullptr;
    for (int i = 0; i < bom.GetPartCount(); ++i)
        if (std::strcmp(bom.GetPart(i)->partNo, "5") == 0)
            row = bom.GetPart(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->count, 1);
    EXPECT_DOUBLE_EQ(row->length, 100);
    EXPECT_NEAR(row->totalWeight, 0.05 * 0.1 * 0.01 * 7850, 0.01);
    ASSERT_EQ(bom.GetBoltCount(), 1);
    EXPECT_EQ(bom.GetBolt(0)->count, 2);
}

// A plate of three corners was left out of the part list (every other document lists it).
TEST_F(BomTower, APlateOfThreeCornersIsListed)
{
    CJgPart* angle = Angle("1", 63, 5, 1000);
    CPlankPart* triangle = tower.Plank.Add(true);
    std::strcpy(triangle->partNo, "7");
    triangle->SetThick(8);
    triangle->segNo = 1;
    triangle->material = 'S';
    for (const f3dPoint& p : { f3dPoint(0, 0, 0), f3dPoint(300, 0, 0), f3dPoint(0, 200, 0) })
        triangle->vertexList.append(p);
    angle->MakeAttachPlankList().Append(triangle->handle);
    CSegmentBom bom(tower);
    ASSERT_EQ(bom.Build(1), 1);
    ASSERT_EQ(bom.GetPartCount(), 2);
    const CPartBomRecord& row = *bom.GetPart(1);
    EXPECT_STREQ(row.partNo, "7");
    EXPECT_STREQ(row.size, "-8X200");
    EXPECT_DOUBLE_EQ(row.length, 300);
    EXPECT_EQ(row.count, 1);
    EXPECT_NEAR(row.unitWeight, 300 * 200 * 8 * 7.85e-6, 1e-9); // its enclosing rectangle's steel
}

// A segment without parts drew an empty bolt table totalling 0.0kg; it is told so, as the part
// list tells it, and nothing is drawn.
TEST_F(BomTower, TheBoltTableOfASegmentWithoutPartsSaysSo)
{
    BuildWorkedTower();
    PluginHost host;
    CurSegI = 3;
    ASSERT_EQ(host.Run({ "BoltPadBOM" }), 0);
    EXPECT_TRUE(host.Printed("第3段中没有构件,请用SelSegI选择模型中有构件的分段")) << host.Transcript();
    ASSERT_EQ(host.Run({ "PartBOM" }), 0);
    EXPECT_EQ(host.CountPrinted("第3段中没有构件"), 2);
    EXPECT_TRUE(host.Db().Entities().empty());
    CurSegI = 1;
}


// A bolt through two parts of the segment, each with a reference that counts, was counted twice,
// and the bolts of a plate of factor 2 twice: the bolt list named more bolts than the tower has.
// Each bolt counts once, as the program's bolt table counts it; a double-nut bolt weighs what that
// table weighs it. The total row is the sum of the weights the rows print: two rows of 0.1381 kg
// print 0.1 each and total 0.2kg (the exact sum printed 0.3kg).
TEST_F(BomTower, EachBoltCountsOnceAndTheTotalIsWhatTheRowsPrint)
{
    CJgPart* angle = Angle("1", 63, 5, 1000);
    CPlankPart* plate = Plate("2", 10, 300, 200);
    plate->statMatCoef = 2;
    angle->MakeAttachPlankList().Append(plate->handle);
    CLsPart* shared = Bolt("4.8", 16, 45);
    angle->lsRefList->Append(shared, 1);
    plate->lsRefList->Append(shared, 1);
    plate->lsRefList->Append(Bolt("8.8", 16, 45), 1);
    CLsPart* doubleNut = Bolt("6.8", 20, 65);
    doubleNut->doubleNut = 1;
    angle->lsRefList->Append(doubleNut, 1);
    CSegmentBom bom(tower);
    ASSERT_EQ(bom.Build(1), 1);
    ASSERT_EQ(bom.GetBoltCount(), 3);
    EXPECT_STREQ(bom.GetBolt(0)->size, "4.8M16X45");
    EXPECT_EQ(bom.GetBolt(0)->count, 1);
    EXPECT_STREQ(bom.GetBolt(1)->size, "6.8M20X65");
    EXPECT_EQ(bom.GetBolt(1)->count, 1);
    EXPECT_NEAR(bom.GetBolt(1)->totalWeight, BoltPieceWeight(20, 65, true, false), 1e-9);
    EXPECT_STREQ(bom.GetBolt(2)->size, "8.8M16X45");
    EXPECT_EQ(bom.GetBolt(2)->count, 1);

    PluginHost host;
    ASSERT_EQ(host.Run({ "BoltPadBOM", "OK", "0,0" }), 0);
    const auto rows = TextRows(host.Db());
    ASSERT_FALSE(rows.empty());
    double printed = 0;
    for (const Row& row : rows)
        for (size_t k = 0; k + 2 < row.size(); ++k)
            if (std::regex_match(row[k], std::regex(R"([0-9.]+M[0-9]+X[0-9]+)"))) {
                printed += std::atof(row[k + 2].c_str());
                break;
            }
    const double nut = std::round(BoltPieceWeight(20, 65, true, false) * 10) / 10;
    EXPECT_NEAR(printed, 0.2 + nut, 1e-9);
    EXPECT_EQ(rows.back().at(1), FormatText("%.1fkg", 0.2 + nut).Str());
}

// Two parts of different size under one number of the segment: the part list would give both the
// first one's row. It is refused and the number named, as the program's tables refuse it; numbers
// of one size, letter case aside, share their row as before.
TEST_F(BomTower, PartBomRefusesANumberHeldByPartsOfDifferentSize)
{
    Angle("7", 63, 5, 1000);
    Angle("7", 63, 5, 2000);
    Angle("8a", 63, 5, 1000);
    Angle("8A", 63, 5, 1000);
    PluginHost host;
    ASSERT_EQ(host.Run({ "PartBOM" }), 0);
    EXPECT_TRUE(host.Printed("以下构件编号下有尺寸不同的构件")) << host.Transcript();
    EXPECT_TRUE(host.Printed("7: 角钢")) << host.Transcript();
    EXPECT_FALSE(host.Printed("8a: 角钢")) << host.Transcript();
    EXPECT_TRUE(host.Db().Entities().empty());
    tower.Jg.GetFirst()->partNo[0] = '9';
    ASSERT_EQ(host.Run({ "PartBOM", "OK", "0,0" }), 0);
    EXPECT_FALSE(host.Db().Entities().empty());
}

// A part or bolt the libraries cannot weigh (an angle size or a bolt size the library lacks) was
// listed at 0 kg without a word: the lists are drawn and name them.
TEST_F(BomTower, PartsAndBoltsTheLibrariesCannotWeighAreNamed)
{
    CJgPart* angle = Angle("1", 63, 7, 1000); // no L63x7 in the angle library
    Angle("2", 63, 5, 1000);
    angle->lsRefList->Append(Bolt("6.8", 20, 333), 1); // no M20x333 in the bolt library
    angle->lsRefList->Append(Bolt("6.8", 20, 50), 1);
    PluginHost host;
    ASSERT_EQ(host.Run({ "PartBOM", "OK", "0,0" }), 0);
    EXPECT_TRUE(host.Printed("以下构件在规格库中没有重量,构件明细表中按0kg计:")) << host.Transcript();
    EXPECT_TRUE(host.Printed("1(L63X7)")) << host.Transcript();
    EXPECT_FALSE(host.Printed("2(L63X5)")) << host.Transcript();
    ASSERT_EQ(host.Run({ "BoltPadBOM", "OK", "0,100" }), 0);
    EXPECT_TRUE(host.Printed("螺栓库中没有以下螺栓的重量,螺栓明细表中按0kg计:")) << host.Transcript();
    EXPECT_TRUE(host.Printed("6.8M20X333")) << host.Transcript();
    EXPECT_FALSE(host.Printed("6.8M20X50")) << host.Transcript();
}

// Two segments: a leg angle "101" of segment 1 bolted through a pad plate "211" to the shoe plate
// "209" of a foot angle "201" of segment 2.
LegOnFoot BomTower::BuildLegOnFoot()
{
    CJgPart* leg = Angle("101", 100, 8, 3000, 1);
    CJgPart* footAngle = Angle("201", 63, 5, 500, 2);
    CPlankPart* shoe = Plate("209", 12, 300, 200);
    shoe->segNo = 2;
    footAngle->MakeAttachPlankList().Append(shoe->handle);
    CPlankPart* pad = PadUnder(shoe, "211", leg);
    tower.m_nSegNum = 2;
    return { leg, footAngle, pad };
}

// A leg angle of segment 1 bolted to a foot's shoe plate of segment 2 through a pad plate, which
// the model puts in segment 2 (the foot's): the bill of segment 1 listed the pad plate with the
// bolts it met first, while the plate cards (and the structure drawings) took it in segment 2.
// Each segment's bill and cards now hold the pad plate alike: in segment 2, once, whether the bills
// meet it through its bolts only or through the leg angle's plates as well.
TEST_F(BomTower, APadPlateIsInOneSegmentInTheBillsAndTheCards)
{
    for (const bool onTheLeg : { false, true }) {
        SCOPED_TRACE(onTheLeg ? "a plate of the leg too" : "under the bolts only");
        const LegOnFoot foot = BuildLegOnFoot();
        foot.pad->segNo = 2;
        if (onTheLeg)
            foot.leg->MakeAttachPlankList().Append(foot.pad->handle);
        PluginHost host;
        for (int16_t segment : { 1, 2 }) {
            SCOPED_TRACE(segment);
            CSegmentBom bom(tower);
            ASSERT_EQ(bom.Build(segment), 1);
            int inBill = 0;
            for (int i = 0; i < bom.GetPartCount(); ++i)
                if (std::strcmp(bom.GetPart(i)->partNo, "211") == 0)
                    inBill = bom.GetPart(i)->count;
            CurSegI = segment;
            const std::vector<std::string> cards = CollectSegmentPlankPartNos();
            const bool inCards = std::find(cards.begin(), cards.end(), "211") != cards.end();
            EXPECT_EQ(inBill, segment == 2 ? 1 : 0);
            EXPECT_EQ(inCards, segment == 2);
        }
        PluginTower().Empty();
        EndNodes();
    }
}

// The same through the cadhost program, as a model read from its file gives the pad plate its
// segment: a pad plate under bolts that a leg angle of segment 1 and a foot angle of segment 2 hold
// is the foot angle's (the angle met last), while the bills met its bolts first through the leg.
// Each segment's part list and plate drawings, read back by ezdxf, name it alike: in segment 2.
TEST_F(BomTower, ThePadPlateOfAModelFileIsInOneSegmentsBillAndPlateDrawings)
{
    const LegOnFoot foot = BuildLegOnFoot();
    for (CLsRef& ref : *foot.pad->lsRefList)
        foot.footAngle->lsRefList->Append(ref.pLs, 1);
    const auto model = SaveTestModel("pad.vek");
    WriteBuiltSupportTowerSys();
    // The plate drawings with their cards, which ask nothing.
    const std::string cards = std::string("EnvGeneralSet\nCreatePartCard=1\nPlankCard=") + VEK_SUPPORT_SYS_DIR + "PlankCard.dwg\nOK\n";
    auto drawnTexts = [&](int segment, const char* command) {
        const auto saved = vektest::Home() / "pad.dxf";
        const auto script = vektest::Home() / "pad.scr";
        std::ofstream(script) << cards << "ImportVek\n" << model.string() << "\nSelSegI\nSegNo=" << segment << "\nOK\n" << command
                              << "\nSAVEAS\n" << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        std::vector<std::string> texts;
        for (const DrawnItem& item : DrawingGeometry(saved))
            if (item.kind == "TEXT" || item.kind == "MTEXT")
                texts.push_back(item.text);
        return std::make_pair(texts, run.output);
    };
    for (int segment : { 1, 2 }) {
        SCOPED_TRACE(segment);
        const auto [bill, billRun] = drawnTexts(segment, "PartBOM\nLocateStyle=0\nOK\n0,0");
        EXPECT_EQ(std::find(bill.begin(), bill.end(), "101") != bill.end(), segment == 1) << billRun;
        const bool inBill = std::find(bill.begin(), bill.end(), "211") != bill.end();
        const auto [plates, platesRun] = drawnTexts(segment, "PartMapGroupPlank");
        const bool inDrawings = std::any_of(plates.begin(), plates.end(),
                                            [](const std::string& text) { return text.find("211") != std::string::npos; });
        EXPECT_EQ(inBill, segment == 2) << billRun;
        EXPECT_EQ(inDrawings, segment == 2) << platesRun;
    }
}
