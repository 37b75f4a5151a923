// CCollabServer: the private pipe folder, the listeners, peer checks and the connections.
#include "collab/server/server.h"

#include "collab/model_image.h"
#include "model/tower/tower.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

CCollabServer::CCollabServer(ServerOptions options) : m_opt(std::move(options)) {}

CCollabServer::~CCollabServer()
{
    for (int fd : {m_unixFd, m_tcpFd, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
    // Connections still being served hold the server: wait for them, within a bound.
    std::unique_lock<std::mutex> lock(m_connMutex);
    m_connDone.wait_for(lock, std::chrono::seconds(10), [&] { return m_connections.load() == 0; });
}

bool CCollabServer::MakePrivateFolder(const std::filesystem::path& folder, std::string* error)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "the pipe folder is not a folder: " + folder.string();
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *error = "the pipe folder belongs to another user: " + folder.string();
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        *error = "the pipe folder cannot be made private: " + folder.string();
        return false;
    }
    return true;
}

bool CCollabServer::Start(std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(m_opt.root, ec);
    std::filesystem::path pipes = m_opt.root / "pipes";
    if (!MakePrivateFolder(pipes, error))
        return false;
    if (!m_store.Open(m_opt.root / "vekcollabd.db", error))
        return false;
    m_tower = std::make_unique<CTower>();
    CTower::SetCurTower(m_tower.get());
    m_tower->Empty();
    std::string image = m_store.TowerImage();
    if (!image.empty()) {
        int32_t task = 0;
        if (!ReadModelImage(*m_tower, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, &task, error))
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
        ::chmod(sock.c_str(), 0600) != 0 || ::listen(m_unixFd, 16) != 0) {
        *error = "cannot listen on " + sock.string() + ": " + std::strerror(errno);
        return false;
    }
    // TCP for remote clients, on the loopback address unless the setting opens it.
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
            ::listen(m_tcpFd, 16) != 0) {
            *error = "cannot listen on TCP port " + std::to_string(m_opt.port) + ": " + std::strerror(errno);
            return false;
        }
        socklen_t n = sizeof in;
        ::getsockname(m_tcpFd, reinterpret_cast<sockaddr*>(&in), &n);
        m_tcpPort = ntohs(in.sin_port);
        std::ofstream(pipes / "vekcollabd.port") << m_tcpPort << "\n";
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
            int fd = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            bool local = i == 1;
            if (local) {
                // Only the server's own user may use the local socket.
                ucred cred{};
                socklen_t len = sizeof cred;
                if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
                    ::close(fd);
                    continue;
                }
            }
            if (m_connections.load() >= m_opt.maxConnections) {
                ::close(fd);
                continue;
            }
            ++m_connections;
            std::thread([this, fd, local] {
                Serve(fd, local);
                std::lock_guard<std::mutex> lock(m_connMutex);
                --m_connections;
                m_connDone.notify_all();
            }).detach();
        }
    }
    // Wake the connections still open so their threads end.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (User& u : m_users)
        if (u.send)
            u.send->Shutdown();
}

bool CCollabServer::ResolvePipe(const std::string& name, int32_t& user, bool& listen)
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
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < kUserCount; ++i)
            if (m_users[size_t(i)].loggedIn && m_users[size_t(i)].name == who) {
                user = i;
                listen = s == "_ListenPipe";
                return true;
            }
    }
    return false;
}

void CCollabServer::Serve(int fd, bool local)
{
    (void)local;
    auto pipe = std::make_unique<CPipe>(fd, m_opt.timeoutMs);
    uint8_t len[2];
    if (!pipe->ReadFull(len, 2))
        return;
    size_t n = size_t(len[0]) | size_t(len[1]) << 8;
    if (n == 0 || n >= kPipeNameRoom)
        return;
    std::string name(n, '\0');
    if (!pipe->ReadFull(name.data(), n))
        return;
    int32_t user = -1;
    bool listen = false;
    uint8_t answer = ResolvePipe(name, user, listen) ? 1 : 0;
    if (answer && user >= 0 && !listen) {
        // The send pipe is in place before the client hears it is open: no notice is lost.
        AttachSend(std::move(pipe), user);
        return;
    }
    if (!pipe->WriteFull(&answer, 1) || !answer)
        return;
    if (user < 0)
        ServeCore(*pipe);
    else
        ServeListen(*pipe, user);
}
