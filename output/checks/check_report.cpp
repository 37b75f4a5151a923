// CCheckReport: the created, filled and finished text report of a model check.
#include "output/checks/check_report.h"

#include "platform/textfile.h"
#include "platform/ui.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

// Gathers a report in memory and writes it whole each time: empty in Create, so that a place that
// cannot be written stops the check early, then filled in Finish, which opens it or shows the
// clean message. Only Add raises the finding count that Finish goes by. AskTolerance stands apart
// and reads a number from the user.
void AskTolerance(const char* prompt, double& value)
{
    std::optional<CString> typed = InputText(prompt, FormatText("%g", value));
    if (!typed)
        return;
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(typed->GetString(), &end);
    // Text after the number is accepted: "2.5mm" gives 2.5, while "abc" or the overflowing "1e999"
    // leaves the old value.
    if (end != typed->GetString() && errno == 0 && std::isfinite(number))
        value = number;
}

CCheckReport::CCheckReport(const std::filesystem::path& folder, const char* name)
{
    std::error_code ec;
    m_path = (folder.empty() ? std::filesystem::current_path(ec) : folder) / name;
}

bool CCheckReport::Create(const char* failMessage)
{
    // Only the pointer is kept and later writes use it again, so the text must outlive them.
    m_failMessage = failMessage;
    std::error_code ec;
    if (!m_path.parent_path().empty())
        std::filesystem::create_directories(m_path.parent_path(), ec);
    return Write();
}

void CCheckReport::Add(const CString& text)
{
    m_text += text.Str();
    ++m_findings;
}

void CCheckReport::Append(const CString& text)
{
    m_text += text.Str();
}

bool CCheckReport::Write()
{
    std::string error;
    if (WriteTextFile(m_path, CString(m_text), &error, TextEncoding::utf8, true))
        return true;
    CString text = m_failMessage ? CString(m_failMessage) : FormatText("无法创建报告文件%s:%s", m_path.string(), error);
    if (!m_change.IsEmpty())
        text += "\n报告未能写入,模型已经修改:" + m_change;
    ShowMessage(text, MB_OK | MB_ICONWARNING);
    return false;
}

bool CCheckReport::Finish(const char* cleanMessage, bool openAlways)
{
    if (!Write())
        return false;
    if (m_findings > 0 || openAlways)
        ShowTextReport(m_path);
    else if (cleanMessage && *cleanMessage)
        ShowMessage(cleanMessage);
    return true;
}
