// The node's model-file record: the current layout byte for byte, and every older layout read back.
#include "records_bytes.h"

#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using recordtest::Bytes;
using recordtest::VersionAtLeast;

// Groups are filled by position in brace initialisers, so reordering these fields would silently
// change what every test stores.
struct Group {
    uint32_t joint, foot, plank[3], cfg;
    int32_t seg;
};

// The values every layout below stores, each in the form its layout has.
struct Stored {
    // Skip is 1 because that value survives reading; a 2 or a -1 comes back as 0.
    int16_t skip = 1;
    // This differs from the 0x80000000 a new node starts with, so a layout that lacks the field
    // can be told from one that stores it.
    uint32_t permission = 0x4;
    uint32_t cfgWord = 0x6;
    uint32_t handle = 0x1234;
    std::string layer = "SZQ";
    double x = 1500.5, y = -200.25, z = 3000;
    double wingXDist = 45.5, wingYDist = 50.25;
    int32_t wingXStyle = 4, wingYStyle = 2;
    std::vector<Group> groups
        = { { 0x40, 0x41, { 0x42, 0x43, 0x44 }, 0x3, 2 }, { 0x50, 0x51, { 0x52, 0x53, 0x54 }, 0x8, 5 } };
    uint32_t fatherJg = 0x60, mirY = 0x61, mirX = 0x62, mirZ = 0x63, fatherNode = 0x64;
    // Two handles, both above 0x20, so that the older layouts with room for one visibly lose the
    // second: 0x70 is read back and 0x71 is not.
    std::vector<uint32_t> shorts = { 0x70, 0x71 };
    int32_t nodeNo = 17;
    int16_t attachType = 5;
    double scale = 0.25, offset = 12.5;
    uint32_t attachNode[2] = { 0x80, 0x81 }, attachJg[2] = { 0x82, 0x83 };
    uint32_t datumPlane = 0x84;
};

// Builds the expected record by hand, apart from the node's own writer, so the tests compare two
// independent descriptions of the layout. Each version test adds or drops a field at the release
// where the layout changed, and the order of the calls is the order of the bytes.
Bytes NodeBytes(const std::string& v, const Stored& s)
{
    const bool v2522 = VersionAtLeast(v, "2.52.2.0");
    Bytes b;
    b.I16(s.skip);
    if (v2522)
        b.U32(s.permission);
    if (VersionAtLeast(v, "1.40.00.10"))
        b.U32(s.cfgWord);
    b.U32(s.handle).Fixed(s.layer, 4).Point(s.x, s.y, s.z);
    b.F64(s.wingXDist).I32(s.wingXStyle).F64(s.wingYDist).I32(s.wingYStyle);
    b.I32(int32_t(s.groups.size()) - (v2522 ? 0 : 1));
    for (size_t i = 0; i < s.groups.size(); ++i) {
        const Group& g = s.groups[i];
        b.U32(g.joint);
        // The older layouts have no foot handle in the first group, which makes that group 24
        // bytes long against 28 for the others.
        if (i > 0 || v2522)
            b.U32(g.foot);
        b.U32(g.plank[0]).U32(g.plank[1]).U32(g.plank[2]).U32(g.cfg).I32(g.seg);
    }
    b.U32(s.fatherJg);
    if (!v2522)
        b.I32(0x5555); // the obsolete word
    b.U32(s.mirY).U32(s.mirX).U32(s.mirZ).U32(s.fatherNode);
    if (VersionAtLeast(v, "2.60.0.0")) {
        b.I32(int32_t(s.shorts.size()));
        for (uint32_t h : s.shorts)
            b.U32(h);
    } else if (VersionAtLeast(v, "1.00.00.04")) {
        // The single-handle form has no count, so an empty list has to be written as handle 0.
        b.U32(s.shorts.empty() ? 0 : s.shorts[0]);
    }
    b.I32(s.nodeNo).I16(s.attachType).F64(s.scale).F64(s.offset);
    b.U32(s.attachNode[0]).U32(s.attachNode[1]).U32(s.attachJg[0]).U32(s.attachJg[1]);
    if (VersionAtLeast(v, "2.71.0.01"))
        b.U32(s.datumPlane);
    return b;
}

using recordtest::SetVersion;

// Copies the handles in list order. The null test matters because a node has no list until its
// first short angle is accepted.
std::vector<uint32_t> Shorts(const CNode& node)
{
    std::vector<uint32_t> out;
    if (node.shortJgList)
        for (uint32_t h : *node.shortJgList)
            out.push_back(h);
    return out;
}

// Collects the embedded group first and then the chained ones, so the result has at least one
// entry. The pointers lead into the node itself and must not be used after a read has replaced its
// groups.
std::vector<const CNodeLinkRec*> Groups(const CNode& node)
{
    std::vector<const CNodeLinkRec*> out;
    for (const CNodeLinkRec* r = &node.linkRec; r; r = r->next)
        out.push_back(r);
    return out;
}

// Fills a node with the stored values (layer in lower case: the writer upper-cases it).
void Fill(CNode& n, const Stored& s)
{
    n.skipSegCheck = s.skip;
    n.permission = s.permission;
    n.cfgWord = s.cfgWord;
    n.SetLayer("szq");
    n.pos.Set(s.x, s.y, s.z);
    n.wingXOffsetDist = s.wingXDist;
    n.wingXOffsetStyle = s.wingXStyle;
    n.wingYOffsetDist = s.wingYDist;
    n.wingYOffsetStyle = s.wingYStyle;
    // Expects a node whose embedded group has no successor yet, since setting next would lose an
    // existing chain.
    CNodeLinkRec* tail = nullptr;
    for (const Group& g : s.groups) {
        // The first group goes into the record embedded in the node; each later one is allocated
        // and hung on the previous tail, which keeps the stored order.
        CNodeLinkRec* r = tail ? (tail->next = new CNodeLinkRec()) : &n.linkRec;
        r->jointHandle = g.joint;
        r->footHandle = g.foot;
        std::memcpy(r->plankHandle, g.plank, sizeof g.plank);
        r->cfgWord = g.cfg;
        r->segNo = g.seg;
        tail = r;
    }
    n.fatherJgHandle = s.fatherJg;
    n.mirYHandle = s.mirY;
    n.mirXHandle = s.mirX;
    n.mirZHandle = s.mirZ;
    n.fatherNodeHandle = s.fatherNode;
    // AppendShortJg refuses handles up to 0x20, so smaller values in the stored list would be
    // missing from the node without any error here.
    for (uint32_t h : s.shorts)
        n.AppendShortJg(h);
    n.nodeNo = s.nodeNo;
    n.attachType = s.attachType;
    n.attachScale = s.scale;
    n.attachOffset = s.offset;
    n.attachNode[0] = s.attachNode[0];
    n.attachNode[1] = s.attachNode[1];
    n.attachJg[0] = s.attachJg[0];
    n.attachJg[1] = s.attachJg[1];
    n.datumPlaneHandle = s.datumPlane;
}

TEST(NodeRecord, WritesTheCurrentLayout)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    Stored s;
    // A negative segment number in the second group shows that the writer treats chained groups
    // too, not just the embedded one.
    s.groups[1].seg = -3;
    CNode* node = tower.Node.Add(true);
    Fill(*node, s);
    tower.Node.SetHandle(node, s.handle);
    CArchive ar(CArchive::store);
    node->Serialize(ar);
    Stored expect = s;
    expect.groups[1].seg = 0; // a negative segment number is written, and kept, as 0
    EXPECT_EQ(ar.Bytes(), NodeBytes("2.71.1.6", expect).data);
    EXPECT_STREQ(node->layer, "SZQ");
    EXPECT_EQ(node->linkRec.next->segNo, 0);
}

TEST(NodeRecord, WritingIgnoresTheFileVersion)
{
    CTower tower;
    SetVersion(tower, "1.00.00.01");
    Stored s;
    CNode* node = tower.Node.Add(true);
    Fill(*node, s);
    node->handle = s.handle;
    CArchive ar(CArchive::store);
    node->Serialize(ar);
    EXPECT_EQ(ar.Bytes(), NodeBytes("2.71.1.6", s).data);
}

TEST(NodeRecord, RoundTripKeepsEveryField)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    Stored s;
    CNode* src = tower.Node.Add(true);
    Fill(*src, s);
    src->handle = s.handle;
    CArchive out(CArchive::store);
    src->Serialize(out);

    CTower other;
    // The second tower must be current while its node is read, and the handle is then expected to
    // resolve there. The first tower is made current again at the end, before the second one is
    // destroyed.
    CTower::SetCurTower(&other);
    SetVersion(other, "2.71.1.6");
    CNode* node = other.Node.Add(true);
    CArchive in(std::span<const uint8_t>(out.Bytes()));
    node->Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(node->handle, s.handle);
    EXPECT_EQ(other.Node.FromHandle(s.handle), node);
    EXPECT_STREQ(node->layer, "SZQ");
    EXPECT_EQ(node->pos, src->pos);
    EXPECT_EQ(Groups(*node).size(), 2u);
    EXPECT_EQ(node->linkRec.next->plankHandle[2], 0x54u);
    EXPECT_EQ(Shorts(*node), s.shorts);
    EXPECT_EQ(node->datumPlaneHandle, s.datumPlane);
    // Writing the node again and comparing all bytes covers the fields that have no check of their
    // own above, such as the mirror handles.
    CArchive again(CArchive::store);
    node->Serialize(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
    CTower::SetCurTower(&tower);
}

// Each layout the record has had, read into a new node of the tower.
TEST(NodeRecord, ReadsEveryOlderLayout)
{
    const char* versions[] = { "1.00.00.03", "1.00.00.04", "1.40.00.06", "1.40.00.07", "1.40.00.09",
        "1.40.00.10", "2.52.1.9", "2.52.2.0", "2.59.9.9", "2.60.0.0", "2.71.0.0", "2.71.0.01", "2.71.1.6" };
    for (const char* v : versions) {
        SCOPED_TRACE(v);
        CTower tower;
        SetVersion(tower, v);
        Stored s;
        CNode* node = tower.Node.Add(true);
        const uint32_t defaultCfg = node->cfgWord;
        Bytes bytes = NodeBytes(v, s);
        CArchive ar(std::span<const uint8_t>(bytes.data));
        node->Serialize(ar);
        // Correct values alone would not reveal a field left unread at the end, so the archive
        // must also be used up exactly.
        EXPECT_TRUE(ar.IsAtEnd());

        const bool v2522 = VersionAtLeast(v, "2.52.2.0");
        EXPECT_EQ(node->skipSegCheck, 1);
        EXPECT_EQ(node->permission, v2522 ? s.permission : 0x80000000u);
        EXPECT_EQ(node->cfgWord, VersionAtLeast(v, "1.40.00.10") ? s.cfgWord : defaultCfg);
        EXPECT_EQ(node->handle, s.handle);
        EXPECT_EQ(tower.Node.FromHandle(s.handle), node);
        EXPECT_STREQ(node->layer, "SZQ");
        EXPECT_EQ(node->pos, f3dPoint(s.x, s.y, s.z));
        EXPECT_EQ(node->wingXOffsetDist, s.wingXDist);
        EXPECT_EQ(node->wingXOffsetStyle, s.wingXStyle);
        EXPECT_EQ(node->wingYOffsetDist, s.wingYDist);
        EXPECT_EQ(node->wingYOffsetStyle, s.wingYStyle);
        std::vector<const CNodeLinkRec*> groups = Groups(*node);
        ASSERT_EQ(groups.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const Group& g = s.groups[i];
            EXPECT_EQ(groups[i]->jointHandle, g.joint);
            EXPECT_EQ(groups[i]->footHandle, i == 0 && !v2522 ? 0u : g.foot);
            EXPECT_EQ(groups[i]->plankHandle[1], g.plank[1]);
            EXPECT_EQ(groups[i]->cfgWord, VersionAtLeast(v, "1.40.00.07") ? g.cfg : 1u);
            EXPECT_EQ(groups[i]->segNo, g.seg);
        }
        EXPECT_EQ(node->fatherJgHandle, s.fatherJg);
        EXPECT_EQ(node->mirYHandle, s.mirY);
        EXPECT_EQ(node->mirXHandle, s.mirX);
        EXPECT_EQ(node->mirZHandle, s.mirZ);
        EXPECT_EQ(node->fatherNodeHandle, s.fatherNode);
        std::vector<uint32_t> shorts;
        if (VersionAtLeast(v, "2.60.0.0"))
            shorts = s.shorts;
        else if (VersionAtLeast(v, "1.00.00.04"))
            shorts = { s.shorts[0] };
        EXPECT_EQ(Shorts(*node), shorts);
        EXPECT_EQ(node->nodeNo, s.nodeNo);
        EXPECT_EQ(node->attachType, s.attachType);
        EXPECT_EQ(node->attachScale, s.scale);
        EXPECT_EQ(node->attachOffset, s.offset);
        EXPECT_EQ(node->attachNode[1], s.attachNode[1]);
        EXPECT_EQ(node->attachJg[0], s.attachJg[0]);
        EXPECT_EQ(node->datumPlaneHandle, VersionAtLeast(v, "2.71.0.01") ? s.datumPlane : 0u);
    }
}

// One damaged or unusual input with the values expected after reading; segRead is checked on the
// embedded group alone.
struct NormalisedCase {
    const char* version;
    int16_t skip;
    int32_t storedCount; // groups as the file counts them
    uint32_t shortHandle;
    int32_t seg;
    int32_t skipRead, groupsRead, segRead;
    size_t shortsRead;
};

TEST(NodeRecord, ClampsAndNormalisesWhatItReads)
{
    const NormalisedCase cases[] = {
        { "2.71.1.6", 2, 1, 0x70, -4, 0, 1, 0, 1 }, // skip 2 reads as 0, a negative segment as 0
        { "2.71.1.6", -1, 1, 0x20, 3, 0, 1, 3, 0 }, // handle 0x20 names no short angle
        { "2.52.1.0", 1, 0, 0, 7, 1, 1, 7, 0 }, // old count 0: the one embedded group
        { "2.52.1.0", 1, 1, 0x21, 7, 1, 2, 7, 1 }, // old count 1: two groups
        { "2.59.0.0", 0, 2, 0x20, 1, 0, 2, 1, 0 }, // old single short-angle handle 0x20 dropped
    };
    for (const NormalisedCase& c : cases) {
        SCOPED_TRACE(c.version);
        CTower tower;
        SetVersion(tower, c.version);
        Stored s;
        s.skip = c.skip;
        const bool v2522 = VersionAtLeast(c.version, "2.52.2.0");
        // NodeBytes takes the one off again for old layouts: a stored count of 0 gives one group
        // here and is written as 0. The foot is 0x41 in every group, so the later check for 0
        // proves that the first group has none in the old layout.
        s.groups.assign(size_t(c.storedCount + (v2522 ? 0 : 1)), Group { 0x40, 0x41, { 1, 2, 3 }, 5, c.seg });
        s.shorts = { c.shortHandle };
        CNode* node = tower.Node.Add(true);
        Bytes bytes = NodeBytes(c.version, s);
        CArchive ar(std::span<const uint8_t>(bytes.data));
        node->Serialize(ar);
        EXPECT_TRUE(ar.IsAtEnd());
        EXPECT_EQ(node->skipSegCheck, c.skipRead);
        EXPECT_EQ(int(Groups(*node).size()), c.groupsRead);
        EXPECT_EQ(node->linkRec.segNo, c.segRead);
        if (!v2522) {
            EXPECT_EQ(node->linkRec.footHandle, 0u);
        }
        // The limit is the one AppendShortJg applies: 0x21 is kept and 0x20 dropped, in the
        // counted list as well as in the single-handle form.
        EXPECT_EQ(Shorts(*node).size(), c.shortsRead);
    }
}

TEST(NodeRecord, ReadingReplacesTheMemberGroups)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    CNode* node = tower.Node.Add(true);
    node->AppendModuleRec(3);
    node->AppendModuleRec(4);
    // Three groups, the embedded one and two appended, are more than the record's two, so a reader
    // that merely overwrote or extended the chain would leave the wrong count.
    ASSERT_EQ(node->GetModuleRecCount(), 3);
    Bytes bytes = NodeBytes("2.71.1.6", Stored());
    CArchive ar(std::span<const uint8_t>(bytes.data));
    node->Serialize(ar);
    EXPECT_EQ(node->GetModuleRecCount(), 2);
    EXPECT_EQ(node->linkRec.next->jointHandle, 0x50u);
}

// Everything a node holds before reading, to see that a failed read left it alone.
std::vector<uint8_t> Image(CNode& node)
{
    // The image is made by the node's own writer, which sets negative segment numbers to 0 in the
    // node as well; that is why the node is not const.
    CArchive ar(CArchive::store);
    node.Serialize(ar);
    return ar.TakeBytes();
}

TEST(NodeRecord, ARecordCutShortLeavesTheNodeAsItWas)
{
    Bytes bytes = NodeBytes("2.71.1.6", Stored());
    // Tries every length from 0 to one byte less than the full record, 200 bytes with these
    // values, so the data ends once at and inside each field.
    for (size_t cut = 0; cut < bytes.data.size(); ++cut) {
        CTower tower;
        SetVersion(tower, "2.71.1.6");
        CNode* node = tower.Node.Add(true);
        // The handle the node got from the tower. A failed read must neither change it nor disturb
        // its lookup, so the handle can be switched only after the whole record has been read.
        const uint32_t provisional = node->handle;
        const std::vector<uint8_t> before = Image(*node);
        CArchive ar(std::span<const uint8_t>(bytes.data.data(), cut));
        try {
            node->Serialize(ar);
            ADD_FAILURE() << "no error at " << cut;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile) << cut;
        }
        EXPECT_EQ(node->handle, provisional) << cut;
        EXPECT_EQ(tower.Node.FromHandle(provisional), node) << cut;
        EXPECT_EQ(Image(*node), before) << cut;
    }
}

TEST(NodeRecord, DamagedCountsAreRefusedBeforeAnythingIsRead)
{
    struct Case {
        const char* name;
        int32_t groups;
        int32_t shorts;
        CArchiveException::Cause cause;
    } cases[] = {
        { "groups beyond the data", 0x7FFFFFFF, 0, CArchiveException::endOfFile },
        { "negative groups", -5, 0, CArchiveException::badFormat },
        { "short angles beyond the data", 1, 1000000, CArchiveException::endOfFile },
        { "negative short angles", 1, -1, CArchiveException::badFormat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTower tower;
        SetVersion(tower, "2.71.1.6");
        Stored s;
        // One group and no short angles give the record a known shape, on which the fixed offsets
        // below depend.
        s.groups.resize(1);
        s.shorts.clear();
        Bytes bytes = NodeBytes("2.71.1.6", s);
        // Patch the counts in place: the group count stands after 2+4+4+4+4+24+8+4+8+4 bytes.
        const size_t groupsAt = 66;
        // Past the group count (4), one group (28) and five handles (20), which puts the
        // short-angle count at byte 118.
        const size_t shortsAt = groupsAt + 4 + 28 + 4 * 5;
        // Copied bytewise because offset 66 is not aligned for a 32-bit integer.
        std::memcpy(&bytes.data[groupsAt], &c.groups, 4);
        std::memcpy(&bytes.data[shortsAt], &c.shorts, 4);
        CNode* node = tower.Node.Add(true);
        const std::vector<uint8_t> before = Image(*node);
        CArchive ar(std::span<const uint8_t>(bytes.data));
        try {
            node->Serialize(ar);
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            // The causes differ: a count that is negative is badFormat, while one that needs more
            // data than remains, such as 1000000 handles or 4000000 bytes, is endOfFile.
            EXPECT_EQ(e.GetCause(), c.cause);
        }
        EXPECT_EQ(Image(*node), before);
    }
}

TEST(NodeRecord, ReadsIntoANodeOutsideTheTower)
{
    CTower tower;
    SetVersion(tower, "2.71.1.6");
    // This node was never added to the tower. Reading still gives it the stored handle, but must
    // not make the tower find it under that handle.
    CNode node;
    Bytes bytes = NodeBytes("2.71.1.6", Stored());
    CArchive ar(std::span<const uint8_t>(bytes.data));
    node.Serialize(ar);
    EXPECT_EQ(node.handle, 0x1234u);
    EXPECT_EQ(tower.Node.FromHandle(0x1234), nullptr);
}

} // namespace
