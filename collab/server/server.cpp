// CCollabServer: the private pipe folder, the listeners, peer checks and the connections.
#include "collab/server/server.h"

#include "collab/model_image.h"
#include "model/tower/tower.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

CCollabServer::CCollabServer(ServerOptions options) : m_opt(std::move(options)), m_streams(m_opt.streamMemory) {}

CCollabServer::~CCollabServer()
{
    for (int fd : {m_unixFd, m_tcpFd, m_wake[0], m_wake[1], m_lockFd})
        if (fd >= 0)
            ::close(fd);
    // Connections still being served hold the server: wait for them, within a bound.
    std::unique_lock<std::mutex> lock(m_connMutex);
    m_connDone.wait_for(lock, std::chrono::seconds(10), [&] { return m_threads.load() == 0; });
}

bool CCollabServer::MakePrivateFolder(const std::filesystem::path& folder, std::string* error)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "not a folder: " + folder.string();
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *error = "the folder belongs to another user: " + folder.string();
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        *error = "the folder cannot be made private: " + folder.string();
        return false;
    }
    return true;
}

bool CCollabServer::LockRoot(std::string* error)
{
    std::filesystem::path path = m_opt.root / "vekcollabd.lock";
    m_lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        std::string holder;
        char pid[32] = {};
        if (::pread(m_lockFd, pid, sizeof pid - 1, 0) > 0)
            holder = " (pid " + std::string(pid, std::strcspn(pid, "\n")) + ")";
        *error = "another vekcollabd" + holder + " serves " + m_opt.root.string() + "; not started";
        ::close(m_lockFd);
        m_lockFd = -1;
        return false;
    }
    // Who holds it, for the message of a server started beside it.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_lockFd, 0) == 0) {
        ssize_t n = ::pwrite(m_lockFd, pid.data(), pid.size(), 0);
        (void)n; // the lock holds without the note
    }
    return true;
}

std::string CCollabServer::StartWarning() const
{
    if (m_committed.size() <= m_opt.maxTowerBytes)
        return {};
    return "the stored tower (" + std::to_string(m_committed.size()) + " bytes) is larger than --tower-bytes (" +
           std::to_string(m_opt.maxTowerBytes) +
           "): it is kept and served, and only saves that would make it larger are refused";
}

bool CCollabServer::Start(std::string* error)
{
    // The root and everything in it are the server's account's alone.
    std::error_code ec;
    if (m_opt.root.has_parent_path())
        std::filesystem::create_directories(m_opt.root.parent_path(), ec);
    if (!MakePrivateFolder(m_opt.root, error) || !LockRoot(error))
        return false;
    std::filesystem::path pipes = m_opt.root / "pipes";
    if (!MakePrivateFolder(pipes, error))
        return false;
    if (!m_store.Open(m_opt.root / "vekcollabd.db", error, m_opt.maxStorePages))
        return false;
    m_tower = std::make_unique<CTower>();
    CTower::SetCurTower(m_tower.get());
    m_tower->Empty();
    m_committed = m_store.TowerImage();
    if (!m_committed.empty()) {
        int32_t task = 0;
        if (!ReadModelImage(*m_tower, m_committed.data(), m_committed.size(), TaskLoadLayout(), ImageRead::Load, &task,
                            error))
            return false;
    }
    std::vector<std::string> names = m_store.UserNames();
    for (int i = 0; i < kUserCount; ++i)
        m_users[size_t(i)].name = names[size_t(i)];

    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = "pipe2";
        return false;
    }
    // The Unix-domain socket in the private folder.
    std::filesystem::path sock = DefaultCollabSocketPath(m_opt.root);
    struct stat st{};
    if (::lstat(sock.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(sock.c_str());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (sock.string().size() >= sizeof addr.sun_path) {
        *error = "the socket path is too long: " + sock.string();
        return false;
    }
    std::strcpy(addr.sun_path, sock.c_str());
    m_unixFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_unixFd < 0 || ::bind(m_unixFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(sock.c_str(), 0600) != 0 || ::listen(m_unixFd, SOMAXCONN) != 0) {
        *error = "cannot listen on " + sock.string() + ": " + std::strerror(errno);
        return false;
    }
    // TCP for remote clients only when asked for, on the loopback address unless the setting
    // opens it.
    if (m_opt.port >= 0) {
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = htons(uint16_t(m_opt.port));
        if (::inet_pton(AF_INET, m_opt.bindAddress.c_str(), &in.sin_addr) != 1) {
            *error = "not an IPv4 address: " + m_opt.bindAddress;
            return false;
        }
        m_tcpFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_tcpFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (m_tcpFd < 0 || ::bind(m_tcpFd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 ||
            ::listen(m_tcpFd, SOMAXCONN) != 0) {
            *error = "cannot listen on TCP port " + std::to_string(m_opt.port) + ": " + std::strerror(errno);
            return false;
        }
        socklen_t n = sizeof in;
        ::getsockname(m_tcpFd, reinterpret_cast<sockaddr*>(&in), &n);
        m_tcpPort = ntohs(in.sin_port);
        std::ofstream(pipes / "vekcollabd.port") << m_tcpPort << "\n";
    } else {
        std::filesystem::remove(pipes / "vekcollabd.port", ec);
    }
    return true;
}

void CCollabServer::Stop()
{
    char c = 1;
    if (m_wake[1] >= 0) {
        ssize_t n = ::write(m_wake[1], &c, 1);
        (void)n;
    }
}

void CCollabServer::Run()
{
    for (;;) {
        pollfd fds[3] = {{m_wake[0], POLLIN, 0}, {m_unixFd, POLLIN, 0}, {m_tcpFd, POLLIN, 0}};
        int n = ::poll(fds, m_tcpFd >= 0 ? 3 : 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[0].revents & POLLIN))
            break;
        for (int i = 1; i < 3; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            int fd = i == 1 ? ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC)
                            : ::accept4(fds[i].fd, reinterpret_cast<sockaddr*>(&from), &fromLen, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // The peer owns a login; the greeting's peer is who might flood the greetings: every
            // local process its own.
            std::string peer = "local", greeter;
            if (i == 2) {
                char text[INET_ADDRSTRLEN] = {};
                ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
                peer = greeter = std::string("tcp:") + text;
                // A client whose machine went away without a word is found out, and its session
                // with it, in a few minutes rather than never.
                int on = 1, idle = 60, interval = 10, count = 6;
                ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
                ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
                ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
                ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
            } else {
                // Only the server's own user may use the local socket.
                ucred cred{};
                socklen_t len = sizeof cred;
                if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
                    ::close(fd);
                    continue;
                }
                greeter = "local:" + std::to_string(cred.pid);
            }
            uint64_t id = AddGreeting(fd, greeter);
            ++m_threads;
            std::thread([this, fd, id, peer] {
                Serve(fd, id, peer);
                std::lock_guard<std::mutex> lock(m_connMutex);
                --m_threads;
                m_connDone.notify_all();
            }).detach();
        }
    }
    // Wake the connections still open so their threads end.
    {
        std::lock_guard<std::mutex> lock(m_greetMutex);
        for (Greeting& waiting : m_greeting)
            ::shutdown(waiting.fd, SHUT_RDWR);
        m_greeting.clear();
    }
    std::scoped_lock lock(m_mutex, m_sessionMutex);
    for (User& u : m_users) {
        if (u.send)
            u.send->Shutdown();
        for (const User::Listen& l : u.listens)
            ::shutdown(l.fd, SHUT_RDWR);
    }
}

uint64_t CCollabServer::AddGreeting(int fd, const std::string& peer)
{
    std::lock_guard<std::mutex> lock(m_greetMutex);
    auto oldestOf = [&](const std::string& who) {
        return std::find_if(m_greeting.begin(), m_greeting.end(), [&](const Greeting& g) { return g.peer == who; });
    };
    auto pushOut = [&](std::list<Greeting>::iterator it) {
        // A client that named its pipe already hears why; its thread's read fails at once and
        // the thread closes the descriptor.
        ::send(it->fd, &kPipeAnswerBusy, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        ::shutdown(it->fd, SHUT_RDWR);
        m_greeting.erase(it);
    };
    const int share = std::max(1, std::min(m_opt.maxGreetingPerPeer, m_opt.maxGreeting));
    while (!m_greeting.empty()) {
        std::map<std::string, int> held;
        for (const Greeting& g : m_greeting)
            ++held[g.peer];
        if (held[peer] >= share) {
            pushOut(oldestOf(peer));
            continue;
        }
        if (int(m_greeting.size()) < m_opt.maxGreeting)
            break;
        auto most = std::max_element(held.begin(), held.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        pushOut(oldestOf(most->first));
    }
    uint64_t id = ++m_nextId;
    m_greeting.push_back({id, fd, peer});
    return id;
}

bool CCollabServer::LeaveGreeting(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_greetMutex);
    for (auto it = m_greeting.begin(); it != m_greeting.end(); ++it)
        if (it->id == id) {
            m_greeting.erase(it);
            return true;
        }
    return false;
}

bool CCollabServer::ResolvePipe(const std::string& name, const std::string& peer, int32_t& user, bool& listen)
{
    static const std::string kPrefix = "Vek\\";
    if (name.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    std::string rest = name.substr(kPrefix.size());
    if (rest == "CorePipe") {
        user = -1;
        return true;
    }
    for (const char* suffix : {"_ListenPipe", "_SendPipe"}) {
        std::string s = suffix;
        if (rest.size() <= s.size() || rest.compare(rest.size() - s.size(), s.size(), s) != 0)
            continue;
        std::string who = rest.substr(0, rest.size() - s.size());
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        for (int i = 0; i < kUserCount; ++i) {
            const User& u = m_users[size_t(i)];
            if (u.loggedIn && u.name == who && u.peer == peer) {
                user = i;
                listen = s == "_ListenPipe";
                return true;
            }
        }
    }
    return false;
}

bool CCollabServer::JoinListen(int32_t user, int fd, uint64_t& session)
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    User& u = m_users[size_t(user)];
    if (!u.loggedIn || u.listenPipes >= m_opt.maxListenPipes)
        return false;
    ++u.listenPipes;
    ++u.sessionPipes;
    session = u.session;
    u.listens.push_back({session, fd});
    return true;
}

void CCollabServer::LeaveListen(int32_t user, int fd, uint64_t session)
{
    std::scoped_lock lock(m_mutex, m_sessionMutex);
    User& u = m_users[size_t(user)];
    --u.listenPipes;
    std::erase_if(u.listens, [&](const User::Listen& l) { return l.fd == fd; });
    m_listenIdle.notify_all();
    // A pipe of an earlier session (the user logged in again meanwhile) leaves the new one be.
    if (u.session != session || --u.sessionPipes > 0 || !u.loggedIn)
        return;
    // The session's last listen pipe went: the client is gone, whether it logged out or not.
    EndSessionLocked(u);
}

bool CCollabServer::SessionCurrent(int32_t user, uint64_t session)
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    const User& u = m_users[size_t(user)];
    return u.loggedIn && u.session == session;
}

void CCollabServer::EndSessionLocked(User& u)
{
    u.loggedIn = false;
    if (u.send)
        u.send->Shutdown();
    u.send.reset();
    // The threads of the listen pipes see their reads fail and leave; until they have, a request
    // already read finds the session gone and is not served.
    for (const User::Listen& l : u.listens)
        ::shutdown(l.fd, SHUT_RDWR);
}

bool CCollabServer::SessionLiveLocked(const User& u, std::chrono::steady_clock::time_point now) const
{
    if (!u.loggedIn)
        return false;
    bool piped = false;
    for (const User::Listen& l : u.listens) {
        if (l.session != u.session)
            continue;
        piped = true;
        // A client that went (or logged in again: its first step closes its old pipes) has hung
        // up its end, which the descriptor shows at once.
        pollfd p{l.fd, POLLRDHUP, 0};
        if (::poll(&p, 1, 0) == 0 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return true;
    }
    if (piped || u.sessionPipes > 0)
        return false;
    const int limit = m_opt.loginMs >= 0 ? m_opt.loginMs : m_opt.greetingMs;
    return now - u.loginAt < std::chrono::milliseconds(limit);
}

void CCollabServer::Serve(int fd, uint64_t id, const std::string& peer)
{
    auto pipe = std::make_unique<CPipe>(fd, m_opt.timeoutMs);
    // The greeting, and a core pipe's request, come within the greeting time, however the
    // bytes are spread.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_opt.greetingMs);
    auto read = [&](void* to, size_t n) { return pipe->ReadFullBefore(to, n, deadline); };
    std::string name, payload;
    PipeMsgHeader head;
    bool greeted = false;
    int32_t user = -1;
    bool listen = false;
    bool known = false;
    bool busy = false;
    do {
        uint8_t len[2];
        if (!read(len, 2))
            break;
        size_t n = size_t(len[0]) | size_t(len[1]) << 8;
        if (n == 0 || n >= kPipeNameRoom)
            break;
        name.assign(n, '\0');
        if (!read(name.data(), n))
            break;
        known = ResolvePipe(name, peer, user, listen);
        if (known && user < 0) {
            // A core pipe the server cannot take now is told so rather than left to wait.
            if (m_connections.load() >= m_opt.maxConnections) {
                busy = true;
                greeted = true;
                break;
            }
            // The core pipe carries one request, right after its greeting.
            uint8_t bytes[kPipeHeaderBytes];
            if (!pipe->WriteFull(&kPipeAnswerOpen, 1) || !read(bytes, sizeof bytes))
                break;
            head = DecodeHeader(bytes);
            if (head.code == PIPE_REQ_LOGIN && (head.length < 0 || size_t(head.length) > kMaxUserNameBytes))
                break; // no such name can be served; the client's read fails
            size_t length = head.code == PIPE_REQ_LOGIN ? size_t(head.length) : 0;
            payload.assign(length, '\0');
            if (length && !read(payload.data(), length))
                break;
        }
        greeted = true;
    } while (false);
    // Off the waiting list before the descriptor can be closed.
    if (!LeaveGreeting(id) || !greeted)
        return;
    if (busy) {
        pipe->WriteFull(&kPipeAnswerBusy, 1);
        return;
    }
    if (known && listen) {
        // A listen pipe is kept for the session and counts against its user's bound only.
        uint64_t session = 0;
        if (!JoinListen(user, pipe->Fd(), session)) {
            pipe->WriteFull(&kPipeAnswerBusy, 1);
            return;
        }
        if (pipe->WriteFull(&kPipeAnswerOpen, 1))
            ServeListen(*pipe, user, session);
        LeaveListen(user, pipe->Fd(), session);
        return;
    }
    if (m_connections.load() >= m_opt.maxConnections) {
        pipe->WriteFull(&kPipeAnswerBusy, 1);
        return;
    }
    ++m_connections;
    struct Count {
        std::atomic<int>& n;
        ~Count() { --n; }
    } count{m_connections};
    if (known && user < 0) {
        ServeCore(*pipe, head, payload, peer);
        return;
    }
    if (known) {
        // The send pipe is in place before the client hears it is open: no notice is lost.
        AttachSend(std::move(pipe), user);
        return;
    }
    pipe->WriteFull(&kPipeAnswerNone, 1);
}
