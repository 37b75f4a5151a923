// The stored fields of a bolt as one value, so that the file record and the buffer image read whole or not at all.
#pragma once

#include "model/parts/bolt/lspart.h"

#include <cmath>
#include <cstdint>

// Readers fill a copy taken from the bolt and hand it back only when every byte was there;
// fields a layout does not carry keep the bolt's values.
struct LsStoredFields {
    uint32_t handle = 0;
    uint32_t permission = 0;
    int32_t diameter = 0;
    double headDiameter = 0;
    double headHeight = 0;
    double holeDIncrement = 0;
    uint32_t rayNoWord = 0;
    int32_t footNail = 0;
    int32_t springWasher = 0;
    int32_t nonStatHole = 0;
    int32_t doubleNut = 0;
    int32_t antiTheft = 0;
    double validLen = 0;
    double orgLen = 0;
    double throughThick = 0;
    int32_t refCount = 0;
    f3dPoint basePos;
    f3dPoint workNorm;
    DIANQUAN_STRU gasket;
    char grade[4] = {};
    CLsPosPara posDesign;
    CDesignVector normDesign;

    static LsStoredFields From(const CLsPart& bolt);
    // Writes every field into the bolt (renaming it through the current tower's bolt list, so
    // that lookups by handle stay right) and marks its solid stale.
    void ApplyTo(CLsPart& bolt) const;
};

// A double as a stored 32-bit whole number: truncated towards zero, limited to the int32 range
// (NaN gives 0).
inline int32_t TruncToInt32(double v)
{
    if (!(v == v))
        return 0;
    double t = std::trunc(v);
    if (t >= 2147483647.0)
        return INT32_MAX;
    if (t <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(t);
}

// The first two bytes of a double in memory order (the low-order bytes on this platform), which
// the pad-plate layouts carry in a 16-bit field.
uint16_t LowWordOfDouble(double v);
void SetLowWordOfDouble(double& v, uint16_t word);
