// The collaboration client in the program: login, logout, notices and the client menu's commands.
#include "app/collab/collab_app.h"

#include "app/collab/part_authorize.h"
#include "app/mainfrm.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "app/vekview.h"
#include "app/vekapp.h"
#include "collab/client.h"
#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab/permissions.h"
#include "collab/relogin.h"
#include "collab/server_records.h"
#include "dialogs/collab/collab_dialogs.h"
#include "model/base/client_mode.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "platform/exceptions.h"
#include "platform/settings.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<CCollabClient> g_client;
// What the listener hands to the user-interface thread is posted to this object: made with the
// client, deleted after the logout has joined the listener, and with it whatever it still had
// waiting, so nothing posted outlives the session it came from.
std::unique_ptr<QObject> g_uiContext;
// One login dialog object serves every attempt, so a failed attempt shows the entries again.
CLoginServerDlg g_loginDlg;
// The logins again after the server was lost, and the client of the one that got in, handed
// from the loop's thread to the user-interface thread. Clients lost are kept until the logout.
CReloginLoop g_relogin;
std::mutex g_adoptMutex;
std::unique_ptr<CCollabClient> g_adopted;
std::vector<std::unique_ptr<CCollabClient>> g_retired;

// The session the model's lists are linked to: whichever client is logged in now. A tower links
// its lists once, when it is set up; a login again replaces the client, and the lists must ask
// the live one for new handles, not the one that lost its server.
class CLiveSession : public IHandleSession {
public:
    uint32_t GetNewHandle() override
    {
        if (!g_client)
            throw CString("服务器已关闭！");
        return g_client->GetNewHandle();
    }
    uint32_t GetCurUserPerm() const override { return g_client ? g_client->GetCurUserPerm() : UserBit(0); }
};
CLiveSession g_liveSession;
// The application of the login, for the waits of helpers that are not handed it.
CVekApp* g_app = nullptr;

void ListenerLost(CVekApp& app, CCollabClient* client);

// A wait on the server in progress, and a loss of the connection that came meanwhile: handling it
// closes the pipes the wait uses, so it waits until the wait is over.
bool g_waiting = false;
CCollabClient* g_lostMeanwhile = nullptr;
bool g_adoptAfterWait = false;

bool WaitOnServer(CCollabClient& client, const CString& text, const std::function<void()>& step);
void AfterWaits(CVekApp& app);
void TakeOwnersAfterLogin(CVekApp& app, CCollabClient& client, const CollabWait& wait);

CollabPending Pending(CVekApp& app)
{
    return CollabPending{app.m_nDataUpdatePending, app.m_bPermUpdatePending};
}

// From the listener thread: the notice timer is started on the user-interface thread, and only
// when the main window exists by then.
void SignalUi(CVekApp& app, QObject* context)
{
    QMetaObject::invokeMethod(context, [&app] {
        if (CMainFrame* frame = app.GetMainFrame())
            frame->StartNoticeTimer();
    }, Qt::QueuedConnection);
}

// One login attempt with the names the application holds, run off the user-interface thread
// while a window says so and offers to cancel it: a server that does not answer keeps nobody
// waiting without a word. nullopt when the user cancelled it.
std::optional<LoginResult> LoginAttempt(CVekApp& app, CCollabClient& client)
{
    const bool local = app.m_bLocalServer != 0;
    const CString server = app.m_sServerName, user = app.m_sUserName, version = CVekApp::GetProductVersion();
    LoginResult result = LoginResult::CoreWait1;
    client.PrepareLogin();
    bool finished = GetUI().RunCancellable(
        "正在登录协同服务器……", [&] { result = client.Login(local, server, user, version); },
        [&] { client.CancelLogin(); });
    if (!finished || client.LoginCancelled())
        return std::nullopt;
    return result;
}

// The message of a failed login, with the server's reason when it gave one.
CString LoginFailureText(LoginResult result, const CCollabClient& client)
{
    if (client.LoginReason().empty())
        return LoginResultMessage(result);
    return FormatText("%s\n%s", LoginResultMessage(result), client.LoginReason());
}

CollabNotices MakeNotices(CVekApp& app, QObject* context, CCollabClient* client)
{
    CollabNotices notices;
    notices.shortMsg = [&app, context](const CString& sender, const CString& text) {
        app.AddShortMsg({0, sender, text});
        SignalUi(app, context);
    };
    notices.dataChanged = [&app, context](uint32_t mask) {
        app.m_nDataUpdatePending.fetch_or(int32_t(mask));
        SignalUi(app, context);
    };
    notices.ownersChanged = [&app, context] {
        app.m_bPermUpdatePending.store(1);
        SignalUi(app, context);
    };
    notices.listenerStopped = [&app, context, client] {
        QMetaObject::invokeMethod(context, [&app, client] { ListenerLost(app, client); }, Qt::QueuedConnection);
    };
    return notices;
}

// The pause between two logins again, from the profile ("Settings"/"CollabRetry", milliseconds).
int ReloginPauseMs()
{
    int32_t ms = GetProfileInt("Settings", "CollabRetry", 5000);
    return ms > 0 ? ms : 5000;
}

// On the user-interface thread: the client of a login again takes the place of the lost one,
// with what that one knew. The lost one is kept until the logout: a command that had it in hand
// when the loss was noticed still finds it (disconnected) when it goes on.
void AdoptRelogin(CVekApp& app)
{
    if (g_waiting) {
        g_adoptAfterWait = true; // the client in use is not changed under a wait
        return;
    }
    std::unique_ptr<CCollabClient> fresh;
    {
        std::lock_guard<std::mutex> lock(g_adoptMutex);
        fresh = std::move(g_adopted);
    }
    g_relogin.Stop();
    if (!fresh || !g_client || g_client->LoggedIn())
        return;
    fresh->InheritFrom(*g_client);
    g_retired.push_back(std::move(g_client));
    g_client = std::move(fresh);
    app.m_nUserId = g_client->UserNo();
    ShowMessage("与协同服务器的连接曾中断，已重新登录。中断期间其他用户的修改请用“更新数据”取回。",
                MB_OK | MB_ICONWARNING);
    CCollabClient& client = *g_client;
    auto wait = [&client](const char* text) {
        return [&client, text](const std::function<void()>& step) { return WaitOnServer(client, text, step); };
    };
    if (!client.UnconfirmedUpload().empty()) {
        // A save that had gone out when the connection broke: the server says now whether it has it.
        UploadFate fate = UploadFate::Unknown;
        std::string error;
        bool found = FindUploadFate(client, &fate, &error, wait("正在查询中断前的保存是否已存入服务器……"));
        if (!found)
            ShowMessage(FormatText("无法查明中断前的那次保存是否已存入服务器（%s），修改仍在本机：请再次保存。", error),
                        MB_OK | MB_ICONWARNING);
        else if (fate == UploadFate::Stored)
            ShowMessage("中断前的那次保存已存入服务器。");
        else
            ShowMessage("中断前的那次保存未存入服务器，修改仍在本机：请再次保存。", MB_OK | MB_ICONWARNING);
    }
    if (client.LoggedIn())
        TakeOwnersAfterLogin(app, client, wait("正在从协同服务器取回构件权限……"));
    AfterWaits(app);
}

// After a login again: the owners the server holds now, with the parts handed to this user while
// the connection was down (no notice reached him then), come into the model; a grant whose answer
// never came is found stored or not by them.
void TakeOwnersAfterLogin(CVekApp& app, CCollabClient& client, const CollabWait& wait)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    HandleSet taken;
    std::string error;
    if (!TakeOwnParts(client, *tower, {}, &taken, &error, wait)) {
        // The next save or update takes them in.
        app.m_bPermUpdatePending.store(1);
        ShowMessage(FormatText("无法从协同服务器取回构件权限（%s），请稍后用“权限更新”或“更新数据”取回。", error),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    app.m_bPermUpdatePending.store(0);
    if (!taken.empty()) {
        if (CVekDoc* doc = dynamic_cast<CVekDoc*>(app.GetVekDoc()))
            doc->UpdateAllViews(nullptr);
        ShowMessage(FormatText("以下构件已授权给你，已从协同服务器取回：%s。", DescribeParts(*tower, taken)));
    }
    const std::vector<PermRecord> grant = client.UnconfirmedGrant();
    if (grant.empty())
        return;
    client.SetUnconfirmedGrant({});
    bool stored = true;
    for (const PermRecord& r : grant) {
        PermRecord now{};
        if (!FindPermRecord(*tower, r.handle, now) || now.mask != r.mask || now.startMask != r.startMask ||
            now.endMask != r.endMask)
            stored = false;
    }
    ShowMessage(stored ? "中断前的构件授权已存入服务器，本机已取用服务器上的权限。"
                       : "中断前的构件授权未存入服务器，权限未改变。",
                MB_OK | MB_ICONINFORMATION);
}

// The advice of a login again that failed.
CString ReloginFailureText(const CString& why)
{
    return FormatText("与协同服务器的连接已中断，重新登录失败（%s）。本机的修改仍在：程序会继续尝试重新登录"
                      "（也可用“文件/重新登录”），也可用“文件/另存为”把模型存入文件。",
                      why);
}

// Logs in again under the same names (the server keeps the number and the messages that came
// meanwhile) on the loop's thread, try after try until one is in; the user hears of the first
// failure, and of the login that worked.
void StartRelogin(CVekApp& app)
{
    const bool local = app.m_bLocalServer != 0;
    const CString server = app.m_sServerName, user = app.m_sUserName, version = CVekApp::GetProductVersion();
    const CollabTransport transport = g_client ? g_client->Transport() : CollabTransportFromSettings();
    QObject* context = g_uiContext.get();
    g_relogin.Start(
        [&app, transport, context] {
            auto client = std::make_unique<CCollabClient>(transport);
            client->SetNotices(MakeNotices(app, context, client.get()));
            return client;
        },
        [=](CCollabClient& client, int attemptNo) {
            LoginResult result = client.Login(local, server, user, version);
            if (result != LoginResult::Ok && attemptNo == 1 && !client.LoginCancelled()) {
                CString text = ReloginFailureText(LoginFailureText(result, client));
                QMetaObject::invokeMethod(context, [text] { ShowMessage(text, MB_OK | MB_ICONWARNING); },
                                          Qt::QueuedConnection);
            }
            return result == LoginResult::Ok;
        },
        [&app, context](std::unique_ptr<CCollabClient> client) {
            {
                std::lock_guard<std::mutex> lock(g_adoptMutex);
                g_adopted = std::move(client);
            }
            QMetaObject::invokeMethod(context, [&app] { AdoptRelogin(app); }, Qt::QueuedConnection);
        },
        ReloginPauseMs());
}

// On the user-interface thread, after the listener of that client stopped without a logout: the
// client is disconnected cleanly and logs in again.
void ListenerLost(CVekApp& app, CCollabClient* client)
{
    if (g_waiting) {
        g_lostMeanwhile = client;
        return;
    }
    if (!g_client || g_client.get() != client || g_relogin.Running())
        return; // logged out (or in again) meanwhile, or trying already
    g_client->Disconnect();
    StartRelogin(app);
}

// A wait on the server off the user-interface thread, while a window says so and offers to cancel
// it: a server that does not answer keeps nobody waiting without a word. A cancel breaks the
// connection off, and the client logs in again. False when it was cancelled.
bool WaitOnServer(CCollabClient& client, const CString& text, const std::function<void()>& step)
{
    g_waiting = true;
    bool finished = GetUI().RunCancellable(text, step, [&client] { client.CancelRequests(); });
    client.EndCancel();
    g_waiting = false;
    return finished;
}

// After the waits of a command: a connection that broke meanwhile (the listener said so, or a
// request found it broken or was cancelled) makes the client log in again.
void AfterWaits(CVekApp& app)
{
    if (std::exchange(g_adoptAfterWait, false)) {
        AdoptRelogin(app);
        return;
    }
    CCollabClient* lost = std::exchange(g_lostMeanwhile, nullptr);
    if (lost) {
        ListenerLost(app, lost);
        return;
    }
    if (g_client && !g_client->LoggedIn())
        ListenerLost(app, g_client.get());
}

// File > 重新登录: a login now, while a window says so and offers to cancel it; the tries in the
// background stop meanwhile and go on when it fails.
void ReloginCommand(CVekApp& app)
{
    if (!g_client)
        return;
    if (g_client->LoggedIn()) {
        ShowMessage("已登录协同服务器。");
        return;
    }
    g_relogin.Stop();
    {
        // A login of the loop got in just before it stopped: its client is on its way.
        std::lock_guard<std::mutex> lock(g_adoptMutex);
        if (g_adopted)
            return;
    }
    auto fresh = std::make_unique<CCollabClient>(g_client->Transport());
    fresh->SetNotices(MakeNotices(app, g_uiContext.get(), fresh.get()));
    std::optional<LoginResult> result = LoginAttempt(app, *fresh);
    if (result == LoginResult::Ok) {
        {
            std::lock_guard<std::mutex> lock(g_adoptMutex);
            g_adopted = std::move(fresh);
        }
        AdoptRelogin(app);
        return;
    }
    if (result)
        ShowMessage(ReloginFailureText(LoginFailureText(*result, *fresh)), MB_OK | MB_ICONWARNING);
    StartRelogin(app);
}

bool LoginLoop(CVekApp& app)
{
    g_app = &app;
    g_client = std::make_unique<CCollabClient>(CollabTransportFromSettings());
    g_uiContext = std::make_unique<QObject>();
    g_client->SetNotices(MakeNotices(app, g_uiContext.get(), g_client.get()));
    for (;;) {
        if (RunDialog(g_loginDlg) != IDOK)
            return false;
        app.m_sServerName = g_loginDlg.m_sServerName;
        app.m_sUserName = g_loginDlg.m_sUserName;
        std::optional<LoginResult> result = LoginAttempt(app, *g_client);
        if (!result)
            continue; // cancelled: back to the dialog
        if (*result == LoginResult::Ok) {
            app.m_nUserId = g_client->UserNo();
            SetClientSession(&g_liveSession);
            return true;
        }
        ShowMessage(LoginFailureText(*result, *g_client));
        if (*result == LoginResult::VersionMismatch)
            return false;
    }
}

bool LogoutNow(CVekApp&)
{
    if (!g_client)
        return true;
    g_relogin.Stop();
    {
        std::lock_guard<std::mutex> lock(g_adoptMutex);
        g_adopted.reset();
    }
    bool waitFailed = false, openFailed = false;
    // A client that lost its server, and said so, has no session to end: the exit asks nothing of
    // a server it knows is away (the work was offered to a file already) and reports no failure.
    if (g_client->LoggedIn())
        g_client->Logout(&waitFailed, &openFailed);
    else
        g_client->Disconnect();
    if (waitFailed)
        ShowMessage("登录服务器失败！");
    SetClientSession(nullptr);
    g_client.reset();
    g_retired.clear();
    g_uiContext.reset();
    g_app = nullptr;
    return !openFailed;
}

CVekDoc* Doc(CVekApp& app) { return dynamic_cast<CVekDoc*>(app.GetVekDoc()); }

std::vector<CollabUserRow> FetchUsers()
{
    USER_STRU users[kUserCount] = {};
    std::vector<CollabUserRow> rows(kUserCount);
    if (!g_client)
        return rows;
    // A failed reply, or a wait given up, leaves the records empty.
    CCollabClient& client = *g_client;
    WaitOnServer(client, "正在从协同服务器取得用户列表……", [&client, &users] { client.FetchUserList(users); });
    if (g_app)
        AfterWaits(*g_app);
    for (int i = 0; i < kUserCount; ++i)
        rows[size_t(i)] = {users[i].state, users[i].userNo, CString(users[i].name)};
    return rows;
}

void ReportFailure(const char* what, const std::string& error)
{
    ShowMessage(FormatText("%s：%s", what, error), MB_OK | MB_ICONWARNING);
}

// After a save: parts of other users changed here, which no save of this user stores, are named
// rather than left to look saved.
// Each is named once: a later save names only the changes that came since, and counts the others.
void ReportUnsentChanges(CCollabClient& client, CTower& tower)
{
    const HandleSet unsent = UnsentChanges(client, tower);
    const HandleSet& told = client.ReportedUnsent();
    HandleSet fresh;
    std::set_difference(unsent.begin(), unsent.end(), told.begin(), told.end(), std::back_inserter(fresh));
    client.SetReportedUnsent(unsent);
    if (fresh.empty())
        return;
    CString earlier;
    if (unsent.size() > fresh.size())
        earlier = FormatText("\n此前已列出的%d个构件的修改也仍未存入服务器。", int(unsent.size() - fresh.size()));
    ShowMessage(FormatText("数据已保存，但没有相应构件的修改权限，以下构件的修改未存入服务器：%s。%s\n"
                           "用“更新数据”可取回服务器上的这些构件。",
                           DescribeParts(tower, fresh), earlier),
                MB_OK | MB_ICONWARNING);
}

void LoadTaskCommand(CVekApp& app)
{
    CVekDoc* doc = Doc(app);
    CTower* tower = CTower::GetCurTower();
    if (!g_client || !doc || !tower)
        return;
    std::string error;
    if (!LoadTask(*g_client, *tower, &doc->m_nUploadValue, &error)) {
        ReportFailure("加载任务失败，模型未改变", error);
        return;
    }
    doc->UpdateAllViews(nullptr);
    // What was loaded is what the server holds: nothing is left to store.
    doc->SetModifiedFlag(false);
    tower->SetModified(0);
}

void UpdateDataCommand(CVekApp& app)
{
    CVekDoc* doc = Doc(app);
    CTower* tower = CTower::GetCurTower();
    if (!g_client || !doc || !tower)
        return;
    CUpdateUserDataDlg dlg;
    dlg.m_dwUserMask = uint32_t(app.m_nDataUpdatePending.load());
    dlg.users = FetchUsers();
    if (RunDialog(dlg) != IDOK)
        return;
    std::string error;
    if (!UpdateData(*g_client, *tower, Pending(app), dlg.m_dwUserMask, &doc->m_nUploadValue, &error)) {
        ReportFailure("更新数据失败，模型未改变", error);
        return;
    }
    if (CMainFrame* frame = app.GetMainFrame())
        frame->StopNoticeTimer();
    // The update of the views empties the undo history: the merged objects of the others may
    // stand where a step would put back what it saved, so no step reaches across an update.
    const bool hadSteps = UndoBuffers().kinds.GetCount() > 0;
    doc->UpdateAllViews(nullptr);
    if (hadSteps)
        ShowMessage("数据已更新。更新数据后此前的操作不能再撤销。", MB_OK | MB_ICONINFORMATION);
}

// The send dialog with a preset receiver and text; on OK the message goes out.
void SendMessageDialog(const CString& receiver, const CString& text)
{
    if (!g_client)
        return;
    CSendMsgDlg dlg;
    dlg.m_sReceiver = receiver;
    dlg.m_sMsg = text;
    dlg.users = FetchUsers();
    if (RunDialog(dlg) != IDOK || dlg.m_sReceiver.IsEmpty())
        return;
    g_client->SendShortMsg(dlg.m_sReceiver, dlg.m_sMsg);
}

void MessageListDialog(CVekApp& app)
{
    CMsgListDlg dlg;
    for (const CShortMsg& m : app.PeekShortMsgs())
        dlg.rows.push_back(MsgListRow(m.fromName, m.text));
    dlg.readMessage = [&app](int row) {
        std::vector<CShortMsg> msgs = app.PeekShortMsgs();
        if (row < 0 || row >= int(msgs.size()))
            return;
        CShortMsg m = msgs[size_t(row)];
        if (ShowMessageCaptioned(FormatText("来自%s的消息：%s\n是否回复？", m.fromName, m.text), "短消息",
                                 MB_YESNO | MB_ICONINFORMATION) == IDYES)
            SendMessageDialog(m.fromName, m.text);
        app.RemoveShortMsg(row);
    };
    RunDialog(dlg);
}

void MsgPacketDialog(CVekApp& app)
{
    CMsgPacketDlg dlg;
    dlg.pendingMask = [&app] { return uint32_t(app.m_nDataUpdatePending.load()); };
    dlg.messageCount = [&app] { return app.GetUnreadMsgCount(); };
    dlg.ownersChanged = [&app] { return app.m_bPermUpdatePending.load() != 0; };
    dlg.updateData = [&app] { UpdateDataCommand(app); };
    dlg.readMessages = [&app] { MessageListDialog(app); };
    dlg.fetchPermissions = [&app] {
        CTower* tower = CTower::GetCurTower();
        std::string error;
        if (!g_client || !tower)
            return;
        // The flag is taken at once; a failed fetch puts it back.
        int32_t was = app.m_bPermUpdatePending.exchange(0);
        if (!FetchPartPermissions(*g_client, *tower, &error)) {
            app.m_bPermUpdatePending.store(was);
            ReportFailure("权限更新失败", error);
        }
    };
    RunDialog(dlg);
    if (CMainFrame* frame = app.GetMainFrame())
        frame->StopNoticeTimer();
}

} // namespace

CCollabClient* GetCollabClient() { return g_client.get(); }

bool CollabLogin(CVekApp& app) { return LoginLoop(app); }
bool CollabLogout(CVekApp& app) { return LogoutNow(app); }

void InstallCollaboration(CVekApp& app)
{
    app.SetLoginHandler(CollabLogin);
    app.SetLogoutHandler(CollabLogout);
    app.SetMsgPacketHandler([&app] { MsgPacketDialog(app); });
}

void RegisterCollabCommands(CMainFrame& frame, CVekApp& app)
{
    if (!app.m_bClientMode)
        return;
    frame.SetCommandHandler(32992, {[&app] { LoadTaskCommand(app); }});
    frame.SetCommandHandler(40011, {[&app] { UpdateDataCommand(app); }});
    frame.SetCommandHandler(32984, {[] { SendMessageDialog(CString(), CString()); }});
    frame.SetCommandHandler(32993, {[&app] { ReloginCommand(app); }});
    frame.SetCommandHandler(32991, {[&frame, &app] {
        CTower* tower = CTower::GetCurTower();
        if (!g_client || !tower)
            return;
        std::vector<uint32_t> selected;
        if (CVekView* view = frame.GetVekView())
            selected = CVekViewCmdHost(*view).GetSelectedIds();
        CCollabClient& client = *g_client;
        PartAuthorize(*tower, client, selected, FetchUsers, [&client](const std::function<void()>& step) {
            return WaitOnServer(client, "正在向协同服务器提交构件授权……", step);
        });
        AfterWaits(app);
    }});
    if (CVekDoc* doc = Doc(app))
        doc->SetUploadHandler([&app](CVekDoc& d) {
            CTower* tower = CTower::GetCurTower();
            if (!g_client || !tower)
                return false;
            std::string error;
            CCollabClient& client = *g_client;
            bool saved = false;
            try {
                saved = UploadModel(client, *tower, Pending(app), d.m_nUploadValue, &error,
                                    [&client](const std::function<void()>& step) {
                                        return WaitOnServer(client, "正在保存数据到协同服务器……", step);
                                    });
            } catch (const CPtrException& e) {
                AfterWaits(app);
                ShowMessage(e.what());
                return false;
            }
            AfterWaits(app);
            if (saved) {
                tower->SetModified(0); // the tower's own mark would ask again at the exit
                ReportUnsentChanges(client, *tower);
                return true;
            }
            ReportFailure("数据上传失败，修改仍在本机", error);
            return false;
        });
}
