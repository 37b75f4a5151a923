// The splash window shown for a moment while the program starts.
#pragma once

#include <QPixmap>
#include <QWidget>

// A pop-up of exactly its picture's size, centred, hidden after 750 ms or by the first key press
// or mouse button press anywhere in the program (which then does nothing else).
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    // The command line's show-splash result.
    static void EnableSplashScreen(bool enable);
    static bool IsSplashEnabled();
    // Shows the splash over the parent unless it is disabled or one is already shown.
    static void ShowSplashScreen(QWidget* parent);
    // The splash shown now; null when none.
    static CSplashWnd* Current();
    // The message filter of the application: true (the message is taken) for a key press or a
    // mouse button press while a splash is shown, which hides it; false otherwise.
    static bool PreTranslateAppMessage(QEvent* event);
    // The picture of the splash.
    static QPixmap SplashPicture();

    void HideSplashScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;

    QPixmap m_bitmap;
    int m_timer = 0;
};
