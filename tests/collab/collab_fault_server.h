// A collaboration server that misbehaves on purpose: it logs everybody in as user 2 and hands
// every listen-pipe request to the test's script.
#pragma once

#include "collab/pipe.h"
#include "collab/protocol.h"
#include "collab_bytes.h"
#include "model/document/vekdoc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace collabtest {

// A server on the local socket that logs everybody in as user 2 and hands every listen-pipe
// request to a script; the send pipe gets what `notices` holds once it is opened.
class FaultServer {
public:
    using Script = std::function<void(CPipe& pipe, const PipeMsgHeader& header)>;

    FaultServer(const std::filesystem::path& socket, bool refuse = false) : m_refuse(refuse)
    {
        std::filesystem::create_directories(socket.parent_path());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socket.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 8);
        m_thread = std::thread([this] { Accept(); });
    }
    // Wakes the accept and every handler still waiting for its client, and joins them.
    ~FaultServer()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        {
            std::lock_guard<std::mutex> lock(m_openMutex);
            for (CPipe* pipe : m_open)
                pipe->Shutdown();
        }
        for (std::thread& t : m_handlers)
            t.join();
        ::close(m_fd);
    }
    Script script;
    std::string notices;
    std::mutex mutex;
    std::string received; // every byte the listen pipe got, headers and payloads

    // For a script that never answers: returns once the client has given up the pipe (closed it
    // after its own time limit) or the server stops.
    static void WaitForHangUp(CPipe& pipe)
    {
        char byte;
        while (pipe.ReadFullUnlimited(&byte, 1)) {
        }
    }

private:
    void Accept()
    {
        for (;;) {
            int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (m_stop) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            m_handlers.emplace_back([this, fd] { Handle(fd); });
        }
    }
    // Every wait is for the client, without a time limit: a busy machine may take its time
    // between two requests.
    void Handle(int fd)
    {
        CPipe pipe(fd, -1);
        {
            std::lock_guard<std::mutex> lock(m_openMutex);
            if (m_stop)
                return;
            m_open.insert(&pipe);
        }
        Serve(pipe);
        std::lock_guard<std::mutex> lock(m_openMutex);
        m_open.erase(&pipe);
    }
    void Serve(CPipe& pipe)
    {
        uint8_t len[2];
        if (!pipe.ReadFull(len, 2))
            return;
        std::string name(size_t(len[0] | len[1] << 8), '\0');
        if (!pipe.ReadFull(name.data(), name.size()))
            return;
        uint8_t answer = m_refuse ? 0 : 1;
        pipe.WriteFull(&answer, 1);
        if (m_refuse)
            return;
        if (name == "Vek\\CorePipe") {
            uint8_t head[9];
            if (!pipe.ReadFull(head, 9))
                return;
            PipeMsgHeader h = DecodeHeader(head);
            std::string payload(size_t(std::max(0, h.length)), '\0');
            pipe.ReadFull(payload.data(), payload.size());
            if (h.code == PIPE_REQ_LOGIN)
                pipe.WriteFull(Le32(2));
            else if (h.code == PIPE_REQ_VERSION)
                pipe.WriteFull(EncodeVersionReply(CVekDoc::kProductVersion));
        } else if (name.find("_SendPipe") != std::string::npos) {
            pipe.WriteFull(notices);
            WaitForHangUp(pipe); // kept open until the client goes
        } else {
            for (;;) {
                uint8_t head[9];
                if (!pipe.ReadFull(head, 9))
                    return;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    received.append(reinterpret_cast<char*>(head), 9);
                }
                if (script)
                    script(pipe, DecodeHeader(head));
                if (m_stop)
                    return;
            }
        }
    }
    int m_fd = -1;
    bool m_refuse;
    std::atomic<bool> m_stop{false};
    std::mutex m_openMutex;
    std::set<CPipe*> m_open; // the handlers' pipes, shut down when the server stops
    std::thread m_thread;
    std::vector<std::thread> m_handlers;
};

} // namespace collabtest
