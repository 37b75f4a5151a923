// The plate designer's angle snapshots, and the removal of the bolts, pad plates and bolt references
// that a failed or cancelled design made.
#include "design/plate/plank_designer.h"

#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>

// Lets a plate design be undone: angles are copied before the design changes them, while new
// bolts, new plates, added bolt references and moved bolts are noted as they come about.
// RestoreJgSnapshots then plays these lists back, newest entry first, so that the earliest state
// of a part noted twice is the one that remains. ClearJgSnapshots instead forgets the lists and
// leaves the model as it stands. Parts are held by handle and looked up again on restoring, and
// each copy or note of a move has to be taken before the change it guards against.
int SaveJgToSnapshot(CJgSnapshot& record, const CJgPart& jg)
{
    record.handle = jg.handle;
    record.startPos = jg.startPos;
    record.endPos = jg.endPos;
    record.startOddment = jg.startOddment;
    record.endOddment = jg.endOddment;
    std::copy(std::begin(jg.cutWing), std::end(jg.cutWing), record.cutWing);
    std::copy(std::begin(jg.cutWingSide), std::end(jg.cutWingSide), record.cutWingSide);
    std::copy(std::begin(jg.cutAngle), std::end(jg.cutAngle), record.cutAngle);
    record.startPosPara = jg.StartPosPara();
    record.endPosPara = jg.EndPosPara();
    record.startLink = jg.startLink;
    record.midLink = jg.MidLink();
    record.endLink = jg.endLink;
    record.startLocked = jg.startLocked;
    record.endLocked = jg.endLocked;
    return 1;
}

// Returns 0 for a null argument and also for a record of another angle, but in the second case the
// position design, end points and oddments have already been written; only cuts, links and locks
// are kept back.
int RestoreJgFromSnapshot(CJgPart* jg, const CJgSnapshot* record)
{
    if (!jg || !record)
        return 0;
    const bool own = jg->handle == record->handle;
    // The locks come off while the setters below run, as in SetEndOddmentUnlocked, and the
    // recorded ones go back afterwards.
    if (own)
        jg->startLocked = jg->endLocked = 0;
    jg->SetStartPosPara(record->startPosPara);
    jg->SetEndPosPara(record->endPosPara);
    jg->SetStartPos(record->startPos);
    jg->SetEndPos(record->endPos);
    jg->SetStartOddment(record->startOddment);
    jg->SetEndOddment(record->endOddment);
    if (!own)
        return 0;
    jg->startLocked = record->startLocked;
    jg->endLocked = record->endLocked;
    std::copy(std::begin(record->cutWing), std::end(record->cutWing), jg->cutWing);
    std::copy(std::begin(record->cutWingSide), std::end(record->cutWingSide), jg->cutWingSide);
    std::copy(std::begin(record->cutAngle), std::end(record->cutAngle), jg->cutAngle);
    jg->startLink = record->startLink;
    jg->MidLink() = record->midLink;
    jg->endLink = record->endLink;
    jg->SetModified();
    return 1;
}

// An angle may be saved more than once, since each call adds a record. The flag is set here too,
// so a single angle saved on its own is also restored.
void CPlankDesigner::SaveJgSnapshot(CJgPart* jg)
{
    if (!jg)
        return;
    CJgSnapshot record;
    SaveJgToSnapshot(record, *jg);
    m_snapshots.push_back(record);
    snapshotsHeld = 1;
}

void CPlankDesigner::SaveJgSnapshots()
{
    SaveJgSnapshot(datumJg);
    for (CJgPart* jg : allJgList)
        SaveJgSnapshot(jg);
    snapshotsHeld = 1;
}

// Undoes nothing: after this call RestoreJgSnapshots has no angle, bolt or plate left to take
// back.
void CPlankDesigner::ClearJgSnapshots()
{
    m_snapshots.clear();
    m_newBolts.clear();
    m_newPlanks.clear();
    m_newLsRefs.clear();
    m_movedBolts.clear();
    snapshotsHeld = 0;
}

void CPlankDesigner::NoteNewBolt(uint32_t hBolt)
{
    m_newBolts.push_back(hBolt);
}

void CPlankDesigner::NoteNewPlank(uint32_t hPlank)
{
    m_newPlanks.push_back(hPlank);
}

// For a bolt that is not on the new-bolt list, such as an existing datumLs: deleting the new bolts
// would not remove this reference.
void CPlankDesigner::NoteNewLsRef(uint32_t hPart, uint32_t hBolt)
{
    m_newLsRefs.emplace_back(hPart, hBolt);
}

// Call before the first change to the bolt. CarryCrossPlateWith notes all its bolts before moving
// one, so a throw halfway through still finds every old place.
void CPlankDesigner::NoteMovedBolt(const CLsPart& bolt)
{
    MovedBolt was { bolt.handle, bolt.basePos, bolt.workNorm, bolt.throughThick, bolt.validLen,
        bolt.PosDesign().normOffset, {} };
    std::copy(std::begin(bolt.grade), std::end(bolt.grade), was.grade);
    m_movedBolts.push_back(was);
}

void CPlankDesigner::RestoreJgSnapshots()
{
    if (snapshotsHeld) {
        try {
            while (!m_snapshots.empty()) {
                const CJgSnapshot record = m_snapshots.back();
                // Taken off the list before it is applied, so a record that fails is not tried
                // again.
                m_snapshots.pop_back();
                CJgPart* jg = nullptr;
                for (CJgPart* a : allJgList) {
                    if (a->handle == record.handle) {
                        jg = a;
                        break;
                    }
                }
                if (!jg && datumJg && datumJg->handle == record.handle)
                    jg = datumJg;
                if (jg && !RestoreJgFromSnapshot(jg, &record))
                    throw CString("角钢场景恢复错误!");
            }
            snapshotsHeld = 0;
        } catch (...) {
            // The error is shown and not passed on, so the bolts and plates below are still taken
            // back.
            ShowCurrentException();
        }
    }
    // The bolts it moved go back, the first place noted of each last.
    for (auto it = m_movedBolts.rbegin(); it != m_movedBolts.rend(); ++it) {
        if (CLsPart* bolt = ctx.tower.Ls.FromHandle(it->handle)) {
            bolt->SetWorkNorm(it->workNorm);
            bolt->SetBasePoint(it->basePos);
            // Grip and size return with the place: a diagonal moved by 6 mm turns a grip of 20
            // into 26, and CalGuiGe then looks for a size to match.
            bolt->throughThick = it->throughThick;
            bolt->validLen = it->validLen;
            std::copy(std::begin(it->grade), std::end(it->grade), bolt->grade);
            if (bolt->PosDesign().normOffset != it->normOffset)
                bolt->EditPosDesign().normOffset = it->normOffset;
        }
    }
    m_movedBolts.clear();
    // What the design made goes again: first the references it added to parts that stay, then
    // its bolts (with every reference to them) and its pad plates.
    CTower& tower = ctx.tower;
    for (auto it = m_newLsRefs.rbegin(); it != m_newLsRefs.rend(); ++it) {
        const auto [hPart, hBolt] = *it;
        if (CJgPart* jg = tower.Jg.FromHandle(hPart))
            jg->lsRefList->DeleteByLsHandle(hBolt);
        else if (CGroupJgPart* group = tower.GroupJg.FromHandle(hPart))
            group->lsRefList->DeleteByLsHandle(hBolt);
        else if (CPlankPart* plate = tower.Plank.FromHandle(hPart))
            plate->lsRefList->DeleteByLsHandle(hBolt);
    }
    m_newLsRefs.clear();
    for (auto it = m_newBolts.rbegin(); it != m_newBolts.rend(); ++it) {
        // A noted bolt may be gone already: DesignRayJgEnd deletes one that lies on neither angle
        // before it throws.
        if (tower.Ls.FromHandle(*it))
            tower.DelLsPart(*it);
    }
    m_newBolts.clear();
    for (auto it = m_newPlanks.rbegin(); it != m_newPlanks.rend(); ++it) {
        if (tower.Plank.FromHandle(*it))
            tower.DelPart(*it);
    }
    m_newPlanks.clear();
    // It may point to a bolt just deleted, and DesignRayJgEnd uses it whenever it is not null.
    datumLs = nullptr;
}
