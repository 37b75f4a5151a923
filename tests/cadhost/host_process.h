// The cadhost program run as a person runs it in a terminal: what is typed goes to its input
// through a pipe, its output is read until a text shows that it took the typing, a signal ends it
// and the test waits for its end (never for a time). Several may run on one configuration root.
// A host may start where folders are a full disk or a read-only one: a mount namespace of its own
// (a user namespace, so no privileges are needed where the system allows them).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace cadtest {

// Folders a host sees changed: each of fullDisks a small filesystem filled to the last byte, each
// of readOnly the folder itself mounted read-only. Empty: the host sees the folders as they are.
struct Disks {
    std::vector<std::filesystem::path> fullDisks;
    std::vector<std::filesystem::path> readOnly;
    bool Any() const { return !fullDisks.empty() || !readOnly.empty(); }
};

namespace detail {

// In the child before it runs the host, with nothing but system calls (the test process may have
// threads): a user and mount namespace of its own with the disks made. False when the system
// refuses one of the steps.
inline bool WriteWhole(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

struct PreparedDisks {
    std::string uidMap, gidMap;
    std::vector<std::string> full, fillers, readOnly;
};

inline PreparedDisks Prepare(const Disks& disks)
{
    PreparedDisks p;
    p.uidMap = std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1";
    p.gidMap = std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1";
    for (const auto& folder : disks.fullDisks) {
        p.full.push_back(folder.string());
        p.fillers.push_back((folder / "filler").string());
    }
    for (const auto& folder : disks.readOnly)
        p.readOnly.push_back(folder.string());
    return p;
}

inline bool MakeDisks(const PreparedDisks& p)
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    if (!WriteWhole("/proc/self/setgroups", "deny") || !WriteWhole("/proc/self/uid_map", p.uidMap)
        || !WriteWhole("/proc/self/gid_map", p.gidMap))
        return false;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    static char zeros[4096];
    for (size_t i = 0; i < p.full.size(); ++i) {
        if (::mount("tmpfs", p.full[i].c_str(), "tmpfs", 0, "size=64k") != 0)
            return false;
        const int fd = ::open(p.fillers[i].c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        while (::write(fd, zeros, sizeof zeros) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        if (!full)
            return false;
    }
    for (const std::string& folder : p.readOnly)
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return false;
    return true;
}

} // namespace detail

// Whether this system lets the tests make disks for a host (a user namespace with its own mounts).
inline bool CanMakeDisks()
{
    const detail::PreparedDisks prepared = detail::Prepare({});
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(detail::MakeDisks(prepared) ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class HostProcess {
public:
    HostProcess() = default;
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        CloseInput();
    }

    // Starts CADHOST_PROGRAM with the arguments, its configuration root and temporary folder
    // given, no display (the terminal's command line), and the disks made. False when it could not
    // be started or the disks could not be made (the reason in Output()).
    bool Start(const std::vector<std::string>& arguments, const std::filesystem::path& root,
        const std::filesystem::path& temporary, const Disks& disks = {})
    {
        std::vector<std::string> args { CADHOST_PROGRAM };
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const char* name : { "VEK_HOME=", "TMPDIR=", "DISPLAY=", "WAYLAND_DISPLAY=" })
                replaced = replaced || entry.rfind(name, 0) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        env.push_back("VEK_HOME=" + root.string());
        env.push_back("TMPDIR=" + temporary.string());
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const detail::PreparedDisks prepared = detail::Prepare(disks);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            if (disks.Any() && !detail::MakeDisks(prepared)) {
                static const char refused[] = "the disks could not be made\n";
                (void)!::write(1, refused, sizeof refused - 1);
                ::_exit(125);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        m_output = out[0];
        return m_pid > 0;
    }

    // What the person types (a "\n" ends each line).
    void Type(const std::string& text)
    {
        ASSERT_GE(m_input, 0);
        ASSERT_EQ(::write(m_input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput()
    {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }
    // Reads its output until the text stands in it; false when the host ended first.
    bool WaitFor(const std::string& text)
    {
        while (m_out.find(text) == std::string::npos)
            if (!ReadSome())
                return false;
        return true;
    }
    void Signal(int signal) { ASSERT_EQ(::kill(m_pid, signal), 0); }
    // Waits for its end and reads the rest of its output: its exit code, or 128 + the signal that
    // ended it.
    int Wait()
    {
        while (ReadSome()) {
        }
        int status = 0;
        const pid_t ended = ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        if (m_output >= 0)
            ::close(m_output);
        m_output = -1;
        if (ended < 0)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& Output() const { return m_out; }
    bool Printed(const std::string& text) const { return m_out.find(text) != std::string::npos; }

private:
    bool ReadSome()
    {
        if (m_output < 0)
            return false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_output, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_out.append(buffer, static_cast<size_t>(n));
            return true;
        }
    }

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_out;
};

} // namespace cadtest
