// CCollabServer: vekcollabd's listeners, connections and the users' pipes; the requests are
// served in server_requests.cpp.
#pragma once

#include "collab/model_image.h"
#include "collab/pipe.h"
#include "collab/protocol.h"
#include "collab/server/store.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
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
    // No peer (a TCP address, or a local process) holds more than this many of them: past it, the
    // peer's own oldest waiting connection is pushed out, so a flood from one peer never keeps
    // another's greeting out. A connection pushed out hears that the server is busy.
    int maxGreetingPerPeer = 32;
    // A login whose listen pipe has not come within this time (-1: the greeting time) no longer
    // holds its name or number against another login.
    int loginMs = -1;
    int maxConnections = 64;              // core and send pipe connections past their greeting
    // Listen pipes are kept for a whole session and do not count against maxConnections; a user
    // holds at most this many at once.
    int maxListenPipes = 4;
    // Messages kept for a user who is away: at most this many, of at most this many bytes
    // together; the sender of one more is told that it was not kept.
    int64_t maxWaitingMessages = 200;
    int64_t maxWaitingBytes = int64_t(1) << 20;
    int64_t maxStorePages = 0;            // > 0: the database grows to at most this many pages
    // What all unfinished frame streams may hold together; the stream that would pass it is
    // refused and its connection closed.
    size_t streamMemory = size_t(512) << 20;
    // The largest tower image the server keeps (an upload's image no larger): an image of
    // 64 MiB takes the server some 500 MB while it is read and merged; more is refused with the
    // reason, the stored tower unchanged.
    size_t maxTowerBytes = size_t(64) << 20;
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
    // After Start: what the operator should hear of (a stored tower larger than the cap), or "".
    std::string StartWarning() const;

private:
    // The session's name, state, peer, number and login time are written with both mutexes held
    // and read under either; the listen-pipe counts and list are m_sessionMutex's alone, which no
    // save or notice holds: pipe greetings and the user list never wait for one. The send pipe is
    // m_mutex's.
    struct User {
        std::string name; // code page 936 bytes
        bool loggedIn = false;
        std::unique_ptr<CPipe> send;
        // Who logged in ("local", or the TCP peer's address): only that peer opens the user's
        // pipes and logs the user out.
        std::string peer;
        uint64_t session = 0; // counts the logins; a listen pipe belongs to the session it opened in
        int listenPipes = 0;  // of every session
        int sessionPipes = 0; // of this session
        std::chrono::steady_clock::time_point loginAt;
        struct Listen {
            uint64_t session;
            int fd;
            bool busy = false; // a request of it is being served
        };
        std::vector<Listen> listens; // every open listen pipe, for the logout to close them
    };
    // A listen pipe's state: its user and session, what the client has heard of on it, whoever
    // owned it then, which of those it was last told are its user's (an upload deletes nothing
    // else: a part granted to the user that the client still takes for another's is not the
    // client's to delete), and a request the store could not keep: the reason (UTF-8) waits for
    // the owners request the client asks next.
    struct ListenState {
        int32_t user = -1;
        uint64_t session = 0;
        HandleSet held;
        HandleSet toldOwn;
        std::string refusal;
    };

    bool MakePrivateFolder(const std::filesystem::path& folder, std::string* error);
    // Holds the root's lock file for the server's life; false when another server holds it.
    bool LockRoot(std::string* error);
    // A new connection waits for its greeting; when its peer holds its share, or all wait, the
    // oldest waiting one of that peer (or of the peer holding most) is shut down.
    uint64_t AddGreeting(int fd, const std::string& peer);
    // Off the waiting list (before the descriptor is closed); false when it was shut down.
    bool LeaveGreeting(uint64_t id);
    void Serve(int fd, uint64_t id, const std::string& peer);
    void ServeCore(CPipe& pipe, const PipeMsgHeader& h, const std::string& payload, const std::string& peer);
    void ServeListen(CPipe& pipe, int32_t user, uint64_t session);
    void AttachSend(std::unique_ptr<CPipe> pipe, int32_t user);
    // Which pipe a connection asked for: -1 core, else the user (listen: *listen true); a user's
    // pipes only for the peer that logged the user in.
    bool ResolvePipe(const std::string& name, const std::string& peer, int32_t& user, bool& listen);
    // A listen pipe joins its user's session; false when the user holds as many as he may.
    bool JoinListen(int32_t user, int fd, uint64_t& session);
    // The listen pipe ended: the last one of the session logs the user out.
    void LeaveListen(int32_t user, int fd, uint64_t session);
    // Whether a listen pipe of that session may still act: its user is logged in in that session.
    bool SessionCurrent(int32_t user, uint64_t session);
    // Under both mutexes: the user's session ends; its send pipe and every listen pipe are shut.
    void EndSessionLocked(User& u);
    // Under m_sessionMutex: whether a client of that name that went left requests behind: a
    // listen pipe hung up at the client's end still serving one, or with bytes not read yet.
    bool LeftRequestsLocked(const std::string& name) const;
    // A listen pipe's request begins (busy) or ends.
    void MarkListenBusy(int32_t user, int fd, bool busy);
    // Under m_sessionMutex: whether a login still holds its name: a listen pipe of its session is
    // open at the client's end, or none came yet and the login time has not run out.
    bool SessionLiveLocked(const User& u, std::chrono::steady_clock::time_point now) const;

    // The number of a name logging in: its own, a free one, or the number of a user who is
    // away and owns nothing, which is given up for it. -1 when none is left, -2 when the store
    // failed. Under m_mutex.
    int32_t UserNumberLocked(const std::string& name);
    // The reply to a login: the user's number, or why there is none (kLogin…). Under m_mutex.
    int32_t LoginLocked(const std::string& name, const std::string& peer);

    // Requests of the listen pipe; false ends the connection.
    bool OnNewHandle(CPipe& pipe, ListenState& state);
    bool OnShortMsg(CPipe& pipe, int32_t user, const PipeMsgHeader& h);
    bool OnUpload(CPipe& pipe, ListenState& state);
    bool OnFetch(CPipe& pipe, ListenState& state, const PipeMsgHeader& h);
    bool OnUserList(CPipe& pipe);
    bool OnGrant(CPipe& pipe, ListenState& state);
    bool OnFetchOwners(CPipe& pipe, ListenState& state);
    // Under m_mutex: the client of the pipe was told the owners of every part (all) or of these
    // parts: which of them are its user's now.
    void TellOwners(ListenState& state);
    void TellOwners(ListenState& state, const HandleSet& told);
    // Under m_mutex: a short message from the server itself to a logged-in user (text in code
    // page 936).
    void NoticeFromServer(int32_t user, const std::string& text);

    // Under m_mutex: a notice to every logged-in user but one (-1: all).
    void NotifyOthers(int32_t except, int32_t code, const std::string& payload);
    // Stores the tower as it stands now; when the store fails, or the tower's image would pass
    // maxTowerBytes, the tower goes back to what was stored last and false is returned, the
    // reason (UTF-8) in *why.
    bool SaveTowerLocked(int32_t uploader, const std::string& upload, const std::string& grants, std::string* why,
                         int64_t handleFloor = 0);

    ServerOptions m_opt;
    std::mutex m_mutex;        // the store, the tower and the send pipes
    std::mutex m_sessionMutex; // the users' sessions; taken after m_mutex where both are held
    std::condition_variable m_listenIdle; // a listen pipe's request ended, or the pipe did
    CCollabStore m_store;
    std::unique_ptr<CTower> m_tower;
    std::string m_committed; // the tower's image as the store holds it
    int m_lockFd = -1;
    std::array<User, kUserCount> m_users;
    int m_unixFd = -1;
    int m_tcpFd = -1;
    int m_tcpPort = -1;
    int m_wake[2] = {-1, -1};
    CStreamBudget m_streams;
    std::atomic<int> m_connections{0}; // past their greeting
    std::mutex m_greetMutex;
    struct Greeting {
        uint64_t id;
        int fd;
        std::string peer;
    };
    std::list<Greeting> m_greeting; // oldest first
    uint64_t m_nextId = 0;
    std::atomic<int> m_threads{0};
    std::mutex m_connMutex;
    std::condition_variable m_connDone;
};
