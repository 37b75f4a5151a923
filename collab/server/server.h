// CCollabServer: vekcollabd's listeners, connections and the users' pipes; the requests are
// served in server_requests.cpp.
#pragma once

#include "collab/pipe.h"
#include "collab/protocol.h"
#include "collab/server/store.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>

class CTower;

struct ServerOptions {
    std::filesystem::path root;          // the server's folder: database and pipes/
    // TCP for remote clients only when asked for: the port (0 any free port), -1 none. TCP has no
    // check of the peer; a client there is whoever it says it is.
    int port = -1;
    std::string bindAddress = "127.0.0.1"; // loopback unless the setting opens it ("0.0.0.0")
    std::string version;                 // the version text the server reports
    int timeoutMs = 30000;               // longest wait inside one request
    // A new connection names its pipe (and a core pipe sends its request) within this time, or
    // is closed. Until then it is counted apart: at most maxGreeting such connections are held,
    // and a new one pushes out the oldest, so silent connections never keep a login out.
    int greetingMs = 2000;
    int maxGreeting = 64;
    int maxConnections = 64;              // connections past their greeting
    // What all unfinished frame streams may hold together; the stream that would pass it is
    // refused and its connection closed.
    size_t streamMemory = size_t(512) << 20;
};

class CCollabServer {
public:
    explicit CCollabServer(ServerOptions options);
    ~CCollabServer();
    CCollabServer(const CCollabServer&) = delete;
    CCollabServer& operator=(const CCollabServer&) = delete;

    // Makes the private pipe folder, opens the store, reads the merged tower and starts listening.
    bool Start(std::string* error);
    // Accepts and serves until Stop; connections are served on threads of their own.
    void Run();
    // Safe from a signal handler: ends Run.
    void Stop();
    int TcpPort() const { return m_tcpPort; }

private:
    struct User {
        std::string name; // code page 936 bytes
        bool loggedIn = false;
        std::unique_ptr<CPipe> send;
    };

    bool MakePrivateFolder(const std::filesystem::path& folder, std::string* error);
    // A new connection waits for its greeting; the oldest waiting one is shut down when there
    // are too many.
    uint64_t AddGreeting(int fd);
    // Off the waiting list (before the descriptor is closed); false when it was shut down.
    bool LeaveGreeting(uint64_t id);
    void Serve(int fd, uint64_t id);
    void ServeCore(CPipe& pipe, const PipeMsgHeader& h, const std::string& payload);
    void ServeListen(CPipe& pipe, int32_t user);
    void AttachSend(std::unique_ptr<CPipe> pipe, int32_t user);
    // Which pipe a connection asked for: -1 core, else the user (listen: *listen true).
    bool ResolvePipe(const std::string& name, int32_t& user, bool& listen);

    // The number of a name logging in: its own, a free one, or the number of a user who is
    // away and owns nothing, which is given up for it. -1 when none is left. Under m_mutex.
    int32_t UserNumberLocked(const std::string& name);

    // Requests of the listen pipe; false ends the connection.
    bool OnNewHandle(CPipe& pipe);
    bool OnShortMsg(CPipe& pipe, int32_t user, const PipeMsgHeader& h);
    bool OnUpload(CPipe& pipe, int32_t user);
    bool OnFetch(CPipe& pipe, int32_t user, const PipeMsgHeader& h);
    bool OnUserList(CPipe& pipe);
    bool OnGrant(CPipe& pipe, int32_t user);
    bool OnFetchOwners(CPipe& pipe);

    // Under m_mutex: a notice to every logged-in user but one (-1: all).
    void NotifyOthers(int32_t except, int32_t code, const std::string& payload);
    bool SaveTowerLocked(int32_t uploader, const std::string& upload, const std::string& grants);

    ServerOptions m_opt;
    std::mutex m_mutex; // the store, the tower and the users
    CCollabStore m_store;
    std::unique_ptr<CTower> m_tower;
    std::array<User, kUserCount> m_users;
    int m_unixFd = -1;
    int m_tcpFd = -1;
    int m_tcpPort = -1;
    int m_wake[2] = {-1, -1};
    CStreamBudget m_streams;
    std::atomic<int> m_connections{0}; // past their greeting
    std::mutex m_greetMutex;
    std::list<std::pair<uint64_t, int>> m_greeting; // id and descriptor, oldest first
    uint64_t m_nextId = 0;
    std::atomic<int> m_threads{0};
    std::mutex m_connMutex;
    std::condition_variable m_connDone;
};
