// The main frame's status bar panes and the part editor's handle bar.
#include "app/statusbar.h"

#include "app/lock_keys.h"
#include "app/qt_ui_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Fills and updates two bars of labels: the main status bar, whose panes are reached by index, and
// the handle bar with its text and combo box. Pane texts come from callers, except that the lock
// key panes are rewritten from a fixed table whenever the application-wide event filter sees a key
// event or an activation. A double-click in the notice pane is passed to a handler set from
// outside.
QString ToQ(const CString& text) { return ToQString(text); }
CString FromQ(const QString& text) { return FromQString(text); }

QString ColorStyle(uint32_t color)
{
    // Red is the lowest byte: 255 gives rgb(255, 0, 0) and 0x00FF0000 gives rgb(0, 0, 255).
    return QStringLiteral("color: rgb(%1, %2, %3);")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

} // namespace

uint32_t CMainStatusBar::PaneId(int index)
{
    static const uint32_t ids[kPaneCount] = {ID_SEPARATOR, ID_INDICATOR_POS, ID_INDICATOR_NOTICE,
        ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // An index out of range gives the same identifier as pane 0.
    return index >= 0 && index < kPaneCount ? ids[index] : ID_SEPARATOR;
}

const char* CMainStatusBar::PaneResourceText(int index)
{
    static const char* texts[kPaneCount] = {"", "鼠标位置                        ", "信息显示", "大写", "数字", "滚动"};
    return index >= 0 && index < kPaneCount ? texts[index] : "";
}

CMainStatusBar::CMainStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(true);
    for (int i = 0; i < kPaneCount; ++i) {
        auto* pane = new QLabel(ToQ(PaneResourceText(i)), this);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == 0) {
            // The stretch of 1 lets the message pane take the width the indicators leave.
            addWidget(pane, 1);
        } else {
            // An indicator pane is as wide as its resource text and sunken, as the framework's.
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // Measured while the label still holds its resource text, so a lock key pane keeps its
            // width when UpdateLockKeys empties it.
            pane->setMinimumWidth(QFontMetrics(pane->font()).horizontalAdvance(pane->text()) + 8);
            addPermanentWidget(pane);
        }
        // Pushed in loop order, so the vector index is the pane index used throughout the class.
        m_panes.push_back(pane);
    }
    m_panes[0]->setText(QStringLiteral("就绪"));
    UpdateLockKeys();
    // Key presses anywhere in the program (and its becoming active again) may change a lock key.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void CMainStatusBar::UpdateLockKeys()
{
    const std::optional<LockKeyState> keys = ReadLockKeys();
    // With no reading all three are false, and the test of keys below still shows the texts,
    // greyed. Pane 3 uses on[0], pane 4 on[1] and pane 5 on[2].
    const bool on[3] = { keys && keys->caps, keys && keys->num, keys && keys->scroll };
    for (int i = 3; i < kPaneCount; ++i) {
        QLabel* pane = m_panes[static_cast<size_t>(i)];
        pane->setEnabled(keys.has_value());
        pane->setText(!keys || on[i - 3] ? ToQ(PaneResourceText(i)) : QString());
    }
}

bool CMainStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        // A key event passes every object on its way to the focus: read once, at the window.
        if (event->type() == QEvent::ApplicationActivate || watched->isWindowType())
            UpdateLockKeys();
        break;
    default:
        break;
    }
    // The key is only observed here: the base class's answer is returned, so the event goes on to
    // its receiver.
    return QStatusBar::eventFilter(watched, event);
}

void CMainStatusBar::SetPaneText(int index, const CString& text, bool update)
{
    if (index < 0 || index >= kPaneCount)
        return;
    QLabel* pane = m_panes[static_cast<size_t>(index)];
    pane->setText(ToQ(text));
    // Shows the text even while the caller keeps the event loop busy; without it the label is
    // painted when the loop next runs.
    if (update)
        pane->repaint();
}

CString CMainStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= kPaneCount)
        return CString();
    return FromQ(m_panes[static_cast<size_t>(index)]->text());
}

QRect CMainStatusBar::GetItemRect(int index) const
{
    if (index < 0 || index >= kPaneCount)
        return QRect();
    // The panes are children of the bar, so their geometry is already in its coordinates, as
    // HandleDoubleClick needs.
    return m_panes[static_cast<size_t>(index)]->geometry();
}

void CMainStatusBar::SetTextColor(uint32_t color)
{
    m_textColor = color;
    // Only the notice pane takes the colour; the others keep theirs.
    m_panes[kNoticePane]->setStyleSheet(ColorStyle(color));
}

bool CMainStatusBar::HandleDoubleClick(const QPoint& pos)
{
    if (!GetItemRect(kNoticePane).contains(pos))
        return false;
    // Calling an empty std::function would throw; a hit without a handler still returns true.
    if (m_onNotice)
        m_onNotice();
    return true;
}

void CMainStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    HandleDoubleClick(event->position().toPoint());
    QStatusBar::mouseDoubleClickEvent(event);
}

CComboToolBar::CComboToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("HandleBar"));
    setWindowTitle(QStringLiteral("句柄"));
    m_static = new QLabel(QStringLiteral("当前句柄:空"), this);
    m_static->setObjectName(QStringLiteral("HandleText"));
    m_static->setFixedWidth(120);
    m_static->setContentsMargins(0, 2, 0, 0);
    addWidget(m_static);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("HandleCombo"));
    m_combo->setFixedWidth(80);
    m_combo->setEditable(false);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_combo->addItem(QStringLiteral("无"));
    m_combo->setCurrentIndex(0);
    addWidget(m_combo);
}

void CComboToolBar::SetHandleText(const CString& text) { m_static->setText(QStringLiteral("当前句柄:") + ToQ(text)); }

// Returns the whole label, prefix included: after SetHandleText with "1A" it gives "当前句柄:1A", not
// "1A".
CString CComboToolBar::GetHandleText() const { return FromQ(m_static->text()); }

void CComboToolBar::FillCombo(const std::vector<CString>& texts)
{
    // Clearing drops the current index to -1, so a slot on currentIndexChanged runs on a refill
    // even when the texts are the same.
    m_combo->clear();
    if (texts.empty())
        m_combo->addItem(QStringLiteral("无"));
    for (const CString& text : texts)
        m_combo->addItem(ToQ(text));
    m_combo->setCurrentIndex(0);
}

std::vector<CString> CComboToolBar::GetComboTexts() const
{
    // After FillCombo with no texts this holds the one entry "无", so it is not empty.
    std::vector<CString> texts;
    for (int i = 0; i < m_combo->count(); ++i)
        texts.push_back(FromQ(m_combo->itemText(i)));
    return texts;
}

// Counted from 0; it is also 0 when only "无" is listed, so 0 alone does not mean that a text was
// supplied.
int CComboToolBar::GetComboSelection() const { return m_combo->currentIndex(); }
