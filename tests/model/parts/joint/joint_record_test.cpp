// Joint and welded-assembly records against independently built bytes of every stored layout; cut or damaged
// records change nothing.
#include "records_bytes.h"
#include "model/parts/joint/joint.h"
#include "model/tower/tower.h"
#include "model/parts/joint/weldpart.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "record_bytes.h"

namespace {

using vektest::Bytes;

using recordtest::SetVersion;

// The expected side of a list entry, kept apart from CJointPartKey so that the tests compare plain
// values.
struct Entry {
    uint32_t handle;
    char key;
};

// The joint every layout test stores, field by field.
struct JointValues {
    uint32_t handle = 0x345;
    uint32_t permission = 0x4;
    uint32_t cfgWord = 0x3;
    uint32_t jg1 = 0x101, jg2 = 0x102, node = 0x103;
    int32_t style = 2;
    double offset = 125.5;
    // The order is x axis, y axis, z axis, origin. The y axis is (0, 0, -1) and the z axis (0, 1,
    // 0), so a mix-up of rows or columns shows.
    double ucs[12] = { 1, 0, 0, 0, 0, -1, 0, 1, 0, 100, 200, -300 };
    int32_t words[3] = { 7, -8, 9 };
    // The lower-case b differs from the B that reading an old layout assigns, so a reader that
    // letters the entries anew instead of taking the stored keys fails.
    std::vector<Entry> jgs = { { 0x201, 'A' }, { 0x202, 'b' }, { 0x203, 'C' } };
    std::vector<Entry> planks = { { 0x301, 'E' }, { 0x302, 'F' } };
};

// The record in the layout of file version `v`.
std::vector<uint8_t> JointRecord(const JointValues& j, bool permission, bool keyed)
{
    Bytes b;
    b.U32(j.handle);
    if (permission)
        b.U32(j.permission);
    b.U32(j.cfgWord).U32(j.jg1).U32(j.jg2).U32(j.node).I32(j.style).F64(j.offset);
    // The layout without keys has two more bytes between the offset and the axes, which a reader
    // has to pass over. With keys an entry takes 5 bytes, without them 4.
    if (!keyed)
        b.U8(0xAB).U8(0xCD);
    for (double d : j.ucs)
        b.F64(d);
    for (int32_t w : j.words)
        b.I32(w);
    b.I32(int32_t(j.jgs.size()));
    for (const Entry& e : j.jgs) {
        b.U32(e.handle);
        if (keyed)
            b.U8(uint8_t(e.key));
    }
    b.I32(int32_t(j.planks.size()));
    for (const Entry& e : j.planks) {
        b.U32(e.handle);
        if (keyed)
            b.U8(uint8_t(e.key));
    }
    return b.data;
}

// This walks the list as it is held and looks up no handle. Going through GetFirstJg instead would
// drop entries whose handle finds no part, as StoredHandlesAreTakenUnchecked shows.
std::vector<Entry> EntriesOf(CHandleList<CJointPartKey>& list)
{
    std::vector<Entry> out;
    for (const CJointPartKey& e : list)
        out.push_back({ e.handle, e.key });
    return out;
}

// It has to sit in the same namespace as Entry, where argument-dependent lookup finds it when
// std::vector compares its elements.
bool operator==(const Entry& a, const Entry& b)
{
    return a.handle == b.handle && a.key == b.key;
}

// The stored bytes serve as a picture of the joint: taken before and after a failed read, they
// show a change in a stored field, the handle and both lists included.
std::vector<uint8_t> Written(CJoint& j)
{
    CArchive ar(CArchive::store);
    j.Serialize(ar);
    return ar.Bytes();
}

std::vector<uint8_t> Written(CWeldPart& w)
{
    CArchive ar(CArchive::store);
    w.Serialize(ar);
    return ar.Bytes();
}

// A joint filled with values other than the stored ones, to see that failed reads keep them.
void FillOther(CJoint& j)
{
    j.cfgWord = 0x10;
    j.baseJgHandle1 = 0x555;
    j.offsetDist = -1;
    j.designWord[1] = 42;
    j.AppendJgHandle(0x666, 'Z');
    j.AppendPlankHandle(0x777, 'Y');
}

} // namespace

TEST(JointRecord, EveryLayoutReadsByItsVersionGates)
{
    struct Case {
        const char* version;
        bool permission;
        bool keyed;
    };
    const Case cases[] = {
        { "2.52.2.0", false, false },
        { "2.59.99.99", false, false },
        { "2.60.0.0", false, true },
        { "2.70.0.1", false, true },
        { "2.70.0.2", true, true },
        { "2.71.1.6", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CTower tower;
        SetVersion(tower, c.version);
        JointValues v;
        CArchive ar(JointRecord(v, c.permission, c.keyed));
        CJoint* j = tower.Joint.Add(true);
        ASSERT_NO_THROW(j->Serialize(ar));
        EXPECT_TRUE(ar.IsAtEnd());
        EXPECT_EQ(j->handle, v.handle);
        EXPECT_EQ(tower.Joint.FromHandle(v.handle), j);
        EXPECT_EQ(j->permission, c.permission ? v.permission : 0x80000000u);
        EXPECT_EQ(j->cfgWord, v.cfgWord);
        EXPECT_EQ(j->baseJgHandle1, v.jg1);
        EXPECT_EQ(j->baseJgHandle2, v.jg2);
        EXPECT_EQ(j->baseNodeHandle, v.node);
        EXPECT_EQ(j->jointStyle, v.style);
        EXPECT_EQ(j->offsetDist, v.offset);
        EXPECT_EQ(j->ucs.axis_y.z, -1.0);
        EXPECT_EQ(j->ucs.axis_z.y, 1.0);
        EXPECT_EQ(j->ucs.origin.z, -300.0);
        EXPECT_EQ(j->designWord[0], 7);
        EXPECT_EQ(j->designWord[1], -8);
        EXPECT_EQ(j->designWord[2], 9);
        std::vector<Entry> jgs = v.jgs, planks = v.planks;
        // Angles are lettered from A and planks from E, separately: with three angles the first
        // plank still gets E, not D.
        if (!c.keyed) { // keys lettered in entry order
            jgs = { { 0x201, 'A' }, { 0x202, 'B' }, { 0x203, 'C' } };
            planks = { { 0x301, 'E' }, { 0x302, 'F' } };
        }
        EXPECT_EQ(EntriesOf(j->jgList), jgs);
        EXPECT_EQ(EntriesOf(j->plankList), planks);
    }
}

TEST(JointRecord, WritesTheNewestLayout)
{
    CTower tower;
    SetVersion(tower, "2.52.2.0"); // the writer ignores the version
    JointValues v;
    CJoint* j = tower.Joint.Add(true);
    tower.Joint.SetHandle(j, v.handle);
    j->permission = v.permission;
    j->cfgWord = v.cfgWord;
    j->baseJgHandle1 = v.jg1;
    j->baseJgHandle2 = v.jg2;
    j->baseNodeHandle = v.node;
    j->jointStyle = v.style;
    j->offsetDist = v.offset;
    j->ucs.axis_x.Set(v.ucs[0], v.ucs[1], v.ucs[2]);
    j->ucs.axis_y.Set(v.ucs[3], v.ucs[4], v.ucs[5]);
    j->ucs.axis_z.Set(v.ucs[6], v.ucs[7], v.ucs[8]);
    j->ucs.origin.Set(v.ucs[9], v.ucs[10], v.ucs[11]);
    std::memcpy(j->designWord, v.words, sizeof v.words);
    for (const Entry& e : v.jgs)
        j->AppendJgHandle(e.handle, e.key);
    for (const Entry& e : v.planks)
        j->AppendPlankHandle(e.handle, e.key);
    EXPECT_EQ(Written(*j), JointRecord(v, true, true));

    // And reads back into another joint unchanged.
    SetVersion(tower, "2.71.1.6");
    CJoint* k = tower.Joint.Add(true);
    CArchive ar(Written(*j));
    k->Serialize(ar);
    EXPECT_EQ(Written(*k), Written(*j));
}

// A zero leg word doesn't survive the read: it becomes 1, so writing the joint again gives other
// bytes than were read. The value 3 in the layout test passes unchanged.
TEST(JointRecord, StoredLegWordZeroBecomesOne)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    JointValues v;
    v.cfgWord = 0;
    CArchive ar(JointRecord(v, true, true));
    CJoint j;
    j.Serialize(ar);
    EXPECT_EQ(j.cfgWord, 1u);
}

// Reading doesn't look the handles up, so 0 and 0x20 stay in the list although neither finds an
// angle. GetFirstJg does look them up: it removes the two on its way and returns null, leaving the
// list empty.
TEST(JointRecord, StoredHandlesAreTakenUnchecked)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    JointValues v;
    v.jgs = { { 0x0, 'A' }, { 0x20, 'B' } };
    v.planks = {};
    CArchive ar(JointRecord(v, true, true));
    CJoint j;
    j.Serialize(ar);
    EXPECT_EQ(EntriesOf(j.jgList), v.jgs);
    EXPECT_EQ(j.plankList.GetNodeNum(), 0);
    // The next walk cleans them.
    EXPECT_EQ(j.GetFirstJg(), nullptr);
    EXPECT_EQ(j.jgList.GetNodeNum(), 0);
}

// The entries 0x666 and 0x777 have to be gone afterwards; appending to the old lists would leave
// them in front.
TEST(JointRecord, ReadingReplacesTheEntriesHeld)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    JointValues v;
    CJoint j;
    FillOther(j);
    CArchive ar(JointRecord(v, true, true));
    j.Serialize(ar);
    EXPECT_EQ(EntriesOf(j.jgList), v.jgs);
    EXPECT_EQ(EntriesOf(j.plankList), v.planks);
}

TEST(JointRecord, ARecordCutAnywhereChangesNothing)
{
    const char* versions[] = { "2.52.2.0", "2.60.0.0", "2.71.1.6" };
    for (const char* version : versions) {
        CTower tower;
        SetVersion(tower, version);
        // strcmp compares character by character, which gives the version order just as long as
        // the parts have equal digit counts, as in these three. 2.100 would sort before 2.60.
        const bool keyed = std::strcmp(version, "2.60.0.0") >= 0;
        const bool perm = std::strcmp(version, "2.70.0.2") >= 0;
        const std::vector<uint8_t> full = JointRecord(JointValues(), perm, keyed);
        // Each cut from 0 to one byte short of the record has to fail, so the reader may not touch
        // the object until the last plank is read. That covers the handle too, which is first in
        // the record and still has to find the joint under its old value.
        for (size_t cut = 0; cut < full.size(); ++cut) {
            CJoint* j = tower.Joint.Add(true);
            FillOther(*j);
            const uint32_t h = j->handle;
            const std::vector<uint8_t> before = Written(*j);
            CArchive ar(std::vector<uint8_t>(full.begin(), full.begin() + cut));
            EXPECT_THROW(j->Serialize(ar), CArchiveException) << version << " cut at " << cut;
            EXPECT_EQ(Written(*j), before) << version << " cut at " << cut;
            EXPECT_EQ(tower.Joint.FromHandle(h), j);
        }
    }
}

TEST(JointRecord, CountsBeyondTheDataLeftAreRefusedBeforeAllocating)
{
    struct Case {
        int32_t jgCount;
        int32_t plankCount;
    };
    // Each count names more entries than the bytes left hold, or is negative.
    const Case cases[] = { { 0x7FFFFFFF, 0 }, { 4, 0 }, { -1, 0 }, { 0, 2 }, { 0, -5 }, { 0, 0x40000000 } };
    // For an angle count of 4 the fourth entry takes in the plank count and the first byte of the
    // plank's handle. The next four bytes, 03 00 00 45, then read as a plank count of 0x45000003,
    // so the record is refused there at the latest.
    for (const Case& c : cases) {
        CTower tower;
        SetVersion(tower, "2.71.1.6");
        JointValues v;
        v.jgs = { { 0x201, 'A' }, { 0x202, 'B' }, { 0x203, 'C' } };
        v.planks = { { 0x301, 'E' } };
        std::vector<uint8_t> bytes = JointRecord(v, true, true);
        // Patch the counts in place: the angle count follows 136 fixed bytes.
        const size_t jgAt = 4 + 4 + 4 + 12 + 4 + 8 + 96 + 12;
        // The angle count starts at byte 144; its 4 bytes and three entries of 5 put the plank
        // count at 163.
        const size_t plankAt = jgAt + 4 + 3 * 5;
        // A 0 in the table means the count stays as built, not that a count of 0 is written.
        if (c.jgCount)
            std::memcpy(&bytes[jgAt], &c.jgCount, 4);
        if (c.plankCount)
            std::memcpy(&bytes[plankAt], &c.plankCount, 4);
        CJoint j;
        FillOther(j);
        const std::vector<uint8_t> before = Written(j);
        CArchive ar(bytes);
        EXPECT_THROW(j.Serialize(ar), CArchiveException) << c.jgCount << " " << c.plankCount;
        EXPECT_EQ(Written(j), before);
    }
}

TEST(WeldPartRecord, EmptyAssemblyIsFortyBytesAndReadsBack)
{
    CTower tower;
    CWeldPart* w = tower.WeldPart.Add(true);
    std::strcpy(w->assemblyNo, "W1");
    const std::vector<uint8_t> expected = Bytes().U32(w->handle).Text("W1", 16).Text("", 16).I32(0).data;
    ASSERT_EQ(Written(*w).size(), 4u + 16 + 16 + 4);
    EXPECT_EQ(Written(*w), expected);

    CWeldPart* r = tower.WeldPart.Add(true);
    *r->itemList.AppendNode() = CWeldPartItem { "OLD", 1 };
    CArchive ar(expected);
    // The record's item count is 0, and the item held before has to go all the same.
    r->Serialize(ar);
    EXPECT_EQ(r->itemList.GetNodeNum(), 0);
    EXPECT_STREQ(r->assemblyNo, "W1");
}

TEST(WeldPartRecord, ItemsInFileOrderWithChineseText)
{
    CTower tower;
    const std::vector<uint8_t> bytes = Bytes()
                                           .U32(0x456)
                                           .Text("H-12", 16)
                                           .Text("塔脚", 16)
                                           .I32(3)
                                           .Text("101", 16)
                                           .I32(2)
                                           .Text("102a", 16)
                                           .I32(1)
                                           .Text("底板", 16)
                                           .I32(4)
                                           .data;
    CWeldPart* w = tower.WeldPart.Add(true);
    CArchive ar(bytes);
    w->Serialize(ar);
    EXPECT_TRUE(ar.IsAtEnd());
    EXPECT_EQ(w->handle, 0x456u);
    EXPECT_EQ(tower.WeldPart.FromHandle(0x456), w);
    EXPECT_STREQ(w->assemblyNo, "H-12");
    EXPECT_STREQ(w->assemblyName, "塔脚");
    std::vector<std::string> nos;
    std::vector<int32_t> counts;
    for (const CWeldPartItem& item : w->itemList) {
        nos.push_back(item.partNo);
        counts.push_back(item.count);
    }
    EXPECT_EQ(nos, (std::vector<std::string> { "101", "102a", "底板" }));
    EXPECT_EQ(counts, (std::vector<int32_t> { 2, 1, 4 }));
    // Writing the part again has to give the same bytes, so item order, Chinese text and the
    // padding of the 16-byte texts survive the way in and out.
    EXPECT_EQ(Written(*w), bytes);
}

TEST(WeldPartRecord, CutOrOvercountedRecordsChangeNothing)
{
    CTower tower;
    const std::vector<uint8_t> full = Bytes()
                                          .U32(0x456)
                                          .Text("H-12", 16)
                                          .Text("X", 16)
                                          .I32(2)
                                          .Text("1", 16)
                                          .I32(2)
                                          .Text("2", 16)
                                          .I32(3)
                                          .data;
    std::vector<std::vector<uint8_t>> bad;
    for (size_t cut = 0; cut < full.size(); ++cut)
        bad.emplace_back(full.begin(), full.begin() + cut);
    // The item count sits at byte 4 + 16 + 16 = 36. With 3 it asks for 60 bytes of items where 40
    // are left, and a negative count is refused as well.
    for (int32_t count : { 3, -1, 0x7FFFFFFF }) {
        std::vector<uint8_t> b = full;
        std::memcpy(&b[36], &count, 4);
        bad.push_back(b);
    }
    for (const std::vector<uint8_t>& bytes : bad) {
        CWeldPart* w = tower.WeldPart.Add(true);
        std::strcpy(w->assemblyName, "keep");
        *w->itemList.AppendNode() = CWeldPartItem { "K1", 9 };
        const std::vector<uint8_t> before = Written(*w);
        CArchive ar(bytes);
        EXPECT_THROW(w->Serialize(ar), CArchiveException) << bytes.size();
        EXPECT_EQ(Written(*w), before) << bytes.size();
    }
}
