// The material summary: part rows, module piece lists, bolt and washer rows with their weights, sorting.
#include "summary_fixture.h"

#include "model/library/library_lookup.h"
#include "model/tower/part_size.h"
#include "platform/exceptions.h"

#include <cmath>
#include <string>
#include <vector>

using namespace outputtest;

namespace {

using MatSummaryTest = SummaryFixture;

// Checks what CMatSummary gathers from small towers built in memory: a test adds angles, plates,
// bolts and joints to the fixture's tower, calls Built, then reads part rows, bolt rows and module
// piece lists. Built must come after the tower is complete, because the rows are filled during
// that walk. Rows stand in the order the walk met them until SortPartRows or SortLsRows is called,
// so index-based checks depend on insertion order. PartNos turns the current row order into a list
// of numbers that a test can compare in one step.
std::vector<std::string> PartNos(const CMatSummary& s)
{
    std::vector<std::string> out;
    for (const CPartSumRec& row : s.PartRows())
        out.push_back(row.partNo.Str());
    return out;
}

// Parts are merged by number alone, across segments and modules. Descriptive fields come from the
// first part met, while counts add up over the whole tower and separately per module.
TEST_F(MatSummaryTest, OnePartNumberInTwoSegmentsAndModulesIsOneRow)
{
    AddModule(2, "呼高2", 2);
    CJgPart* a = AddJg("101", 1, 63, 5, 2000, 1);
    // The last argument is a bit mask of modules: 1 is module 1, 2 is module 2, 3 is both.
    CJgPart* b = AddJg("101", 2, 63, 5, 2000, 2);
    // A factor of 2 makes this one angle count as two pieces, so the row total is 1 + 2 = 3 and
    // module 2 alone gets 2.
    b->statMatCoef = 2;
    AddJg("102", 1, 63, 5, 1500, 3); // in both modules
    CMatSummary& s = Built();
    ASSERT_EQ(s.PartRows().size(), 2u);
    const CPartSumRec& row = s.PartRows()[0];
    EXPECT_EQ(row.partNo, "101");
    EXPECT_EQ(row.count, 3);
    EXPECT_EQ(row.segNo, 1); // of the first angle met
    // The text stays "1" although two of the three pieces belong to module 2: merging does not
    // extend it. Row 102 shows "1,2" because its first angle already carries both bits.
    EXPECT_EQ(row.moduleText, "1");
    EXPECT_EQ(row.serial, 1);
    EXPECT_EQ(s.PartRows()[1].moduleText, "1,2");
    EXPECT_EQ(s.PartRows()[1].serial, 2);
    ASSERT_EQ(s.Modules().size(), 2u);
    EXPECT_EQ(s.Modules()[0].number, 1);
    EXPECT_EQ(s.Modules()[0].name, "呼高1");
    EXPECT_EQ(s.Modules()[1].name, "呼高2");
    ASSERT_EQ(s.Modules()[0].parts.size(), 2u);
    // Serials in the piece lists are those of the tower-wide rows, so 101 has serial 1 in both
    // modules.
    EXPECT_EQ(s.Modules()[0].parts[0].serial, 1);
    EXPECT_EQ(s.Modules()[0].parts[0].count, 1);
    ASSERT_EQ(s.Modules()[1].parts.size(), 2u);
    EXPECT_EQ(s.Modules()[1].parts[0].serial, 1);
    EXPECT_EQ(s.Modules()[1].parts[0].count, 2);
    (void)a;
}

TEST_F(MatSummaryTest, AngleRowFields)
{
    CJgPart* jg = AddJg("a1", 3, 63, 5, 2000);
    // The start oddment lengthens the part: 2000 + 10 = 2010 in the row, and the weight is taken
    // from 2.010 m.
    jg->startOddment = 10;
    jg->rootProcess = 12; // ends in 2: cut back
    jg->endBent = 1;
    jg->statMatCoef = 3;
    jg->SetNotes("备注<1>");
    jg->material = 'H';
    Ref(jg, AddBolt(16, 50));
    Ref(jg, AddBolt(20, 55));
    Ref(jg, AddBolt(20, 55));
    Ref(jg, AddBolt(30, 80));
    CMatSummary& s = Built();
    ASSERT_EQ(s.PartRows().size(), 1u);
    const CPartSumRec& row = s.PartRows()[0];
    EXPECT_EQ(row.kind, SUM_KIND_ANGLE);
    EXPECT_EQ(row.sizeText, "L63*5");
    EXPECT_DOUBLE_EQ(row.length, 2010);
    EXPECT_DOUBLE_EQ(row.weight, QueryJgUnitWeight(63, 5) * 2.010);
    // Net weight equals gross weight for an angle, even with four bolt holes and a cut-back root.
    EXPECT_DOUBLE_EQ(row.netWeight, row.weight);
    EXPECT_EQ(row.count, 3);
    EXPECT_EQ(row.material, 'H');
    EXPECT_EQ(row.bent, 1);
    EXPECT_EQ(row.cutBack, 1);
    EXPECT_EQ(row.clearRoot, 0);
    EXPECT_EQ(row.openClose, 0);
    EXPECT_NEAR(row.wingAngle, 90, 1e-9);
    EXPECT_EQ(row.notes, "备注<1>");
    // Bolts are counted by diameter in fixed slots: the first is M16, the second M20, the fourth
    // M30. These are per piece, so the count factor of 3 does not multiply them.
    EXPECT_EQ(std::vector<int>(row.lsCount, row.lsCount + 4), (std::vector<int>{ 1, 2, 0, 1 }));
    // A part with count factor 3 adds 3 to each of its modules.
    EXPECT_EQ(s.Modules()[0].parts[0].count, 3);
}

TEST_F(MatSummaryTest, PlatesFromTheirRectangleAndOutline)
{
    CJgPart* jg = AddJg("1", 1);
    CPlankPart* p = AddPlate("P1", 200, 300, 8);
    p->material = 'G';
    // More than one face marks the plate as bent in its row.
    p->faceCount = 2;
    // Plates are found by walking from the parts that carry them; without this attachment P1 would
    // get no row.
    jg->AppendAttachPlankHandle(p->handle);
    CMatSummary& s = Built();
    // The lookup ignores case: "p1" finds the plate numbered "P1".
    const CPartSumRec* row = s.FindPartRow("p1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SUM_KIND_PLATE);
    EXPECT_DOUBLE_EQ(row->width, 200);
    EXPECT_DOUBLE_EQ(row->length, 300);
    EXPECT_DOUBLE_EQ(row->thick, 8);
    EXPECT_EQ(row->sizeText, "-8*200");
    EXPECT_NEAR(row->area, 60000, 1e-6);
    // Millimetres go straight to kilograms: 200 * 300 * 8 * 7.85e-6 = 3.768.
    EXPECT_NEAR(row->weight, 60000 * 8 * 7.85e-6, 1e-9);
    EXPECT_NEAR(row->netWeight, 60000 * 8 * 7.85e-6, 1e-9);
    EXPECT_EQ(row->bent, 1);
    EXPECT_EQ(row->segNo, 1);
}

TEST_F(MatSummaryTest, PlateOfTwoVerticesHasNoRowButItsBoltsAndPlatesCount)
{
    CJgPart* jg = AddJg("1", 1);
    CPlankPart* thin = tower.Plank.Add(true);
    std::strcpy(thin->partNo, "thin");
    // Two vertices enclose no area, so the plate itself yields no row. The walk must still go on
    // through it, or the rib and the bolt hanging on it would be lost.
    thin->vertexList.append(0, 0, 0);
    thin->vertexList.append(100, 0, 0);
    CPlankPart* rib = AddPlate("rib", 50, 80);
    thin->AppendAttachPlank(rib->handle);
    Ref(thin, AddBolt(20, 55));
    jg->AppendAttachPlankHandle(thin->handle);
    CMatSummary& s = Built();
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "1", "rib" }));
    ASSERT_EQ(s.LsRows().size(), 1u);
    EXPECT_EQ(s.LsRows()[0].count, 1);
}

// A names B and B names A. The walk has to remember the plates it has visited, otherwise it would
// not end or would count A again on the way back.
TEST_F(MatSummaryTest, PlatesAttachedInACircleAreWalkedOnce)
{
    CJgPart* jg = AddJg("1", 1);
    CPlankPart* a = AddPlate("A", 100, 100);
    CPlankPart* b = AddPlate("B", 100, 100);
    a->AppendAttachPlank(b->handle);
    b->AppendAttachPlank(a->handle);
    jg->AppendAttachPlankHandle(a->handle);
    CMatSummary& s = Built();
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "1", "A", "B" }));
    EXPECT_EQ(s.FindPartRow("A")->count, 1);
}

TEST_F(MatSummaryTest, BoltWeightsAndGrips)
{
    CJgPart* jg = AddJg("1", 1);
    CLsPart* plain = AddBolt(20, 55);
    CLsPart* spring = AddBolt(20, 55);
    spring->springWasher = 1;
    CLsPart* dn = AddBolt(20, 80);
    dn->doubleNut = 1;
    CLsPart* dn30 = AddBolt(30, 80);
    dn30->doubleNut = 1;
    // The order of these references fixes the order of the unsorted bolt rows read by index below.
    for (CLsPart* ls : { plain, spring, dn, dn30 })
        Ref(jg, ls);
    CMatSummary& s = Built();
    ASSERT_EQ(s.LsRows().size(), 3u);
    const CLsSumRec& m20x55 = s.LsRows()[0];
    EXPECT_EQ(m20x55.count, 2);
    EXPECT_EQ(m20x55.springWasherCount, 1);
    // The unit weight is that of the first bolt in the row, while the total adds each bolt's own
    // weight. With a spring washer on only one of the two, the total is 0.41 and not 2 * 0.20, so
    // it must not be derived from count and unit weight.
    EXPECT_DOUBLE_EQ(m20x55.unitWeight, 0.20);
    EXPECT_DOUBLE_EQ(m20x55.totalWeight, 0.20 + 0.21);
    EXPECT_EQ(m20x55.gripMin, 31);
    EXPECT_EQ(m20x55.gripMax, 40);
    // A double-nut M20 of 80 weighs and grips as the library's double-nut M20 of 65.
    const CLsSumRec& m20x80 = s.LsRows()[1];
    EXPECT_EQ(m20x80.length, 80);
    EXPECT_EQ(m20x80.doubleNutCount, 1);
    EXPECT_DOUBLE_EQ(m20x80.totalWeight, 0.35);
    EXPECT_EQ(m20x80.gripMin, 41);
    EXPECT_EQ(m20x80.gripMax, 50);
    // A double-nut M30 has neither weight nor grip range.
    const CLsSumRec& m30 = s.LsRows()[2];
    EXPECT_EQ(m30.count, 1);
    EXPECT_DOUBLE_EQ(m30.totalWeight, 0);
    EXPECT_EQ(m30.gripMin, 0);
    EXPECT_EQ(m30.gripMax, 0);
}

// Washers get a row of their own, separate from the bolts that carry them: 2 bolts with 3 washers
// each make 6.
TEST_F(MatSummaryTest, WashersOfOneModuleShareARow)
{
    CJgPart* jg = AddJg("1", 1);
    for (int i = 0; i < 2; ++i) {
        CLsPart* ls = AddBolt(20, 55);
        ls->gasket.gasketType = 0;
        ls->gasket.thick = 4;
        ls->gasket.count = 3;
        Ref(jg, ls);
    }
    CMatSummary& s = Built();
    s.SortLsRows();
    ASSERT_EQ(s.LsRows().size(), 2u);
    const CLsSumRec& washers = s.LsRows()[0]; // empty grade: first in the module
    EXPECT_EQ(washers.kind, 1);
    EXPECT_EQ(washers.count, 6);
    // In a washer row the length field holds the thickness.
    EXPECT_EQ(washers.length, 4);
    EXPECT_EQ(washers.diameter, 20);
    EXPECT_EQ(washers.grade, "");
    EXPECT_NEAR(washers.totalWeight, 6 * CalLsPadWeight(4, 20), 1e-12);
    EXPECT_EQ(s.LsRows()[1].count, 2);
}

// The argument of Build decides whether the segment is part of a bolt row's key: two equal bolts
// in segments 1 and 2 make one row of 2, or one row for each segment.
TEST_F(MatSummaryTest, SegmentSplitSeparatesBoltRows)
{
    CJgPart* a = AddJg("1", 1);
    CJgPart* b = AddJg("2", 2);
    Ref(a, AddBolt(20, 55));
    Ref(b, AddBolt(20, 55));
    {
        // A second summary over the same tower, in its own block, keeps the joined rows apart from
        // those of the fixture's summary.
        CMatSummary joined(tower);
        joined.Build(false);
        ASSERT_EQ(joined.LsRows().size(), 1u);
        EXPECT_EQ(joined.LsRows()[0].count, 2);
    }
    CMatSummary& split = Built(true);
    ASSERT_EQ(split.LsRows().size(), 2u);
    EXPECT_EQ(split.LsRows()[0].segNo, 1);
    EXPECT_EQ(split.LsRows()[1].segNo, 2);
}

// The categories divide a row's count without overlap, and a row answers only for its own sort.
// Foot nails: 10 - 4 anti-theft = 6 ordinary. Bolts: 10 - 3 anti-theft - 2 double-nut = 5
// ordinary. Washer rows give 0 in each category, so summing over all rows does not mix them in.
TEST_F(MatSummaryTest, CategoryCountsOfFootNailsAndBolts)
{
    CLsSumRec nails;
    nails.footNail = 1;
    nails.count = 10;
    nails.antiTheftCount = 4;
    EXPECT_EQ(nails.GetOrdinaryNailCount(), 6);
    EXPECT_EQ(nails.GetAntiTheftNailCount(), 4);
    EXPECT_EQ(nails.GetOrdinaryLsCount(), 0);
    EXPECT_EQ(nails.GetAntiTheftLsCount(), 0);
    CLsSumRec bolts;
    bolts.count = 10;
    bolts.antiTheftCount = 3;
    bolts.doubleNutCount = 2;
    EXPECT_EQ(bolts.GetOrdinaryLsCount(), 5);
    EXPECT_EQ(bolts.GetDoubleNutLsCount(), 2);
    EXPECT_EQ(bolts.GetAntiTheftLsCount(), 3);
    EXPECT_EQ(bolts.GetOrdinaryNailCount(), 0);
    CLsSumRec washers;
    washers.kind = 1;
    washers.count = 4;
    for (int n : { washers.GetOrdinaryLsCount(), washers.GetDoubleNutLsCount(), washers.GetOrdinaryNailCount(),
                   washers.GetAntiTheftLsCount(), washers.GetAntiTheftNailCount() })
        EXPECT_EQ(n, 0);
}

// The combined angle has no row of its own; it only leads to its sub-angles and attached plates. A
// handle that resolves to no angle is passed over without stopping the walk.
TEST_F(MatSummaryTest, CombinedAngleAddsItsResolvedSubAnglesAndPlates)
{
    CJgPart* son = AddJg("s1", 1);
    son->classFlags = JG_CLASS_SON;
    son->isVirtual = 0;
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->segNo = 1;
    group->sonJgHandle[0] = son->handle;
    group->sonJgHandle[1] = 0x7777; // names no angle
    CPlankPart* filler = AddPlate("f1", 60, 80);
    group->AppendAttachPlankHandle(filler->handle);
    CMatSummary& s = Built();
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "s1", "f1" }));
}

// The segments are not rows of their own: the bent angle gives one piece, whose root processing,
// notes and bolt counts are gathered from all of its segments.
TEST_F(MatSummaryTest, BentAngleIsOneRowFromItsSegments)
{
    CJgPart* s1 = AddJg("h1", 2, 75, 6, 1000);
    CJgPart* s2 = AddJg("h1", 2, 75, 6, 1000);
    s2->startPos = s1->endPos;
    // The second segment starts where the first ends and leans 300 over 1000, so it is about
    // 1044.03 long. The total is therefore no whole number, and the row length is compared after
    // WholeMillimetres.
    s2->endPos = s2->startPos + f3dPoint(0, 300, 1000);
    s1->classFlags = s2->classFlags = JG_CLASS_SEGMENT;
    s2->rootProcess = 1;
    s2->SetNotes("second");
    Ref(s1, AddBolt(20, 55));
    Ref(s2, AddBolt(16, 50));
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    bent->segList.Append(s1);
    bent->segList.Append(s2);
    bent->wingWide = 75;
    bent->wingThick = 6;
    bent->statMatCoef = 1;
    std::strcpy(bent->partNo, "h1");
    CMatSummary& s = Built();
    ASSERT_EQ(s.PartRows().size(), 1u);
    const CPartSumRec& row = s.PartRows()[0];
    EXPECT_EQ(row.sizeText, "L75*6");
    EXPECT_EQ(row.bent, 1);
    // Both this flag and the notes are set on the second segment only, so reading just the first
    // would miss them.
    EXPECT_EQ(row.clearRoot, 1);
    EXPECT_DOUBLE_EQ(row.wingAngle, 90);
    EXPECT_EQ(row.notes, "second");
    EXPECT_EQ(row.segNo, 2);
    EXPECT_EQ(row.lsCount[0], 1);
    EXPECT_EQ(row.lsCount[1], 1);
    EXPECT_EQ(row.length, WholeMillimetres(bent->GetLength()));
    ASSERT_EQ(s.LsRows().size(), 2u);
}

// Supplementary parts are entered by hand with size text and piece weight, which the row takes
// over unchanged: 1.5 is the weight of one piece, not of the 2 counted. They merge by number like
// modelled parts.
TEST_F(MatSummaryTest, SupplementaryPartsByKind)
{
    const struct {
        int kind;
        uint8_t rowKind;
    } cases[] = { { 0, SUM_KIND_ANGLE }, { 1, SUM_KIND_PLATE }, { 2, SUM_KIND_OTHER } };
    int n = 0;
    for (const auto& c : cases) {
        CSupplementPart* p = tower.SupplementPart.Add(true);
        std::snprintf(p->sPartNo, sizeof(p->sPartNo), "B%d", ++n);
        p->part_kind = c.kind;
        p->count = 2;
        p->cfgWord = 1;
        p->iSeg = 5;
        p->length = 300;
        p->piece_weight = 1.5;
        p->cMaterial = 'G';
        std::strcpy(p->sizeText, "M24");
    }
    CSupplementPart* again = tower.SupplementPart.Add(true);
    // "b1" joins the row of "B1" since case is ignored: 2 + 4 = 6. It adds the notes the first
    // entry lacked, while its own unset size and segment do not overwrite "M24" and 5.
    std::strcpy(again->sPartNo, "b1");
    again->count = 4;
    again->cfgWord = 1;
    again->SetNotes("补");
    CMatSummary& s = Built();
    ASSERT_EQ(s.PartRows().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.PartRows()[i].kind, cases[i].rowKind);
        EXPECT_EQ(s.PartRows()[i].sizeText, "M24");
        EXPECT_DOUBLE_EQ(s.PartRows()[i].weight, 1.5);
        EXPECT_EQ(s.PartRows()[i].segNo, 5);
    }
    EXPECT_EQ(s.PartRows()[0].count, 6);
    EXPECT_EQ(s.PartRows()[0].notes, "补");
    EXPECT_EQ(s.Modules()[0].parts[0].count, 6);
}

// An unknown handle is skipped, but a reference entry holding no bolt stops the build with an
// exception, so a short bolt list cannot pass unnoticed.
TEST_F(MatSummaryTest, BoltReferenceWithoutItsBoltThrows)
{
    CJgPart* jg = AddJg("1", 1);
    jg->lsRefList->AppendEmpty();
    EXPECT_THROW(summary.Build(false), CPtrException);
}

// Three references beside one expected bolt: the plate's entry has count flag 0, and the hole is
// excluded by its own flag even though its reference counts.
TEST_F(MatSummaryTest, UncountedReferencesAndHolesAreSkipped)
{
    CJgPart* jg = AddJg("1", 1);
    CPlankPart* p = AddPlate("p", 100, 100);
    jg->AppendAttachPlankHandle(p->handle);
    CLsPart* shared = AddBolt(20, 55);
    Ref(jg, shared);
    p->lsRefList->Append(shared, 0); // the plate does not count it
    CLsPart* hole = AddBolt(20, 55);
    hole->nonStatHole = 1;
    Ref(jg, hole);
    CMatSummary& s = Built();
    ASSERT_EQ(s.LsRows().size(), 1u);
    EXPECT_EQ(s.LsRows()[0].count, 1);
}

// The pad plate is walked inside the walk of the bolt's modules; the bolt still counts in every
// module of its part and the pad plate is one piece.
TEST_F(MatSummaryTest, PadPlateBoltCountsInEveryModuleAndThePadOnce)
{
    AddModule(2, "呼高2", 2);
    CJgPart* jg = AddJg("1", 1, 63, 5, 2000, 3);
    CPlankPart* pad = AddPlate("pad", 60, 60);
    CLsPart* a = AddBolt(20, 55);
    CLsPart* b = AddBolt(20, 55);
    // Both bolts name the same pad plate, which must not become two pieces.
    for (CLsPart* ls : { a, b }) {
        ls->gasket.gasketType = 1;
        ls->gasket.padMaster = 1;
        ls->gasket.padHandle = pad->handle;
        Ref(jg, ls);
    }
    CMatSummary& s = Built();
    s.SortLsRows();
    // One bolt row per module and nothing else: a pad of gasket type 1 is listed as a plate,
    // whereas type 0 washers get a bolt-table row.
    ASSERT_EQ(s.LsRows().size(), 2u);
    EXPECT_EQ(s.LsRows()[0].moduleNo, 1);
    EXPECT_EQ(s.LsRows()[0].count, 2);
    EXPECT_EQ(s.LsRows()[1].moduleNo, 2);
    EXPECT_EQ(s.LsRows()[1].count, 2);
    ASSERT_NE(s.FindPartRow("pad"), nullptr);
    EXPECT_EQ(s.FindPartRow("pad")->count, 1);
    EXPECT_EQ(s.FindPartRow("pad")->moduleText, "1,2");
}

// The walk reaches some parts twice: a plate named by the member groups of two nodes, a bolt
// through an angle and a plate that both count it. Each is still one piece.
TEST_F(MatSummaryTest, APartOrBoltReachedTwiceCountsOnce)
{
    AddModule(2, "呼高2", 2);
    CJgPart* jg = AddJg("1", 1, 63, 5, 2000, 1);
    CPlankPart* shared = AddPlate("p", 100, 200);
    CLsPart* bolt = AddBolt(20, 55);
    Ref(jg, bolt);
    Ref(shared, bolt);
    jg->AppendAttachPlankHandle(shared->handle);
    // The plate is now named by the angle, by the start node's group and, below, by the end node's
    // group.
    jg->startNode->linkRec.plankHandle[0] = shared->handle;
    // The end node's group serves module 2 as well: the plate counts there too, still once.
    jg->endNode->linkRec.plankHandle[1] = shared->handle;
    jg->endNode->linkRec.cfgWord = 3;
    CMatSummary& s = Built();
    ASSERT_NE(s.FindPartRow("p"), nullptr);
    EXPECT_EQ(s.FindPartRow("p")->count, 1);
    EXPECT_EQ(s.FindPartRow("p")->moduleText, "1");
    ASSERT_EQ(s.Modules().size(), 2u);
    EXPECT_EQ(s.Modules()[1].number, 2);
    // Only the plate is here: the angle has mask 1, and sharing a node with a module 2 group does
    // not bring it along.
    ASSERT_EQ(s.Modules()[1].parts.size(), 1u);
    EXPECT_EQ(s.Modules()[1].parts[0].count, 1);
    EXPECT_EQ(s.FindPartRow("1")->count, 1);
    s.SortLsRows();
    ASSERT_EQ(s.LsRows().size(), 2u);
    EXPECT_EQ(s.LsRows()[0].moduleNo, 1);
    EXPECT_EQ(s.LsRows()[0].count, 1);
    // The bolt reaches module 2 through the plate, although its angle is in module 1 only. "Once"
    // therefore holds per module, not across modules.
    EXPECT_EQ(s.LsRows()[1].moduleNo, 2);
    EXPECT_EQ(s.LsRows()[1].count, 1);
}

// A node's group leads to its own plates, to a joint with plates and angles, and to a foot with
// plates. The expected order shows that walk, with the member angle itself last.
TEST_F(MatSummaryTest, NodeGroupsJointsAndFeet)
{
    CJgPart* jg = AddJg("1", 1);
    CNode* node = jg->startNode;
    CPlankPart* nodePlate = AddPlate("n1", 100, 200);
    node->linkRec.plankHandle[0] = nodePlate->handle;
    // The plate gets segment 4 from the node's group that names it.
    node->linkRec.segNo = 4;
    CJoint* joint = tower.Joint.Add(true);
    CPlankPart* jointPlate = AddPlate("j1", 100, 200);
    joint->AppendPlankHandle(jointPlate->handle, 'E');
    CJgPart* wrap = AddJg("j2", 7);
    wrap->classFlags = JG_CLASS_WRAP;
    wrap->startNode = nullptr; // not a member: reached through the joint only
    joint->AppendJgHandle(wrap->handle, 'A');
    node->linkRec.jointHandle = joint->handle;
    CFootPlank* foot = tower.Foot.Add(true);
    CPlankPart* footPlate = AddPlate("f1", 300, 300);
    foot->plankList.Append(footPlate->handle);
    node->linkRec.footHandle = foot->handle;
    CMatSummary& s = Built();
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "n1", "j1", "j2", "f1", "1" }));
    EXPECT_EQ(s.FindPartRow("n1")->segNo, 4);
    EXPECT_EQ(s.FindPartRow("j2")->segNo, 7); // an angle keeps its own segment
}

// Rows are built as b2, A3, a1, B1 with serials 1 to 4. Sorting moves a1 to third place and it
// keeps serial 3 because it was met third, not because it now stands there.
TEST_F(MatSummaryTest, SortModeZeroBySegmentThenPartNumber)
{
    AddJg("b2", 2);
    AddJg("A3", 1);
    AddJg("a1", 2);
    AddJg("B1", 1);
    CMatSummary& s = Built();
    s.SortPartRows(0, false);
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "A3", "B1", "a1", "b2" }));
    EXPECT_EQ(s.FindPartRow("a1")->serial, 3); // serials stay with their rows
}

// The angles are added in the reverse of their number order, so the build order cannot pass for a
// sorted one. Part 3 shows the effect of the flag: with detail order its material sends it to the
// end, without it the number alone puts it fourth.
TEST_F(MatSummaryTest, SortDetailOrderBySizeMaterialAndLength)
{
    AddJg("6", 1, 63, 6, 1000);
    AddJg("5", 1, 63, 5, 1000);
    AddJg("4", 1, 50, 5, 1000);
    AddPlate("p", 100, 100); // not reached: no angle carries it
    CJgPart* h = AddJg("3", 1, 50, 5, 1000);
    h->material = 'H';
    AddJg("2b", 1, 40, 4, 1000.05);
    AddJg("2a", 1, 40, 4, 1000.00);
    AddJg("1", 1, 40, 4, 900);
    CMatSummary& s = Built();
    s.SortPartRows(1, true);
    // Q235 ('S') before Q345 ('H'); L40*4 before L50*5 before L63*5 before L63*6; lengths within
    // 0.1 by part number.
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "1", "2a", "2b", "4", "5", "6", "3" }));
    s.SortPartRows(1, false);
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "1", "2a", "2b", "3", "4", "5", "6" }));
}

// Kind outranks the number in detail order: "z" leads as the angle, and "o" comes last although it
// sorts before both plates by name.
TEST_F(MatSummaryTest, PlatesBeforeOthersAndAnglesFirstInDetailOrder)
{
    CJgPart* jg = AddJg("z", 1, 63, 5);
    CPlankPart* wide = AddPlate("pw", 300, 400, 8);
    CPlankPart* narrow = AddPlate("pn", 150, 400, 8);
    jg->AppendAttachPlankHandle(wide->handle);
    jg->AppendAttachPlankHandle(narrow->handle);
    CSupplementPart* other = tower.SupplementPart.Add(true);
    std::strcpy(other->sPartNo, "o");
    other->part_kind = 2;
    other->iSeg = 1;
    other->cfgWord = 1;
    CMatSummary& s = Built();
    s.SortPartRows(1, true);
    EXPECT_EQ(PartNos(s), (std::vector<std::string>{ "z", "pn", "pw", "o" }));
}

// Code looping over the plates may look others up by handle in the same loop. The lookup, whether
// it finds a plate or not, must leave the cursor and the stack depth as they were, or the loop
// would skip or repeat plates.
TEST_F(MatSummaryTest, PlateLookupByHandleKeepsTheListWalk)
{
    CPlankPart* a = AddPlate("a", 10, 10);
    CPlankPart* b = AddPlate("b", 10, 10);
    CPlankPart* c = AddPlate("c", 10, 10);
    ASSERT_EQ(tower.Plank.GetFirst(), a);
    ASSERT_EQ(tower.Plank.GetNext(), b);
    const int32_t depth = tower.Plank.GetStackDepth();
    EXPECT_EQ(tower.Plank.FromHandle(c->handle), c);
    EXPECT_EQ(tower.Plank.FromHandle(0x7FFF), nullptr);
    EXPECT_EQ(tower.Plank.GetCursor(), b);
    EXPECT_EQ(tower.Plank.GetStackDepth(), depth);
    // Had the lookup of c moved the cursor to c, this step would have gone past it.
    EXPECT_EQ(tower.Plank.GetNext(), c);
}

// The three are the angle, the plate and the supplementary part. Being in two modules or reached
// twice does not raise the number, and the two-vertex plate is left out because it would have no
// row.
TEST_F(MatSummaryTest, PartsWithoutANumberAreCountedOnceEach)
{
    AddModule(2, "呼高2", 2);
    CJgPart* jg = AddJg("", 1, 63, 5, 2000, 3); // in both modules
    AddJg("2", 1);
    CPlankPart* plate = AddPlate("", 100, 200);
    jg->AppendAttachPlankHandle(plate->handle);
    jg->startNode->linkRec.plankHandle[0] = plate->handle; // reached twice
    CPlankPart* line = tower.Plank.Add(true); // two vertices: no row, so no number needed
    line->vertexList.append(0, 0, 0);
    line->vertexList.append(100, 0, 0);
    jg->AppendAttachPlankHandle(line->handle);
    CSupplementPart* extra = tower.SupplementPart.Add(true);
    extra->count = 1;
    CMatSummary& s = Built();
    EXPECT_EQ(s.UnnumberedParts(), 3);
    EXPECT_EQ(UnnumberedPartsText(s), "没有构件编号,请先进行构件编号\n(有3个构件没有构件编号)");
}

// The module list is empty as well: a module is listed for the parts counted in it, not merely for
// being defined. With nothing unnumbered the message is empty, so callers can test it directly.
TEST_F(MatSummaryTest, EmptyTowerGivesNoRows)
{
    CMatSummary& s = Built();
    EXPECT_TRUE(s.PartRows().empty());
    EXPECT_TRUE(s.LsRows().empty());
    EXPECT_TRUE(s.Modules().empty());
    EXPECT_EQ(s.UnnumberedParts(), 0);
    EXPECT_TRUE(UnnumberedPartsText(s).IsEmpty());
}

TEST_F(MatSummaryTest, MaterialNamesAndOpenCloseTexts)
{
    EXPECT_STREQ(MaterialName('S'), "Q235");
    EXPECT_STREQ(MaterialName('H'), "Q345");
    EXPECT_STREQ(MaterialName('G'), "Q390");
    CPartSumRec row;
    row.kind = SUM_KIND_ANGLE;
    // The text gives the deviation from 90 degrees: 93 is open by 3.0, 87 closed by 3.0. A
    // deviation of 1.5 is still treated as square and gives no text.
    const struct {
        double angle;
        const char* text;
    } cases[] = { { 93, "开角3.0°" }, { 87, "合角3.0°" }, { 91.5, "" }, { 90, "" } };
    for (const auto& c : cases) {
        row.wingAngle = c.angle;
        EXPECT_EQ(OpenCloseText(row), c.text) << c.angle;
    }
    // The same 93 degrees on a plate row gives nothing, since the text applies to angles.
    row.kind = SUM_KIND_PLATE;
    row.wingAngle = 93;
    EXPECT_EQ(OpenCloseText(row), "");
}

} // namespace
