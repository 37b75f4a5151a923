// CMainFrame notices of the collaboration client: the blinking notice pane driven by a 500 ms
// timer on the user-interface thread, and the safe hand-over from the listener thread.
#include "app/mainfrm.h"

#include "app/statusbar.h"
#include "app/vekapp.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

std::optional<CString> NoticeTickText(int tick, bool permUpdatePending, int unreadMessages, bool dataUpdatePending,
                                      uint32_t* color)
{
    if (permUpdatePending) {
        *color = 255;
        return CString(tick % 2 == 1 ? "更新权限" : "");
    }
    *color = 0;
    if (tick == 1) {
        if (unreadMessages > 0)
            return CString("查阅短信");
        if (dataUpdatePending)
            return CString("更新数据");
        return std::nullopt;
    }
    if (tick == 3) {
        if (dataUpdatePending)
            return CString("更新数据");
        if (unreadMessages > 0)
            return CString("查阅短信");
        return std::nullopt;
    }
    return CString();
}

void CMainFrame::PostToUiThread(std::function<void()> f)
{
    // The frame is the context object: a call still queued when the frame is destroyed is
    // dropped by the toolkit instead of running on a dead object.
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void CMainFrame::StartNoticeTimer()
{
    // The listener thread must not touch the timer or any widget: the start is carried out on
    // the user-interface thread.
    auto start = [this] {
        if (!m_noticeTimer) {
            m_noticeTimer = new QTimer(this);
            m_noticeTimer->setObjectName(QStringLiteral("NoticeTimer"));
            m_noticeTimer->setInterval(kNoticeIntervalMs);
            connect(m_noticeTimer, &QTimer::timeout, this, &CMainFrame::OnNoticeTimer);
        }
        if (!m_noticeTimer->isActive())
            m_noticeTimer->start();
    };
    if (QThread::currentThread() == thread())
        start();
    else
        PostToUiThread(start);
}

bool CMainFrame::IsNoticeTimerRunning() const { return m_noticeTimer && m_noticeTimer->isActive(); }

void CMainFrame::StopNoticeTimer()
{
    if (m_app.m_nDataUpdatePending.load() != 0 || m_app.GetUnreadMsgCount() > 0)
        return;
    if (m_noticeTimer)
        m_noticeTimer->stop();
    SetStatusText(CMainStatusBar::kNoticePane, "无");
}

void CMainFrame::OnNoticeTimer()
{
    m_noticeTick = (m_noticeTick + 1) % 4;
    uint32_t color = 0;
    std::optional<CString> text = NoticeTickText(m_noticeTick, m_app.m_bPermUpdatePending.load() != 0,
        m_app.GetUnreadMsgCount(), m_app.m_nDataUpdatePending.load() != 0, &color);
    if (m_statusBar)
        m_statusBar->SetTextColor(color);
    if (text)
        SetStatusText(CMainStatusBar::kNoticePane, *text);
}
