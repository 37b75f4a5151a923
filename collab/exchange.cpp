// The model exchanges of a logged-in client.
#include "collab/exchange.h"

#include "collab/model_image.h"
#include "collab/permissions.h"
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
bool RenewHeld(CCollabClient& client, CTower& tower, std::string* error)
{
    const uint32_t mask = UploadSelectMask(client.UserNo());
    std::string image;
    if (!client.Fetch(false, 0, mask, nullptr, image, error))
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
    for (const PermRecord& r : perms)
        ApplyPermRecord(tower, r);
    if (!ReadModelImage(tower, image.data(), image.size(), UpdateLayout(chosenMask), ImageRead::Merge, taskValue,
                        error)) {
        client.SetServerLacksHeld(true);
        return false;
    }
    pending.dataMask.fetch_and(int32_t(~chosenMask));
    NoteKnown(client, tower);
    return true;
}

bool UploadModel(CCollabClient& client, CTower& tower, CollabPending pending, int32_t taskValue, std::string* error)
{
    ImageLayout layout = UploadLayout(client.UserNo());
    if (client.ServerLacksHeld() && !RenewHeld(client, tower, error))
        return false;
    CheckImageBoltRefs(tower, layout);
    int32_t flag = pending.ownersChanged.exchange(0);
    std::vector<PermRecord> perms;
    bool ok = client.Upload(taskValue, flag, &perms, [&] {
        for (const PermRecord& r : perms)
            ApplyPermRecord(tower, r);
        CMemBuffer buf(ImageGrowthStep(tower));
        WriteModelImage(tower, buf, layout, taskValue, true);
        return std::string(buf.GetBufferPtr(), size_t(buf.GetLength()));
    }, error);
    if (!ok && flag)
        pending.ownersChanged.store(1);
    if (ok)
        NoteKnown(client, tower);
    return ok;
}

bool FetchPartPermissions(CCollabClient& client, CTower& tower, std::string* error)
{
    std::vector<PermRecord> records;
    if (!client.FetchOwners(records, error))
        return false;
    for (const PermRecord& r : records)
        ApplyPermRecord(tower, r);
    return true;
}
