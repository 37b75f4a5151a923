// The note a session end leaves of the recovery copy it wrote (in the settings store), for the
// next start to offer once.
#pragma once

#include "platform/text.h"

#include <filesystem>
#include <optional>

struct RecoveryNote {
    std::filesystem::path copy; // the recovery copy
    CString source;             // the file it was taken from; empty for a document never saved
};

// Notes the copy under the section: its path as "File", the file it was taken from under
// sourceEntry.
void WriteRecoveryNote(const char* section, const char* sourceEntry, const RecoveryNote& note);
// Takes the note of the section: it is gone afterwards whatever the caller does with it (offered
// once; a copy that is not opened stays on disk). Nothing when there is none or its copy is no
// file any more.
std::optional<RecoveryNote> TakeRecoveryNote(const char* section, const char* sourceEntry);
