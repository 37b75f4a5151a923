// CFootPlank: a tower foot (foot or shoe plate assembly) of the tower's foot list, owning its plates.
#pragma once

#include "model/base/handlelist.h"
#include "model/parts/part.h"

#include <cstdint>

class CArchive;
struct CPlankPart;

// Files older than this hold whole plate records in the foot record instead of plate handles.
inline constexpr const char* kFootPlateHandlesVersion = "1.00.00.20";
// Files from this version on hold the second base angle and four designer words.
inline constexpr const char* kFootShoePlateVersion = "1.50.00.05";
// Files from this version on hold the foot's configuration word.
inline constexpr const char* kFootCfgWordVersion = "1.40.00.10";
// Files older than this do not store the node's link back to its foot.
inline constexpr const char* kFootNodeLinkVersion = "2.52.2.0";

// Unlike a joint, a foot owns its plates: they live in the tower's plate list, the foot lists
// their handles, and destroying the foot deletes those still there. The foot coordinate system is
// the part base's `ucs`, set by DesignUcs.
struct CFootPlank : CPlacedPart {
    CHandleList<uint32_t> plankList; // the foot's plates, in order
    uint32_t baseJgHandle; // the main angle picked for the foot
    uint32_t secondJgHandle; // the second angle of a shoe-plate foot; 0 otherwise
    int32_t designWord[4]; // values of the foot-plate designer, stored unchanged
    uint32_t baseNodeHandle; // the node of the foot; its member group names this foot back
    int16_t designShort[3]; // values of the foot-plate designer
    int32_t designFlag1; // a designer value, 16 bits in the file
    int32_t designFlag2; // a designer switch, 16 bits in the file

    // Part base defaults, type 5, owner mask 0x80000000, no plates, both design flags 1.
    CFootPlank();
    // Deletes the plates still in the tower (DeletePlanks).
    ~CFootPlank();
    CFootPlank(const CFootPlank&) = delete;
    CFootPlank& operator=(const CFootPlank&) = delete;

    // Deletes every listed plate from the current tower (with what depends on it) and empties
    // the list.
    void DeletePlanks();
    // Sets the foot coordinate system at the base angle's end on the base node: 1 done, 0 with
    // nothing changed when the base angle or the base node is missing.
    int DesignUcs();
    // Walk of the plates that still exist in the tower's plate list; entries of plates that are
    // gone are deleted on the way. Null at the end.
    CPlankPart* GetFirstPlank();
    CPlankPart* GetNextPlank();
    // A new plate of the tower's plate list (handle and, in client mode, owner bit given by the
    // list) listed here, with datum node baseNodeHandle, holes shown and material 'H'. Null
    // without a current tower; a failed handle request in client mode throws through.
    CPlankPart* AppendPlank();
    // Sets the anchor flag on the bolts of the foot's base plate, its first plate. The model file
    // keeps no such flag, so reading a tower and putting a design back call this.
    void MarkAnchorBolts();

    // The model-file record: the current layout written, every older layout read by the file's
    // version. A record cut short or holding a count beyond the data left throws
    // CArchiveException and leaves the foot (and the tower) as it was.
    void Serialize(CArchive& ar);

private:
    CPlankPart* ResolveFromCursor();
};
