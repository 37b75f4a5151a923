// "构件授权": the grant dialogs filled from the selection, the masks changed in the model and the
// grant sent to the server.
#include "app/collab/part_authorize.h"

#include "collab/client.h"
#include "collab/server_records.h"
#include "dialogs/search/search_dialogs.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>

namespace {

// An object whose masks a grant changes, with the masks it had, to put back when the server
// cannot take the grant.
struct Saved {
    CPart* part;
    uint32_t mask, startMask, endMask;
};

// The object as an angle of the angle list or a combined angle; null for everything else.
CJgPart* AsAngle(CTower& tower, CPart* part)
{
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle); jg && jg == part)
        return jg;
    if (CGroupJgPart* group = tower.GroupJg.FromHandle(part->handle); group && group == part)
        return group;
    return nullptr;
}

// A rod that is neither a combined nor a bent angle.
CJgPart* AsPlainAngle(CTower& tower, CPart* part)
{
    CJgPart* jg = AsAngle(tower, part);
    return jg && (jg->classFlags & (JG_CLASS_GROUP | JG_CLASS_BENT)) == 0 ? jg : nullptr;
}

class CGrant {
public:
    CGrant(CTower& tower, const CCollabClient& client) : m_tower(tower), m_client(client) {}

    bool Holds(uint32_t mask) const { return m_client.HasPermission(mask); }

    // Angle mode: the ends and the body the user holds take the dialog's masks (start, main, end).
    void GrantAngle(CPart* part, const uint32_t masks[3])
    {
        CJgPart* jg = AsAngle(m_tower, part);
        if (jg && (jg->classFlags & JG_CLASS_BENT) == 0) {
            if (!Holds(jg->startPermission) && !Holds(jg->permission) && !Holds(jg->endPermission))
                return;
            Keep(jg);
            if (Holds(jg->startPermission))
                jg->startPermission = masks[0];
            if (Holds(jg->permission))
                jg->permission = masks[1];
            if (Holds(jg->endPermission))
                jg->endPermission = masks[2];
            Add(jg);
            if (CGroupJgPart* group = m_tower.GroupJg.FromHandle(jg->handle); group && group == jg) {
                for (int slot = 1; slot <= 4; ++slot)
                    if (CJgPart* son = group->SonJg(slot))
                        Keep(son);
                group->UpdateSonJgPerm();
                for (int slot = 1; slot <= 4; ++slot)
                    if (CJgPart* son = group->SonJg(slot))
                        Add(son);
            }
            return;
        }
        GrantPart(part, masks[1]);
    }

    // Part mode, and any object in angle mode that is no angle: the mask if the user holds it.
    void GrantPart(CPart* part, uint32_t mask)
    {
        if (!Holds(part->permission))
            return;
        Keep(part);
        part->permission = mask;
        Add(part);
    }

    const std::vector<PermRecord>& Records() const { return m_records; }

    void PutBack()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            it->part->permission = it->mask;
            if (CJgPart* jg = AsAngle(m_tower, it->part)) {
                jg->startPermission = it->startMask;
                jg->endPermission = it->endMask;
            }
        }
    }

private:
    void Keep(CPart* part)
    {
        CJgPart* jg = AsAngle(m_tower, part);
        m_saved.push_back({part, part->permission, jg ? jg->startPermission : part->permission,
                           jg ? jg->endPermission : part->permission});
    }
    void Add(CPart* part)
    {
        CJgPart* jg = AsAngle(m_tower, part);
        m_records.push_back({part->handle, part->permission, jg ? jg->startPermission : part->permission,
                             jg ? jg->endPermission : part->permission});
        part->MarkModified();
    }

    CTower& m_tower;
    const CCollabClient& m_client;
    std::vector<PermRecord> m_records;
    std::vector<Saved> m_saved;
};

} // namespace

void PartAuthorize(CTower& tower, CCollabClient& client, const std::vector<uint32_t>& selected,
                   const std::function<std::vector<CollabUserRow>()>& users,
                   const std::function<bool(const std::function<void()>&)>& wait)
{
    CGrant grant(tower, client);
    CPartAuthDlg partDlg;
    CJgAuthDlg jgDlg;
    bool angleMode = false;
    auto angleFlags = [&](CJgPart* jg) {
        jgDlg.m_bEnable[0] = grant.Holds(jg->startPermission);
        jgDlg.m_bEnable[1] = grant.Holds(jg->permission);
        jgDlg.m_bEnable[2] = grant.Holds(jg->endPermission);
    };
    auto angleMasks = [&](CJgPart* jg) {
        jgDlg.m_dwMask[0] = jg->startPermission;
        jgDlg.m_dwMask[1] = jg->permission;
        jgDlg.m_dwMask[2] = jg->endPermission;
    };

    std::vector<CPart*> objects;
    if (selected.empty()) {
        CSearchPartDlgRecord search;
        if (RunDialog(search) != IDOK)
            return;
        std::optional<uint32_t> h = search.GetHandle();
        CPart* part = h ? tower.FromHandle(*h) : nullptr;
        if (!part) {
            ShowMessage("找不到指定构件！");
            return;
        }
        objects.push_back(part);
        if (CJgPart* jg = AsPlainAngle(tower, part)) {
            angleMode = true;
            angleFlags(jg);
            angleMasks(jg);
        } else {
            partDlg.m_bEnable = grant.Holds(part->permission);
            partDlg.m_dwMask = part->permission;
        }
    } else {
        for (uint32_t h : selected)
            if (CPart* part = tower.FromHandle(h))
                objects.push_back(part);
        if (objects.empty())
            return;
        partDlg.m_dwMask = objects[0]->permission;
        partDlg.m_bEnable = selected.size() > 1 ? 1 : grant.Holds(objects[0]->permission);
        for (CPart* part : objects) {
            if (part->partType != PART_TYPE_ROD)
                continue;
            if (CJgPart* jg = AsPlainAngle(tower, part)) {
                angleMode = true;
                if (selected.size() == 1)
                    angleFlags(jg);
                angleMasks(jg);
                break;
            }
            partDlg.m_dwMask = part->permission;
            partDlg.m_bEnable = grant.Holds(part->permission);
        }
    }

    if (angleMode) {
        jgDlg.users = users();
        if (RunDialog(jgDlg) != IDOK)
            return;
        for (CPart* part : objects)
            grant.GrantAngle(part, jgDlg.m_dwMask);
    } else {
        partDlg.users = users();
        if (RunDialog(partDlg) != IDOK)
            return;
        for (CPart* part : objects)
            grant.GrantPart(part, partDlg.m_dwMask);
    }
    // The connection went while the dialog was open (its user list was given up): nothing is sent.
    if (!client.LoggedIn()) {
        grant.PutBack();
        ShowMessage("未连接协同服务器，构件授权未进行，权限未改变。", MB_OK | MB_ICONWARNING);
        return;
    }
    std::string error;
    bool granted = false;
    auto send = [&] { granted = client.GrantOwners(grant.Records(), &error); };
    bool answered = true;
    if (wait)
        answered = wait(send);
    else
        send();
    if (granted && answered) {
        // The masks here are the server's now: a later save does not take them for changes of
        // parts this user no longer holds.
        HandleSet handles;
        for (const PermRecord& r : grant.Records())
            handles.push_back(r.handle);
        std::sort(handles.begin(), handles.end());
        handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
        CServerRecordsKeeper(client, tower).Commit(handles);
        return;
    }
    grant.PutBack();
    if (answered && client.LoggedIn()) {
        ShowMessage(FormatText("构件授权失败，权限未改变：%s", error), MB_OK | MB_ICONWARNING);
        return;
    }
    // The grant may have reached the server before the connection went: which owners hold is
    // found out after the next login, and taken from the server.
    client.SetUnconfirmedGrant(grant.Records());
    ShowMessage("未收到协同服务器对构件授权的答复，暂按权限未改变处理。重新登录后将查明授权是否已存入服务器，"
                "并取用服务器上的权限。",
                MB_OK | MB_ICONWARNING);
}
