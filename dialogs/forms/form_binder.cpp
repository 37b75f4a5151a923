// Named controls over Qt widgets, their events, and the modal run of a bound form.
#include "dialogs/forms/form_binder.h"

#include "platform/codepage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValidator>
#include <QKeyEvent>
#include <QPixmap>

#include <functional>

#include <algorithm>

namespace {

// Q and C treat CString text as UTF-8 in both directions; code page 936 comes in just where a
// width in bytes is measured or cut.
QString Q(const CString& text) { return QString::fromUtf8(text.GetString()); }
CString C(const QString& text) { return CString(text.toUtf8().toStdString()); }

// Refuses a text longer than its code page 936 width, or one with a character outside the code
// page; typing stops between characters.
class Cp936WidthValidator : public QValidator {
public:
    Cp936WidthValidator(int bytes, QObject* parent) : QValidator(parent), m_bytes(bytes) {}
    State validate(QString& input, int&) const override
    {
        // Invalid, rather than Intermediate, makes the line edit drop the keystroke. With a limit
        // of 4, two Chinese characters take 2 + 2 bytes and pass, while a further "a" makes 5 and
        // is refused.
        std::optional<std::string> cp = TryUtf8ToCp936(input.toUtf8().toStdString());
        return cp && static_cast<int>(cp->size()) <= m_bytes ? Acceptable : Invalid;
    }

private:
    int m_bytes;
};

// The line edit that takes the typing: the widget itself or the one inside an editable combo box.
// A fixed combo box has none, so it gives null like any other widget, and byte limits do not apply
// to it.
QLineEdit* EditOf(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->lineEdit();
    return nullptr;
}

// The widgets of a control: the buttons of a group, else the widget itself.
std::vector<QWidget*> WidgetsOf(QObject* o)
{
    // Stays empty for a null object, since qobject_cast passes null through; callers can loop over
    // an unknown name without a check.
    std::vector<QWidget*> widgets;
    if (auto* g = qobject_cast<QButtonGroup*>(o)) {
        for (QAbstractButton* b : g->buttons())
            widgets.push_back(b);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        widgets.push_back(w);
    }
    return widgets;
}

// Sends F3 and Del pressed in a list or table to the behaviour.
class CItemKeys : public QObject {
public:
    using Send = std::function<void(const QObject*, ControlEvent)>;
    // The view is the parent, so the filter is deleted together with it and needs no other owner.
    CItemKeys(QAbstractItemView* view, Send send)
        : QObject(view)
        , m_view(view)
        , m_send(std::move(send))
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F3 || key == Qt::Key_Delete) {
                m_send(m_view, key == Qt::Key_F3 ? ControlEvent::EditKey : ControlEvent::DeleteKey);
                // Consumes the key, so the view does not handle it as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* m_view;
    Send m_send;
};

} // namespace

// Holds back events while the behaviour itself writes controls.
class CUpdateGuard {
public:
    // A counter rather than a flag, so that guards can nest: when an inner one ends, the count
    // falls from 2 to 1 and events are still held back. It works because Qt emits the change
    // signals during the setter call, while the guard is alive. The const_cast lets const methods
    // use it too.
    explicit CUpdateGuard(const CQtDialogControls& c) : m_c(const_cast<CQtDialogControls&>(c)) { ++m_c.m_updating; }
    ~CUpdateGuard() { --m_c.m_updating; }

private:
    CQtDialogControls& m_c;
};

CQtDialogControls::CQtDialogControls(QWidget* root)
    : m_root(root)
{
}

// Searches all descendants of the root, widgets before button groups, so a widget wins if both
// carry the name. A name found in neither is noted once in m_unknown and gives null, which the
// setters and getters treat as nothing to do.
QObject* CQtDialogControls::Find(const char* name) const
{
    const QString n = QString::fromUtf8(name);
    if (QWidget* w = m_root->findChild<QWidget*>(n))
        return w;
    if (QButtonGroup* g = m_root->findChild<QButtonGroup*>(n))
        return g;
    if (std::find(m_unknown.begin(), m_unknown.end(), name) == m_unknown.end())
        m_unknown.emplace_back(name);
    return nullptr;
}

// Asks without Find, so that probing for an optional control does not add its name to m_unknown.
bool CQtDialogControls::Has(const char* name) const
{
    const QString n = QString::fromUtf8(name);
    return m_root->findChild<QWidget*>(n) || m_root->findChild<QButtonGroup*>(n);
}

CString CQtDialogControls::GetText(const char* name) const
{
    QObject* o = Find(name);
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return C(e->text());
    if (auto* c = qobject_cast<QComboBox*>(o))
        return C(c->currentText());
    if (auto* l = qobject_cast<QLabel*>(o))
        return C(l->text());
    // The shown text of a spin box, which includes its prefix and suffix if it has them; GetValue
    // gives the bare number of a QSpinBox.
    if (auto* s = qobject_cast<QAbstractSpinBox*>(o))
        return C(s->text());
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return C(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return C(g->title());
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return C(p->toPlainText());
    return CString();
}

void CQtDialogControls::SetText(const char* name, const CString& text)
{
    CUpdateGuard guard(*this);
    QObject* o = Find(name);
    CString shown = text;
    if (QLineEdit* e = EditOf(o)) {
        // The limit left on the edit by SetMaxBytes; a missing property reads as 0, meaning no
        // cut. Cutting here keeps text set by the program within the same width as typed text.
        int bytes = e->property("vekMaxBytes").toInt();
        if (bytes > 0)
            shown = CString(CutToCp936Bytes(text.View(), static_cast<size_t>(bytes)));
    }
    // A value too long for its field is shown from its first digit (setText leaves the cursor,
    // and so the view, at the end), except in the field being typed in.
    auto fromStart = [](QLineEdit* e) {
        if (e && !e->hasFocus())
            e->setCursorPosition(0);
    };
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(Q(shown));
        fromStart(e);
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (c->isEditable()) {
            c->setEditText(Q(shown));
            fromStart(c->lineEdit());
        } else {
            // A fixed list can show just its own items. A text that is not among them gives -1
            // from findText and clears the selection.
            c->setCurrentIndex(c->findText(Q(shown)));
        }
    } else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(Q(shown));
    else if (auto* s = qobject_cast<QSpinBox*>(o))
        s->setValue(Q(shown).trimmed().toInt());
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(o))
        d->setValue(Q(shown).trimmed().toDouble());
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(Q(shown));
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(Q(shown));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        p->setPlainText(Q(shown));
}

// What the number means depends on the widget: a position for groups, lists, tabs, combo boxes and
// table rows, 0 or 1 for buttons and group boxes, the number itself for a QSpinBox. Unknown names
// and other widgets give 0, which is also a valid first position.
int CQtDialogControls::GetValue(const char* name) const
{
    QObject* o = Find(name);
    // The position among the group's buttons, not the Qt id: the third button checked gives 2.
    // With none checked, checkedButton() is null and indexOf gives -1.
    if (auto* g = qobject_cast<QButtonGroup*>(o))
        return static_cast<int>(g->buttons().indexOf(g->checkedButton()));
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentIndex();
    if (auto* l = qobject_cast<QListWidget*>(o))
        return l->currentRow();
    if (auto* t = qobject_cast<QTabWidget*>(o))
        return t->currentIndex();
    if (auto* t = qobject_cast<QTableWidget*>(o))
        return t->currentRow();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->isChecked() ? 1 : 0;
    if (auto* gb = qobject_cast<QGroupBox*>(o))
        return gb->isChecked() ? 1 : 0;
    if (auto* s = qobject_cast<QSpinBox*>(o))
        return s->value();
    return 0;
}

void CQtDialogControls::SetValue(const char* name, int value)
{
    CUpdateGuard guard(*this);
    QObject* o = Find(name);
    if (auto* g = qobject_cast<QButtonGroup*>(o)) {
        const auto buttons = g->buttons();
        // Takes the same positions GetValue returns, so -1 read from an empty group can be written
        // back and clears it again.
        if (value >= 0 && value < buttons.size()) {
            buttons[value]->setChecked(true);
        } else {
            // No button checked: an exclusive group keeps one unless exclusivity is lifted.
            g->setExclusive(false);
            for (QAbstractButton* b : buttons)
                b->setChecked(false);
            g->setExclusive(true);
        }
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // Any position outside the list clears the selection: with 3 items, 3 and -1 both end as
        // -1.
        c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
        l->setCurrentRow(value);
    } else if (auto* t = qobject_cast<QTabWidget*>(o)) {
        t->setCurrentIndex(value);
    } else if (auto* t = qobject_cast<QTableWidget*>(o)) {
        // Keeps the current column while moving the row. A table without a current cell reports
        // column -1, which becomes 0, because a cell needs a valid column to become current.
        t->setCurrentCell(value, std::max(t->currentColumn(), 0));
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setChecked(value != 0);
    } else if (auto* gb = qobject_cast<QGroupBox*>(o)) {
        gb->setChecked(value != 0);
    } else if (auto* s = qobject_cast<QSpinBox*>(o)) {
        s->setValue(value);
    }
}

void CQtDialogControls::SetItems(const char* name, const std::vector<CString>& items)
{
    CUpdateGuard guard(*this);
    QObject* o = Find(name);
    QStringList list;
    for (const CString& item : items)
        list << Q(item);
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        c->clear();
        c->addItems(list);
        // Qt may select the first item when an empty combo box is filled. This leaves it blank
        // until the behaviour chooses with SetValue or SetText.
        c->setCurrentIndex(-1);
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
        l->clear();
        l->addItems(list);
    }
}

std::vector<CString> CQtDialogControls::GetItems(const char* name) const
{
    std::vector<CString> items;
    QObject* o = Find(name);
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        for (int i = 0; i < c->count(); ++i)
            items.push_back(C(c->itemText(i)));
    } else if (auto* l = qobject_cast<QListWidget*>(o)) {
        for (int i = 0; i < l->count(); ++i)
            items.push_back(C(l->item(i)->text()));
    }
    return items;
}

void CQtDialogControls::Enable(const char* name, bool enable)
{
    // For a button group this reaches all its buttons; IsEnabled and IsShown ask the first button
    // alone and take it to stand for the group.
    for (QWidget* w : WidgetsOf(Find(name)))
        w->setEnabled(enable);
}

bool CQtDialogControls::IsEnabled(const char* name) const
{
    auto widgets = WidgetsOf(Find(name));
    return !widgets.empty() && widgets.front()->isEnabled();
}

void CQtDialogControls::Show(const char* name, bool show)
{
    for (QWidget* w : WidgetsOf(Find(name)))
        w->setVisible(show);
}

bool CQtDialogControls::IsShown(const char* name) const
{
    auto widgets = WidgetsOf(Find(name));
    // Asked of the widget itself, so the answer holds before the dialog is on screen.
    return !widgets.empty() && !widgets.front()->isHidden();
}

namespace {

// An edit (line, spin box or plain text) made read only or writable; false for any other widget.
bool SetEditReadOnly(QObject* o, bool readOnly)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setReadOnly(readOnly);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(o))
        s->setReadOnly(readOnly);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        p->setReadOnly(readOnly);
    else
        return false;
    return true;
}

} // namespace

void CQtDialogControls::SetReadOnly(const char* name, bool readOnly) { SetEditReadOnly(Find(name), readOnly); }

void CQtDialogControls::ShowReadOnly()
{
    // A group box without a check mark is left alone, since disabling it would also disable the
    // texts and lists inside it. Setting the edits read only instead of disabling them keeps
    // selection and copying possible.
    for (QWidget* w : m_root->findChildren<QWidget*>()) {
        // Cancel must stay enabled, as it is the button that closes the view-only window.
        if (w->objectName() == "IDCANCEL")
            continue;
        // Texts can still be read and copied, pages and lists still be looked through; what
        // would take input or act is shut.
        if (SetEditReadOnly(w, true))
            continue;
        if (auto* v = qobject_cast<QAbstractItemView*>(w))
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w))
            w->setEnabled(false);
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
            g->setEnabled(false);
    }
    // Appends to the present title, so a second call would add the mark twice.
    m_root->setWindowTitle(m_root->windowTitle() + QString::fromUtf8("（只读）"));
}

// Sets the limit for typing through a validator and for SetText through a property. Zero or less
// lifts both. Text already in the field is not cut until SetText is next called.
void CQtDialogControls::SetMaxBytes(const char* name, int bytes)
{
    QLineEdit* e = EditOf(Find(name));
    if (!e)
        return;
    e->setProperty("vekMaxBytes", bytes);
    // A line edit does not own its validator, so the old one would otherwise live on as a child of
    // the edit. Deleting null is allowed when there was none.
    delete e->validator();
    e->setValidator(bytes > 0 ? new Cp936WidthValidator(bytes, e) : nullptr);
}

void CQtDialogControls::SetFocus(const char* name)
{
    auto widgets = WidgetsOf(Find(name));
    if (!widgets.empty())
        widgets.front()->setFocus();
    // Selects the whole text, so that typing replaces the value, for example after a refused
    // entry.
    if (auto* e = qobject_cast<QLineEdit*>(Find(name)))
        e->selectAll();
}

std::vector<int> CQtDialogControls::GetItemChecks(const char* name) const
{
    std::vector<int> checks;
    // One number per item, in list order. A partly checked item counts as 0.
    if (auto* l = qobject_cast<QListWidget*>(Find(name)))
        for (int i = 0; i < l->count(); ++i)
            checks.push_back(l->item(i)->checkState() == Qt::Checked ? 1 : 0);
    return checks;
}

void CQtDialogControls::SetItemChecks(const char* name, const std::vector<int>& checks)
{
    CUpdateGuard guard(*this);
    // Stops at the shorter of the two: with 5 items and 3 checks, the last two items keep their
    // state. The flag is added first, as the user can toggle an item only when it is checkable.
    if (auto* l = qobject_cast<QListWidget*>(Find(name)))
        for (int i = 0; i < l->count() && i < static_cast<int>(checks.size()); ++i) {
            QListWidgetItem* item = l->item(i);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(checks[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        }
}

void CQtDialogControls::SetBitmap(const char* name, int bitmap)
{
    if (auto* l = qobject_cast<QLabel*>(Find(name))) {
        l->setPixmap(ProgramPicture(bitmap));
        // The pixmap does not carry its number, so the number is kept on the label beside it.
        l->setProperty("vekBitmap", bitmap);
    }
}

int CQtDialogControls::GetRowCount(const char* name) const
{
    auto* t = qobject_cast<QTableWidget*>(Find(name));
    return t ? t->rowCount() : 0;
}

// Added rows start without items, so GetCell gives an empty text for them until SetCell creates
// the items. Shrinking the table deletes the items of the rows cut off.
void CQtDialogControls::SetRowCount(const char* name, int rows)
{
    CUpdateGuard guard(*this);
    if (auto* t = qobject_cast<QTableWidget*>(Find(name)))
        t->setRowCount(rows);
}

CString CQtDialogControls::GetCell(const char* name, int row, int column) const
{
    auto* t = qobject_cast<QTableWidget*>(Find(name));
    QTableWidgetItem* item = t ? t->item(row, column) : nullptr;
    return item ? C(item->text()) : CString();
}

void CQtDialogControls::SetCell(const char* name, int row, int column, const CString& text)
{
    CUpdateGuard guard(*this);
    auto* t = qobject_cast<QTableWidget*>(Find(name));
    // A cell outside the table is ignored, and the table does not grow: call SetRowCount before
    // filling new rows.
    if (!t || row < 0 || row >= t->rowCount() || column < 0 || column >= t->columnCount())
        return;
    if (QTableWidgetItem* item = t->item(row, column))
        item->setText(Q(text));
    else
        t->setItem(row, column, new QTableWidgetItem(Q(text)));
}

CString CQtDialogControls::GetCaption() const { return C(m_root->windowTitle()); }
void CQtDialogControls::SetCaption(const CString& caption) { m_root->setWindowTitle(Q(caption)); }

void CQtDialogControls::EndDialog(int result)
{
    // done() bypasses accept() and reject(), which would ask the behaviour again.
    if (auto* dialog = qobject_cast<QDialog*>(m_root))
        dialog->done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

// Wires the widgets' signals to the behaviour's OnControl and the OK and Cancel buttons to the
// dialog. Call it once per form, since a second call would deliver the events twice. The behaviour
// and this object are captured by pointer and must live as long as the widgets can send signals.
void CQtDialogControls::Connect(CDialogBehaviour& behaviour)
{
    CDialogBehaviour* b = &behaviour;
    // Shared by the connections below: drops the event while a CUpdateGuard is alive, else passes
    // on the widget's object name. Without that check, a behaviour that writes a spin box in
    // answer to a change would be called again by its own write.
    auto send = [this, b](const QObject* o, ControlEvent event) {
        if (m_updating > 0)
            return;
        std::string name = o->objectName().toStdString();
        RunShowingErrors([&] { b->OnControl(*this, name, event); });
    };
    // Leaves out unnamed widgets and Qt's inner parts named "qt_...", such as the line edit of a
    // spin box, whose changes arrive through the spin box itself. OK and Cancel are left out
    // because they go through accept() and reject().
    auto named = [](const QObject* o) {
        const QString n = o->objectName();
        return !n.isEmpty() && !n.startsWith("qt_") && n != "IDOK" && n != "IDCANCEL";
    };
    for (QButtonGroup* g : m_root->findChildren<QButtonGroup*>()) {
        if (named(g))
            QObject::connect(g, &QButtonGroup::idClicked, m_root, [send, g](int) { send(g, ControlEvent::Selected); });
    }
    for (QWidget* w : m_root->findChildren<QWidget*>()) {
        if (!named(w))
            continue;
        if (auto* btn = qobject_cast<QAbstractButton*>(w)) {
            // A grouped button is reported by its group's idClicked above; connecting it here too
            // would send one click twice.
            if (!btn->group())
                QObject::connect(btn, &QAbstractButton::clicked, m_root, [send, btn] { send(btn, ControlEvent::Clicked); });
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // activated and textEdited come from the user alone, so writes by the program do not
            // raise them. The valueChanged, currentRowChanged, cellChanged and currentChanged
            // signals below also fire on program writes and rely on the guard.
            QObject::connect(c, &QComboBox::activated, m_root, [send, c] { send(c, ControlEvent::Selected); });
            // The inner edit's typing is sent under the name of the combo box, as the edit has no
            // control name of its own to report.
            if (c->lineEdit())
                QObject::connect(c->lineEdit(), &QLineEdit::textEdited, m_root, [send, c] { send(c, ControlEvent::Changed); });
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            QObject::connect(e, &QLineEdit::textEdited, m_root, [send, e] { send(e, ControlEvent::Changed); });
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            if (auto* si = qobject_cast<QSpinBox*>(s))
                QObject::connect(si, &QSpinBox::valueChanged, m_root, [send, si] { send(si, ControlEvent::Changed); });
            else if (auto* d = qobject_cast<QDoubleSpinBox*>(s))
                QObject::connect(d, &QDoubleSpinBox::valueChanged, m_root, [send, d] { send(d, ControlEvent::Changed); });
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            // Moving to another row is Selected and a double click is Clicked; tables follow the
            // same split and add Changed for a cell's content.
            QObject::connect(l, &QListWidget::currentRowChanged, m_root, [send, l] { send(l, ControlEvent::Selected); });
            QObject::connect(l, &QListWidget::itemDoubleClicked, m_root, [send, l] { send(l, ControlEvent::Clicked); });
        } else if (auto* t = qobject_cast<QTableWidget*>(w)) {
            QObject::connect(t, &QTableWidget::cellChanged, m_root, [send, t] { send(t, ControlEvent::Changed); });
            QObject::connect(t, &QTableWidget::currentCellChanged, m_root, [send, t] { send(t, ControlEvent::Selected); });
            QObject::connect(t, &QTableWidget::cellDoubleClicked, m_root, [send, t] { send(t, ControlEvent::Clicked); });
        } else if (auto* tab = qobject_cast<QTabWidget*>(w)) {
            QObject::connect(tab, &QTabWidget::currentChanged, m_root, [send, tab] { send(tab, ControlEvent::Selected); });
        }
    }
    // F3 and Del in lists and tables.
    for (QAbstractItemView* v : m_root->findChildren<QAbstractItemView*>()) {
        if (named(v))
            new CItemKeys(v, [send](const QObject* o, ControlEvent event) { send(o, event); });
    }
    for (const char* button : { "IDOK", "IDCANCEL" }) {
        auto* b = m_root->findChild<QAbstractButton*>(button);
        // A root that is not a dialog has no accept() or reject() to call, so its buttons stay
        // unwired here.
        auto* dialog = qobject_cast<QDialog*>(m_root);
        if (!b || !dialog)
            continue;
        if (std::string(button) == "IDOK")
            QObject::connect(b, &QAbstractButton::clicked, dialog, &QDialog::accept);
        else
            QObject::connect(b, &QAbstractButton::clicked, dialog, &QDialog::reject);
    }
}

CBoundDialog::~CBoundDialog() = default;

// For windows that outlive the function opening them: the dialog keeps the behaviour and the
// controls alive. The pointers for Attach are taken from the members, as the parameters are empty
// after the move. No restore function is given, so Cancel does not put the record back.
void CBoundDialog::Own(std::unique_ptr<CDialogBehaviour> behaviour, std::unique_ptr<CQtDialogControls> controls)
{
    m_ownBehaviour = std::move(behaviour);
    m_ownControls = std::move(controls);
    Attach(m_ownBehaviour.get(), m_ownControls.get(), {});
}

// Stores plain pointers without taking ownership. Attaching nulls detaches the dialog, and
// accept() and reject() then just close it.
void CBoundDialog::Attach(CDialogBehaviour* behaviour, IDialogControls* controls, std::function<void()> restore)
{
    m_behaviour = behaviour;
    m_controls = controls;
    m_restore = std::move(restore);
}

void CBoundDialog::accept()
{
    // A detached dialog may close at once. With a behaviour attached, ok becomes false before the
    // call, so an OnOK that fails before giving its answer leaves the window open.
    bool ok = true;
    if (m_behaviour && m_controls) {
        ok = false;
        RunShowingErrors([&] { ok = m_behaviour->OnOK(*m_controls); });
    }
    if (ok)
        QDialog::accept();
}

// Reached from Cancel, and through QDialog also from Esc and the window's close button. OnCancel
// is told but cannot keep the window open.
void CBoundDialog::reject()
{
    if (m_behaviour && m_controls)
        RunShowingErrors([&] { m_behaviour->OnCancel(*m_controls); });
    // Runs after OnCancel, so the restored record also overrides anything OnCancel wrote to it.
    if (m_restore)
        m_restore();
    QDialog::reject();
}

// Runs the form modally and returns IDOK or IDCANCEL. The locals are destroyed in reverse order,
// so the behaviour and the record outlast the dialog that works on them.
int RunBoundForm(const FormEntry& entry, CDialogRecord& record, QWidget* parent)
{
    std::unique_ptr<CDialogBehaviour> behaviour = entry.makeBehaviour(record);
    if (!behaviour)
        return IDCANCEL;
    std::unique_ptr<CBoundDialog> dialog(entry.makeForm(parent));
    CQtDialogControls controls(dialog.get());
    // The snapshot is taken before OnInitDialog, so that Cancel also undoes changes made to the
    // record while the form is filled.
    dialog->Attach(behaviour.get(), &controls, entry.snapshot ? entry.snapshot(record) : std::function<void()>());
    // If filling fails, the window is not shown at all and the caller gets the same answer as
    // after Cancel.
    if (!RunShowingErrors([&] { behaviour->OnInitDialog(controls); })) {
        dialog->Attach(nullptr, nullptr, {});
        return IDCANCEL;
    }
    if (record.m_bViewOnly) {
        // Nothing of the window reaches the behaviour, whose buttons would change the model at
        // once; Cancel (or Esc) alone closes it, and the record is as it came.
        controls.ShowReadOnly();
        // Dropping the restore function as well means closing the view writes nothing back to the
        // record.
        dialog->Attach(nullptr, nullptr, {});
        // Connect is skipped in this mode, so Cancel needs its own wire; with nothing attached,
        // reject() simply closes.
        if (auto* cancel = dialog->findChild<QAbstractButton*>("IDCANCEL"))
            QObject::connect(cancel, &QAbstractButton::clicked, dialog.get(), &QDialog::reject);
        dialog->exec();
        return IDCANCEL;
    }
    // Done after OnInitDialog, so that filling the form sends no events to a behaviour that is
    // still setting itself up.
    controls.Connect(*behaviour);
    // A result passed to EndDialog is reduced to these two: IDOK ends as IDOK, any other number as
    // IDCANCEL.
    const int result = dialog->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    dialog->Attach(nullptr, nullptr, {});
    return result;
}

// Opens the form without blocking and returns while it is still on screen, or returns null when
// the entry makes no behaviour. Unlike RunBoundForm it takes no snapshot, so changes made to the
// record stay after Cancel.
CBoundDialog* ShowBoundWindow(const FormEntry& entry, CDialogRecord& record, QWidget* owner)
{
    std::unique_ptr<CDialogBehaviour> behaviour = entry.makeBehaviour(record);
    if (!behaviour)
        return nullptr;
    CBoundDialog* dialog = entry.makeForm(owner);
    // The window deletes itself on closing, and with it the behaviour and controls it owns. The
    // returned pointer is not valid after that, so a caller that keeps it must watch for the
    // deletion, for example with a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    auto controls = std::make_unique<CQtDialogControls>(dialog);
    // Taken before the moves below, which leave both unique_ptrs empty.
    CDialogBehaviour* b = behaviour.get();
    CQtDialogControls* c = controls.get();
    dialog->Own(std::move(behaviour), std::move(controls));
    RunShowingErrors([&] { b->OnInitDialog(*c); });
    c->Connect(*b);
    dialog->show();
    return dialog;
}
