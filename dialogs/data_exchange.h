// CDataExchange: the exchange of a dialog record's members with its named controls, and the
// checks that refuse OK with the standard messages, in the framework's DDX/DDV manner.
#pragma once

#include "dialogs/controls.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <stdexcept>

// Thrown by a failed check after its message was shown; UpdateData catches it.
class CDataExchangeFailure : public std::runtime_error {
public:
    CDataExchangeFailure() : std::runtime_error("data exchange refused a value") {}
};

class CDataExchange {
public:
    // save: controls into members, with the checks; else members into controls.
    CDataExchange(IDialogControls& controls, bool save) : m_controls(controls), m_bSaveAndValidate(save) {}
    // Shows the message (warning icon), puts the focus on the control and throws
    // CDataExchangeFailure; the members written before stay written.
    [[noreturn]] void Fail(const char* name, const CString& message);

    IDialogControls& m_controls;
    const bool m_bSaveAndValidate;
};

// The standard messages of refused values.
inline constexpr const char* kNotIntegerText = "请输入一个整数。";
inline constexpr const char* kNotNumberText = "请输入一个数字。";
CString IntRangeText(int64_t low, int64_t high); // "请输入一个介于%d和%d之间的整数。"
CString NumberRangeText(double low, double high); // "请输入一个介于%g和%g之间的数。"
CString MaxBytesText(int bytes); // "请输入不超过%d个字符。"

// A number as the dialogs show it: with a printf format (for example "%.1f"), or without one the
// shortest text that reads back as the value (1500, 0.25, -3.5), and 0 for magnitudes below 1e-9.
CString NumberText(double value, const char* format = nullptr);
// Reads a whole text as a number (blanks around it allowed); false for anything else.
bool ParseNumber(const CString& text, double& out);
bool ParseInteger(const CString& text, int64_t& out);

// Edits.
void DDX_Text(CDataExchange& dx, const char* name, CString& value);
void DDX_Text(CDataExchange& dx, const char* name, int32_t& value);
void DDX_Text(CDataExchange& dx, const char* name, uint32_t& value);
void DDX_Text(CDataExchange& dx, const char* name, int16_t& value);
void DDX_Text(CDataExchange& dx, const char* name, double& value, const char* format = nullptr);
// Three edits named <prefix>X, <prefix>Y and <prefix>Z.
void DDX_Point(CDataExchange& dx, const char* prefix, f3dPoint& value, const char* format = nullptr);
// Check box 0/1.
void DDX_Check(CDataExchange& dx, const char* name, int32_t& value);
// Radio group: the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange& dx, const char* name, int32_t& value);
// Combo box or list: the index of the chosen entry, -1 for none.
void DDX_CBIndex(CDataExchange& dx, const char* name, int32_t& value);
// Editable combo box: its text. Loading chooses the entry equal to the text (letter case ignored)
// or, when there is none, only shows the text.
void DDX_CBString(CDataExchange& dx, const char* name, CString& value);

// Fixed text fields: at most this many code page 936 bytes. Loading limits the edit; saving
// refuses a longer text.
void DDV_MaxBytes(CDataExchange& dx, const char* name, const CString& value, int bytes);
void DDV_MinMaxInt(CDataExchange& dx, const char* name, int64_t value, int64_t low, int64_t high);
void DDV_MinMaxDouble(CDataExchange& dx, const char* name, double value, double low, double high);
