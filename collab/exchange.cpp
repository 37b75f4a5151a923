// The model exchanges of a logged-in client.
#include "collab/exchange.h"

#include "collab/model_image.h"
#include "collab/permissions.h"
#include "model/tower/tower.h"

bool LoadTask(CCollabClient& client, CTower& tower, int32_t* taskValue, std::string* error)
{
    std::string image;
    if (!client.Fetch(true, 0, 0xFFFFFFFFu, nullptr, image, error))
        return false;
    return ReadModelImage(tower, image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, taskValue, error);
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
                        error))
        return false;
    pending.dataMask.fetch_and(int32_t(~chosenMask));
    return true;
}

bool UploadModel(CCollabClient& client, CTower& tower, CollabPending pending, int32_t taskValue, std::string* error)
{
    ImageLayout layout = UploadLayout(client.UserNo());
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
