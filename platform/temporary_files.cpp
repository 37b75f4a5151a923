// Temporary files of atomic writes: clearing those that writes of ended processes left.
#include "platform/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace {

// The process id of a temporary file name ".<name>.<pid>.<n>.tmp" of the target name; 0 when
// the name is not one of them.
pid_t TemporaryFileOwner(const std::string& entry, const std::string& target)
{
    const std::string head = "." + target + ".";
    const std::string tail = ".tmp";
    if (entry.size() <= head.size() + tail.size() || entry.compare(0, head.size(), head) != 0
        || entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string_view middle(entry.data() + head.size(), entry.size() - head.size() - tail.size());
    const size_t dot = middle.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == middle.size())
        return 0;
    long long pid = 0;
    unsigned long long counter = 0;
    const char* pidEnd = middle.data() + dot;
    if (std::from_chars(middle.data(), pidEnd, pid).ptr != pidEnd || pid <= 0)
        return 0;
    const char* counterEnd = middle.data() + middle.size();
    if (std::from_chars(pidEnd + 1, counterEnd, counter).ptr != counterEnd)
        return 0;
    return pid > 0x7FFFFFFF ? 0 : pid_t(pid);
}

} // namespace

int RemoveStaleTemporaryFiles(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string target = path.filename().string();
    if (target.empty())
        return 0;
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const pid_t owner = TemporaryFileOwner(entry, target);
        // Only files of a process that is gone: a living one (this one included) may still be
        // writing its file, and a pid that was taken again keeps its files until it ends.
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

int CreateTemporaryFile(const std::filesystem::path& path, std::filesystem::path& temp)
{
    static std::atomic<unsigned> s_counter{0};
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string name = ".";
        name += path.filename().string();
        name += '.';
        name += std::to_string(::getpid());
        name += '.';
        name += std::to_string(s_counter++);
        name += ".tmp";
        temp = folder / name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}
