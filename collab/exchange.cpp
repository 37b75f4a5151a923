// The model exchanges of a logged-in client.
#include "collab/exchange.h"

#include "collab/model_image.h"
#include "collab/permissions.h"
#include "collab/server_records.h"
#include "model/library/library_tables.h"
#include "model/tower/scratch_tower.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <iterator>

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

bool Holds(const HandleSet& set, uint32_t h) { return std::binary_search(set.begin(), set.end(), h); }

// Runs a step with the caller's wait, or at once; false when the wait was given up.
bool Run(const CollabWait& wait, const std::function<void()>& step)
{
    if (!wait) {
        step();
        return true;
    }
    return wait(step);
}

// Whether a part's masks give the user one he did not have.
bool NewlyHeld(const PermRecord& before, const PermRecord& after, uint32_t select)
{
    auto gained = [select](uint32_t was, uint32_t now) { return (now & select) != 0 && (was & select) == 0; };
    return gained(before.mask, after.mask) || gained(before.startMask, after.startMask) ||
           gained(before.endMask, after.endMask);
}

// Applies the owner records: the parts of which the user holds a mask now that he did not hold.
HandleSet ApplyOwners(CCollabClient& client, CTower& tower, const std::vector<PermRecord>& owners)
{
    const uint32_t select = UploadSelectMask(client.UserNo());
    HandleSet granted;
    const HandleSet& known = client.KnownHandles();
    for (const PermRecord& r : owners) {
        PermRecord before{}, after{};
        if (!FindPermRecord(tower, r.handle, before)) {
            // A part of the user's that the program never had (granted to him before it came
            // here) is his to take as well.
            if (((r.mask | r.startMask | r.endMask) & select) != 0 && !Holds(known, r.handle))
                granted.push_back(r.handle);
            continue;
        }
        if (!ApplyPermRecord(tower, r))
            continue;
        if (FindPermRecord(tower, r.handle, after) && NewlyHeld(before, after, select))
            granted.push_back(r.handle);
    }
    std::sort(granted.begin(), granted.end());
    granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
    return granted;
}

} // namespace

bool TakeOwnParts(CCollabClient& client, CTower& tower, const HandleSet& renew, HandleSet* taken,
                  std::string* error, const CollabWait& wait)
{
    const uint32_t mask = UploadSelectMask(client.UserNo());
    std::vector<PermRecord> perms;
    std::string image;
    bool fetched = false;
    auto fetch = [&] { fetched = client.Fetch(false, 1, mask, &perms, image, error); };
    if (!Run(wait, fetch) || !fetched)
        return false;
    // The owners and the image are one answer: what the image holds is the user's now.
    std::string wanted;
    HandleSet take;
    int32_t task = 0;
    {
        // Read in a tower of its own, current all its life: the objects' destructors must not
        // reach the model. User 0's parts come with the tower header and its gauge table, which
        // the reader puts in force: the program's own stay.
        CScratchTower scratch;
        CTower& records = scratch.Tower();
        const JgZhunJuTable gauges = JgZhunJuTbl;
        bool read = ReadModelImage(records, image.data(), image.size(), UpdateLayout(mask), ImageRead::Load, &task,
                                   error);
        JgZhunJuTbl = gauges;
        if (!read) {
            client.SetServerLacksHeld(true);
            return false;
        }
        // A part the model held already keeps what was done to it here; one it has as another's
        // (granted since), or never had, comes as the server holds it. One it had and does not
        // have any more was deleted here, and stays deleted.
        const HandleSet& known = client.KnownHandles();
        for (uint32_t h : AllHandles(records)) {
            PermRecord here{}, there{};
            if (!FindPermRecord(tower, h, here) ? !Holds(known, h)
                                                : Holds(renew, h) || (FindPermRecord(records, h, there) &&
                                                                      NewlyHeld(here, there, mask)))
                take.push_back(h);
        }
        if (!take.empty()) {
            ImageLayout only = PartsOnly(mask);
            only.only = &take;
            CMemBuffer buf(ImageGrowthStep(records));
            WriteModelImage(records, buf, only, task);
            wanted.assign(buf.GetBufferPtr(), size_t(buf.GetLength()));
        }
    }
    CServerRecordsKeeper records(client, tower);
    records.NoteBeforeChange();
    ApplyOwners(client, tower, perms);
    if (!wanted.empty()) {
        const HandleSet none;
        ImageLayout merge = PartsOnly(mask);
        merge.deletable = &none;
        if (!ReadModelImage(tower, wanted.data(), wanted.size(), merge, ImageRead::Merge, &task, error)) {
            records.Commit({});
            client.SetServerLacksHeld(true);
            return false;
        }
    }
    records.Commit(take);
    client.SetServerLacksHeld(false);
    NoteKnown(client, tower);
    if (taken)
        *taken = std::move(take);
    return true;
}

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
                int32_t* taskValue, std::string* error, const CollabWait& wait)
{
    // The owners come with every update, whatever the flag says: a part of a chosen user's that
    // the image leaves out may have been handed to another user rather than deleted, and only
    // its owners tell which (a grant made while this client was away sends it no notice).
    const int32_t flag = pending.ownersChanged.exchange(0);
    std::vector<PermRecord> perms;
    std::string image;
    bool fetched = false;
    if (!Run(wait, [&] { fetched = client.Fetch(false, 1, chosenMask, &perms, image, error); }) || !fetched) {
        if (flag)
            pending.ownersChanged.store(1);
        return false;
    }
    CServerRecordsKeeper records(client, tower);
    records.NoteBeforeChange(); // owners, and the links the merge cuts
    const HandleSet granted = ApplyOwners(client, tower, perms);
    if (!ReadModelImage(tower, image.data(), image.size(), UpdateLayout(chosenMask), ImageRead::Merge, taskValue,
                        error)) {
        records.Commit({});
        client.SetServerLacksHeld(true);
        return false;
    }
    // The chosen users' parts are now as the server holds them.
    const HandleSet fromServer = HandlesMeeting(tower, chosenMask, 0xFFFFFFFFu);
    records.Commit(fromServer);
    pending.dataMask.fetch_and(int32_t(~chosenMask));
    NoteKnown(client, tower);
    // Parts handed to the user since the model last knew their owners come as the server holds
    // them, so that they are his here too and a save sends what he holds of them as it stands.
    if (!granted.empty())
        return TakeOwnParts(client, tower, granted, nullptr, error, wait);
    return true;
}

bool UploadModel(CCollabClient& client, CTower& tower, CollabPending pending, int32_t taskValue, std::string* error,
                 const CollabWait& wait)
{
    bool cancelled = false;
    const CollabWait run = [&](const std::function<void()>& step) {
        if (cancelled)
            return false;
        cancelled = !Run(wait, step);
        return !cancelled;
    };
    auto failed = [&] {
        if (cancelled && error)
            *error = "已取消";
        return false;
    };
    ImageLayout layout = UploadLayout(client.UserNo());
    CheckImageBoltRefs(tower, layout);
    // Owners that changed, or a server that does not know what this client holds (a new login),
    // are taken in first, with the parts that became the user's as the server holds them: the
    // image then carries each part the server gives the user, and what it leaves out the client
    // deleted. The upload itself asks for no owners: those would come without the parts.
    const int32_t flag = pending.ownersChanged.exchange(0);
    if (flag || client.ServerLacksHeld()) {
        if (!TakeOwnParts(client, tower, {}, nullptr, error, run)) {
            if (flag)
                pending.ownersChanged.store(1);
            return failed();
        }
        CheckImageBoltRefs(tower, layout);
    }
    bool ok = false;
    CServerRecordsKeeper records(client, tower);
    HandleSet sent;
    // New bolts that stand only on a change of another user's part stay here with that change.
    const HandleSet heldHere = HandlesMeeting(tower, layout.mask, 0xFFFFFFFFu);
    const HandleSet leftOut = NewBoltsOnlyOthersHold(client, tower);
    HandleSet chosen;
    std::set_difference(heldHere.begin(), heldHere.end(), leftOut.begin(), leftOut.end(), std::back_inserter(chosen));
    if (!leftOut.empty())
        layout.only = &chosen;
    if (run([&] { ok = client.UploadBegin(taskValue, 0, nullptr, error); }) && ok) {
        sent = chosen;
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

bool FetchPartPermissions(CCollabClient& client, CTower& tower, std::string* error, const CollabWait& wait)
{
    std::vector<PermRecord> owners;
    bool fetched = false;
    if (!Run(wait, [&] { fetched = client.FetchOwners(owners, error); }) || !fetched)
        return false;
    CServerRecordsKeeper kept(client, tower);
    kept.NoteBeforeChange();
    const HandleSet granted = ApplyOwners(client, tower, owners);
    kept.Commit({});
    // Parts handed to the user come as the server holds them.
    if (!granted.empty())
        return TakeOwnParts(client, tower, granted, nullptr, error, wait);
    return true;
}
