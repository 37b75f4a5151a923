// Undo of the connection designs: a design is one undo step that takes back what it made, changed and
// removed, and nothing else.
#pragma once

#include "model/tower/undo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTower;
class CDesignRecord;

// Records one design (kind UNDO_DESIGN). At construction it keeps an image of every node, bolt,
// angle, combined angle, bent angle, plate, joint and foot of the tower, and of the tower's own
// stored fields (current segment number, legs in use, active module and legs, project texts);
// Finish compares the tower with it and keeps only what differs: the objects the design made (by
// handle), whole copies of the objects it changed or removed, and the tower's fields when it
// changed one. A design that changed nothing leaves no step.
// Records are read and written in the layout of layoutVersion (the program's file version).
// Steps do not nest: a step begun while another is open records nothing of its own.
// Begun inside a user's command (CCommandUndoStep) on the same tower that has recorded no step yet,
// it takes over the image the command took at its start instead of imaging the tower again: what
// the command changed before the design is then taken back with it. When such a step records
// nothing, the command images the tower anew, so that what it changes afterwards is still its step.
class CDesignUndoStep {
public:
    CDesignUndoStep(CTower& tower, const char* layoutVersion, CUndoBuffers& buffers = UndoBuffers());
    ~CDesignUndoStep();
    CDesignUndoStep(const CDesignUndoStep&) = delete;
    CDesignUndoStep& operator=(const CDesignUndoStep&) = delete;

    void Finish();
    // After Finish: whether the step changed the tower and was recorded.
    bool Recorded() const { return m_recorded; }

private:
    CTower& m_tower;
    CUndoBuffers& m_buffers;
    std::unique_ptr<CDesignRecord> m_before;
    // The image slot of the user's command whose image the step took over (see above), null when
    // it took its own.
    std::unique_ptr<CDesignRecord>* m_commandImage = nullptr;
    bool m_done = false;
    bool m_recorded = false;
};

// A user's command (a menu entry, a pick step, a key) that changes the model is one undo step of
// its own, recorded as a design is: what it made, changed and removed. It records nothing when a
// step was recorded while it ran (the command keeps its own, such as a design or a member split),
// when the history was cleared (a model opened) or when another tower became current. Command
// steps do not nest: one begun while another is open records nothing of its own.
class CCommandUndoStep {
public:
    CCommandUndoStep(CTower* tower, const char* layoutVersion, CUndoBuffers& buffers = UndoBuffers());
    ~CCommandUndoStep();
    CCommandUndoStep(const CCommandUndoStep&) = delete;
    CCommandUndoStep& operator=(const CCommandUndoStep&) = delete;

    void Finish();
    // After Finish: whether the command changed the tower and was recorded.
    bool Recorded() const { return m_recorded; }
    // After Finish: whether the command left a step in the history, this one or a step it kept
    // itself (a design, a link of members).
    bool StepTaken() const { return m_recorded || m_ownStep; }

private:
    CTower* m_tower;
    CUndoBuffers& m_buffers;
    std::unique_ptr<CDesignRecord> m_before;
    int64_t m_generation = 0;
    int64_t m_emptyings = 0;
    bool m_recorded = false;
    bool m_outermost = false; // the command step open, not one begun inside another
    bool m_ownStep = false;
};

// The hashes (vek::records::Hash) of the records of the tower's bolts, angles, bent angles and plates
// as the newest step compared them, each the object's own record written in the step's layout (an
// angle's without what the comparison adds to it). They stand for the tower only while nothing has
// changed since the comparison: they are kept only while the user's command that ran the step is
// open, dropped when it ends or another step begins, and handed out once.
class CComparedRecords {
public:
    // The hash of the record of an object compared, false for one the step did not compare (made
    // by it, or of another kind).
    bool Find(const void* object, uint64_t& hash) const;

    const CTower* tower = nullptr;
    std::string layout;
    // Sorted by object once handed out.
    std::vector<std::pair<const void*, uint64_t>> hashes;
};

// The records the newest step compared, when that step ran inside the user's command open now, on
// this tower and in this layout; null otherwise, and to every later call until a step compares
// again. A refresh of the display that follows the step within the command finds by them the
// parts whose records are as they were without writing every record again.
std::unique_ptr<CComparedRecords> TakeComparedRecords(const CTower& tower, const char* layoutVersion);
// Drops the records kept (a step taken back changes the tower after its comparison).
void ForgetComparedRecords();

// How many images of the whole tower the steps have taken (each writes every object's record): a
// command that changes nothing, or is no step, takes none.
uint64_t TowerImagesTaken();

// Takes back the newest design step in the current tower: the objects it changed or removed come
// back as they were, then the objects it made go (with their display entities). 0 without a
// record or a tower, else 1.
int UndoDesignStep(CUndoBuffers& buffers = UndoBuffers());
