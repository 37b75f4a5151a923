// The main frame's status bar with its six panes, and the part editor's handle bar.
#pragma once

#include "platform/text.h"

#include <QStatusBar>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;

// Indicator identifiers of the status bar panes.
inline constexpr uint32_t ID_SEPARATOR = 0;
inline constexpr uint32_t ID_INDICATOR_POS = 116;
inline constexpr uint32_t ID_INDICATOR_NOTICE = 115;
inline constexpr uint32_t ID_INDICATOR_CAPS = 59137;
inline constexpr uint32_t ID_INDICATOR_NUM = 59138;
inline constexpr uint32_t ID_INDICATOR_SCRL = 59139;

// Panes, in order: 0 messages and menu help, 1 the cursor position ("鼠标位置" and 24 blanks set
// its width), 2 collaboration notices ("信息显示"), 3 caps lock, 4 num lock, 5 scroll lock.
class CMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPaneCount = 6;
    static constexpr int kNoticePane = 2;

    explicit CMainStatusBar(QWidget* parent = nullptr);

    // The indicator identifier and resource text of a pane.
    static uint32_t PaneId(int index);
    static const char* PaneResourceText(int index);

    void SetPaneText(int index, const CString& text, bool update = true);
    CString GetPaneText(int index) const;
    // The rectangle of a pane in the status bar's coordinates.
    QRect GetItemRect(int index) const;

    // Text colour of the drawn panes, 0x00BBGGRR (0 black, 255 red).
    void SetTextColor(uint32_t color);
    uint32_t GetTextColor() const { return m_textColor; }

    // Shows the lock keys' state in panes 3 to 5: the text while the key is on, nothing while it is
    // off; greyed text where the platform does not tell. Called on every key press and release of
    // the program and when it becomes active.
    void UpdateLockKeys();

    // Called when pane 2 is double-clicked (the collaboration notices).
    void SetNoticeHandler(std::function<void()> handler) { m_onNotice = std::move(handler); }
    // The double-click at a point of the status bar: the notice handler when it lies in pane 2.
    // Returns true when it did.
    bool HandleDoubleClick(const QPoint& pos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QLabel*> m_panes;
    uint32_t m_textColor = 0;
    std::function<void()> m_onNotice;
};

// The handle bar of the part editor (tool bar 171): the text "当前句柄:" with the edited part's
// handle, a combo box of texts the part editor supplies, and the editor's buttons.
class CComboToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr uint32_t kStaticId = 118;
    static constexpr uint32_t kComboId = 117;

    explicit CComboToolBar(QWidget* parent = nullptr);

    // Shows "当前句柄:" followed by the text.
    void SetHandleText(const CString& text);
    CString GetHandleText() const;
    // Empties the list; adds "无" for no texts, else every text in order; selects the first.
    void FillCombo(const std::vector<CString>& texts);
    std::vector<CString> GetComboTexts() const;
    int GetComboSelection() const;

    QLabel* Static() const { return m_static; }
    QComboBox* Combo() const { return m_combo; }

private:
    QLabel* m_static;
    QComboBox* m_combo;
};
