// The bytes of a model file read from disk in one piece, into memory the kernel may map with huge pages.
#include "model/file/towerfile.h"

#include "model/base/version.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/huge_pages.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>

namespace {

class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to n bytes; the count read (less only at the end of the file), or -1.
ssize_t ReadFully(int fd, uint8_t* into, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd, into + done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

// "无法打开文件<path>" with the reason; notRegular: the path names something other than a file.
CArchiveException OpenFailed(const std::filesystem::path& path, int error, bool notRegular)
{
    const std::string reason = notRegular && error != EISDIR ? std::string("这不是一个普通文件") : SystemErrorText(error);
    return CArchiveException(CArchiveException::openFailed, FormatText("无法打开文件%s:%s", path.string(), reason));
}

} // namespace

void CheckModelFileHead(std::span<const uint8_t> head, const char* productTitle, const char* fileVersion)
{
    // Two length-prefixed texts: a one-byte length each for any title or version a file holds.
    std::string title, version;
    try {
        CArchive ar(head.first(std::min(head.size(), kModelFileHeadSize)));
        title = ar.ReadRawString();
        if (title != Utf8ToCp936(productTitle))
            throw CString("非预期的文件格式，文件打开失败!");
        version = ar.ReadRawString();
    } catch (const CArchiveException&) {
        return; // too short for the head: the whole read says what is wrong
    }
    if (CompareVersion(version.c_str(), fileVersion) == 1)
        throw CString("此文件版本号太高,不能读取此文件");
}

void CheckModelFileHead(const std::filesystem::path& path, const char* productTitle, const char* fileVersion)
{
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0)
        throw OpenFailed(path, errno, false);
    if (!S_ISREG(info.st_mode))
        throw OpenFailed(path, S_ISDIR(info.st_mode) ? EISDIR : 0, true);
    std::vector<uint8_t> head(kModelFileHeadSize);
    const ssize_t got = ReadFully(file.Get(), head.data(), head.size());
    if (got < 0)
        throw OpenFailed(path, errno, false);
    head.resize(size_t(got));
    CheckModelFileHead(std::span<const uint8_t>(head), productTitle, fileVersion);
}

// Anything that is not a regular file (a device, a FIFO) is refused as a file that cannot be
// opened, and no more than the size the file has when it is opened is read.
std::vector<uint8_t> ReadModelFileBytes(const std::filesystem::path& path)
{
    // Without blocking: a FIFO would wait here for a writer. Only a regular file is a model file
    // (a device or a FIFO never ends), and no more than its size is read.
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        throw OpenFailed(path, errno, false);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        throw OpenFailed(path, errno, false);
    if (!S_ISREG(info.st_mode) || info.st_size < 0)
        throw OpenFailed(path, S_ISDIR(info.st_mode) ? EISDIR : 0, true);
    const size_t expected = size_t(info.st_size);

    std::vector<uint8_t> bytes;
    bytes.reserve(expected);
    AdviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(expected);
    const ssize_t got = ReadFully(file.Get(), bytes.data(), expected);
    if (got < 0)
        throw OpenFailed(path, errno, false);
    // A file that shrank since fstat gives what it holds; one that grew, its first bytes.
    bytes.resize(size_t(got));
    return bytes;
}
