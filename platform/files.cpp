// Whole-file reading and atomic writing (temporary file, fsync, rename).
#include "platform/files.h"

#include "platform/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads files whole through ReadAll and writes them through a temporary file that takes the
// target's place only once its bytes are on disk. The public overloads differ just in the
// container they fill or take. Failures run through SetError, which adds the path and the text
// from SystemErrorText to the message. Since cleanup calls can change errno, the failure paths of
// the writer save it before they close or unlink.
void SetError(std::string* error, const std::string& what, const std::filesystem::path& path, int err)
{
    if (error)
        *error = what + " " + path.string() + ": " + SystemErrorText(err);
}

bool ReadAll(const std::filesystem::path& path, std::string& out, std::string* error)
{
    // Without blocking, so that a FIFO does not wait for a writer; only a regular file is read
    // (a device or a FIFO may never end), and no more than its size when it is opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, "无法打开", path, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int err = errno;
        ::close(fd);
        if (error)
            *error = "不是普通文件: " + path.string() + (err != 0 ? ": " + SystemErrorText(err) : std::string());
        return false;
    }
    // The size is taken once: a file that grows meanwhile is read up to this size, one that
    // shrinks ends the loop with a zero read and is cut to the bytes received.
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "无法读取", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    // Assigned only after a full read, so a failure leaves the caller's string as it was.
    out = std::move(bytes);
    return true;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    // A bare file name has an empty parent path, which open would refuse, so the current directory
    // is named for the final fsync.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Writes of this file that were killed before their rename left their temporary files.
    RemoveStaleTemporaryFiles(path);
    // A fresh name beside the target.
    std::filesystem::path temp;
    const int fd = CreateTemporaryFile(path, temp);
    if (fd < 0) {
        SetError(error, "无法建立临时文件以写入", path, errno);
        return false;
    }
    const std::string pattern = temp.string();
    // Serves the steps between creating and closing the temporary file, while fd is still open.
    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        SetError(error, what, path, err);
        return false;
    };
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("无法写入");
        }
        p += n;
        // A write may take fewer bytes than asked for: with 100 left and 60 written, the next turn
        // writes the remaining 40.
        left -= static_cast<size_t>(n);
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    // The mask keeps the permission bits and drops the file type. For a new target stat fails, and
    // the temporary file's own mode stays.
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail("无法设置权限");
    // Must come before the rename; otherwise a crash could leave the new name on disk without its
    // contents.
    if (::fsync(fd) != 0)
        return fail("无法写到磁盘");
    // A failed close can still report a write error, so the rename waits for it. The fail helper
    // is not used here because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        SetError(error, "无法写完", path, err);
        return false;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        SetError(error, "无法替换", path, err);
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced by now, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* error)
{
    return ReadAll(path, bytes, error);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string* error)
{
    std::string text;
    // Reading goes through a local string, so the caller's vector is changed only on success.
    if (!ReadAll(path, text, error))
        return false;
    bytes.assign(text.begin(), text.end());
    return true;
}

std::string SystemErrorText(int err)
{
    switch (err) {
    case ENOSPC:
        return "磁盘空间不足";
    case EDQUOT:
        return "超出磁盘配额";
    case EACCES:
    case EPERM:
        return "没有访问权限";
    case EROFS:
        return "文件系统是只读的";
    case ENOENT:
        return "文件或文件夹不存在";
    case ENOTDIR:
        return "路径中有一项不是文件夹";
    case EISDIR:
        return "这是一个文件夹";
    case EEXIST:
        return "文件已存在";
    case EFBIG:
        return "文件太大";
    case ENAMETOOLONG:
        return "文件名太长";
    case EIO:
        return "输入输出错误";
    case EBUSY:
    case ETXTBSY:
        return "文件正被使用";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    case ENOMEM:
        return "内存不足";
    case ELOOP:
        return "符号链接层次太多";
    case EXDEV:
        return "不能跨文件系统移动";
    default:
        return std::strerror(err);
    }
}

std::string SystemErrorText(const std::error_code& ec)
{
    // Values of these two categories are errno numbers on POSIX systems; other categories number
    // their errors differently and must describe them themselves.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return SystemErrorText(ec.value());
    return ec.message();
}
