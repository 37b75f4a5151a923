// The client-mode frame fixture: the real vekcollabd on the test's root, Vek logged in as alice,
// and bob's uploads of towers of his own.
#pragma once

#include "app/collab/collab_app.h"
#include "collab/exchange.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"
#include "dialogs/collab/collab_dlgs.h"
#include "dialogs/memory_controls.h"
#include "dialogs/search/search_dialogs.h"
#include "frame_test_support.h"
#include "model/base/client_mode.h"
#include "platform/settings.h"

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace frametest {

// Handles the user-interface thread's events until the condition holds. What it waits for is
// posted to this thread by the listener (or is the notice timer's own event), so each round
// blocks until an event comes. There is no deadline: a condition that never holds leaves the
// test to its time limit, which names it.
template <class Done>
bool PumpUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

// Whether a message box said this, from the last one back.
inline bool Said(const CScriptedUI& ui, const char* text)
{
    for (const CString& m : ui.Messages())
        if (m.Str().find(text) != std::string::npos)
            return true;
    return false;
}

// The search dialog answered with a handle.
inline void AnswerSearch(CScriptedUI& ui, uint32_t handle)
{
    ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK,
                                            [handle](CSearchPartDlgRecord& d) { d.handleText = FormatText("0X%X", handle); });
}

// The row of a user in a grant dialog's list, by name.
inline int UserRow(const std::vector<CollabUserRow>& users, const char* name)
{
    std::vector<std::pair<CString, int>> rows = UserRows(users);
    for (size_t i = 0; i < rows.size(); ++i)
        if (users[size_t(rows[i].second)].name == CString(name))
            return int(i);
    return -1;
}

// The grant dialog for one angle, answered with bob chosen in the lists named (start, main, end);
// the lists' enabled states are checked first. then runs once the dialog is answered.
inline void AnswerAngleGrant(CScriptedUI& ui, std::array<bool, 3> enabled, std::array<bool, 3> toBob,
                             std::function<void()> then = {})
{
    ui.AnswerDialogAs<CJgAuthDlg>(CJgAuthDlg::kDialogName, IDOK, [enabled, toBob, then](CJgAuthDlg& d) {
        CJgAuthDlgBehaviour b(d);
        CMemoryControls c;
        b.OnInitDialog(c);
        const char* lists[3] = {"m_listStart", "m_listMain", "m_listEnd"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.IsEnabled(lists[i]), enabled[size_t(i)]) << lists[i];
            if (toBob[size_t(i)])
                c.SetValue(lists[i], UserRow(d.users, "bob"));
        }
        EXPECT_TRUE(b.OnOK(c));
        if (then)
            then();
    });
}

// The last wait on the server showed this text and was cancelled (the scripted answer).
inline void ExpectLastWaitCancelled(CScriptedUI& ui, const char* text)
{
    std::vector<UIEvent> waits = ui.EventsOf(UIEvent::wait);
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.back().text, CString(text));
    EXPECT_EQ(waits.back().answer, IDCANCEL);
}

class CollabFrame : public StartupFixture {
protected:
    CollabFrame()
    {
        // The server's root is the client's configuration root: the local socket is found there.
        EXPECT_TRUE(server.Start(vektest::Home()));
        login = [](CVekApp& a) {
            InstallCollaboration(a);
            return CollabLogin(a);
        };
    }
    ~CollabFrame() override
    {
        if (app)
            app->ExitInstance();
    }
    // Logs Vek in as alice (the client switch is written with a leading "-" so that the framework's
    // parser does not take it for a file to open).
    void StartAsAlice()
    {
        ui.AnswerDialogAs<CLoginServerDlg>("CLoginServerDlg", IDOK, [](CLoginServerDlg& d) { d.m_sUserName = "alice"; });
        ASSERT_TRUE(Start({"-dc", "-nologo"}));
        ASSERT_NE(GetCollabClient(), nullptr);
    }
    // Alice logged in with the pause between two logins again set, and a node of hers added and
    // marked as not saved yet: its handle.
    uint32_t StartWithANewNode(int reloginPauseMs)
    {
        EXPECT_TRUE(WriteProfileInt("Settings", "CollabRetry", reloginPauseMs));
        StartAsAlice();
        if (!app)
            return 0;
        Doc()->SetModifiedFlag(true);
        return CTower::GetCurTower()->Node.Add(true)->handle;
    }
    CVekDoc* Doc() { return dynamic_cast<CVekDoc*>(app->GetVekDoc()); }
    // Bob uploads a tower of his own, its objects' handles taken from the server, with one more
    // node that nothing references; the tower's parts go to *parts when asked for.
    void BobUploads(CCollabClient& bob, uint32_t* lone, collabtest::TowerParts* parts = nullptr)
    {
        CTower* model = CTower::GetCurTower();
        CClientSessionScope session(&bob);
        CTower bobTower;
        CTower::SetCurTower(&bobTower);
        const collabtest::TowerParts made = collabtest::MakeTower(bobTower, UserBit(1));
        if (parts)
            *parts = made;
        CNode* node = bobTower.Node.Add(true);
        node->pos = f3dPoint(500, 0, 0);
        *lone = node->handle;
        std::atomic<int32_t> mask{0}, owners{0};
        std::string error;
        EXPECT_TRUE(UploadModel(bob, bobTower, {mask, owners}, 1, &error)) << error;
        CTower::SetCurTower(model);
    }
    collabtest::ServerProcess server;
};

} // namespace frametest
