// Segment numbers given by fence and cleared, the segment check, the part-number check and finding a
// part by its number.
#include "numbering_fixture.h"

#include "output/numbering/seg_no.h"
#include "platform/textfile.h"

using namespace numberingtest;

namespace {

using SegNoTest = NumberingFixture;

TEST_F(SegNoTest, TheSegmentCheckListsWhatHasNoSegmentAndFindsTheLargest)
{
    AddJg(2, 1000);
    CJgPart* none = AddJg(0, 1000);
    CNode* exempt = AddNode(0, 0, 0, "SPQ", 0);
    exempt->skipSegCheck = 1;
    CNode* bare = AddNode(0, 0, 0, "SPQ", 0);
    int32_t largest = -1;
    EXPECT_EQ(CheckPartSegI(tower, context, &largest), 0);
    EXPECT_EQ(largest, 2);
    // none's own two nodes have no segment either.
    EXPECT_EQ(Report(kSegCheckReportName),
              FormatText("节点0x%X的某一构件组分段号小于1，需要指定分段号\n"
                         "节点0x%X的某一构件组分段号小于1，需要指定分段号\n"
                         "节点0x%X的某一构件组分段号小于1，需要指定分段号\n"
                         "角钢0X%X的分段号小于1，需要指定分段号\n",
                         none->startNode->handle, none->endNode->handle, bare->handle, none->handle)
                  .Str());
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);
    EXPECT_EQ(selected.size(), 4u);
}

TEST_F(SegNoTest, APassingCheckSaysSo)
{
    AddJg(1, 1000);
    OnSegICheck(tower, context);
    EXPECT_EQ(ui.LastMessage(), "通过构件分段号检测");
    EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty());
}

TEST_F(SegNoTest, AReportThatCannotBeCreatedStopsTheCheck)
{
    AddJg(0, 1000);
    std::filesystem::create_directories(vektest::Home());
    WriteTextFile(vektest::Home() / "blocked", "a file where the folder should be");
    context.reportFolder = vektest::Home() / "blocked";
    EXPECT_EQ(CheckPartSegI(tower, context), 0);
    EXPECT_EQ(ui.LastMessage().Find("无法创建报告文件"), 0);
    EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty());
}

TEST_F(SegNoTest, AFenceGivesPartsAndNodesTheSegment)
{
    CJgPart* a = AddJg(0, 1000);
    CPlankPart* plate = AddPlate(0, 100, 100);
    CNode* node = AddNode(0, 0, 0, "SPQ", 0);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->AppendSonJg();
    tower.m_nSegNum = 1;
    ui.AnswerInput(CString("2"), "请输入当前分段号");
    EXPECT_TRUE(SetSelPartsSegI(tower, { a->handle, plate->handle, node->handle, group->handle, 0x7777 }));
    EXPECT_EQ(tower.m_nSegNum, 2);
    EXPECT_EQ(a->segNo, 2);
    EXPECT_EQ(plate->segNo, 2);
    EXPECT_EQ(node->linkRec.segNo, 2);
    EXPECT_EQ(group->segNo, 2);
    EXPECT_EQ(tower.Jg.FromHandle(group->sonJgHandle[0])->segNo, 2);
    // Cancelled, the current number is given all the same; a fence of nothing changes nothing.
    ui.AnswerInput(std::nullopt);
    a->segNo = 0;
    EXPECT_TRUE(SetSelPartsSegI(tower, { a->handle }));
    EXPECT_EQ(a->segNo, 2);
    ui.AnswerInput(CString("3"));
    EXPECT_FALSE(SetSelPartsSegI(tower, { 0x7777 }));
    ui.Verify();
}

// "abc" and 70000 were taken silently as the current segment, 0 and -3 given as segments that the
// tables then printed; they are refused as the plug-in's segment choice refuses them, and nothing
// changes.
TEST_F(SegNoTest, ANumberThatIsNoSegmentIsRefused)
{
    CJgPart* a = AddJg(4, 1000);
    CNode* node = AddNode(0, 0, 0, "SPQ", 4);
    tower.m_nSegNum = 4;
    for (const char* typed : { "abc", "70000", "0", "-3", "", "2x", "32768" }) {
        SCOPED_TRACE(typed);
        ui.ClearEvents();
        ui.AnswerInput(CString(typed), "请输入当前分段号");
        EXPECT_FALSE(SetSelPartsSegI(tower, { a->handle, node->handle }));
        EXPECT_EQ(ui.Messages(), std::vector<CString> { "输入了非法段号" });
        EXPECT_EQ(tower.m_nSegNum, 4);
        EXPECT_EQ(a->segNo, 4);
        EXPECT_EQ(node->linkRec.segNo, 4);
    }
    ui.AnswerInput(CString(" 32767 "));
    EXPECT_TRUE(SetSelPartsSegI(tower, { a->handle }));
    EXPECT_EQ(a->segNo, 32767);
    ui.Verify();
}

TEST_F(SegNoTest, ClearingLeavesPlatesTheirSegments)
{
    CJgPart* a = AddJg(3, 1000);
    CPlankPart* plate = AddPlate(3, 100, 100);
    tower.SetModified(0);
    OnClearPartSegI(tower);
    EXPECT_EQ(a->segNo, 0);
    EXPECT_EQ(a->startNode->linkRec.segNo, 0);
    EXPECT_EQ(plate->segNo, 3);
    EXPECT_TRUE(tower.IsModified());
    EXPECT_EQ(ui.LastMessage(), "所有构件的分段号都已清空为零!");
}

TEST_F(SegNoTest, TheNumberCheckListsMissingAndSharedNumbers)
{
    CJgPart* bare = AddJg(1, 1000);
    CPlankPart* barePlate = AddPlate(1, 100, 100);
    CJgPart* a = AddJg(1, 1000, 300);
    CJgPart* b = AddJg(1, 1200, 600);
    CJgPart* near = AddJg(1, 1000.2, 900);
    std::strcpy(a->partNo, "101");
    std::strcpy(b->partNo, "101");
    std::strcpy(near->partNo, "101");
    ui.AnswerInput(CString("0.5"), "校核误差范围");
    const int found = OnPartNoCheck(tower, context);
    // a and near differ within the tolerance; b differs from both. The angle and the plate without a
    // number are each reported once as such: an empty number is no number they share (they were
    // also reported as a pair, and every unnumbered angle with every unnumbered plate of a tower).
    const std::string text = Report(kNoCheckReportName);
    EXPECT_EQ(found, 4) << text;
    EXPECT_NE(text.find(FormatText("0X%X角钢的构件号未正确输入,请查实!\n", bare->handle).Str()), std::string::npos);
    EXPECT_NE(text.find(FormatText("0X%X板的构件号未正确输入,请查实!\n", barePlate->handle).Str()), std::string::npos);
    EXPECT_EQ(text.find("连接板编了相同的构件号"), std::string::npos);
    EXPECT_NE(text.find(FormatText("0X%X角钢与0X%X角钢并不相同(", a->handle, b->handle).Str()), std::string::npos);
    EXPECT_NE(text.find(FormatText("0X%X角钢与0X%X角钢并不相同(", b->handle, near->handle).Str()), std::string::npos);
    EXPECT_EQ(text.find(FormatText("0X%X角钢与0X%X角钢", a->handle, near->handle).Str()), std::string::npos);
    EXPECT_NE(text.find("\n总计有4对构件比较有问题！\n"), std::string::npos);
    ui.Verify();
}

// Parts without a number are each reported once, however many there are, and never compared with
// one another; an angle and a plate that share a real number are still paired.
TEST_F(SegNoTest, TheNumberCheckReportsUnnumberedPartsOnceEach)
{
    std::vector<CJgPart*> angles;
    std::vector<CPlankPart*> plates;
    for (int i = 0; i < 6; ++i) {
        angles.push_back(AddJg(1, 1000 + 100 * i, 100 * i));
        plates.push_back(AddPlate(1, 100 + 10 * i, 100));
    }
    CJgPart* numbered = AddJg(1, 1000);
    CPlankPart* sameNo = AddPlate(1, 100, 100);
    std::strcpy(numbered->partNo, "7");
    std::strcpy(sameNo->partNo, "7");
    ui.AnswerInput(CString("0.5"), "校核误差范围");
    const int found = OnPartNoCheck(tower, context);
    const std::string text = Report(kNoCheckReportName);
    EXPECT_EQ(found, 13) << text;
    for (CJgPart* jg : angles) {
        const std::string line = FormatText("0X%X角钢的构件号未正确输入,请查实!\n", jg->handle).Str();
        ASSERT_NE(text.find(line), std::string::npos);
        EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos);
        EXPECT_EQ(text.find(FormatText("0X%X角钢与", jg->handle).Str()), std::string::npos);
    }
    for (CPlankPart* plate : plates)
        EXPECT_NE(text.find(FormatText("0X%X板的构件号未正确输入,请查实!\n", plate->handle).Str()), std::string::npos);
    EXPECT_NE(text.find(FormatText("0X%X角钢与0X%X连接板编了相同的构件号\n", numbered->handle, sameNo->handle).Str()),
              std::string::npos);
    ui.Verify();
}

// Many angles rightly given one number and one that differs: only the pairs with the one that differs
// are reported, each once, in the order of the list.
TEST_F(SegNoTest, TheNumberCheckPairsOnlyPartsThatDiffer)
{
    std::vector<CJgPart*> alike;
    for (int i = 0; i < 5; ++i)
        alike.push_back(AddJg(1, 1000));
    CJgPart* longer = AddJg(1, 1500);
    alike.push_back(AddJg(1, 1000));
    for (CJgPart* jg : alike)
        std::strcpy(jg->partNo, "12");
    std::strcpy(longer->partNo, "12");
    ui.AnswerInput(CString("0.5"), "校核误差范围");
    const int found = OnPartNoCheck(tower, context);
    const std::string text = Report(kNoCheckReportName);
    EXPECT_EQ(found, 6) << text;
    size_t at = 0;
    for (size_t i = 0; i < alike.size(); ++i) {
        const std::string pair = i < 5
            ? FormatText("0X%X角钢与0X%X角钢并不相同(", alike[i]->handle, longer->handle).Str()
            : FormatText("0X%X角钢与0X%X角钢并不相同(", longer->handle, alike[i]->handle).Str();
        const size_t where = text.find(pair);
        ASSERT_NE(where, std::string::npos) << pair;
        if (i > 0)
            EXPECT_GT(where, at);
        at = where;
    }
    ui.Verify();
}

TEST_F(SegNoTest, LocatingAPart)
{
    CJgPart* bare = AddJg(1, 1000);
    CJgPart* jg = AddJg(1, 1000);
    std::strcpy(jg->partNo, "105a");
    CPlankPart* plate = AddPlate(1, 100, 100);
    std::strcpy(bare->partNo, "");
    std::strcpy(plate->partNo, "106");
    const struct {
        std::optional<CString> typed;
        CString shown;
    } cases[] = {
        { CString("105A"), FormatText("此构件为句柄为0X%X的角钢", jg->handle) },
        { CString("106"), FormatText("此构件为节点0X%X处的板", plate->datumNodeHandle) },
        { CString("999"), "未找到该构件!" },
        { std::nullopt, FormatText("此构件为句柄为0X%X的角钢", bare->handle) },
    };
    for (const auto& c : cases) {
        ui.AnswerInput(c.typed, "请输入构件编号:");
        OnLocatePart(tower);
        EXPECT_EQ(ui.LastMessage(), c.shown);
    }
    ui.Verify();
}

} // namespace
