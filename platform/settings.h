// The registry profile as a settings store: INI files under the configuration root.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The profile of the company key (default "MORVANE") lives in <root>/MORVANE.ini, one INI
// section per profile section ("Settings", "SETUP", "ACAD", "Recent File List"). The CAD
// plug-in's key "Software\Halcyra\Vek\Settings" is the same file's [Settings], so the plug-in
// reads what the main program writes. Other registry key paths go to <root>/registry.ini with the
// key path as the section name.
//
// Section and entry names compare without regard to ASCII case, as the registry's do. Every
// write reads the file afresh under a lock shared with other processes and replaces it
// atomically. Values keep newlines, '=' and blanks: they are escaped in the file.

// Sets the company key of the profile ("MORVANE"); the application does this at start.
void SetRegistryKey(const CString& company);
const CString& GetRegistryKey();
// The INI file of the profile.
std::filesystem::path GetProfileFilePath();

CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue = CString());
// The value read as a decimal (or 0x hexadecimal) integer; the default when absent or not a number.
int32_t GetProfileInt(const CString& section, const CString& entry, int32_t defaultValue);
// Writes a value; false (with the reason in *error) when the file cannot be written.
bool WriteProfileString(const CString& section, const CString& entry, const CString& value,
                        std::string* error = nullptr);
bool WriteProfileInt(const CString& section, const CString& entry, int32_t value, std::string* error = nullptr);
// Removes one entry, or (entry empty) a whole section.
bool DeleteProfileEntry(const CString& section, const CString& entry, std::string* error = nullptr);

// The same by registry key path ("Software\Halcyra\Vek\Settings", "HKEY_CURRENT_USER\Software\…").
CString GetRegistryString(const CString& keyPath, const CString& entry, const CString& defaultValue = CString());
int32_t GetRegistryInt(const CString& keyPath, const CString& entry, int32_t defaultValue);
bool WriteRegistryString(const CString& keyPath, const CString& entry, const CString& value,
                         std::string* error = nullptr);
bool WriteRegistryInt(const CString& keyPath, const CString& entry, int32_t value, std::string* error = nullptr);

// Where a key path is stored: the INI file and its section.
std::pair<std::filesystem::path, CString> ResolveRegistryKey(const CString& keyPath);

// One INI file in memory: sections of entries in file order, found by name through an index (a
// profile may hold tens of thousands of entries). Lines the program does not understand (comments,
// lines without '=', anything before the first section) are kept as they stand and written back in
// their places; blank lines are not kept.
class CIniFile {
public:
    struct Section {
        CString name;
        std::vector<std::pair<CString, CString>> entries;
        // Lines kept as they stand: after the section's header, and after each entry (parallel to
        // entries).
        std::vector<std::string> lead;
        std::vector<std::vector<std::string>> after;
    };

    // Reads a file; a missing file is an empty one. False when it exists but cannot be read.
    bool Load(const std::filesystem::path& path, std::string* error = nullptr);
    void Parse(std::string_view text);
    // The same, asking stop() before the first line and every few thousand lines after it; when
    // it says so the parse ends there and returns false, the file in memory only partly read.
    bool Parse(std::string_view text, const std::function<bool()>& stop);
    std::string Serialize() const;
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

    std::optional<CString> Get(const CString& section, const CString& entry) const;
    void Set(const CString& section, const CString& entry, const CString& value);
    void Remove(const CString& section, const CString& entry);
    void RemoveSection(const CString& section);
    const std::vector<Section>& Sections() const { return m_sections; }
    // The lines before the first section, kept as they stand.
    const std::vector<std::string>& Preamble() const { return m_preamble; }

    // Text that cannot be a settings file the program or a person wrote: NUL bytes, other control
    // characters than tab, line feed and carriage return, or bytes that are not UTF-8.
    static bool LooksDamaged(std::string_view text);

private:
    Section* Find(const CString& section);
    const Section* Find(const CString& section) const;
    Section& Add(const CString& section);
    void Reindex();
    std::vector<Section> m_sections;
    std::vector<std::string> m_preamble;
    // By name in ASCII lower case: the sections, and the entries of each section.
    std::unordered_map<std::string, size_t> m_sectionIndex;
    std::vector<std::unordered_map<std::string, size_t>> m_entryIndex;
};

// Changes an INI file (the profile's or any other) in one step against other processes and
// threads that change it: read afresh under its lock, handed to change, and replaced atomically
// when change says it changed it. False (the reason in *error) when it cannot be read or written.
// Two processes that each add their own entry this way keep both.
bool ChangeIniFileAtomically(const std::filesystem::path& path, const std::function<bool(CIniFile&)>& change,
                             std::string* error = nullptr);

// While a stop is set, reading an INI file from disk asks it now and then and leaves the read
// when it says so. The file then counts as unread until a later read gets through it whole: its
// entries read as their defaults, and writes to it change nothing on disk and return false, so
// that a file read in part is never written back over the whole one. An empty function clears it.
void SetSettingsReadStop(std::function<bool()> stop);

// A damaged profile file found by the profile functions is moved aside as "<name>.bad" before
// anything is written there again; the message for the user (naming both files) is kept until
// taken. Empty when none was found.
CString TakeSettingsFileProblem();
