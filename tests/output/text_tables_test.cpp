// The text material and bolt tables and the XML material table: bytes built here, and the commands
// with their save dialog.
#include "summary_fixture.h"

#include "model/library/library_lookup.h"
#include "model/tower/part_size.h"
#include "output/text_tables.h"
#include "platform/codepage.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <cmath>
#include <filesystem>
#include <string>

using namespace outputtest;

namespace {

class TextTablesTest : public SummaryFixture {
protected:
    void SetUp() override { ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; }); }

    // An angle 101 of two M20 bolts (one with a washer) and a step bolt, with a Q390 plate P1
    // of 200 x 300 attached.
    void MakeFixtureTower()
    {
        std::strcpy(tower.m_sPrjName, "输电<工程>&1");
        std::strcpy(tower.m_sTaAlias, "ZB-1");
        CJgPart* jg = AddJg("101", 1, 63, 5, 2000);
        jg->SetNotes("主材");
        CLsPart* a = AddBolt(20, 55);
        a->gasket.thick = 4;
        a->gasket.count = 1;
        Ref(jg, a);
        Ref(jg, AddBolt(20, 55));
        CLsPart* nail = AddBolt(16, 50);
        nail->footNail = 1;
        Ref(jg, nail);
        CPlankPart* p = AddPlate("P1", 200, 300, 8);
        p->material = 'G';
        jg->AppendAttachPlankHandle(p->handle);
    }
    std::string FileBytes(const std::filesystem::path& path)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    // Answers the save dialog with a file under the test's home; checks its offers (a model never
    // saved: its title "无标题" with the table's extension).
    std::filesystem::path AnswerSave(const char* name, const char* ext)
    {
        const std::string defaultName = std::string("无标题.") + ext;
        std::filesystem::path path = vektest::Home() / name;
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [=](CFileDialogRecord& d) {
            EXPECT_FALSE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sDefExt, ext);
            EXPECT_EQ(d.m_sFileName.Str(), defaultName);
            d.m_sFileName = path.string();
        });
        return path;
    }

    CScriptedUI ui;
};

const std::string kClbHeader = "段号,构件编号,规格,材质,长度/面积,数量,焊接,火曲,切角,铲背,清根,M16,M20,M24,其它螺栓,开合角\r\n";

TEST_F(TextTablesTest, TextMaterialTableBytes)
{
    MakeFixtureTower();
    std::filesystem::path path = AnswerSave("t.clb", "clb");
    OnTextMatTable(tower);
    const std::string expected = Utf8ToCp936(kClbHeader +
        "  1, 101, L63*5, Q235, 2000.0,   1,   0,   0,   0,   0,   0,   1,   2,   0,   0,\r\n"
        "  1, P1, -8*200, Q390, 60000.0,   1,   0,   0,   0,   0,   0,   0,   0,   0,   0,\r\n");
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_TRUE(ui.Messages().empty());
}

// The save dialogs open beside the model under its title (they opened in the current folder, the
// program's, and offered "part" and "ls"); a model not yet saved is offered in the working folder.
TEST_F(TextTablesTest, TheSaveDialogsOfferTheModelsFolderAndTitle)
{
    MakeFixtureTower();
    const std::filesystem::path work = vektest::Home() / "work";
    SetWorkingFolder(work);
    const std::filesystem::path model = vektest::Home() / "towers" / "t1.vek";
    const struct {
        void (*command)(CTower&, const std::filesystem::path&);
        const char* ext;
    } commands[] = { { OnTextMatTable, "clb" }, { OnTextLsTable, "lsb" }, { OnXmlMatTable, "xml" } };
    for (const auto& c : commands) {
        for (const std::filesystem::path& docPath : { model, std::filesystem::path() }) {
            ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
            ui.ClearEvents();
            c.command(tower, docPath);
            const std::vector<UIEvent> shown = ui.EventsOf(UIEvent::dialog);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].folder, docPath.empty() ? work : model.parent_path()) << c.ext;
            EXPECT_EQ(shown[0].initial.Str(), (docPath.empty() ? std::string("无标题") : std::string("t1")) + "." + c.ext);
        }
    }
    SetWorkingFolder({});
    ui.Verify();
}

TEST_F(TextTablesTest, TextBoltTableBytes)
{
    MakeFixtureTower();
    std::filesystem::path path = AnswerSave("t.lsb", "lsb");
    OnTextLsTable(tower);
    const std::string expected = Utf8ToCp936(
        "  1, 垫圈, M20X4, , 0~0,   1, 0.0\r\n"
        "  1, 脚钉, M16X50, 6.8, 26~35,   1, 0.1\r\n"
        "  1, 螺栓, M20X55, 6.8, 31~40,   2, 0.4\r\n");
    EXPECT_EQ(FileBytes(path), expected);
}

// Fifty M20X50 bolts of 0.251 kg weigh 12.55 kg: the bolt table printed the binary sum with printf's
// rounding, 12.5, where BoltPadBOM and the workbooks show 12.6. A row's weight is its pieces' sum
// shown to 0.1 kg as a spreadsheet shows it, a half away from zero.
TEST_F(TextTablesTest, ABoltRowWeighsWhatTheOtherBillsShow)
{
    AddLsRow(6.8, 20, 50, 16, 25, 0.251, 0.2662, 0.355);
    CJgPart* jg = AddJg("101", 1, 63, 5, 2000);
    for (int i = 0; i < 50; ++i)
        Ref(jg, AddBolt(20, 50));
    std::filesystem::path path = AnswerSave("t.lsb", "lsb");
    OnTextLsTable(tower);
    EXPECT_EQ(FileBytes(path), Utf8ToCp936("  1, 螺栓, M20X50, 6.8, 16~25,  50, 12.6\r\n"));
    EXPECT_DOUBLE_EQ(ShownBoltsWeight(50 * 0.251), 12.6);
    EXPECT_DOUBLE_EQ(ShownBoltsWeight(12.549), 12.5);
}

// Double-nut bolts the bolt library cannot weigh (M20X60 is weighed at 45 mm, a length the library
// lacks; M30 has no double-nut length) weighed 0 kg in the bolt table without a word; the table
// still counts them at 0 kg and says which they are. M20X80 (weighed at 65) is weighed.
TEST_F(TextTablesTest, DoubleNutBoltsTheLibraryCannotWeighAreNamed)
{
    CJgPart* jg = AddJg("101", 1, 63, 5, 2000);
    for (auto [d, length] : { std::pair { 20, 60 }, std::pair { 30, 80 }, std::pair { 20, 80 }, std::pair { 20, 60 } }) {
        CLsPart* bolt = AddBolt(d, length);
        bolt->doubleNut = 1;
        Ref(jg, bolt);
    }
    std::filesystem::path path = AnswerSave("t.lsb", "lsb");
    OnTextLsTable(tower);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ui.Messages(), std::vector<CString> { "螺栓库中没有以下双帽螺栓的重量,螺栓表中按0kg计:\n6.8M20X60\n6.8M30X80\n"
                                                    "请在螺栓库中补上它们的双帽重量" });
    // A tower whose double-nut bolts are all weighed says nothing of them; a plain bolt of a size
    // the library lacks (M20X60) is named too, as it weighs 0 kg and has no grip range.
    ui.ClearEvents();
    for (CLsPart& bolt : tower.Ls)
        bolt.doubleNut = bolt.diameter == 20 && bolt.validLen == 80 ? 1 : 0;
    AnswerSave("u.lsb", "lsb");
    OnTextLsTable(tower);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { "螺栓库中没有以下螺栓规格,螺栓表中按0kg计,通过厚度为0~0:\n6.8M20X60\n"
                                                    "请在螺栓库中补上这些规格" });
    // Every bolt weighed: nothing is said.
    for (CLsPart& bolt : tower.Ls) {
        bolt.SetDiameter(20);
        bolt.validLen = 80;
    }
    ui.ClearEvents();
    AnswerSave("v.lsb", "lsb");
    OnTextLsTable(tower);
    EXPECT_TRUE(ui.Messages().empty());
    ui.Verify();
}

TEST_F(TextTablesTest, XmlMaterialTableBytes)
{
    MakeFixtureTower();
    std::filesystem::path path = AnswerSave("t.xml", "xml");
    OnXmlMatTable(tower);
    const double jgWeight = QueryJgUnitWeight(63, 5) * 2.0;
    std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n"
        "<PROJECT_NAME>输电&lt;工程&gt;&amp;1</PROJECT_NAME>\r\n<PROJECT_CODE>ZB-1</PROJECT_CODE>\r\n<PART_SET>\r\n"
        "<PART_RECORD id=\"1\">\r\n<SEG_I>1</SEG_I>\r\n<PART_NO>101</PART_NO>\r\n<PART_MAT>Q235</PART_MAT>\r\n"
        "<PART_TYPE>1</PART_TYPE>\r\n<PART_SPEC>L63*5</PART_SPEC>\r\n<PART_WIDE>63.0</PART_WIDE>\r\n"
        "<PART_THICK>5.0</PART_THICK>\r\n<PART_LENGTH>2000.0</PART_LENGTH>\r\n<PART_NUM>1</PART_NUM>\r\n"
        "<PART_WEIGHT>" + FormatText("%.2f", jgWeight).Str() + "</PART_WEIGHT>\r\n"
        "<PROCESS_WELD>false</PROCESS_WELD>\r\n<PROCESS_HUOQU>false</PROCESS_HUOQU>\r\n"
        "<PROCESS_CUTANGLE>false</PROCESS_CUTANGLE>\r\n<PROCESS_CUTBER>false</PROCESS_CUTBER>\r\n"
        "<PROCESS_CUTROOT>false</PROCESS_CUTROOT>\r\n<PART_M16LSNUM>1</PART_M16LSNUM>\r\n"
        "<PART_M20LSNUM>2</PART_M20LSNUM>\r\n<PART_M24LSNUM>0</PART_M24LSNUM>\r\n<PART_MXLSNUM>0</PART_MXLSNUM>\r\n"
        "<PART_WING_ANGLE>90.0</PART_WING_ANGLE>\r\n<PROCESS_KAIHE></PROCESS_KAIHE>\r\n<MEMO>主材</MEMO>\r\n"
        "</PART_RECORD>\r\n"
        "<PART_RECORD id=\"2\">\r\n<SEG_I>1</SEG_I>\r\n<PART_NO>P1</PART_NO>\r\n<PART_MAT>Q390</PART_MAT>\r\n"
        "<PART_TYPE>3</PART_TYPE>\r\n<PART_SPEC>-8*200</PART_SPEC>\r\n<PART_WIDE>200.0</PART_WIDE>\r\n"
        "<PART_THICK>8.0</PART_THICK>\r\n<PART_LENGTH>300.0</PART_LENGTH>\r\n<PART_NUM>1</PART_NUM>\r\n"
        "<PART_NETAREA>60000.0</PART_NETAREA>\r\n<PART_WEIGHT>3.77</PART_WEIGHT>\r\n"
        "<PART_NET_WEIGHT>3.77</PART_NET_WEIGHT>\r\n"
        "<PROCESS_WELD>false</PROCESS_WELD>\r\n<PROCESS_HUOQU>false</PROCESS_HUOQU>\r\n"
        "<PROCESS_CUTANGLE>false</PROCESS_CUTANGLE>\r\n<PROCESS_CUTBER>false</PROCESS_CUTBER>\r\n"
        "<PROCESS_CUTROOT>false</PROCESS_CUTROOT>\r\n<PART_M16LSNUM>0</PART_M16LSNUM>\r\n"
        "<PART_M20LSNUM>0</PART_M20LSNUM>\r\n<PART_M24LSNUM>0</PART_M24LSNUM>\r\n<PART_MXLSNUM>0</PART_MXLSNUM>\r\n"
        "<MEMO></MEMO>\r\n</PART_RECORD>\r\n"
        "</PART_SET>\r\n<MODULE_LIST>\r\n<MODULE_INSTANCE>\r\n<MODULE_NAME>呼高1</MODULE_NAME>\r\n"
        "<MODULE_NO>1</MODULE_NO>\r\n<PART_LIST>1,1;2,1</PART_LIST>\r\n</MODULE_INSTANCE>\r\n"
        "</MODULE_LIST>\r\n</ROOT>\r\n";
    EXPECT_EQ(FileBytes(path), expected);
}

TEST_F(TextTablesTest, EmptyTowerWritesTheHeadersAlone)
{
    std::filesystem::path clb = AnswerSave("e.clb", "clb");
    OnTextMatTable(tower);
    EXPECT_EQ(FileBytes(clb), Utf8ToCp936(kClbHeader));
    std::filesystem::path lsb = AnswerSave("e.lsb", "lsb");
    OnTextLsTable(tower);
    EXPECT_EQ(FileBytes(lsb), "");
    std::filesystem::path xml = AnswerSave("e.xml", "xml");
    OnXmlMatTable(tower);
    EXPECT_EQ(FileBytes(xml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n<PROJECT_NAME></PROJECT_NAME>\r\n"
              "<PROJECT_CODE></PROJECT_CODE>\r\n<PART_SET>\r\n</PART_SET>\r\n<MODULE_LIST>\r\n</MODULE_LIST>\r\n"
              "</ROOT>\r\n");
}

TEST_F(TextTablesTest, CancelWritesNothing)
{
    MakeFixtureTower();
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    OnTextMatTable(tower);
    EXPECT_TRUE(ui.Messages().empty());
    for (const auto& e : std::filesystem::directory_iterator(vektest::Home()))
        EXPECT_NE(e.path().extension(), ".clb") << e.path();
}

TEST_F(TextTablesTest, UnwritablePathIsShownAndTheOldFileKept)
{
    MakeFixtureTower();
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [](CFileDialogRecord& d) {
        d.m_sFileName = (vektest::Home() / "no-folder" / "t.clb").string();
    });
    OnTextMatTable(tower);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage().Find("打不开指定文件！"), 0);
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "no-folder"));
}

TEST_F(TextTablesTest, ModelErrorEndsTheCommandBeforeTheDialog)
{
    CJgPart* jg = AddJg("1", 1);
    jg->lsRefList->AppendEmpty();
    for (auto command : { OnTextMatTable, OnTextLsTable, OnXmlMatTable })
        command(tower, {});
    EXPECT_EQ(ui.Messages(), (std::vector<CString>(3, "指针遭遇失败")));
    EXPECT_TRUE(ui.EventsOf(UIEvent::dialog).empty());
}

TEST_F(TextTablesTest, OpenAngleInTheLastColumn)
{
    CJgPart* jg = AddJg("7", 2, 63, 5, 1000);
    const double r = 3 * M_PI / 180;
    jg->normY = f3dPoint(-std::cos(r), -std::sin(r), 0); // the Y leg turned 3 degrees open
    ASSERT_NEAR(jg->GetDecWingAngle(), 93, 1e-6);
    std::filesystem::path path = AnswerSave("o.clb", "clb");
    OnTextMatTable(tower);
    EXPECT_EQ(FileBytes(path), Utf8ToCp936(kClbHeader +
        "  2, 7, L63*5, Q235, 1000.0,   1,   0,   0,   0,   0,   0,   0,   0,   0,   0,开角3.0°\r\n"));
}

TEST_F(TextTablesTest, XmlTextsAreEscaped)
{
    EXPECT_EQ(XmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(XmlEscape("角钢"), "角钢");
}

} // namespace

// An angle whose size the angle library lacks weighed 0 kg in every table without a word: the
// table is written, its row at 0 kg, and the message names the part and its size. A library file
// that would give such weights is refused when read (library_files_test.cpp).
TEST_F(TextTablesTest, AnAngleTheLibraryCannotWeighIsNamed)
{
    ASSERT_EQ(QueryJgUnitWeight(63, 7), 0) << "L63x7 is no size of the library";
    AddJg("101", 1, 63, 5, 2000);
    AddJg("102", 1, 63, 7, 2000);
    AddJg("103", 1, 63, 7, 1000);
    const std::filesystem::path path = AnswerSave("t.xml", "xml");
    OnXmlMatTable(tower);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ui.Messages(), std::vector<CString> { "角钢规格库中没有以下构件的规格(或其理论重量),材料表中按0kg计:\n"
                                                    "102(L63*7)\n103(L63*7)\n请在角钢规格库中补上这些规格" });
    ui.Verify();
}
