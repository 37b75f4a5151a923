// CComboItems: the entries of a combo box as a plain list with the framework's combo calls, so the
// library fill routines can fill it before the entries are handed to the named control.
#pragma once

#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

class CComboItems {
public:
    void ResetContent() { items.clear(); }
    int AddString(const CString& text)
    {
        items.push_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    // First entry from after `start` that begins with the text, letter case ignored; -1 for none.
    int FindString(int start, const CString& text) const { return Find(start, text, false); }
    // The same for an entry equal to the text.
    int FindStringExact(int start, const CString& text) const { return Find(start, text, true); }

    std::vector<CString> items;

private:
    int Find(int start, const CString& text, bool exact) const
    {
        const std::string& t = text.Str();
        for (size_t i = static_cast<size_t>(std::max(start + 1, 0)); i < items.size(); ++i) {
            const std::string& s = items[i].Str();
            if (s.size() < t.size() || (exact && s.size() != t.size()))
                continue;
            if (std::equal(t.begin(), t.end(), s.begin(), [](char a, char b) {
                    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
                }))
                return static_cast<int>(i);
        }
        return -1;
    }
};
