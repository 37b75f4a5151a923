// The bytes of a model file read from disk in one piece, into memory the kernel may map with huge pages.
#include "model/file/towerfile.h"

#include "platform/archive.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// Offers the 2 MiB pages lying wholly inside the block to the kernel for transparent huge pages
// (advice only; nothing changes where the kernel has none). A file of tens of megabytes then
// takes a few dozen page faults instead of ten thousand.
void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] size_t bytes)
{
#if !defined(__SANITIZE_ADDRESS__)
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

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

} // namespace

std::vector<uint8_t> ReadModelFileBytes(const std::filesystem::path& path)
{
    const auto failed = [&path] {
        return CArchiveException(CArchiveException::openFailed, FormatText("无法打开文件%s", path.string()));
    };
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        throw failed();
    struct stat info {};
    const size_t expected = ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) ? size_t(info.st_size) : 0;

    std::vector<uint8_t> bytes;
    bytes.reserve(expected);
    AdviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(expected);
    ssize_t got = ReadFully(file.Get(), bytes.data(), expected);
    if (got < 0)
        throw failed();
    bytes.resize(size_t(got));
    // A file that grew since fstat, or one whose size is not known beforehand: read on to the
    // end through a small buffer, so that the bytes already read are not moved for nothing.
    if (size_t(got) == expected) {
        std::vector<uint8_t> more(65536);
        for (;;) {
            got = ReadFully(file.Get(), more.data(), more.size());
            if (got < 0)
                throw failed();
            bytes.insert(bytes.end(), more.begin(), more.begin() + got);
            if (size_t(got) < more.size())
                break;
        }
    }
    return bytes;
}
