// Staging NC files beside their targets and committing them with one sync and one folder commit.
#include "output/nc/nc_files.h"

#include "platform/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <set>

namespace {

std::string Reason(const char* what, const std::filesystem::path& path, int err)
{
    return std::string(what) + " " + path.string() + ": " + SystemErrorText(err);
}

// Clears the temporary files that runs killed half way left in the folder: one pass over the
// folder finds the names ".<file>.<pid>.<n>.tmp", and only for those the platform's cleaning of
// that file's temporaries runs (it keeps those of living processes).
void RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    std::set<std::string> targets;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() < 6 || entry[0] != '.' || !entry.ends_with(".tmp"))
            continue;
        const size_t counterDot = entry.rfind('.', entry.size() - 5);
        const size_t pidDot = counterDot == std::string::npos || counterDot == 0 ? std::string::npos
                                                                                  : entry.rfind('.', counterDot - 1);
        if (pidDot != std::string::npos && pidDot > 1)
            targets.insert(entry.substr(1, pidDot - 1));
    }
    for (const std::string& target : targets)
        RemoveStaleTemporaryFiles(folder / target);
}

} // namespace

bool IsSafeNcFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

CNcFileBatch::~CNcFileBatch()
{
    for (const Staged& s : m_staged)
        ::unlink(s.temp.c_str());
}

bool CNcFileBatch::Stage(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    // The temporary names of the platform's atomic writes, so that a run killed half way leaves
    // files that the next write of the same name clears away.
    std::filesystem::path temp;
    const int fd = CreateTemporaryFile(path, temp);
    if (fd < 0) {
        if (error)
            *error = Reason("cannot create", path, errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            if (error)
                *error = Reason("cannot write", path, err);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        if (error)
            *error = Reason("cannot write", path, err);
        return false;
    }
    m_staged.push_back({ temp, path });
    return true;
}

std::vector<std::pair<std::filesystem::path, std::string>> CNcFileBatch::Commit()
{
    std::vector<std::pair<std::filesystem::path, std::string>> failed;
    std::set<std::filesystem::path> folders;
    for (const Staged& s : m_staged)
        folders.insert(s.temp.parent_path());
    // The data of every staged file on disk before any of them replaces its target: one sync of
    // each file system the folders are on (usually one folder, one sync).
    std::set<dev_t> synced;
    for (const std::filesystem::path& folder : folders) {
        const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info {};
        int err = 0;
        if (dfd < 0)
            err = errno;
        else if (::fstat(dfd, &info) == 0 && !synced.insert(info.st_dev).second)
            err = 0; // this file system is flushed already
        else if ((m_sync ? m_sync(dfd) : ::syncfs(dfd)) != 0)
            err = errno != 0 ? errno : EIO;
        if (dfd >= 0)
            ::close(dfd);
        if (err != 0) {
            // Not one file of the batch replaces its target.
            for (const Staged& s : m_staged) {
                ::unlink(s.temp.c_str());
                failed.emplace_back(s.target, Reason("cannot flush", s.target, err));
            }
            m_staged.clear();
            return failed;
        }
    }
    for (const Staged& s : m_staged) {
        if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
            failed.emplace_back(s.target, Reason("cannot replace", s.target, errno));
            ::unlink(s.temp.c_str());
        }
    }
    m_staged.clear();
    // One commit of each folder makes the renames durable together.
    for (const std::filesystem::path& folder : folders) {
        RemoveStaleTemporaries(folder);
        const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return failed;
}
