// Calculation modules: the module and obsolete records, the leg tests, used legs and the post-load fix-ups.
#include "records_bytes.h"
#include "tower_fixture.h"

#include "platform/archive.h"
#include "record_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using towertest::TowerFixture;
using vektest::Bytes;

using recordtest::SetVersion;

// Builds the expected record field by field: 4 + 4 + 50 + 4 + 16 = 78 bytes, and 8 more for the
// four 16-bit legs when withLegs is set, which makes 86.
Bytes ModuleBytes(uint32_t h, int32_t no, const std::string& name, int32_t body, bool withLegs)
{
    Bytes b;
    b.U32(h).I32(no).Text(name, 50).I32(body);
    for (int32_t set : { 0x3, 0x5, 0x9, 0x11 })
        b.I32(set);
    if (withLegs) {
        for (int16_t leg : { 2, 3, 4, 5 })
            b.I16(leg);
    }
    return b;
}

TEST(TowerModuleRecord, StoresTheCurrentLayout)
{
    TowerFixture f;
    SetVersion(f.tower, "1.00.00.10"); // writing always gives the newest form
    CTowerModule* m = f.tower.GetActiveModule();
    m->number = 7;
    std::strcpy(m->name, "呼高2");
    // This word is stored as the body number, the fourth field of the record.
    m->cfgWord = 3;
    const int32_t sets[] = { 0x3, 0x5, 0x9, 0x11 };
    const int16_t legs[] = { 2, 3, 4, 5 };
    std::memcpy(m->legSets, sets, sizeof(sets));
    std::memcpy(m->activeLegs, legs, sizeof(legs));
    CArchive ar(CArchive::store);
    m->Serialize(ar);
    EXPECT_EQ(ar.Bytes(), ModuleBytes(0x20, 7, "呼高2", 3, true).data);
    EXPECT_EQ(ar.Bytes().size(), 86u);
}

TEST(TowerModuleRecord, ReadsByVersionAndMarksTheNumberUsed)
{
    struct Case {
        const char* version;
        bool withLegs;
    };
    for (const Case& c :
        { Case { "1.00.00.43", false }, Case { "1.00.00.44", true }, Case { "2.71.0.1", true } }) {
        SCOPED_TRACE(c.version);
        TowerFixture f;
        SetVersion(f.tower, c.version);
        CTowerModule* m = f.tower.Module.AppendNode(); // as the reader appends it
        const Bytes b = ModuleBytes(0x345, 9, "呼高9", 4, c.withLegs);
        // The archive reads through a span over b, so b has to outlive it.
        CArchive ar(std::span<const uint8_t>(b.data.data(), b.data.size()));
        m->Serialize(ar);
        EXPECT_EQ(ar.GetRemaining(), 0u);
        EXPECT_EQ(f.tower.Module.FromHandle(0x345), m);
        EXPECT_EQ(m->number, 9);
        EXPECT_STREQ(m->name, "呼高9");
        EXPECT_EQ(m->GetBodyNo(), 4);
        EXPECT_EQ(m->legSets[3], 0x11);
        const int16_t expected = c.withLegs ? 5 : 1; // older files keep the defaults
        EXPECT_EQ(m->activeLegs[3], expected);
        EXPECT_EQ(m->activeLegs[0], c.withLegs ? 2 : 1);
        CNoPool* pool = f.tower.NoPool.FindPool(NO_POOL_MODULE);
        pool->SetNoState(1, 1);
        // With 1 to 8 marked here, the lowest free number would be 9 had the read not taken it.
        for (int i = 2; i < 9; ++i)
            pool->SetNoState(i, 1);
        EXPECT_EQ(pool->GetFreeNo(), 10); // 9 was marked used by the read
    }
}

// The missing byte belongs to the last leg, so every earlier field is readable when the exception
// comes. The module must still keep its old handle, number and name: a failed read may not leave
// it half filled.
TEST(TowerModuleRecord, RecordCutShortChangesNothing)
{
    TowerFixture f;
    SetVersion(f.tower, "2.71.0.1");
    CTowerModule* m = f.tower.GetActiveModule();
    Bytes b = ModuleBytes(0x345, 9, "呼高9", 4, true);
    b.data.pop_back();
    CArchive ar(std::span<const uint8_t>(b.data.data(), b.data.size()));
    EXPECT_THROW(m->Serialize(ar), CArchiveException);
    EXPECT_EQ(m->handle, 0x20u);
    EXPECT_EQ(m->number, 1);
    EXPECT_STREQ(m->name, "呼高1");
}

TEST(ObsoleteRecord, LengthByVersion)
{
    struct Case {
        const char* version;
        uint64_t consumed;
    };
    for (const Case& c :
        { Case { "1.00.00.20", 0 }, Case { "1.00.00.21", 164 }, Case { "1.00.00.22", 168 } }) {
        SCOPED_TRACE(c.version);
        TowerFixture f;
        SetVersion(f.tower, c.version);
        Bytes b;
        if (c.consumed == 168)
            b.U32(0x99);
        b.Text("旧", 100).F64(2.5);
        for (int32_t i = 0; i < 14; ++i)
            b.I32(100 + i);
        b.U32(0xDEADBEEF); // the next record
        CArchive ar(std::span<const uint8_t>(b.data.data(), b.data.size()));
        CObsoleteRecord record;
        record.Serialize(ar);
        EXPECT_EQ(ar.GetPosition(), c.consumed);
        if (c.consumed) {
            EXPECT_STREQ(record.text, "旧");
            EXPECT_EQ(record.value, 2.5);
            // The integers count up from 100, so a value tells its place: 102 is the third and 110
            // the eleventh.
            EXPECT_EQ(record.keptA[0], 102);
            EXPECT_EQ(record.keptB[1], 110);
            EXPECT_EQ(record.handle, c.consumed == 168 ? 0x99u : 0u);
        }
    }
    // Storing writes no bytes at all; the record is only ever read.
    TowerFixture f;
    CArchive out(CArchive::store);
    CObsoleteRecord record;
    record.Serialize(out);
    EXPECT_TRUE(out.Bytes().empty());
}

TEST(TowerModule, PartsBelongByLegOrBody)
{
    TowerFixture f;
    CTowerModule* m = f.tower.GetActiveModule();
    // Leg or body number n stands for bit n - 1: body 3 is 0x4, and leg 2 below is 0x2.
    m->cfgWord = 3; // body number 3
    m->activeLegs[2] = 2; // quadrant 3 uses leg 2
    CNode* q3a = f.NewNode(f3dPoint(100, -100, 0));
    CNode* q3b = f.NewNode(f3dPoint(200, -200, 0));
    CJgPart* leg = f.NewJg(q3a, q3b);
    leg->SetLayer("LZ3");
    CNode* bodyNode = f.NewNode(f3dPoint(-5, 5, 0));
    bodyNode->SetLayer("SZ2");
    CLsPart* bolt = f.NewBolt();

    struct Case {
        CPart* part;
        uint32_t word;
        bool in;
    };
    // The leg part is admitted only by the bit of the leg its quadrant uses, the body node only by
    // the body bit, and the bolt by no word, even with all bits set.
    const Case cases[] = {
        { leg, 0x2, true },
        { leg, 0x1, false },
        { leg, 0x4, false }, // the body bit does not admit a leg part
        { bodyNode, 0x4, true },
        { bodyNode, 0x3, false },
        { bolt, 0xFFFFFFFF, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->IsPartInModule(c.part, c.word), c.in) << std::hex << c.part->handle << " " << c.word;
    leg->cfgWord = 0x2;
    EXPECT_TRUE(m->IsPartInModule(leg)); // 0: the part's own word
    EXPECT_EQ(f.tower.GetActiveLegWord(0), 4u);
}

// The words are joined by OR, 0x1 | 0x8 | 0x80000000 = 0x80000009, which is kept in the tower, and
// the call returns the number of set bits, 3. The angle uses the top bit to cover the whole 32-bit
// range. Had the bolt counted, the result would be 4.
TEST(TowerModule, UsedLegWordCountsTheLegsOfAnglesAndNodes)
{
    TowerFixture f;
    f.NewNode()->cfgWord = 0x1;
    f.NewNode()->cfgWord = 0x8;
    f.NewJg(nullptr, nullptr)->cfgWord = 0x80000000u;
    f.NewBolt()->cfgWord = 0x10; // bolts do not count
    EXPECT_EQ(f.tower.CalUsedLegWord(), 3);
    EXPECT_EQ(f.tower.m_dwUsedLegWord, 0x80000009u);
}

} // namespace
