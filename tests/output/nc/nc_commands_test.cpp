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

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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
    Driver("<%PART_NO%>\n</DIRECTORY>\nDIR_FILE_NAME LIST.TXT\n<%PART_NO%;>\n<DIRECTORY>\n");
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
    // Both segments were selected: the bent angle is listed once. The combined angle is no part:
    // each of its members is listed under its own number, as its file is written (the list had one
    // line for the combined angle, under its last member's number).
    EXPECT_EQ(Read(Folder() / "LIST.TXT"), "301;401;402;");
    EXPECT_EQ(ui.LastMessage(), "NC数据已生成!\n共生成4个文件\n其中3个角钢编号的NC数据,保存在" + FromPath(Folder() / ""))
        << "the bent angle's file counts once";
}

TEST_F(NcCommands, NamesThatWouldLeaveTheFolderAreRefused)
{
    Driver("<%PART_NO%>\n</DIRECTORY>\nDIR_FILE_NAME ../OUT.TXT\n<x>\n<DIRECTORY>\n");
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
    Driver("<%PART_NO%>\n</DIRECTORY>\nDIR_FILE_NAME LIST.TXT\n<x>\n<DIRECTORY>\n");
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
    // The plate without an outline is listed; the unnumbered one is no file to write, and is
    // named (it was skipped without a word under "板NC数据已生成!").
    const CString message = ui.LastMessage();
    EXPECT_NE(message.Find("B3"), -1) << message.GetString();
    EXPECT_EQ(message.Find("B1"), -1);
    EXPECT_NE(message.Find(FormatText("0X%X板: 没有构件编号", unnumbered->handle)), -1) << message.GetString();
    EXPECT_EQ(message.Find("板NC数据已生成!"), -1);
}

// A damaged driver wrote empty or broken part files and said "NC数据已生成!": now it is refused
// with its fault before any file is written, and the width is not even asked.
TEST_F(NcCommands, ADamagedDriverIsRefusedBeforeAnyFileIsWritten)
{
    const std::string shipped = "PRINT_MODE TEXT\nFILE_EXTENSION nc\nQ235 Q235B\nQ345 Q345B\nD12 P13\nD16 P17\n"
                                "D20 P21\nD24 P25\n<N>%PART_NO%\n<S>%JG_GUIGE%\n<M>%MATERIAL%\n<L>%LENGTH$INTEGER$%\n"
                                "</WING_X_HOLE>\n<X>%HOLE_HEAD%<,>%HOLE_LEN_POS%<,>%HOLE_G_POS%\n<WING_X_HOLE>\n<END>\n"
                                "</DIRECTORY>\nDIR_FILE_NAME PARTLIST.TXT\nPRINT_MODE TEXT\n"
                                "<%PART_NO%,%JG_GUIGE%,%MATERIAL%,%LENGTH$INTEGER$%>\n<DIRECTORY>\n";
    std::mt19937 random(84);
    std::string noise(2000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        { "", "其中没有写出构件数据的NC记录(如%PART_NO%、%LENGTH%)" },
        { noise, "第" },
        { shipped.substr(0, 130), "第12行的\"<\"缺少对应的\">\"" },
        { "<N>%PART_NO%\n<L>%LENGTH$INTEGER$\n", "第2行的字段缺少结尾的\"%\"" },
        // A block opened and never closed: the file cut before its last line.
        { shipped.substr(0, shipped.size() - std::string("<DIRECTORY>\n").size()),
          "第17行开始的目录块(</DIRECTORY>)缺少结尾的<DIRECTORY>" },
    };
    CJgPart* jg = t.AngleAlongX(0, 1000, "101");
    t.BoltOn(jg, 300, 25, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ui.ClearEvents();
        Driver(c.text);
        GenJgNcData(t.tower, { jg->handle }, "T1", settings);
        ASSERT_EQ(ui.Messages().size(), 1u);
        const CString message = ui.Messages()[0];
        EXPECT_TRUE(message.View().starts_with("角钢NC驱动文件" + settings.driverPath.Str() + "不能使用: " + c.fault))
            << message.GetString();
        EXPECT_FALSE(fs::exists(vektest::Home() / "NC"));
    }
    // The whole driver writes its files (the angle has no material letter: Q345).
    Driver(shipped);
    AnswerWidth(0);
    GenJgNcData(t.tower, { jg->handle }, "T1", settings);
    EXPECT_EQ(Read(Folder() / "A101.nc"), "NA101\r\nSL63*5\r\nMQ345B\r\nL1000\r\nXP21,300.0,25.0\r\nEND\r\n");
    EXPECT_EQ(Read(Folder() / "PARTLIST.TXT"), "A101,L63*5,Q345B,1000\r\n");
}

// Four angles under one number, 1544.40 to 1544.63 mm long, are one part: the part file was written
// once for each and kept the last (1545 mm), where the part list took the first (1544 mm) and so did
// the tables. The file and the list now give the angle that stands for the number in every
// document, the one of the lowest handle, whichever of them are selected and in whatever order.
TEST_F(NcCommands, AnglesNumberedAlikeGiveOneLengthInTheFileAndTheList)
{
    Driver("<N>%PART_NO%\n<L>%LENGTH$INTEGER$%\n"
           "</DIRECTORY>\nDIR_FILE_NAME PARTLIST.TXT\nPRINT_MODE TEXT\n<%PART_NO%,%LENGTH$INTEGER$%>\n<DIRECTORY>\n");
    std::vector<uint32_t> ids;
    for (double length : { 1544.40, 1544.45, 1544.52, 1544.63 })
        ids.push_back(t.AngleAlongX(0, length, "501")->handle);
    const std::string file = "N501\r\nL1544\r\n";
    for (const std::vector<uint32_t>& selected : { ids, std::vector<uint32_t>(ids.rbegin(), ids.rend()),
             std::vector<uint32_t> { ids.back() } }) {
        settings.prefix = "";
        AnswerWidth(0);
        GenJgNcData(t.tower, selected, "T1", settings);
        EXPECT_EQ(Read(Folder() / "501.dat"), file);
        EXPECT_EQ(Read(Folder() / "PARTLIST.TXT"), "501,1544\r\n");
        EXPECT_NE(ui.LastMessage().Find("共生成2个文件\n其中1个角钢编号的NC数据"), -1) << ui.LastMessage().GetString();
    }
}

// A folder that cannot be made or written was reported as "No such file or directory" under every
// part file; the run now stops once with the real reason.
TEST_F(NcCommands, AFolderThatCannotBeWrittenIsSaidOnceWithItsReason)
{
    Driver("<%PART_NO%>\n");
    ASSERT_TRUE(WriteFileAtomically(vektest::Home() / "NC", "a file where the folder goes"));
    CJgPart* a = t.AngleAlongX(0, 1000, "101");
    CJgPart* b = t.AngleAlongX(0, 1000, "102");
    AnswerWidth(0);
    GenJgNcData(t.tower, { a->handle, b->handle }, "T1", settings);
    const CString expected = "不能写入NC数据目录" + FromPath(Folder()) + "/: " + SystemErrorText(ENOTDIR) + ",没有生成NC数据";
    EXPECT_EQ(ui.Messages(), std::vector<CString> { expected });
    ui.ClearEvents();
    GenPlankNcData(t.tower, { a->handle }, "T1", settings);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { expected });
    EXPECT_TRUE(fs::is_regular_file(vektest::Home() / "NC"));
}

// On a full disk the directory file was written while the part files failed; now a file that
// cannot be staged stops the run and nothing is written. The file size limit stands in for the
// full disk.
TEST_F(NcCommands, AFileThatCannotBeStagedWritesNothing)
{
    Driver("<%PART_NO%>\n<" + std::string(150, 'x') + ">#\n<" + std::string(150, 'y') + ">\n"
           "</DIRECTORY>\nDIR_FILE_NAME PARTLIST.TXT\nPRINT_MODE TEXT\n<%PART_NO%>\n<DIRECTORY>\n");
    CJgPart* a = t.AngleAlongX(0, 1000, "101");
    CJgPart* b = t.AngleAlongX(0, 1000, "102");
    fs::create_directories(Folder());
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AnswerWidth(0);
    GenJgNcData(t.tower, { a->handle, b->handle }, "T1", settings);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 0);
    const CString message = ui.LastMessage();
    EXPECT_NE(message.Find(SystemErrorText(EFBIG).c_str()), -1) << message.GetString();
    EXPECT_NE(message.Find("没有生成NC数据"), -1) << message.GetString();
}

// The directory files list only the angles whose files were written: an unnumbered tower gave a
// directory file of empty numbers, counted as a file generated.
TEST_F(NcCommands, TheDirectoryFilesListOnlyTheAnglesWritten)
{
    Driver("<%PART_NO%>\n</DIRECTORY>\nDIR_FILE_NAME PARTLIST.TXT\nPRINT_MODE TEXT\n<%PART_NO%;>\n<DIRECTORY>\n");
    CJgPart* a = t.AngleAlongX(0, 1000, "");
    CJgPart* b = t.AngleAlongX(0, 1000, "");
    settings.prefix = "";
    AnswerWidth(0);
    GenJgNcData(t.tower, { a->handle, b->handle }, "T1", settings);
    EXPECT_FALSE(fs::exists(Folder() / "PARTLIST.TXT"));
    // The closing lines after the count say where the (no) files went.
    EXPECT_EQ(ui.LastMessage().Find(
                  FormatText("以下NC数据文件未能生成:\n0X%X角钢: 没有构件编号,请先进行构件编号\n0X%X角钢: 没有构件编号,请先进行构件编号\n"
                             "共生成0个文件\n其中0个角钢编号的NC数据",
                             a->handle, b->handle)),
              0)
        << ui.LastMessage().GetString();
    std::strcpy(b->partNo, "202");
    AnswerWidth(0);
    GenJgNcData(t.tower, { a->handle, b->handle }, "T1", settings);
    EXPECT_EQ(Read(Folder() / "PARTLIST.TXT"), "202;\r\n");
    EXPECT_NE(ui.LastMessage().Find("共生成2个文件"), -1) << ui.LastMessage().GetString();
}

} // namespace

// A damaged model gives angles no machine can make: no length, a hole beyond the angle's end, a hole
// whose gauge lies off the leg (inside the other leg's thickness, or on the wrong side of the
// ridge). Their files were written and the run reported "NC数据已生成!". Each is listed with what is
// wrong, gets no file and no line of the part list; a sound angle beside them is written.
TEST_F(NcCommands, AnglesThatCannotBeMadeAreListedAndGetNoFile)
{
    Driver("FILE_EXTENSION nc\n<N>%PART_NO%\n<L>%LENGTH$INTEGER$%\n</WING_X_HOLE>\n<X>%HOLE_LEN_POS%<,>%HOLE_G_POS%\n<WING_X_HOLE>\n"
           "</DIRECTORY>\nDIR_FILE_NAME PARTLIST.TXT\nPRINT_MODE TEXT\n<%PART_NO%>\n<DIRECTORY>\n");
    CJgPart* sound = t.AngleAlongX(0, 1000, "100");
    t.BoltOn(sound, 300, 25, 20);
    t.BoltOn(sound, 999.5, 6, 20); // at the end, and just beyond the thickness: still on the leg
    const struct {
        const char* number;
        double length, along, gauge;
        const char* reason;
    } cases[] = {
        { "101", 0, 0, 25, "角钢长度为0,不能生成NC数据" },
        { "102", 5085, 8019.5, 25, "孔位置8019.5在角钢长度5085之外,不能生成NC数据" },
        { "103", 1000, -40, 25, "孔位置-40.0在角钢长度1000之外,不能生成NC数据" },
        { "104", 1000, 300, 0.5, "孔的准距0.5不在肢上(肢厚5,肢宽63),不能生成NC数据" },
        { "105", 1000, 300, -36, "孔的准距-36.0不在肢上(肢厚5,肢宽63),不能生成NC数据" },
        { "106", 1000, 300, 80, "孔的准距80.0不在肢上(肢厚5,肢宽63),不能生成NC数据" },
    };
    std::vector<uint32_t> ids { sound->handle };
    for (const auto& c : cases) {
        CJgPart* jg = t.AngleAlongX(0, c.length, c.number);
        t.BoltOn(jg, c.along, c.gauge, 20);
        ids.push_back(jg->handle);
    }
    AnswerWidth(0);
    GenJgNcData(t.tower, ids, "T1", settings);
    const CString message = ui.LastMessage();
    EXPECT_FALSE(message.View().starts_with("NC数据已生成!")) << message.GetString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        CJgPart* jg = nullptr;
        for (CJgPart& a : t.tower.Jg)
            if (std::strcmp(a.partNo, c.number) == 0)
                jg = &a;
        ASSERT_NE(jg, nullptr);
        EXPECT_NE(message.Find(FormatText("0X%X角钢{%s}: %s", jg->handle, c.number, c.reason).GetString()), -1)
            << message.GetString();
        EXPECT_FALSE(fs::exists(Folder() / (std::string("A") + c.number + ".nc")));
    }
    EXPECT_EQ(message.Find("A100"), -1) << message.GetString();
    EXPECT_EQ(Read(Folder() / "A100.nc"), "NA100\r\nL1000\r\nX300.0,25.0\r\nX999.5,6.0\r\n");
    EXPECT_EQ(Read(Folder() / "PARTLIST.TXT"), "A100\r\n");
}
