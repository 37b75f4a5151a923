// Tower foot record against independently built bytes of every stored layout; cut records change nothing.
#include "records_bytes.h"
#include "model/parts/plate/footplank.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "record_bytes.h"

namespace {

using vektest::Bytes;

using recordtest::SetVersion;

// The test's own version order: four dot-separated numbers compared field by field.
bool Ge(const std::string& v, const std::string& gate)
{
    std::istringstream a(v), b(gate);
    for (int i = 0; i < 4; ++i) {
        std::string fa, fb;
        std::getline(a, fa, '.');
        std::getline(b, fb, '.');
        const long na = std::atol(fa.c_str()), nb = std::atol(fb.c_str());
        if (na != nb)
            return na > nb;
    }
    // Equal versions pass, so a layout gate includes the version it names.
    return true;
}

// The foot every layout test stores, field by field.
struct FootValues {
    uint32_t cfgWord = 0x5;
    // The values differ from field to field and some are negative, so swapped fields or a lost
    // sign show up in the comparisons.
    int16_t shorts[3] = { 11, -12, 13 };
    uint32_t handle = 0x456;
    uint32_t baseJg = 0x101;
    uint32_t secondJg = 0x102;
    int32_t words[4] = { 21, -22, 23, 24 };
    uint32_t node = 0x103;
    uint16_t flag1 = 3;
    uint16_t flag2 = 0xFFFF;
    // Three numbers each for the x axis, y axis, z axis and origin, the order in which Fill hands
    // them out.
    double ucs[12] = { 0, -1, 0, -1, 0, 0, 0, 0, -1, 1000, 2000, -5 };
    std::vector<uint32_t> plates = { 0x301, 0x302 };
};

// Everything of the record up to the plate count, in the layout of file version v.
Bytes Head(const FootValues& f, const std::string& v)
{
    Bytes b;
    // Older records begin directly with the three shorts, which moves everything after them four
    // bytes forward.
    if (Ge(v, "1.40.00.10"))
        b.U32(f.cfgWord);
    for (int16_t s : f.shorts)
        b.I16(s);
    b.U32(f.handle).U32(f.baseJg);
    // One gate covers two separate places: the second handle here and the last two design words
    // further down. Both must follow the same version or the later fields shift.
    const bool shoe = Ge(v, "1.50.00.05");
    if (shoe)
        b.U32(f.secondJg);
    b.I32(f.words[0]).I32(f.words[1]);
    if (shoe)
        b.I32(f.words[2]).I32(f.words[3]);
    b.U32(f.node).U16(f.flag1).U16(f.flag2);
    for (double d : f.ucs)
        b.F64(d);
    return b;
}

Bytes Record(const FootValues& f, const std::string& v)
{
    Bytes b = Head(f, v);
    // The count is a signed 16-bit number followed by four bytes for each plate handle. With the
    // default values the newest layout takes 142 + 2 + 8 = 152 bytes.
    b.I16(int16_t(f.plates.size()));
    for (uint32_t h : f.plates)
        b.U32(h);
    return b;
}

// A whole plate record of a file older than 1.00.00.20: no owner mask, leg word, segment,
// reserved fields or notes; no vertices and no bolt references.
Bytes OldPlate(uint32_t handle, int32_t thick)
{
    Bytes b;
    b.U32(handle).U16(0).I32(1).U32(0).U32(0).I32(0); // handle, style, faces, datum node, angle, design
    for (int i = 0; i < 2; ++i)
        b.I32(5).U16(1).U32(0); // gap, X leg, bend datum angle
    b.U8('S');
    b.Text("", 16).I32(thick).U16(1);
    for (int i = 0; i < 4; ++i)
        b.Point(0, 0, 0); // two bend lines
    b.Point(1, 0, 0).Point(0, 1, 0).Point(0, 0, 1).Point(0, 0, 0); // frame
    for (int i = 0; i < 3; ++i)
        b.Point(0, 0, 0); // bend point and bent normals
    b.U16(0); // vertices
    b.U16(0).U16(0).U16(0).U16(0); // bolt reference list header words and count
    return b;
}

// Makes its own tower the current one for the length of a test and turns failures reported by the
// scripted user interface into test failures.
class FootRecordTest : public ::testing::Test {
protected:
    FootRecordTest()
    {
        CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    // The current tower is cleared before the member is destroyed, so no pointer to a dead tower
    // is left for the next test.
    ~FootRecordTest() override { CTower::SetCurTower(nullptr); }

    void Read(CFootPlank& foot, const Bytes& bytes)
    {
        // The span only views the bytes, which the caller keeps alive for the whole read.
        CArchive ar { std::span<const uint8_t>(bytes.data) };
        foot.Serialize(ar);
    }

    CTower tower;
    CScriptedUI ui;
};

// Sets the fields directly, without going through the reader. The handle is left out, because it
// has to be changed through the tower's list; see SetHandle in the layout test.
void Fill(CFootPlank& foot, const FootValues& f)
{
    foot.cfgWord = f.cfgWord;
    for (int i = 0; i < 3; ++i)
        foot.designShort[i] = f.shorts[i];
    foot.baseJgHandle = f.baseJg;
    foot.secondJgHandle = f.secondJg;
    for (int i = 0; i < 4; ++i)
        foot.designWord[i] = f.words[i];
    foot.baseNodeHandle = f.node;
    foot.designFlag1 = f.flag1;
    foot.designFlag2 = f.flag2;
    foot.ucs.axis_x.Set(f.ucs[0], f.ucs[1], f.ucs[2]);
    foot.ucs.axis_y.Set(f.ucs[3], f.ucs[4], f.ucs[5]);
    foot.ucs.axis_z.Set(f.ucs[6], f.ucs[7], f.ucs[8]);
    foot.ucs.origin.Set(f.ucs[9], f.ucs[10], f.ucs[11]);
    for (uint32_t h : f.plates)
        foot.plankList.Append(h);
}

TEST_F(FootRecordTest, WritesTheCurrentLayout)
{
    FootValues f;
    CFootPlank* foot = tower.Foot.Add(true);
    tower.Foot.SetHandle(foot, f.handle);
    Fill(*foot, f);
    SetVersion(tower, "1.00.00.01"); // writing ignores the version
    CArchive ar(CArchive::store);
    foot->Serialize(ar);
    EXPECT_EQ(ar.Bytes(), Record(f, "9.0.0.0").data);
}

TEST_F(FootRecordTest, DesignFlagsKeepOnlyTheirLowSixteenBits)
{
    // The writer produces the newest layout whatever the version, so reading its bytes back needs
    // a version past all the gates.
    SetVersion(tower, "2.71.0.3"); // the version of the file read back
    CFootPlank* foot = tower.Foot.Add(true);
    foot->designFlag1 = 70000;
    foot->designFlag2 = -1;
    CArchive out(CArchive::store);
    foot->Serialize(out);
    CFootPlank* again = tower.Foot.Add(true);
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    again->Serialize(in);
    // 70000 - 65536 = 4464. The -1 is stored as 0xFFFF and comes back as 65535, since the stored
    // half-word is read without a sign.
    EXPECT_EQ(again->designFlag1, 4464);
    EXPECT_EQ(again->designFlag2, 0xFFFF);
}

TEST_F(FootRecordTest, RoundTripKeepsEveryStoredField)
{
    SetVersion(tower, "2.71.0.3");
    FootValues f;
    CFootPlank* foot = tower.Foot.Add(true);
    Fill(*foot, f);
    foot->designFlag2 = 1;
    CArchive out(CArchive::store);
    foot->Serialize(out);
    CFootPlank* again = tower.Foot.Add(true);
    CArchive in { std::span<const uint8_t>(out.Bytes()) };
    again->Serialize(in);
    // Writing the foot that was read and comparing the bytes checks the stored fields together:
    // one lost or misplaced in reading changes the second output.
    CArchive twice(CArchive::store);
    again->Serialize(twice);
    EXPECT_EQ(twice.Bytes(), out.Bytes());
}

const char* const kVersions[] = { "2.71.0.3", "2.52.2.0", "2.51.0.0", "1.50.00.05", "1.50.00.04",
    "1.40.00.10", "1.40.00.04", "1.00.00.20" };

TEST_F(FootRecordTest, ReadsEveryGatedLayout)
{
    for (const char* v : kVersions) {
        SCOPED_TRACE(v);
        SetVersion(tower, v);
        tower.Node.Empty();
        CNode* node = tower.Node.Add(true);
        FootValues f;
        // The record must name a node that exists in this tower, or the older versions would
        // report bad foot data.
        f.node = node->handle;
        CFootPlank* foot = tower.Foot.Add(true);
        // Differs from the stored 0x5, so a layout without the word can be seen to leave the old
        // value alone instead of clearing it.
        foot->cfgWord = 0x77;
        Read(*foot, Record(f, v));

        EXPECT_EQ(foot->handle, f.handle);
        // The foot was added under another handle; after reading, the list must find it under the
        // stored one.
        EXPECT_EQ(tower.Foot.FromHandle(f.handle), foot);
        EXPECT_EQ(foot->cfgWord, Ge(v, "1.40.00.10") ? f.cfgWord : 0x77u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(foot->designShort[i], f.shorts[i]);
        EXPECT_EQ(foot->baseJgHandle, f.baseJg);
        const bool shoe = Ge(v, "1.50.00.05");
        // A field the file does not have reads as 0, unlike the configuration word, which keeps
        // its value.
        EXPECT_EQ(foot->secondJgHandle, shoe ? f.secondJg : 0u);
        EXPECT_EQ(foot->designWord[0], f.words[0]);
        EXPECT_EQ(foot->designWord[1], f.words[1]);
        EXPECT_EQ(foot->designWord[2], shoe ? f.words[2] : 0);
        EXPECT_EQ(foot->designWord[3], shoe ? f.words[3] : 0);
        EXPECT_EQ(foot->baseNodeHandle, f.node);
        EXPECT_EQ(foot->designFlag1, 3);
        EXPECT_EQ(foot->designFlag2, 0xFFFF);
        EXPECT_EQ(foot->ucs.axis_y.x, -1);
        EXPECT_EQ(foot->ucs.origin.y, 2000);
        EXPECT_EQ(foot->ucs.origin.z, -5);
        EXPECT_EQ(std::vector<uint32_t>(foot->plankList.begin(), foot->plankList.end()), f.plates);
        // Older files do not store the node's link to its foot: it is set from the base node.
        EXPECT_EQ(node->linkRec.footHandle, Ge(v, "2.52.2.0") ? 0u : f.handle);
        foot->plankList.Empty(); // the stored plates are not in this tower
        // Every pass reads the same handle 0x456, so the foot has to go before the next version is
        // read.
        tower.Foot.DeleteByHandle(f.handle);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FootRecordTest, OldFileWithoutItsBaseNodeSaysSoAndReadsOn)
{
    SetVersion(tower, "1.40.00.04");
    FootValues f;
    f.node = 0x999;
    CFootPlank* foot = tower.Foot.Add(true);
    Read(*foot, Record(f, "1.40.00.04"));
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("0X456塔脚数据有问题！") });
    EXPECT_EQ(foot->handle, f.handle);
    EXPECT_EQ(foot->baseNodeHandle, 0x999u);
    foot->plankList.Empty();
}

TEST_F(FootRecordTest, OldestFilesHoldWholePlateRecords)
{
    SetVersion(tower, "1.00.00.10");
    CNode* node = tower.Node.Add(true);
    FootValues f;
    f.node = node->handle;
    Bytes rec = Head(f, "1.00.00.10");
    rec.I16(2).Append(OldPlate(0x501, 10)).Append(OldPlate(0x502, 12));
    rec.U8(0xEE); // the next record
    CFootPlank* foot = tower.Foot.Add(true);
    CArchive ar { std::span<const uint8_t>(rec.data) };
    foot->Serialize(ar);
    // Getting the marker byte proves that the foot and its two plates took exactly their own
    // bytes.
    EXPECT_EQ(ar.ReadUInt8(), 0xEE);

    // The foot keeps only the handles; the plates themselves go into the tower's plate list,
    // checked next.
    EXPECT_EQ(std::vector<uint32_t>(foot->plankList.begin(), foot->plankList.end()),
        (std::vector<uint32_t> { 0x501, 0x502 }));
    ASSERT_EQ(tower.Plank.GetNodeNum(), 2);
    CPlankPart* p1 = tower.Plank.FromHandle(0x501);
    CPlankPart* p2 = tower.Plank.FromHandle(0x502);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->thick, 10);
    EXPECT_EQ(p2->thick, 12);
    // OldPlate stores 0 as the datum node, so this handle can only have been filled in from the
    // foot's base node.
    EXPECT_EQ(p1->datumNodeHandle, node->handle);
    EXPECT_EQ(p2->datumNodeHandle, node->handle);
    EXPECT_EQ(node->linkRec.footHandle, f.handle);
}

TEST_F(FootRecordTest, CutRecordsChangeNothing)
{
    const std::string versions[] = { "2.71.0.3", "1.40.00.04" };
    for (const std::string& v : versions) {
        SetVersion(tower, v.c_str());
        const Bytes whole = Record(FootValues {}, v);
        // The cuts give no data at all, an end inside the first ten bytes, one inside a later
        // four-byte field, one with the last plate handle missing and one with its last byte
        // missing. In the newest layout byte 20 falls within the second handle, which covers bytes
        // 18 to 21.
        for (size_t cut :
            { size_t(0), size_t(3), size_t(20), whole.data.size() - 4, whole.data.size() - 1 }) {
            SCOPED_TRACE(v + " cut at " + std::to_string(cut));
            CFootPlank* foot = tower.Foot.Add(true);
            const uint32_t h = foot->handle;
            // A plate handle from before the read shows whether the list was cleared or extended
            // before the record proved complete.
            foot->plankList.Append(0x88);
            Bytes part;
            part.Raw(whole.data.data(), cut);
            EXPECT_THROW(Read(*foot, part), CArchiveException);
            EXPECT_EQ(foot->handle, h);
            EXPECT_EQ(tower.Foot.FromHandle(h), foot);
            // These are the values of a fresh foot. The record holds 0x101, 3 and 0 in the same
            // places, so a field copied over before the failure would be noticed.
            EXPECT_EQ(foot->baseJgHandle, 0u);
            EXPECT_EQ(foot->designFlag1, 1);
            EXPECT_EQ(foot->ucs.axis_x.x, 1);
            EXPECT_EQ(std::vector<uint32_t>(foot->plankList.begin(), foot->plankList.end()),
                std::vector<uint32_t> { 0x88 });
            foot->plankList.Empty();
        }
    }
    // The records name node 0x103 and no node is added here, so a message would mean that the old
    // version looked for the node before the whole record had been read.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FootRecordTest, CutOldRecordTakesItsPlatesOutAgain)
{
    SetVersion(tower, "1.00.00.10");
    // This plate does not come from the record and must survive when the failed read takes its own
    // plates out.
    CPlankPart* before = tower.Plank.Add(true);
    Bytes rec = Head(FootValues {}, "1.00.00.10");
    const Bytes plate = OldPlate(0x501, 10);
    rec.I16(2).Append(plate);
    rec.Raw(plate.data.data(), plate.data.size() / 2); // the second plate ends early
    CFootPlank* foot = tower.Foot.Add(true);
    EXPECT_THROW(Read(*foot, rec), CArchiveException);
    // The first plate of the record was complete, yet it must not stay behind when the second one
    // fails.
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Plank.GetFirst(), before);
    EXPECT_EQ(foot->plankList.GetNodeNum(), 0);
    EXPECT_EQ(foot->baseJgHandle, 0u);
}

TEST_F(FootRecordTest, PlateCountBeyondTheDataIsRefusedBeforeAllocating)
{
    SetVersion(tower, "2.71.0.3");
    // Only two handles follow. A count of 3 is one handle short, 0x7FFF would need 32767 * 4 =
    // 131068 bytes, and -1 tests a negative count. In each case the foot must stay as it was.
    for (int16_t n : { int16_t(3), int16_t(0x7FFF), int16_t(-1) }) {
        SCOPED_TRACE(n);
        Bytes rec = Head(FootValues {}, "2.71.0.3");
        rec.I16(n).U32(0x301).U32(0x302);
        CFootPlank* foot = tower.Foot.Add(true);
        EXPECT_THROW(Read(*foot, rec), CArchiveException);
        EXPECT_EQ(foot->plankList.GetNodeNum(), 0);
        EXPECT_EQ(foot->baseJgHandle, 0u);
    }
}

} // namespace
