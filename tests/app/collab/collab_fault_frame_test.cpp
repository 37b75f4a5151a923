// Vek in client mode against a server that misbehaves: each fault of a reply to File > 加载任务 and
// 更新数据 is reported and the model stays as it was.
#include "app/collab/collab_app.h"
#include "collab/client.h"
#include "collab_fault_server.h"
#include "dialogs/collab/collab_dialogs.h"
#include "frame_test_support.h"

using namespace frametest;

namespace {

class CollabFaultFrame : public StartupFixture {
protected:
    CollabFaultFrame()
    {
        login = [](CVekApp& a) {
            InstallCollaboration(a);
            return CollabLogin(a);
        };
    }
    std::filesystem::path Socket() const { return DefaultCollabSocketPath(vektest::Home()); }
};

// The request's 8 payload bytes, read so that the reply follows them.
void SkipPayload(CPipe& pipe)
{
    char payload[8];
    pipe.ReadFull(payload, sizeof payload);
}

TEST_F(CollabFaultFrame, AFaultyReplyToALoadOrAnUpdateIsReportedAndTheModelKept)
{
    struct Case {
        const char* what;
        uint32_t command;
        std::function<void(CPipe&)> reply; // to the fetch request
        const char* message;
        // The reply never comes while the client waits: the client's time limit ends the wait.
        // Only this request is given a short limit; the good replies before it have the usual one.
        bool unanswered = false;
    };
    const std::vector<Case> cases = {
        {"hang-up mid-frame", 32992, [](CPipe& p) {
             SkipPayload(p);
             p.WriteFull(std::string(500, '\0'));
             p.Close();
         }, "加载任务失败，模型未改变"},
        {"delay", 32992, [](CPipe& p) {
             SkipPayload(p);
             collabtest::FaultServer::WaitForHangUp(p);
         }, "加载任务失败，模型未改变", true},
        {"garbage image", 32992, [](CPipe& p) {
             SkipPayload(p);
             p.WriteFull(EncodeFrameStream(std::string(3000, '\x7F')));
         }, "加载任务失败，模型未改变"},
        {"short reply to an update", 40011, [](CPipe& p) {
             SkipPayload(p);
             std::string frame(1024, '\0');
             frame[1023] = 1; // another frame is announced and never comes
             p.WriteFull(frame);
             p.Close();
         }, "更新数据失败，模型未改变"},
    };
    for (const Case& c : cases) {
        collabtest::FaultServer server(Socket());
        uint32_t nextHandle = 0x100;
        server.script = [&c, &nextHandle](CPipe& p, const PipeMsgHeader& h) {
            if (h.code == PIPE_REQ_NEW_HANDLE) {
                p.WriteFull(collabtest::Le32(nextHandle++));
            } else if (h.code == PIPE_REQ_USER_LIST) {
                USER_STRU users[kUserCount] = {};
                users[2] = {1, 2, "zhang"};
                p.WriteFull(EncodeFrameStream(EncodeUserList(users)));
            } else if (h.code == PIPE_REQ_FETCH) {
                c.reply(p);
            }
        };
        ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK,
                                           [](CLoginServerDlg& d) { d.m_sUserName = "zhang"; });
        ASSERT_TRUE(Start({"-dc", "-nologo"})) << c.what;
        CTower* model = CTower::GetCurTower();
        CNode* node = model->Node.Add(true);
        uint32_t h = node->handle;
        if (c.command == 40011)
            ui.AnswerDialogAs<CUpdateUserDataDlg>("CUpdateUserDataDlg", IDOK, [](CUpdateUserDataDlg& d) {
                d.m_dwUserMask = 0x2; // zhang, user 2
            });
        if (c.unanswered)
            GetCollabClient()->SetTimeout(300);
        ASSERT_TRUE(Frame()->OnCommand(c.command)) << c.what;
        EXPECT_NE(ui.LastMessage().Str().find(c.message), std::string::npos) << c.what << ": " << ui.LastMessage();
        EXPECT_EQ(model->Node.FromHandle(h), node) << c.what;
        EXPECT_EQ(model->Node.GetNodeNum(), 1) << c.what;
        app->ExitInstance();
        app.reset();
        ui.ClearEvents();
        std::filesystem::remove(Socket());
    }
}

} // namespace
