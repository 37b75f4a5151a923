// The collaboration client in the program: login, logout, notices and the client menu's commands.
#include "app/collab/collab_app.h"

#include "app/collab/part_authorize.h"
#include "app/mainfrm.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "app/vekview.h"
#include "app/vekapp.h"
#include "collab/client.h"
#include "collab/exchange.h"
#include "dialogs/collab/collab_dialogs.h"
#include "model/base/client_mode.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <optional>

namespace {

std::unique_ptr<CCollabClient> g_client;
// What the listener hands to the user-interface thread is posted to this object: made with the
// client, deleted after the logout has joined the listener, and with it whatever it still had
// waiting, so nothing posted outlives the session it came from.
std::unique_ptr<QObject> g_uiContext;
// One login dialog object serves every attempt, so a failed attempt shows the entries again.
CLoginServerDlg g_loginDlg;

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

// On the user-interface thread, after the listener of that client stopped without a logout: one
// new login under the same names (the server keeps the number and the messages that came
// meanwhile); when it fails the client is disconnected cleanly and the user told so. Either way
// the user hears of it.
void ListenerLost(CVekApp& app, CCollabClient* client)
{
    if (!g_client || g_client.get() != client)
        return; // logged out (or in again) meanwhile
    std::optional<LoginResult> result = LoginAttempt(app, *client);
    if (!g_client || g_client.get() != client)
        return;
    if (result == LoginResult::Ok) {
        app.m_nUserId = g_client->UserNo();
        ShowMessage("与协同服务器的连接曾中断，已重新登录。中断期间其他用户的修改请用“更新数据”取回。",
                    MB_OK | MB_ICONWARNING);
        return;
    }
    g_client->Disconnect();
    CString why = result ? LoginFailureText(*result, *g_client) : CString("已取消");
    ShowMessage(FormatText("与协同服务器的连接已中断，重新登录失败（%s）。本机的修改仍在，请另存为文件后重新启动。", why),
                MB_OK | MB_ICONWARNING);
}

bool LoginLoop(CVekApp& app)
{
    g_client = std::make_unique<CCollabClient>(CollabTransportFromSettings());
    g_uiContext = std::make_unique<QObject>();
    QObject* context = g_uiContext.get();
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
    notices.listenerStopped = [&app, context, client = g_client.get()] {
        QMetaObject::invokeMethod(context, [&app, client] { ListenerLost(app, client); }, Qt::QueuedConnection);
    };
    g_client->SetNotices(notices);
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
            SetClientSession(g_client.get());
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
    bool waitFailed = false, openFailed = false;
    g_client->Logout(&waitFailed, &openFailed);
    if (waitFailed)
        ShowMessage("登录服务器失败！");
    SetClientSession(nullptr);
    g_client.reset();
    g_uiContext.reset();
    return !openFailed;
}

CVekDoc* Doc(CVekApp& app) { return dynamic_cast<CVekDoc*>(app.GetVekDoc()); }

std::vector<CollabUserRow> FetchUsers()
{
    USER_STRU users[kUserCount];
    std::vector<CollabUserRow> rows(kUserCount);
    if (g_client)
        g_client->FetchUserList(users); // a failed reply leaves the records empty
    else
        return rows;
    for (int i = 0; i < kUserCount; ++i)
        rows[size_t(i)] = {users[i].state, users[i].userNo, CString(users[i].name)};
    return rows;
}

void ReportFailure(const char* what, const std::string& error)
{
    ShowMessage(FormatText("%s：%s", what, error), MB_OK | MB_ICONWARNING);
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
    doc->SetModifiedFlag(false);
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
    doc->UpdateAllViews(nullptr);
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
    frame.SetCommandHandler(32991, {[&frame] {
        CTower* tower = CTower::GetCurTower();
        if (!g_client || !tower)
            return;
        std::vector<uint32_t> selected;
        if (CVekView* view = frame.GetVekView())
            selected = CVekViewCmdHost(*view).GetSelectedIds();
        PartAuthorize(*tower, *g_client, selected, FetchUsers);
    }});
    if (CVekDoc* doc = Doc(app))
        doc->SetUploadHandler([&app](CVekDoc& d) {
            CTower* tower = CTower::GetCurTower();
            if (!g_client || !tower)
                return false;
            std::string error;
            try {
                if (UploadModel(*g_client, *tower, Pending(app), d.m_nUploadValue, &error))
                    return true;
            } catch (const CPtrException& e) {
                ShowMessage(e.what());
                return false;
            }
            ReportFailure("数据上传失败，修改仍在本机", error);
            return false;
        });
}
