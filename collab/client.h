// CCollabClient: the client's side of the collaboration server: the login steps, the kept listen
// and send pipes, the listener thread, the requests of the listen pipe and the logout.
#pragma once

#include "collab/pipe.h"
#include "collab/protocol.h"
#include "model/base/handle_session.h"
#include "platform/text.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// What the listener hands on, called on the listener thread. The receiver must not touch a
// window: it records the notice and asks the user-interface thread to show it.
struct CollabNotices {
    std::function<void(const CString& sender, const CString& text)> shortMsg;
    std::function<void(uint32_t userMask)> dataChanged;
    std::function<void()> ownersChanged;
    // The listener stopped although nobody logged out: the server went away or its stream broke.
    // No notice comes any more until the next login.
    std::function<void()> listenerStopped;
};

// How one login attempt ended, in the order the steps meet the failures.
enum class LoginResult {
    Ok,
    CoreWait1,       // "登录服务器失败#1！"
    CoreOpen1,       // "连接服务器失败#1！!"
    BadUser,         // the name or the number the server gave cannot be used: "用户注册失败！"
    CoreWait2,       // "登录服务器失败#2！"
    CoreOpen2,       // "连接服务器失败#2！!"
    VersionMismatch, // "客户端与协同中心版本号不匹配，注册失败！" (ends the login)
    Register,        // listen or send pipe: "用户注册失败！"
};
// The message of a failed attempt ("" for Ok).
const char* LoginResultMessage(LoginResult result);

class CCollabClient : public IHandleSession {
public:
    explicit CCollabClient(CollabTransport transport);
    ~CCollabClient() override;
    CCollabClient(const CCollabClient&) = delete;
    CCollabClient& operator=(const CCollabClient&) = delete;

    void SetNotices(CollabNotices notices) { m_notices = std::move(notices); }
    const CollabTransport& Transport() const { return m_transport; }
    // The longest wait of every request from now on, on the open pipes and on those opened later.
    void SetTimeout(int ms);

    // Steps 2 to 10 of a login attempt with the names typed: request 1 and 16 on the core pipe,
    // the version compared with ownVersion, the listen and send pipes opened and the listener
    // started. Names (code page 936 on the wire) that would leave the pipe folder, or a user
    // number outside 0 to 30, are refused.
    LoginResult Login(bool localServer, const CString& server, const CString& user, const CString& ownVersion);
    // Why the server refused the last login, when it said so (UTF-8; empty when it did not).
    const std::string& LoginReason() const { return m_loginReason; }
    // Makes CancelLogin effective from now until the next login has returned: called before
    // that login is started on another thread, so a cancel that comes before it begins counts.
    void PrepareLogin();
    // From any thread: ends the login in progress (or prepared) at once: its waits fail and it
    // returns a failure with nothing left open. Does nothing when no login runs.
    void CancelLogin();
    // From any thread: the request in progress on the listen pipe fails at once (a wait the user
    // gave up), and so does every one after it until EndCancel: the pipe is closed on the way,
    // which ends the session on the server, and the client is to log in again.
    void CancelRequests();
    // Once the requests are over: spends a cancel, also one that came after the request had
    // ended; the listen pipe of a cancel is closed, whatever step it was in.
    void EndCancel();
    // Whether the last login ended because it was cancelled.
    bool LoginCancelled() const { return m_loginCancelled; }
    bool LoggedIn() const { return m_listen.IsOpen(); }
    // The logout: request 2 on the core pipe. waitFailed / openFailed tell which message to show;
    // then the listener is stopped and joined and both pipes closed.
    void Logout(bool* waitFailed, bool* openFailed);
    // Stops and joins the listener and closes the pipes (also done by the destructor).
    void Disconnect();

    // What this program had in its tower at its exchanges with the server (task loads, updates,
    // uploads), handed on to the client of a new login. A part of its user's that the server
    // holds and this program never had is not the program's to delete.
    const std::vector<uint32_t>& KnownHandles() const { return m_known; }
    void SetKnownHandles(std::vector<uint32_t> handles) { m_known = std::move(handles); }
    // Whether the server's record of what the program holds may differ from what it does: after
    // a new login it knows nothing (an upload would delete nothing the program deleted), after
    // an image it sent was not read it counts parts the program does not have. Until it is told
    // again (an update of the user's own parts) an upload first does that. Set by a login that
    // follows another one of this client with parts known, or by InheritFrom.
    bool ServerLacksHeld() const { return m_serverLacksHeld; }
    void SetServerLacksHeld(bool lacks) { m_serverLacksHeld = lacks; }
    // The image of an upload whose end the client did not hear (the connection broke, or the
    // wait was given up, once the image had gone): whether the server stored it is found out
    // after the next login.
    const std::string& UnconfirmedUpload() const { return m_unconfirmed; }
    void SetUnconfirmedUpload(std::string image) { m_unconfirmed = std::move(image); }
    // A grant whose end the client did not hear (the connection broke, or the wait was given up,
    // once it had gone): after the next login the owners the server holds tell whether it took it.
    const std::vector<PermRecord>& UnconfirmedGrant() const { return m_unconfirmedGrant; }
    void SetUnconfirmedGrant(std::vector<PermRecord> records) { m_unconfirmedGrant = std::move(records); }
    // A digest of each part's record as the program last had it from the server or gave it to
    // it (task loads, updates, saves), in ascending order of handles: a save compares with them
    // the parts it does not send. And the parts that differed from them at that exchange.
    using RecordDigests = std::vector<std::pair<uint32_t, uint64_t>>;
    const RecordDigests& ServerRecords() const { return m_serverRecords; }
    const std::vector<uint32_t>& ChangedHere() const { return m_changedHere; }
    void SetServerRecords(RecordDigests digests, std::vector<uint32_t> changed = {})
    {
        m_serverRecords = std::move(digests);
        m_changedHere = std::move(changed);
    }
    // The unsent changes the user was told of after a save: a later save names only new ones.
    const std::vector<uint32_t>& ReportedUnsent() const { return m_reportedUnsent; }
    void SetReportedUnsent(std::vector<uint32_t> handles) { m_reportedUnsent = std::move(handles); }
    // A client of a new login takes over what the one before it knew.
    void InheritFrom(const CCollabClient& before)
    {
        m_known = before.m_known;
        m_serverRecords = before.m_serverRecords;
        m_changedHere = before.m_changedHere;
        m_serverLacksHeld = before.m_serverLacksHeld || !m_known.empty();
        m_unconfirmed = before.m_unconfirmed;
        m_unconfirmedGrant = before.m_unconfirmedGrant;
        m_reportedUnsent = before.m_reportedUnsent;
    }

    int32_t UserNo() const { return m_userNo; }
    const CString& UserName() const { return m_userName; }
    bool LocalServer() const { return m_local; }

    // ---- IHandleSession ----
    // Request 3; throws the text "服务器已关闭！" when the server cannot answer, and the server's
    // reason when it answers that it has no handle to give (the reply 0).
    uint32_t GetNewHandle() override;
    uint32_t GetCurUserPerm() const override { return UserBit(m_userNo); }

    // ---- requests on the listen pipe; each false when the pipe failed (the text in *error) ----
    // A text too long to reach the receiver (with either name, within kMaxNoticeBytes) is not
    // sent: false with "短消息太长，未发送".
    bool SendShortMsg(const CString& receiver, const CString& text, std::string* error = nullptr);
    // Request 7: the 31 user records; records not received stay empty.
    bool FetchUserList(USER_STRU users[kUserCount], std::string* error = nullptr);
    // Request 9: the permission records.
    bool FetchOwners(std::vector<PermRecord>& records, std::string* error = nullptr);
    // Request 8: the grant; true only once the server has stored it (see Upload).
    bool GrantOwners(const std::vector<PermRecord>& records, std::string* error = nullptr);
    // Request 6 (task load: taskLoad true, mask -1) and its replies: permission records when
    // permFlag was set, then the image.
    bool Fetch(bool taskLoad, int32_t permFlag, uint32_t mask, std::vector<PermRecord>* perms, std::string& image,
               std::string* error = nullptr);
    // Request 5: the permission records come back first when permFlag was set; the image is
    // produced only then (so it carries the masks just received) and sent. The upload itself has
    // no reply: the owners request (9) that follows it on the same pipe is answered only once the
    // server is done with the upload, and with a refusal when it did not store it. True only
    // once the server has stored the upload; false with the server's reason otherwise.
    bool Upload(int32_t taskValue, int32_t permFlag, std::vector<PermRecord>* perms,
                const std::function<std::string()>& makeImage, std::string* error = nullptr);
    // The same in two steps, for a caller that makes the image between two waits on the server:
    // the request and the permission records; then the image and the server's confirmation. Nothing
    // else may go on the listen pipe between them.
    bool UploadBegin(int32_t taskValue, int32_t permFlag, std::vector<PermRecord>* perms, std::string* error = nullptr);
    bool UploadFinish(const std::string& image, std::string* error = nullptr);

    // The received-frame reader (also used by the servers): a frame stream off a pipe, drawing
    // on the budget while it is unfinished.
    static bool ReceiveFrameStream(CPipe& pipe, std::string& data, std::string* error,
                                   CStreamBudget* budget = nullptr);

private:
    LoginResult LoginSteps(bool localServer, const CString& server, const CString& user, const CString& ownVersion);
    bool Request(int32_t code, int32_t length, const std::string& payload, std::string* error);
    // Request 9 after an upload, a grant or a refused handle: false with the server's reason
    // when it refused what came before, or when no answer came. Under m_listenMutex.
    bool Confirm(std::string* error);
    // The two steps of an upload, under m_listenMutex.
    bool UploadBeginLocked(int32_t taskValue, int32_t permFlag, std::vector<PermRecord>* perms, std::string* error);
    bool UploadFinishLocked(const std::string& image, std::string* error);
    void ListenLoop(int fd);

    CollabTransport m_transport;
    CollabNotices m_notices;
    std::mutex m_listenMutex; // one request at a time on the listen pipe
    CPipe m_listen;
    CPipe m_send;
    std::thread m_listener;
    std::atomic<bool> m_stopping{false};
    int32_t m_userNo = 1;
    CString m_userName;
    CString m_serverName;
    bool m_local = false;
    std::string m_loginReason;
    // The cancel of a login: a pipe whose reading end the login's waits watch.
    int m_cancel[2] = {-1, -1};
    std::mutex m_cancelMutex;
    bool m_loginRunning = false;
    std::atomic<bool> m_loginCancelled{false};
    std::atomic<bool> m_requestsCancelled{false};
    std::vector<uint32_t> m_known;
    RecordDigests m_serverRecords;
    std::vector<uint32_t> m_changedHere;
    std::string m_unconfirmed;
    std::vector<PermRecord> m_unconfirmedGrant;
    std::vector<uint32_t> m_reportedUnsent;
    bool m_serverLacksHeld = false;
    bool m_wasLoggedIn = false;
};
