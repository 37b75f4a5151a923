// What the four tool programs share: a row of three coordinate boxes with the clipboard-file
// buttons, number parsing, the binding of message boxes and the program's start.
#pragma once

#include "geometry/entities/point3d.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

// Parses a number as typed ("1500", "-12.5", "1e3", blanks around); nullopt for anything else.
std::optional<double> ParseNumber(const QString& text);
// A number as the tools show it: up to six decimals, trailing zeros dropped.
QString FormatNumber(double value);

// X, Y and Z boxes with 粘贴 (reads the clipboard file "TowerClip.tmp", which the program's copy
// buttons write) and 复制 (writes it, for the program's paste buttons). Its boxes are named
// <name>X, <name>Y, <name>Z and its buttons <name>Paste and <name>Copy.
class CPointRow : public QWidget {
    Q_OBJECT
public:
    CPointRow(const QString& name, const f3dPoint& initial, QWidget* parent = nullptr);

    // The point, or nullopt when a box does not hold a number.
    std::optional<f3dPoint> Point() const;
    void SetPoint(const f3dPoint& point);
    // Read-only rows show a result: they keep only the copy button.
    void SetReadOnly(bool readOnly);
    QLineEdit* Box(int axis) const { return m_boxes[axis]; }

signals:
    void changed();

private:
    void Paste();
    void Copy();

    QLineEdit* m_boxes[3];
    QPushButton* m_paste;
    QPushButton* m_copy;
};

// Starts a tool program: the application, message boxes of the clipboard files bound to Qt, the
// window made by makeWindow shown until it is closed. Returns the exit status.
int RunToolProgram(int argc, char** argv, const std::function<QWidget*()>& makeWindow);
