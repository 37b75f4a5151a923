// Ostrin (工具/直角坐标系转换): a point's coordinates carried from one Cartesian system to another,
// each given by its origin and its X and Y axes in world coordinates, as the coordinate-system
// dialogs of Vek take them (and can paste them, through "TowerUcs.tmp").
#pragma once

#include <QWidget>

class CPointRow;
class QLabel;

class CCoordTransWindow : public QWidget {
    Q_OBJECT
public:
    explicit CCoordTransWindow(QWidget* parent = nullptr);

    CPointRow* ResultRow() const { return m_result; }
    QLabel* Status() const { return m_status; }

private:
    struct SystemRows {
        CPointRow* origin;
        CPointRow* axisX;
        CPointRow* axisY;
    };
    SystemRows AddSystem(const QString& title, const QString& name);
    void PasteSystem(const SystemRows& rows);
    void Recalculate();

    SystemRows m_from {};
    SystemRows m_to {};
    CPointRow* m_point = nullptr;
    CPointRow* m_result = nullptr;
    QLabel* m_status = nullptr;
};
