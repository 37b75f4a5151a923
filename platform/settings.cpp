// INI files: parsing with escapes, atomic saving under a lock, and the profile's key paths.
#include "platform/settings.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_writeMutex;

CString& Company()
{
    static CString company("MORVANE");
    return company;
}

// Backslash escapes: \\ \n \r \t, \= (in names) and \s for a blank at either end of a value.
std::string Escape(const std::string& text, bool isName)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool edge = i == 0 || i + 1 == text.size();
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '=':
            out += isName ? "\\=" : "=";
            break;
        case ' ':
            out += edge ? "\\s" : " ";
            break;
        case '[':
        case ';':
        case '#':
            if (i == 0)
                out += '\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char n = text[++i];
        switch (n) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        default:
            out += n;
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Position of the first '=' not escaped by a backslash, or npos.
size_t FindSeparator(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// Holds an exclusive lock on <file>.lock, shared with the other processes that write the file.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file)
    {
        std::string lockPath = file.string() + ".lock";
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

template <class Change>
bool ChangeIniFile(const std::filesystem::path& path, Change change, std::string* error)
{
    std::lock_guard<std::mutex> guard(g_writeMutex);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        if (error)
            *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    FileLock lock(path);
    CIniFile ini;
    if (!ini.Load(path, error))
        return false;
    // A change that leaves the file as it is writes nothing: every write syncs the disk, and the
    // start-up writes the same entries on every start.
    if (!change(ini))
        return true;
    return ini.Save(path, error);
}

// Sets the entry; false when it held the value already.
bool SetChanged(CIniFile& ini, const CString& section, const CString& entry, const CString& value)
{
    if (ini.Get(section, entry) == value)
        return false;
    ini.Set(section, entry, value);
    return true;
}

std::optional<int32_t> ParseInt(const CString& text)
{
    std::string s = text.Str();
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
    int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
    if (base == 16)
        digits += 2;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(digits, &end, base);
    if (end == digits || errno == ERANGE || v > 0xFFFFFFFFull)
        return std::nullopt;
    uint32_t u = static_cast<uint32_t>(v);
    return static_cast<int32_t>(negative ? 0u - u : u);
}

} // namespace

bool CIniFile::Load(const std::filesystem::path& path, std::string* error)
{
    m_sections.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::string text;
    if (!ReadWholeFile(path, text, error))
        return false;
    Parse(text);
    return true;
}

void CIniFile::Parse(std::string_view text)
{
    m_sections.clear();
    Section* current = nullptr;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = TrimBlanks(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            CString name(Unescape(line.substr(1, line.size() - 2)));
            current = Find(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        size_t eq = FindSeparator(line);
        if (!current || eq == std::string_view::npos)
            continue; // not an entry of any section: ignored, as the profile functions would
        CString key(Unescape(TrimBlanks(line.substr(0, eq))));
        CString value(Unescape(TrimBlanks(line.substr(eq + 1))));
        Set(current->name, key, value);
    }
}

std::string CIniFile::Serialize() const
{
    std::string out;
    for (const Section& s : m_sections) {
        if (!out.empty())
            out += '\n';
        out += '[';
        out += Escape(s.name.Str(), true);
        out += "]\n";
        for (const auto& [key, value] : s.entries) {
            out += Escape(key.Str(), true);
            out += '=';
            out += Escape(value.Str(), false);
            out += '\n';
        }
    }
    return out;
}

bool CIniFile::Save(const std::filesystem::path& path, std::string* error) const
{
    return WriteFileAtomically(path, Serialize(), error);
}

CIniFile::Section* CIniFile::Find(const CString& section)
{
    for (Section& s : m_sections)
        if (SameName(s.name, section))
            return &s;
    return nullptr;
}

const CIniFile::Section* CIniFile::Find(const CString& section) const
{
    return const_cast<CIniFile*>(this)->Find(section);
}

std::optional<CString> CIniFile::Get(const CString& section, const CString& entry) const
{
    if (const Section* s = Find(section))
        for (const auto& [key, value] : s->entries)
            if (SameName(key, entry))
                return value;
    return std::nullopt;
}

void CIniFile::Set(const CString& section, const CString& entry, const CString& value)
{
    Section* s = Find(section);
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (auto& [key, old] : s->entries)
        if (SameName(key, entry)) {
            old = value;
            return;
        }
    s->entries.emplace_back(entry, value);
}

void CIniFile::Remove(const CString& section, const CString& entry)
{
    if (Section* s = Find(section))
        std::erase_if(s->entries, [&](const auto& e) { return SameName(e.first, entry); });
}

void CIniFile::RemoveSection(const CString& section)
{
    std::erase_if(m_sections, [&](const Section& s) { return SameName(s.name, section); });
}

void SetRegistryKey(const CString& company) { Company() = company; }
const CString& GetRegistryKey() { return Company(); }

std::filesystem::path GetProfileFilePath() { return GetConfigRoot() / (Company().Str() + ".ini"); }

std::pair<std::filesystem::path, CString> ResolveRegistryKey(const CString& keyPath)
{
    std::vector<CString> parts;
    CString path = ToSlashes(keyPath);
    int pos = 0;
    for (CString part = path.Tokenize("/", pos); pos != -1; part = path.Tokenize("/", pos))
        parts.push_back(part);
    size_t first = 0;
    if (first < parts.size()
        && (SameName(parts[first], "HKEY_CURRENT_USER") || SameName(parts[first], "HKCU")))
        ++first;
    if (first < parts.size() && SameName(parts[first], "Software"))
        ++first;
    size_t n = parts.size() - first;
    // The plug-in's key: the main program's "Settings".
    if (n == 3 && SameName(parts[first], "Halcyra") && SameName(parts[first + 1], "Vek"))
        return {GetConfigRoot() / "MORVANE.ini", parts.back()};
    // The profile of a company key: Software\<company>\<application>\<section>, or without the application.
    if (n >= 2 && (SameName(parts[first], Company()) || SameName(parts[first], "MORVANE")))
        return {GetConfigRoot() / (parts[first].Str() + ".ini"), parts.back()};
    CString section;
    for (size_t i = first; i < parts.size(); ++i)
        section += (i > first ? "\\" : "") + parts[i];
    return {GetConfigRoot() / "registry.ini", section};
}

CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue)
{
    CIniFile ini;
    if (!ini.Load(GetProfileFilePath()))
        return defaultValue;
    return ini.Get(section, entry).value_or(defaultValue);
}

int32_t GetProfileInt(const CString& section, const CString& entry, int32_t defaultValue)
{
    CIniFile ini;
    if (!ini.Load(GetProfileFilePath()))
        return defaultValue;
    std::optional<CString> value = ini.Get(section, entry);
    if (!value)
        return defaultValue;
    return ParseInt(*value).value_or(defaultValue);
}

bool WriteProfileString(const CString& section, const CString& entry, const CString& value, std::string* error)
{
    return ChangeIniFile(
        GetProfileFilePath(), [&](CIniFile& ini) { return SetChanged(ini, section, entry, value); }, error);
}

bool WriteProfileInt(const CString& section, const CString& entry, int32_t value, std::string* error)
{
    return WriteProfileString(section, entry, FormatText("%d", value), error);
}

bool DeleteProfileEntry(const CString& section, const CString& entry, std::string* error)
{
    return ChangeIniFile(
        GetProfileFilePath(),
        [&](CIniFile& ini) {
            if (entry.IsEmpty())
                ini.RemoveSection(section);
            else
                ini.Remove(section, entry);
            return true;
        },
        error);
}

CString GetRegistryString(const CString& keyPath, const CString& entry, const CString& defaultValue)
{
    auto [file, section] = ResolveRegistryKey(keyPath);
    CIniFile ini;
    if (!ini.Load(file))
        return defaultValue;
    return ini.Get(section, entry).value_or(defaultValue);
}

int32_t GetRegistryInt(const CString& keyPath, const CString& entry, int32_t defaultValue)
{
    std::optional<int32_t> v = ParseInt(GetRegistryString(keyPath, entry, "\x01"));
    return v.value_or(defaultValue);
}

bool WriteRegistryString(const CString& keyPath, const CString& entry, const CString& value, std::string* error)
{
    // Not a structured binding: the lambda captures the section, which C++20 allows of a
    // binding but not every compiler yet does.
    const std::pair<std::filesystem::path, CString> key = ResolveRegistryKey(keyPath);
    const CString& section = key.second;
    return ChangeIniFile(key.first, [&](CIniFile& ini) { return SetChanged(ini, section, entry, value); }, error);
}

bool WriteRegistryInt(const CString& keyPath, const CString& entry, int32_t value, std::string* error)
{
    return WriteRegistryString(keyPath, entry, FormatText("%d", value), error);
}
