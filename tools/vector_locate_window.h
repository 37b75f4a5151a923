// Brisel (工具/矢量定位): the point at a distance from a base point along a direction.
#pragma once

#include <QWidget>

class CPointRow;
class QLabel;
class QLineEdit;

class CVectorLocateWindow : public QWidget {
    Q_OBJECT
public:
    explicit CVectorLocateWindow(QWidget* parent = nullptr);

    CPointRow* ResultRow() const { return m_result; }
    // Why there is no result; empty when there is one.
    QLabel* Status() const { return m_status; }

private:
    void Recalculate();

    CPointRow* m_base;
    CPointRow* m_direction;
    QLineEdit* m_distance;
    CPointRow* m_result;
    QLabel* m_status;
};
