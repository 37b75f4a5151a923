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

// Anything that is not a regular file (a device, a FIFO) is refused as a file that cannot be
// opened, and no more than the size the file has when it is opened is read.
std::vector<uint8_t> ReadModelFileBytes(const std::filesystem::path& path)
{
    const auto failed = [&path] {
        return CArchiveException(CArchiveException::openFailed, FormatText("无法打开文件%s", path.string()));
    };
    // Without blocking: a FIFO would wait here for a writer. Only a regular file is a model file
    // (a device or a FIFO never ends), and no more than its size is read.
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        throw failed();
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        throw failed();
    const size_t expected = size_t(info.st_size);

    std::vector<uint8_t> bytes;
    bytes.reserve(expected);
    AdviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(expected);
    const ssize_t got = ReadFully(file.Get(), bytes.data(), expected);
    if (got < 0)
        throw failed();
    // A file that shrank since fstat gives what it holds; one that grew, its first bytes.
    bytes.resize(size_t(got));
    return bytes;
}
