// The notes a session end leaves of the recovery copies it wrote (in the settings store), for
// the next start to offer once.
#pragma once

#include "platform/text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RecoveryNote {
    std::filesystem::path copy; // the recovery copy
    CString source;             // the file it was taken from; empty for a document never saved
};

// Notes the copy under the section as its only note: its path as "File", the file it was taken
// from under sourceEntry.
void WriteRecoveryNote(const char* section, const char* sourceEntry, const RecoveryNote& note);

// Adds a note to those of the section, which may hold the copies of several sessions: the first
// as "File" and sourceEntry, the next as "File2" and sourceEntry + "2", and so on, in the order
// they were written. The profile is changed in one step under its lock, so that sessions ending
// at once on one configuration root each keep their note. Where the profile cannot take it (its
// disk full or read-only) the note goes to a notes file of this configuration root in the user's
// private temporary folder, read at the next start as well. False, with the reasons in *error,
// when neither could take it.
bool AddRecoveryNote(const char* section, const char* sourceEntry, const RecoveryNote& note,
                     std::string* error = nullptr);

// Takes the first note of the section (the profile's before the temporary folder's): it is gone
// afterwards whatever the caller does with it (offered once; a copy that is not opened stays on
// disk). Notes whose copy is no file any more are dropped on the way. Nothing when none is left.
std::optional<RecoveryNote> TakeRecoveryNote(const char* section, const char* sourceEntry);

// The notes of the section not taken yet, in the order TakeRecoveryNote takes them.
std::vector<RecoveryNote> RecoveryNotes(const char* section, const char* sourceEntry);
