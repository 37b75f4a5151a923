// Starts the real vekcollabd on a temporary root and logs clients in to it.
#pragma once

#include "collab/client.h"
#include "collab/pipe.h"
#include "model/document/vekdoc.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace collabtest {

class ServerProcess {
public:
    ~ServerProcess() { Kill(SIGTERM); }

    // Starts the server and waits (bounded) until its socket answers. port: as --port.
    bool Start(const std::filesystem::path& root, std::vector<std::string> extra = {})
    {
        m_root = root;
        std::vector<std::string> args = {VEKCOLLABD_PATH, "--root", root.string(), "--port", "0", "--timeout", "3000"};
        args.insert(args.end(), extra.begin(), extra.end());
        m_pid = ::fork();
        if (m_pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream port(root / "pipes" / "vekcollabd.port");
            struct stat st{};
            if (port && (port >> m_port) && ::stat(DefaultCollabSocketPath(root).c_str(), &st) == 0)
                return true;
        }
        return false;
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
    int Port() const { return m_port; }

    CollabTransport Transport(int timeoutMs = 3000) const
    {
        CollabTransport t;
        t.socketPath = DefaultCollabSocketPath(m_root);
        t.port = uint16_t(m_port);
        t.timeoutMs = timeoutMs;
        return t;
    }

private:
    std::filesystem::path m_root;
    pid_t m_pid = -1;
    int m_port = -1;
};

// Waits (bounded) until the condition holds.
template <class F>
bool WaitFor(F condition, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

} // namespace collabtest
