// CTowerModule: one calculation module (height group, "呼高") of the tower.
#pragma once

#include "model/part.h"

#include <cstdint>

// The module uses the part base's handle, owner mask and leg-configuration word; the latter
// holds its body number ("主体接腿号").
struct CTowerModule : CPart {
    int32_t number; // 1 to 1000, from the module number pool
    char name[50]; // e.g. "呼高1"; whoever creates a module names it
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
};
