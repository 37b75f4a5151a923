// CLsRef and CLsRefList: the bolt references of an angle or a plate.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

#include <cstdint>

class CArchive;
struct CLsPart;

// Place of a bolt on an angle, the high word of a reference's flag word.
enum : uint16_t {
    LS_REF_MID = 0,
    LS_REF_START = 1,
    LS_REF_END = 2,
};

// One reference of a part to a bolt of the tower's bolt list; the part does not own the bolt.
struct CLsRef {
    CLsPart* pLs = nullptr;  // the referenced bolt
    uint16_t rayNo = 1;      // ray number of the reference
    uint16_t posFlag = 0;    // place on an angle: LS_REF_*; not stored
    int32_t attr1 = 0;       // carried with the reference, never stored
    int32_t attr2 = 0;       // stored in the model file

    // posFlag x 65536 + rayNo, the form in which callers pass both.
    uint32_t GetFlagWord() const { return uint32_t(posFlag) << 16 | rayNo; }
    CLsPart* GetLsPtr() const { return pLs; }

    // One reference record. Reading resolves the stored bolt handle in the current tower's
    // bolt list (null when there is none) and leaves posFlag, attr1 and the bolt's count alone.
    void Serialize(CArchive& ar);
};

// The bolt reference list of a part, created with the part and freed with it. Entries keep the
// order of appending. Every entry made by Append holds one count on its bolt, which
// DeleteByLsHandle gives back; entries read from a file and AppendNode/DeleteCursor leave the
// counts alone. Its header words belong to the list's own file record and mean nothing else.
class CLsRefList : public CHandleList<CLsRef> {
public:
    uint32_t hdr1 = 0;
    uint32_t hdr0 = 0;
    uint32_t hdr2 = 0;

    // ownerFlag: the address of the owning part's `modifiedFlag` field, which the tower's list
    // fills in after the part was built; read each time the list marks a change. Without it the
    // list marks the flag linked with SetModifiedLink, and without that the current tower's.
    explicit CLsRefList(int32_t* const* ownerFlag = nullptr) : m_ownerFlag(ownerFlag) {}
    void SetOwnerFlag(int32_t* const* ownerFlag) { m_ownerFlag = ownerFlag; }

    // AppendNode (inherited): a new entry {null, 1, 0, 0, 0} at the tail, made the cursor.
    // The same after marking the owner modified.
    CLsRef* AppendEmpty();
    // Takes one reference on the bolt (when given), marks the owner modified and appends
    // {bolt, flagWord & 0xFFFF, flagWord >> 16, attr1, attr2}.
    CLsRef* Append(CLsPart* bolt, uint32_t flagWord, int32_t attr1 = 0, int32_t attr2 = 0);
    // Removes every reference to the bolt of that handle, giving back its count, and on the way
    // drops entries that have no bolt. 1 when a reference to that bolt was removed, else 0.
    // Never throws.
    int DeleteByLsHandle(uint32_t hBolt);
    // The first entry whose bolt has the handle, or null; the cursor does not move. An entry
    // without a bolt met before throws CPtrException.
    CLsRef* FromHandle(uint32_t hBolt);
    // d = 0: the number of entries; otherwise the number whose bolt has diameter d (an entry
    // without a bolt throws CPtrException).
    int GetLsCount(int16_t d = 0);
    // The first bolt lying across axis `mode` of ucs (0 x, 1 y, other z; |cos| >= 0.97) whose
    // other two local coordinates are within tol of p (given in ucs). Walks with the cursor.
    CLsRef* FindLsByPos(const f3dPoint& p, UCS_STRU ucs, int mode, double tol);
    // The first bolt within tol of p whose axis is parallel or opposite to norm (|cos| >= 0.97).
    CLsRef* FindLsByPosNorm(const f3dPoint& p, f3dPoint norm, double tol);
    // Adds d to lenOffset of every bolt positioned from that end of an angle (style 2 with
    // direction 0 for end 0, direction 1 for end 1). A reference without a bolt throws
    // CPtrException.
    void ShiftEndLs(int end, double d);

    // The list record. Reading happens only for files from "1.00.00.03" on; a count larger
    // than the bytes left throws CArchiveException before anything is read into the list.
    void Serialize(CArchive& ar);

private:
    void MarkModified();

    int32_t* const* m_ownerFlag = nullptr;
};
