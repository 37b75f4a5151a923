// CDialogBehaviour: what a dialog does on its named controls (filling, enabling and copy-down
// rules, button handlers, OK checks), apart from any toolkit, and the table that makes the
// behaviour of a dialog record by its dialog name.
//
// A dialog is three things: its record (the data members with their defaults, a CDialogRecord),
// its behaviour (a class derived from CDialogBehaviour that works on the record and on controls
// named as in the form) and its form (dialogs/forms/<dialog>.ui). The Qt binder
// (dialogs/forms/form_binder.h) runs a behaviour on a form; tests run it on CMemoryControls.
#pragma once

#include "dialogs/controls.h"
#include "dialogs/data_exchange.h"
#include "platform/ui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialogBehaviour {
public:
    virtual ~CDialogBehaviour() = default;

    // The members exchanged with the controls (DDX_*/DDV_* calls), both ways.
    virtual void DoDataExchange(CDataExchange& dx) { (void)dx; }
    // Once the form is up: list contents, then the controls filled (UpdateData(false)) and the
    // enabling rules. The default fills the controls.
    virtual void OnInitDialog(IDialogControls& controls) { UpdateData(controls, false); }
    // A button or check box clicked, an entry of a combo box, list or radio group chosen, or the
    // text of an edit changed by the user.
    virtual void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event)
    {
        (void)controls, (void)name, (void)event;
    }
    // OK: true closes the dialog with IDOK. The default reads the controls with their checks.
    virtual bool OnOK(IDialogControls& controls) { return UpdateData(controls, true); }
    // Cancel: the record keeps the values it had when the dialog opened, unless the behaviour
    // changed the model at once from a button (such changes survive, as each dialog says).
    virtual void OnCancel(IDialogControls& controls) { (void)controls; }

    // Runs DoDataExchange; false when a check refused a value (its message is shown and the
    // focus is on its control).
    bool UpdateData(IDialogControls& controls, bool save);
};

// Makes the behaviour of a record; null when the record is not of the behaviour's type.
using BehaviourFactory = std::function<std::unique_ptr<CDialogBehaviour>(CDialogRecord& record)>;

// The factory for a behaviour class B constructed from a record of type B::Record.
template <class B>
BehaviourFactory MakeBehaviourFactory()
{
    return [](CDialogRecord& record) -> std::unique_ptr<CDialogBehaviour> {
        if (auto* r = dynamic_cast<typename B::Record*>(&record))
            return std::make_unique<B>(*r);
        return nullptr;
    };
}
