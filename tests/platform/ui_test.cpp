// Tests of the UI seam: message box buttons, the scripted UI's record and answer queue, the
// catch-all that shows exception texts, and the headless console UI.
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The name given to the base is what a scripted dialog answer is matched against; type is the
// field such an answer fills in.
struct PlateTypeRecord : CDialogRecord {
    PlateTypeRecord() : CDialogRecord("CPlankTypeDlg") {}
    int type = 0;
};

// A second record with another name and another C++ type, so that both kinds of mismatch can be
// provoked.
struct OtherRecord : CDialogRecord {
    OtherRecord() : CDialogRecord("COtherDlg") {}
};

} // namespace

TEST(MessageBoxFlags, ButtonsAndDefaults)
{
    // The default flag picks a button by position, so the answer depends on the set of buttons:
    // the second of Yes/No is IDNO, the third of Yes/No/Cancel is IDCANCEL.
    struct Case {
        unsigned flags;
        int count;
        int defaultAnswer;
    } cases[] = {
        {MB_OK, 1, IDOK},
        {MB_OKCANCEL, 2, IDOK},
        {MB_YESNO | MB_ICONQUESTION, 2, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, 2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, 3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON3, 2, IDOK}, // no third button: the first is the default
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxButtonCount(c.flags), c.count) << c.flags;
        EXPECT_EQ(MessageBoxDefaultAnswer(c.flags), c.defaultAnswer) << c.flags;
    }
}

TEST(ScriptedUI, RecordsMessagesAndAnswersQuestionsInOrder)
{
    CScriptedUI ui;
    // Answers are used up in the order queued. The optional text must occur in the question: 开合角
    // is part of the second message. An answer without a text fits whatever message comes next.
    ui.AnswerMessage(IDNO, "开合角").AnswerInput(CString("12"), "分段号").AnswerMessage(IDCANCEL);
    // A message with just an OK button takes no answer from the queue, which is why three answers
    // serve four events.
    ShowMessage("设计完成");
    // Passing true makes No the default button, which shows up as MB_DEFBUTTON2 in the recorded
    // flags.
    EXPECT_FALSE(AskYesNo("是否需要开合角处理?", true));
    EXPECT_EQ(InputText("请输入当前分段号", "1"), CString("12"));
    EXPECT_EQ(ShowMessageCaptioned("是否将修改后的数据存储到服务器？", "提示", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    // Verify throws if queued answers are left, so passing here shows that the three were used.
    ui.Verify();

    ASSERT_EQ(ui.Events().size(), 4u);
    EXPECT_EQ(ui.Events()[0].caption, "Vek");
    EXPECT_EQ(ui.Events()[1].flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(ui.Events()[1].answer, IDNO);
    EXPECT_EQ(ui.Events()[2].kind, UIEvent::input);
    EXPECT_EQ(ui.Events()[2].initial, "1");
    // An input answered with a text is recorded as IDOK.
    EXPECT_EQ(ui.Events()[2].answer, IDOK);
    EXPECT_EQ(ui.Events()[3].caption, "提示");
    // Messages leaves out the input question, so it has three texts for the four events.
    EXPECT_EQ(ui.Messages(),
              (std::vector<CString>{"设计完成", "是否需要开合角处理?", "是否将修改后的数据存储到服务器？"}));
    EXPECT_EQ(ui.LastMessage(), "是否将修改后的数据存储到服务器？");
    EXPECT_TRUE(ui.Failures().empty());
}

TEST(ScriptedUI, DialogAnswersEditTheRecord)
{
    CScriptedUI ui;
    // The callback gets the caller's own record, so its change is there when RunDialog returns.
    ui.AnswerDialogAs<PlateTypeRecord>("CPlankTypeDlg", IDOK, [](PlateTypeRecord& r) { r.type = 3; });
    // An empty name fits any dialog; this answer goes to the second one, COtherDlg.
    ui.AnswerDialog("", IDCANCEL);
    PlateTypeRecord record;
    EXPECT_EQ(RunDialog(record), IDOK);
    EXPECT_EQ(record.type, 3);
    OtherRecord other;
    EXPECT_EQ(RunDialog(other), IDCANCEL);
    auto dialogs = ui.EventsOf(UIEvent::dialog);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].text, "CPlankTypeDlg");
    EXPECT_EQ(dialogs[0].answer, IDOK);
}

TEST(ScriptedUI, FailsOnUnexpectedAndMismatchedQuestions)
{
    // Each case queues its answers in script and then asks in run. IDOK is refused because a
    // Yes/No box has no such button. In the last case the empty name fits the dialog, so the
    // record's type alone causes the failure.
    struct Case {
        const char* name;
        std::function<void(CScriptedUI&)> script;
        std::function<void()> run;
    } cases[] = {
        {"unexpected question", [](CScriptedUI&) {}, [] { AskYesNo("继续?"); }},
        {"unexpected input", [](CScriptedUI&) {}, [] { InputText("值"); }},
        {"unexpected dialog", [](CScriptedUI&) {}, [] {
             PlateTypeRecord r;
             RunDialog(r);
         }},
        {"wrong kind", [](CScriptedUI& ui) { ui.AnswerInput(CString("1")); }, [] { AskYesNo("继续?"); }},
        {"wrong text", [](CScriptedUI& ui) { ui.AnswerMessage(IDYES, "删除"); }, [] { AskYesNo("继续?"); }},
        {"not a button", [](CScriptedUI& ui) { ui.AnswerMessage(IDOK); }, [] { AskYesNo("继续?"); }},
        {"wrong dialog", [](CScriptedUI& ui) { ui.AnswerDialog("COtherDlg", IDOK); }, [] {
             PlateTypeRecord r;
             RunDialog(r);
         }},
        {"wrong record type", [](CScriptedUI& ui) {
             ui.AnswerDialogAs<OtherRecord>("", IDOK, [](OtherRecord&) {});
         }, [] {
             PlateTypeRecord r;
             RunDialog(r);
         }},
    };
    for (const Case& c : cases) {
        CScriptedUI ui;
        c.script(ui);
        EXPECT_THROW(c.run(), ScriptedUIError) << c.name;
        EXPECT_EQ(ui.Failures().size(), 1u) << c.name;
        // A refused answer does not stay in the queue: Verify would throw here if it did.
        ui.Verify();
    }
}

TEST(ScriptedUI, FailureHandlerReceivesFailuresAndLeftOvers)
{
    // Declared outside the block because the destructor of ui still adds to it when the block
    // ends.
    std::vector<std::string> reported;
    {
        CScriptedUI ui;
        // With a handler set, failures go to it instead of being thrown, so the code asking the
        // question carries on with an answer.
        ui.SetFailureHandler([&](const std::string& m) { reported.push_back(m); });
        EXPECT_EQ(ShowMessage("继续?", MB_YESNO | MB_DEFBUTTON2), IDNO); // unexpected: default button
        ui.AnswerMessage(IDYES, "删除螺栓");
        // An input answer without a value stands for a cancelled input.
        ui.AnswerInput(std::nullopt);
    } // left-over answers reported by the destructor
    // One report for the unexpected question and a single one for both left-over answers, which
    // names the text expected.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("unexpected question"), std::string::npos);
    EXPECT_NE(reported[1].find("2 answer(s) left over"), std::string::npos);
    EXPECT_NE(reported[1].find("删除螺栓"), std::string::npos);
}

TEST(ScriptedUI, VerifyReportsLeftOversOnce)
{
    CScriptedUI ui;
    ui.AnswerMessage(IDYES);
    // Verify empties the queue as it reports, so neither the second call nor the destructor
    // complains again.
    EXPECT_THROW(ui.Verify(), ScriptedUIError);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    ui.Verify();
}

TEST(ScriptedUI, RecordsProgressPromptsAndReports)
{
    CScriptedUI ui;
    {
        // The scope records its beginning when constructed and its end when destroyed. With the
        // one SetPos between them it fills events 0 to 2, and the prompt starts at 3.
        CProgressScope progress("打开文件...");
        progress.SetPos(50);
    }
    ShowPrompt("请选择要设计的节点");
    ClosePrompt();
    ShowTextReport("/tmp/datavalidcheck.txt");
    ShowMessageWindow("正在建立全塔的构件汇总库!");
    // An empty text is recorded as an event too, the eighth.
    ShowMessageWindow("");
    auto& e = ui.Events();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[6].kind, UIEvent::messageWindow);
    EXPECT_EQ(e[6].text, "正在建立全塔的构件汇总库!");
    EXPECT_EQ(e[7].text, "");
    EXPECT_EQ(e[0].kind, UIEvent::progressBegin);
    EXPECT_EQ(e[0].text, "打开文件...");
    EXPECT_EQ(e[1].percent, 50);
    EXPECT_EQ(e[2].kind, UIEvent::progressEnd);
    EXPECT_EQ(e[3].text, "请选择要设计的节点");
    EXPECT_EQ(e[4].kind, UIEvent::promptClosed);
    EXPECT_EQ(e[5].text, "/tmp/datavalidcheck.txt");
}

namespace {
// Picks out the percentages shown, in order, leaving out the begin, end and paint events around
// them.
std::vector<int> ProgressSteps(const CScriptedUI& ui)
{
    std::vector<int> steps;
    for (const UIEvent& e : ui.Events())
        if (e.kind == UIEvent::progressSet)
            steps.push_back(e.percent);
    return steps;
}
size_t CountOf(const CScriptedUI& ui, UIEvent::Kind kind)
{
    size_t n = 0;
    for (const UIEvent& e : ui.Events())
        n += e.kind == kind;
    return n;
}
} // namespace

// The scopes begun in a run share its one window, each over its part of the bar in the order they
// begin; the bar does not go back when a part starts again from nothing, and ends at 100 %.
TEST(ProgressRun, ScopesShareOneWindowInTurn)
{
    CScriptedUI ui;
    {
        // The numbers are where the parts end on the bar: 0 to 50, 50 to 90 and 90 to 100.
        CProgressRun run("实体", { 50, 90, 100 });
        {
            CProgressScope first(CString {});
            // 40 % of a part 50 wide puts the bar at 20.
            first.SetPos(40);
            first.SetPos(100);
            first.SetPos(20); // a part that goes back shows nothing
        }
        {
            CProgressScope second(CString {});
            // The start of the second part is 50, where the bar already stands, so no step is
            // recorded. Then 50 % gives 50 + 0.5 * 40 = 70, and 100 % gives 90.
            second.SetPos(0);
            second.SetPos(50);
            second.SetPos(100);
        }
        // The third part shows no progress: the run ends the bar itself.
    }
    EXPECT_EQ(CountOf(ui, UIEvent::progressBegin), 1u);
    EXPECT_EQ(CountOf(ui, UIEvent::progressEnd), 1u);
    EXPECT_EQ(ui.Events().front().text, "实体");
    // The 0 comes before the first SetPos and the 100 from the end of the run; the four steps
    // between are those that also give a paint turn.
    EXPECT_EQ(ProgressSteps(ui), (std::vector<int> { 0, 20, 50, 70, 90, 100 }));
    // A turn to paint at each new percentage of a part.
    EXPECT_EQ(CountOf(ui, UIEvent::paintTurn), 4u);
    EXPECT_EQ(CProgressRun::Current(), nullptr);
}

// A part that shows no progress leaves its share to the next; a run in which no part shows any
// opens no window; after the run, scopes have windows of their own again.
TEST(ProgressRun, PartsWithoutProgressShowNothing)
{
    CScriptedUI ui;
    {
        CProgressRun run(CString {}, { 50, 100 });
        // Scopes find their run through Current, which is set while the run lives and is null
        // again afterwards.
        EXPECT_EQ(CProgressRun::Current(), &run);
    }
    EXPECT_TRUE(ui.Events().empty());
    {
        CProgressRun run(CString {}, { 50, 100 });
        CProgressScope only(CString {});
        // The first scope to begin takes the first share, 0 to 50, so 30 % shows as 15; the end of
        // the run then fills the bar to 100.
        only.SetPos(30);
    }
    EXPECT_EQ(ProgressSteps(ui), (std::vector<int> { 0, 15, 100 }));
    // Without this the events of the run above would be counted with those of the scope below.
    ui.ClearEvents();
    {
        CProgressScope alone("打开文件...");
        alone.SetPos(30);
    }
    // Outside a run the percentage is shown unscaled, with no 0 before it and no 100 after it.
    EXPECT_EQ(ProgressSteps(ui), (std::vector<int> { 30 }));
    EXPECT_EQ(CountOf(ui, UIEvent::progressBegin), 1u);
    EXPECT_EQ(CountOf(ui, UIEvent::paintTurn), 0u);
}

TEST(ScriptedUI, InstallsItselfAndRestoresThePrevious)
{
    IUserInterface* before = &GetUI();
    {
        CScriptedUI outer;
        EXPECT_EQ(&GetUI(), &outer);
        {
            CScriptedUI inner;
            EXPECT_EQ(&GetUI(), &inner);
        }
        EXPECT_EQ(&GetUI(), &outer);
        // Built with false, it leaves the current UI in place. It is destroyed before outer, and
        // that must not disturb what outer puts back.
        CScriptedUI notInstalled(false);
        EXPECT_EQ(&GetUI(), &outer);
    }
    EXPECT_EQ(&GetUI(), before);
}

TEST(Exceptions, EveryThrownTextBecomesItsMessage)
{
    // Each thrower throws a different C++ type; the int stands for types that carry no text and
    // get the general message.
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* text;
    } cases[] = {
        {"character string", [] { throw "直线端点重合,定义有误"; }, "直线端点重合,定义有误"},
        {"CString", [] { throw FormatText("0X%X角钢", 0x2Au); }, "0X2A角钢"},
        {"std::string", [] { throw std::string("设计中途取消!"); }, "设计中途取消!"},
        {"missing object", [] { throw CPtrException(); }, "指针遭遇失败"},
        {"std::exception", [] { throw std::runtime_error("bad"); }, "bad"},
        {"anything else", [] { throw 42; }, "未知错误"},
    };
    for (const Case& c : cases) {
        try {
            c.thrower();
        } catch (...) {
            // The handler has no exception object to pass on, so the text comes from the exception
            // being handled and must be fetched inside the catch block.
            EXPECT_EQ(CurrentExceptionText(), c.text) << c.name;
        }
    }
    // A null exception pointer gives empty text rather than the unknown-error message.
    EXPECT_EQ(ExceptionText(nullptr), "");
}

TEST(Exceptions, RunShowingErrorsShowsTheTextOnce)
{
    CScriptedUI ui;
    // The result tells whether the function ran to its end: false after an exception, whose text
    // has then been shown, and true otherwise, with nothing shown.
    EXPECT_FALSE(RunShowingErrors([] { throw CPtrException(); }));
    EXPECT_TRUE(RunShowingErrors([] {}));
    EXPECT_EQ(ui.Messages(), (std::vector<CString>{"指针遭遇失败"}));
}

TEST(ConsoleUI, HeadlessTakesDefaultsAndInteractiveReadsAnswers)
{
    char outBuf[512] = {};
    // One byte less than the buffer is offered, so the zero in the last byte stays and outBuf can
    // be read as a string.
    std::FILE* out = fmemopen(outBuf, sizeof outBuf - 1, "w");
    char inText[] = "n\n\nL100\n";
    // The size leaves out the terminating zero of the literal, so the input ends after the L100
    // line.
    std::FILE* in = fmemopen(inText, sizeof inText - 1, "r");
    ASSERT_TRUE(out && in);
    {
        // Headless, the questions read nothing from in: the n is still there for the interactive
        // UI below.
        CConsoleUI headless(false, in, out);
        EXPECT_EQ(headless.MessageBox("继续?", "Vek", MB_YESNO | MB_DEFBUTTON2), IDNO);
        // The suggested text is not taken as the answer; without a user the input counts as
        // cancelled.
        EXPECT_FALSE(headless.InputText("规格", "L63").has_value());
        PlateTypeRecord r;
        EXPECT_EQ(headless.RunDialog(r), IDCANCEL);
    }
    {
        CConsoleUI interactive(true, in, out);
        EXPECT_EQ(interactive.MessageBox("继续?", "Vek", MB_YESNOCANCEL), IDNO);
        // The blank line picks the default button, here the third, Cancel.
        EXPECT_EQ(interactive.MessageBox("继续?", "Vek", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
        EXPECT_EQ(interactive.InputText("规格", "L63"), CString("L100"));
        EXPECT_FALSE(interactive.InputText("规格", "L63").has_value()); // end of input
    }
    std::fclose(in);
    // Output may sit in the stream's buffer until it is closed, so outBuf is examined after this.
    std::fclose(out);
    EXPECT_NE(std::string(outBuf).find("[Vek] 继续?"), std::string::npos);
}
