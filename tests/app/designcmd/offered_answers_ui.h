// A scripted user who takes what every dialog and question offers, shared by the frame tests that
// design whole towers as a user does.
#pragma once

#include "platform/ui.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frametest {

// A user who takes what every dialog offers: each dialog is confirmed as it opens (after the edit
// set for its name, if any), each value input keeps the value offered, and each question is
// answered by the first rule whose text occurs in it, else by its default button. Every message
// box is kept, in order. Installed over the fixture's script while it lives.
class OfferedAnswersUI : public CScriptedUI {
public:
    OfferedAnswersUI() : CScriptedUI(true) { SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; }); }
    int MessageBox(const CString& text, const CString& /*caption*/, unsigned flags) override
    {
        messages.push_back(text);
        if (MessageBoxButtonCount(flags) == 1)
            return IDOK;
        for (const auto& [key, answer] : rules)
            if (text.Find(key) >= 0)
                return answer;
        return MessageBoxDefaultAnswer(flags);
    }
    std::optional<CString> InputText(const CString&, const CString& initial) override { return initial; }
    int RunDialog(CDialogRecord& record) override
    {
        dialogs.push_back(record.GetDialogName());
        if (auto it = edits.find(record.GetDialogName().Str()); it != edits.end())
            it->second(record);
        return IDOK;
    }
    bool Said(const char* text) const
    {
        return std::any_of(messages.begin(), messages.end(), [text](const CString& m) { return m.Find(text) >= 0; });
    }

    std::vector<std::pair<CString, int>> rules;
    std::map<std::string, std::function<void(CDialogRecord&)>> edits;
    std::vector<CString> messages;
    std::vector<CString> dialogs;
};

} // namespace frametest
