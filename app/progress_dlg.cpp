// CProgressDlg: the progress window.
#include "app/progress_dlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

CProgressDlg::CProgressDlg(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Progress"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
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
    // 226 by 22 dialog units.
    resize(340, 36);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    show();
}

void CProgressDlg::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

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
