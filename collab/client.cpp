// CCollabClient: login, kept pipes, listener, requests and logout.
#include "collab/client.h"

#include "model/base/version.h"
#include "platform/codepage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace {

// Wire bytes of a typed text: code page 936, or the bytes as they are when it has no such form.
std::string ToWire(const CString& text)
{
    auto bytes = TryUtf8ToCp936(text.View());
    return bytes ? *bytes : text.Str();
}

// A received text cut to maxBytes at a character boundary, as UTF-8.
CString FromWire(std::string bytes, size_t maxBytes)
{
    // Taking the smaller of the two lengths keeps resize from padding a short text with zero
    // bytes. A two-byte character that the limit would split is dropped whole: three such
    // characters with a limit of 5 leave 4 bytes.
    bytes.resize(Cp936CharBoundary(bytes, std::min(maxBytes, bytes.size())));
    auto utf8 = TryCp936ToUtf8(bytes);
    if (utf8)
        return CString(*utf8);
    // Not code page 936 text: keep the ASCII characters only.
    std::string ascii;
    // The test is per byte, so one unreadable two-byte character can become two question marks.
    for (char c : bytes)
        ascii.push_back(uint8_t(c) < 0x80 ? c : '?');
    return CString(ascii);
}

// Callers may pass null when they do not want the text; otherwise whatever the string held is
// replaced.
void SetError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

// The cancel pipe: a byte makes the waits watching its reading end fail; draining it ends that.
void RaiseCancel(int writeFd)
{
    char c = 1;
    // The writing end does not block. If the pipe is full, the bytes already in it make the waits
    // fail just as well, so the result does not matter.
    ssize_t n = ::write(writeFd, &c, 1);
    (void)n;
}

void DrainCancel(int readFd)
{
    char drain[16];
    // The loop relies on the reading end being non-blocking: once the pipe is empty, read returns
    // -1 and ends it. A blocking descriptor would hang here.
    while (readFd >= 0 && ::read(readFd, drain, sizeof drain) > 0) {
    }
}

} // namespace

const char* LoginResultMessage(LoginResult result)
{
    switch (result) {
    case LoginResult::Ok: return "";
    case LoginResult::CoreWait1: return "登录服务器失败#1！";
    case LoginResult::CoreOpen1: return "连接服务器失败#1！!";
    case LoginResult::BadUser: return "用户注册失败！";
    case LoginResult::CoreWait2: return "登录服务器失败#2！";
    case LoginResult::CoreOpen2: return "连接服务器失败#2！!";
    case LoginResult::VersionMismatch: return "客户端与协同中心版本号不匹配，注册失败！";
    case LoginResult::Register: return "用户注册失败！";
    }
    return "";
}

CCollabClient::CCollabClient(CollabTransport transport) : m_transport(std::move(transport))
{
    // If the pipe cannot be made, both ends stay -1 and CancelLogin and CancelRequests return
    // without doing anything; logins and requests still work.
    if (::pipe2(m_cancel, O_CLOEXEC | O_NONBLOCK) != 0)
        m_cancel[0] = m_cancel[1] = -1;
}

CCollabClient::~CCollabClient()
{
    // The listener thread must be joined before the members go: it uses this object, and
    // destroying a joinable std::thread ends the program.
    Disconnect();
    for (int fd : m_cancel)
        if (fd >= 0)
            ::close(fd);
}

void CCollabClient::PrepareLogin()
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    m_loginRunning = true;
    m_loginCancelled = false;
}

void CCollabClient::CancelLogin()
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    if (!m_loginRunning || m_cancel[1] < 0)
        return;
    // The flag and the byte are set under one lock, so the end of Login sees both or neither.
    m_loginCancelled = true;
    RaiseCancel(m_cancel[1]);
}

void CCollabClient::CancelRequests()
{
    // m_listenMutex is not taken here: the request to be ended holds it while it waits, so this
    // call would have to wait for that request first.
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    if (m_cancel[1] < 0)
        return;
    m_requestsCancelled = true;
    RaiseCancel(m_cancel[1]);
}

void CCollabClient::EndCancel()
{
    {
        std::lock_guard<std::mutex> lock(m_cancelMutex);
        DrainCancel(m_cancel[0]);
    }
    // The exchange reads and clears the flag in one step, so a cancel is spent once. Without a
    // cancel the listen pipe stays open.
    if (m_requestsCancelled.exchange(false)) {
        std::lock_guard<std::mutex> lock(m_listenMutex);
        m_listen.Close(); // a request may be half sent: the pipe is out of step
    }
}

LoginResult CCollabClient::Login(bool localServer, const CString& server, const CString& user, const CString& ownVersion)
{
    {
        std::lock_guard<std::mutex> lock(m_cancelMutex);
        // After PrepareLogin the flag is already set, and a cancel may have come since then;
        // clearing m_loginCancelled here as well would lose it.
        if (!m_loginRunning) {
            m_loginRunning = true;
            m_loginCancelled = false;
        }
    }
    // The steps run without m_cancelMutex, otherwise CancelLogin could not get in while they wait.
    LoginResult result = LoginSteps(localServer, server, user, ownVersion);
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    m_loginRunning = false;
    // A cancel that came while it ran is spent here: the pipes kept do not see it later.
    DrainCancel(m_cancel[0]);
    // A cancel can arrive after the last wait has succeeded. The steps then return Ok with both
    // pipes open and the listener running, and all of that is undone here.
    if (m_loginCancelled && result == LoginResult::Ok) {
        Disconnect();
        result = LoginResult::Register;
    }
    return result;
}

namespace {

// Why the server would not open a pipe, when its answer said so.
std::string PipeRefusal(const CPipe& pipe, bool core)
{
    if (pipe.LastAnswer() != kPipeAnswerBusy)
        return {};
    return core ? "协同服务器的连接已满，请稍后再试" : "该用户在协同服务器上的连接已满";
}

// Why a user's pipe was refused right after the login: the server's word, or, when it knew no
// such login any more (it ended before its pipes came) or the connection broke, that.
std::string UserPipeRefusal(const CPipe& pipe)
{
    std::string busy = PipeRefusal(pipe, false);
    if (!busy.empty())
        return busy;
    return pipe.LastAnswer() == kPipeAnswerNone ? "协同服务器未打开该用户的管道（这次登录可能已过期），请重新登录" : "";
}

} // namespace

LoginResult CCollabClient::LoginSteps(bool localServer, const CString& server, const CString& user,
                                      const CString& ownVersion)
{
    // An earlier session of this object is ended first. The listener must be joined before step
    // 301 assigns a new thread, since assigning over a joinable std::thread ends the program.
    Disconnect();
    m_loginReason.clear();
    m_transport.cancelFd = m_cancel[0];
    m_local = localServer;
    m_serverName = server;
    m_userName = user;
    std::string name = ToWire(user);
    CString core = FormatCorePipeName(localServer, server);
    CString listen = FormatListenPipeName(localServer, server, user);
    CString send = FormatSendPipeName(localServer, server, user);
    // A name that would make a pipe name too long or lead out of the pipe folder is refused
    // before any traffic.
    if (!IsAcceptableUserName(name) || listen.GetLength() >= int(kPipeNameRoom) ||
        send.GetLength() >= int(kPipeNameRoom) || core.GetLength() >= int(kPipeNameRoom))
        return LoginResult::BadUser;

    // The core pipe is opened twice, once for the login and once for the version, and closed after
    // each reply.
    CPipe pipe;
    switch (pipe.Open(core, m_transport)) {
    case PipeOpen::NoServer: return LoginResult::CoreWait1;
    case PipeOpen::Refused: m_loginReason = PipeRefusal(pipe, true); return LoginResult::CoreOpen1;
    case PipeOpen::Opened: break;
    }
    // The length counts wire bytes, not characters: a name of two Chinese characters in code page
    // 936 gives 4.
    PipeMsgHeader login{int32_t(name.size()), PIPE_REQ_LOGIN, 0};
    int32_t userNo = -1;
    uint8_t reply[4];
    if (!pipe.WriteFull(EncodeHeader(login) + name) || !pipe.ReadFull(reply, 4))
        return LoginResult::CoreOpen1;
    size_t pos = 0;
    ReadInt32(std::string_view(reinterpret_cast<char*>(reply), 4), pos, userNo);
    pipe.Close();
    // The number must lie in 0 to 30 because it selects the user's bit in a 32-bit mask and is
    // sent as one byte in later headers. A number outside that range is passed on to find the
    // reason text.
    if (userNo < 0 || userNo > 30) {
        m_loginReason = LoginRefusalText(userNo);
        return LoginResult::BadUser;
    }
    m_userNo = userNo;

    switch (pipe.Open(core, m_transport)) {
    case PipeOpen::NoServer: return LoginResult::CoreWait2;
    case PipeOpen::Refused: m_loginReason = PipeRefusal(pipe, true); return LoginResult::CoreOpen2;
    case PipeOpen::Opened: break;
    }
    char version[kVersionReplyBytes] = {};
    if (!pipe.WriteFull(EncodeHeader({0, PIPE_REQ_VERSION, 0})) || !pipe.ReadFull(version, sizeof version))
        return LoginResult::CoreOpen2;
    pipe.Close();
    std::string serverVersion = DecodeVersionReply(std::string_view(version, sizeof version));
    // Any difference ends the login, whether the server is older or newer. At this point no pipe
    // is open.
    if (CompareVersion(serverVersion.c_str(), ownVersion) != 0)
        return LoginResult::VersionMismatch;

    if (m_listen.Open(listen, m_transport) != PipeOpen::Opened) {
        m_loginReason = UserPipeRefusal(m_listen);
        return LoginResult::Register;
    }
    if (m_send.Open(send, m_transport) != PipeOpen::Opened) {
        m_loginReason = UserPipeRefusal(m_send);
        // LoggedIn looks at the listen pipe alone, so leaving it open here would make a failed
        // login look like a session.
        m_listen.Close();
        return LoginResult::Register;
    }
    // Disconnect left this flag true. It must be cleared before the thread starts, or the listener
    // would quit after its first notice and not report a lost server.
    m_stopping = false;
    m_listener = std::thread([this, fd = m_send.Fd()] { ListenLoop(fd); });
    // The flag is only raised here, not cleared: a first login leaves it as InheritFrom or
    // SetServerLacksHeld set it.
    if (m_wasLoggedIn && !m_known.empty())
        m_serverLacksHeld = true;
    m_wasLoggedIn = true;
    return LoginResult::Ok;
}

void CCollabClient::SetTimeout(int ms)
{
    // This waits for a request in progress to end. The send pipe is left alone because the
    // listener reads it without a time limit.
    std::lock_guard<std::mutex> lock(m_listenMutex);
    m_transport.timeoutMs = ms;
    m_listen.SetTimeout(ms);
}

// Each round reads one header and then the payload that its code calls for: a counted text, a
// fixed 4-byte mask or nothing. A header with another code is skipped as if it had no payload. The
// callbacks run on this thread, so they must not call Disconnect or Logout, which join it.
void CCollabClient::ListenLoop(int fd)
{
    // The send pipe's descriptor is taken once; Disconnect shuts it down to end the wait.
    CPipe pipe(fd);
    for (;;) {
        uint8_t head[kPipeHeaderBytes];
        if (!pipe.ReadFullUnlimited(head, sizeof head))
            break;
        PipeMsgHeader h = DecodeHeader(head);
        if (h.code == PIPE_NOTICE_SHORT_MSG) {
            // The length is checked before it sizes the buffer, so a negative or huge value does
            // not reach the allocation.
            if (h.length < 0 || size_t(h.length) > kMaxNoticeBytes)
                break; // a length no server sends: the stream cannot be trusted any more
            std::string payload(size_t(h.length), '\0');
            if (!pipe.ReadFullUnlimited(payload.data(), payload.size()))
                break;
            std::string sender, text;
            if (DecodeShortMsg(payload, sender, text) && m_notices.shortMsg)
                m_notices.shortMsg(FromWire(sender, kShortMsgSenderKept), FromWire(text, kShortMsgTextKept));
        } else if (h.code == PIPE_NOTICE_DATA_CHANGED) {
            uint8_t mask[4];
            if (!pipe.ReadFullUnlimited(mask, 4))
                break;
            // The lowest byte comes first: 04 01 00 00 gives 4 + 256 = 260. Widening each byte to
            // uint32_t before the shift keeps the top byte out of a signed int's sign bit.
            uint32_t m = uint32_t(mask[0]) | uint32_t(mask[1]) << 8 | uint32_t(mask[2]) << 16 | uint32_t(mask[3]) << 24;
            if (m_notices.dataChanged)
                m_notices.dataChanged(m);
        } else if (h.code == PIPE_NOTICE_OWNERS) {
            if (m_notices.ownersChanged)
                m_notices.ownersChanged();
        }
        if (m_stopping)
            break;
    }
    // The descriptor belongs to m_send, which closes it.
    pipe.Release();
    // With m_stopping set the end was asked for, by Disconnect or Logout, and is not reported.
    if (!m_stopping && m_notices.listenerStopped)
        m_notices.listenerStopped();
}

void CCollabClient::Disconnect()
{
    // The order matters: the flag marks the end as wanted, the shutdown wakes the blocked read,
    // and the join waits for the thread. Closing before the join could let the descriptor number
    // be reused while the listener still reads from it.
    m_stopping = true;
    m_send.Shutdown();
    if (m_listener.joinable())
        m_listener.join();
    m_send.Close();
    m_listen.Close();
}

// Both pointers must be valid. No server sets both flags, a refusal sets only openFailed, and
// otherwise both stay false. The local side is closed in all three cases.
void CCollabClient::Logout(bool* waitFailed, bool* openFailed)
{
    *waitFailed = *openFailed = false;
    // The server ends the listener's connection as soon as it has the logout, maybe before the
    // disconnect below: the listener must take that end for the logout's, not for a lost server.
    m_stopping = true;
    CPipe pipe;
    PipeOpen opened = pipe.Open(FormatCorePipeName(m_local, m_serverName), m_transport);
    if (opened == PipeOpen::NoServer)
        *waitFailed = *openFailed = true;
    else if (opened == PipeOpen::Refused)
        *openFailed = true;
    else
        pipe.WriteFull(EncodeHeader({0, PIPE_REQ_LOGOUT, uint8_t(m_userNo)}));
    pipe.Close();
    Disconnect();
}

// Sends a request without reading a reply; that is the caller's part, as is holding m_listenMutex.
// The length goes into the header as given and is not compared with the payload: Fetch passes 0 or
// 4 with a payload of two 32-bit values, 8 bytes.
bool CCollabClient::Request(int32_t code, int32_t length, const std::string& payload, std::string* error)
{
    if (!m_listen.IsOpen()) {
        SetError(error, "未连接协同服务器");
        return false;
    }
    if (!m_listen.WriteFull(EncodeHeader({length, code, uint8_t(m_userNo)}) + payload)) {
        SetError(error, "协同服务器连接中断");
        // Part of the message may have gone out, so the pipe cannot carry another request.
        m_listen.Close();
        return false;
    }
    return true;
}

// Reads fixed-size frames until the collector wants no more. On failure data is left untouched and
// the pipe stays open, possibly with unread frames in it, so callers on the listen pipe close it.
bool CCollabClient::ReceiveFrameStream(CPipe& pipe, std::string& data, std::string* error, CStreamBudget* budget)
{
    CFrameCollector frames(budget);
    uint8_t frame[kPipeFrameBytes];
    for (;;) {
        if (!pipe.ReadFull(frame, sizeof frame)) {
            SetError(error, "与协同服务器的连接中断，数据未收全");
            return false;
        }
        if (!frames.Add(frame))
            break;
    }
    // The collector stops the loop both at the end of the stream and when a limit is passed; this
    // tells the two apart.
    if (frames.Overflowed()) {
        SetError(error, "协同服务器的数据超出上限");
        return false;
    }
    data = frames.Take();
    return true;
}

uint32_t CCollabClient::GetNewHandle()
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    uint8_t reply[4];
    if (!Request(PIPE_REQ_NEW_HANDLE, 0, {}, nullptr) || !m_listen.ReadFull(reply, 4)) {
        // A reply arriving late would be taken for the answer to the next request, so the pipe is
        // not used again.
        m_listen.Close();
        throw CString("服务器已关闭！");
    }
    uint32_t handle = uint32_t(reply[0]) | uint32_t(reply[1]) << 8 | uint32_t(reply[2]) << 16 | uint32_t(reply[3]) << 24;
    if (handle == 0) {
        // No handle could be kept for us: the server says why.
        std::string error;
        // Confirm fills in the error only when it fails. When it succeeds the server gave no
        // reason, and a general text is used instead.
        if (Confirm(&error))
            error = "协同服务器未能分配新构件的句柄";
        throw CString(error);
    }
    return handle;
}

// The owners reply serves only as a sign that the server has finished what came before on this
// pipe; its records are not decoded.
bool CCollabClient::Confirm(std::string* error)
{
    std::string data;
    if (!Request(PIPE_REQ_FETCH_OWNERS, 0, {}, error))
        return false;
    if (!ReceiveFrameStream(m_listen, data, nullptr)) {
        SetError(error, "与协同服务器的连接中断，无法确认服务器已保存");
        m_listen.Close();
        return false;
    }
    std::string reason;
    // A refusal arrives as a complete reply, so the pipe is still in step and stays open for the
    // next request.
    if (DecodeRefusal(data, &reason)) {
        if (error)
            *error = FromWire(reason, kMaxNoticeBytes).Str();
        return false;
    }
    return true;
}

bool CCollabClient::SendShortMsg(const CString& receiver, const CString& text, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    std::string to = ToWire(receiver), bytes = ToWire(text);
    if (!ShortMsgFits(to, ToWire(m_userName), bytes)) {
        SetError(error, "短消息太长，未发送");
        return false;
    }
    std::string payload = EncodeShortMsg(to, bytes);
    // No reply is read, so true means only that the message was written to the pipe, not that it
    // reached the receiver.
    return Request(PIPE_REQ_SHORT_MSG, int32_t(payload.size()), payload, error);
}

bool CCollabClient::FetchUserList(USER_STRU users[kUserCount], std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    // The records are cleared before anything can fail, so the caller does not see an earlier list
    // after an error.
    for (int i = 0; i < kUserCount; ++i)
        users[i] = USER_STRU();
    std::string data;
    if (!Request(PIPE_REQ_USER_LIST, 0, {}, error) || !ReceiveFrameStream(m_listen, data, error)) {
        m_listen.Close();
        return false;
    }
    DecodeUserList(data, users);
    return true;
}

bool CCollabClient::FetchOwners(std::vector<PermRecord>& records, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    std::string data;
    if (!Request(PIPE_REQ_FETCH_OWNERS, 0, {}, error) || !ReceiveFrameStream(m_listen, data, error)) {
        m_listen.Close();
        return false;
    }
    DecodePermStream(data, records);
    return true;
}

bool CCollabClient::GrantOwners(const std::vector<PermRecord>& records, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    if (!Request(PIPE_REQ_GRANT, 0, EncodeFrameStream(EncodePermStream(records)), error))
        return false;
    return Confirm(error);
}

bool CCollabClient::Fetch(bool taskLoad, int32_t permFlag, uint32_t mask, std::vector<PermRecord>* perms,
                          std::string& image, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    std::string payload;
    // A task load overrides the caller's values: it sends 0 for permFlag and -1 for the mask, so
    // no permission records are awaited and perms stays unchanged.
    AppendInt32(payload, taskLoad ? 0 : permFlag);
    AppendInt32(payload, taskLoad ? -1 : int32_t(mask));
    if (!Request(PIPE_REQ_FETCH, taskLoad ? 4 : 0, payload, error))
        return false;
    if (!taskLoad && permFlag) {
        std::string data;
        if (!ReceiveFrameStream(m_listen, data, error)) {
            m_listen.Close();
            return false;
        }
        // The records come ahead of the image in the same pipe, so they are read even when the
        // caller does not want them.
        if (perms)
            DecodePermStream(data, *perms);
    }
    if (!ReceiveFrameStream(m_listen, image, error)) {
        m_listen.Close();
        return false;
    }
    return true;
}

bool CCollabClient::Upload(int32_t taskValue, int32_t permFlag, std::vector<PermRecord>* perms,
                           const std::function<std::string()>& makeImage, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    // The && makes the order: makeImage runs only after the records have been received. It runs
    // with m_listenMutex held, so it must not call GetNewHandle or another request of this client,
    // which would lock the same mutex again.
    return UploadBeginLocked(taskValue, permFlag, perms, error) && UploadFinishLocked(makeImage(), error);
}

bool CCollabClient::UploadBegin(int32_t taskValue, int32_t permFlag, std::vector<PermRecord>* perms,
                                std::string* error)
{
    // The lock is released on return, so it does not keep other requests out until UploadFinish;
    // the caller has to see to that.
    std::lock_guard<std::mutex> lock(m_listenMutex);
    return UploadBeginLocked(taskValue, permFlag, perms, error);
}

bool CCollabClient::UploadFinish(const std::string& image, std::string* error)
{
    std::lock_guard<std::mutex> lock(m_listenMutex);
    return UploadFinishLocked(image, error);
}

bool CCollabClient::UploadBeginLocked(int32_t taskValue, int32_t permFlag, std::vector<PermRecord>* perms,
                                      std::string* error)
{
    std::string payload;
    AppendInt32(payload, taskValue);
    AppendInt32(payload, permFlag);
    if (!Request(PIPE_REQ_UPLOAD, 0, payload, error))
        return false;
    if (permFlag) {
        std::string data;
        if (!ReceiveFrameStream(m_listen, data, error)) {
            m_listen.Close();
            return false;
        }
        if (perms)
            DecodePermStream(data, *perms);
    }
    return true;
}

bool CCollabClient::UploadFinishLocked(const std::string& image, std::string* error)
{
    // The image goes out without a header of its own, as the continuation of the upload request
    // already sent.
    if (!m_listen.WriteFull(EncodeFrameStream(image))) {
        SetError(error, "协同服务器连接中断");
        m_listen.Close();
        return false;
    }
    return Confirm(error);
}
