// The tool programs' shared widgets and start.
#include "tools/tool_widgets.h"

#include "model/base/clipboard_files.h"
#include "platform/ui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <clocale>
#include <cmath>
#include <memory>

namespace {

// Message boxes of the model code (the clipboard files' messages) as Qt message boxes. The tools
// ask nothing else of the seam.
class CToolUi : public IUserInterface {
public:
    // Runs a modal box and turns the clicked button into the answer the model code expects:
    // IDCANCEL for 取消, otherwise whatever MessageBoxDefaultAnswer() gives for the flags.
    int MessageBox(const CString& text, const CString& caption, unsigned flags) override
    {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(caption.GetString()),
                        QString::fromUtf8(text.GetString()), QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setObjectName(QStringLiteral("MessageBox"));
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        if (MessageBoxButtonCount(flags) > 1)
            cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        box.exec();
        // A one-button box has a null cancel, so a null clickedButton() would compare equal to it;
        // the second test keeps that case from giving IDCANCEL.
        return box.clickedButton() == cancel && cancel ? IDCANCEL : MessageBoxDefaultAnswer(flags);
    }
    // From here on the members do nothing or answer as if the user had cancelled, so no call waits
    // for input.
    std::optional<CString> InputText(const CString&, const CString&) override { return std::nullopt; }
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int RunDialog(CDialogRecord&) override { return IDCANCEL; }
    void ShowPrompt(const CString&) override {}
    void ClosePrompt() override {}
    void ShowTextReport(const std::filesystem::path&) override {}
};

} // namespace

std::optional<double> ParseNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok); // the "C" number form whatever the locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FormatNumber(double value)
{
    // The fixed six decimals guarantee a point, where the trimming of zeros stops: 1500 becomes
    // "1500.000000", then "1500.", then "1500".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative such as -0.0000001 can be trimmed down to "-0"; it is shown as plain zero.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

CPointRow::CPointRow(const QString& name, const f3dPoint& initial, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* axes[3] = { "X", "Y", "Z" };
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString::fromLatin1(axes[i]), this));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(name + QLatin1String(axes[i]));
        m_boxes[i]->setMinimumWidth(90);
        layout->addWidget(m_boxes[i], 1);
        // textChanged also fires for setText(), so pasting and SetPoint() emit changed() just as
        // typing does.
        connect(m_boxes[i], &QLineEdit::textChanged, this, &CPointRow::changed);
    }
    m_paste = new QPushButton(QStringLiteral("粘贴"), this);
    m_paste->setObjectName(name + QLatin1String("Paste"));
    m_paste->setToolTip(QStringLiteral("取Vek复制的点坐标"));
    m_copy = new QPushButton(QStringLiteral("复制"), this);
    m_copy->setObjectName(name + QLatin1String("Copy"));
    m_copy->setToolTip(QStringLiteral("复制点坐标,可在Vek的对话框中粘贴"));
    layout->addWidget(m_paste);
    layout->addWidget(m_copy);
    connect(m_paste, &QPushButton::clicked, this, &CPointRow::Paste);
    connect(m_copy, &QPushButton::clicked, this, &CPointRow::Copy);
    // Nobody outside can be connected yet, so this first fill reaches no listener; an owner has to
    // make its own first calculation.
    SetPoint(initial);
}

std::optional<f3dPoint> CPointRow::Point() const
{
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
        std::optional<double> v = ParseNumber(m_boxes[i]->text());
        if (!v)
            return std::nullopt;
        xyz[i] = *v;
    }
    return f3dPoint(xyz[0], xyz[1], xyz[2]);
}

// Fills the boxes one after another, and each text that differs emits changed(). Going from (1, 2,
// 3) to (10, 20, 30), listeners read (10, 2, 3), then (10, 20, 3), then the full point.
void CPointRow::SetPoint(const f3dPoint& point)
{
    const double xyz[3] = { point.x, point.y, point.z };
    for (int i = 0; i < 3; ++i)
        m_boxes[i]->setText(FormatNumber(xyz[i]));
}

void CPointRow::SetReadOnly(bool readOnly)
{
    // Read-only stops typing only; SetPoint() can still write the boxes.
    for (QLineEdit* box : m_boxes)
        box->setReadOnly(readOnly);
    m_paste->setVisible(!readOnly);
}

void CPointRow::Paste()
{
    f3dPoint point;
    // If the read fails, the boxes keep their text.
    if (ReadClipPoint(point))
        SetPoint(point);
}

void CPointRow::Copy()
{
    // The point is parsed back from the boxes, so a value put there by SetPoint() is copied with
    // the six decimals shown.
    if (std::optional<f3dPoint> point = Point())
        WriteClipPoint(*point);
    else
        ShowMessage("坐标不是数字,不能复制!");
}

int RunToolProgram(int argc, char** argv, const std::function<QWidget*()>& makeWindow)
{
    // Must come before the setlocale() call: on Unix the QApplication constructor adopts the
    // system's locale and would undo it.
    QApplication app(argc, argv);
    // The clipboard files are written and read with printf and scanf forms: '.' decimal points.
    std::setlocale(LC_NUMERIC, "C");
    CToolUi ui;
    CScopedUI scope(ui);
    SetAppCaption("Vek");
    // Takes ownership of the window, which must not be null. Declared last, it is destroyed first,
    // while the message binding and the application still exist.
    std::unique_ptr<QWidget> window(makeWindow());
    window->show();
    return app.exec();
}
