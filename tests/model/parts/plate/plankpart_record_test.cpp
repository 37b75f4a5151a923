// The plate's model-file record: the current layout byte for byte, every gated older layout read back,
// damaged records refused.
#include "records_bytes.h"
#include "plankpart_bytes.h"
#include "plankpart_fixture.h"

#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

using planktest::Bytes;
using planktest::PlankTower;
using planktest::Values;

// The test's own version order: four dot-separated numbers compared field by field.
int Cmp(const std::string& v, const std::string& gate)
{
    std::istringstream a(v), b(gate);
    for (int i = 0; i < 4; ++i) {
        std::string fa, fb;
        std::getline(a, fa, '.');
        std::getline(b, fb, '.');
        long na = std::atol(fa.c_str()), nb = std::atol(fb.c_str());
        if (na != nb)
            return na > nb ? 1 : -1;
    }
    return 0;
}
bool Ge(const std::string& v, const std::string& gate)
{
    return Cmp(v, gate) >= 0;
}

// The record of the fixture's plate as a file of version v holds it. `attached` are the stored
// attached-plate handles; the bolt reference names `hBolt`.
Bytes BuildRecord(const std::string& v, const Values& x, uint32_t hJg, uint32_t hBolt,
    const std::vector<uint32_t>& attached)
{
    Bytes b;
    if (Ge(v, "2.52.2.0"))
        b.U32(x.permission);
    if (Ge(v, "1.40.00.10"))
        b.U32(x.cfgWord);
    if (Ge(v, "1.40.00.11") && !Ge(v, "2.71.00.00"))
        b.U16(0xBEEF); // the old word, skipped
    if (Ge(v, "2.00.00.00"))
        b.I32(x.segNo);
    b.U32(x.handle)
        .U16(uint16_t(x.plankStyle))
        .I32(x.faceCount)
        .U32(x.datumNode)
        .U32(x.datumJg)
        .I32(x.designType);
    b.I32(x.gap[0]).U16(uint16_t(x.xWing[0])).U32(hJg);
    b.I32(x.gap[1]).U16(uint16_t(x.xWing[1])).U32(0);
    b.U8(uint8_t(x.material));
    if (Ge(v, "2.60.0.0")) {
        b.I32(int32_t(attached.size()));
        for (uint32_t h : attached)
            b.U32(h);
    }
    if (Ge(v, "1.40.00.04"))
        b.U16(uint16_t(x.reservedWord)).U8(uint8_t(x.reservedChar));
    b.Text(x.partNo, 16).I32(x.thick).U16(uint16_t(x.showHoles));
    for (int i = 0; i < 2; ++i)
        b.Point(x.line[i][0], x.line[i][1], x.line[i][2]).Point(x.line[i][3], x.line[i][4], x.line[i][5]);
    if (Ge(v, "1.50.00.00"))
        b.U16(uint16_t(x.radius[0])).U16(uint16_t(x.radius[1]));
    for (int i = 0; i < 4; ++i)
        b.Point(x.ucs[3 * i], x.ucs[3 * i + 1], x.ucs[3 * i + 2]);
    b.Point(x.bendPoint[0], x.bendPoint[1], x.bendPoint[2]);
    b.Point(x.norm[0][0], x.norm[0][1], x.norm[0][2]).Point(x.norm[1][0], x.norm[1][1], x.norm[1][2]);
    b.U16(3);
    for (int i = 0; i < 3; ++i)
        b.Point(x.vertex[i][0], x.vertex[i][1], x.vertex[i][2])
            .U16(uint16_t(x.vertexFeature[i]))
            .I32(x.vertexId[i]);
    if (Ge(v, "1.00.00.03")) {
        b.U16(0).U16(0).U16(0).U16(1); // list header words and the count
        b.U16(x.rayNo);
        if (Ge(v, "2.71.0.1"))
            b.I32(x.attr2);
        b.U32(hBolt);
    }
    if (Cmp(v, "2.71.0.1") == 0)
        b.I32(2).I32(-5).I32(77); // the list of that one version
    if (Ge(v, "1.40.00.04"))
        b.Text(x.notes, 50);
    return b;
}

using recordtest::SetVersion;

TEST(PlankRecord, WritesCurrentLayout)
{
    PlankTower t;
    SetVersion(t.tower, "1.00.00.01"); // writing ignores the version
    CArchive ar(CArchive::store);
    t.plate->Serialize(ar);
    EXPECT_EQ(ar.Bytes(), BuildRecord("9.0.0.0", t.x, t.jg->handle, t.bolt->handle, { 0x60, 0x61 }).data);
}

TEST(PlankRecord, WritesNoAngleAsZeroAndEmptyLists)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CPlankPart* p = tower.Plank.Add(true);
    CArchive ar(CArchive::store);
    p->Serialize(ar);
    // permission, cfgWord, segNo, handle, style (2), faces, two handles, design type, then gap 5,
    // X leg 1 and angle 0 twice, 'S' and an attached count of 0.
    Bytes head;
    head.U32(p->permission).U32(p->cfgWord).I32(0).U32(p->handle).U16(0).I32(1).U32(0).U32(0).I32(0);
    head.I32(5).U16(1).U32(0).I32(5).U16(1).U32(0).U8('S').I32(0);
    ASSERT_GT(ar.Bytes().size(), head.data.size());
    EXPECT_TRUE(std::equal(head.data.begin(), head.data.end(), ar.Bytes().begin()));
}

// Every version at or around a gate of the record.
const char* const kVersions[] = {
    "1.00.00.02",
    "1.00.00.03",
    "1.40.00.04",
    "1.40.00.10",
    "1.40.00.11",
    "1.50.00.00",
    "2.00.00.00",
    "2.50.00.00",
    "2.52.2.0",
    "2.60.0.0",
    "2.71.00.00",
    "2.71.0.1",
    "2.71.0.3",
    "9.0.0.0",
};

TEST(PlankRecord, ReadsEveryGatedLayout)
{
    for (const char* v : kVersions) {
        SCOPED_TRACE(v);
        PlankTower t;
        SetVersion(t.tower, v);
        Values x = t.x;
        x.handle = 0x250;
        // The stored handles: 0x10 is dropped on reading, 0x62 names no plate but is kept.
        Bytes rec = BuildRecord(v, x, t.jg->handle, t.bolt->handle, { 0x60, 0x10, 0x62 });
        CPlankPart* p = t.tower.Plank.Add(true);
        const CPlankPart fresh;
        const uint32_t freshCfg = p->cfgWord;
        p->EditDesignRecords().datumPoint.pos.Set(1, 1, 1);
        CArchive ar { std::span<const uint8_t>(rec.data) };
        p->Serialize(ar);
        EXPECT_TRUE(ar.IsAtEnd());

        EXPECT_EQ(p->permission, Ge(v, "2.52.2.0") ? x.permission : fresh.permission);
        EXPECT_EQ(p->cfgWord, Ge(v, "1.40.00.10") ? x.cfgWord : freshCfg);
        EXPECT_EQ(p->segNo, Ge(v, "2.00.00.00") ? x.segNo : 0);
        EXPECT_EQ(p->handle, x.handle);
        EXPECT_EQ(t.tower.Plank.FromHandle(x.handle), p); // renamed through the plate list
        EXPECT_EQ(p->plankStyle, x.plankStyle);
        EXPECT_EQ(p->faceCount, x.faceCount);
        EXPECT_EQ(p->datumNodeHandle, x.datumNode);
        EXPECT_EQ(p->datumJgHandle, x.datumJg);
        EXPECT_EQ(p->designType, x.designType);
        EXPECT_EQ(p->Bends().huoQuDatum[0].jg, t.jg);
        EXPECT_EQ(p->Bends().huoQuDatum[1].jg, nullptr);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(p->Bends().huoQuDatum[i].gap, x.gap[i]);
            EXPECT_EQ(p->Bends().huoQuDatum[i].xWing, x.xWing[i]);
            planktest::ExpectXyz(p->Bends().huoQuLine[i].startPt, x.line[i][0], x.line[i][1], x.line[i][2]);
            planktest::ExpectXyz(p->Bends().huoQuLine[i].endPt, x.line[i][3], x.line[i][4], x.line[i][5]);
            EXPECT_EQ(p->Bends().huoQuLine[i].feature, Ge(v, "1.50.00.00") ? x.radius[i] : 0);
            planktest::ExpectXyz(p->Bends().huoQuNorm[i], x.norm[i][0], x.norm[i][1], x.norm[i][2]);
        }
        EXPECT_EQ(p->material, x.material);
        if (Ge(v, "2.60.0.0")) {
            ASSERT_EQ(p->attachPlankList->GetNodeNum(), 2);
            EXPECT_EQ(*p->GetFirstAttachPlankHandle(), 0x60u);
            EXPECT_EQ(*p->GetNextAttachPlankHandle(), 0x62u);
        } else {
            EXPECT_EQ(p->attachPlankList->GetNodeNum(), 0);
        }
        EXPECT_EQ(p->reservedWord, Ge(v, "1.40.00.04") ? x.reservedWord : 0);
        EXPECT_EQ(p->reservedChar, Ge(v, "1.40.00.04") ? x.reservedChar : 'S');
        EXPECT_STREQ(p->partNo, x.partNo.c_str());
        EXPECT_EQ(p->thick, x.thick);
        EXPECT_EQ(p->showHoles, x.showHoles);
        planktest::ExpectXyz(p->ucs.origin, 10, 20, 30);
        planktest::ExpectXyz(p->ucs.axis_z, 0, 0, 1);
        planktest::ExpectXyz(p->Bends().huoQuPoint, x.bendPoint[0], x.bendPoint[1], x.bendPoint[2]);
        ASSERT_EQ(p->vertexList.GetNodeNum(), 3);
        for (int i = 0; i < 3; ++i) {
            const f3dPoint& vx = p->vertexList[i];
            planktest::ExpectXyz(vx, x.vertex[i][0], x.vertex[i][1], x.vertex[i][2]);
            EXPECT_EQ(vx.feature, x.vertexFeature[i]);
            EXPECT_EQ(vx.id, x.vertexId[i]);
            EXPECT_EQ(vx.atom_type, ATOM_POINT);
        }
        if (Ge(v, "1.00.00.03")) {
            ASSERT_EQ(p->lsRefList->GetNodeNum(), 1);
            CLsRef* ref = p->lsRefList->GetFirst();
            EXPECT_EQ(ref->pLs, t.bolt);
            EXPECT_EQ(ref->rayNo, x.rayNo);
            EXPECT_EQ(ref->attr2, Ge(v, "2.71.0.1") ? x.attr2 : 0);
        } else {
            EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
        }
        EXPECT_STREQ(p->Notes(), Ge(v, "1.40.00.04") ? x.notes.c_str() : "");
        // Neither the datum point nor the design records are in the record.
        planktest::ExpectXyz(p->DesignRecords().datumPoint.pos, 1, 1, 1);
        EXPECT_TRUE(p->DesignRecords().normDesign.vector.IsZero());
    }
}

TEST(PlankRecord, RoundTripKeepsEveryStoredField)
{
    PlankTower t;
    SetVersion(t.tower, "2.71.0.3");
    CArchive out(CArchive::store);
    t.plate->Serialize(out);
    CPlankPart copy;
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    copy.Serialize(in);
    CArchive again(CArchive::store);
    copy.Serialize(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
    EXPECT_TRUE(copy.DesignRecords().datumPoint.pos.IsZero());
    EXPECT_EQ(copy.DesignRecords().datumPoint.permission, 0x80000000u);
    EXPECT_TRUE(copy.DesignRecords().huoQuNormDesign[0].vector.IsZero());
    EXPECT_EQ(copy.DesignRecords().huoQuNormDesign[1].hDatumPart, 0);
}

TEST(PlankRecord, PlateStyleAndDesignTypeOutOfRangeReadAsZero)
{
    const struct {
        int32_t style, design, wantStyle, wantDesign;
    } cases[] = { { 6, 10, 6, 10 }, { 7, 11, 0, 0 }, { 0xFFFF, -1, 0, 0 }, { 1, 0, 1, 0 } };
    for (const auto& c : cases) {
        PlankTower t;
        SetVersion(t.tower, "2.71.0.3");
        t.x.plankStyle = c.style;
        t.x.designType = c.design;
        Bytes rec = BuildRecord("2.71.0.3", t.x, 0, t.bolt->handle, {});
        CPlankPart p;
        CArchive ar { std::span<const uint8_t>(rec.data) };
        p.Serialize(ar);
        EXPECT_EQ(p.plankStyle, c.wantStyle);
        EXPECT_EQ(p.designType, c.wantDesign);
    }
}

// A record cut anywhere, or with a count beyond the bytes left, throws and leaves the plate as it was.
void ExpectRefused(CTower&, const std::vector<uint8_t>& bytes)
{
    CPlankPart p;
    CArchive ar { std::span<const uint8_t>(bytes) };
    EXPECT_THROW(p.Serialize(ar), CArchiveException);
    EXPECT_EQ(p.thick, 8);
    EXPECT_EQ(p.faceCount, 1);
    EXPECT_EQ(p.handle, 0u);
    EXPECT_EQ(p.partNo[0], '\0');
    EXPECT_EQ(p.vertexList.GetNodeNum(), 0);
    EXPECT_EQ(p.lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(p.attachPlankList->GetNodeNum(), 0);
}

TEST(PlankRecord, CutRecordChangesNothing)
{
    PlankTower t;
    SetVersion(t.tower, "2.71.0.1");
    Bytes rec = BuildRecord("2.71.0.1", t.x, t.jg->handle, t.bolt->handle, { 0x60 });
    for (size_t n = 0; n < rec.data.size(); n += 7) {
        SCOPED_TRACE(n);
        ExpectRefused(t.tower, std::vector<uint8_t>(rec.data.begin(), rec.data.begin() + long(n)));
    }
    ExpectRefused(t.tower, std::vector<uint8_t>(rec.data.begin(), rec.data.end() - 1));
}

TEST(PlankRecord, CountsBeyondTheDataAreRefusedBeforeAllocating)
{
    PlankTower t;
    SetVersion(t.tower, "2.71.0.1");
    Values x = t.x;
    Bytes rec = BuildRecord("2.71.0.1", x, t.jg->handle, t.bolt->handle, { 0x60 });
    // The attached count follows permission, leg word and segment (12 bytes; no old word from
    // 2.71 on), handle to design type (22), the two bend datums (20) and the material (1).
    const size_t attachAt = 12 + 22 + 20 + 1;
    std::vector<uint8_t> bad = rec.data;
    ASSERT_EQ(bad[attachAt], 1);
    bad[attachAt] = 0xFF;
    bad[attachAt + 1] = 0xFF;
    bad[attachAt + 2] = 0xFF;
    bad[attachAt + 3] = 0x7F;
    ExpectRefused(t.tower, bad);
    // The vertex count: after the attached count and handle (8), reserved (3), part number (16), thickness
    // (4), holes (2), four points (96), radii (4) and seven points (168).
    const size_t vertexAt = attachAt + 8 + 3 + 16 + 4 + 2 + 96 + 4 + 168;
    bad = rec.data;
    ASSERT_EQ(bad[vertexAt], 3);
    bad[vertexAt] = 0xFF;
    bad[vertexAt + 1] = 0xFF;
    ExpectRefused(t.tower, bad);
    // The discarded list of 2.71.0.1, just before the 50-byte notes.
    const size_t extraAt = rec.data.size() - 50 - 12;
    bad = rec.data;
    ASSERT_EQ(bad[extraAt], 2);
    bad[extraAt + 3] = 0x40;
    ExpectRefused(t.tower, bad);
}

TEST(PlankRecord, NonPositiveAttachedCountMeansNone)
{
    PlankTower t;
    SetVersion(t.tower, "2.71.0.3");
    Bytes rec = BuildRecord("2.71.0.3", t.x, 0, t.bolt->handle, {});
    const size_t attachAt = 12 + 22 + 20 + 1; // as above
    ASSERT_EQ(rec.data[attachAt], 0);
    rec.data[attachAt] = 0xFE;
    rec.data[attachAt + 1] = 0xFF;
    rec.data[attachAt + 2] = 0xFF;
    rec.data[attachAt + 3] = 0xFF;
    CPlankPart p;
    CArchive ar { std::span<const uint8_t>(rec.data) };
    p.Serialize(ar);
    EXPECT_EQ(p.attachPlankList->GetNodeNum(), 0);
    EXPECT_TRUE(ar.IsAtEnd());
}

TEST(PlankRecord, ReferenceToAMissingBoltIsDropped)
{
    PlankTower t;
    SetVersion(t.tower, "2.71.0.3");
    Bytes rec = BuildRecord("2.71.0.3", t.x, t.jg->handle, 0x777, {});
    CPlankPart p;
    CArchive ar { std::span<const uint8_t>(rec.data) };
    p.Serialize(ar);
    EXPECT_EQ(p.lsRefList->GetNodeNum(), 0);
    EXPECT_STREQ(p.Notes(), t.x.notes.c_str());
}

// The bend fields of a flat plate: no datum angle, gap 5 on the X leg, zero lines and points.
Values FlatValues()
{
    Values x;
    x.faceCount = 1;
    for (int i = 0; i < 2; ++i) {
        x.gap[i] = 5;
        x.xWing[i] = 1;
        x.radius[i] = 0;
        for (double& c : x.line[i])
            c = 0;
        for (double& c : x.norm[i])
            c = 0;
    }
    for (double& c : x.bendPoint)
        c = 0;
    return x;
}

// A plate gets its bend fields only when the record holds other than a flat plate's, bit for bit;
// either way it writes back the bytes it read, -0.0 included.
TEST(PlankRecord, FlatBendFieldsAreReadWithoutMakingThem)
{
    enum { kNone, kTheAngle, kMissing };
    const struct {
        const char* what;
        void (*change)(Values&);
        int datum; // the first bend line's datum angle in the record
        bool made;
    } cases[] = {
        { "flat", [](Values&) { }, kNone, false },
        { "a datum angle that is gone", [](Values&) { }, kMissing, false },
        { "negative zero normal", [](Values& x) { x.norm[1][2] = -0.0; }, kNone, true },
        { "negative zero bend point", [](Values& x) { x.bendPoint[0] = -0.0; }, kNone, true },
        { "bend line", [](Values& x) { x.line[0][4] = 100; }, kNone, true },
        { "bend radius", [](Values& x) { x.radius[1] = 15; }, kNone, true },
        { "gap", [](Values& x) { x.gap[1] = 6; }, kNone, true },
        { "Y leg", [](Values& x) { x.xWing[0] = 0; }, kNone, true },
        { "datum angle", [](Values&) { }, kTheAngle, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlankTower t;
        SetVersion(t.tower, "2.71.0.3");
        Values x = FlatValues();
        c.change(x);
        const uint32_t datum = c.datum == kTheAngle ? t.jg->handle : c.datum == kMissing ? x.missingJg : 0;
        const Bytes rec = BuildRecord("2.71.0.3", x, datum, t.bolt->handle, {});
        CPlankPart* p = t.tower.Plank.Add(true);
        CArchive ar { std::span<const uint8_t>(rec.data) };
        p->Serialize(ar);
        EXPECT_EQ(p->HasBends(), c.made);
        EXPECT_FALSE(p->HasDesignRecords());
        EXPECT_EQ(p->Bends().huoQuDatum[0].jg, c.datum == kTheAngle ? t.jg : nullptr);
        CArchive out(CArchive::store);
        p->Serialize(out);
        // An angle that is gone is written as none, as before.
        const uint32_t written = c.datum == kMissing ? 0 : datum;
        EXPECT_EQ(out.Bytes(), BuildRecord("9.0.0.0", x, written, t.bolt->handle, {}).data);
    }
}

// Read into a plate that has its bend fields already, a flat record keeps them, zeroed as read.
TEST(PlankRecord, ReadingFlatBendFieldsKeepsThoseMadeBefore)
{
    PlankTower t;
    SetVersion(t.tower, "2.71.0.3");
    ASSERT_TRUE(t.plate->HasBends());
    const Bytes rec = BuildRecord("2.71.0.3", FlatValues(), 0, t.bolt->handle, {});
    CArchive ar { std::span<const uint8_t>(rec.data) };
    t.plate->EmptyLsRefList();
    t.plate->EmptyAttachPlankList();
    t.plate->vertexList.Empty();
    t.plate->Serialize(ar);
    ASSERT_TRUE(t.plate->HasBends());
    const CPlankBends& bends = t.plate->Bends();
    EXPECT_TRUE(IsFlatPlankBends(bends));
    EXPECT_EQ(bends.huoQuDatum[0].jg, nullptr);
    EXPECT_EQ(bends.huoQuLine[1].feature, 0);
}

TEST(PlankRecord, TooManyVerticesAreRefusedOnWriting)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CPlankPart p;
    for (int i = 0; i < 0x10000; ++i)
        p.vertexList.append(f3dPoint(i, 0, 0));
    CArchive ar(CArchive::store);
    EXPECT_THROW(p.Serialize(ar), CArchiveException);
    EXPECT_EQ(ar.Bytes().size(), 0u);
}

} // namespace
