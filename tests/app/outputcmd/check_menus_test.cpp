// The check menu and the numbering entries of the drawing menu from their menu entries (and the
// segment fence from a rectangle drawn in the view): reports under the configuration root, the
// clean-run messages, numbers given and the collision check of the example tower with feet.
#include "view_clicks.h"

#include "app/outputcmd/numbering_cmds.h"
#include "app/vekview_hooks.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "output/checks/model_checks.h"
#include "output/numbering/seg_no.h"
#include "platform/file_dialog.h"
#include "platform/textfile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>

#include <sys/resource.h>

using namespace frametest;

namespace {

class CheckMenus : public ViewClicksFrame {
protected:
    std::filesystem::path ReportPath(const char* name) const { return vektest::Home() / "reports" / name; }
    // An angle of segment seg between two new nodes of that segment.
    CJgPart* SegJg(int seg, double x, double z0, double length)
    {
        CNode* a = AddNode(x, 0, z0, "SP1");
        CNode* b = AddNode(x, 0, z0 + length, "SP1");
        a->linkRec.segNo = b->linkRec.segNo = seg;
        CJgPart* jg = AddJg(a, b, f3dPoint(0, -1, 0), "SZ1");
        jg->segNo = seg;
        return jg;
    }
    static std::filesystem::path ExamplePath()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
            "tower-with-feet.vek";
    }
    bool Reported(const char* name) const
    {
        for (const UIEvent& e : ui.EventsOf(UIEvent::report)) {
            if (std::filesystem::path(e.text.Str()) == ReportPath(name))
                return true;
        }
        return false;
    }
};

TEST_F(CheckMenus, NumberingFromTheDrawingMenu)
{
    CJgPart* a = SegJg(1, 0, 0, 1000);
    CJgPart* b = SegJg(1, 500, 0, 1000);
    CJgPart* c = SegJg(2, 0, 2000, 1500);

    ui.AnswerDialogAs<CPartNoRuleDlg>(CPartNoRuleDlg::kDialogName, IDOK, [](CPartNoRuleDlg& d) { d.m_bAnglesFirst = 1; });
    FromMenu(32956);
    EXPECT_EQ(sys.partNoOption, 1);

    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
    FromMenu(40010);
    EXPECT_STREQ(a->partNo, "101");
    EXPECT_STREQ(b->partNo, "101");
    EXPECT_STREQ(c->partNo, "201");
    EXPECT_TRUE(app->GetVekDoc()->IsModified());

    ui.AnswerInput(CString("0.5"), "校核误差范围");
    FromMenu(32787);
    EXPECT_EQ(ui.LastMessage(), "通过构件编号检查!");
    EXPECT_TRUE(std::filesystem::exists(ReportPath(kNoCheckReportName)));

    ui.AnswerInput(CString("201"), "请输入构件编号:");
    FromMenu(32970);
    EXPECT_EQ(ui.LastMessage(), FormatText("此构件为句柄为0X%X的角钢", c->handle));

    FromMenu(40009);
    EXPECT_EQ(ui.LastMessage(), "通过构件分段号检测");

    // The process file written by hand and applied from "定制编号".
    const std::filesystem::path process = vektest::Home() / "custom.no";
    ASSERT_TRUE(WritePartNoFile(process, { { a->handle, 1, 'L', 'S', "150" }, { c->handle, 1, 'L', 'N', "" } }));
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = process.string(); });
    app->GetVekDoc()->SetModifiedFlag(false);
    FromMenu(33007);
    EXPECT_STREQ(a->partNo, "150");
    EXPECT_STREQ(c->partNo, "101");
    EXPECT_TRUE(app->GetVekDoc()->IsModified());

    ui.AnswerMessage(IDYES, "真的要清空所有构件编号吗?");
    FromMenu(32842);
    EXPECT_STREQ(a->partNo, "");

    app->GetVekDoc()->SetModifiedFlag(false);
    FromMenu(32969);
    EXPECT_EQ(a->segNo, 0);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    ui.Verify();
}

TEST_F(CheckMenus, ARectangleFenceGivesTheSegmentNumber)
{
    CJgPart* jg = SegJg(0, 0, 0, 1000);
    ShowFront();
    FromMenu(40079);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperSetSegNo);
    ui.AnswerInput(CString("4"), "请输入当前分段号");
    app->GetVekDoc()->SetModifiedFlag(false);
    // A rectangle around the whole angle: its two corners clicked in the view.
    Click(f3dPoint(-300, 0, -300));
    Click(f3dPoint(300, 0, 1300));
    // The display server hands the rectangle to the view as a posted notice.
    for (int i = 0; i < 10 && jg->segNo != 4; ++i)
        QCoreApplication::sendPostedEvents();
    EXPECT_EQ(jg->segNo, 4);
    EXPECT_EQ(jg->startNode->linkRec.segNo, 4);
    EXPECT_EQ(tower->m_nSegNum, 4);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    ui.Verify();
}

// Parts selected before 指定构件分段号 take the number at once, wherever they stand: all of them
// after 全选 in the perspective view, where a window in the front view reaches only that face; the
// message says how many parts and nodes took it. The fence ignored the selection and left the side
// faces unsegmented without a word.
TEST_F(CheckMenus, TheSelectionTakesTheSegmentNumber)
{
    CJgPart* front = SegJg(0, 0, 0, 1000);
    CJgPart* side = SegJg(0, 0, 0, 1000);
    for (CNode* n : { side->startNode, side->endNode })
        n->pos = f3dPoint(1500, n->pos.x - 500, n->pos.z);
    side->startPos = side->startNode->pos;
    side->endPos = side->endNode->pos;
    ASSERT_TRUE(Frame()->OnCommand(32954)); // 视图 > 透视图
    FromMenu(57642); // 编辑 > 全选
    ASSERT_TRUE(Highlighted(side->handle));
    app->GetVekDoc()->SetModifiedFlag(false);
    ui.AnswerInput(CString("3"), "请输入当前分段号");
    FromMenu(40079);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone) << "nothing left to fence";
    for (CJgPart* jg : { front, side }) {
        EXPECT_EQ(jg->segNo, 3) << std::hex << jg->handle;
        EXPECT_EQ(jg->startNode->linkRec.segNo, 3);
        EXPECT_EQ(jg->endNode->linkRec.segNo, 3);
    }
    EXPECT_EQ(ui.LastMessage(), CString("已为2个构件和4个节点指定分段号3"));
    EXPECT_FALSE(Highlighted(side->handle));
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    // With nothing selected the command arms its fence as before.
    FromMenu(40079);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperSetSegNo);
    view->OnKeyDown(27);
    ui.Verify();
}

// The collision check's first use offers all six checks (they were all off, and OK only said
// "没有要检测的项目!").
TEST_F(CheckMenus, TheCollisionCheckOffersEveryCheckAtFirst)
{
    ResetSolidCollideOptions();
    bool offered = false;
    ui.AnswerDialogAs<CSolidCollideDlg>(CSolidCollideDlg::kDialogName, IDCANCEL, [&](CSolidCollideDlg& d) {
        offered = true;
        for (int32_t on : d.m_bCheck)
            EXPECT_EQ(on, 1);
    });
    FromMenu(32976);
    EXPECT_TRUE(offered);
    ui.Verify();
}

// Within the limit the length check says it passed ("有0根角钢长度,超限" read as a finding) and
// opens no report.
TEST_F(CheckMenus, ALengthCheckThatPassesSaysSo)
{
    SegJg(1, 0, 0, 2000);
    tower->m_fMaxJgLength = 9000;
    FromMenu(32926);
    EXPECT_EQ(ui.LastMessage(), CString("通过角钢长度超限校核:没有角钢长度超过9000mm"));
    EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty());
    ui.Verify();
}

TEST_F(CheckMenus, EachCheckFromItsMenuEntry)
{
    CJgPart* jg = SegJg(1, 0, 0, 9000);
    jg->SetLayer("SZQ");
    const uint32_t twin = AddNode(0, 0, 0, "SPQ")->handle;
    const struct {
        uint32_t id;
        std::function<void()> answers;
        const char* report; // opened, or null
        const char* message; // the last message, or null
    } cases[] = {
        { 32844, [this] { ui.AnswerDialog(CLsValidCondDlg::kDialogName, IDOK); }, nullptr, "通过角钢螺栓合法性检测!" },
        { 32981, [this] { ui.AnswerInput(std::nullopt, "输入边距误差范围"); }, nullptr, "顺利通过连接板边距校核!" },
        { 32883, [] {}, nullptr, "顺利通过螺栓数量校核!" },
        { 32917, [] {}, kJgGuiGeReportName, nullptr },
        { 32859, [] {}, nullptr, "通过构件层名合法性检测!" },
        { 32926, [] {}, kJgLenLimitReportName, nullptr },
        { 32977, [] {}, kOverlapNodeReportName, nullptr },
    };
    app->GetVekDoc()->SetModifiedFlag(false);
    for (const auto& c : cases) {
        ui.ClearEvents();
        c.answers();
        FromMenu(c.id);
        if (c.report) {
            EXPECT_TRUE(Reported(c.report)) << c.id;
        } else {
            EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty()) << c.id;
        }
        if (c.message) {
            EXPECT_EQ(ui.LastMessage(), c.message) << c.id;
        }
    }
    EXPECT_EQ(tower->Node.FromHandle(twin), nullptr); // merged into the angle's start node
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    // The length check names its report where it lies (it sent the user to the program's folder).
    ui.ClearEvents();
    FromMenu(32926);
    EXPECT_EQ(ui.Messages().front(),
              "有1根角钢长度,超限,具体情况请查看" + FromPath(ReportPath(kJgLenLimitReportName)));

    FromMenu(32849);
    EXPECT_EQ(sys.showAllHoles, 1);
    FromMenu(32850);
    EXPECT_EQ(sys.showAllHoles, 0);
    ui.Verify();
}

// The example towers with feet and without are clean towers: the check passes them. It reported
// the shoe plates of each foot against its through plate, which lie against each other in the gap
// between them and share no volume (8 findings), and a real clash drowned among them. Faces that
// touch are no collision.
TEST_F(CheckMenus, CollisionCheckPassesTheCleanExamples)
{
    const std::filesystem::path folder = ExamplePath().parent_path();
    for (const char* name : { "tower-with-feet.vek", "tower.vek", "tower-with-bent-legs.vek" }) {
        SCOPED_TRACE(name);
        app.reset();
        ui.ClearEvents();
        StartOn({ (folder / name).string() });
        ASSERT_GT(tower->Plank.GetNodeNum() + tower->Jg.GetNodeNum(), 0);
        ui.AnswerDialogAs<CSolidCollideDlg>(CSolidCollideDlg::kDialogName, IDOK, [](CSolidCollideDlg& d) {
            for (int32_t& on : d.m_bCheck)
                on = 1;
        });
        FromMenu(32976);
        CString text;
        ASSERT_TRUE(ReadTextFile(ReportPath(kSolidCollideReportName), text));
        EXPECT_TRUE(text.IsEmpty()) << text.Str();
        EXPECT_FALSE(Reported(kSolidCollideReportName));
        EXPECT_EQ(ui.LastMessage(), "通过构件实体碰撞检测!");
    }
    // The options are kept for the next use.
    ui.AnswerDialogAs<CSolidCollideDlg>(CSolidCollideDlg::kDialogName, IDCANCEL, [](CSolidCollideDlg& d) {
        EXPECT_EQ(d.m_bCheck[5], 1);
    });
    FromMenu(32976);
    ui.Verify();
}

// Every bolt of the example is counted in the material of one of its parts, so the bolt tables hold
// the tower's bolts; the feet's anchor bolts are counted by no part (they leave the bolt tables) and
// held by their base plates, which is their rule: the check passes them. It reported all sixteen
// as "螺栓数量为0,不合常规" on every run. A run that changes nothing leaves the model unmodified.
TEST_F(CheckMenus, BoltCountCheckOfTheExamplePassesItsAnchorBolts)
{
    app.reset();
    StartOn({ ExamplePath().string() });
    int anchors = 0;
    for (CLsPart& bolt : tower->Ls)
        anchors += bolt.footAnchor ? 1 : 0;
    ASSERT_EQ(anchors, 16); // four on each of the four feet
    FromMenu(32883);
    EXPECT_FALSE(Reported(kLsNumReportName));
    EXPECT_EQ(ui.LastMessage(), "顺利通过螺栓数量校核!");
    EXPECT_FALSE(app->GetVekDoc()->IsModified());
    CString text;
    ASSERT_TRUE(ReadTextFile(ReportPath(kLsNumReportName), text));
    EXPECT_TRUE(text.IsEmpty()) << text.Str();

    // An anchor bolt that no foot plate holds any more is listed, as an anchor bolt.
    CLsPart* anchor = nullptr;
    for (CLsPart& bolt : tower->Ls)
        if (bolt.footAnchor && !anchor)
            anchor = &bolt;
    for (CPlankPart& plate : tower->Plank)
        plate.lsRefList->DeleteByLsHandle(anchor->handle);
    ui.ClearEvents();
    FromMenu(32883);
    ASSERT_TRUE(ReadTextFile(ReportPath(kLsNumReportName), text));
    EXPECT_EQ(SplitLines(text).size(), 1u) << text.Str();
    EXPECT_EQ(text.Find(FormatText("1#0X%X(M42X", anchor->handle)), 0) << text.Str();
    EXPECT_NE(text.Find("地脚螺栓不在任何塔脚板上.相关句柄：无"), -1) << text.Str();
}

// The bolt-count repair changes the model: the document and the tower count as modified (closing
// asked nothing and the double count came back), and the repair is one undo step.
TEST_F(CheckMenus, BoltCountRepairIsSavedAndUndoneInOneStep)
{
    CJgPart* a = SegJg(1, 0, 0, 1000);
    CJgPart* b = SegJg(1, 500, 0, 1000);
    CLsPart* bolt = tower->Ls.Add(true);
    a->lsRefList->Append(bolt, 1);
    b->lsRefList->Append(bolt, 1);
    app->GetVekDoc()->SetModifiedFlag(false);
    tower->SetModified(0);
    FromMenu(32883);
    EXPECT_TRUE(Reported(kLsNumReportName));
    EXPECT_EQ(b->lsRefList->GetFirst()->rayNo, 0);
    EXPECT_EQ(a->lsRefList->GetFirst()->rayNo, 1);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    EXPECT_TRUE(tower->IsModified());

    Frame()->UpdateCommandUI();
    ASSERT_TRUE(Frame()->QueryCommandUI(57643).enabled);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(b->lsRefList->GetFirst()->rayNo, 1) << "the repair taken back";
    EXPECT_EQ(a->lsRefList->GetFirst()->rayNo, 1);
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Frame()->QueryCommandUI(57643).enabled) << "one step";

    // The node merge is one step too: the merged node comes back.
    const uint32_t twin = AddNode(0, 0, 0, "SP1")->handle;
    FromMenu(32977);
    EXPECT_EQ(tower->Node.FromHandle(twin), nullptr);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_NE(tower->Node.FromHandle(twin), nullptr);
    EXPECT_EQ(a->startNode, tower->Node.FromHandle(a->startNode->handle));
    ui.Verify();
}

// A repair whose report cannot be written (the disk full once the check has begun: no file may grow)
// says what it changed; it said only "无法创建报告文件…".
TEST_F(CheckMenus, ARepairThatCannotBeReportedSaysWhatItChanged)
{
    CJgPart* a = SegJg(1, 0, 0, 1000);
    CJgPart* b = SegJg(1, 500, 0, 1000);
    CJgPart* c = SegJg(1, 900, 0, 1000);
    CLsPart* bolt = tower->Ls.Add(true);
    for (CJgPart* jg : { a, b, c })
        jg->lsRefList->Append(bolt, 1);
    const uint32_t twin = AddNode(0, 0, 0, "SP1")->handle;
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = saved;
    full.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    FromMenu(32883);
    FromMenu(32977);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Find("无法创建报告文件" + FromPath(ReportPath(kLsNumReportName))), 0) << messages[0].Str();
    EXPECT_NE(messages[0].Find("\n报告未能写入,模型已经修改:修正了2处螺栓的统材计数"), -1) << messages[0].Str();
    EXPECT_NE(messages[1].Find("\n报告未能写入,模型已经修改:合并了1个重复节点"), -1) << messages[1].Str();
    EXPECT_EQ(tower->Node.FromHandle(twin), nullptr);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
}

// A bolt reference without its bolt: the angle could not be checked, and the check says so in its
// report instead of three error boxes and "通过角钢螺栓合法性检测!". The part-number check lists
// the comparison that could not be made with its reason, where it gave "()".
TEST_F(CheckMenus, ChecksThatCannotCheckAPartSaySo)
{
    CJgPart* a = SegJg(1, 0, 0, 1000);
    CJgPart* b = SegJg(1, 500, 0, 1000);
    std::strcpy(a->partNo, "101");
    std::strcpy(b->partNo, "101");
    a->lsRefList->AppendEmpty();
    b->lsRefList->AppendEmpty();
    ui.AnswerDialog(CLsValidCondDlg::kDialogName, IDOK);
    FromMenu(32844);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(Reported(kLsCheckReportName));
    CString text;
    ASSERT_TRUE(ReadTextFile(ReportPath(kLsCheckReportName), text));
    EXPECT_EQ(text, FormatText("   1#  0X%X角钢{101}的螺栓引用指针遭遇失败,无法校核;\n"
                               "   2#  0X%X角钢{101}的螺栓引用指针遭遇失败,无法校核;\n",
                               a->handle, b->handle));

    ui.ClearEvents();
    ui.AnswerInput(CString("0.5"), "校核误差范围");
    FromMenu(32787);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_TRUE(ReadTextFile(ReportPath(kNoCheckReportName), text));
    EXPECT_NE(text.Find(FormatText("0X%X角钢与0X%X角钢并不相同(螺栓引用指针遭遇失败,无法比较)但编了相同的构件号",
                                   a->handle, b->handle)),
              -1)
        << text.Str();
    ui.Verify();
}


// A check is no undo step of its own: building the parts' solids fills their bolts' head sizes and
// works out their legs' normals afresh, which the collision check's command recorded as a change,
// so that 撤消 after it took back nothing the user could see and left the step before it standing.
// After each check of a freshly opened tower 撤消 stays off; after a change and the checks it takes
// back that change.
TEST_F(CheckMenus, ACheckIsNoUndoStep)
{
    app.reset();
    StartOn({ ExamplePath().string() });
    const struct {
        uint32_t id;
        std::function<void()> answers;
    } checks[] = {
        { 32976,
          [this] {
              ui.AnswerDialogAs<CSolidCollideDlg>(CSolidCollideDlg::kDialogName, IDOK, [](CSolidCollideDlg& d) {
                  for (int32_t& on : d.m_bCheck)
                      on = 1;
              });
          } },
        { 32844, [this] { ui.AnswerDialog(CLsValidCondDlg::kDialogName, IDOK); } },
        { 32981, [this] { ui.AnswerInput(std::nullopt, "输入边距误差范围"); } },
        { 32883, [] {} },
        { 32926, [] {} },
        { 32917, [] {} },
        { 32849, [] {} },
        { 32850, [] {} },
        { 32787, [this] { ui.AnswerInput(CString("0.5"), "校核误差范围"); } },
        { 32977, [] {} },
        { 32859, [] {} },
        { 40009, [] {} }, // 段号检查 of the drawing menu
    };
    std::vector<uint32_t> recorded; // the checks after which 撤消 was on
    for (const auto& c : checks) {
        c.answers();
        FromMenu(c.id);
        Frame()->UpdateCommandUI();
        if (Frame()->QueryCommandUI(57643).enabled) {
            recorded.push_back(c.id);
            ClearUndoHistory();
        }
    }
    EXPECT_EQ(recorded, std::vector<uint32_t>{});

    std::vector<uint32_t> segmented;
    for (CJgPart& jg : tower->Jg) {
        if (jg.segNo != 0)
            segmented.push_back(jg.handle);
    }
    ASSERT_FALSE(segmented.empty());
    FromMenu(32969); // 清空构件分段号
    for (const auto& c : checks) {
        c.answers();
        FromMenu(c.id);
    }
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(Frame()->QueryCommandUI(57643).enabled);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    for (uint32_t h : segmented)
        EXPECT_NE(tower->Jg.FromHandle(h)->segNo, 0) << std::hex << h;
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Frame()->QueryCommandUI(57643).enabled);
    ui.Verify();
}

} // namespace
