// INI files: parsing with escapes, atomic saving under a lock, and the profile's key paths.
#include "platform/settings.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace {

std::mutex g_writeMutex;

CString& Company()
{
    static CString company("MORVANE");
    return company;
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

// What a file was when it was read: a file replaced, grown or touched since is read again.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0; // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return { true, info.st_dev, info.st_ino, info.st_size,
        int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
}

// The INI files read, each parsed once and read again only when it changed on disk: the start reads
// and writes the profile a few dozen times, and a profile of many entries parsed each time made the
// start take minutes.
struct CachedFile {
    FileStamp stamp;
    CIniFile ini;
};
std::mutex g_cacheMutex;
std::map<std::filesystem::path, CachedFile>& Cache()
{
    static std::map<std::filesystem::path, CachedFile> cache;
    return cache;
}
std::function<bool()>& ReadStop()
{
    static std::function<bool()> stop;
    return stop;
}
CString& Problem()
{
    static CString problem;
    return problem;
}

// The file as it is on disk, under g_cacheMutex; null when it exists but cannot be read. A damaged
// file is moved aside as "<name>.bad", with a message for the user, and reads as an empty one.
CIniFile* Current(const std::filesystem::path& path, std::string* error)
{
    CachedFile& cached = Cache()[path];
    FileStamp stamp = StampOf(path);
    if (stamp.exists && stamp == cached.stamp)
        return &cached.ini;
    cached.stamp = {};
    cached.ini = CIniFile();
    if (!stamp.exists)
        return &cached.ini;
    std::string text;
    if (!ReadWholeFile(path, text, error))
        return nullptr;
    if (CIniFile::LooksDamaged(text)) {
        std::filesystem::path kept = path;
        kept += ".bad";
        std::error_code ec;
        std::filesystem::rename(path, kept, ec);
        CString message = FormatText("设置文件 %s 已损坏,其中的设置已改用缺省值。", path.string());
        if (!ec)
            message += FormatText("\n原设置文件已保留为 %s。", kept.string());
        Problem() = Problem().IsEmpty() ? message : Problem() + "\n" + message;
        if (ec)
            return &cached.ini; // left in place; read as empty until it is written anew
        stamp = {};
    } else if (!cached.ini.Parse(text, ReadStop())) {
        // Left part way: unread, read afresh next time.
        cached.ini = CIniFile();
        if (error)
            *error = "the read of " + path.string() + " was left part way";
        return nullptr;
    }
    cached.stamp = stamp;
    return &cached.ini;
}

// The value of an entry of the file, read through the cache.
std::optional<CString> ReadEntry(const std::filesystem::path& path, const CString& section, const CString& entry)
{
    std::lock_guard<std::mutex> guard(g_cacheMutex);
    const CIniFile* ini = Current(path, nullptr);
    return ini ? ini->Get(section, entry) : std::nullopt;
}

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
    std::lock_guard<std::mutex> cacheGuard(g_cacheMutex);
    CIniFile* ini = Current(path, error);
    if (!ini)
        return false;
    // A change that leaves the file as it is writes nothing: every write syncs the disk, and the
    // start-up writes the same entries on every start.
    if (!change(*ini))
        return true;
    if (!ini->Save(path, error)) {
        Cache().erase(path); // what is in memory is not what the file holds
        return false;
    }
    Cache()[path].stamp = StampOf(path);
    return true;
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
    return ReadEntry(GetProfileFilePath(), section, entry).value_or(defaultValue);
}

int32_t GetProfileInt(const CString& section, const CString& entry, int32_t defaultValue)
{
    std::optional<CString> value = ReadEntry(GetProfileFilePath(), section, entry);
    if (!value)
        return defaultValue;
    return ParseInt(*value).value_or(defaultValue);
}

void SetSettingsReadStop(std::function<bool()> stop)
{
    std::lock_guard<std::mutex> guard(g_cacheMutex);
    ReadStop() = std::move(stop);
}

CString TakeSettingsFileProblem()
{
    std::lock_guard<std::mutex> guard(g_cacheMutex);
    CString problem = Problem();
    Problem().Empty();
    return problem;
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

bool ChangeIniFileAtomically(const std::filesystem::path& path, const std::function<bool(CIniFile&)>& change,
                             std::string* error)
{
    return ChangeIniFile(path, change, error);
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
    return ReadEntry(file, section, entry).value_or(defaultValue);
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
