// What a part's solid is made from, as one number: a part whose number is the one it had when its solid
// was made has that solid still.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CTower;
struct CJgPart;
struct CHuoQuJgPart;
struct CPlankPart;
struct CLsPart;

// The settings every solid maker reads (the part colours, the show-all-holes switch, the vertex gap of
// bent angles). Two equal numbers: every solid made under the one is made alike under the other.
uint64_t SolidSettingsKey();

// The inputs of the solids of one tower's parts. Each number covers what the part's maker reads of the
// model: the part's own record (every stored field, in the program's current file layout), and
//   an angle: the records of the bolts whose holes it carries;
//   a bent angle: those of its segments with their bolts;
//   a plate: those of the bolts whose holes it carries;
//   a bolt: its record and the head size the bolt library gives its diameter.
// What the record leaves out (the modified flags, the cached bodies) is not part of it. A record that
// cannot be written gives a number never given before, so that its part is always made again.
// The tower's layout version is the current file version while the object lives.
// The model stands still while the object lives: a bolt's record is written once, however many
// parts carry the bolt. Made just after an undo step compared the tower within the same user's
// command, the object takes the hashes of the records that comparison wrote (TakeComparedRecords)
// and writes only the records of the others (the parts the step made).
class CSolidInputKeys {
public:
    explicit CSolidInputKeys(CTower& tower);
    ~CSolidInputKeys();
    CSolidInputKeys(const CSolidInputKeys&) = delete;
    CSolidInputKeys& operator=(const CSolidInputKeys&) = delete;

    uint64_t Of(CJgPart& jg);
    uint64_t Of(CHuoQuJgPart& bent);
    uint64_t Of(CPlankPart& plate);
    uint64_t Of(CLsPart& bolt);
    // How many records the object has written so far.
    size_t Written() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
