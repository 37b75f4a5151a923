// The recovery note in the settings store.
#include "platform/recovery_note.h"

#include "platform/paths.h"
#include "platform/settings.h"

namespace {

constexpr const char* kCopyEntry = "File";

} // namespace

void WriteRecoveryNote(const char* section, const char* sourceEntry, const RecoveryNote& note)
{
    WriteProfileString(section, kCopyEntry, FromPath(note.copy));
    WriteProfileString(section, sourceEntry, note.source);
}

std::optional<RecoveryNote> TakeRecoveryNote(const char* section, const char* sourceEntry)
{
    const CString copyText = GetProfileString(section, kCopyEntry);
    if (copyText.IsEmpty())
        return std::nullopt;
    RecoveryNote note { ToPath(copyText), GetProfileString(section, sourceEntry) };
    DeleteProfileEntry(section, kCopyEntry);
    DeleteProfileEntry(section, sourceEntry);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(note.copy, ec))
        return std::nullopt;
    return note;
}
