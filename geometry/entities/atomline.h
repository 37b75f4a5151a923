// The edge record f3dAtomLine that the line list holds as its own node.
#pragma once

#include "geometry/entities/line3d.h"

// No header. The links belong to the line list; the two points are owned elsewhere (a body's or
// face's point list), never by the edge.
struct f3dAtomLine {
    int32_t id; // edge identifier, handed out by the line list
    f3dAtomLine* next; // links, owned by the line list
    f3dAtomLine* prev;
    f3dPoint* pStart; // the edge's end points
    f3dPoint* pEnd;
    int32_t feature; // carried into the feature of the converted f3dLine
    uint8_t flag; // 1 for an edge appended from two point pointers

    // id, links and point pointers 0; feature and flag 0 as well.
    f3dAtomLine();

    int32_t GetId() const;
    // A line of atom_type 1 with an otherwise fresh header whose feature is the edge's; start and
    // end copied whole from the referenced points (a missing point gives a zero point).
    operator f3dLine() const;
};
