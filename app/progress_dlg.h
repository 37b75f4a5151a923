// CProgressDlg: the program's progress window, a borderless bar with its percentage beside it.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// A modeless window, centred on the screen and visible from its creation, with the bar (0 to 100)
// and the text "%d%%". It neither pumps messages nor offers a cancel button: the work it shows
// runs on the same thread, so only the controls redraw themselves when they are set.
class CProgressDlg : public QWidget {
public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    // Sets the window's text only.
    void SetTitle(const QString& title);
    // The bar takes the value within its range; the text shows the number as given.
    void SetPos(int percent);

    int value() const;
    QString labelText() const;
    QProgressBar* Bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
    QLabel* m_text;
};
