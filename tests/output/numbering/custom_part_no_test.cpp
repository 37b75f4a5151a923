// Custom numbering: a process file read back unchanged, edited by hand (numbers given by hand, records
// moved, segments changed) and rewritten with the numbers given.
#include "numbering_fixture.h"

#include "output/numbering/custom_part_no.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/textfile.h"

using namespace numberingtest;

namespace {

class CustomPartNoTest : public NumberingFixture {
protected:
    // A process file of the records, through the writer of the numbering run.
    std::filesystem::path WriteProcess(const std::vector<PART_NO_RECORD>& records)
    {
        const std::filesystem::path path = vektest::Home() / "edited.no";
        EXPECT_TRUE(WritePartNoFile(path, records));
        return path;
    }
    bool RunOn(const std::filesystem::path& path)
    {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [&](CFileDialogRecord& d) {
            EXPECT_TRUE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sFilter, "编号过程文件(*.no)|*.no||");
            d.m_sFileName = path.string();
        });
        return OnCustomPartNo(tower);
    }
    // The numbers the records of a text get, in order.
    std::vector<std::string> Numbers(const char* lines)
    {
        std::vector<PART_NO_RECORD> records = ParsePartNoRecords(CString("h1\nh2\n") + lines);
        NumberPartNoRecords(tower, records);
        std::vector<std::string> out;
        for (const PART_NO_RECORD& r : records)
            out.push_back(r.partNo.Str());
        return out;
    }
};

TEST_F(CustomPartNoTest, AProcessReadBackUnchangedGivesTheSameNumbers)
{
    CJgPart* a = AddJg(1, 1000, 0, 3000);
    CJgPart* b = AddJg(1, 1000, 300, 3000);
    CPlankPart* plate = AddPlate(2, 100, 200);
    const PART_NO_RUN run = CodePartNo(tower, sys.partNoRule, false, 2);
    const std::filesystem::path path = WriteProcess(run.records);
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, before));
    a->partNo[0] = b->partNo[0] = plate->partNo[0] = '\0';
    tower.SetModified(0);
    EXPECT_TRUE(RunOn(path));
    EXPECT_STREQ(a->partNo, "101");
    EXPECT_STREQ(b->partNo, "101");
    EXPECT_STREQ(plate->partNo, "201");
    EXPECT_TRUE(tower.IsModified());
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CustomPartNoTest, EditedRecordsTable)
{
    const struct {
        const char* lines;
        std::vector<std::string> numbers;
    } cases[] = {
        // A number given by hand is kept and skipped by the counting; repeats follow it.
        { "21,1,L,N,101\n22,1,L,S,150\n23,1,L,R,150\n24,1,L,N,102\n", { "101", "150", "150", "102" } },
        { "21,1,L,S,102\n22,1,L,N,101\n23,1,L,N,102\n", { "102", "101", "103" } },
        // Two segments interleaved each count from 1; an edited segment moves a part into its range.
        { "21,1,L,N,x\n22,2,L,N,x\n23,1,-,N,x\n24, 2,L,R,x\n25,3,L,N,x\n", { "101", "201", "102", "102", "301" } },
        // Leading blanks, tabs, empty lines and missing fields (a missing kind repeats).
        { "  2A,\t1,L,N,9\n\n,,,\n2B,1\n", { "101", "101" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Numbers(c.lines), c.numbers) << c.lines;
}

TEST_F(CustomPartNoTest, MovingARecordChangesWhoGetsWhichNumber)
{
    CJgPart* a = AddJg(1, 1000);
    CJgPart* b = AddJg(1, 1200);
    const std::filesystem::path path =
        WriteProcess({ { b->handle, 1, 'L', 'N', "102" }, { a->handle, 1, 'L', 'N', "101" } });
    EXPECT_TRUE(RunOn(path));
    EXPECT_STREQ(b->partNo, "101");
    EXPECT_STREQ(a->partNo, "102");
}

TEST_F(CustomPartNoTest, SupplementaryNumbersAreReservedAndHandlesOfNothingStillCount)
{
    CSupplementPart* extra = tower.SupplementPart.Add(true);
    std::strcpy(extra->sPartNo, "101");
    CJgPart* a = AddJg(1, 1000);
    const std::filesystem::path path =
        WriteProcess({ { 0x7777, 1, 'L', 'N', "" }, { a->handle, 1, 'L', 'N', "" } });
    EXPECT_TRUE(RunOn(path));
    EXPECT_STREQ(a->partNo, "103");
    EXPECT_TRUE(IsPartNoUsed("101"));
    CString text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_NE(text.Find("7777, 1,L,N,102"), -1);
}

TEST_F(CustomPartNoTest, ALongNumberIsCutToItsFieldAndLongLinesAreBounded)
{
    std::vector<PART_NO_RECORD> records =
        ParsePartNoRecords(CString("h\nh\n21,1,L,S,12345678901234567890\n") + std::string(5000, '7') + ",1,L,N\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].partNo, "123456789012345");
    EXPECT_EQ(records[1].handle, 0u); // a handle beyond 32 bits names nothing
}

TEST_F(CustomPartNoTest, AFileThatCannotBeReadChangesNothing)
{
    CJgPart* a = AddJg(1, 1000);
    std::strcpy(a->partNo, "OLD");
    EXPECT_FALSE(RunOn(vektest::Home() / "missing.no"));
    EXPECT_EQ(ui.LastMessage().Find("无法读取编号过程文件"), 0);
    EXPECT_STREQ(a->partNo, "OLD");
    ui.Verify();
}

} // namespace
