// Snipora (工具/点坐标剪贴板): a list of named points kept between sessions, to hand one at a time to
// the paste buttons of Vek's dialogs (through "TowerClip.tmp") or all as text to the desktop's
// clipboard.
#pragma once

#include "tools/point_list.h"

#include <QWidget>

#include <filesystem>

class QTableWidget;

class CPointClipWindow : public QWidget {
    Q_OBJECT
public:
    // The list is read from and saved to file (PointListPath() in the program).
    explicit CPointClipWindow(std::filesystem::path file, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }
    // The points of the table; rows whose boxes are not numbers are left out.
    std::vector<ClipListPoint> Points() const;

    // The buttons' work, callable from tests.
    void AddPoint(const ClipListPoint& point);
    void TakeFromClipboardFile(); // 取Vek复制的点: appends the point of "TowerClip.tmp"
    void CopySelectedToClipboardFile(); // 复制给Vek: the current row's point into "TowerClip.tmp"
    void CopyAllAsText();              // 复制为文本: every point as "x,y,z" lines
    void RemoveSelected();

private:
    void Save();
    void Fill(const std::vector<ClipListPoint>& points);

    std::filesystem::path m_file;
    QTableWidget* m_table;
    bool m_filling = false;
};
