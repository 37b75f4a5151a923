// Starts the real vekcollabd on a temporary root and logs clients in to it.
#pragma once

#include "collab/client.h"
#include "collab/pipe.h"
#include "model/document/vekdoc.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace collabtest {

class ServerProcess {
public:
    ~ServerProcess() { Kill(SIGTERM); }

    // Starts the server with the extra options and waits until it says it listens (its line on
    // standard output comes after its listeners are open); false when it ends instead.
    bool Start(const std::filesystem::path& root, std::vector<std::string> extra = {})
    {
        m_root = root;
        m_port = -1;
        std::vector<std::string> args = {VEKCOLLABD_PATH, "--root", root.string(), "--timeout", "30000"};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::dup2(out[1], 1);
            if (!errorLog.empty()) {
                int err = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                ::dup2(err, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line.push_back(c);
        ::close(out[0]);
        if (line.rfind("vekcollabd: listening", 0) != 0)
            return false;
        size_t at = line.find("TCP port ");
        if (at != std::string::npos)
            m_port = std::atoi(line.c_str() + at + 9);
        return true;
    }
    pid_t Pid() const { return m_pid; }
    // Stops the server and returns once it has stopped: a signal sent is not yet a server that
    // no longer answers, and a busy machine may let it answer one more request in between.
    bool Pause()
    {
        if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0)
            return false;
        int status = 0;
        return ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
    }
    bool Resume()
    {
        if (m_pid <= 0 || ::kill(m_pid, SIGCONT) != 0)
            return false;
        int status = 0;
        return ::waitpid(m_pid, &status, WCONTINUED) == m_pid && WIFCONTINUED(status);
    }
    void Kill(int sig)
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, sig);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        std::error_code ec;
        std::filesystem::remove(m_root / "pipes" / "vekcollabd.port", ec);
    }
    // The TCP port, -1 when the server has none.
    int Port() const { return m_port; }
    // Where the next Start sends the server's standard error (empty: the test's own).
    std::filesystem::path errorLog;

    CollabTransport Transport(int timeoutMs = 30000) const
    {
        CollabTransport t;
        t.socketPath = DefaultCollabSocketPath(m_root);
        t.port = m_port > 0 ? uint16_t(m_port) : 0;
        t.timeoutMs = timeoutMs;
        return t;
    }

private:
    std::filesystem::path m_root;
    pid_t m_pid = -1;
    int m_port = -1;
};

// The TCP ports a process listens on, each with the connections waiting in its accept queue, from
// the process's socket descriptors and the kernel's tables.
inline std::map<int, int> TcpListeners(pid_t pid)
{
    std::set<std::string> inodes;
    std::error_code ec;
    std::filesystem::path proc = "/proc/" + std::to_string(pid);
    for (const auto& entry : std::filesystem::directory_iterator(proc / "fd", ec)) {
        std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    std::map<int, int> listeners;
    for (const char* table : {"net/tcp", "net/tcp6"}) {
        std::ifstream in(proc / table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (state == "0A" && inodes.count(inode))
                listeners[std::stoi(local.substr(local.find(':') + 1), nullptr, 16)] =
                    std::stoi(queues.substr(queues.find(':') + 1), nullptr, 16);
        }
    }
    return listeners;
}

inline std::set<int> TcpListenPorts(pid_t pid)
{
    std::set<int> ports;
    for (const auto& [port, waiting] : TcpListeners(pid))
        ports.insert(port);
    return ports;
}

// A connection to the local socket that says nothing.
inline int ConnectSilently(const std::filesystem::path& socket)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socket.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits until the condition holds, however long the server takes: what the condition looks for
// comes from another process or thread and has no notice to wait on. There is no deadline; a
// condition that never holds leaves the test to its time limit, which names it. The pause
// between two looks only leaves the processor to the server and decides nothing.
template <class F>
bool WaitFor(F condition)
{
    while (!condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

} // namespace collabtest
