// The combined angle's model-file record: current layout byte for byte, older layouts read back, cut
// and damaged records, and CopyProperty taking over the gap.
#include "records_bytes.h"

#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using recordtest::Bytes;
using recordtest::VersionText;

// The values the test angle carries; every stored field is set from here so the expected bytes
// follow from this table alone.
struct Stored {
    // 129 is 128 + 1. Layouts before 1000007 store a bit index instead, so the older-layout test
    // puts 7 here for them.
    uint16_t classFlags = 129;
    uint32_t perm = 0x2, cfg = 0x5;
    int16_t statMatCoef = 2;
    int32_t statMatNo = 7;
    uint32_t startNode = 0x100, endNode = 0x101;
    double normX[3] = { 0, -1, 0 }, normY[3] = { -1, 0, 0 };
    int16_t isVirtual = 0;
    std::vector<uint32_t> planks = { 0x300 };
    int32_t gx[4] = { 45, 0, 0, 0 }, gy[4] = { 45, 0, 0, 0 };
    uint32_t handle = 0x480;
    double wide = 90, thick = 8;
    char material = 'H';
    uint32_t groupJg = 1;
    int32_t segNo = 3;
    std::string partNo = "G9", layer = "SZQ";
    double start[3] = { 0, 0, 0 }, end[3] = { 0, 0, 2000 };
    // Both values are whole because layouts before 1600002 keep them as 32-bit integers; a
    // fraction would be cut off there, and one expected value could not serve for all versions.
    double oddment[2] = { 5, -5 };
    double bendRadius = 0;
    uint32_t bentJg = 0;
    std::string notes = "组合";
    // the combined angle's own fields
    int32_t groupStyle = GROUP_JG_CROSS;
    double jgSpace = 16.5;
    uint32_t son[4] = { 0x481, 0x482, 0x483, 0x484 };
    // These handles differ from those in planks, so a test can tell from which of the two places a
    // plate list was read.
    std::vector<uint32_t> oldPlanks = { 0x310, 0x311 };
};

// Position record of one end as the combined angle holds it: every field 0 but the custom
// self-offset styles (4) and the flat-push normal (0, 0, 1).
void PutPos(Bytes& b, int32_t v)
{
    // This adds the same 12 zero bytes as the old branch does from 1000002 on; below that B is
    // absent and the group takes 8 bytes.
    if (v >= 2700000)
        b.I32(0).I32(0).I32(0);
    else {
        b.I32(0); // old word A
        if (v >= 1000002)
            b.I32(0); // B
        b.I32(0); // C
    }
    if (v >= 2710001)
        b.I16(0).U32(0);
    if (v >= 1000009)
        b.I32(0);
    // The two 4s are the offset styles Fill sets on both position parameters.
    if (v >= 2210001)
        b.F64(0).F64(0).I32(4).F64(0).I32(4);
    if (v >= 1500006)
        b.U32(0);
    if (v >= 1000001)
        b.U32(0).U32(0);
    if (v >= 1600003)
        b.I32(0).I32(0);
    else if (v >= 1000001)
        b.I16(5).I16(5);
    if (v >= 1000002)
        b.U32(0).Point(0, 0, 0);
    if (v >= 1000025)
        b.Point(0, 0, 1);
    if (v >= 1000002)
        b.F64(0).F64(0);
    // The newer gate has to be tested first, since a version from 2210001 on passes the lower gate
    // too and would get two 16-bit values and a point instead of one 16-bit value.
    if (v >= 2210001)
        b.I16(0);
    else if (v >= 1500001)
        b.I16(0).I16(0).Point(0, 0, 1);
    if (v >= 2500602)
        b.F64(0).F64(0).F64(0).F64(0);
}

// The angle record of version v, then the combined angle's fields.
Bytes GroupBytes(int32_t v, const Stored& s)
{
    // The result serves both as the expected output for the current version and as the input for
    // older ones. The bytes carry no version and no field marks, so the order of the appends and
    // each gate must match what Serialize reads.
    Bytes b;
    b.U16(s.classFlags);
    // One value fills all three words, as SetPermission(s.perm) in Fill is expected to leave them.
    if (v >= 2520200)
        b.U32(s.perm).U32(s.perm).U32(s.perm);
    if (v >= 1400010)
        b.U32(s.cfg);
    if (v >= 1400011)
        b.I16(s.statMatCoef);
    if (v >= 2000000)
        b.I32(s.statMatNo);
    b.U32(s.startNode).U32(s.endNode);
    b.Point(s.normX[0], s.normX[1], s.normX[2]).Point(s.normY[0], s.normY[1], s.normY[2]).I16(s.isVirtual);
    if (v >= 1000024)
        b.F64(0);
    if (v >= 1400003)
        b.I32(2).I32(0).I32(0).I16(0).I16(0);
    if (v >= 2520201)
        b.Point(0, 0, 0).Point(0, 0, 0);
    // This gate and the one at the end of the function are complementary, so a record holds
    // exactly one plate list: here from 2600000 on, behind the son handles before that.
    if (v >= 2600000) {
        b.I32(int32_t(s.planks.size()));
        for (uint32_t h : s.planks)
            b.U32(h);
    }
    if (v >= 1000012) {
        b.I16(1);
        for (int32_t g : s.gx)
            b.I32(g);
        for (int32_t g : s.gy)
            b.I32(g);
    }
    b.U32(s.handle).F64(s.wide).F64(s.thick).U8(uint8_t(s.material));
    if (v >= 1400004)
        b.I16(0).U8(0).F64(0).F64(0).I16(0).I16(0).F64(0);
    b.U32(s.groupJg).I32(s.segNo).Text(s.partNo, 16).Fixed(s.layer, 4);
    for (int i = 0; i < 6; ++i)
        b.F64(0); // cut legs
    b.I32(0).I32(0);
    for (int i = 0; i < 8; ++i)
        b.F64(0); // cut angles
    b.I16(3).U32(0).U32(0).U32(0).U32(0); // root process, mirrors, father angle
    // The first two son handles appear here and again among the four at the end. Slots 2 and 3
    // exist only in the later copy, and below 1000011 that copy is the only one.
    if (v >= 1000011)
        b.U32(s.son[0]).U32(s.son[1]);
    b.Point(s.start[0], s.start[1], s.start[2]).Point(s.end[0], s.end[1], s.end[2]);
    if (v >= 2520201)
        b.Point(0, 0, 0).Point(0, 0, 0);
    if (v >= 1600002)
        b.F64(s.oddment[0]).F64(s.oddment[1]);
    else
        b.I32(int32_t(s.oddment[0])).I32(int32_t(s.oddment[1]));
    // The eight words are those of a default CJgEndLinkPara, to which Fill resets both links. With
    // four points one end takes 32 + 96 = 128 bytes, with three 104.
    for (int end = 0; end < 2; ++end) {
        b.I32(20).I32(2).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0);
        for (int i = 0; i < (v >= 1000023 ? 4 : 3); ++i)
            b.Point(0, 0, 0);
    }
    if (v >= 1000003)
        b.U16(0).U16(0).U16(0).U16(0); // an empty bolt reference list
    b.I32(0).I16(1); // sync mark, show holes
    for (int leg = 0; leg < 2; ++leg)
        b.I16(0).I16(0).Point(0, 0, 0).U32(0);
    // Each end's lock mark follows its own position record; the two marks do not stand together
    // behind both records.
    for (int end = 0; end < 2; ++end) {
        PutPos(b, v);
        if (v >= 1000005)
            b.I16(0);
    }
    if (v >= 1000010)
        b.F64(s.bendRadius).U32(s.bentJg);
    if (v >= 1400004)
        b.Text(s.notes, 50);
    // the combined angle
    b.I32(s.groupStyle).F64(s.jgSpace);
    for (uint32_t h : s.son)
        b.U32(h);
    // The damage test finds this count by stepping back from the end of the record, so anything
    // appended after the list would shift that offset.
    if (v < 2600000) {
        b.I32(int32_t(s.oldPlanks.size()));
        for (uint32_t h : s.oldPlanks)
            b.U32(h);
    }
    return b;
}

using recordtest::SetVersion;

// One tower with the two nodes the record names and a bolt it does not name. The parts are added
// through the tower member, and the fixture keeps only plain pointers to them.
struct Fixture {
    CTower tower;
    CNode* startNode;
    CNode* endNode;
    CLsPart* bolt;

    Fixture()
    {
        CTower::SetCurTower(&tower);
        startNode = tower.Node.Add(true);
        tower.Node.SetHandle(startNode, 0x100);
        endNode = tower.Node.Add(true);
        tower.Node.SetHandle(endNode, 0x101);
        // The node is put where the stored ridge ends, so node and endPos agree.
        endNode->pos.Set(0, 0, 2000);
        bolt = tower.Ls.Add(true);
        tower.Ls.SetHandle(bolt, 0x200);
    }

    CGroupJgPart* NewGroup(uint32_t h)
    {
        CGroupJgPart* g = tower.GroupJg.Add(true);
        tower.GroupJg.SetHandle(g, h);
        return g;
    }

    // Every stored field of the angle record and of the combined angle from the table.
    void Fill(CGroupJgPart& g, const Stored& s)
    {
        // Fields stored as 0 are set as well, so the expected bytes do not depend on what a newly
        // added angle starts with. A field added to GroupBytes needs its value set here too.
        g.classFlags = s.classFlags;
        g.SetPermission(s.perm);
        g.cfgWord = s.cfg;
        g.statMatCoef = s.statMatCoef;
        g.statMatNo = s.statMatNo;
        g.startNode = startNode;
        g.endNode = endNode;
        g.normX.Set(s.normX[0], s.normX[1], s.normX[2]);
        g.normY.Set(s.normY[0], s.normY[1], s.normY[2]);
        g.isVirtual = s.isVirtual;
        g.nominalSize = 0;
        g.openWing = 2;
        g.bendDatumWing = g.bendEnd = g.startBent = g.endBent = 0;
        g.PreBendStart().Set(0, 0, 0);
        g.PreBendEnd().Set(0, 0, 0);
        // The list may be absent, hence the check. Emptying it first keeps handles already held
        // from being written ahead of those in the table.
        if (g.attachPlankList)
            g.attachPlankList->Empty();
        for (uint32_t h : s.planks)
            g.MakeAttachPlankList().Append(h);
        g.useOwnGauge = 1;
        std::memcpy(g.gaugeX, s.gx, sizeof s.gx);
        std::memcpy(g.gaugeY, s.gy, sizeof s.gy);
        g.wingWide = s.wide;
        g.wingThick = s.thick;
        g.material = s.material;
        g.rodAttrInt = 0;
        g.rodAttrChar = 0;
        g.rodAttrA = g.rodAttrB = 0;
        g.flatPos = g.flatWing = 0;
        g.flatLength = 0;
        g.groupJgHandle = s.groupJg;
        g.segNo = s.segNo;
        std::strcpy(g.partNo, s.partNo.c_str());
        g.SetLayer(s.layer.c_str());
        for (CJgCutWing& c : g.cutWing)
            c = CJgCutWing {};
        g.cutWingSide[0] = g.cutWingSide[1] = 0;
        for (double& a : g.cutAngle)
            a = 0;
        g.rootProcess = 3;
        g.mirXHandle = g.mirYHandle = g.mirZHandle = g.fatherJgHandle = 0;
        std::memcpy(g.sonJgHandle, s.son, sizeof s.son);
        g.startPos.Set(s.start[0], s.start[1], s.start[2]);
        g.endPos.Set(s.end[0], s.end[1], s.end[2]);
        g.startOddment = s.oddment[0];
        g.endOddment = s.oddment[1];
        for (CJgEndLinkPara* link : { &g.startLink, &g.endLink }) {
            *link = CJgEndLinkPara {};
            link->LsLine1() = f3dLine();
            link->LsLine2() = f3dLine();
        }
        g.syncMark = 0;
        g.showHoles = 1;
        g.SetNormXDesign(CJgNormPara {});
        g.SetNormYDesign(CJgNormPara {});
        // The default is assigned before the styles; the other way round it would overwrite the 4s
        // that PutPos writes.
        for (CJgPosPara* para : { &g.EditStartPosPara(), &g.EditEndPosPara() }) {
            *para = CJgPosPara {};
            para->offsetXStyle = para->offsetYStyle = 4;
        }
        g.startLocked = g.endLocked = 0;
        g.bendRadius = s.bendRadius;
        g.bentJgHandle = s.bentJg;
        g.SetNotes(s.notes.c_str());
        g.groupStyle = s.groupStyle;
        g.jgSpace = s.jgSpace;
    }

    CGroupJgPart* Read(int32_t v, const Bytes& bytes)
    {
        // The version travels on the tower and not in the bytes, so it has to be set before
        // Serialize chooses its gates.
        SetVersion(tower, v);
        CGroupJgPart* g = tower.GroupJg.Add(true);
        CArchive ar(std::span<const uint8_t>(bytes.data));
        g->Serialize(ar);
        // Leftover bytes mean the reader passed over something GroupBytes wrote. Reading too much
        // throws instead, so a mismatch in either direction fails the test.
        EXPECT_TRUE(ar.IsAtEnd());
        return g;
    }
};

std::vector<uint32_t> Planks(const CJgPart& jg)
{
    // An absent list and an empty one both give an empty vector, so comparisons need not tell them
    // apart.
    std::vector<uint32_t> out;
    if (jg.attachPlankList)
        for (uint32_t h : *jg.attachPlankList)
            out.push_back(h);
    return out;
}

TEST(GroupJgRecord, WritesTheCurrentLayoutWithoutItsOwnBolts)
{
    Fixture f;
    const Stored s;
    CGroupJgPart* g = f.NewGroup(s.handle);
    f.Fill(*g, s);
    g->lsRefList->Append(f.bolt, 0x10001); // the record drops it and keeps the bolt's count
    // The count is taken after the Append, so the equality at the end shows that emptying the list
    // leaves refCount as the Append left it.
    const int countBefore = f.bolt->refCount;
    CArchive ar(CArchive::store);
    g->Serialize(ar);
    // No SetVersion comes before this store. When the stored layout changes, GroupBytes needs the
    // new gate and this version number has to move with it.
    EXPECT_EQ(ar.Bytes(), GroupBytes(2710106, s).data);
    EXPECT_EQ(g->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(f.bolt->refCount, countBefore);
}

TEST(GroupJgRecord, RoundTripKeepsStyleGapAndAllFourSlots)
{
    Fixture f;
    const Stored s;
    CGroupJgPart* src = f.NewGroup(0x700);
    f.Fill(*src, s);
    f.tower.GroupJg.SetHandle(src, 0x700); // the stored handle is s.handle; keep it free
    // Assigning the member bypasses SetHandle: the record will carry 0x480 while the tower still
    // knows this angle as 0x700. The old value is put back after the store, before the record is
    // read into a second angle.
    src->handle = s.handle;
    CArchive out(CArchive::store);
    src->Serialize(out);
    src->handle = 0x700;

    Bytes bytes;
    bytes.data = out.Bytes();
    CGroupJgPart* g = f.Read(2710106, bytes);
    EXPECT_EQ(f.tower.GroupJg.FromHandle(s.handle), g);
    EXPECT_EQ(g->groupStyle, GROUP_JG_CROSS);
    EXPECT_EQ(g->jgSpace, 16.5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g->sonJgHandle[i], s.son[i]) << i;
    EXPECT_EQ(Planks(*g), s.planks);
    EXPECT_EQ(g->lsRefList->GetNodeNum(), 0);
    EXPECT_STREQ(g->Notes(), "组合");
    CArchive again(CArchive::store);
    g->Serialize(again);
    // Storing the copy again and comparing all bytes also covers the stored fields that have no
    // check of their own above.
    EXPECT_EQ(again.Bytes(), out.Bytes());
}

// The gates of the angle record and the combined angle's own gate at 2.60.0.0.
TEST(GroupJgRecord, ReadsEveryOlderLayout)
{
    // Each gate used in PutPos and GroupBytes is in this list, along with 1000000 below them all
    // and 2599999 just under the plate gate. A new gate should be added here, best with the
    // version right before it.
    const int32_t versions[]
        = { 1000000, 1000001, 1000002, 1000003, 1000005, 1000009, 1000010, 1000011, 1000012, 1000023, 1000024,
              1000025, 1400003, 1400004, 1400010, 1400011, 1500001, 1500006, 1600002, 1600003, 2000000,
              2210001, 2500602, 2520200, 2520201, 2590000, 2599999, 2600000, 2700000, 2710001, 2710106 };
    for (int32_t v : versions) {
        SCOPED_TRACE(VersionText(v));
        // A new tower for each version keeps 0x480 free, since every record read here registers
        // its angle under that handle.
        Fixture f;
        Stored s;
        if (v < 1000007)
            s.classFlags = 7; // an index: the bit 128, the combined angle
        CGroupJgPart* g = f.Read(v, GroupBytes(v, s));
        EXPECT_EQ(g->handle, s.handle);
        // Index 7 becomes 1 << 7 = 128; the extra bit of 129 cannot be expressed as an index, so
        // the old layouts give 128 alone.
        EXPECT_EQ(g->classFlags, v < 1000007 ? 128u : 129u);
        EXPECT_EQ(g->startNode, f.startNode);
        EXPECT_EQ(g->endNode, f.endNode);
        EXPECT_EQ(g->endPos, f3dPoint(0, 0, 2000));
        EXPECT_EQ(g->groupStyle, s.groupStyle);
        EXPECT_EQ(g->jgSpace, s.jgSpace);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g->sonJgHandle[i], s.son[i]) << i;
        // plates: in the combined angle's own fields before 2.60.0.0, in the angle record after
        EXPECT_EQ(Planks(*g), v >= 2600000 ? s.planks : s.oldPlanks);
        EXPECT_STREQ(g->Notes(), v >= 1400004 ? "组合" : "");
        EXPECT_EQ(g->startOddment, 5);
        EXPECT_EQ(g->lsRefList->GetNodeNum(), 0);
    }
}

// The record is read into an angle that already holds a bolt. Its empty reference list must
// replace the held one, again without touching the bolt's refCount.
TEST(GroupJgRecord, ReadingDropsBoltReferencesItHeld)
{
    Fixture f;
    const Stored s;
    CGroupJgPart* g = f.NewGroup(0x650);
    g->lsRefList->Append(f.bolt, 0);
    const int count = f.bolt->refCount;
    CGroupJgPart* read = g;
    SetVersion(f.tower, 2710106);
    Bytes bytes = GroupBytes(2710106, s);
    CArchive ar(std::span<const uint8_t>(bytes.data));
    read->Serialize(ar);
    EXPECT_EQ(read->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(f.bolt->refCount, count);
}

// Every cut inside the record, in the angle record and in the combined angle's own fields, and
// a damaged plate count: the combined angle stays as it was, handle, lists and bolts included.
TEST(GroupJgRecord, ACutOrDamagedRecordChangesNothing)
{
    for (int32_t v : { 2710106, 2590000 }) {
        SCOPED_TRACE(VersionText(v));
        Fixture f;
        const Stored s;
        const Bytes whole = GroupBytes(v, s);
        std::vector<std::vector<uint8_t>> bad;
        // Each number is the count of bytes removed from the end. At 2590000 the combined angle's
        // own fields take 4 + 8 + 16 + 4 + 8 = 40 bytes, so cutting 40 leaves a complete angle
        // record that must still be refused. The cuts by size - 60 and size - 20 leave 60 and 20
        // bytes, which end inside normY and right after statMatCoef.
        for (size_t cut :
            { size_t(1), size_t(40), whole.data.size() - 60, whole.data.size() - 20, whole.data.size() - 1 })
            bad.emplace_back(whole.data.begin(), whole.data.end() - long(cut));
        if (v < 2600000) { // the old plate count made huge
            std::vector<uint8_t> damaged = whole.data;
            const size_t at = damaged.size() - 4 * s.oldPlanks.size() - 4;
            // The fourth byte is the highest one: the count 2 becomes 0x7F000002, which is still
            // positive, so a test for negative counts alone would not stop it.
            damaged[at + 3] = 0x7F;
            bad.push_back(damaged);
        }
        SetVersion(f.tower, v);
        CGroupJgPart* g = f.NewGroup(0x650);
        // These values all differ from the record's, so a field taken over before the exception
        // shows up below.
        g->groupStyle = GROUP_JG_T;
        g->jgSpace = 10;
        g->sonJgHandle[0] = 0x651;
        g->MakeAttachPlankList().Append(0x399);
        std::strcpy(g->partNo, "OLD");
        g->lsRefList->Append(f.bolt, 0x20003);
        // One angle goes through all the bad records in turn, so a change left behind by one of
        // them also fails the checks after the next.
        for (const std::vector<uint8_t>& data : bad) {
            SCOPED_TRACE(data.size());
            CArchive ar(std::span<const uint8_t>(data.data(), data.size()));
            EXPECT_THROW(g->Serialize(ar), CArchiveException);
            EXPECT_EQ(g->handle, 0x650u);
            EXPECT_EQ(f.tower.GroupJg.FromHandle(0x650), g);
            // The stored handle must not be registered either, even where the cut comes long after
            // the handle was read.
            EXPECT_EQ(f.tower.GroupJg.FromHandle(s.handle), nullptr);
            EXPECT_EQ(g->groupStyle, GROUP_JG_T);
            EXPECT_EQ(g->jgSpace, 10);
            EXPECT_EQ(g->sonJgHandle[0], 0x651u);
            EXPECT_EQ(Planks(*g), std::vector<uint32_t>({ 0x399 }));
            EXPECT_STREQ(g->partNo, "OLD");
            ASSERT_EQ(g->lsRefList->GetNodeNum(), 1);
            EXPECT_EQ(g->lsRefList->GetFirst()->pLs, f.bolt);
            // 3 is the low half of the 0x20003 given to Append.
            EXPECT_EQ(g->lsRefList->GetFirst()->rayNo, 3);
        }
    }
}

TEST(GroupJgRecord, CopyPropertyTakesOverTheGapOfACombinedSource)
{
    Fixture f;
    CGroupJgPart* from = f.NewGroup(0x660);
    CGroupJgPart* to = f.NewGroup(0x661);
    from->jgSpace = 20;
    from->wingWide = 75;
    to->jgSpace = 12;
    to->CopyProperty(*from);
    EXPECT_EQ(to->jgSpace, 20);
    EXPECT_EQ(to->wingWide, 75);

    // A plain source has no gap; through the angle's own type the combined angle is still known.
    CJgPart* plain = f.tower.Jg.Add(true);
    // The gap is changed again so that the two calls below have different outcomes: 20 if nothing
    // is taken over, 30 if it is.
    from->jgSpace = 30;
    static_cast<CJgPart*>(to)->CopyProperty(*plain);
    EXPECT_EQ(to->jgSpace, 20);
    static_cast<CJgPart*>(to)->CopyProperty(*static_cast<CJgPart*>(from));
    EXPECT_EQ(to->jgSpace, 30);
    // A plain angle copying from a combined one takes no gap (it has none).
    plain->CopyProperty(*from);
    // Copying from a combined angle must not turn the plain one into its class.
    EXPECT_EQ(plain->classFlags, uint32_t(JG_CLASS_PLAIN));
}

} // namespace
