// The stored scalar fields of a plate as one value, so that the file record and the buffer image read whole
// or not at all.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/parts/plate/plankpart.h"

#include <cstdint>

// Readers fill a copy taken from the plate and hand it back only when every byte was there;
// fields a layout does not carry keep the plate's values. Bend datum angles travel by handle.
struct PlankStoredFields {
    uint32_t permission = 0;
    uint32_t cfgWord = 0;
    int32_t statMatCoef = 0;
    int32_t segNo = 0;
    uint32_t handle = 0;
    int32_t plankStyle = 0;
    int32_t faceCount = 0;
    uint32_t datumNodeHandle = 0;
    uint32_t datumJgHandle = 0;
    int32_t designType = 0;
    int32_t gap[2] = {};
    int32_t xWing[2] = {};
    uint32_t jgHandle[2] = {};
    char material = 0;
    int32_t reservedWord = 0;
    char reservedChar = 0;
    char partNo[TextFieldRoom(kPartNoWidth)] = {};
    int32_t thick = 0;
    int32_t showHoles = 0;
    f3dPoint lineStart[2];
    f3dPoint lineEnd[2];
    int32_t lineFeature[2] = {};
    UCS_STRU ucs;
    f3dPoint huoQuPoint;
    f3dPoint huoQuNorm[2];
    char notes[kNotesRoom] = {};

    static PlankStoredFields From(const CPlankPart& plate);
    // Writes every field into the plate: the handle through the current tower's plate list when
    // the plate is in it (so lookups stay right), the bend datum angles looked up in the tower's
    // angle list (none when absent). Points change coordinates only.
    // A plate without bend fields gets them only where these differ from a flat plate's.
    void ApplyTo(CPlankPart& plate) const;
};

// A vertex read from a record or an image: a fresh point record with its face code and id.
f3dPoint MakePlankVertex(double x, double y, double z, int32_t feature, int32_t id);
