// The requests vekcollabd serves: login, version and logout on the core pipe; handles, messages,
// uploads, fetches, the user list and owners on a user's listen pipe; notices on the send pipes.
#include "collab/server/server.h"

#include "collab/client.h"
#include "collab/model_image.h"
#include "collab/permissions.h"
#include "model/tower/tower.h"
#include "platform/codepage.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

// The highest handle a new object of an upload may carry: the counter moves past what uploads
// bring, and one upload must not be able to move it to the end of the handles.
constexpr uint32_t kHighestUploadHandle = 0x3FFFFFFFu;

bool ReadPayload(CPipe& pipe, std::string& bytes, size_t n)
{
    bytes.assign(n, '\0');
    return n == 0 || pipe.ReadFull(bytes.data(), n);
}

std::string Int32Bytes(int32_t v)
{
    std::string out;
    AppendInt32(out, v);
    return out;
}

// A text of the server's own (UTF-8) in the bytes of the wire.
std::string Wire(std::string_view utf8)
{
    auto bytes = TryUtf8ToCp936(utf8);
    return bytes ? *bytes : std::string(utf8);
}

// Why a tower (or an upload) of more than `cap` bytes is not kept.
std::string TowerTooLarge(size_t cap)
{
    // A cap below one MiB is given in bytes: "0 MB" says nothing.
    const std::string limit = cap >= (size_t(1) << 20) && cap % (size_t(1) << 20) == 0
                                  ? std::to_string(cap >> 20) + " MB"
                                  : std::to_string(cap) + " 字节";
    return "铁塔数据超出服务器的上限（" + limit + "）";
}

// A frame stream read to its end; past `cap` bytes nothing more is kept (the stream is still read
// whole, so the pipe stays in step) and *tooLarge is set.
bool ReceiveCapped(CPipe& pipe, std::string& data, size_t cap, CStreamBudget* budget, bool* tooLarge)
{
    *tooLarge = false;
    CFrameCollector frames(budget);
    uint8_t frame[kPipeFrameBytes];
    for (;;) {
        if (!pipe.ReadFull(frame, sizeof frame))
            return false;
        const bool last = frame[kPipeFrameData] == 0;
        if (!*tooLarge && frames.Size() + kPipeFrameData > cap)
            *tooLarge = true;
        if (!*tooLarge && !frames.Add(frame) && !last)
            return false; // past what all streams may hold together
        if (last)
            break;
    }
    if (!*tooLarge)
        data = frames.Take();
    return true;
}

// The sender name of the notices the server writes itself.
const char* const kServerSender = "协同服务器";

} // namespace

void CCollabServer::ServeCore(CPipe& pipe, const PipeMsgHeader& h, const std::string& name, const std::string& peer)
{
    if (h.code == PIPE_REQ_LOGIN) {
        // Names that could leave the pipe folder or make no pipe name get no number.
        int32_t reply = kLoginBadName;
        if (IsAcceptableUserName(name)) {
            // What a client of the name sent before it went is served first: a client logging in
            // again after its connection broke finds its last save stored or not, for good.
            {
                std::unique_lock<std::mutex> lock(m_sessionMutex);
                m_listenIdle.wait_for(lock, std::chrono::milliseconds(m_opt.timeoutMs),
                                      [&] { return !LeftRequestsLocked(name); });
            }
            std::scoped_lock lock(m_mutex, m_sessionMutex);
            reply = LoginLocked(name, peer);
        }
        pipe.WriteFull(Int32Bytes(reply));
    } else if (h.code == PIPE_REQ_VERSION) {
        pipe.WriteFull(EncodeVersionReply(m_opt.version));
    } else if (h.code == PIPE_REQ_LOGOUT) {
        // Only the peer that logged the user in logs him out.
        if (h.user < kUserCount) {
            std::scoped_lock lock(m_mutex, m_sessionMutex);
            User& u = m_users[h.user];
            if (!u.loggedIn || u.peer != peer)
                return;
            // Every pipe of the session closes with it: none acts in the user's name afterwards.
            EndSessionLocked(u);
        }
    }
}

int32_t CCollabServer::LoginLocked(const std::string& name, const std::string& peer)
{
    const auto now = std::chrono::steady_clock::now();
    // A name in use is not taken over, from another peer or from the same one (a second client
    // of the same name would take the first one's pipes, and it would take them back): its
    // number, pipes and messages stay with the client that logged it in. A login that is over
    // (its client hung up its pipes, or none came in time) holds nothing any more.
    for (User& u : m_users) {
        if (!u.loggedIn)
            continue;
        if (SessionLiveLocked(u, now)) {
            if (u.name == name)
                return kLoginNameInUse;
        } else {
            EndSessionLocked(u);
        }
    }
    int32_t number = UserNumberLocked(name);
    if (number == -2)
        return m_store.LastErrorFull() ? kLoginStoreFull : kLoginStoreFailed;
    if (number < 0)
        return kLoginNoNumber;
    User& u = m_users[size_t(number)];
    u.name = name;
    u.loggedIn = true;
    u.peer = peer;
    ++u.session;
    u.sessionPipes = 0;
    u.loginAt = now;
    return number;
}

int32_t CCollabServer::UserNumberLocked(const std::string& name)
{
    int32_t number = m_store.UserNumber(name);
    if (number != -1)
        return number;
    // Every number is taken: a user who is away and owns nothing in the tower gives his up.
    uint32_t owned = 0;
    for (const PermRecord& r : CollectPermRecords(*m_tower))
        owned |= r.mask | r.startMask | r.endMask;
    for (int32_t i = 0; i < kUserCount; ++i) {
        User& u = m_users[size_t(i)];
        // User 0 holds the tower header as long as there is a tower, owned parts or not.
        if (u.loggedIn || (owned & UserBit(i)) || (i == 0 && !m_committed.empty()))
            continue;
        if (!m_store.ReassignUser(i, name))
            return -2;
        u.send.reset();
        return i;
    }
    return -1;
}

void CCollabServer::AttachSend(std::unique_ptr<CPipe> pipe, int32_t user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    User& u = m_users[size_t(user)];
    // A session has one send pipe: a second one (a client that came too late for a login that
    // another client of the name has taken since) does not take it over.
    if (u.send) {
        pipe->WriteFull(&kPipeAnswerBusy, 1);
        return;
    }
    uint8_t answer = 1;
    if (!pipe->WriteFull(&answer, 1))
        return;
    pipe->SetTimeout(2000); // a client that does not read its notices loses its send pipe
    u.send = std::move(pipe);
    // Messages that came while the user was away.
    for (const CCollabStore::Message& m : m_store.PendingMessages(u.name)) {
        if (!ShortMsgFits(u.name, m.sender, m.text)) {
            m_store.RemoveMessage(m.id);
            continue;
        }
        std::string payload = EncodeShortMsg(m.sender, m.text);
        if (!u.send->WriteFull(EncodeHeader({int32_t(payload.size()), PIPE_NOTICE_SHORT_MSG, uint8_t(user)}) + payload)) {
            u.send.reset();
            return;
        }
        m_store.RemoveMessage(m.id);
    }
}

void CCollabServer::NotifyOthers(int32_t except, int32_t code, const std::string& payload)
{
    for (int i = 0; i < kUserCount; ++i) {
        User& u = m_users[size_t(i)];
        if (i == except || !u.loggedIn || !u.send)
            continue;
        if (!u.send->WriteFull(EncodeHeader({int32_t(payload.size()), code, uint8_t(i)}) + payload))
            u.send.reset();
    }
}

bool CCollabServer::SaveTowerLocked(int32_t uploader, const std::string& upload, const std::string& grants,
                                    std::string* why, int64_t handleFloor)
{
    CMemBuffer image(ImageGrowthStep(*m_tower));
    WriteModelImage(*m_tower, image, TaskLoadLayout(), m_store.TaskValue());
    std::string bytes(image.GetBufferPtr(), size_t(image.GetLength()));
    // A tower stored before the cap was lowered stays, and a save that does not make it larger
    // (a deletion, an edit, a grant) goes through: only growth past the cap is refused.
    if (bytes.size() > m_opt.maxTowerBytes && bytes.size() > m_committed.size())
        *why = TowerTooLarge(m_opt.maxTowerBytes);
    else if (m_store.SaveTower(bytes, uploader, upload, grants, handleFloor)) {
        m_committed = std::move(bytes);
        return true;
    } else
        *why = m_store.LastError();
    // What the store does not hold, nobody loads: the tower goes back to the stored one.
    int32_t task = 0;
    if (m_committed.empty() ||
        !ReadModelImage(*m_tower, m_committed.data(), m_committed.size(), TaskLoadLayout(), ImageRead::Load, &task))
        m_tower->Empty();
    return false;
}

void CCollabServer::TellOwners(ListenState& state)
{
    state.toldOwn = HandlesMeeting(*m_tower, 0xFFFFFFFFu, UploadSelectMask(state.user));
}

void CCollabServer::TellOwners(ListenState& state, const HandleSet& told)
{
    const HandleSet own = HandlesMeeting(*m_tower, 0xFFFFFFFFu, UploadSelectMask(state.user));
    HandleSet kept, nowOwn;
    std::set_difference(state.toldOwn.begin(), state.toldOwn.end(), told.begin(), told.end(), std::back_inserter(kept));
    std::set_intersection(told.begin(), told.end(), own.begin(), own.end(), std::back_inserter(nowOwn));
    state.toldOwn = UniteHandles(kept, nowOwn);
}

void CCollabServer::NoticeFromServer(int32_t user, const std::string& text)
{
    User& u = m_users[size_t(user)];
    std::string notice = EncodeShortMsg(Wire(kServerSender), text);
    if (u.loggedIn && u.send &&
        !u.send->WriteFull(EncodeHeader({int32_t(notice.size()), PIPE_NOTICE_SHORT_MSG, uint8_t(user)}) + notice))
        u.send.reset();
}

void CCollabServer::ServeListen(CPipe& pipe, int32_t user, uint64_t session)
{
    ListenState state;
    state.user = user;
    state.session = session;
    for (;;) {
        // The request counts as begun as soon as its first byte is there, before it is read: a
        // login of the user's name waits for it.
        pollfd ready{pipe.Fd(), POLLIN, 0};
        while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
        MarkListenBusy(user, pipe.Fd(), true);
        struct Idle {
            CCollabServer& server;
            int32_t user;
            int fd;
            ~Idle() { server.MarkListenBusy(user, fd, false); }
        } idle{*this, user, pipe.Fd()};
        uint8_t head[kPipeHeaderBytes];
        if (!pipe.ReadFullUnlimited(head, sizeof head))
            return;
        // A pipe acts only in the session it opened in: after a logout, or a login of the name
        // anew, it does nothing more in the user's name.
        if (!SessionCurrent(user, session))
            return;
        PipeMsgHeader h = DecodeHeader(head);
        // A refusal is told to the owners request right after it, or not at all.
        if (h.code != PIPE_REQ_FETCH_OWNERS)
            state.refusal.clear();
        // The user is the pipe's, whatever the header's user byte says.
        bool ok = false;
        switch (h.code) {
        case PIPE_REQ_NEW_HANDLE: ok = OnNewHandle(pipe, state); break;
        case PIPE_REQ_SHORT_MSG: ok = OnShortMsg(pipe, user, h); break;
        case PIPE_REQ_UPLOAD: ok = OnUpload(pipe, state); break;
        case PIPE_REQ_FETCH: ok = OnFetch(pipe, state, h); break;
        case PIPE_REQ_USER_LIST: ok = OnUserList(pipe); break;
        case PIPE_REQ_GRANT: ok = OnGrant(pipe, state); break;
        case PIPE_REQ_FETCH_OWNERS: ok = OnFetchOwners(pipe, state); break;
        default: ok = false; // the length of an unknown request cannot be known
        }
        if (!ok)
            return;
    }
}

void CCollabServer::MarkListenBusy(int32_t user, int fd, bool busy)
{
    {
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        for (User::Listen& l : m_users[size_t(user)].listens)
            if (l.fd == fd)
                l.busy = busy;
    }
    if (!busy)
        m_listenIdle.notify_all();
}

bool CCollabServer::LeftRequestsLocked(const std::string& name) const
{
    for (const User& u : m_users) {
        if (u.name != name)
            continue;
        for (const User::Listen& l : u.listens) {
            pollfd p{l.fd, POLLRDHUP, 0};
            bool gone = ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
            int unread = 0;
            if (gone && (l.busy || (::ioctl(l.fd, FIONREAD, &unread) == 0 && unread > 0)))
                return true;
        }
    }
    return false;
}

bool CCollabServer::OnNewHandle(CPipe& pipe, ListenState& state)
{
    // A handle whose counter is not stored could be given out again after a restart: none is
    // given then, and the 0 (never a handle) says so.
    std::optional<uint32_t> h;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        h = m_store.NextHandle();
        if (!h)
            state.refusal = "无法分配新构件的句柄：" + m_store.LastError();
    }
    return pipe.WriteFull(Int32Bytes(h ? int32_t(*h) : 0));
}

bool CCollabServer::OnShortMsg(CPipe& pipe, int32_t user, const PipeMsgHeader& h)
{
    if (h.length < 8 || size_t(h.length) > kMaxNoticeBytes)
        return false;
    std::string payload, receiver, text;
    if (!ReadPayload(pipe, payload, size_t(h.length)))
        return false;
    if (!DecodeShortMsg(payload, receiver, text))
        return true; // dropped, the pipe stays in step
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string& sender = m_users[size_t(user)].name;
    // What the receiver's listener could not take is not taken in either.
    if (!ShortMsgFits(receiver, sender, text))
        return true;
    for (int i = 0; i < kUserCount; ++i) {
        User& u = m_users[size_t(i)];
        if (u.name != receiver || u.name.empty())
            continue;
        std::string notice = EncodeShortMsg(sender, text);
        if (u.loggedIn && u.send &&
            u.send->WriteFull(EncodeHeader({int32_t(notice.size()), PIPE_NOTICE_SHORT_MSG, uint8_t(i)}) + notice))
            return true;
        u.send.reset();
        // What waits for one user is bounded; the sender hears of a message that was not kept.
        CCollabStore::Queue queue = m_store.WaitingMessages(receiver);
        if (queue.count >= m_opt.maxWaitingMessages ||
            queue.bytes + int64_t(sender.size() + text.size()) > m_opt.maxWaitingBytes)
            NoticeFromServer(user, Wire("用户") + receiver + Wire("的待收消息已满，这条消息未能送达。"));
        else if (!m_store.AddMessage(receiver, sender, text))
            NoticeFromServer(user, Wire("给用户") + receiver + Wire("的消息未能保存：" + m_store.LastError()));
        return true;
    }
    return true; // no such user: the message goes nowhere
}

bool CCollabServer::OnUpload(CPipe& pipe, ListenState& state)
{
    const int32_t user = state.user;
    std::string payload;
    if (!ReadPayload(pipe, payload, 8))
        return false;
    size_t pos = 0;
    int32_t task = 0, flag = 0;
    ReadInt32(payload, pos, task);
    ReadInt32(payload, pos, flag);
    if (flag) {
        std::string perms;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            perms = EncodePermStream(CollectPermRecords(*m_tower));
            TellOwners(state); // the client applies them before it makes its image
        }
        if (!pipe.WriteFull(EncodeFrameStream(perms)))
            return false;
    }
    // An upload no larger than the tower stored may make it smaller, even where the cap was
    // lowered below it since.
    size_t cap = m_opt.maxTowerBytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        cap = std::max(cap, m_committed.size());
    }
    std::string image;
    bool tooLarge = false;
    if (!ReceiveCapped(pipe, image, cap, &m_streams, &tooLarge))
        return false;
    // The whole stream was read: whatever becomes of the upload, the pipe is in step, and the
    // client hears of a refusal from the owners request it asks next.
    if (tooLarge) {
        state.refusal = "上传被拒绝，数据未保存：" + TowerTooLarge(m_opt.maxTowerBytes);
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each record is checked against the owner masks before anything of the tower changes. What
    // the image leaves out goes only when the client heard of it on this pipe (it was loaded,
    // updated or uploaded here) and was last told that it is its user's: an object it never heard
    // of (new), or one granted to its user since it was last told the owners, is not its to delete.
    HandleSet deletable;
    std::set_intersection(state.held.begin(), state.held.end(), state.toldOwn.begin(), state.toldOwn.end(),
                          std::back_inserter(deletable));
    std::string error;
    std::vector<uint32_t> foreign, losing;
    HandleSet uploaded;
    uint32_t highest = 0;
    auto vet = [&](CTower& records) {
        foreign = ForeignRecords(*m_tower, records, user, &deletable, kHighestUploadHandle + 1);
        if (!foreign.empty())
            return false;
        // A deletion never changes what its uploader does not hold: a part of another user's
        // that would lose its end node, a bolt or a segment refuses the upload.
        losing = PartsLosingLinks(*m_tower, records, user, &deletable);
        if (!losing.empty())
            return false;
        uploaded = HandlesMeeting(records, 0xFFFFFFFFu, 0xFFFFFFFFu);
        highest = HighestNewHandle(*m_tower, records);
        return true;
    };
    ImageLayout layout = UploadLayout(user);
    layout.deletable = &deletable;
    int32_t none = 0;
    if (!ReadModelImage(*m_tower, image.data(), image.size(), layout, ImageRead::Merge, &none, &error, vet)) {
        if (!foreign.empty())
            state.refusal = "上传被拒绝，数据未保存：无权修改或删除" + DescribeParts(*m_tower, foreign);
        else if (!losing.empty())
            state.refusal = "上传被拒绝，数据未保存：删除会改变其他用户的构件" + DescribeParts(*m_tower, losing);
        else
            state.refusal = "上传的数据无法读取，未保存：" + error;
        return true;
    }
    // A new object under a handle the server did not give out moves the counter past it: nobody
    // is given that handle later and finds it taken.
    std::string why;
    if (!SaveTowerLocked(user, image, {}, &why, highest ? int64_t(highest) + 1 : 0)) {
        state.refusal = "数据未保存：" + why;
        return true;
    }
    // The client knows what it sent besides what it knew, and that it sent it as its user's.
    state.held = UniteHandles(state.held, uploaded);
    TellOwners(state, uploaded);
    NotifyOthers(user, PIPE_NOTICE_DATA_CHANGED, Int32Bytes(int32_t(UserBit(user))));
    return true;
}

bool CCollabServer::OnFetch(CPipe& pipe, ListenState& state, const PipeMsgHeader& h)
{
    std::string payload;
    if (!ReadPayload(pipe, payload, 8))
        return false;
    size_t pos = 0;
    int32_t flag = 0, mask = 0;
    ReadInt32(payload, pos, flag);
    ReadInt32(payload, pos, mask);
    // The task load says length 4, the data update 0.
    bool taskLoad = h.length == 4;
    std::string out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!taskLoad && flag) {
            out = EncodeFrameStream(EncodePermStream(CollectPermRecords(*m_tower)));
            TellOwners(state);
        }
        CMemBuffer image(ImageGrowthStep(*m_tower));
        WriteModelImage(*m_tower, image, taskLoad ? TaskLoadLayout() : UpdateLayout(uint32_t(mask)),
                        m_store.TaskValue());
        out += EncodeFrameStream(std::string_view(image.GetBufferPtr(), size_t(image.GetLength())));
        // What the client has heard of once it has read the image: all of it after a task load;
        // after an update, what it had and what the image brought. Parts of other users count
        // too: one granted to the client's user later is one it knows, and may delete.
        HandleSet sent = HandlesMeeting(*m_tower, taskLoad ? 0xFFFFFFFFu : uint32_t(mask), 0xFFFFFFFFu);
        // Each record carries its owners: the client knows which of them are its user's.
        if (taskLoad)
            TellOwners(state);
        else
            TellOwners(state, sent);
        state.held = taskLoad ? std::move(sent) : UniteHandles(state.held, sent);
    }
    return pipe.WriteFull(out);
}

bool CCollabServer::OnUserList(CPipe& pipe)
{
    USER_STRU users[kUserCount];
    {
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        const auto now = std::chrono::steady_clock::now();
        for (int i = 0; i < kUserCount; ++i) {
            const User& u = m_users[size_t(i)];
            users[i].state = SessionLiveLocked(u, now) ? 1 : 0;
            users[i].userNo = i;
            std::memcpy(users[i].name, u.name.data(), std::min(u.name.size(), kUserNameBytes));
        }
    }
    return pipe.WriteFull(EncodeFrameStream(EncodeUserList(users)));
}

bool CCollabServer::OnGrant(CPipe& pipe, ListenState& state)
{
    const int32_t user = state.user;
    std::string data;
    if (!CCollabClient::ReceiveFrameStream(pipe, data, nullptr, &m_streams))
        return false;
    std::vector<PermRecord> records;
    DecodePermStream(data, records);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A grant that cannot be made as asked is refused whole, with the reason: a part nobody has,
    // a mask its user does not hold, or a part it would leave without an owner.
    std::vector<uint32_t> refused[3];
    for (const PermRecord& r : records) {
        GrantCheck check = CheckGrant(*m_tower, r, UserBit(user));
        if (check != GrantCheck::Ok)
            refused[int(check) - 1].push_back(r.handle);
    }
    const char* const why[3] = {"没有这样的构件：", "无权授权", "授权后无人拥有："};
    for (int i = 0; i < 3; ++i) {
        if (refused[i].empty())
            continue;
        state.refusal += (state.refusal.empty() ? "" : "；") + std::string(why[i]) + DescribeParts(*m_tower, refused[i]);
    }
    if (!state.refusal.empty())
        return true;
    // A user hands on only what he holds, mask by mask; the grant is kept as it took effect.
    std::vector<PermRecord> applied;
    HandleSet granted;
    for (const PermRecord& r : records) {
        PermRecord now;
        if (ApplyPermRecord(*m_tower, r, UserBit(user)) && FindPermRecord(*m_tower, r.handle, now)) {
            applied.push_back(now);
            granted.push_back(r.handle);
        }
    }
    // A grant that changes nothing writes nothing and tells nobody.
    if (applied.empty())
        return true;
    std::string failure;
    if (!SaveTowerLocked(-1, {}, EncodePermStream(applied), &failure)) {
        state.refusal = "权限未保存：" + failure;
        return true;
    }
    // The granting client set the masks it sent.
    std::sort(granted.begin(), granted.end());
    granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
    TellOwners(state, granted);
    NotifyOthers(user, PIPE_NOTICE_OWNERS, {});
    return true;
}

bool CCollabServer::OnFetchOwners(CPipe& pipe, ListenState& state)
{
    std::string out;
    if (!state.refusal.empty()) {
        out = EncodeFrameStream(EncodeRefusal(Wire(state.refusal)));
        state.refusal.clear();
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        out = EncodeFrameStream(EncodePermStream(CollectPermRecords(*m_tower)));
    }
    return pipe.WriteFull(out);
}
