// The plug-in's model queries on a small tower: the bolts' leg, sorted size texts, finding parts
// by number, the segment numbers, the pool walks and the node box.
#include "plugin_fixture.h"

#include "cadplugin/model/plugin_queries.h"
#include "model/base/bitword.h"
#include "model/base/nopool.h"
#include "platform/exceptions.h"

#include <cstring>
#include <functional>

using namespace plugintest;

namespace {

// Every test works on the one shared PluginTower, so the fixture empties it both before and after:
// parts left behind would change the searches, segment lists and part sets of the next test.
struct QueryTower : ::testing::Test {
    QueryTower() { PluginTower().Empty(); }
    ~QueryTower() override { PluginTower().Empty(); }
    CTower& tower = PluginTower();

    // Makes a bar 1000 long up the z axis. Its two leg normals differ (-y for X, -x for Y), so a
    // bolt's work normal alone tells which leg it sits on.
    CJgPart* Angle(const char* partNo, int32_t seg = 1)
    {
        CJgPart* jg = tower.Jg.Add(true);
        std::strcpy(jg->partNo, partNo);
        jg->segNo = seg;
        jg->startPos = f3dPoint(0, 0, 0);
        jg->endPos = f3dPoint(0, 0, 1000);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        return jg;
    }
    // Only the work normal is set, because the leg count goes by direction; the bolt has no
    // position or diameter here.
    void Bolt(CJgPart* jg, const f3dPoint& norm)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetWorkNorm(norm);
        jg->lsRefList->Append(bolt, 0);
    }
};

} // namespace

TEST_F(QueryTower, TheBoltsDecideTheMainLegOnlyWhenTheSettingLeavesItOpen)
{
    CJgPart* jg = Angle("1");
    EXPECT_EQ(IsLsMainOnXWing(*jg), 0); // no bolts: a tie
    Bolt(jg, jg->GetWingNormX());
    Bolt(jg, jg->GetWingNormX());
    Bolt(jg, jg->GetWingNormY());
    Bolt(jg, jg->GetWingNormY());
    EXPECT_EQ(IsLsMainOnXWing(*jg), 0); // 2 and 2: the Y leg
    // The fifth bolt breaks the tie, 3 to 2 for the X leg.
    Bolt(jg, jg->GetWingNormX());
    EXPECT_EQ(IsLsMainOnXWing(*jg), 1);
    // An explicit second argument outranks the bolts: 0 gives the Y leg although the X leg holds
    // more of them.
    EXPECT_EQ(IsLsMainOnXWing(*jg, 0), 0);
    EXPECT_EQ(IsLsMainOnXWing(*jg, 1), 1);
    // A reference without a bolt makes the count throw instead of being passed over.
    jg->lsRefList->AppendEmpty();
    EXPECT_THROW(IsLsMainOnXWing(*jg), CPtrException);
}

TEST(SortGuiGeStrArray, SortsByTheNumbersOfTheTexts)
{
    std::vector<CString> sizes { "L63X5", "L56X4", "L63X4" };
    // The first number decides and the second settles equals: 56 comes before 63, then 63X4 before
    // 63X5.
    SortGuiGeStrArray(sizes, 1);
    EXPECT_EQ(sizes, (std::vector<CString> { "L56X4", "L63X4", "L63X5" }));
    std::vector<CString> plates { "-10", "-8", "-12" };
    std::vector<int> index;
    SortGuiGeStrArray(plates, 0, &index);
    // The minus sign does not count as a negative number, otherwise -12 would come first.
    EXPECT_EQ(plates, (std::vector<CString> { "-8", "-10", "-12" }));
    // The index gives each sorted text's old position: "-8" stood at 1, "-10" at 0.
    EXPECT_EQ(index, (std::vector<int> { 1, 0, 2 }));
    std::vector<CString> mixed { "M20X60", "none", "M16X40", "x" };
    SortGuiGeStrArray(mixed, 1);
    // Texts without any number go ahead of those with one.
    EXPECT_EQ(mixed, (std::vector<CString> { "none", "x", "M16X40", "M20X60" }));
}

TEST_F(QueryTower, FindsAnglesFirstThenBentAnglesThenPlates)
{
    CJgPart* first = Angle("A1");
    // Differs from the first only in case, and still counts as a second match for "A1".
    Angle("a1");
    CPlankPart* plate = tower.Plank.Add(true);
    std::strcpy(plate->partNo, "A1");
    CPlankPart* onlyPlate = tower.Plank.Add(true);
    std::strcpy(onlyPlate->partNo, "P7");
    CJgPart* split = Angle("S1");
    split->classFlags |= JG_CLASS_SPLIT;
    // The index a drawing run builds once answers as the search of the lists does.
    const CPartNoIndex index(tower);
    using Find = std::function<CPart*(const char*, int*)>;
    for (const Find& find : { Find([&](const char* no, int* n) { return FindPartByNo(tower, no, n); }),
                              Find([&](const char* no, int* n) { return index.Find(no, n); }) }) {
        int count = 0;
        EXPECT_EQ(find("A1", &count), first);
        // The plate numbered A1 is not counted, since the angles already matched.
        EXPECT_EQ(count, 2);
        EXPECT_EQ(find("a1", nullptr), first);
        EXPECT_EQ(find("P7", &count), onlyPlate);
        EXPECT_EQ(count, 1);
        // A value no search would return, to show that a failed search leaves the caller's count
        // untouched.
        count = -1;
        EXPECT_EQ(find("S1", &count), nullptr);
        EXPECT_EQ(count, -1);
        EXPECT_EQ(find(nullptr, &count), nullptr);
    }
}

TEST_F(QueryTower, SegmentNumbersOfAnglesAndNodeRecordsSortedOnce)
{
    Angle("1", 3);
    Angle("2", 1);
    Angle("3", 3);
    CNode* node = tower.Node.Add(true);
    node->linkRec.segNo = 2;
    std::vector<int32_t> segs;
    // Segment 3 occurs on two angles but is listed once; 2 comes from the node record alone.
    EXPECT_EQ(GetSegINoArray(tower, segs), 3);
    EXPECT_EQ(segs, (std::vector<int32_t> { 1, 2, 3 }));
}

TEST_F(QueryTower, UsedNumbersOfAPoolAndTheNodeBox)
{
    CNoPool pool;
    EXPECT_EQ(GetUsedNoCount(pool), 0);
    pool.SetNoState(3, 1);
    // State 0 means unused, so the walk below steps from 3 straight to 7.
    pool.SetNoState(4, 0);
    pool.SetNoState(7, 1);
    EXPECT_EQ(GetFirstUsedNo(pool), 3);
    // The walk continues from where GetFirstUsedNo left the pool, so that call has to come first;
    // 0 marks the end.
    EXPECT_EQ(GetNextUsedNo(pool), 7);
    EXPECT_EQ(GetNextUsedNo(pool), 0);
    EXPECT_EQ(GetUsedNoCount(pool), 2);

    CHandleList<CNode*> nodes;
    SCOPE_STRU box;
    GetNodeListScope(nodes, box);
    // With no nodes the box stays inside out, minimum above maximum, so callers can't take it for
    // a real extent.
    EXPECT_EQ(box.fMinX, 100000);
    EXPECT_EQ(box.fMaxZ, -100000);
    CNode* a = tower.Node.Add(true);
    a->pos = f3dPoint(-5, 2, 30);
    CNode* b = tower.Node.Add(true);
    b->pos = f3dPoint(4, -1, 10);
    nodes.Append(a);
    nodes.Append(b);
    GetNodeListScope(nodes, box);
    EXPECT_EQ(box.fMinX, -5);
    EXPECT_EQ(box.fMaxX, 4);
    EXPECT_EQ(box.fMinZ, 10);
}

TEST_F(QueryTower, ModulePartsByBodyNumberAndLegQuadrant)
{
    CTowerModule* module = tower.Module.Add(true);
    CJgPart* body = Angle("B");
    std::strcpy(body->layer, "SZ1");
    // The body part belongs to the module through the bit of the module's body number.
    body->cfgWord = NumToBit(module->GetBodyNo());
    CJgPart* leg = Angle("L");
    std::strcpy(leg->layer, "LZ1");
    leg->startPos = f3dPoint(100, 100, 0);
    leg->endPos = f3dPoint(200, 200, -1000);
    leg->startNode = tower.Node.Add(true);
    leg->startNode->pos = leg->startPos;
    leg->endNode = tower.Node.Add(true);
    leg->endNode->pos = leg->endPos;
    leg->cfgWord = 0x2; // leg number 2
    CHandleList<CNode*> nodes;
    CHandleList<CJgPart*> angles;
    // Shares its bit with the leg's cfgWord, which brings the leg into the set beside the body
    // part.
    module->legSets[0] = 0x2;
    GetLegPartSet(tower, *module, nodes, angles, false);
    EXPECT_EQ(angles.GetNodeNum(), 2);
    CHandleList<CJgPart*> active;
    // Leg 1 is now the active one in the first quadrant, so asking for active legs only drops leg
    // 2 and leaves the body part.
    tower.m_arrActiveQuadLegNo[0] = 1;
    GetLegPartSet(tower, *module, nodes, active, true);
    EXPECT_EQ(active.GetNodeNum(), 1);
}
