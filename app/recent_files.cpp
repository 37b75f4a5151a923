// The list of the most recent files in the profile.
#include "app/recent_files.h"

#include "platform/paths.h"
#include "platform/settings.h"

// Holds paths newest first and moves them to and from numbered profile entries. Add and Remove
// change only the list in memory, so WriteList must follow for a change to last. Entry numbers
// start at 1, list indexes at 0.
void CRecentFileList::ReadList()
{
    m_files.clear();
    for (int i = 1; i <= m_maxSize; ++i) {
        CString entry;
        entry.Format("File%d", i);
        CString path = GetProfileString(kSection, entry);
        if (path.IsEmpty())
            break;
        m_files.push_back(path);
    }
}

bool CRecentFileList::WriteList() const
{
    bool ok = true;
    for (int i = 1; i <= m_maxSize; ++i) {
        CString entry;
        entry.Format("File%d", i);
        // "&& ok" stands after the call, so one failure is remembered but the remaining entries
        // are still written.
        if (i <= GetSize())
            ok = WriteProfileString(kSection, entry, m_files[static_cast<size_t>(i - 1)]) && ok;
        else if (!GetProfileString(kSection, entry).IsEmpty())
            ok = DeleteProfileEntry(kSection, entry) && ok;
    }
    return ok;
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty())
        return;
    // An equal path is taken out first so that it moves up: adding C to A, B, C gives C, A, B.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i] == path) {
            m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    m_files.insert(m_files.begin(), path);
    if (GetSize() > m_maxSize)
        m_files.resize(static_cast<size_t>(m_maxSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetSize())
        m_files.erase(m_files.begin() + index);
}

CString CRecentFileList::GetDisplayName(int index) const
{
    if (index < 0 || index >= GetSize())
        return CString();
    CString name = FromPath(ToPath((*this)[index]).filename());
    CString text;
    // Index 0 gives "&1", which makes the digit the menu shortcut.
    text.Format("&%d %s", index + 1, name);
    return text;
}
