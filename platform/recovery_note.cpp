// The recovery notes in the settings store, and beside it in the temporary folder.
#include "platform/recovery_note.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kCopyEntry = "File";

// The number an entry name gives a note: 1 for "File" (one note was always written so), n for
// "File<n>"; 0 for any other name.
int NoteNumber(const CString& entry, const char* stem)
{
    const std::string name = entry.Str();
    const std::string head = stem;
    if (name.size() < head.size() || CString(name.substr(0, head.size())).CompareNoCase(head.c_str()) != 0)
        return 0;
    const std::string digits = name.substr(head.size());
    if (digits.empty())
        return 1;
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
        return 0;
    const int n = std::stoi(digits);
    return n >= 2 ? n : 0;
}

std::string Suffix(int n) { return n == 1 ? std::string() : std::to_string(n); }

// The notes of the section in file order: each copy's number, and the note.
std::vector<std::pair<int, RecoveryNote>> NotesIn(const CIniFile& ini, const char* section, const char* sourceEntry)
{
    std::vector<std::pair<int, RecoveryNote>> notes;
    for (const CIniFile::Section& s : ini.Sections()) {
        if (s.name.CompareNoCase(section) != 0)
            continue;
        for (const auto& [entry, value] : s.entries) {
            const int n = NoteNumber(entry, kCopyEntry);
            if (n == 0 || value.IsEmpty())
                continue;
            const CString source = ini.Get(section, CString(sourceEntry + Suffix(n))).value_or(CString());
            notes.push_back({ n, RecoveryNote { ToPath(value), source } });
        }
    }
    return notes;
}

// The notes file of this configuration root in the user's private temporary folder, for when
// the root takes nothing; empty when there is no such folder.
std::filesystem::path FallbackNotesFile(std::string* error = nullptr)
{
    const std::filesystem::path folder = GetPrivateTemporaryFolder(error);
    if (folder.empty())
        return {};
    // Named after the root (FNV-1a of its path), so that each root finds its own notes only.
    std::error_code ec;
    const std::string root = std::filesystem::absolute(GetConfigRoot(), ec).lexically_normal().string();
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : root)
        hash = (hash ^ c) * 0x100000001b3ull;
    char name[40];
    std::snprintf(name, sizeof name, "recovery-%016llx.ini", static_cast<unsigned long long>(hash));
    return folder / name;
}

// The notes files in the order they are read: the profile, then the temporary folder's one when
// it exists.
std::vector<std::filesystem::path> NotesFiles()
{
    std::vector<std::filesystem::path> files { GetProfileFilePath() };
    std::error_code ec;
    if (const std::filesystem::path fallback = FallbackNotesFile(); !fallback.empty() && std::filesystem::exists(fallback, ec))
        files.push_back(fallback);
    return files;
}

bool AddTo(const std::filesystem::path& file, const char* section, const char* sourceEntry, const RecoveryNote& note,
    std::string* error)
{
    return ChangeIniFileAtomically(
        file,
        [&](CIniFile& ini) {
            int n = 1;
            while (ini.Get(section, CString(kCopyEntry + Suffix(n))))
                ++n;
            ini.Set(section, CString(kCopyEntry + Suffix(n)), FromPath(note.copy));
            ini.Set(section, CString(sourceEntry + Suffix(n)), note.source);
            return true;
        },
        error);
}

} // namespace

void WriteRecoveryNote(const char* section, const char* sourceEntry, const RecoveryNote& note)
{
    WriteProfileString(section, kCopyEntry, FromPath(note.copy));
    WriteProfileString(section, sourceEntry, note.source);
}

bool AddRecoveryNote(const char* section, const char* sourceEntry, const RecoveryNote& note, std::string* error)
{
    std::string inProfile;
    if (AddTo(GetProfileFilePath(), section, sourceEntry, note, &inProfile))
        return true;
    std::string inTemporary;
    const std::filesystem::path fallback = FallbackNotesFile(&inTemporary);
    if (!fallback.empty() && AddTo(fallback, section, sourceEntry, note, &inTemporary))
        return true;
    if (error)
        *error = inProfile + "; " + inTemporary;
    return false;
}

std::optional<RecoveryNote> TakeRecoveryNote(const char* section, const char* sourceEntry)
{
    for (const std::filesystem::path& file : NotesFiles()) {
        std::optional<RecoveryNote> taken;
        ChangeIniFileAtomically(file, [&](CIniFile& ini) {
            bool changed = false;
            for (auto& [n, note] : NotesIn(ini, section, sourceEntry)) {
                ini.Remove(section, CString(kCopyEntry + Suffix(n)));
                ini.Remove(section, CString(sourceEntry + Suffix(n)));
                changed = true;
                std::error_code ec;
                if (std::filesystem::is_regular_file(note.copy, ec)) {
                    taken = std::move(note);
                    break;
                }
            }
            return changed;
        });
        if (taken)
            return taken;
    }
    return std::nullopt;
}

std::vector<RecoveryNote> RecoveryNotes(const char* section, const char* sourceEntry)
{
    std::vector<RecoveryNote> notes;
    for (const std::filesystem::path& file : NotesFiles()) {
        ChangeIniFileAtomically(file, [&](CIniFile& ini) {
            for (auto& [n, note] : NotesIn(ini, section, sourceEntry)) {
                std::error_code ec;
                if (std::filesystem::is_regular_file(note.copy, ec))
                    notes.push_back(std::move(note));
            }
            return false;
        });
    }
    return notes;
}
