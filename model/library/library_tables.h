// The standard libraries: angle gauges, angle sizes, bolt sizes, bolt spacings and anchor bolts.
#pragma once

#include <cstdint>

// Capacity of every replaceable library table; files with more rows are refused.
constexpr int kLibraryMaxRows = 100;

// One row of the angle gauge table: bolt line distances from the ridge; 0 means no such line.
struct JgZhunJuRow {
    uint16_t wingWide;
    uint16_t g;
    uint16_t g1;
    uint16_t g2;
    uint16_t g3;
};

struct JgZhunJuTable {
    uint16_t rowCount;  // 0 to kLibraryMaxRows
    JgZhunJuRow rows[kLibraryMaxRows];
};

// Result of a gauge lookup.
struct JgZhunJu {
    int32_t g;
    int32_t g1;
    int32_t g2;
    int32_t g3;
};

// One rolled angle: leg width, thickness, inner radius (mm) and theoretical weight (kg/m).
struct JgGuiGeRow {
    double wingWide;
    double wingThick;
    double innerR;
    double unitWeight;
};

struct JgGuiGeTable {
    int32_t rowCount;  // 0 to kLibraryMaxRows
    JgGuiGeRow rows[kLibraryMaxRows];
};

// Room for a bolt size name such as "4.8M12X30", terminator included.
constexpr int kLsGuiGeNameSize = 16;

// One bolt size: which valid length serves which grip, its head and its weights.
struct LsGuiGeRow {
    double grade;               // 4.8, 6.8, 8.8
    int32_t diameter;           // nominal diameter d
    char name[kLsGuiGeNameSize];  // "%.1fM%dX%d" of grade, diameter and valid length, always terminated
    int32_t validLen;           // nominal length L
    int32_t noThreadLen;        // unthreaded shank length
    int32_t gripMin;            // smallest through-thickness this length serves
    int32_t gripMax;            // largest through-thickness this length serves
    double headDiameter;        // head size across corners
    double headHeight;
    double weight;              // one bolt
    double weight2;             // kind 1 of QueryLsWeight (with spring washer)
    double weight3;             // kind 2 of QueryLsWeight (with double nut)
};

struct LsGuiGeTable {
    int32_t rowCount;  // 0 to kLibraryMaxRows
    LsGuiGeRow rows[kLibraryMaxRows];
};

// Spacing and edge distances of one bolt diameter (mm).
struct LsSpaceRow {
    int32_t diameter;
    int32_t singleRowSpace;
    int32_t doubleRowSpace;
    int32_t endSpace;
    int32_t rollingEdgeSpace;
    int32_t cutEdgeSpace;
};

constexpr int kLsSpaceRows = 4;

struct LsSpaceTable {
    LsSpaceRow rows[kLsSpaceRows];  // M12, M16, M20, M24; the diameters never change
};

// Result of GetLsSpace: the row with the hole diameter (the bolt diameter plus 1.5) beside it.
struct LsSpace {
    int32_t diameter;
    double holeD;
    int32_t singleRowSpace;
    int32_t doubleRowSpace;
    int32_t endSpace;
    int32_t rollingEdgeSpace;
    int32_t cutEdgeSpace;
};

// One anchor bolt of the foot-plate designer: D hole diameter, S base-plate hole spacing,
// T base-plate thickness; the other letters are kept as the trade table gives them.
struct AnchorLsRow {
    char name[4];  // "M20" .. "M64"
    int32_t D;
    int32_t S;
    int32_t L;
    int32_t A;
    int32_t B;
    int32_t C;
    int32_t E;
    int32_t T;
};

constexpr int kAnchorLsRows = 12;

// The live tables: one each per process, holding the built-in rows until a library replaces them.
extern JgZhunJuTable JgZhunJuTbl;
extern JgGuiGeTable JgGuiGeTbl;
extern LsGuiGeTable LsGuiGeTbl;
extern LsSpaceTable LsSpaceTbl;

// The anchor-bolt tables: [0] for bolted shoe plates, [1] for shoe plates welded to the main angle.
extern const AnchorLsRow AnchorLsTbl[2][kAnchorLsRows];

// Built-in contents, for restoring a table (and for tests).
const JgZhunJuTable& BuiltInJgZhunJuTable();
const JgGuiGeTable& BuiltInJgGuiGeTable();
const LsGuiGeTable& BuiltInLsGuiGeTable();
const LsSpaceTable& BuiltInLsSpaceTable();

// Puts the built-in rows back into all four replaceable tables.
void ResetLibraryTables();

// Head size of a bolt by its diameter: across corners and height (mm).
void LsHeadSizeByDiameter(int32_t diameter, double* acrossCorners, double* height);
