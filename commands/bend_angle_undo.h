// What the bent-angle commands change, saved so that a cancelled command and the undo command can
// put it back: the angles (with the bolts they reference) and the bent angles as they were.
#pragma once

#include "model/parts/bolt/lspart.h"
#include "model/tower/undo.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTower;
struct CHuoQuJgPart;

class CBentJgSnapshot {
public:
    // Copies the angle (once per handle) and the design records of every bolt it references.
    void SaveJg(const CJgPart& jg);
    // Copies every angle whose stored leg normals are not quite square to it or of unit length:
    // whatever reads them during the command (placing, drawing) writes them back squared.
    void SaveJgsWithDriftedLegs(CTower& tower);
    // Copies the bent angle's own fields and the handles of its segments.
    void SaveBent(const CHuoQuJgPart& bent);
    // Every saved angle and bolt still in the tower gets its saved fields back (an angle keeps its
    // bolt references and attached plates); a saved bent angle that is no longer there comes back
    // under its handle with the segments that still exist.
    void Restore(CTower& tower) const;
    bool IsEmpty() const { return m_jgs.empty() && m_bents.empty(); }

private:
    struct SavedBolt {
        uint32_t handle = 0;
        CLsPosPara posDesign;
        f3dPoint basePos;
    };
    struct SavedBent {
        uint32_t handle = 0;
        uint32_t cfgWord = 0;
        uint32_t permission = 0;
        double wingWide = 0;
        double wingThick = 0;
        uint32_t classFlags = 0;
        char material = 'S';
        int32_t statMatNo = 0;
        int32_t statMatCoef = 0;
        char partNo[sizeof(CRodPart::partNo)] = {};
        char layer[sizeof(CPart::layer)] = {};
        std::vector<uint32_t> segs;
    };
    std::vector<std::unique_ptr<CUndoSavedJg>> m_jgs;
    std::vector<SavedBolt> m_bolts;
    std::vector<SavedBent> m_bents;
};

// Takes back the objects a command made, newest first, each with its display entity: bent angles,
// then angles and nodes, each alone (one that later work rests on stays).
void TakeBackMade(CTower& tower, const std::vector<uint32_t>& made);

// Records one undo step of kind UNDO_BENT_JGS: the objects made, in the order made, and the copies
// of what was changed. Its undo restores the copies, then takes back what was made, then brings
// back the bent angles that the command removed. The first step registers that undo.
void RecordBentJgStep(const std::vector<uint32_t>& made, CBentJgSnapshot snapshot);

// Undo of the newest UNDO_BENT_JGS step (its kind already popped): 1, or 0 when there is none.
int UndoBentJgStep(CUndoBuffers& buffers);
