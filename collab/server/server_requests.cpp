// The requests vekcollabd serves: login, version and logout on the core pipe; handles, messages,
// uploads, fetches, the user list and owners on a user's listen pipe; notices on the send pipes.
#include "collab/server/server.h"

#include "collab/client.h"
#include "collab/model_image.h"
#include "collab/permissions.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cstring>

namespace {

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

} // namespace

void CCollabServer::ServeCore(CPipe& pipe, const PipeMsgHeader& h, const std::string& name)
{
    if (h.code == PIPE_REQ_LOGIN) {
        int32_t number = -1;
        // Names that could leave the pipe folder or make no pipe name get no number.
        if (IsAcceptableUserName(name)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            number = UserNumberLocked(name);
            if (number >= 0) {
                m_users[size_t(number)].name = name;
                m_users[size_t(number)].loggedIn = true;
            }
        }
        pipe.WriteFull(Int32Bytes(number));
    } else if (h.code == PIPE_REQ_VERSION) {
        pipe.WriteFull(EncodeVersionReply(m_opt.version));
    } else if (h.code == PIPE_REQ_LOGOUT) {
        if (h.user < kUserCount) {
            std::lock_guard<std::mutex> lock(m_mutex);
            User& u = m_users[h.user];
            u.loggedIn = false;
            if (u.send)
                u.send->Shutdown();
            u.send.reset();
        }
    }
}

int32_t CCollabServer::UserNumberLocked(const std::string& name)
{
    int32_t number = m_store.UserNumber(name);
    if (number >= 0)
        return number;
    // Every number is taken: a user who is away and owns nothing in the tower gives his up.
    uint32_t owned = 0;
    for (const PermRecord& r : CollectPermRecords(*m_tower))
        owned |= r.mask | r.startMask | r.endMask;
    for (int32_t i = 0; i < kUserCount; ++i) {
        User& u = m_users[size_t(i)];
        if (u.loggedIn || (owned & UserBit(i)) || !m_store.ReassignUser(i, name))
            continue;
        u.send.reset();
        return i;
    }
    return -1;
}

void CCollabServer::AttachSend(std::unique_ptr<CPipe> pipe, int32_t user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    User& u = m_users[size_t(user)];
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

bool CCollabServer::SaveTowerLocked(int32_t uploader, const std::string& upload, const std::string& grants)
{
    CMemBuffer image(ImageGrowthStep(*m_tower));
    WriteModelImage(*m_tower, image, TaskLoadLayout(), m_store.TaskValue());
    return m_store.SaveTower(std::string(image.GetBufferPtr(), size_t(image.GetLength())), uploader, upload, grants);
}

void CCollabServer::ServeListen(CPipe& pipe, int32_t user)
{
    for (;;) {
        uint8_t head[kPipeHeaderBytes];
        if (!pipe.ReadFullUnlimited(head, sizeof head))
            return;
        PipeMsgHeader h = DecodeHeader(head);
        // The user is the pipe's, whatever the header's user byte says.
        bool ok = false;
        switch (h.code) {
        case PIPE_REQ_NEW_HANDLE: ok = OnNewHandle(pipe); break;
        case PIPE_REQ_SHORT_MSG: ok = OnShortMsg(pipe, user, h); break;
        case PIPE_REQ_UPLOAD: ok = OnUpload(pipe, user); break;
        case PIPE_REQ_FETCH: ok = OnFetch(pipe, user, h); break;
        case PIPE_REQ_USER_LIST: ok = OnUserList(pipe); break;
        case PIPE_REQ_GRANT: ok = OnGrant(pipe, user); break;
        case PIPE_REQ_FETCH_OWNERS: ok = OnFetchOwners(pipe); break;
        default: ok = false; // the length of an unknown request cannot be known
        }
        if (!ok)
            return;
    }
}

bool CCollabServer::OnNewHandle(CPipe& pipe)
{
    uint32_t h = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        h = m_store.NextHandle();
    }
    return pipe.WriteFull(Int32Bytes(int32_t(h)));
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
        m_store.AddMessage(receiver, sender, text);
        return true;
    }
    return true; // no such user: the message goes nowhere
}

bool CCollabServer::OnUpload(CPipe& pipe, int32_t user)
{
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
        }
        if (!pipe.WriteFull(EncodeFrameStream(perms)))
            return false;
    }
    std::string image;
    if (!CCollabClient::ReceiveFrameStream(pipe, image, nullptr, &m_streams))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t none = 0;
    if (!ReadModelImage(*m_tower, image.data(), image.size(), UploadLayout(user), ImageRead::Merge, &none))
        return false; // a damaged upload changes nothing; the client learns it by the closed pipe
    if (!SaveTowerLocked(user, image, {}))
        return false;
    NotifyOthers(user, PIPE_NOTICE_DATA_CHANGED, Int32Bytes(int32_t(UserBit(user))));
    return true;
}

bool CCollabServer::OnFetch(CPipe& pipe, int32_t user, const PipeMsgHeader& h)
{
    (void)user;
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
        if (!taskLoad && flag)
            out = EncodeFrameStream(EncodePermStream(CollectPermRecords(*m_tower)));
        CMemBuffer image(ImageGrowthStep(*m_tower));
        WriteModelImage(*m_tower, image, taskLoad ? TaskLoadLayout() : UpdateLayout(uint32_t(mask)),
                        m_store.TaskValue());
        out += EncodeFrameStream(std::string_view(image.GetBufferPtr(), size_t(image.GetLength())));
    }
    return pipe.WriteFull(out);
}

bool CCollabServer::OnUserList(CPipe& pipe)
{
    USER_STRU users[kUserCount];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < kUserCount; ++i) {
            const User& u = m_users[size_t(i)];
            users[i].state = u.loggedIn ? 1 : 0;
            users[i].userNo = i;
            std::memcpy(users[i].name, u.name.data(), std::min(u.name.size(), kUserNameBytes));
        }
    }
    return pipe.WriteFull(EncodeFrameStream(EncodeUserList(users)));
}

bool CCollabServer::OnGrant(CPipe& pipe, int32_t user)
{
    std::string data;
    if (!CCollabClient::ReceiveFrameStream(pipe, data, nullptr, &m_streams))
        return false;
    std::vector<PermRecord> records;
    DecodePermStream(data, records);
    std::lock_guard<std::mutex> lock(m_mutex);
    // A user hands on only what he holds.
    std::vector<PermRecord> applied;
    for (const PermRecord& r : records)
        if (ApplyPermRecord(*m_tower, r, UserBit(user)))
            applied.push_back(r);
    if (!SaveTowerLocked(-1, {}, EncodePermStream(applied)))
        return false;
    NotifyOthers(user, PIPE_NOTICE_OWNERS, {});
    return true;
}

bool CCollabServer::OnFetchOwners(CPipe& pipe)
{
    std::string out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        out = EncodeFrameStream(EncodePermStream(CollectPermRecords(*m_tower)));
    }
    return pipe.WriteFull(out);
}
