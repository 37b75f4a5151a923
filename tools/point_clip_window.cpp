// The point clipboard's window.
#include "tools/point_clip_window.h"

#include "model/base/clipboard_files.h"
#include "platform/ui.h"
#include "tools/tool_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <string>

// Keeps a list of named points in a table and writes it to its file after each change. The table
// is the working copy: Points() reads it back, and saving, adding and copying as text all start
// from there. Fill rebuilds the rows from a list with m_filling set, which holds back the save on
// edited cells. Single points go to and from Vek through the clipboard file.
CPointClipWindow::CPointClipWindow(std::filesystem::path file, QWidget* parent)
    : QWidget(parent)
    , m_file(std::move(file))
{
    setWindowTitle(QStringLiteral("点坐标剪贴板"));
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("Points"));
    m_table->setHorizontalHeaderLabels({ QStringLiteral("名称"), QStringLiteral("X"), QStringLiteral("Y"),
                                         QStringLiteral("Z") });
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    struct Button {
        const char* name;
        const char* text;
        void (CPointClipWindow::*action)();
    };
    // Add has no action here because AddPoint takes an argument and does not fit the member
    // pointer type; the loop below connects it through a lambda that passes an empty point.
    const Button list[] = {
        { "Take", "取Vek复制的点", &CPointClipWindow::TakeFromClipboardFile },
        { "Add", "添加", nullptr },
        { "Remove", "删除", &CPointClipWindow::RemoveSelected },
        { "CopyToVek", "复制给Vek", &CPointClipWindow::CopySelectedToClipboardFile },
        { "CopyText", "复制为文本", &CPointClipWindow::CopyAllAsText },
    };
    for (const Button& b : list) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        buttons->addWidget(button);
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        else
            connect(button, &QPushButton::clicked, this, [this] { AddPoint({}); });
    }
    layout->addLayout(buttons);

    int skipped = 0;
    std::vector<ClipListPoint> points;
    // A file that exists but cannot be read throws; the user is told and the window still opens,
    // with no points.
    try {
        points = LoadPointList(m_file, &skipped);
    } catch (const std::exception& error) {
        ShowMessage(CString(error.what()));
    }
    Fill(points);
    if (skipped > 0)
        ShowMessage(CString("点坐标文件 " + m_file.string() + " 中有 " + std::to_string(skipped)
                            + " 行不是坐标,已略去;保存时这些行将丢失。"));
    // Connected only after the first Fill, so opening the window does not rewrite the file, and
    // lines skipped on loading stay in it until something is saved.
    connect(m_table, &QTableWidget::itemChanged, this, [this] {
        // A save from within Fill would put a half-built table in the file.
        if (!m_filling)
            Save();
    });
    resize(560, 360);
}

std::vector<ClipListPoint> CPointClipWindow::Points() const
{
    std::vector<ClipListPoint> points;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        double xyz[3];
        bool ok = true;
        // Stops at the first bad cell; the entries of xyz left unset are not read, since the row
        // is then skipped.
        for (int c = 0; c < 3 && ok; ++c) {
            // A cell that was never given an item yields null, which counts as not a number.
            QTableWidgetItem* item = m_table->item(row, c + 1);
            std::optional<double> v = item ? ParseNumber(item->text()) : std::nullopt;
            ok = v.has_value();
            xyz[c] = v.value_or(0);
        }
        if (!ok)
            continue;
        QTableWidgetItem* name = m_table->item(row, 0);
        points.push_back({ f3dPoint(xyz[0], xyz[1], xyz[2]), name ? name->text().toStdString() : std::string() });
    }
    return points;
}

void CPointClipWindow::Fill(const std::vector<ClipListPoint>& points)
{
    m_filling = true;
    // Removing the rows also deletes their items, which the table owns once setItem has taken
    // them.
    m_table->setRowCount(0);
    for (const ClipListPoint& p : points) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(p.name)));
        const double xyz[3] = { p.point.x, p.point.y, p.point.z };
        for (int c = 0; c < 3; ++c)
            m_table->setItem(row, c + 1, new QTableWidgetItem(FormatNumber(xyz[c])));
    }
    m_filling = false;
}

void CPointClipWindow::AddPoint(const ClipListPoint& point)
{
    std::vector<ClipListPoint> points = Points();
    ClipListPoint added = point;
    // The number is one more than the points already listed: with one point in the table the new
    // one becomes 点2.
    if (added.name.empty())
        added.name = QStringLiteral("点%1").arg(points.size() + 1).toStdString();
    points.push_back(added);
    Fill(points);
    // Makes the new row current, so that copying to Vek straight afterwards takes this point.
    m_table->setCurrentCell(m_table->rowCount() - 1, 0);
    // Needed here because Fill holds back the save on changed cells.
    Save();
}

void CPointClipWindow::TakeFromClipboardFile()
{
    f3dPoint point;
    if (ReadClipPoint(point))
        AddPoint({ point, std::string() });
}

// Copies the current row only, however many are selected. All three cells are parsed before
// anything is written, so a bad cell leaves the clipboard file as it was.
void CPointClipWindow::CopySelectedToClipboardFile()
{
    const int row = m_table->currentRow();
    if (row < 0) {
        ShowMessage("请先选中一个点!");
        return;
    }
    double xyz[3];
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* item = m_table->item(row, c + 1);
        std::optional<double> v = item ? ParseNumber(item->text()) : std::nullopt;
        if (!v) {
            ShowMessage("选中点的坐标不是数字,不能复制!");
            return;
        }
        xyz[c] = *v;
    }
    WriteClipPoint(f3dPoint(xyz[0], xyz[1], xyz[2]));
}

void CPointClipWindow::CopyAllAsText()
{
    QApplication::clipboard()->setText(QString::fromStdString(FormatPointsForCopy(Points())));
}

void CPointClipWindow::RemoveSelected()
{
    // The selection lists cells, up to four for one row; the set reduces them to row numbers, each
    // once and in ascending order.
    std::set<int> rows;
    for (QTableWidgetItem* item : m_table->selectedItems())
        rows.insert(item->row());
    if (rows.empty() && m_table->currentRow() >= 0)
        rows.insert(m_table->currentRow());
    // Goes from the bottom up, because removing a row shifts those below it: for rows 1 and 3,
    // removing 1 first would turn 3 into 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_table->removeRow(*it);
    // Removing rows does not emit itemChanged, so the save has to be asked for.
    Save();
}

void CPointClipWindow::Save()
{
    if (!SavePointList(m_file, Points()))
        ShowMessage(CString("点坐标文件 " + m_file.string() + " 无法写入,点表没有保存!"));
}
