// Saved copies of what the bent-angle commands change, put back on cancel and by the undo command.
#include "commands/bend_angle_undo.h"

#include "model/parts/angle/huoqujg.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo.h"
#include "model/tower/view_items.h"

#include <cstring>
#include <deque>
#include <set>

using namespace vek::towerdel;

namespace {

// The copies of the recorded steps, newest last; each step's record on the rings holds the handles
// of what it made. An entry belongs to the newest UNDO_BENT_JGS kind on the kinds ring: both are
// pushed together and popped together, so entries left over when the rings are emptied are older
// than every step still recorded and are never popped again. As many are kept as the kinds ring
// holds steps.
constexpr size_t kKeptSteps = 100;

std::deque<CBentJgSnapshot>& Snapshots()
{
    static std::deque<CBentJgSnapshot> snapshots;
    return snapshots;
}

} // namespace

void CBentJgSnapshot::SaveJg(const CJgPart& jg)
{
    for (const auto& saved : m_jgs)
        if (saved->jg.handle == jg.handle)
            return;
    auto saved = std::make_unique<CUndoSavedJg>();
    saved->Save(jg);
    m_jgs.push_back(std::move(saved));
    if (!jg.lsRefList)
        return;
    for (CLsRef* ref = jg.lsRefList->GetFirst(); ref; ref = jg.lsRefList->GetNext()) {
        if (!ref->pLs)
            continue;
        bool known = false;
        for (const SavedBolt& bolt : m_bolts)
            known = known || bolt.handle == ref->pLs->handle;
        if (!known)
            m_bolts.push_back({ ref->pLs->handle, ref->pLs->PosDesign(), ref->pLs->basePos });
    }
}

void CBentJgSnapshot::SaveJgsWithDriftedLegs(CTower& tower)
{
    for (CJgPart& jg : tower.Jg) {
        const f3dPoint x = jg.normX, y = jg.normY;
        const f3dPoint squaredX = jg.GetWingNormX(), squaredY = jg.GetWingNormY();
        jg.normX = x;
        jg.normY = y;
        const auto same = [](const f3dPoint& a, const f3dPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        if (!same(x, squaredX) || !same(y, squaredY))
            SaveJg(jg);
    }
}

void CBentJgSnapshot::SaveBent(const CHuoQuJgPart& bent)
{
    SavedBent s;
    s.handle = bent.handle;
    s.cfgWord = bent.cfgWord;
    s.permission = bent.permission;
    s.wingWide = bent.wingWide;
    s.wingThick = bent.wingThick;
    s.classFlags = bent.classFlags;
    s.material = bent.material;
    s.statMatNo = bent.statMatNo;
    s.statMatCoef = bent.statMatCoef;
    std::memcpy(s.partNo, bent.partNo, sizeof(s.partNo));
    std::memcpy(s.layer, bent.layer, sizeof(s.layer));
    for (CJgPart* seg : const_cast<CHuoQuJgPart&>(bent).segList)
        if (seg)
            s.segs.push_back(seg->handle);
    m_bents.push_back(std::move(s));
}

void CBentJgSnapshot::Restore(CTower& tower) const
{
    for (const auto& saved : m_jgs) {
        CJgPart* jg = tower.Jg.FromHandle(saved->jg.handle);
        if (!jg)
            continue; // removed meanwhile: nothing to put back
        jg->CopyFrom(saved->jg);
        jg->startNode = tower.Node.FromHandle(saved->startNodeHandle);
        jg->endNode = tower.Node.FromHandle(saved->endNodeHandle);
        jg->modifiedFlag = &tower.m_bModified;
        jg->SetModified();
        AddViewRod(jg);
    }
    for (const SavedBolt& saved : m_bolts) {
        if (CLsPart* bolt = tower.Ls.FromHandle(saved.handle)) {
            bolt->SetDesignRecords(bolt->NormDesign(), saved.posDesign);
            bolt->SetBasePoint(saved.basePos);
        }
    }
    for (const SavedBent& saved : m_bents) {
        if (tower.HuoQuJg.FromHandle(saved.handle))
            continue; // never two bent angles under one handle
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(false);
        tower.HuoQuJg.SetHandle(bent, saved.handle);
        bent->modifiedFlag = &tower.m_bModified;
        bent->cfgWord = saved.cfgWord;
        bent->permission = saved.permission;
        bent->wingWide = saved.wingWide;
        bent->wingThick = saved.wingThick;
        bent->classFlags = saved.classFlags;
        bent->material = saved.material;
        bent->statMatNo = saved.statMatNo;
        bent->statMatCoef = saved.statMatCoef;
        std::memcpy(bent->partNo, saved.partNo, sizeof(saved.partNo));
        std::memcpy(bent->layer, saved.layer, sizeof(saved.layer));
        for (uint32_t h : saved.segs)
            if (CJgPart* seg = tower.Jg.FromHandle(h))
                bent->segList.Append(seg);
        bent->MarkModified();
    }
    tower.SetModified();
}

void TakeBackMade(CTower& tower, const std::vector<uint32_t>& made)
{
    // The bent angles first: a segment they held names none afterwards.
    std::vector<uint32_t> rest;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        const uint32_t h = *it;
        if (!tower.HuoQuJg.FromHandle(h)) {
            rest.push_back(h);
            continue;
        }
        if (RemoveHuoQuJg(tower, h)) {
            for (CJgPart& jg : tower.Jg)
                if (jg.bentJgHandle == h)
                    jg.bentJgHandle = 0;
        }
        DelViewEntity(h);
    }
    // The angles and nodes each alone, never with the members mirrored from them or the rods and
    // nodes resting on them that the command did not make.
    TakeBackMadeObjects(tower, rest);
}

void RecordBentJgStep(const std::vector<uint32_t>& made, CBentJgSnapshot snapshot)
{
    SetUndoKindHandler(UNDO_BENT_JGS, [](CUndoBuffers& buffers) { UndoBentJgStep(buffers); });
    {
        CUndoStep step(UNDO_BENT_JGS);
        for (uint32_t h : made)
            step.AddHandle(h);
    }
    std::deque<CBentJgSnapshot>& kept = Snapshots();
    kept.push_back(std::move(snapshot));
    while (kept.size() > kKeptSteps)
        kept.pop_front();
}

int UndoBentJgStep(CUndoBuffers& buffers)
{
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> made;
    if (!tower || !PopStepHandles(buffers, made))
        return 0;
    std::deque<CBentJgSnapshot>& kept = Snapshots();
    CBentJgSnapshot snapshot;
    if (!kept.empty()) {
        snapshot = std::move(kept.back());
        kept.pop_back();
    }
    // The made handles were popped newest first; TakeBackMade wants them in the order made.
    std::vector<uint32_t> inOrder(made.rbegin(), made.rend());
    // The changed angles first, so that no angle still ends at a node about to be taken back.
    snapshot.Restore(*tower);
    TakeBackMade(*tower, inOrder);
    return 1;
}
