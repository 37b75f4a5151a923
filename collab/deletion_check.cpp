// A deletion tried on a copy of the model: the parts of other users it would change.
#include "collab/deletion_check.h"

#include "collab/model_image.h"
#include "collab/permissions.h"
#include "model/base/client_mode.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/tower/view_items.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <memory>

namespace {

// The gate of the logged-in user without the server: the copy asks nobody for handles (its
// set-up makes a module, which the copied model replaces).
class CGateOnly : public IHandleSession {
public:
    explicit CGateOnly(const IHandleSession& session) : m_session(session) {}
    uint32_t GetNewHandle() override { return m_next++; }
    uint32_t GetCurUserPerm() const override { return m_session.GetCurUserPerm(); }

private:
    const IHandleSession& m_session;
    uint32_t m_next = kFirstHandle;
};

// A copy of the model linked to the user's gate, so that the deletion meets the same refusals;
// made current for its whole life, its destruction included, like any scratch tower.
class CSessionCopy {
public:
    explicit CSessionCopy(IHandleSession& gate)
    {
        CClientSessionScope linked(&gate);
        m_tower = std::make_unique<CTower>();
        m_previous = CTower::SetCurTower(m_tower.get());
    }
    ~CSessionCopy()
    {
        CClientSessionScope standalone(nullptr);
        m_tower.reset();
        CTower::SetCurTower(m_previous);
    }
    CSessionCopy(const CSessionCopy&) = delete;
    CSessionCopy& operator=(const CSessionCopy&) = delete;
    CTower& Tower() { return *m_tower; }

private:
    std::unique_ptr<CTower> m_tower;
    CTower* m_previous = nullptr;
};

// The display is not told of what happens in the copy.
class CViewSinkOff {
public:
    CViewSinkOff() : m_previous(SetViewEntitySink(nullptr)) {}
    ~CViewSinkOff() { SetViewEntitySink(m_previous); }
    CViewSinkOff(const CViewSinkOff&) = delete;
    CViewSinkOff& operator=(const CViewSinkOff&) = delete;

private:
    IViewEntitySink* m_previous;
};

} // namespace

std::vector<uint32_t> OthersPartsADeletionChanges(CTower& tower, const std::function<void(CTower&)>& deletion)
{
    IHandleSession* session = GetClientSession();
    if (!session)
        return {};
    const uint32_t mine = session->GetCurUserPerm() | kOpenOwnerBit;
    std::vector<uint32_t> others;
    for (const PermRecord& r : CollectPermRecords(tower))
        if ((r.mask & mine) == 0 || (r.startMask & mine) == 0 || (r.endMask & mine) == 0)
            others.push_back(r.handle);
    if (others.empty())
        return {};
    std::sort(others.begin(), others.end());
    std::string image;
    try {
        CMemBuffer buf(ImageGrowthStep(tower));
        WriteModelImage(tower, buf, TaskLoadLayout(), 0);
        image.assign(buf.GetBufferPtr(), size_t(buf.GetLength()));
    } catch (const CPtrException&) {
        return {};
    }
    // The reader puts the image's gauge table in force: the program's own stays.
    const JgZhunJuTable gauges = JgZhunJuTbl;
    std::vector<uint32_t> changed;
    {
        CGateOnly gate(*session);
        CSessionCopy copy(gate);
        int32_t task = 0;
        bool read = ReadModelImage(copy.Tower(), image.data(), image.size(), TaskLoadLayout(), ImageRead::Load, &task);
        JgZhunJuTbl = gauges;
        if (!read)
            return {};
        ImageLayout whole = TaskLoadLayout();
        auto before = RecordsByHandle(copy.Tower(), whole);
        {
            CViewSinkOff quiet;
            try {
                deletion(copy.Tower());
            } catch (...) {
                // The deletion itself reports what stops it when it runs on the model.
            }
        }
        auto after = RecordsByHandle(copy.Tower(), whole);
        for (uint32_t h : others) {
            auto was = before.find(h);
            auto now = after.find(h);
            if (was != before.end() && (now == after.end() || now->second != was->second))
                changed.push_back(h);
        }
    }
    JgZhunJuTbl = gauges;
    return changed;
}
