// One user of the collaboration as the program meets the server: a client of Vek's collaboration
// layer with its own tower, the pending state its listener sets, and the model exchanges on it.
#pragma once

#include "collab/exchange.h"
#include "collab/model_image.h"
#include "collab/permissions.h"
#include "collab_server_fixture.h"
#include "model/tower/tower.h"

#include <atomic>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace collabtest {

struct Member {
    explicit Member(const CollabTransport& t) : client(t)
    {
        CollabNotices n;
        n.dataChanged = [this](uint32_t m) { dataMask.fetch_or(int32_t(m)); };
        n.ownersChanged = [this] { ownersChanged.store(1); };
        n.shortMsg = [this](const CString& s, const CString& text) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(s.Str() + ":" + text.Str());
        };
        n.listenerStopped = [this] { ++stopped; };
        client.SetNotices(n);
    }
    LoginResult Login(const std::string& name)
    {
        return client.Login(true, "", name.c_str(), CVekDoc::kProductVersion);
    }
    // Each exchange runs with the member's tower as the current one.
    bool Load(std::string* error)
    {
        CTower::SetCurTower(&tower);
        return LoadTask(client, tower, &task, error);
    }
    bool Update(uint32_t chosen, std::string* error)
    {
        CTower::SetCurTower(&tower);
        return UpdateData(client, tower, pending, chosen, &task, error);
    }
    bool Upload(std::string* error)
    {
        CTower::SetCurTower(&tower);
        return UploadModel(client, tower, pending, task, error);
    }
    // A node of the user's under a handle the server gives.
    CNode* NewNode(double z)
    {
        CTower::SetCurTower(&tower);
        CNode* n = tower.Node.Add(false);
        tower.Node.SetHandle(n, client.GetNewHandle());
        n->pos = f3dPoint(0, 0, z);
        n->permission = client.GetCurUserPerm();
        return n;
    }
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    CCollabClient client;
    std::atomic<int32_t> dataMask{0};
    std::atomic<int32_t> ownersChanged{0};
    std::atomic<int> stopped{0};
    CollabPending pending{dataMask, ownersChanged};
    std::mutex mutex;
    std::vector<std::string> messages;
    CTower tower;
    int32_t task = 0;
};

// What a fresh client loads from the server: the whole tower.
struct Loaded {
    explicit Loaded(const CollabTransport& t, const std::string& name = "auditor") : member(t)
    {
        ok = member.Login(name) == LoginResult::Ok && member.Load(&error);
    }
    Member member;
    bool ok = false;
    std::string error;
};

// A team of members on one server, all logging in at once (names prefix0, prefix1, ...): what
// each login returned, in the team's order.
inline std::vector<LoginResult> LogInTogether(std::vector<std::unique_ptr<Member>>& team, const std::string& prefix)
{
    std::vector<LoginResult> results(team.size(), LoginResult::CoreWait1);
    std::vector<std::thread> logins;
    for (size_t i = 0; i < team.size(); ++i)
        logins.emplace_back([&, i] { results[i] = team[i]->Login(prefix + std::to_string(i)); });
    for (std::thread& t : logins)
        t.join();
    return results;
}

} // namespace collabtest
