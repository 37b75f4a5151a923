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
#include <memory>
#include <mutex>
#include <string>

class CTower;

struct ServerOptions {
    std::filesystem::path root;          // the server's folder: database and pipes/
    int port = 7086;                     // TCP port for remote clients; 0 any free port, -1 none
    std::string bindAddress = "127.0.0.1"; // loopback unless the setting opens it ("0.0.0.0")
    std::string version;                 // the version text the server reports
    int timeoutMs = 30000;               // longest wait inside one request
    int maxConnections = 64;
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
    void Serve(int fd, bool local);
    void ServeCore(CPipe& pipe);
    void ServeListen(CPipe& pipe, int32_t user);
    void AttachSend(std::unique_ptr<CPipe> pipe, int32_t user);
    // Which pipe a connection asked for: -1 core, else the user (listen: *listen true).
    bool ResolvePipe(const std::string& name, int32_t& user, bool& listen);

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
    std::atomic<int> m_connections{0};
    std::mutex m_connMutex;
    std::condition_variable m_connDone;
};
