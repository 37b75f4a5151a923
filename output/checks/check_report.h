// The text report of a model check: created when the check starts, filled line by line, written
// whole when it ends, then opened when it holds a finding or answered by the clean-run message.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// What a check needs of the program: where its report goes and how it marks a part in the display.
struct CheckContext {
    std::filesystem::path reportFolder; // the current folder when empty
    std::function<void(uint32_t handle)> select; // may be empty
    std::function<void()> clearSelection; // may be empty

    void Select(uint32_t handle) const
    {
        if (select)
            select(handle);
    }
};

// Asks for a tolerance with the value held as the default; a number typed takes its place, while a
// cancel or a text that is no finite number leaves it.
void AskTolerance(const char* prompt, double& value);

class CCheckReport {
public:
    // The report's place: folder / name, or the current folder when folder is empty.
    CCheckReport(const std::filesystem::path& folder, const char* name);

    // Creates the empty report (an existing one is emptied). When that fails the user is told
    // (failMessage, or "无法创建报告文件..." with the reason) and false is returned: the check
    // then stops.
    bool Create(const char* failMessage = nullptr);
    // A finding: its text is appended and counted.
    void Add(const CString& text);
    // Text that is no finding (a heading or a total).
    void Append(const CString& text);
    // What the check changed in the model: said with the failure when the report cannot be
    // written, so that a change is never made in silence.
    void NoteChange(const CString& what) { m_change = what; }
    int Findings() const { return m_findings; }
    const std::string& Text() const { return m_text; }
    const std::filesystem::path& Path() const { return m_path; }

    // Writes the report whole (UTF-8 with CR LF); false with a message when it cannot.
    bool Write();
    // Write, then open the report when it holds a finding (or always with openAlways), else show
    // the clean-run message when there is one. False when the report could not be written.
    bool Finish(const char* cleanMessage, bool openAlways = false);

private:
    std::filesystem::path m_path;
    const char* m_failMessage = nullptr;
    std::string m_text;
    CString m_change;
    int m_findings = 0;
};
