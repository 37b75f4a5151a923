// Exchange of record members with named controls, and the standard checks.
#include "dialogs/data_exchange.h"

#include "platform/codepage.h"
#include "platform/ui.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <limits>
#include <string>

// Moves values between record members and named controls, in the direction given by
// m_bSaveAndValidate. On saving, numeric texts are parsed whole and assigned once they are
// accepted; a refused value goes to Fail, whose exception skips the exchanges that follow. The DDV
// checks look at the member's value, so on saving they must come after the DDX call that reads it.
// On loading, the numeric range checks do nothing and DDV_MaxBytes sets the edit's limit instead.
void CDataExchange::Fail(const char* name, const CString& message)
{
    ShowMessage(message, MB_OK | MB_ICONWARNING);
    m_controls.SetFocus(name);
    throw CDataExchangeFailure();
}

CString IntRangeText(int64_t low, int64_t high)
{
    return FormatText("请输入一个介于%lld和%lld之间的整数。", static_cast<long long>(low), static_cast<long long>(high));
}

CString NumberRangeText(double low, double high) { return FormatText("请输入一个介于%g和%g之间的数。", low, high); }
CString MaxBytesText(int bytes) { return FormatText("请输入不超过%d个字符。", bytes); }

CString NumberText(double value, const char* format)
{
    // A given format is used as it is, without the rounding to 0 below; it must take exactly one
    // double.
    if (format)
        return FormatText(format, value);
    if (!std::isfinite(value))
        return FormatText("%g", value);
    // This also shows negative zero as a plain 0.
    if (std::fabs(value) < 1e-9)
        return "0";
    // The fewest significant digits (up to 15) that read back as the value, without exponent.
    for (int digits = 1; digits <= 17; ++digits) {
        CString text = FormatText("%.*g", digits, value);
        // At 15 digits the text is taken even if it does not read back exactly, so 0.1 + 0.2 shows
        // as 0.3.
        if (std::strtod(text, nullptr) == value || digits == 15) {
            if (text.Find('e') < 0)
                return text;
            // 1500 first reads back at two digits as 1.5e+03, so it is written again as
            // 1500.0000000000. Trimming the zeros stops at the point, which goes next, leaving
            // 1500 with its own zeros intact.
            CString fixed = FormatText("%.10f", value);
            fixed.TrimRight('0');
            fixed.TrimRight('.');
            return fixed;
        }
    }
    return FormatText("%g", value);
}

namespace {

std::string Trimmed(const CString& text)
{
    std::string s = text.Str();
    size_t a = s.find_first_not_of(" \t");
    // A blank text becomes empty, which both parsers refuse.
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

bool ParseNumber(const CString& text, double& out)
{
    std::string s = Trimmed(text);
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The parse must end at the last character, so "12abc" is refused. The finite test turns away
    // "inf" and "nan", which strtod accepts. On failure out is not touched.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseInteger(const CString& text, int64_t& out)
{
    std::string s = Trimmed(text);
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so "010" reads as 10, and "3.5" is refused because parsing stops at the
    // point.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE)
        return false;
    out = v;
    return true;
}

void DDX_Text(CDataExchange& dx, const char* name, CString& value)
{
    if (dx.m_bSaveAndValidate)
        value = dx.m_controls.GetText(name);
    else
        dx.m_controls.SetText(name, value);
}

namespace {

// Shared by the three integer widths. The value travels as int64_t so that the range of T can be
// tested before the cast narrows it.
template <class T>
void IntegerText(CDataExchange& dx, const char* name, T& value)
{
    if (!dx.m_bSaveAndValidate) {
        dx.m_controls.SetText(name, FormatText("%lld", static_cast<long long>(value)));
        return;
    }
    int64_t v = 0;
    if (!ParseInteger(dx.m_controls.GetText(name), v))
        dx.Fail(name, kNotIntegerText);
    // For int16_t, 40000 is refused with the range -32768 to 32767; for uint32_t, -1 is refused
    // instead of wrapping to a large number.
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max()))
        dx.Fail(name, IntRangeText(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    value = static_cast<T>(v);
}

} // namespace

void DDX_Text(CDataExchange& dx, const char* name, int32_t& value) { IntegerText(dx, name, value); }
void DDX_Text(CDataExchange& dx, const char* name, uint32_t& value) { IntegerText(dx, name, value); }
void DDX_Text(CDataExchange& dx, const char* name, int16_t& value) { IntegerText(dx, name, value); }

void DDX_Text(CDataExchange& dx, const char* name, double& value, const char* format)
{
    if (!dx.m_bSaveAndValidate) {
        dx.m_controls.SetText(name, NumberText(value, format));
        return;
    }
    double v = 0;
    if (!ParseNumber(dx.m_controls.GetText(name), v))
        dx.Fail(name, kNotNumberText);
    // Reached only after a successful parse, since Fail throws; a refused text leaves the old
    // value.
    value = v;
}

void DDX_Point(CDataExchange& dx, const char* prefix, f3dPoint& value, const char* format)
{
    std::string p(prefix);
    // The coordinates are exchanged in turn, so a bad Y leaves the new X already stored and Z
    // unread.
    DDX_Text(dx, (p + "X").c_str(), value.x, format);
    DDX_Text(dx, (p + "Y").c_str(), value.y, format);
    DDX_Text(dx, (p + "Z").c_str(), value.z, format);
}

void DDX_Check(CDataExchange& dx, const char* name, int32_t& value)
{
    if (dx.m_bSaveAndValidate)
        value = dx.m_controls.GetValue(name);
    else
        dx.m_controls.SetValue(name, value != 0 ? 1 : 0);
}

void DDX_Radio(CDataExchange& dx, const char* name, int32_t& value)
{
    if (dx.m_bSaveAndValidate)
        value = dx.m_controls.GetValue(name);
    else
        dx.m_controls.SetValue(name, value);
}

void DDX_CBIndex(CDataExchange& dx, const char* name, int32_t& value) { DDX_Radio(dx, name, value); }

void DDX_CBString(CDataExchange& dx, const char* name, CString& value)
{
    if (dx.m_bSaveAndValidate) {
        value = dx.m_controls.GetText(name);
        return;
    }
    // The choice is looked up among the present entries, so the combo box must be filled before
    // loading.
    const auto items = dx.m_controls.GetItems(name);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i].Str();
        // The equal size is tested first because std::equal reads as many characters from item as
        // value has.
        if (item.size() == value.Str().size()
            && std::equal(value.Str().begin(), value.Str().end(), item.begin(), [](char a, char b) {
                   // The casts are needed because toupper is undefined for negative char values,
                   // which bytes of Chinese text can be.
                   return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
               })) {
            dx.m_controls.SetValue(name, static_cast<int>(i));
            return;
        }
    }
    dx.m_controls.SetValue(name, -1);
    // The text is set last, so it is what the edit shows after the choice is cleared.
    dx.m_controls.SetText(name, value);
}

void DDV_MaxBytes(CDataExchange& dx, const char* name, const CString& value, int bytes)
{
    if (!dx.m_bSaveAndValidate) {
        dx.m_controls.SetMaxBytes(name, bytes);
        return;
    }
    std::optional<std::string> cp = TryUtf8ToCp936(value.View());
    // The size is in code page 936 bytes, so a limit of 10 holds five Chinese characters. A text
    // that cannot be converted is refused with the same message.
    if (!cp || static_cast<int>(cp->size()) > bytes)
        dx.Fail(name, MaxBytesText(bytes));
}

void DDV_MinMaxInt(CDataExchange& dx, const char* name, int64_t value, int64_t low, int64_t high)
{
    // Both bounds are allowed values. The member already holds the refused value when Fail throws.
    if (dx.m_bSaveAndValidate && (value < low || value > high))
        dx.Fail(name, IntRangeText(low, high));
}

void DDV_MinMaxDouble(CDataExchange& dx, const char* name, double value, double low, double high)
{
    if (dx.m_bSaveAndValidate && (value < low || value > high))
        dx.Fail(name, NumberRangeText(low, high));
}
