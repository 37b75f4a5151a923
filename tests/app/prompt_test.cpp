// The prompt window, the message window, the value input, the handle bar and the splash window.
#include "app/prompt.h"
#include "app/qt_ui.h"
#include "app/splash.h"
#include "app/statusbar.h"
#include "frame_test_support.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

using namespace frametest;

namespace {

// Drives the small helper windows through their calls and reads the resulting widgets back. Some
// windows are reached through static lookups such as FormatMsgWindow and CSplashWnd::Current, so
// what one call opens is still there for the next, and the order of calls inside a case matters.
// Value input is tested in two ways: a CScriptedUI answers it from queued texts, while CQtUI opens
// the real modal dialog, which a handler registered beforehand operates. The fixture's constructor
// ensures the Qt application first, because widgets cannot be built without it.
class Prompt : public ::testing::Test {
protected:
    Prompt() { EnsureQtApp(); }
    QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(Prompt, FirstPromptOpensAtTheTopRightCornerAndLaterOnesOnlyChangeTheText)
{
    PromptWnd prompt;
    EXPECT_FALSE(prompt.IsOpen());
    prompt.ShowPrompt("请选择要设计的节点(缺省为节点板的基准点)!");
    ASSERT_TRUE(prompt.IsOpen());
    QDialog* window = prompt.Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("提示..."));
    // The frame geometry is compared, not the client area, so the title bar and border must lie
    // inside the screen too.
    EXPECT_EQ(window->frameGeometry().right(), Screen().right());
    EXPECT_EQ(window->frameGeometry().top(), Screen().top());
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("PromptText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("请选择要设计的节点(缺省为节点板的基准点)!"));

    // Moved by the user, it stays where it is for the next prompt.
    window->move(100, 200);
    prompt.ShowPrompt("请选择一根待分角钢!");
    // The same window object is reused, which keeps the text pointer found above valid for the
    // checks below.
    EXPECT_EQ(prompt.Window(), window);
    EXPECT_EQ(window->pos(), QPoint(100, 200));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("请选择一根待分角钢!"));
    EXPECT_EQ(prompt.GetText(), "请选择一根待分角钢!");

    // "关闭" closes it; the next prompt opens it again at the corner.
    window->findChild<QPushButton*>(QStringLiteral("PromptClose"))->click();
    EXPECT_FALSE(prompt.IsOpen());
    prompt.ShowPrompt("新的提示");
    ASSERT_TRUE(prompt.IsOpen());
    EXPECT_EQ(prompt.Window()->frameGeometry().right(), Screen().right());
    EXPECT_EQ(prompt.Window()->frameGeometry().top(), Screen().top());
    prompt.ClosePrompt();
    EXPECT_FALSE(prompt.IsOpen());
    prompt.ClosePrompt(); // closing a closed prompt does nothing
}

TEST_F(Prompt, TheUiSeamShowsPromptsInThePromptWindow)
{
    PromptWnd prompt;
    CQtUI ui;
    // The scope is declared after ui and is therefore destroyed first, so the interface is given
    // back before the object behind it goes away.
    CScopedUI scope(ui);
    ShowPrompt("请选择角钢上的两个待等分节点!");
    // The free functions take no window argument; this pins down that the current prompt window is
    // the local one, whose state is checked next.
    ASSERT_EQ(&PromptWnd::Current(), &prompt);
    EXPECT_TRUE(prompt.IsOpen());
    EXPECT_EQ(prompt.GetText(), "请选择角钢上的两个待等分节点!");
    ClosePrompt();
    EXPECT_FALSE(prompt.IsOpen());
}

TEST_F(Prompt, MessageWindowSizeFollowsTheTextLength)
{
    struct Case {
        int bytes;
        QSize size;
    };
    // Up to 20 bytes the cases fit a width of 10 + 7 per byte: 10 bytes give 80, 20 give 150. From
    // 21 bytes the width is 350. The height starts at 35 and grows by 15 for each full 50 bytes:
    // 49 stay at 35, 50 give 50, and 120 hold two fifties, so 65.
    const Case cases[] = {{0, {10, 35}}, {10, {80, 35}}, {20, {150, 35}}, {21, {350, 35}}, {49, {350, 35}},
        {50, {350, 50}}, {120, {350, 65}}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatMsgWndSize(c.bytes), c.size) << c.bytes;
}

TEST_F(Prompt, MessageWindowShowsFormattedTextUntilAnEmptyText)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "%s", "0123456789"), 1);
    ASSERT_NE(FormatMsgWindow(), nullptr);
    EXPECT_EQ(FormatMsgWindow()->size(), QSize(80, 35));
    // The text changes in place.
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "正在按%s规则进行排序", "编号"), 1);
    auto* label = FormatMsgWindow()->findChild<QLabel*>(QStringLiteral("FormatMsgText"));
    EXPECT_EQ(label->text(), QStringLiteral("正在按编号规则进行排序"));
    // The return value tells whether a window is showing afterwards: 1 for shown or changed, 0 for
    // closed.
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "%s", ""), 0);
    EXPECT_EQ(FormatMsgWindow(), nullptr);

    // 120 bytes: 350 x 65. The Chinese texts count in their stored two-byte form.
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "%s", std::string(120, 'a').c_str()), 1);
    EXPECT_EQ(FormatMsgWindow()->size(), QSize(350, 65));
    // A null format closes the open window just as an empty text does, so the next call builds a
    // new one.
    EXPECT_EQ(ShowFormatMsgWnd(&parent, nullptr), 0);
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "%s", "正在建立"), 1); // 8 bytes
    // Four characters of two bytes are 8 bytes, and 10 + 7 * 8 = 66.
    EXPECT_EQ(FormatMsgWindow()->size(), QSize(66, 35));
    ShowFormatMsgWnd(&parent, "%s", "");
    // An empty text while no window exists opens an empty one.
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "%s", ""), 1);
    EXPECT_NE(FormatMsgWindow(), nullptr);
    EXPECT_EQ(ShowFormatMsgWnd(&parent, "%s", ""), 0);
}

TEST_F(Prompt, InputValueShowsTheValueByTypeAndConvertsTheAnswer)
{
    CScriptedUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });

    int16_t shortValue = 3;
    // The answer does not fit 16 bits and wraps: 70000 - 65536 = 4464. The call still reports
    // success.
    ui.AnswerInput(CString("70000"), "请输入当前分段号");
    EXPECT_EQ(InputValue("请输入当前分段号", &shortValue, 't'), 1);
    EXPECT_EQ(shortValue, 4464);

    double real = 2.5;
    // Text that is no number is accepted as 0 and overwrites the old 2.5; it does not count as a
    // cancel.
    ui.AnswerInput(CString("abc"));
    EXPECT_EQ(InputValue("长度", &real, 'f'), 1);
    EXPECT_EQ(real, 0.0);

    int32_t number = 7;
    // An integer type keeps only the whole part: 42.9 becomes 42, without rounding.
    ui.AnswerInput(CString("42.9"));
    EXPECT_EQ(InputValue("数量", &number, 'i'), 1);
    EXPECT_EQ(number, 42);

    char letter = 'A';
    // An empty answer is still an answer: the letter becomes the null character and the call
    // returns 1.
    ui.AnswerInput(CString(""));
    EXPECT_EQ(InputValue("字母", &letter, 'c'), 1);
    EXPECT_EQ(letter, '\0');

    CString text = "Q235";
    ui.AnswerInput(CString("Q345"));
    EXPECT_EQ(InputValue("请输入构件编号:", &text, 's'), 1);
    EXPECT_EQ(text, "Q345");

    // Cancel leaves the value as it was.
    number = 9;
    // An answer of nullopt stands for Cancel, unlike the empty string above.
    ui.AnswerInput(std::nullopt);
    EXPECT_EQ(InputValue("数量", &number, 'd'), 0);
    EXPECT_EQ(number, 9);

    std::vector<UIEvent> inputs = ui.EventsOf(UIEvent::input);
    // Five accepted inputs and the cancelled one make six. The count is asserted because the lines
    // below index into the list.
    ASSERT_EQ(inputs.size(), 6u);
    EXPECT_EQ(inputs[0].initial, "3");
    // A real value is offered with six decimals, whatever its own precision.
    EXPECT_EQ(inputs[1].initial, "2.500000");
    EXPECT_EQ(inputs[2].initial, "7");
    EXPECT_EQ(inputs[3].initial, "A");
    EXPECT_EQ(inputs[4].initial, "Q235");

    // Another letter: the message, -1, no dialog.
    EXPECT_EQ(InputValue("x", &number, 'x'), -1);
    // Type letters are case-sensitive: 'd' was accepted above, 'D' is refused like an unknown
    // letter.
    EXPECT_EQ(InputValue("x", &number, 'D'), -1);
    EXPECT_EQ(ui.EventsOf(UIEvent::input).size(), 6u);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0], "数据类型有误,请找程序商咨询!");
}

TEST_F(Prompt, TheValueDialogTakesLongPrompts)
{
    CQtUI ui;
    CScopedUI scope(ui);
    // 40 Chinese characters: longer than the 68 bytes the old dialog's check allowed.
    CString prompt;
    for (int i = 0; i < 40; ++i)
        prompt += "长";
    int32_t value = 5;
    // The handler must be registered before InputValue, which does not return until the modal
    // dialog has closed.
    OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<InputValueDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("请输入..."));
        EXPECT_EQ(dialog->ValueEdit()->text(), QStringLiteral("5"));
        dialog->ValueEdit()->setText(QStringLiteral("12"));
        dialog->findChild<QPushButton*>(QStringLiteral("InputOk"))->click();
    });
    EXPECT_EQ(InputValue(prompt, &value, 'd'), 1);
    EXPECT_EQ(value, 12);

    OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(InputValue("数量", &value, 'd'), 0);
    EXPECT_EQ(value, 12);
}

TEST_F(Prompt, HandleBarTextAndCombo)
{
    CComboToolBar bar;
    EXPECT_EQ(bar.GetHandleText(), "当前句柄:空");
    // With no handles the combo holds the single entry "无" instead of being empty, so there is an
    // entry to select.
    EXPECT_EQ(bar.GetComboTexts(), std::vector<CString>{"无"});
    bar.SetHandleText("0X3A");
    EXPECT_EQ(bar.GetHandleText(), "当前句柄:0X3A");
    bar.FillCombo({"0X20", "0X21", "0X22"});
    EXPECT_EQ(bar.GetComboTexts(), (std::vector<CString>{"0X20", "0X21", "0X22"}));
    EXPECT_EQ(bar.GetComboSelection(), 0);
    // An empty list replaces the old entries and brings the placeholder back, with the selection
    // again at 0.
    bar.FillCombo({});
    EXPECT_EQ(bar.GetComboTexts(), std::vector<CString>{"无"});
    EXPECT_EQ(bar.GetComboSelection(), 0);
    EXPECT_EQ(bar.Static()->width(), 120);
    EXPECT_EQ(bar.Combo()->width(), 80);
}

TEST_F(Prompt, AClickDuringTheSplashHidesItAndIsNotPassedOn)
{
    QWidget owner;
    owner.show();
    // The enable flag is static, so the case sets it explicitly both ways; while it is off,
    // showing creates no window.
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(&owner);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&owner);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), CSplashWnd::SplashPicture().size());
    CSplashWnd::ShowSplashScreen(&owner); // already shown
    EXPECT_EQ(CSplashWnd::Current(), splash);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // True means the event was used up by the splash and must not be delivered further. With the
    // splash gone, the same event gives false.
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&press));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // The next click works normally.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&press));

    // Without a click the timer hides it after 750 ms.
    CSplashWnd::ShowSplashScreen(&owner);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    QEvent other(QEvent::Enter);
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&other));
    // WaitForMoreEvents sleeps until something arrives, so the loop does not spin while the timer
    // runs; it ends only once the splash is gone.
    while (CSplashWnd::Current())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

} // namespace
