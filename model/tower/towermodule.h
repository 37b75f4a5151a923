// CTowerModule: one calculation module (height group, "呼高") of the tower.
#pragma once

#include "model/parts/part.h"

#include <cstdint>

class CArchive;

// The module uses the part base's handle, owner mask and leg-configuration word; the latter
// holds its body number ("主体接腿号").
struct CTowerModule : CPlacedPart {
    int32_t number; // 1 to 1000, from the module number pool
    char name[TextFieldRoom(kTowerTextWidth)]; // e.g. "呼高1"; whoever creates a module names it; 50 bytes in the record
    int32_t legSets[4]; // per quadrant 1 to 4: the bit set of the leg numbers available
    int16_t activeLegs[4]; // per quadrant 1 to 4: the leg number in use

    CTowerModule()
        : number(0)
        , name {}
        , legSets { 1, 1, 1, 1 }
        , activeLegs { 1, 1, 1, 1 }
    {
        cfgWord = 1;
    }

    // The body number, kept in the leg-configuration word.
    int32_t GetBodyNo() const { return static_cast<int32_t>(cfgWord); }

    // ---- Module record and leg tests (tower_modules.cpp) ---------------------------------------
    // The model-file record; a number read is marked used in the current tower's module pool.
    // A record cut short throws CArchiveException and leaves the module as it was.
    void Serialize(CArchive& ar);
    // Whether a node or rod belongs to this module under the leg word (0: the part's own word).
    // Leg parts (first layer letter 'L') by the active leg of their quadrant, others by the
    // body number; other kinds of part never.
    bool IsPartInModule(CPart* part, uint32_t legWord = 0);
};

// A record kind of old model files, read and dropped by the model reader. Only the kept fields
// of its stored form are held.
struct CObsoleteRecord : CPlacedPart {
    char text[100] = {};
    double value = 0;
    int32_t keptA[2] = {};
    int32_t keptB[2] = {};

    // Reads one record of the file's version (nothing before "1.00.00.21"; the handle from
    // "1.00.00.22" on); does nothing when storing. A record cut short throws CArchiveException.
    void Serialize(CArchive& ar);
};
