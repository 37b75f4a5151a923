// The collaboration pipes over Unix-domain and TCP sockets.
#include "collab/pipe.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

// Carries pipes with Windows-style names over Unix-domain or TCP stream sockets. CPipe::Open
// parses the name, connects to the local socket or the remote host, sends the pipe's own part
// behind a two-byte length and keeps the connection only if the server answers kPipeAnswerOpen.
// The sockets made here are non-blocking, so connecting, reading and writing all pause in Wait,
// which applies the time limit and watches the cancel descriptor. A transfer that fails may
// already have moved some of its bytes.
std::filesystem::path DefaultCollabSocketPath(const std::filesystem::path& root)
{
    return root / "pipes" / "vekcollabd.sock";
}

CollabTransport CollabTransportFromSettings()
{
    CollabTransport t;
    t.socketPath = DefaultCollabSocketPath(GetConfigRoot());
    int32_t port = GetProfileInt("Settings", "CollabPort", t.port);
    // The range is tested on the 32-bit value, before narrowing: 65536 would become port 0 as
    // uint16_t. A value out of range leaves the default in place.
    if (port > 0 && port < 65536)
        t.port = uint16_t(port);
    int32_t timeout = GetProfileInt("Settings", "CollabTimeout", t.timeoutMs);
    if (timeout > 0)
        t.timeoutMs = timeout;
    return t;
}

CString FormatCorePipeName(bool localServer, const CString& server)
{
    return localServer ? CString("\\\\.\\Pipe\\Vek\\CorePipe") : FormatText("\\\\%s\\Pipe\\Vek\\CorePipe", server);
}

// The user name becomes part of the pipe's own part, which Open later sends to the server; the
// server name matters only for a remote pipe.
CString FormatListenPipeName(bool localServer, const CString& server, const CString& user)
{
    return localServer ? FormatText("\\\\.\\Pipe\\Vek\\%s_ListenPipe", user)
                       : FormatText("\\\\%s\\Pipe\\Vek\\%s_ListenPipe", server, user);
}

CString FormatSendPipeName(bool localServer, const CString& server, const CString& user)
{
    return localServer ? FormatText("\\\\.\\Pipe\\Vek\\%s_SendPipe", user)
                       : FormatText("\\\\%s\\Pipe\\Vek\\%s_SendPipe", server, user);
}

bool ParsePipeName(const std::string& name, PipeAddress& address)
{
    if (name.size() >= kPipeNameRoom || name.compare(0, 2, "\\\\") != 0)
        return false;
    // In "\\NAME\Pipe\Vek\CorePipe" the search from index 2 stops at 6, so the host is "NAME" and
    // the pipe's part starts at 12, as "Vek\CorePipe". A stop at 2 means an empty host.
    size_t hostEnd = name.find('\\', 2);
    if (hostEnd == std::string::npos || hostEnd == 2)
        return false;
    static const std::string kPipe = "\\Pipe\\";
    if (name.compare(hostEnd, kPipe.size(), kPipe) != 0)
        return false;
    address.host = name.substr(2, hostEnd - 2);
    address.local = address.host == ".";
    address.pipe = name.substr(hostEnd + kPipe.size());
    return !address.pipe.empty();
}

CPipe::CPipe(CPipe&& other) noexcept
    : m_fd(other.m_fd), m_timeoutMs(other.m_timeoutMs), m_answer(other.m_answer), m_cancelFd(other.m_cancelFd)
{
    // Only one of the two objects may close the descriptor. The cancel descriptor is merely
    // borrowed: both keep its number and Close never touches it.
    other.m_fd = -1;
}

CPipe& CPipe::operator=(CPipe&& other) noexcept
{
    // Without this test a move onto itself would close the connection it is meant to keep.
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_timeoutMs = other.m_timeoutMs;
        m_answer = other.m_answer;
        m_cancelFd = other.m_cancelFd;
        other.m_fd = -1;
    }
    return *this;
}

void CPipe::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// m_fd keeps its value, so the descriptor number cannot be given to another file while a different
// thread still waits on it.
void CPipe::Shutdown()
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

namespace {

// Waits for the events on fd within the time limit (-1 none): 1 when they came, 0 when the time
// ran out, -1 on an error or when the cancel descriptor became readable first.
int Wait(int fd, short events, int cancelFd, int timeoutMs)
{
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
        int ready = ::poll(p, cancelFd >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // A cancel wins even when fd is ready in the same poll. A hang-up or error on fd counts as
        // ready, and the caller's next socket call then reports it.
        if (ready < 0 || (cancelFd >= 0 && p[1].revents != 0))
            return -1;
        return ready == 0 ? 0 : 1;
    }
}

// Connects without blocking longer than the time limit; the socket stays non-blocking.
bool ConnectWithin(int fd, const sockaddr* addr, socklen_t len, int timeoutMs, int cancelFd)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::connect(fd, addr, len) == 0)
            return true;
        // A local server whose queue of new connections is full: the socket is not connecting,
        // so it asks again shortly, within the time limit.
        if (errno == EAGAIN && addr->sa_family == AF_UNIX && std::chrono::steady_clock::now() < deadline) {
            // poll skips a negative descriptor, so this is a pause of 5 ms that a cancel can cut
            // short.
            if (Wait(-1, 0, cancelFd, 5) < 0)
                return false;
            continue;
        }
        // EINPROGRESS is the normal result of a non-blocking connect that needs time; other errors
        // are final.
        if (errno != EINPROGRESS)
            return false;
        break;
    }
    if (Wait(fd, POLLOUT, cancelFd, timeoutMs) != 1)
        return false;
    // A socket also becomes writable when its connect fails, so only SO_ERROR tells success from
    // failure.
    int error = 0;
    socklen_t n = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) == 0 && error == 0;
}

int ConnectLocal(const std::filesystem::path& path, int timeoutMs, int cancelFd)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string p = path.string();
    // A path exactly as long as the array is refused too, since the copy below includes the
    // terminating zero.
    if (p.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (!ConnectWithin(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr, timeoutMs, cancelFd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs, int cancelFd)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries the host's addresses in the order they were returned until one connects, each with the
    // full time limit.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        if (!ConnectWithin(fd, a->ai_addr, a->ai_addrlen, timeoutMs, cancelFd)) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0) {
        // Small messages then leave at once instead of waiting to be gathered. The result is
        // ignored because the connection works without the option.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

} // namespace

PipeOpen CPipe::Open(const CString& name, const CollabTransport& transport)
{
    Close();
    // Reset before anything can fail, so that LastAnswer never reports the answer to an earlier
    // Open.
    m_answer = kPipeAnswerNone;
    m_timeoutMs = transport.timeoutMs;
    m_cancelFd = transport.cancelFd;
    PipeAddress address;
    if (!ParsePipeName(name.Str(), address))
        return PipeOpen::NoServer;
    int fd = address.local ? ConnectLocal(transport.socketPath, transport.timeoutMs, m_cancelFd)
                           : ConnectTcp(address.host, transport.port, transport.timeoutMs, m_cancelFd);
    if (fd < 0)
        return PipeOpen::NoServer;
    m_fd = fd;
    // The pipe's part goes out in code page 936, as the user name of the login did.
    auto cp936 = TryUtf8ToCp936(address.pipe);
    // A name that cannot be converted goes out with its bytes unchanged.
    std::string pipeName = cp936 ? *cp936 : address.pipe;
    std::string hello;
    // The length goes low byte first and counts the converted bytes: "Vek\CorePipe" has 12, sent
    // as 0x0C 0x00.
    hello.push_back(char(pipeName.size() & 0xFF));
    hello.push_back(char(pipeName.size() >> 8));
    hello += pipeName;
    uint8_t answer = kPipeAnswerNone;
    if (WriteFull(hello) && ReadFull(&answer, 1))
        m_answer = answer;
    // A lost connection or a missing answer also ends as Refused; m_answer survives Close, so the
    // caller can still tell a busy server apart.
    if (m_answer != kPipeAnswerOpen) {
        Close();
        return PipeOpen::Refused;
    }
    return PipeOpen::Opened;
}

bool CPipe::ReadSome(char* destination, size_t n, int timeoutMs, size_t* got)
{
    for (;;) {
        if (m_fd < 0)
            return false;
        if (Wait(m_fd, POLLIN, m_cancelFd, timeoutMs) != 1)
            return false; // time limit without a byte, an error or a cancel
        ssize_t r = ::recv(m_fd, destination, n, MSG_NOSIGNAL);
        // Readiness can vanish between poll and recv, so these errors lead back to waiting.
        if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (r <= 0)
            return false; // the peer hung up
        *got = size_t(r);
        return true;
    }
}

// The limit starts anew with each piece that arrives: at 30 seconds, two pieces 20 seconds apart
// still succeed.
bool CPipe::ReadFullWithin(void* destination, size_t n, int timeoutMs)
{
    auto* p = static_cast<char*>(destination);
    while (n > 0) {
        size_t got = 0;
        if (!ReadSome(p, n, timeoutMs, &got))
            return false;
        p += got;
        n -= got;
    }
    return true;
}

bool CPipe::ReadFull(void* destination, size_t n) { return ReadFullWithin(destination, n, m_timeoutMs); }

bool CPipe::ReadFullBefore(void* destination, size_t n, std::chrono::steady_clock::time_point deadline)
{
    auto* p = static_cast<char*>(destination);
    while (n > 0) {
        // Recomputed for each piece, so a slow peer cannot stretch the total: of 2000 ms, a first
        // piece after 1500 leaves 500. Less than a full millisecond counts as expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        size_t got = 0;
        if (!ReadSome(p, n, int(left.count()), &got))
            return false;
        p += got;
        n -= got;
    }
    return true;
}

// poll takes -1 as no limit; a cancel, a hang-up or Shutdown still ends the wait.
bool CPipe::ReadFullUnlimited(void* destination, size_t n) { return ReadFullWithin(destination, n, -1); }

bool CPipe::WriteFull(const void* source, size_t n)
{
    auto* p = static_cast<const char*>(source);
    while (n > 0) {
        if (m_fd < 0)
            return false;
        if (Wait(m_fd, POLLOUT, m_cancelFd, m_timeoutMs) != 1)
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which by default ends the process. send may take fewer than n bytes; the loop sends the
        // rest.
        ssize_t put = ::send(m_fd, p, n, MSG_NOSIGNAL);
        if (put < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}
