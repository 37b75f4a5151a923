// CProgressDlg: the program's progress window, a borderless bar with its percentage beside it.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// A modeless window, centred on the screen and visible from its creation, with the title of the
// running work above the bar (0 to 100) and the text "%d%%". It offers no cancel button: the work
// it shows runs on the same thread, so the controls redraw themselves when they are set, and a new
// title lets the window system show the window (events other than the user's are handled then).
class CProgressDlg : public QWidget {
public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    // The window's text and the title line inside it (a borderless window shows no caption).
    void SetTitle(const QString& title);
    QString TitleText() const;
    // The bar takes the value within its range; the text shows the number as given.
    void SetPos(int percent);

    int value() const;
    QString labelText() const;
    QProgressBar* Bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
    QLabel* m_text;
    QLabel* m_title;
};
