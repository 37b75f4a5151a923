// The preview of the foot-plate dialog's form: paints the open dialog's drawing with QPainter and
// hands the mouse to it (pan, zoom, pick; a right click back to idle).
#pragma once

#include <QWidget>

class CFootPreviewWidget : public QWidget {
public:
    explicit CFootPreviewWidget(QWidget* parent = nullptr);
    ~CFootPreviewWidget() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TakeFrame();
    void UpdateCursor();
};
