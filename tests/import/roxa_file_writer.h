// Test-only writer of Roxa model files: the file layout field by field with its version gates, so
// that the tests hold the reader against bytes made without it.
#pragma once

#include "platform/archive.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace roxatest {

// Turns a FileSpec, a tree of plain structs with ready defaults, into the bytes of a model file.
// WriteRoxaFile walks the spec in a fixed order: header, gauges, nodes, rods, modules, work cases,
// quads. At each gated field it asks AtLeast whether the spec's version carries that field. The
// order of the write calls is itself the format, so one call out of place shifts everything behind
// it. A test changes the spec or its version and hands the returned bytes to the reader.
struct Point {
    double x = 0, y = 0, z = 0;
};

// A default node leaves its references at 0 and both lists empty, so it can be written without any
// other record in the file.
struct NodeSpec {
    int32_t handle = 0x20;
    int32_t cfgWord = 1;
    int16_t kind = 1;
    std::string layer = "SP1";
    Point pos;
    Point pos2;
    int32_t father = 0, mirXNeg = 0, mirYNeg = 0, mirXYNeg = 0, source = 0;
    int16_t nodeShort = 0;
    int32_t pointI = 0;
    double attach1 = 1.0;
    int16_t attachType = 0;
    double attach2 = 0;
    int32_t attachNode[2] = {};
    int32_t attachJg[2] = {};
    // All 16 bits of the flags are written, so a test can give the reader bits that it is expected
    // to mask off.
    std::vector<std::pair<int32_t, int16_t>> flagItems;
    int vectorItems = 0; // each: numbers i and i + 1, value i / 2, vector (i, 0, 1)
};

// The default start and end are handles 0x20 and 0x21. A spec needs nodes with both handles before
// a default rod gets two end nodes.
struct RodSpec {
    int32_t handle = 0x40;
    int32_t cfgWord = 1;
    std::string layer = "SZ1";
    int32_t start = 0x20, end = 0x21;
    int16_t switchValue = 0; // every switch
    int32_t related = 0;
    int32_t ints[3] = {7, 8, 9};
    double double1 = 0.5;
    int32_t type = 1;
    double wide = 63, thick = 5;
    uint8_t material = 'S';
    int16_t shorts[2] = {3, 4};
    int32_t mirXNeg = 0, mirYNeg = 0, mirXYNeg = 0, source = 0;
    double double2 = 2.5;
    int16_t code = 1;
    double double3 = 0.05;
    double double4 = 4.5;
    int32_t startD = 16, startN = 3, endD = 24, endN = 5;
    std::string startGrade = "8.8", endGrade = "4.8";
    double doubles5to9[5] = {5, 6, 7, 8, 9};
    // The opposite signs of this value and double10 show which of the two fields the reader kept,
    // since both end up in the same model slot.
    double obsolete10 = -10; // item 38
    double double10 = 10; // item 39
};

struct ModuleSpec {
    int32_t handle = 0x60;
    int32_t number = 1;
    std::string name = "呼高1";
    int32_t body = 1;
    int32_t values[4] = {1, 3, 5, 7};
    int16_t legs[4] = {1, 2, 1, 2};
};

struct WorkCaseSpec {
    int32_t handle = 0x70;
    int32_t number = 1;
    std::string name = "大风";
    double f1 = 1.1, f2 = 1.3, f3 = 0.7, f4 = 0.9;
    int16_t headerShort = 6; // only below 1.00.00.41
    int32_t cfgWord = 3;
    int32_t ints[6] = {1, 2, 3, 4, 5, 6};
    std::vector<int32_t> handles = {0x20, 0x21};
    std::string description = "说明";
};

// Fields are not declared in file order: v4, where the version has it, is written ahead of v1.
struct QuadSpec {
    double v1 = 1, v2 = 2, v3 = 3, v4 = 4;
    int32_t key = 11, number = 12;
    int32_t nodes[4] = {0x20, 0x21, 0x22, 0x23};
};

struct FileSpec {
    std::string signature = "Roxafeld";
    // Serves twice: it is written as text and it steers every gate, so changing it also changes
    // the layout.
    std::string version = "1.00.02.02";
    std::string text1 = "ZM1", text2 = "测试工程", text3 = "备注";
    int32_t headerValue = 77;
    int32_t activeModule = 0x60;
    int32_t number3 = 5;
    int16_t legs[4] = {2, 3, 4, 1};
    int32_t usedLegWord = 0xF;
    uint8_t headerByte = 'C';
    int32_t headerInt = 600;
    int16_t headerShort = 9;
    int16_t leading = 42;
    // Each row is five 16-bit values. The tests read the first back as wingWide, the second as g
    // and the fourth as g2.
    std::vector<std::array<int16_t, 5>> gauges;
    std::vector<NodeSpec> nodes;
    std::vector<RodSpec> rods;
    std::vector<ModuleSpec> modules;
    std::vector<WorkCaseSpec> workCases;
    std::vector<QuadSpec> quads;
};

// The writer's own reading of a version: four numbers, compared field by field.
inline bool AtLeast(const std::string& version, const char* gate)
{
    unsigned a[4] = {}, b[4] = {};
    std::sscanf(version.c_str(), "%u.%u.%u.%u", &a[0], &a[1], &a[2], &a[3]);
    std::sscanf(gate, "%u.%u.%u.%u", &b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    return true;
}

// The width is part of the format: 4 for layers and grades, 50 for names, 100 for the description.
// A reader using another width loses its place.
inline void Fixed(CArchive& ar, const std::string& text, size_t width)
{
    ar.WriteFixedText(CString(text), width);
}

inline void WritePoint(CArchive& ar, const Point& p)
{
    ar.WriteDouble(p.x);
    ar.WriteDouble(p.y);
    ar.WriteDouble(p.z);
}

inline std::vector<uint8_t> WriteRoxaFile(const FileSpec& f)
{
    const std::string& v = f.version;
    CArchive ar(CArchive::store);
    // The signature goes through a different call from the texts after it, so it must be read back
    // with ReadRawString and not ReadString.
    ar.WriteRawString(f.signature);
    ar.WriteString(CString(v));
    ar.WriteString(CString(f.text1));
    ar.WriteString(CString(f.text2));
    ar.WriteString(CString(f.text3));
    ar.WriteInt32(f.headerValue);
    ar.WriteInt32(f.activeModule);
    ar.WriteInt32(f.number3);
    if (AtLeast(v, "1.00.00.43"))
        for (int16_t leg : f.legs)
            ar.WriteInt16(leg);
    ar.WriteInt32(f.usedLegWord);
    if (AtLeast(v, "1.00.00.40")) {
        ar.WriteUInt8(f.headerByte);
        ar.WriteInt32(f.headerInt);
    }
    if (AtLeast(v, "1.00.00.41"))
        ar.WriteInt16(f.headerShort);

    ar.WriteInt16(f.leading);
    if (AtLeast(v, "1.00.00.51")) {
        // This count has 16 bits, while the node, rod, module, work case and quad counts have 32.
        ar.WriteUInt16(static_cast<uint16_t>(f.gauges.size()));
        for (const auto& row : f.gauges)
            for (int16_t value : row)
                ar.WriteInt16(value);
    }
    ar.WriteInt32(static_cast<int32_t>(f.nodes.size()));
    for (const NodeSpec& n : f.nodes) {
        ar.WriteInt32(n.handle);
        ar.WriteInt32(n.cfgWord);
        if (AtLeast(v, "1.00.00.47"))
            ar.WriteInt16(n.kind);
        Fixed(ar, n.layer, 4);
        WritePoint(ar, n.pos);
        if (AtLeast(v, "1.00.00.46"))
            WritePoint(ar, n.pos2);
        for (int32_t h : {n.father, n.mirXNeg, n.mirYNeg, n.mirXYNeg, n.source})
            ar.WriteInt32(h);
        ar.WriteInt16(n.nodeShort);
        ar.WriteInt32(n.pointI);
        ar.WriteDouble(n.attach1);
        ar.WriteInt16(n.attachType);
        ar.WriteDouble(n.attach2);
        for (int32_t h : {n.attachNode[0], n.attachNode[1], n.attachJg[0], n.attachJg[1]})
            ar.WriteInt32(h);
        if (AtLeast(v, "1.00.00.34")) {
            // The count is written for an empty list too. Without that 0 the reader would take the
            // next field for the count.
            ar.WriteInt32(static_cast<int32_t>(n.flagItems.size()));
            for (const auto& [h, flags] : n.flagItems) {
                ar.WriteInt32(h);
                ar.WriteInt16(flags);
            }
        }
        if (AtLeast(v, "1.00.00.35")) {
            ar.WriteInt32(n.vectorItems);
            for (int i = 0; i < n.vectorItems; ++i) {
                ar.WriteInt32(i);
                ar.WriteInt32(i + 1);
                ar.WriteDouble(i / 2.0);
                WritePoint(ar, Point {double(i), 0, 1});
            }
        }
    }
    ar.WriteInt32(static_cast<int32_t>(f.rods.size()));
    for (const RodSpec& r : f.rods) {
        ar.WriteInt32(r.handle);
        ar.WriteInt32(r.cfgWord);
        Fixed(ar, r.layer, 4);
        ar.WriteInt32(r.start);
        ar.WriteInt32(r.end);
        if (AtLeast(v, "1.00.00.48"))
            ar.WriteInt16(r.switchValue);
        if (AtLeast(v, "1.0.2.0"))
            ar.WriteInt16(r.switchValue);
        if (AtLeast(v, "1.00.00.31")) {
            ar.WriteInt16(r.switchValue);
            ar.WriteInt16(r.switchValue);
        }
        if (AtLeast(v, "1.00.00.33")) {
            ar.WriteInt16(r.switchValue);
            ar.WriteInt16(r.switchValue);
        }
        if (AtLeast(v, "1.00.00.32"))
            ar.WriteInt32(r.related);
        if (AtLeast(v, "1.00.00.49"))
            ar.WriteInt32(r.ints[0]);
        if (AtLeast(v, "1.00.00.32")) {
            ar.WriteDouble(r.double1);
            ar.WriteInt32(r.ints[1]);
            ar.WriteInt32(r.ints[2]);
        }
        ar.WriteInt32(r.type);
        if (!AtLeast(v, "1.00.00.33"))
            ar.WriteInt32(-1); // skipped by readers
        ar.WriteDouble(r.wide);
        ar.WriteDouble(r.thick);
        ar.WriteUInt8(r.material);
        ar.WriteInt16(r.shorts[0]);
        ar.WriteInt16(r.shorts[1]);
        for (int32_t h : {r.mirXNeg, r.mirYNeg, r.mirXYNeg, r.source})
            ar.WriteInt32(h);
        if (AtLeast(v, "1.00.00.36"))
            ar.WriteDouble(r.double2);
        if (AtLeast(v, "1.00.00.33")) {
            ar.WriteInt16(r.code);
            ar.WriteDouble(r.double3);
            if (AtLeast(v, "1.00.00.49"))
                ar.WriteDouble(r.double4);
            else if (AtLeast(v, "1.00.00.45"))
                ar.WriteInt16(-1); // skipped by readers
            ar.WriteInt32(r.startD);
            Fixed(ar, r.startGrade, 4);
            ar.WriteInt32(r.startN);
            ar.WriteInt32(r.endD);
            Fixed(ar, r.endGrade, 4);
            ar.WriteInt32(r.endN);
        }
        if (AtLeast(v, "1.00.00.49"))
            for (double d : r.doubles5to9)
                ar.WriteDouble(d);
        if (AtLeast(v, "1.00.00.50") && !AtLeast(v, "1.00.02.00"))
            ar.WriteDouble(r.obsolete10);
        if (AtLeast(v, "1.00.00.52"))
            ar.WriteDouble(r.double10);
    }
    ar.WriteInt32(static_cast<int32_t>(f.modules.size()));
    for (const ModuleSpec& m : f.modules) {
        ar.WriteInt32(m.handle);
        ar.WriteInt32(m.number);
        Fixed(ar, m.name, 50);
        ar.WriteInt32(m.body);
        for (int32_t value : m.values)
            ar.WriteInt32(value);
        if (AtLeast(v, "1.00.00.44"))
            for (int16_t leg : m.legs)
                ar.WriteInt16(leg);
    }
    ar.WriteInt32(static_cast<int32_t>(f.workCases.size()));
    for (const WorkCaseSpec& w : f.workCases) {
        ar.WriteInt32(w.handle);
        ar.WriteInt32(w.number);
        Fixed(ar, w.name, 50);
        ar.WriteDouble(w.f1);
        ar.WriteDouble(w.f2);
        if (AtLeast(v, "1.00.02.2"))
            ar.WriteDouble(w.f3);
        if (!AtLeast(v, "1.00.00.41"))
            ar.WriteInt16(w.headerShort);
        // The branches differ in size: seven 32-bit numbers (28 bytes) against three (12 bytes).
        if (AtLeast(v, "1.00.00.36")) {
            ar.WriteInt32(w.cfgWord);
            for (int32_t value : w.ints)
                ar.WriteInt32(value);
        } else {
            for (int i = 0; i < 3; ++i)
                ar.WriteInt32(-1); // skipped by readers
        }
        if (AtLeast(v, "1.00.02.2"))
            ar.WriteDouble(w.f4);
        if (AtLeast(v, "1.00.01.00")) {
            ar.WriteInt32(static_cast<int32_t>(w.handles.size()));
            for (int32_t h : w.handles)
                ar.WriteInt32(h);
        }
        if (AtLeast(v, "1.00.00.40"))
            Fixed(ar, w.description, 100);
    }
    // Below this gate even the count is absent, so the file ends with the last work case, or with
    // the work case count if there are none.
    if (AtLeast(v, "1.00.00.40")) {
        ar.WriteInt32(static_cast<int32_t>(f.quads.size()));
        for (const QuadSpec& q : f.quads) {
            if (AtLeast(v, "1.0.2.1"))
                ar.WriteDouble(q.v4);
            ar.WriteDouble(q.v1);
            ar.WriteDouble(q.v2);
            if (AtLeast(v, "1.00.00.42"))
                ar.WriteDouble(q.v3);
            ar.WriteInt32(q.key);
            ar.WriteInt32(q.number);
            for (int32_t h : q.nodes)
                ar.WriteInt32(h);
        }
    }
    return ar.TakeBytes();
}

} // namespace roxatest
