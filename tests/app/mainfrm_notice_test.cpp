// The collaboration notices: the blink rule of pane 2, the timer started from the listener's
// thread, stopping it, and the short-message list shared with that thread.
#include "app/statusbar.h"
#include "frame_test_support.h"

#include <QThread>

#include <atomic>
#include <thread>

using namespace frametest;

namespace {

// Runs the event loop until done() holds, waiting for events between the rounds (the notice
// timer's ticks among them); a test that never gets there is stopped by the test time limit.
template <class Done> void PumpUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

TEST(NoticeTick, TextByTickAndPendingNotices)
{
    struct Case {
        int tick;
        bool perm;
        int unread;
        bool data;
        const char* text; // null: the pane stays unchanged
        uint32_t color;
    };
    const Case cases[] = {
        {1, false, 1, false, "查阅短信", 0},
        {2, false, 1, false, "", 0},
        {3, false, 1, false, "查阅短信", 0},
        {0, false, 1, false, "", 0},
        {1, false, 0, true, "更新数据", 0},
        {3, false, 0, true, "更新数据", 0},
        {1, false, 2, true, "查阅短信", 0},
        {3, false, 2, true, "更新数据", 0},
        {1, false, 0, false, nullptr, 0},
        {3, false, 0, false, nullptr, 0},
        {2, false, 0, false, "", 0},
        // A pending permission update wins over everything, in red.
        {1, true, 3, true, "更新权限", 255},
        {2, true, 3, true, "", 255},
        {3, true, 0, false, "更新权限", 255},
        {0, true, 0, false, "", 255},
    };
    for (const Case& c : cases) {
        uint32_t color = 12345;
        std::optional<CString> text = NoticeTickText(c.tick, c.perm, c.unread, c.data, &color);
        SCOPED_TRACE(c.tick);
        if (c.text) {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, c.text);
        } else {
            EXPECT_FALSE(text.has_value());
        }
        EXPECT_EQ(color, c.color);
    }
}

class Notice : public StartupFixture {};

TEST_F(Notice, TicksRunOneTwoThreeZeroAndBlinkThePane)
{
    ASSERT_TRUE(Start({"-nologo"}));
    CMainFrame* f = Frame();
    app->AddShortMsg({2, "王五", "你好"});
    app->m_nDataUpdatePending = 1 << 1;
    const char* expected[] = {"查阅短信", "", "更新数据", "", "查阅短信"};
    for (const char* text : expected) {
        f->OnNoticeTimer();
        EXPECT_EQ(f->GetStatusBar()->GetPaneText(2), text);
    }
    EXPECT_EQ(f->NoticeTick(), 1);
    EXPECT_EQ(f->GetStatusBar()->GetTextColor(), 0u);

    app->m_bPermUpdatePending = 1;
    f->OnNoticeTimer(); // tick 2
    EXPECT_EQ(f->GetStatusBar()->GetPaneText(2), "");
    f->OnNoticeTimer(); // tick 3
    EXPECT_EQ(f->GetStatusBar()->GetPaneText(2), "更新权限");
    EXPECT_EQ(f->GetStatusBar()->GetTextColor(), 255u);

    // Nothing pending on tick 1: the pane keeps the blank of the tick before.
    app->m_bPermUpdatePending = 0;
    app->m_nDataUpdatePending = 0;
    app->TakeShortMsgs();
    f->OnNoticeTimer(); // tick 0
    f->OnNoticeTimer(); // tick 1
    EXPECT_EQ(f->GetStatusBar()->GetPaneText(2), "");
}

TEST_F(Notice, TheListenerThreadStartsTheTimerOnTheUserInterfaceThread)
{
    ASSERT_TRUE(Start({"-nologo"}));
    CMainFrame* f = Frame();
    EXPECT_FALSE(f->IsNoticeTimerRunning());
    std::atomic<bool> ranOnUiThread{false};
    QThread* uiThread = QThread::currentThread();
    std::thread listener([&] {
        // What the listener does when the server announces a message and newer data.
        app->AddShortMsg({4, "赵六", "请更新"});
        app->m_nDataUpdatePending.fetch_or(1 << 3);
        f->StartNoticeTimer();
        f->PostToUiThread([&] { ranOnUiThread = QThread::currentThread() == uiThread; });
    });
    listener.join();
    EXPECT_FALSE(f->IsNoticeTimerRunning()); // nothing ran on the listener's thread
    PumpUntil([&] { return ranOnUiThread && f->NoticeTick() != 0; });
    EXPECT_TRUE(ranOnUiThread);
    EXPECT_TRUE(f->IsNoticeTimerRunning());
    EXPECT_NE(f->NoticeTick(), 0); // ticks ran

    // Stopping waits until the notices are dealt with.
    f->StopNoticeTimer();
    EXPECT_TRUE(f->IsNoticeTimerRunning());
    app->TakeShortMsgs();
    f->StopNoticeTimer();
    EXPECT_TRUE(f->IsNoticeTimerRunning());
    app->m_nDataUpdatePending = 0;
    f->StopNoticeTimer();
    EXPECT_FALSE(f->IsNoticeTimerRunning());
    EXPECT_EQ(f->GetStatusBar()->GetPaneText(2), "无");
}

TEST_F(Notice, ShortMessagesFromManyThreadsAreAllKept)
{
    ASSERT_TRUE(Start({"-nologo"}));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 250; ++i)
                app->AddShortMsg({t + 1, "user", "msg"});
        });
    }
    for (int i = 0; i < 50; ++i)
        (void)app->GetUnreadMsgCount();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(app->GetUnreadMsgCount(), 1000);
    EXPECT_EQ(app->TakeShortMsgs().size(), 1000u);
    EXPECT_EQ(app->GetUnreadMsgCount(), 0);
}

} // namespace
