// Part numbering: the numbers of a segment, the sort rules, identical parts sharing a number, the
// all-or-nothing run, the process file's bytes and the numbering command's questions.
#include "numbering_fixture.h"

#include "output/numbering/seg_no.h"
#include "platform/codepage.h"
#include "platform/file_dialog.h"
#include "platform/files.h"

using namespace numberingtest;

namespace {

// Builds small towers of angles and plates, numbers them, and checks the numbers in the parts, the
// records returned and the messages shown. Some tests number directly through Run, which needs no
// scripted answers; the command tests script the answers before calling the command. The sort
// rules sit in the global sys, so each test sets them afresh and puts the old value back at the
// end, while the base fixture clears the list of reserved numbers.
class PartNoTest : public NumberingFixture {
protected:
    // The false keeps angles and plates in one common order instead of putting angles first. The
    // tests pass the highest segment number in their tower as segCount.
    PART_NO_RUN Run(int segCount) { return CodePartNo(tower, sys.partNoRule, false, segCount); }
    // Slot 2, for example, becomes { 1, 2, 2 }, so the four slots hold different rules.
    static PartNoRule DefaultRules(int i) { return { 1, i, i }; }
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            sys.partNoRule[i] = DefaultRules(i);
    }
    void TearDown() override { sys = savedSys; }
    // Copied while the fixture is constructed, before SetUp overwrites the rules; a copy taken
    // later would restore the test's own rules.
    CSysPara savedSys = sys;
};

TEST_F(PartNoTest, NumbersOfASegment)
{
    // Up to 99 the serial takes two digits straight after the segment, so 2 and 1 give 201. From
    // 100 on a dash parts them, since 2100 could also be read as segment 21.
    const struct {
        int seg, serial;
        const char* no;
    } cases[] = { { 2, 1, "201" }, { 2, 99, "299" }, { 2, 100, "2-100" }, { 2, 101, "2-101" }, { 12, 5, "1205" } };
    for (const auto& c : cases)
        EXPECT_EQ(SegPartNo(c.seg, c.serial), c.no) << c.seg << " " << c.serial;
    // A reserved number (of any case) is skipped: the serial moves on.
    ReservedPartNos() = { "202", "2-100" };
    // Serial 2 gives 202, which is reserved, so 203 is returned and serial is left at 4, the next
    // one to try.
    int serial = 2;
    EXPECT_EQ(NextNewPartNo(2, serial), "203");
    EXPECT_EQ(serial, 4);
    serial = 100;
    EXPECT_EQ(NextNewPartNo(2, serial), "2-101");
}

TEST_F(PartNoTest, DifferentAnglesOfASegmentCountUpTopFirst)
{
    // The tops lie at z0 + length: 1000 for low, 4200 for high, 1100 for left. The parts are made
    // in another order than the one expected, so numbers handed out in order of creation would
    // fail.
    CJgPart* low = AddJg(2, 1000, 0, 0);
    CJgPart* high = AddJg(2, 1200, 0, 3000);
    CJgPart* left = AddJg(2, 1100, -500, 0); // its top lies where low's does not: higher
    const PART_NO_RUN run = Run(2);
    EXPECT_STREQ(high->partNo, "201");
    EXPECT_STREQ(left->partNo, "202");
    EXPECT_STREQ(low->partNo, "203");
    ASSERT_EQ(run.records.size(), 3u);
    // Records follow the order of numbering, so the first is the highest angle, with N for a new
    // number.
    EXPECT_EQ(FormatPartNoRecord(run.records[0]), FormatText("%4X, 2,L,N,201", high->handle));
}

TEST_F(PartNoTest, EqualTopsGoLeftFirst)
{
    // Both tops are at 1000, as 0 + 1000 and -500 + 1500, which leaves x to decide. The right
    // angle is made first so that creation order cannot give the same result.
    CJgPart* right = AddJg(1, 1000, 500, 0);
    CJgPart* left = AddJg(1, 1500, -500, -500);
    Run(1);
    EXPECT_STREQ(left->partNo, "101");
    EXPECT_STREQ(right->partNo, "102");
}

TEST_F(PartNoTest, IdenticalAnglesShareTheirSegmentsNumber)
{
    // All three have the same section and length. Only the segment keeps the third from sharing
    // the number.
    CJgPart* a = AddJg(1, 1000, 0, 0);
    CJgPart* b = AddJg(1, 1000, 300, 0);
    CJgPart* other = AddJg(2, 1000, 600, 0);
    const PART_NO_RUN run = Run(2);
    EXPECT_STREQ(a->partNo, "101");
    EXPECT_STREQ(b->partNo, "101");
    EXPECT_STREQ(other->partNo, "201");
    ASSERT_EQ(run.records.size(), 3u);
    // With equal tops, b at x 300 comes after a at x 0, so b is the one recorded as a repeat.
    EXPECT_EQ(run.records[1].handle, b->handle);
    EXPECT_EQ(run.records[1].noKind, 'R');
}

TEST_F(PartNoTest, EqualGeneralMaterialNumbersShareANumber)
{
    CJgPart* a = AddJg(1, 1000, 0, 0);
    CJgPart* b = AddJg(1, 1700, 300, 0);
    // The lengths 1000 and 1700 differ, so only the common value 7 can make these two share a
    // number.
    a->statMatNo = b->statMatNo = 7;
    Run(1);
    EXPECT_STREQ(b->partNo, a->partNo);
}

TEST_F(PartNoTest, IdenticalPlatesOfTwoSegmentsGetTwoNumbers)
{
    CPlankPart* p1 = AddPlate(1, 200, 300);
    CPlankPart* p2 = AddPlate(2, 200, 300);
    CPlankPart* p3 = AddPlate(2, 200, 300);
    const PART_NO_RUN run = Run(2);
    EXPECT_STREQ(p1->partNo, "101");
    EXPECT_STREQ(p2->partNo, "201");
    EXPECT_STREQ(p3->partNo, "201");
    ASSERT_EQ(run.records.size(), 3u);
    // The dash marks a plate and R a repeat: p3 repeats p2 of its own segment, not p1.
    EXPECT_EQ(FormatPartNoRecord(run.records[2]), FormatText("%4X, 2,-,R,201", p3->handle));
}

TEST_F(PartNoTest, TheFaceRuleSortsByItsPartition)
{
    std::vector<PART_NO_ENTRY> parts(3);
    const int faces[] = { 0, 4, 2 };
    for (int i = 0; i < 3; ++i)
        parts[static_cast<size_t>(i)].faceOrder = faces[i];
    // Both bounds are inclusive indexes, so 0 and 2 cover all three entries. A lower bound above
    // the upper one, as in the call further down, returns 0.
    EXPECT_EQ(SortPartArray(parts, 0, 2, CmpPartFaceOrder), 1);
    EXPECT_EQ(parts[0].faceOrder, 0);
    EXPECT_EQ(parts[1].faceOrder, 2);
    EXPECT_EQ(parts[2].faceOrder, 4);
    EXPECT_EQ(SortPartArray(parts, 2, 1, CmpPartFaceOrder), 0);
    // A long run of equal orders is sorted without running deep.
    std::vector<PART_NO_ENTRY> many(20000);
    EXPECT_EQ(SortPartArray(many, 0, 19999, CmpPartFaceOrder), 1);
}

TEST_F(PartNoTest, AnglesFirstPutsRodsAheadOfPlates)
{
    CPlankPart* plate = AddPlate(1, 200, 300);
    // At z 9000 the plate is far above the angle's top at 1000, so the common order numbers it
    // first. Node and plate origin are moved together to keep the two consistent.
    tower.Node.FromHandle(plate->datumNodeHandle)->pos = f3dPoint(0, 0, 9000);
    plate->ucs.origin = f3dPoint(0, 0, 9000);
    CJgPart* jg = AddJg(1, 1000);
    CodePartNo(tower, sys.partNoRule, false, 1);
    EXPECT_STREQ(plate->partNo, "101");
    // The second run starts from parts that already carry numbers and replaces them: the plate
    // goes from 101 to 102.
    CodePartNo(tower, sys.partNoRule, true, 1);
    EXPECT_STREQ(jg->partNo, "101");
    EXPECT_STREQ(plate->partNo, "102");
}

TEST_F(PartNoTest, TooManyNumbersInASegmentLeaveEveryNumberAsItWas)
{
    // Segment 1 has room for its angle, yet that angle must keep OLD too. Writing numbers into
    // parts before every segment is known to fit would break this.
    CJgPart* a = AddJg(1, 1000);
    std::strcpy(a->partNo, "OLD");
    CJgPart* b = AddJg(2, 1000);
    std::strcpy(b->partNo, "OLD2");
    // Every number of segment 2 up to serial 999 is taken: the first new one needs serial 1000.
    for (int serial = 1; serial <= 999; ++serial)
        ReservedPartNos().push_back(SegPartNo(2, serial));
    const PART_NO_RUN run = Run(2);
    EXPECT_EQ(run.overflowSeg, 2);
    EXPECT_TRUE(run.records.empty());
    EXPECT_STREQ(a->partNo, "OLD");
    EXPECT_STREQ(b->partNo, "OLD2");
}

TEST_F(PartNoTest, APlateWithoutItsNodeIsRemovedAndNotNumbered)
{
    CPlankPart* kept = AddPlate(1, 200, 300);
    CPlankPart* lost = AddPlate(1, 250, 300, false); // not the same: no repeat of the first
    // The run deletes this plate, so the handle is saved first; reading it through the pointer
    // afterwards would be a use after free.
    const uint32_t lostHandle = lost->handle;
    const PART_NO_RUN run = Run(1);
    EXPECT_STREQ(kept->partNo, "101");
    EXPECT_EQ(run.removedPlates, std::vector<uint32_t> { lostHandle });
    EXPECT_EQ(tower.Plank.FromHandle(lostHandle), nullptr);
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0].handle, kept->handle);
}

TEST_F(PartNoTest, TheProcessFileHoldsTheHeaderAndTheRecordsInCodePage936)
{
    const std::filesystem::path path = vektest::Home() / "p.no";
    // The two records show the padding: 0x2A is widened to four columns and segment 1 to two,
    // while 1234 and 12 already fill theirs.
    const std::vector<PART_NO_RECORD> records = { { 0x2A, 1, 'L', 'N', "101" }, { 0x1234, 12, '-', 'R', "12-100" } };
    ASSERT_TRUE(WritePartNoFile(path, records));
    std::string bytes;
    // Compared as raw bytes, so a wrong encoding or a bare line feed cannot be hidden by text
    // conversion.
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const std::string expected = Utf8ToCp936("构件句柄，段号，构件类型，编号类型，构件编号") + "\r\n" +
        Utf8ToCp936("'L':角钢;'-':钢板; 'N':新编号;'R':重复上一编号;'S':指定为后面的编号") + "\r\n" +
        "  2A, 1,L,N,101\r\n1234,12,-,R,12-100\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST_F(PartNoTest, TheCommandAsksChecksNumbersAndSavesTheProcess)
{
    CJgPart* jg = AddJg(3, 1000);
    const std::filesystem::path path = vektest::Home() / "run.no";
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDYES, "是否将编号过程保存下来");
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [&](CFileDialogRecord& d) {
        // What the command put into the dialog is checked before the test overwrites the file name
        // with its own choice.
        EXPECT_EQ(d.m_sFilter, "编号过程文件(*.no)|*.no||");
        EXPECT_EQ(d.m_sDefExt, "no");
        EXPECT_EQ(d.m_sFileName, "无标题.no"); // the title of a model never saved
        d.m_sFileName = path.string();
    });
    // Building the tower may already have marked it modified; cleared here, the flag checked below
    // can only come from the command.
    tower.SetModified(0);
    EXPECT_TRUE(OnCodePartNo(tower, sys, context));
    EXPECT_STREQ(jg->partNo, "301");
    // The command is given no segment count; the angle's segment 3 ends up as the tower's current
    // number.
    EXPECT_EQ(tower.m_nSegNum, 3);
    EXPECT_TRUE(tower.IsModified());
    EXPECT_TRUE(std::filesystem::exists(path));
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("塔材编号完毕")), messages.end());
    ui.Verify();
}

TEST_F(PartNoTest, TheCommandSaysWhichPlatesItRemoved)
{
    AddJg(1, 1000);
    CPlankPart* lost = AddPlate(1, 250, 300, false);
    // Saved before the command deletes the plate, because the message and the lookup below still
    // need it.
    const uint32_t h = lost->handle;
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    // With No to saving, no file dialog is scripted.
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
    EXPECT_TRUE(OnCodePartNo(tower, sys, context));
    EXPECT_EQ(tower.Plank.FromHandle(h), nullptr);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        FormatText("以下1块钢板的基准节点已不存在,已从模型中删除:0X%X", h)),
              messages.end());
    ui.Verify();
}

TEST_F(PartNoTest, TheCommandStopsOnASegmentlessAngleAndOnNo)
{
    // AddJg gives segment 0 to both end nodes as well, which is why the refusal counts three
    // parts.
    CJgPart* jg = AddJg(0, 1000);
    std::strcpy(jg->partNo, "X1");
    ui.AnswerMessage(IDNO, "真的要进行构件编号吗?");
    EXPECT_FALSE(OnCodePartNo(tower, sys, context));
    // The first call ends at the No. Only this second one gets as far as the segment check, so one
    // report event is expected for both calls together.
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    EXPECT_FALSE(OnCodePartNo(tower, sys, context));
    // The refusal names the angle and its nodes, none with a segment, and says what to do.
    EXPECT_EQ(ui.LastMessage(),
              FormatText("没有通过构件段号检查,不能进行构件编号!\n以下3个构件没有分段号(小于1):节点0X%X,节点0X%X,"
                         "角钢0X%X\n请选中这些构件,用\"指定构件分段号\"为它们指定分段号后再进行构件编号",
                         jg->startNode->handle, jg->endNode->handle, jg->handle));
    EXPECT_STREQ(jg->partNo, "X1");
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);
    ui.Verify();
}

TEST_F(PartNoTest, ClearingAsksFirst)
{
    CJgPart* jg = AddJg(1, 1000);
    std::strcpy(jg->partNo, "101");
    ui.AnswerMessage(IDNO, "真的要清空所有构件编号吗?");
    // A No returns false and keeps the number; the same call after a Yes empties it.
    EXPECT_FALSE(OnClearPartNo(tower));
    EXPECT_STREQ(jg->partNo, "101");
    ui.AnswerMessage(IDYES, "真的要清空所有构件编号吗?");
    EXPECT_TRUE(OnClearPartNo(tower));
    EXPECT_STREQ(jg->partNo, "");
    EXPECT_EQ(ui.LastMessage(), "所有构件编号已清空!");
    ui.Verify();
}

} // namespace
