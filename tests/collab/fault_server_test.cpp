// The client against a server that misbehaves: refusal, delay, a hang-up in the middle of a frame,
// short replies and oversized counts. Each is reported and the model stays as it was. The same
// server records the request bytes the client sends.
#include "collab_bytes.h"
#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab_tower.h"
#include "model/document/vekdoc.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using collabtest::Difference;
using collabtest::Le32;


using collabtest::MakeTower;


// A server on the local socket that logs everybody in as user 2 and hands every listen-pipe
// request to a script; the send pipe gets what `notices` holds once it is opened.
class FaultServer {
public:
    using Script = std::function<void(CPipe& pipe, const PipeMsgHeader& header)>;

    FaultServer(const std::filesystem::path& socket, bool refuse = false) : m_refuse(refuse)
    {
        std::filesystem::create_directories(socket.parent_path());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socket.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 8);
        m_thread = std::thread([this] { Accept(); });
    }
    ~FaultServer()
    {
        m_stop = true;
        m_thread.join();
        for (std::thread& t : m_handlers)
            t.join();
        ::close(m_fd);
    }
    Script script;
    std::string notices;
    std::mutex mutex;
    std::string received; // every byte the listen pipe got, headers and payloads

private:
    void Accept()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) != 1)
                continue;
            int fd = ::accept(m_fd, nullptr, nullptr);
            if (fd >= 0)
                m_handlers.emplace_back([this, fd] { Handle(fd); });
        }
    }
    void Handle(int fd)
    {
        CPipe pipe(fd, 2000);
        uint8_t len[2];
        if (!pipe.ReadFull(len, 2))
            return;
        std::string name(size_t(len[0] | len[1] << 8), '\0');
        if (!pipe.ReadFull(name.data(), name.size()))
            return;
        uint8_t answer = m_refuse ? 0 : 1;
        pipe.WriteFull(&answer, 1);
        if (m_refuse)
            return;
        if (name == "Vek\\CorePipe") {
            uint8_t head[9];
            if (!pipe.ReadFull(head, 9))
                return;
            PipeMsgHeader h = DecodeHeader(head);
            std::string payload(size_t(std::max(0, h.length)), '\0');
            pipe.ReadFull(payload.data(), payload.size());
            if (h.code == PIPE_REQ_LOGIN)
                pipe.WriteFull(Le32(2));
            else if (h.code == PIPE_REQ_VERSION)
                pipe.WriteFull(EncodeVersionReply(CVekDoc::kProductVersion));
        } else if (name.find("_SendPipe") != std::string::npos) {
            pipe.WriteFull(notices);
            // Keep the pipe open until the client goes.
            while (!m_stop) {
                pollfd p{pipe.Fd(), POLLIN, 0};
                char b;
                if (::poll(&p, 1, 20) == 1 && ::recv(pipe.Fd(), &b, 1, 0) <= 0)
                    break;
            }
        } else {
            for (;;) {
                uint8_t head[9];
                if (!pipe.ReadFull(head, 9))
                    return;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    received.append(reinterpret_cast<char*>(head), 9);
                }
                if (script)
                    script(pipe, DecodeHeader(head));
                if (m_stop)
                    return;
            }
        }
    }
    int m_fd = -1;
    bool m_refuse;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<std::thread> m_handlers;
};

class FaultyServer : public testing::Test {
protected:
    void SetUp() override
    {
        transport.socketPath = vektest::Home() / "pipes" / "vekcollabd.sock";
        transport.timeoutMs = 300;
        CTower::SetCurTower(&tower);
        parts = MakeTower(tower, 0x2);
        before = ImageOf(tower);
    }
    void TearDown() override { CTower::SetCurTower(nullptr); }
    static std::string ImageOf(CTower& t)
    {
        CMemBuffer buf(0);
        WriteModelImage(t, buf, TaskLoadLayout(), 0);
        return std::string(buf.GetBufferPtr(), size_t(buf.GetLength()));
    }
    // Reads `n` payload bytes of the request into the record.
    static std::string Payload(FaultServer& s, CPipe& pipe, size_t n)
    {
        std::string bytes(n, '\0');
        pipe.ReadFull(bytes.data(), n);
        std::lock_guard<std::mutex> lock(s.mutex);
        s.received += bytes;
        return bytes;
    }
    CollabTransport transport;
    CTower tower;
    collabtest::TowerParts parts{};
    std::string before;
};

TEST_F(FaultyServer, ARefusedOrAbsentServerIsReportedAtLogin)
{
    CCollabClient client(transport);
    EXPECT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::CoreWait1);
    FaultServer refusing(transport.socketPath, true);
    EXPECT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::CoreOpen1);
    EXPECT_STREQ(LoginResultMessage(LoginResult::CoreOpen1), "连接服务器失败#1！!");
}

TEST_F(FaultyServer, EachFaultOfAReplyIsReportedAndTheModelIsKept)
{
    // A sound task-load image of an empty tower whose first list claims 0x7FFFFFFF records.
    std::string oversized;
    {
        CTower empty;
        empty.Empty();
        CTower::SetCurTower(&tower);
        oversized = ImageOf(empty);
        oversized.replace(oversized.size() - 48, 4, Le32(0x7FFFFFFF));
    }
    struct Case {
        const char* what;
        std::function<void(FaultServer&, CPipe&, const PipeMsgHeader&)> reply;
    };
    std::vector<Case> cases = {
        {"delay", [](FaultServer& s, CPipe& p, const PipeMsgHeader&) {
             Payload(s, p, 8);
             std::this_thread::sleep_for(std::chrono::milliseconds(800));
         }},
        {"hang-up mid-frame", [](FaultServer& s, CPipe& p, const PipeMsgHeader&) {
             Payload(s, p, 8);
             p.WriteFull(std::string(500, '\0'));
             p.Close();
         }},
        {"short reply", [](FaultServer& s, CPipe& p, const PipeMsgHeader&) {
             Payload(s, p, 8);
             std::string frame(1024, '\0');
             frame[1023] = 1; // more frames promised, none sent
             p.WriteFull(frame);
             std::this_thread::sleep_for(std::chrono::milliseconds(800));
         }},
        {"oversized counts", [&](FaultServer& s, CPipe& p, const PipeMsgHeader&) {
             Payload(s, p, 8);
             p.WriteFull(EncodeFrameStream(oversized));
         }},
        {"garbage image", [](FaultServer& s, CPipe& p, const PipeMsgHeader&) {
             Payload(s, p, 8);
             p.WriteFull(EncodeFrameStream(std::string(3000, '\x7F')));
         }},
    };
    for (Case& c : cases) {
        FaultServer server(transport.socketPath);
        server.script = [&](CPipe& p, const PipeMsgHeader& h) { c.reply(server, p, h); };
        CCollabClient client(transport);
        ASSERT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::Ok) << c.what;
        int32_t task = 5;
        std::string error;
        EXPECT_FALSE(LoadTask(client, tower, &task, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(task, 5) << c.what;
        EXPECT_EQ(Difference(ImageOf(tower), before), -1) << c.what;
        client.Disconnect();
        std::filesystem::remove(transport.socketPath);
    }
}

TEST_F(FaultyServer, ARequestForAHandleThatGetsNoAnswerThrowsTheServerClosedText)
{
    FaultServer server(transport.socketPath);
    server.script = [](CPipe& p, const PipeMsgHeader&) { p.Close(); };
    CCollabClient client(transport);
    ASSERT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::Ok);
    try {
        client.GetNewHandle();
        ADD_FAILURE() << "no exception";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("服务器已关闭！"));
    }
}

TEST_F(FaultyServer, AnOversizedNoticeEndsTheListenerQuietly)
{
    FaultServer server(transport.socketPath);
    std::string good = EncodeShortMsg("li", "hi");
    server.notices = EncodeHeader({int32_t(good.size()), PIPE_NOTICE_SHORT_MSG, 2}) + good +
                     EncodeHeader({99, 77, 2}) + // unknown code: only its header is consumed
                     EncodeHeader({0, PIPE_NOTICE_DATA_CHANGED, 2}) + Le32(0x80000000u) +
                     EncodeHeader({0x7FFFFFFF, PIPE_NOTICE_SHORT_MSG, 2}) + "tail";
    std::atomic<int> messages{0};
    std::atomic<uint32_t> mask{0};
    CollabNotices n;
    n.shortMsg = [&](const CString&, const CString& text) {
        EXPECT_EQ(text, CString("hi"));
        ++messages;
    };
    n.dataChanged = [&](uint32_t m) { mask |= m; };
    CCollabClient client(transport);
    client.SetNotices(n);
    ASSERT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::Ok);
    for (int i = 0; i < 200 && mask.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(messages.load(), 1);
    EXPECT_EQ(mask.load(), 0x80000000u);
    client.Disconnect(); // joins the listener
}

TEST_F(FaultyServer, TheRequestBytesAreThoseOfTheProtocol)
{
    FaultServer server(transport.socketPath);
    std::string image = ImageOf(tower);
    CMemBuffer update(0);
    WriteModelImage(tower, update, UpdateLayout(0x6), 0);
    server.script = [&](CPipe& p, const PipeMsgHeader& h) {
        if (h.code == PIPE_REQ_FETCH) {
            std::string payload = Payload(server, p, 8);
            if (h.length == 0 && payload.substr(0, 4) == Le32(1))
                p.WriteFull(EncodeFrameStream(EncodePermStream({})));
            p.WriteFull(EncodeFrameStream(h.length == 4 ? image
                                                        : std::string(update.GetBufferPtr(), size_t(update.GetLength()))));
        } else if (h.code == PIPE_REQ_UPLOAD) {
            Payload(server, p, 8);
            std::string data;
            CCollabClient::ReceiveFrameStream(p, data, nullptr);
            std::lock_guard<std::mutex> lock(server.mutex);
            server.received += "[frames " + std::to_string(data.size()) + "]";
        } else if (h.code == PIPE_REQ_NEW_HANDLE) {
            p.WriteFull(Le32(0x99));
        } else if (h.code == PIPE_REQ_GRANT) {
            std::string data;
            CCollabClient::ReceiveFrameStream(p, data, nullptr);
            std::lock_guard<std::mutex> lock(server.mutex);
            server.received += data.substr(0, 4);
        }
    };
    CCollabClient client(transport);
    ASSERT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::Ok);
    std::atomic<int32_t> dataMask{0}, ownersChanged{0};
    CollabPending pending{dataMask, ownersChanged};
    int32_t task = 0;
    std::string error;
    ASSERT_TRUE(LoadTask(client, tower, &task, &error)) << error;
    pending.ownersChanged = 1;
    ASSERT_TRUE(UpdateData(client, tower, pending, 0x6, &task, &error)) << error;
    EXPECT_EQ(pending.ownersChanged.load(), 0);
    ASSERT_TRUE(UploadModel(client, tower, pending, 9, &error)) << error;
    ASSERT_TRUE(client.GrantOwners({}, &error));
    client.GetNewHandle();
    std::lock_guard<std::mutex> lock(server.mutex);
    std::string expected = EncodeHeader({4, 6, 2}) + Le32(0) + Le32(0xFFFFFFFFu) + // task load
                           EncodeHeader({0, 6, 2}) + Le32(1) + Le32(6) +           // data update
                           EncodeHeader({0, 5, 2}) + Le32(9) + Le32(0);            // upload
    ASSERT_GE(server.received.size(), expected.size());
    EXPECT_EQ(server.received.substr(0, expected.size()), expected);
    std::string rest = server.received.substr(expected.size());
    EXPECT_EQ(rest.substr(0, 7), "[frames");
    EXPECT_NE(rest.find(EncodeHeader({0, 8, 2}) + Le32(0)), std::string::npos); // grant of nothing
    EXPECT_NE(rest.find(EncodeHeader({0, 3, 2})), std::string::npos);
}

} // namespace
