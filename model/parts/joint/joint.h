// CJoint: an angle splice joint of the tower's joint list, naming its splice angles and plates by handle and
// key letter.
#pragma once

#include "model/base/handlelist.h"
#include "model/parts/part.h"

#include <cstdint>

class CArchive;
struct CJgPart;
struct CPlankPart;
struct CRodPart;

// One splice part of a joint: the handle of an angle or plate living in the tower's lists and its
// key letter ('A', 'B', ... for angles, 'E', 'F', ... for plates). Keys compare regardless of case.
struct CJointPartKey {
    uint32_t handle;
    char key;
};

// A joint owns no part: its lists hold handles that are resolved through the current tower at
// every walk, and entries whose part has been deleted meanwhile are dropped by that walk.
struct CJoint : CPlacedPart {
    CHandleList<CJointPartKey> plankList; // splice plates, in order of appending
    CHandleList<CJointPartKey> jgList; // splice angles, in order of appending
    int32_t jointStyle; // form chosen in the joint designer (2: sub-angle pairs of combined angles)
    double offsetDist; // distance along the base angles, set and used by the joint design
    int32_t designWord[3]; // values of the joint designer, stored and read back unchanged
    uint32_t baseNodeHandle;
    uint32_t baseJgHandle1;
    uint32_t baseJgHandle2;

    // Every base and own field zero (not the part-base defaults), type 4, owner mask 0x80000000,
    // both lists empty.
    CJoint();
    // Frees the entry lists only; the listed parts stay in the tower.
    ~CJoint() = default;

    // Appends a new angle to the tower's angle list (handle and, in client mode, owner bit given
    // by the list), marks it a joint wrap angle and lists it under the key. Null without a tower.
    // A failed handle request in client mode throws through.
    CJgPart* AppendJg(char key);
    // 0 for a handle of 0x20 or less; otherwise lists {handle, key} and returns 1.
    int AppendJgHandle(uint32_t handle, char key);
    // As AppendJg, for a new joint plate (plate style 1) of the tower's plate list.
    CPlankPart* AppendPlank(char key);
    int AppendPlankHandle(uint32_t handle, char key);

    // Walks of the lists returning live parts only: an entry whose part is no longer in the tower
    // is deleted and the walk goes on; the cursor stays on the entry of the part returned. Without
    // a current tower nothing resolves and nothing is deleted.
    CRodPart* GetFirstJg();
    CRodPart* GetNextJg();
    CPlankPart* GetFirstPlank();
    CPlankPart* GetNextPlank();

    // The first entry whose key equals the given one, both upper-cased; the list's cursor is left
    // on it (or at the tail). Null when none.
    CJointPartKey* FindJgByKey(char key);
    CJointPartKey* FindPlankByKey(char key);

    // Appends an empty entry at the end of one of this joint's lists and makes it the cursor.
    static CJointPartKey* AppendEntry(CHandleList<CJointPartKey>& list);

    // Frees every entry of both lists (plates, then angles, each from its tail) and leaves them
    // empty; the collaboration update calls it before taking the server's lists.
    void EmptyPartLists();

    // Writes the current layout; reads every layout by the file version. A record that ends early
    // or holds a count beyond the data left throws CArchiveException and leaves the joint as it was.
    void Serialize(CArchive& ar);
};
