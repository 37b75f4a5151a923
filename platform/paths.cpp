// Configuration root from the environment, program folder from /proc/self/exe, path text helpers.
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Finds the program's folders from the environment, the password database and /proc, and joins or
// cuts path texts. The system folder and the configuration files are derived from the root
// computed here, and nothing is cached. Failure is handled differently from function to function:
// GetConfigFolder throws, GetConfigFilePath ignores a root it cannot create, and the home and
// private temporary folders come back empty.
std::filesystem::path GetConfigRoot()
{
    if (const char* home = std::getenv("VEK_HOME"); home && *home)
        return std::filesystem::path(home);
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "vek";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "vek";
    return std::filesystem::temp_directory_path() / "vek";
}

std::filesystem::path GetUserHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    // The record belongs to the C library and may be overwritten by a later lookup, so the folder
    // is copied into a path at once.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return std::filesystem::path(user->pw_dir);
    return {};
}

std::filesystem::path GetPrivateTemporaryFolder(std::string* error)
{
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    const std::filesystem::path folder = temp / ("vek-" + std::to_string(::geteuid()));
    auto fail = [&](const std::string& why) {
        if (error)
            *error = folder.string() + ": " + why;
        return std::filesystem::path();
    };
    // An existing entry is accepted for now; the checks below decide whether it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(std::strerror(errno));
    // Made by this user alone, not a link to somewhere else: the temporary folder is everybody's.
    struct stat info {};
    // Unlike stat, lstat does not follow a symbolic link, so a link fails the folder test even
    // when it leads to a folder.
    if (::lstat(folder.c_str(), &info) != 0)
        return fail(std::strerror(errno));
    // The mask 077 covers the rights of group and others: mode 0750 leaves 050 and is refused,
    // 0700 leaves 0.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return fail("not a folder of this user's alone");
    return folder;
}

std::filesystem::path GetConfigFolder(const char* name)
{
    std::filesystem::path folder = GetConfigRoot() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path GetSystemFolder() { return GetConfigFolder("system"); }

std::filesystem::path GetConfigFilePath(const char* name)
{
    std::filesystem::path root = GetConfigRoot();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    return root / name;
}

std::filesystem::path GetProgramFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc entry the current directory stands in for the program folder.
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

CString GetProgramFolderText()
{
    std::string folder = GetProgramFolder().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return CString(std::move(folder));
}

CString JoinPath(const CString& folder, const CString& name)
{
    if (folder.IsEmpty())
        return name;
    CString tail = name;
    // Slashes go from the front of the name and one is added to the folder only if it lacks it:
    // "a/" and "/b" give "a/b".
    tail.TrimLeft('/');
    CString head = folder;
    if (head.GetAt(head.GetLength() - 1) != '/')
        head += '/';
    return head + tail;
}

CString ToSlashes(const CString& path)
{
    CString out = path;
    out.Replace('\\', '/');
    return out;
}

CString FolderOf(const CString& path)
{
    int slash = path.ReverseFind('/');
    // The slash itself is included: for "a/b.txt" it is at 1, and the first two characters give
    // "a/".
    return slash < 0 ? CString() : path.Left(slash + 1);
}

std::filesystem::path ToPath(const CString& path) { return std::filesystem::path(path.Str()); }

CString FromPath(const std::filesystem::path& path) { return CString(path.string()); }
