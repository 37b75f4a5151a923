// The stress-analysis imports through the frame: File > 应力接口 with the file dialog, the tower built
// and shown, refusals that change nothing, and the imported tower saved and opened again.
#include "../../import/pemra_two_panels.h"
#include "../../import/roxa_file_writer.h"
#include "view_clicks.h"

#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/files.h"

#include <fstream>
#include <map>

using namespace frametest;

namespace {

// Drives the two import commands as a user would: a test writes an input file, queues the answer
// to the file dialog, chooses the menu command and then examines the tower, the document and the
// messages. The answer has to be queued before FromMenu, since the dialog is run during the
// command. Successful imports are also saved and reopened, to show that the built model survives
// its own file format. Refused ones are compared with the state noted before the command.
class ImportFrame : public ViewClicksFrame {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = vektest::Home() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the import reads it. Binary mode keeps the bytes exact, and an existing file of
        // that name is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void AnswerFile(const std::filesystem::path& path, const char* ext)
    {
        // The lambda runs later, when the dialog is shown, so path is captured by copy. Of ext
        // only the pointer is copied; the text must last until then, as the string literals used
        // here do.
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [path, ext](CFileDialogRecord& d) {
            EXPECT_TRUE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sDefExt.Str(), ext);
            d.m_sFileName = path.string();
        });
    }
    // A Roxa file of two nodes of the front face and a member between them, handles from 0x100.
    std::vector<uint8_t> RoxaTower()
    {
        roxatest::FileSpec f;
        roxatest::NodeSpec a;
        a.handle = 0x100;
        a.pos = {1000, 1000, 0};
        a.pointI = 10;
        // Copies a and changes what differs: x = 1000 becomes -1000, which makes b the mirror
        // image of a.
        roxatest::NodeSpec b = a;
        b.handle = 0x101;
        b.layer = "SP2";
        b.pos = {-1000, 1000, 0};
        b.pointI = 11;
        roxatest::NodeSpec c = a;
        c.handle = 0x102;
        // Lies at x = 0, on the mirror plane, so one top node serves both members.
        c.pos = {0, 1000, 3000};
        c.pointI = 20;
        f.nodes = {a, b, c};
        roxatest::RodSpec r;
        r.handle = 0x200;
        r.layer = "SXQ";
        r.start = 0x100;
        r.end = 0x102;
        // The two members name each other as mirror partners, 0x200 and 0x201. If one handle is
        // changed, the partner's mirXNeg has to follow.
        r.mirXNeg = 0x201;
        roxatest::RodSpec s = r;
        s.handle = 0x201;
        s.start = 0x101;
        s.mirXNeg = 0x200;
        f.rods = {r, s};
        f.modules = {roxatest::ModuleSpec {}};
        f.activeModule = 0x60;
        return roxatest::WriteRoxaFile(f);
    }
};

} // namespace

TEST_F(ImportFrame, PemraTowerIsBuiltFromTheMenuShownSavedAndOpenedAgain)
{
    const auto dat = Write("Tower.dat", pemratest::kTwoPanelsDat);
    Write("Tower.ifo", pemratest::kTwoPanelsIfo);
    AnswerFile(dat, "dat");
    FromMenu(32948);
    ASSERT_EQ(tower->Node.GetNodeNum(), 16);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 12);
    EXPECT_EQ(app->GetVekDoc()->GetTitle().Str(), "Tower");
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_EQ(view->m_nViewKind, 1); // the front view
    EXPECT_GT(tower->DispPartSet.GetNodeNum(), 0);
    // Positions are copied by node number because reopening rebuilds the nodes, so pointers from
    // before cannot be relied on.
    std::map<int, f3dPoint> positions;
    for (CNode& n : tower->Node)
        positions[n.nodeNo] = n.pos;

    SaveAndReopen("pemra.vek");
    ASSERT_EQ(tower->Node.GetNodeNum(), 16);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 12);
    // Heights are compared exactly, with no tolerance: saving must not round them.
    for (CNode& n : tower->Node)
        EXPECT_EQ(n.pos.z, positions[n.nodeNo].z) << n.nodeNo;
    bool found = false;
    // One matching member is enough, but its direction counts: 10 to 20 is accepted, 20 to 10 is
    // not.
    for (CJgPart& jg : tower->Jg)
        found = found || (jg.startNode->nodeNo == 10 && jg.endNode->nodeNo == 20 && jg.wingWide == 110);
    EXPECT_TRUE(found);
}

TEST_F(ImportFrame, PemraImportWhileACommandRunsIsRefusedAndLeavesTheModel)
{
    const auto dat = Write("Tower.dat", pemratest::kTwoPanelsDat);
    const int nodes = tower->Node.GetNodeNum();
    const CString title = app->GetVekDoc()->GetTitle();
    ASSERT_EQ(view->BeginFuncCommand(0), 1);
    AnswerFile(dat, "dat");
    FromMenu(32948);
    // Ends the command before the checks, so that a failing assertion cannot leave it running.
    view->EndFuncCommand();
    const std::vector<CString> messages = ui.Messages();
    // Guards the index below: with fewer than two messages the unsigned size() - 2 would wrap
    // round.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].Str(), "有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!");
    EXPECT_EQ(messages.back().Str(), "铁塔导入失败!");
    EXPECT_EQ(tower->Node.GetNodeNum(), nodes);
    EXPECT_EQ(app->GetVekDoc()->GetTitle(), title);
}

TEST_F(ImportFrame, DamagedPemraDataKeepsTheOpenModelAndItsTitle)
{
    // A model of its own, opened from a file: the import must not lose it.
    tower->GenStraightBody(2000, 4000, 10000);
    SaveAndReopen("A.vek");
    const int nodes = tower->Node.GetNodeNum();
    // An empty model would make the later comparison of node counts meaningless.
    ASSERT_GT(nodes, 0);
    const std::string full = pemratest::kTwoPanelsDat;
    // Keeps only the first half of otherwise valid data, so the import starts on good records and
    // then runs out.
    const auto dat = Write("JgNode.dat", full.substr(0, full.size() / 2));
    AnswerFile(dat, "dat");
    FromMenu(32948);
    EXPECT_EQ(ui.LastMessage().Str(), "铁塔导入失败!");
    EXPECT_EQ(tower->Node.GetNodeNum(), nodes);
    EXPECT_EQ(app->GetVekDoc()->GetTitle().Str(), "A.vek");
    EXPECT_FALSE(app->GetVekDoc()->IsModified());
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "A.vek - Vekora");
}

TEST_F(ImportFrame, RoxaTowerIsBuiltFromTheMenuWithTheFileHandlesAndSurvivesASave)
{
    const std::vector<uint8_t> bytes = RoxaTower();
    // Built from a byte range, not a C string, so zero bytes inside the file are kept.
    const auto path = Write("Tower.roxa", std::string(bytes.begin(), bytes.end()));
    AnswerFile(path, "roxa");
    FromMenu(32965);
    ASSERT_EQ(tower->Node.GetNodeNum(), 3);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    EXPECT_NE(tower->Node.FromHandle(0x102), nullptr);
    EXPECT_EQ(tower->Jg.FromHandle(0x201)->startNode, tower->Node.FromHandle(0x101));
    // 0x201 is the highest handle in the file; a counter above it cannot give that handle out
    // again.
    EXPECT_GT(tower->m_dwHandleCounter, 0x201u);
    EXPECT_STREQ(tower->m_sPrjName, "测试工程");
    EXPECT_TRUE(app->GetVekDoc()->IsModified());

    SaveAndReopen("roxa.vek");
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    EXPECT_EQ(tower->Jg.FromHandle(0x200)->endNode, tower->Node.FromHandle(0x102));
    EXPECT_STREQ(tower->m_sPrjName, "测试工程");
}

TEST_F(ImportFrame, RefusedRoxaFilesAndACancelledSaveQuestionChangeNothing)
{
    CNode* kept = AddNode(1, 2, 3, "SP1");
    // Marks the model as changed, so that the last import of this test has a save question to
    // cancel.
    app->GetVekDoc()->SetModifiedFlag(true);
    std::vector<uint8_t> bytes = RoxaTower();
    std::vector<uint8_t> bad = bytes;
    bad[3] = 'X'; // inside the signature
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 7);
    roxatest::FileSpec newer;
    newer.version = "1.00.02.03";
    const struct {
        std::vector<uint8_t> file;
        const char* message; // null: the archive's own report
    } cases[] = {
        {bad, "非预期的文件格式，文件打开失败!"},
        {roxatest::WriteRoxaFile(newer), "此文件版本号太高,不能读取此文件"},
        {cut, nullptr},
    };
    for (const auto& c : cases) {
        const auto path = Write("Bad.roxa", std::string(c.file.begin(), c.file.end()));
        AnswerFile(path, "roxa");
        const size_t before = ui.Messages().size();
        FromMenu(32965);
        // Exactly one message for each refusal, so LastMessage below is certain to belong to this
        // file.
        ASSERT_EQ(ui.Messages().size(), before + 1);
        // The refusal names the file and says why.
        EXPECT_NE(ui.LastMessage().Find(path.string().c_str()), -1) << ui.LastMessage().Str();
        if (c.message) {
            EXPECT_NE(ui.LastMessage().Find(c.message), -1) << ui.LastMessage().Str();
        }
        EXPECT_EQ(tower->Node.GetNodeNum(), 1);
        // Compares the address, not just the count: a model cleared and rebuilt with one equal
        // node would not pass.
        EXPECT_EQ(tower->Node.GetFirst(), kept);
    }
    // A sound file, but the save question is cancelled.
    const auto good = Write("Good.roxa", std::string(bytes.begin(), bytes.end()));
    // These are the bytes that the previous test imports successfully, so here it is the cancelled
    // question that stops the import.
    AnswerFile(good, "roxa");
    ui.AnswerMessage(IDCANCEL);
    FromMenu(32965);
    EXPECT_EQ(tower->Node.GetNodeNum(), 1);
    // Cancelling neither saves the model nor drops its changed mark.
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
}
