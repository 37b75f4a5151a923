// Test helpers for bent angles: a tower with nodes, segment angles, bolts and bent angles, and a byte builder.
#pragma once

#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace huoqutest {

// A fresh current tower; everything is made in its lists.
struct BentFixture {
    CTower tower;

    CNode* NewNode() { return tower.Node.Add(true); }

    CJgPart* NewSeg(const f3dPoint& start, const f3dPoint& end, CNode* startNode, CNode* endNode)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startPos = start;
        jg->endPos = end;
        jg->startNode = startNode;
        jg->endNode = endNode;
        jg->normX = f3dPoint(0, 0, 1);
        return jg;
    }

    CHuoQuJgPart* NewBent(std::initializer_list<CJgPart*> segs)
    {
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
        for (CJgPart* s : segs)
            bent->segList.Append(s);
        return bent;
    }

    void AddBolt(CJgPart* jg, int d)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(d);
        jg->lsRefList->Append(bolt, 1);
    }

    void SetVersion(const char* v) { std::strncpy(tower.m_sVersion, v, sizeof(tower.m_sVersion) - 1); }
};

// Little-endian bytes of a record, built independently of the archive.
struct Bytes {
    std::vector<uint8_t> b;

    Bytes& U8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return Le(v, 2); }
    Bytes& U32(uint32_t v) { return Le(v, 4); }
    Bytes& F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Le(bits, 8);
    }
    // Raw bytes (already in code page 936) zero-padded to the width.
    Bytes& Fixed(const std::string& raw, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            b.push_back(i < raw.size() ? uint8_t(raw[i]) : 0);
        return *this;
    }
    // The framework's length-prefixed string: one byte below 255, 0xFF and a uint16 below
    // 0xFFFE, otherwise 0xFF, 0xFFFF and a uint32; then the raw bytes.
    Bytes& Str(const std::string& raw)
    {
        const size_t n = raw.size();
        if (n < 255) {
            U8(uint8_t(n));
        } else if (n < 0xFFFE) {
            U8(0xFF).U16(uint16_t(n));
        } else {
            U8(0xFF).U16(0xFFFF).U32(uint32_t(n));
        }
        b.insert(b.end(), raw.begin(), raw.end());
        return *this;
    }

private:
    Bytes& Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
};

} // namespace huoqutest
