// The list of the most recent files, kept in the profile section "Recent File List".
#pragma once

#include "platform/text.h"

#include <vector>

class CRecentFileList {
public:
    static constexpr const char* kSection = "Recent File List";

    explicit CRecentFileList(int maxSize = 4) : m_maxSize(maxSize) {}

    // Reads "File1" .. "FileN" of the profile section; empty entries end the list.
    void ReadList();
    // Writes the list back: "File1" .. "FileN", entries beyond the list removed.
    bool WriteList() const;
    // Puts a path at the top; an equal path further down is removed, the oldest drops off.
    void Add(const CString& path);
    void Remove(int index);
    int GetSize() const { return static_cast<int>(m_files.size()); }
    int GetMaxSize() const { return m_maxSize; }
    const CString& operator[](int index) const { return m_files[static_cast<size_t>(index)]; }
    // The menu text of an entry: "&1 name" with the file's name only.
    CString GetDisplayName(int index) const;

private:
    int m_maxSize;
    std::vector<CString> m_files;
};
