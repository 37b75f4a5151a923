// Supplementary parts: the blank record and the model-file record in every layout.
#include "huoqujg_fixture.h"

#include "model/parts/joint/supplementpart.h"
#include "model/base/version.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using huoqutest::BentFixture;
using huoqutest::Bytes;

const std::string kSpecCp936 = "L63X5"; // ASCII in both encodings
const std::string kNotesCp936 = "\xB1\xB8\xD7\xA2"; // "备注"
const std::string kPartNoCp936 = "\xB8\xBD" "1"; // "附1"

// The gate version itself counts: the comparison gives 0 for it, so a field introduced at a gate
// is present from exactly that version on.
bool AtLeast(const std::string& v, const char* gate)
{
    return CompareVersion(v.c_str(), gate) >= 0;
}

std::vector<uint8_t> SupplementBytes(const std::string& v, uint32_t handle)
{
    Bytes b;
    if (AtLeast(v, "1.40.00.10"))
        b.U32(0x6);
    b.U8('S').Fixed(kPartNoCp936, 16).Fixed(kSpecCp936, 16).Fixed(kNotesCp936, 50);
    // 4464 is 70000 - 65536, the part of the count in Fill that fits 16 bits.
    b.F64(1250.5).F64(3.75).U16(4464).U16(3);
    if (AtLeast(v, "1.50.00.02"))
        b.U32(handle);
    b.U16(1).U16(0xBEEF);
    return b.b;
}

// Sets the same values that SupplementBytes writes, except for the handle, which the tower
// assigns. The Chinese texts are set as literals here but expected as CP936 bytes in the record,
// so storing has to convert them.
void Fill(CSupplementPart& s)
{
    s.cfgWord = 0x6;
    s.cMaterial = 'S';
    std::strcpy(s.sPartNo, "附1");
    std::strcpy(s.sizeText, "L63X5");
    s.SetNotes("备注");
    s.length = 1250.5;
    s.piece_weight = 3.75;
    s.count = 70000; // kept as its low 16 bits, 4464
    s.iSeg = 3;
    s.part_kind = 1;
    s.reserved = 0xBEEF;
}

TEST(SupplementPart, NewRecordIsZeroWithOwnerMask)
{
    CSupplementPart s;
    EXPECT_EQ(s.permission, 0x80000000u);
    EXPECT_EQ(s.cfgWord, 0u);
    EXPECT_EQ(s.cMaterial, 0);
    // The material code 0 still has a name, so a blank record never shows an empty material.
    EXPECT_STREQ(s.MaterialName(), "Q345");
    EXPECT_STREQ(s.sPartNo, "");
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.length, 0);
    EXPECT_EQ(s.handle, 0u);
    s.cMaterial = 'S';
    EXPECT_STREQ(s.MaterialName(), "Q235");
}

TEST(SupplementPart, StoresAllFieldsIn115Bytes)
{
    BentFixture f;
    // The version selects the record layout, so it has to be set before Serialize runs.
    f.SetVersion("2.60.0.0");
    CSupplementPart* s = f.tower.SupplementPart.Add(true);
    Fill(*s);
    CArchive ar(CArchive::store);
    s->Serialize(ar);
    EXPECT_EQ(ar.Bytes(), SupplementBytes("2.60.0.0", s->handle));
    EXPECT_EQ(ar.Bytes().size(), 115u);
}

TEST(SupplementPart, ReadsEveryLayout)
{
    const struct {
        const char* version;
        size_t bytes;
    } cases[] = { { "1.00.00.01", 107 }, { "1.40.00.10", 111 }, { "1.50.00.01", 111 }, { "1.50.00.02", 115 }, { "2.60.0.0", 115 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        BentFixture f;
        f.SetVersion(c.version);
        CSupplementPart* s = f.tower.SupplementPart.Add(true);
        // Layouts without a handle field must leave the handle given by Add in place.
        const uint32_t oldHandle = s->handle;
        const std::vector<uint8_t> bytes = SupplementBytes(c.version, 0x4321);
        // Checks the byte builder itself first, so that a wrong expectation isn't taken for a
        // reading error.
        ASSERT_EQ(bytes.size(), c.bytes);
        CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
        s->Serialize(ar);
        EXPECT_TRUE(ar.IsAtEnd());
        EXPECT_EQ(s->cfgWord, AtLeast(c.version, "1.40.00.10") ? 0x6u : 0u);
        const uint32_t h = AtLeast(c.version, "1.50.00.02") ? 0x4321 : oldHandle;
        EXPECT_EQ(s->handle, h);
        // When the record brings its own handle, the tower's lookup must follow: the part has to
        // be found under 0x4321, not just carry that number.
        EXPECT_EQ(f.tower.SupplementPart.FromHandle(h), s);
        EXPECT_EQ(s->cMaterial, 'S');
        EXPECT_STREQ(s->sPartNo, "附1");
        EXPECT_STREQ(s->sizeText, "L63X5");
        EXPECT_STREQ(s->Notes(), "备注");
        EXPECT_EQ(s->length, 1250.5);
        EXPECT_EQ(s->piece_weight, 3.75);
        EXPECT_EQ(s->count, 4464);
        EXPECT_EQ(s->iSeg, 3);
        EXPECT_EQ(s->part_kind, 1);
        EXPECT_EQ(s->reserved, 0xBEEF);
        EXPECT_EQ(s->permission, 0x80000000u);
    }
}

// Reading must take in the whole record before it assigns anything. Cut to 114 bytes, the record
// already holds the complete part number and count, yet the part still has to show "OLD" and 5.
TEST(SupplementPart, RecordCutShortChangesNothing)
{
    BentFixture f;
    f.SetVersion("2.60.0.0");
    CSupplementPart* s = f.tower.SupplementPart.Add(true);
    std::strcpy(s->sPartNo, "OLD");
    s->count = 5;
    const uint32_t h = s->handle;
    const std::vector<uint8_t> full = SupplementBytes("2.60.0.0", 0x4321);
    // Each length from 0 to 114 is tried, so the cut falls inside and between all the fields.
    for (size_t n = 0; n < full.size(); ++n) {
        CArchive ar(std::span<const uint8_t>(full.data(), n));
        EXPECT_THROW(s->Serialize(ar), CArchiveException) << n;
        EXPECT_STREQ(s->sPartNo, "OLD");
        EXPECT_EQ(s->count, 5);
        EXPECT_EQ(s->handle, h);
        EXPECT_EQ(s->cfgWord, 0u);
    }
}

} // namespace
