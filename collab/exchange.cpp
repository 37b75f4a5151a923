// The model exchanges of a logged-in client.
#include "collab/exchange.h"

#include "collab/model_image.h"
#include "collab/permissions.h"
#include "collab/server_records.h"
#include "model/library/library_tables.h"
#include "model/tower/scratch_tower.h"
#include "model/tower/tower.h"

#include <algorithm>

namespace {

HandleSet AllHandles(CTower& tower) { return HandlesMeeting(tower, 0xFFFFFFFFu, 0xFFFFFFFFu); }

// What the program had in its tower now joins what it knew.
void NoteKnown(CCollabClient& client, CTower& tower)
{
    client.SetKnownHandles(UniteHandles(client.KnownHandles(), AllHandles(tower)));
}

// An update's form without the tower header: the parts alone.
ImageLayout PartsOnly(uint32_t mask)
{
    ImageLayout layout = UpdateLayout(mask);
    layout.header = layout.activeModule = false;
    return layout;
}

// After a new login: an update of the user's own parts tells the server what this program holds,
// so that an upload deletes what the program deleted. The server now counts every part of the
// user's as held, among them any this program never had (saved by another client of the user, or
// granted since): those come into the model, as an update would bring them, and so go back with
// the upload instead of being deleted by it. Nothing else of the model changes.
bool RenewHeld(CCollabClient& client, CTower& tower, const CollabWait& wait, std::string* error)
{
    const uint32_t mask = UploadSelectMask(client.UserNo());
    std::string image;
    bool fetched = false;
    if (!wait([&] { fetched = client.Fetch(false, 0, mask, nullptr, image, error); }) || !fetched)
        return false;
    // The image is read, and what the program never had written out, in a tower of its own,
    // current all its life: the objects' destructors must not reach the model.
    std::string missing;
    int32_t task = 0;
    {
        CScratchTower scratch;
        CTower& records = scratch.Tower();
        // User 0's parts come with the tower header and its gauge table, which the reader puts in
        // force: the program's own stay.
        const JgZhunJuTable gauges = JgZhunJuTbl;
        bool read = ReadModelImage(records, image.data(), image.size(), UpdateLayout(mask), ImageRead::Load, &task,
                                   error);
        JgZhunJuTbl = gauges;
        if (!read)
            return false;
        const HandleSet& known = client.KnownHandles();
        HandleSet unseen;
        for (uint32_t h : AllHandles(records))
            if (!tower.FromHandle(h) && !std::binary_search(known.begin(), known.end(), h))
                unseen.push_back(h);
        if (!unseen.empty()) {
            ImageLayout only = PartsOnly(mask);
            only.only = &unseen;
            CMemBuffer buf(ImageGrowthStep(records));
            WriteModelImage(records, buf, only, task);
            missing.assign(buf.GetBufferPtr(), size_t(buf.GetLength()));
        }
    }
    if (!missing.empty()) {
        const HandleSet none;
        ImageLayout merge = PartsOnly(mask);
        merge.deletable = &none;
        if (!ReadModelImage(tower, missing.data(), missing.size(), merge, ImageRead::Merge, &task, error))
            return false;
    }
    client.SetServerLacksHeld(false);
    return true;
}

} // namespace

bool LoadTask(CCollabClient& client, CTower& tower, int32_t* taskValue, std::string* error)
{
    std::string image;
    if (!client.Fetch(true, 0, 0xFFFFFFFFu, nullptr, image, error))
        return false;
    // The server counts everything it sent as held, whether it is read here or not: an image
    // not read leaves the next upload to tell it again.
    if (!ReadModelImage(tower, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, taskValue, error)) {
        client.SetServerLacksHeld(true);
        return false;
    }
    client.SetServerLacksHeld(false);
    client.SetKnownHandles(AllHandles(tower));
    client.SetServerRecords(DigestRecords(tower));
    return true;
}

bool UpdateData(CCollabClient& client, CTower& tower, CollabPending pending, uint32_t chosenMask,
                int32_t* taskValue, std::string* error)
{
    int32_t flag = pending.ownersChanged.exchange(0);
    std::vector<PermRecord> perms;
    std::string image;
    if (!client.Fetch(false, flag, chosenMask, &perms, image, error)) {
        if (flag)
            pending.ownersChanged.store(1);
        return false;
    }
    CServerRecordsKeeper records(client, tower);
    records.NoteBeforeChange(); // owners, and the links the merge cuts
    for (const PermRecord& r : perms)
        ApplyPermRecord(tower, r);
    if (!ReadModelImage(tower, image.data(), image.size(), UpdateLayout(chosenMask), ImageRead::Merge, taskValue,
                        error)) {
        records.Commit({});
        client.SetServerLacksHeld(true);
        return false;
    }
    // The chosen users' parts are now as the server holds them.
    records.Commit(HandlesMeeting(tower, chosenMask, 0xFFFFFFFFu));
    pending.dataMask.fetch_and(int32_t(~chosenMask));
    NoteKnown(client, tower);
    return true;
}

bool UploadModel(CCollabClient& client, CTower& tower, CollabPending pending, int32_t taskValue, std::string* error,
                 const CollabWait& wait)
{
    bool cancelled = false;
    const CollabWait run = [&](const std::function<void()>& step) {
        if (cancelled)
            return false;
        if (!wait) {
            step();
            return true;
        }
        cancelled = !wait(step);
        return !cancelled;
    };
    auto failed = [&] {
        if (cancelled && error)
            *error = "已取消";
        return false;
    };
    ImageLayout layout = UploadLayout(client.UserNo());
    if (client.ServerLacksHeld() && !RenewHeld(client, tower, run, error))
        return failed();
    CheckImageBoltRefs(tower, layout);
    int32_t flag = pending.ownersChanged.exchange(0);
    std::vector<PermRecord> perms;
    bool ok = false;
    CServerRecordsKeeper records(client, tower);
    HandleSet sent;
    if (run([&] { ok = client.UploadBegin(taskValue, flag, &perms, error); }) && ok) {
        // The image is made here, once the owners came, so that it carries them.
        if (!perms.empty())
            records.NoteBeforeChange();
        for (const PermRecord& r : perms)
            ApplyPermRecord(tower, r);
        sent = HandlesMeeting(tower, layout.mask, 0xFFFFFFFFu);
        CMemBuffer buf(ImageGrowthStep(tower));
        WriteModelImage(tower, buf, layout, taskValue, true);
        std::string image(buf.GetBufferPtr(), size_t(buf.GetLength()));
        ok = false;
        run([&] { ok = client.UploadFinish(image, error); });
        // The image went, and no word came back: the server may have stored it.
        if (!ok && !client.LoggedIn())
            client.SetUnconfirmedUpload(std::move(image));
    }
    // What went is what the server holds now, once it said it stored it.
    records.Commit(ok ? sent : HandleSet{});
    if (!ok && flag)
        pending.ownersChanged.store(1);
    if (!ok)
        return failed();
    client.SetUnconfirmedUpload({});
    NoteKnown(client, tower);
    return true;
}

bool FindUploadFate(CCollabClient& client, UploadFate* fate, std::string* error, const CollabWait& wait)
{
    *fate = UploadFate::Unknown;
    if (client.UnconfirmedUpload().empty())
        return true;
    const uint32_t mask = UploadSelectMask(client.UserNo());
    std::string image;
    bool fetched = false;
    if ((wait ? !wait([&] { fetched = client.Fetch(false, 0, mask, nullptr, image, error); })
              : !(fetched = client.Fetch(false, 0, mask, nullptr, image, error))) ||
        !fetched) {
        if (error && error->empty())
            *error = "已取消";
        return false;
    }
    // The server counts what it sent as held now: the next upload tells it again what is held.
    client.SetServerLacksHeld(true);
    // Both images are read, each in a tower of its own, and compared record by record.
    const JgZhunJuTable gauges = JgZhunJuTbl;
    std::map<uint32_t, std::string> sent, stored;
    bool read = false;
    {
        CScratchTower scratch;
        int32_t task = 0;
        read = ReadModelImage(scratch.Tower(), client.UnconfirmedUpload().data(), client.UnconfirmedUpload().size(),
                              UploadLayout(client.UserNo()), ImageRead::Load, &task, error);
        if (read)
            sent = RecordsByHandle(scratch.Tower(), PartsOnly(mask));
    }
    if (read) {
        CScratchTower scratch;
        int32_t task = 0;
        read = ReadModelImage(scratch.Tower(), image.data(), image.size(), UpdateLayout(mask), ImageRead::Load, &task,
                              error);
        if (read)
            stored = RecordsByHandle(scratch.Tower(), PartsOnly(mask));
    }
    JgZhunJuTbl = gauges;
    if (!read)
        return false;
    *fate = UploadFate::Stored;
    for (const auto& [handle, record] : sent) {
        auto it = stored.find(handle);
        if (it == stored.end() || it->second != record)
            *fate = UploadFate::NotStored;
    }
    client.SetUnconfirmedUpload({});
    return true;
}

bool FetchPartPermissions(CCollabClient& client, CTower& tower, std::string* error)
{
    std::vector<PermRecord> records;
    if (!client.FetchOwners(records, error))
        return false;
    CServerRecordsKeeper kept(client, tower);
    kept.NoteBeforeChange();
    for (const PermRecord& r : records)
        ApplyPermRecord(tower, r);
    kept.Commit({});
    return true;
}
