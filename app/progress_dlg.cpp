// CProgressDlg: the progress window.
#include "app/progress_dlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CProgressDlg::CProgressDlg(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Progress"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("ProgressTitle"));
    m_title->hide();
    column->addWidget(m_title);
    auto* layout = new QHBoxLayout;
    column->addLayout(layout);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Progress1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_text = new QLabel(QStringLiteral("0%"), this);
    m_text->setObjectName(QStringLiteral("PercentText"));
    m_text->setMinimumWidth(40);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_text);
    // 226 by 22 dialog units, and the title line.
    resize(340, 60);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    show();
}

void CProgressDlg::SetTitle(const QString& title)
{
    setWindowTitle(title);
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    // The work runs on this thread: without a turn of the events here the window was never mapped
    // and a long check ran without anything on the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_title->repaint();
}

QString CProgressDlg::TitleText() const { return m_title->text(); }

void CProgressDlg::SetPos(int percent)
{
    // Long runs set the same percentage thousands of times: only a change is drawn.
    const QString text = QStringLiteral("%1%").arg(percent);
    if (text == m_text->text() && m_bar->value() == std::clamp(percent, 0, 100))
        return;
    m_bar->setValue(std::clamp(percent, 0, 100));
    m_text->setText(text);
    // The work runs on this thread and handles no events: the window system's word that the new
    // window is on screen would come only after it, and until then Qt draws nothing of the window.
    // It was shown when it was made, so its controls are drawn now.
    if (isVisible() && !testAttribute(Qt::WA_Mapped))
        setAttribute(Qt::WA_Mapped);
    m_bar->repaint();
    m_text->repaint();
}

int CProgressDlg::value() const
{
    return m_bar->value();
}

QString CProgressDlg::labelText() const
{
    return m_text->text();
}
