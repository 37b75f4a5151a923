// The angle and plate NC commands on a small tower: what is collected, where the files go, and
// which files are refused or listed as not written.
#include "nc_fixture.h"

#include "dialogs/nodecmd/value_dlgs.h"
#include "model/parts/joint/joint.h"
#include "output/nc/nc_commands.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <iterator>
#include <string>

namespace {

using namespace nctest;
namespace fs = std::filesystem;

class NcCommands : public ::testing::Test {
protected:
    NcCommands()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        settings.driverPath = FromPath(vektest::Home() / "test.drv");
        settings.outputFolder = FromPath(vektest::Home() / "NC");
        settings.prefix = "A";
    }
    void Driver(const std::string& text) { ASSERT_TRUE(WriteFileAtomically(ToPath(settings.driverPath), text)); }
    void AnswerWidth(int width)
    {
        ui.AnswerDialogAs<CInputDlg>(CInputDlg::kDialogName, IDOK, [width](CInputDlg& d) {
            EXPECT_EQ(d.m_sValueTitle, "生成角钢肢宽(mm)≥～的NC数据");
            d.m_nValue = width;
        });
    }
    static std::string Read(const fs::path& path)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    fs::path Folder() const { return vektest::Home() / "NC" / "T1"; }

    NcTower t;
    CScriptedUI ui;
    CNcSettings settings;
};

TEST_F(NcCommands, AnglesOfTheMinimumWidthAndTheDirectoryFiles)
{
    Driver("<N>%PART_NO%#\n"
           "</DIRECTORY>\nDIR_FILE_NAME LIST.TXT\nPRINT_MODE TEXT\n<%PART_NO%,%LENGTH%>\n<DIRECTORY>\n"
           "</DIRECTORY>\nDIR_FILE_NAME INDEX.BIN\n<%WING_WIDE$SHORT$%>\n<DIRECTORY>\n"
           "</DIRECTORY>\nDIR_FILE_NAME EMPTY.TXT\n<DIRECTORY>\n");
    CJgPart* wide = t.AngleAlongX(0, 1000, "101");
    CJgPart* narrow = t.AngleAlongX(0, 1000, "102", 56);
    CJgPart* hidden = t.AngleAlongX(0, 1000, "103");
    hidden->classFlags |= JG_CLASS_HIDDEN;
    AnswerWidth(63);
    GenJgNcData(t.tower, { wide->handle, narrow->handle, hidden->handle, 0x9999 }, "T1.vek", settings);
    EXPECT_EQ(Read(Folder() / "A101.dat"), "NA101\r\n\r\n");
    EXPECT_FALSE(fs::exists(Folder() / "A102.dat"));
    EXPECT_FALSE(fs::exists(Folder() / "A103.dat"));
    EXPECT_EQ(Read(Folder() / "LIST.TXT"), "A101,1000.0\r\n");
    EXPECT_EQ(Read(Folder() / "INDEX.BIN"), std::string("\x3F\x00", 2));
    EXPECT_FALSE(fs::exists(Folder() / "EMPTY.TXT")) << "a block without lines gives no file";
    // The narrow angle is named as left out; the hidden one is no part of its own.
    EXPECT_EQ(ui.LastMessage(), "NC数据已生成!\n共生成3个文件\n其中1个角钢编号的NC数据,保存在" + FromPath(Folder() / "")
                                    + "\n肢宽小于63mm未生成:102");
}

TEST_F(NcCommands, SegmentsGiveTheirBentAngleAndCombinedAnglesTheirMembers)
{
    Driver("<%PART_NO%>\n</DIRECTORY>\nDIR_FILE_NAME LIST.TXT\n<%PART_NO%;>\n");
    CJgPart* s1 = t.AngleAlongX(0, 1000, "");
    CJgPart* s2 = t.AngleAlongX(1000, 2000, "");
    CHuoQuJgPart* bent = t.tower.HuoQuJg.Add(true);
    std::strcpy(bent->partNo, "301");
    for (CJgPart* s : { s1, s2 }) {
        s->classFlags = JG_CLASS_SEGMENT;
        s->bentJgHandle = bent->handle;
        bent->segList.Append(s);
    }
    CJgPart* m1 = t.AngleAlongX(0, 1000, "401");
    CJgPart* m2 = t.AngleAlongX(0, 1000, "402");
    CGroupJgPart* group = t.tower.GroupJg.Add(true);
    group->wingWide = 63;
    group->sonJgHandle[0] = m1->handle;
    group->sonJgHandle[1] = m2->handle;
    settings.prefix = "";
    AnswerWidth(0);
    GenJgNcData(t.tower, { s1->handle, s2->handle, group->handle }, "T1", settings);
    EXPECT_EQ(Read(Folder() / "301.dat"), "301\r\n");
    EXPECT_EQ(Read(Folder() / "401.dat"), "401\r\n");
    EXPECT_EQ(Read(Folder() / "402.dat"), "402\r\n");
    // Both segments were selected: the bent angle is listed once, as the combined angle is.
    EXPECT_EQ(Read(Folder() / "LIST.TXT"), "301;402;");
    EXPECT_EQ(ui.LastMessage(), "NC数据已生成!\n共生成4个文件\n其中3个角钢编号的NC数据,保存在" + FromPath(Folder() / ""))
        << "the bent angle's file counts once";
}

TEST_F(NcCommands, NamesThatWouldLeaveTheFolderAreRefused)
{
    Driver("<%PART_NO%>\n</DIRECTORY>\nDIR_FILE_NAME ../OUT.TXT\n<x>\n");
    CJgPart* bad = t.AngleAlongX(0, 1000, "../../x");
    CJgPart* back = t.AngleAlongX(0, 1000, "a\\b");
    CJgPart* good = t.AngleAlongX(0, 1000, "101");
    settings.prefix = "";
    AnswerWidth(0);
    GenJgNcData(t.tower, { bad->handle, back->handle, good->handle }, "T1", settings);
    EXPECT_EQ(Read(Folder() / "101.dat"), "101\r\n");
    EXPECT_FALSE(fs::exists(vektest::Home() / "NC" / "OUT.TXT"));
    EXPECT_FALSE(fs::exists(vektest::Home() / "x.dat"));
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(vektest::Home() / "NC"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    const CString message = ui.LastMessage();
    EXPECT_NE(message.Find("未能生成"), -1) << message.GetString();
    EXPECT_NE(message.Find("../OUT.TXT"), -1);
    EXPECT_NE(message.Find("../../x"), -1);
    EXPECT_NE(message.Find("a\\b"), -1);
    EXPECT_EQ(message.Find("NC数据已生成!"), -1) << "success only when every file was written";

    // A title that names another folder writes nothing at all; one that begins with a dot names none.
    CString error;
    EXPECT_TRUE(NcOutputFolder("/tmp/NC", "up\\x.vek", &error).empty());
    EXPECT_EQ(NcOutputFolder("/tmp/NC", "../up.vek"), fs::path("/tmp/NC/"));
    EXPECT_NE(error.Find("含有路径字符"), -1);
    EXPECT_EQ(NcOutputFolder("/tmp/NC/", "T2.x.vek"), fs::path("/tmp/NC/T2/"));
    EXPECT_EQ(NcOutputFolder("D:\\NC\\", "T2"), fs::path("D:\\NC\\T2/"));
}

// Part files are named by part numbers: an angle not yet numbered gets no file, with or without a
// prefix, and the list says it has no number (it said ".dat" held path characters, and with a
// prefix every such angle was written over the others as "A.dat").
TEST_F(NcCommands, AnAngleWithoutAPartNumberIsListedAsNotNumbered)
{
    Driver("<%PART_NO%>\n");
    CJgPart* none = t.AngleAlongX(0, 1000, "");
    CJgPart* good = t.AngleAlongX(0, 1000, "601");
    for (const char* prefix : { "", "A" }) {
        SCOPED_TRACE(prefix);
        fs::remove_all(vektest::Home() / "NC");
        settings.prefix = prefix;
        AnswerWidth(0);
        GenJgNcData(t.tower, { none->handle, good->handle }, "T1", settings);
        EXPECT_EQ(Read(Folder() / (std::string(prefix) + "601.dat")), std::string(prefix) + "601\r\n");
        size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(vektest::Home() / "NC"))
            files += entry.is_regular_file();
        EXPECT_EQ(files, 1u);
        const CString message = ui.LastMessage();
        EXPECT_NE(message.Find(FormatText("0X%X角钢: 没有构件编号", none->handle)), -1) << message.GetString();
        EXPECT_EQ(message.Find("路径字符"), -1) << message.GetString();
    }
}

TEST_F(NcCommands, APartThatCannotBeWrittenIsListedAndTheOthersAreWritten)
{
    Driver("<%PART_NO%>\n");
    CJgPart* lost = t.AngleAlongX(0, 1000, "501");
    lost->lsRefList->AppendEmpty(); // a bolt reference without its bolt
    CJgPart* good = t.AngleAlongX(0, 1000, "502");
    AnswerWidth(0);
    GenJgNcData(t.tower, { lost->handle, good->handle }, "T1", settings);
    EXPECT_FALSE(fs::exists(Folder() / "A501.dat"));
    EXPECT_EQ(Read(Folder() / "A502.dat"), "A502\r\n");
    const CString message = ui.LastMessage();
    EXPECT_NE(message.Find("501"), -1) << message.GetString();
    EXPECT_NE(message.Find("指针遭遇失败"), -1);
}

TEST_F(NcCommands, AFileThatCannotReplaceItsTargetIsListedAndLeavesNothingBehind)
{
    Driver("<%PART_NO%>\n");
    CJgPart* jg = t.AngleAlongX(0, 1000, "601");
    fs::create_directories(Folder() / "A601.dat"); // a folder stands where the file goes
    AnswerWidth(0);
    GenJgNcData(t.tower, { jg->handle }, "T1", settings);
    EXPECT_TRUE(fs::is_directory(Folder() / "A601.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1) << "no temporary file is left";
    EXPECT_NE(ui.LastMessage().Find("A601.dat"), -1) << ui.LastMessage().GetString();
}

TEST_F(NcCommands, TemporaryFilesOfARunKilledHalfWayAreCleared)
{
    Driver("<%PART_NO%>\n");
    CJgPart* jg = t.AngleAlongX(0, 1000, "701");
    fs::create_directories(Folder());
    // A process that has ended left one; this process is writing another.
    const fs::path stale = Folder() / ".A701.dat.4194000.3.tmp";
    const fs::path living = Folder() / (".A702.dat." + std::to_string(::getpid()) + ".99999.tmp");
    ASSERT_TRUE(WriteFileAtomically(stale, "half"));
    ASSERT_TRUE(WriteFileAtomically(living, "busy"));
    AnswerWidth(0);
    GenJgNcData(t.tower, { jg->handle }, "T1", settings);
    EXPECT_EQ(Read(Folder() / "A701.dat"), "A701\r\n");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(living));
}

TEST_F(NcCommands, PartNumbersAreWrittenInTheMachinesCodePage)
{
    Driver("PRINT_MODE BINARY\n<%PART_NO$S@6$%>\n");
    CJgPart* jg = t.AngleAlongX(0, 1000, "角1");
    settings.prefix = "";
    AnswerWidth(0);
    GenJgNcData(t.tower, { jg->handle }, "T1", settings);
    // "角" is BD C7 in code page 936; the file is named in the file system's UTF-8.
    EXPECT_EQ(Read(Folder() / "角1.dat"), std::string("\xBD\xC7" "1   "));
}

// A driver that cannot be read ended the command without a word; it now says where it looked.
TEST_F(NcCommands, WithoutADriverTheCommandSaysWhereItLooked)
{
    CJgPart* jg = t.AngleAlongX(0, 1000, "101");
    const struct {
        CString path;
        CString message;
    } cases[] = {
        { FromPath(vektest::Home() / "missing.drv"),
          "读不到角钢NC驱动文件" + FromPath(vektest::Home() / "missing.drv") + ",请在\"NC加工/设置NC驱动\"中指定" },
        { FromPath(vektest::Home()), "读不到角钢NC驱动文件" + FromPath(vektest::Home()) + ",请在\"NC加工/设置NC驱动\"中指定" },
        { "", "没有指定角钢NC驱动文件,请在\"NC加工/设置NC驱动\"中指定" },
    };
    for (const auto& c : cases) {
        ui.ClearEvents();
        settings.driverPath = c.path;
        GenJgNcData(t.tower, { jg->handle }, "T1", settings);
        EXPECT_EQ(ui.Messages(), std::vector<CString> { c.message });
    }
    EXPECT_FALSE(fs::exists(vektest::Home() / "NC"));
}

// With nothing selected the commands wrote an empty directory file and said "NC数据已生成!"; they
// now say so and write nothing, not even the folder. A selection without an angle of the width
// is refused the same way.
TEST_F(NcCommands, NothingSelectedWritesNothing)
{
    Driver("</DIRECTORY>\nDIR_FILE_NAME LIST.TXT\n<x>\n");
    GenJgNcData(t.tower, {}, "T1.vek", settings);
    EXPECT_EQ(ui.LastMessage(), "没有选中构件,请先在视图中选择要生成NC数据的角钢或节点");
    GenPlankNcData(t.tower, {}, "T1.vek", settings);
    EXPECT_EQ(ui.LastMessage(), "没有选中构件,请先在视图中选择要生成NC数据的节点");
    CJgPart* narrow = t.AngleAlongX(0, 1000, "102", 56);
    AnswerWidth(63);
    GenJgNcData(t.tower, { narrow->handle }, "T1.vek", settings);
    EXPECT_EQ(ui.LastMessage(), "选中的构件中没有肢宽不小于63mm的角钢,没有生成NC数据");
    EXPECT_FALSE(fs::exists(vektest::Home() / "NC"));
    ui.Verify();
}

TEST_F(NcCommands, PlatesOfTheSelectedNodes)
{
    auto square = [&](const char* number) {
        return t.Plate(number, 8, { { 0, 0, 0 }, { 100, 0, 0 }, { 100, 100, 0 }, { 0, 100, 0 } });
    };
    CNode* node = t.Node(f3dPoint(0, 0, 0));
    CPlankPart* p1 = square("B1");
    CPlankPart* unnumbered = square("");
    CPlankPart* line = t.Plate("B3", 8, { { 0, 0, 0 }, { 100, 0, 0 } });
    node->linkRec.plankHandle[0] = p1->handle;
    node->linkRec.plankHandle[1] = unnumbered->handle;
    node->linkRec.plankHandle[2] = 0x7777;
    CNodeLinkRec* second = node->AppendModuleRec(2);
    second->plankHandle[0] = line->handle;
    CJoint* joint = t.tower.Joint.Add(true);
    CPlankPart* jp = joint->AppendPlank('A');
    std::strcpy(jp->partNo, "B4");
    jp->vertexList.append(f3dPoint(0, 0, 0));
    jp->vertexList.append(f3dPoint(50, 0, 0));
    jp->vertexList.append(f3dPoint(50, 50, 0));
    second->jointHandle = joint->handle;
    CJgPart* jg = t.AngleAlongX(0, 1000, "101"); // not a node: ignored
    GenPlankNcData(t.tower, { node->handle, jg->handle }, "T1.vek", settings);
    const std::string b1 = Read(Folder() / "B1.pbj");
    EXPECT_EQ(b1.substr(0, 16), "P: 8\r\nT1: \"B1\"\r\n");
    EXPECT_TRUE(fs::exists(Folder() / "B4.pbj"));
    EXPECT_FALSE(fs::exists(Folder() / ".pbj"));
    EXPECT_FALSE(fs::exists(Folder() / "B3.pbj"));
    // The plate without an outline is listed; the unnumbered one is no file to write.
    const CString message = ui.LastMessage();
    EXPECT_NE(message.Find("B3"), -1) << message.GetString();
    EXPECT_EQ(message.Find("B1"), -1);
}

} // namespace
