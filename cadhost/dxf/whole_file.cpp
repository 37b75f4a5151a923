// Drawing files written whole, with the cause of a failure in words.
#include "cadhost/dxf/whole_file.h"

#include "platform/temporary_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cad::dxf {

// Holds a drawing in memory and then puts it on disk in a single replacing step. A writer fills
// the memory file by its /proc name, which works only while the object lives and keeps the
// descriptor open. WriteWholeFile reads that descriptor, fills and flushes a temporary file and
// renames it over the target. Error numbers pass through WriteFailureCause to become a message
// naming the folder.
MemoryFile::MemoryFile()
{
    m_fd = ::memfd_create("drawing", MFD_CLOEXEC);
    if (m_fd < 0)
        m_error = std::strerror(errno);
    else
        m_name = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string WriteFailureCause(int err, const std::filesystem::path& folder)
{
    // A bare file name has no parent path, so the message speaks of the current folder.
    const std::string where = folder.empty() ? std::string("the current folder") : "the folder " + folder.string();
    switch (err) {
    case ENOSPC: return "the disk is full (no space left for the file in " + where + ")";
    case EDQUOT: return "the disk quota is used up (no space left for the file in " + where + ")";
    case EACCES:
    case EPERM: return where + " is read-only (no permission to write in it)";
    case EROFS: return where + " is on a disk mounted read-only";
    case ENOENT: return where + " does not exist";
    case ENOTDIR: return "a file stands in the path of " + where;
    case EEXIST: return "a file of that name stands there";
    case EISDIR: return "a folder of that name stands there";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "the disk gave an input/output error";
    default: return std::strerror(err);
    }
}

bool WriteWholeFile(const MemoryFile& bytes, const std::filesystem::path& path, std::string* error)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path();
    auto fail = [&](int err) {
        if (error)
            *error = "cannot write " + path.string() + ": " + WriteFailureCause(err, folder);
        return false;
    };
    // Writes of this file that were killed before their rename left their temporary files.
    RemoveStaleTemporaryFiles(path);
    std::filesystem::path temporary;
    const int out = CreateTemporaryFile(path, temporary);
    if (out < 0)
        return fail(errno);
    // The error number is passed by value, so close and unlink cannot overwrite the cause.
    auto drop = [&](int err) {
        ::close(out);
        ::unlink(temporary.c_str());
        return fail(err);
    };
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        // Reading by explicit offset starts at byte 0 wherever the descriptor's own position
        // stands.
        const ssize_t got = ::pread(bytes.Descriptor(), buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return drop(errno);
        if (got == 0)
            break;
        at += got;
        // A write may take less than asked: of 65536 bytes 40000 may go first, then the other
        // 25536.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return drop(errno);
            done += put;
        }
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(out, old.st_mode & 07777) != 0)
        return drop(errno);
    // Flushed before the rename, or a crash could leave the target's name on incomplete data.
    if (::fsync(out) != 0)
        return drop(errno);
    // The descriptor must not be closed a second time, so this failure does not go through drop.
    if (::close(out) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return fail(err);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return fail(err);
    }
    // The rename itself made durable.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble with the folder is not reported as a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace cad::dxf
