// The one binder between the dialogs' behaviour and their Qt Designer forms: named controls over
// a form's widgets, found by object name and handled by widget kind, and the modal run of a form.
//
// Widget kinds and what the named-control calls do with them:
//   QLineEdit, QLabel, QPushButton/QCheckBox/QRadioButton (caption), QGroupBox (title): text;
//   QCheckBox, a checkable QGroupBox: value 0/1;
//   a QButtonGroup of radio buttons (Designer: "Assign to button group"): value = index of the
//     checked button in the order the form adds them, -1 for none;
//   QComboBox: value = chosen entry, text = its text (or the edit of an editable one), items;
//   QListWidget: value = current row, items; QTabWidget: value = current page;
//   QSpinBox/QDoubleSpinBox: text; QTableWidget: rows and cells.
// Events go to CDialogBehaviour::OnControl: clicks of buttons and check boxes and double-clicks in
// lists (Clicked), choices in
// combo boxes, lists, radio groups and tab pages (Selected), user edits of line edits, editable
// combo boxes, spin boxes and table cells (Changed). The buttons named "IDOK" and "IDCANCEL"
// (captions "确定" and "取消") end the dialog; Enter and Esc act as they do.
//
// Adding a dialog:
//   1. a record (CDialogRecord with the dialog's members and defaults) and a behaviour class with
//      `using Record = <record>;` and a constructor from Record&, in dialogs/ (no Qt);
//   2. the form dialogs/forms/<dialog>.ui, made in Designer (designer-qt6): the top widget's class
//      is the record's dialog name (so uic makes Ui::<name>), every control's object name is the
//      name the behaviour uses, plus the two buttons IDOK and IDCANCEL;
//   3. one line in the table of dialogs/forms/dialog_forms.cpp: Form<Ui::<name>, <behaviour>>().
// The test table of tests/dialogs/forms holds every registered form against its behaviour.
#pragma once

#include "dialogs/dialog_behaviour.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;

// IDialogControls over the widgets under a root widget. Names that the form lacks are noted
// (Unknown) and read as empty.
class CQtDialogControls : public IDialogControls {
public:
    explicit CQtDialogControls(QWidget* root);

    bool Has(const char* name) const override;
    CString GetText(const char* name) const override;
    void SetText(const char* name, const CString& text) override;
    int GetValue(const char* name) const override;
    void SetValue(const char* name, int value) override;
    void SetItems(const char* name, const std::vector<CString>& items) override;
    std::vector<CString> GetItems(const char* name) const override;
    void Enable(const char* name, bool enable) override;
    bool IsEnabled(const char* name) const override;
    void Show(const char* name, bool show) override;
    bool IsShown(const char* name) const override;
    void SetReadOnly(const char* name, bool readOnly) override;
    void SetMaxBytes(const char* name, int bytes) override;
    void SetFocus(const char* name) override;
    std::vector<int> GetItemChecks(const char* name) const override;
    void SetItemChecks(const char* name, const std::vector<int>& checks) override;
    void SetBitmap(const char* name, int bitmap) override;
    int GetRowCount(const char* name) const override;
    void SetRowCount(const char* name, int rows) override;
    CString GetCell(const char* name, int row, int column) const override;
    void SetCell(const char* name, int row, int column, const CString& text) override;
    CString GetCaption() const override;
    void SetCaption(const CString& caption) override;
    void EndDialog(int result) override;

    // Every control but IDCANCEL shut to input (edits read only, buttons and choices disabled),
    // and the title marked "（只读）".
    void ShowReadOnly();
    // Connects the form's controls to the behaviour's OnControl (calls made by the behaviour
    // itself never come back as events).
    void Connect(CDialogBehaviour& behaviour);
    QObject* Find(const char* name) const;
    const std::vector<std::string>& Unknown() const { return m_unknown; }

private:
    QWidget* m_root;
    mutable std::vector<std::string> m_unknown;
    int m_updating = 0;
    friend class CUpdateGuard;
};

// The dialog a form is set up on: OK asks the behaviour, Cancel restores the record.
class CBoundDialog : public QDialog {
public:
    explicit CBoundDialog(QWidget* parent) : QDialog(parent) {}
    ~CBoundDialog() override;
    void Attach(CDialogBehaviour* behaviour, IDialogControls* controls, std::function<void()> restore);
    // A modeless window keeps its behaviour and controls for as long as it lives.
    void Own(std::unique_ptr<CDialogBehaviour> behaviour, std::unique_ptr<CQtDialogControls> controls);
    void accept() override;
    void reject() override;

private:
    CDialogBehaviour* m_behaviour = nullptr;
    IDialogControls* m_controls = nullptr;
    std::function<void()> m_restore;
    std::unique_ptr<CDialogBehaviour> m_ownBehaviour;
    std::unique_ptr<CQtDialogControls> m_ownControls;
};

// One registered form: the dialog name, the form set up on a new dialog, the behaviour of a
// record, and a snapshot of the record that Cancel puts back.
struct FormEntry {
    CString dialogName;
    std::function<CBoundDialog*(QWidget* parent)> makeForm;
    BehaviourFactory makeBehaviour;
    std::function<std::function<void()>(CDialogRecord& record)> snapshot;
};

template <class UiForm, class Behaviour>
FormEntry Form(const CString& dialogName = Behaviour::Record::kDialogName)
{
    using Record = typename Behaviour::Record;
    return FormEntry {
        dialogName,
        [](QWidget* parent) {
            auto* dialog = new CBoundDialog(parent);
            UiForm form;
            form.setupUi(dialog);
            return dialog;
        },
        MakeBehaviourFactory<Behaviour>(),
        [](CDialogRecord& record) -> std::function<void()> {
            auto* typed = dynamic_cast<Record*>(&record);
            if (!typed)
                return {};
            auto copy = std::make_shared<Record>(*typed);
            return [typed, copy] { *typed = *copy; };
        },
    };
}

// Runs the form of the entry for the record modally: the behaviour fills the controls, handles
// their events and checks OK; IDOK (the record holds the edited values) or IDCANCEL (the record
// as it was). A record of another type gives IDCANCEL.
int RunBoundForm(const FormEntry& entry, CDialogRecord& record, QWidget* parent);
// Shows the form of the entry as a modeless window owned by owner, deleted when it closes (by OK,
// Cancel or its close box: the behaviour's OnOK or OnCancel runs, the record is not restored).
// The record must outlive the window. Null when the record is not of the entry's type.
CBoundDialog* ShowBoundWindow(const FormEntry& entry, CDialogRecord& record, QWidget* owner);

// The pictures a picture control shows by number, drawn by the program (pictures.cpp); a null
// pixmap for an unknown number.
class QPixmap;
QPixmap ProgramPicture(int bitmap);
