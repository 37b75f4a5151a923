// The model file tests' own picture of the file layout: header and body rows by version, built with the byte builder.
#pragma once

#include "record_bytes.h"
#include "records_bytes.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace towerfiletest {

using vektest::Bytes;

// The tests' own version order, shared with the record tests.
inline bool AtLeast(const std::string& v, const std::string& gate) { return recordtest::VersionAtLeast(v, gate); }

struct GaugeRow {
    uint16_t w, g, g1, g2, g3;
};

struct ModuleRec {
    uint32_t handle = 0x20;
    int32_t number = 1;
    std::string name = "呼高1";
    uint32_t body = 1;
    int32_t legSets[4] = {1, 1, 1, 1};
    int16_t activeLegs[4] = {1, 1, 1, 1};
};

// One old joint record (files before 2.60.0.0).
struct OldJointRec {
    int32_t cfg = 3;
    uint32_t handle = 0x40;
    uint32_t base1 = 0x50, base2 = 0x51, node = 0x52;
    uint32_t angleA = 0x60, angleB = 0x61;
    double value = 12.5;
    int32_t sideValue[3] = {7, 8, 9};
    uint32_t planks[3][2] = {{0x70, 0x71}, {0x72, 0x73}, {0x74, 0x75}};
};

// The content of a test file: everything not listed is an empty list.
struct FileContent {
    std::string title = "Vekora";
    std::string version = "2.71.1.6";
    uint32_t headerValue = 0;
    std::string prjName, taType, taAlias, taStampNo;
    uint16_t taNum = 1;
    double maxJgLength = 8500.0;
    uint32_t usedLegWord = 1;
    int16_t storedA = 1;
    uint16_t segNum = 0;
    std::vector<GaugeRow> gauges;
    std::vector<ModuleRec> modules {ModuleRec {}};
    uint32_t activeModule = 0x20;
    int16_t activeLegs[4] = {1, 1, 1, 1};
    int32_t obsoleteRecords = 0; // records of row 15, all zero bytes
    std::vector<OldJointRec> oldJoints;
    Bytes jointRows; // row 22 records (count given by jointCount)
    int32_t jointCount = 0;
    int32_t storedCounter = 0x21;
};

inline void Count(Bytes& b, const std::string& v, int32_t n)
{
    if (AtLeast(v, "2.52.2.0"))
        b.I32(n);
    else
        b.U16(uint16_t(n));
}

inline Bytes ModuleBytes(const ModuleRec& m)
{
    Bytes b;
    b.U32(m.handle).I32(m.number).Text(m.name, 50).U32(m.body);
    for (int32_t s : m.legSets)
        b.I32(s);
    for (int16_t l : m.activeLegs)
        b.I16(l);
    return b;
}

inline Bytes OldJointBytes(const std::string& v, const OldJointRec& j)
{
    Bytes b;
    if (AtLeast(v, "1.40.00.10"))
        b.I32(j.cfg);
    b.U32(j.handle).U32(j.base1).U32(j.base2).U32(j.node).U32(j.angleA).U32(j.angleB).F64(j.value);
    b.Point(1, 0, 0).Point(0, 1, 0).Point(0, 0, 1).Point(10, 20, 30);
    for (int s = 0; s < 3; ++s)
        b.I32(j.sideValue[s]).U32(j.planks[s][0]).U32(j.planks[s][1]);
    return b;
}

// The whole file as the layout tables give it, rows present by the file's version.
inline Bytes FileBytes(const FileContent& f)
{
    const std::string& v = f.version;
    Bytes b;
    b.Str(f.title).Str(v).U32(f.headerValue);
    if (AtLeast(v, "2.51.00.06"))
        b.U32(0);
    if (AtLeast(v, "1.00.00.14"))
        b.Text(f.prjName, 50).Text(f.taType, 50);
    if (AtLeast(v, "1.00.00.17"))
        b.Text(f.taAlias, 50).Text(f.taStampNo, 50);
    if (AtLeast(v, "1.00.00.16"))
        b.U16(f.taNum);

    b.F64(f.maxJgLength);
    if (!AtLeast(v, "2.50.00.00"))
        b.U16(0xBEEF); // the obsolete word
    if (AtLeast(v, "1.40.00.09"))
        b.U32(f.usedLegWord);
    else
        b.U16(uint16_t(f.usedLegWord));
    b.I16(f.storedA).U16(f.segNum);
    if (AtLeast(v, "1.00.00.13")) {
        b.U16(uint16_t(f.gauges.size()));
        for (const GaugeRow& r : f.gauges)
            b.U16(r.w).U16(r.g).U16(r.g1).U16(r.g2).U16(r.g3);
    }
    if (AtLeast(v, "1.40.00.08") && !AtLeast(v, "2.50.00.00"))
        b.Raw(std::string(352, '\x5A'));
    if (AtLeast(v, "2.71.0.0"))
        b.I32(0).I32(0).I32(0);
    if (AtLeast(v, "2.50.00.00")) {
        b.I32(int32_t(f.modules.size()));
        for (const ModuleRec& m : f.modules)
            b.Append(ModuleBytes(m));
    }
    if (AtLeast(v, "2.50.00.02")) {
        b.U32(f.activeModule);
        for (int16_t l : f.activeLegs)
            b.I16(l);
    }
    if (AtLeast(v, "1.00.00.21") && !AtLeast(v, "2.52.2.2")) {
        Count(b, v, f.obsoleteRecords);
        const size_t size = AtLeast(v, "1.00.00.22") ? 168 : 164;
        for (int32_t i = 0; i < f.obsoleteRecords; ++i)
            b.Raw(std::string(size, '\0'));
    }
    Count(b, v, 0); // nodes
    Count(b, v, 0); // bolts
    Count(b, v, 0); // angles
    if (AtLeast(v, "1.50.00.04"))
        Count(b, v, 0); // combined angles
    Count(b, v, 0);     // plates
    if (!AtLeast(v, "2.60.0.0")) {
        Count(b, v, int32_t(f.oldJoints.size()));
        for (const OldJointRec& j : f.oldJoints)
            b.Append(OldJointBytes(v, j));
    }
    if (AtLeast(v, "1.60.00.00")) {
        Count(b, v, f.jointCount);
        b.Append(f.jointRows);
    }
    Count(b, v, 0); // bent angles
    Count(b, v, 0); // feet
    if (AtLeast(v, "1.40.00.01"))
        Count(b, v, 0); // supplementary parts
    if (AtLeast(v, "2.71.1.6"))
        b.I32(0); // welded assemblies
    b.I32(f.storedCounter);
    return b;
}

} // namespace towerfiletest
