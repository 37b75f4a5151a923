// The client against a server that misbehaves: refusal, delay, a hang-up in the middle of a frame,
// short replies and oversized counts. Each is reported and the model stays as it was. The same
// server records the request bytes the client sends.
#include "collab_bytes.h"
#include "collab_fault_server.h"
#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab_tower.h"
#include "model/document/vekdoc.h"
#include "platform/codepage.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

namespace {

using collabtest::Difference;
using collabtest::FaultServer;
using collabtest::Le32;
using collabtest::MakeTower;

class FaultyServer : public testing::Test {
protected:
    void SetUp() override
    {
        transport.socketPath = vektest::Home() / "pipes" / "vekcollabd.sock";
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
        // The reply stops short and the rest never comes while the client waits: the client's
        // time limit ends the wait. Only the fetch is given a short limit; the login before it
        // has the usual one.
        bool unanswered = false;
    };
    std::vector<Case> cases = {
        {"delay", [](FaultServer& s, CPipe& p, const PipeMsgHeader&) {
             Payload(s, p, 8);
             FaultServer::WaitForHangUp(p);
         }, true},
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
             FaultServer::WaitForHangUp(p);
         }, true},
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
        if (c.unanswered)
            client.SetTimeout(300);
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

TEST_F(FaultyServer, AnUploadIsSavedOnlyWhenTheServerConfirmsItAndARefusalSaysWhy)
{
    const std::string reason = "协同服务器磁盘已满";
    struct Case {
        const char* what;
        bool hangUp;  // the server takes the frames and goes away without a word
        bool refuse;  // the server answers the confirmation with a refusal
    };
    // The owners and the user's own parts, asked for first since the owners changed: none (the
    // task value and eleven empty lists; user 2 gets no tower header).
    std::string noParts;
    for (int i = 0; i < 12; ++i)
        noParts += Le32(0);
    for (Case c : {Case{"hang-up", true, false}, Case{"refusal", false, true}, Case{"confirmed", false, false}}) {
        FaultServer server(transport.socketPath);
        server.script = [&](CPipe& p, const PipeMsgHeader& h) {
            if (h.code == PIPE_REQ_FETCH) {
                EXPECT_EQ(Payload(server, p, 8), Le32(1) + Le32(int32_t(UserBit(2) | kOpenOwnerBit)));
                p.WriteFull(EncodeFrameStream(EncodePermStream({})) + EncodeFrameStream(noParts));
            } else if (h.code == PIPE_REQ_UPLOAD) {
                // The upload itself asks for no owners: they came with the fetch before it.
                EXPECT_EQ(Payload(server, p, 8).substr(4), Le32(0));
                std::string data;
                CCollabClient::ReceiveFrameStream(p, data, nullptr);
                if (c.hangUp)
                    p.Close();
            } else if (h.code == PIPE_REQ_FETCH_OWNERS) {
                p.WriteFull(EncodeFrameStream(c.refuse ? EncodeRefusal(*TryUtf8ToCp936(reason))
                                                       : EncodePermStream({})));
            } else if (h.code == PIPE_REQ_NEW_HANDLE) {
                p.WriteFull(Le32(0)); // no handle, the reason to follow
            }
        };
        CCollabClient client(transport);
        ASSERT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::Ok) << c.what;
        std::atomic<int32_t> dataMask{0}, ownersChanged{1};
        std::string error;
        bool saved = UploadModel(client, tower, {dataMask, ownersChanged}, 9, &error);
        EXPECT_EQ(saved, !c.hangUp && !c.refuse) << c.what;
        if (c.refuse) {
            EXPECT_EQ(error, reason);
        } else if (c.hangUp) {
            EXPECT_FALSE(error.empty());
        }
        // The owners were taken in before the upload went, whatever became of it.
        EXPECT_EQ(ownersChanged.load(), 0) << c.what;
        if (c.refuse) {
            try {
                client.GetNewHandle();
                ADD_FAILURE() << "a handle of 0 was taken";
            } catch (const CString& text) {
                EXPECT_EQ(text.Str(), reason);
            }
        }
        client.Disconnect();
        std::filesystem::remove(transport.socketPath);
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
    std::promise<void> stopped;
    CollabNotices n;
    n.shortMsg = [&](const CString&, const CString& text) {
        EXPECT_EQ(text, CString("hi"));
        ++messages;
    };
    n.dataChanged = [&](uint32_t m) { mask |= m; };
    n.listenerStopped = [&] { stopped.set_value(); };
    CCollabClient client(transport);
    client.SetNotices(n);
    ASSERT_EQ(client.Login(true, "", "zhang", CVekDoc::kProductVersion), LoginResult::Ok);
    stopped.get_future().wait(); // the oversized notice ends the listener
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
        } else if (h.code == PIPE_REQ_FETCH_OWNERS) {
            p.WriteFull(EncodeFrameStream(EncodePermStream({})));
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
    // The upload and the grant are each confirmed by the owners request that follows them: it
    // is answered only once the server is done with what came before.
    const std::string confirm = EncodeHeader({0, 9, 2});
    size_t afterFrames = rest.find(']') + 1;
    EXPECT_EQ(rest.substr(afterFrames, confirm.size()), confirm);
    const std::string grant = EncodeHeader({0, 8, 2}) + Le32(0); // grant of nothing
    size_t at = rest.find(grant);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(rest.substr(at + grant.size(), confirm.size()), confirm);
    EXPECT_NE(rest.find(EncodeHeader({0, 3, 2})), std::string::npos);
}

} // namespace
