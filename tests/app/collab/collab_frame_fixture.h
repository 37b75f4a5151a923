// The client-mode frame fixture: the real vekcollabd on the test's root, Vek logged in as alice,
// and bob's uploads of towers of his own.
#pragma once

#include "app/collab/collab_app.h"
#include "collab/exchange.h"
#include "collab_server_fixture.h"
#include "collab_tower.h"
#include "dialogs/collab/collab_dlgs.h"
#include "frame_test_support.h"
#include "model/base/client_mode.h"
#include "platform/settings.h"

#include <atomic>
#include <string>

namespace frametest {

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
