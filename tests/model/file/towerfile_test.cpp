// Model file: bytes of the current layout, round trips, every gated older layout, refused and damaged files.
#include "towerfile_bytes.h"

#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "platform/archive.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using towerfiletest::Bytes;
using towerfiletest::FileBytes;
using towerfiletest::FileContent;
using towerfiletest::GaugeRow;
using towerfiletest::ModuleRec;
using towerfiletest::OldJointRec;

// SetUp puts these two rows into the gauge table, and tests that compare whole files give the same
// rows to the expected content. Older layouts without a gauge table must leave this count of two
// in place.
const std::vector<GaugeRow> kTestGauges = {{40, 20, 0, 0, 0}, {100, 55, 45, 0, 0}};

// JgZhunJuTbl is global and both a file read and the tests overwrite it, so the fixture keeps a
// copy for the length of one test. The current tower is not set here: a test that needs one sets
// it and puts the previous one back.
class TowerFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // The copy must be taken before SetGauges, or TearDown would put the test rows back
        // instead of the table that stood before.
        savedGauges = JgZhunJuTbl;
        SetGauges(kTestGauges);
    }
    void TearDown() override { JgZhunJuTbl = savedGauges; }

    static void SetGauges(const std::vector<GaugeRow>& rows)
    {
        // Starting from a fresh table keeps rows of a longer earlier table from surviving behind
        // the new row count. The caller must pass no more rows than the table holds, since the
        // loop does not check.
        JgZhunJuTbl = JgZhunJuTable {};
        JgZhunJuTbl.rowCount = uint16_t(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            JgZhunJuTbl.rows[i] = JgZhunJuRow {rows[i].w, rows[i].g, rows[i].g1, rows[i].g2, rows[i].g3};
    }

    // The tower is not const because a save changes it too: the first test finds the written
    // version text and a cleared modified flag in it afterwards.
    std::vector<uint8_t> Save(CTower& t)
    {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, t, "Vekora", "2.71.1.6");
        return ar.TakeBytes();
    }
    void Load(const std::vector<uint8_t>& bytes, CTower& t)
    {
        // Emptying takes away the parts but must leave the header texts and the tower number: the
        // test of older layouts sets them before the load and expects them back where the file has
        // none.
        t.Empty();
        // The archive reads through a span over the caller's bytes, so the vector has to outlive
        // it.
        CArchive ar {std::span<const uint8_t>(bytes)};
        LoadTowerFile(ar, t, "Vekora", "2.71.1.6", [](int) {});
    }

    CScriptedUI ui;
    CTower tower;
    JgZhunJuTable savedGauges {};
};

TEST_F(TowerFile, DefaultTowerBytesFollowTheLayout)
{
    FileContent expect;
    expect.gauges = kTestGauges;
    // The expected bytes are put together field by field by the test helper, not by the save code,
    // so a writer that moves, widens or drops a field shows up here even if its own reader would
    // follow it.
    EXPECT_EQ(Save(tower), FileBytes(expect).data);
    EXPECT_STREQ(tower.m_sVersion, "2.71.1.6");
    EXPECT_EQ(tower.IsModified(), 0);
}

TEST_F(TowerFile, HeaderTextsAndSettingsAreWritten)
{
    std::strcpy(tower.m_sPrjName, "工程");
    std::strcpy(tower.m_sTaType, "ZM1");
    std::strcpy(tower.m_sTaAlias, "代号A");
    std::strcpy(tower.m_sTaStampNo, "S1");
    tower.m_nTaNum = 0x10003; // only the low 16 bits are stored
    tower.m_dwHeaderValue = 0xA5A5;
    tower.m_fMaxJgLength = 9000.0;
    tower.m_dwUsedLegWord = 0x80000001;
    tower.m_nSegNum = 4;
    FileContent expect;
    expect.gauges = kTestGauges;
    expect.prjName = "工程";
    expect.taType = "ZM1";
    expect.taAlias = "代号A";
    expect.taStampNo = "S1";
    // 0x10003 & 0xFFFF = 3: the upper half of the tower number is lost on the way to the file.
    expect.taNum = 3;
    expect.headerValue = 0xA5A5;
    expect.maxJgLength = 9000.0;
    expect.usedLegWord = 0x80000001;
    expect.segNum = 4;
    EXPECT_EQ(Save(tower), FileBytes(expect).data);
}

// 24 full-width characters take the 48 code page 936 bytes that a 50-byte field holds with its
// terminator, and 72 bytes of UTF-8: the texts of the tower and the module names keep all of them.
TEST_F(TowerFile, FullFieldsOfFullWidthTextAreReadAndSavedWhole)
{
    const std::string project = "特高压交流输电线路工程双回路耐张转角钢管塔一号段";
    // The letters and the digit in this text are full-width as well, so they take two bytes in
    // code page 936 and three in UTF-8 like the Chinese characters around them.
    const std::string type = "ＺＭ１型直线塔呼高四十二米双回路终端塔设计方案甲";
    FileContent f;
    f.gauges = kTestGauges;
    f.prjName = project;
    f.taType = type;
    f.taAlias = type;
    f.taStampNo = project;
    f.modules[0].name = type;
    const std::vector<uint8_t> bytes = FileBytes(f).data;
    CTower* previous = CTower::SetCurTower(&tower);
    Load(bytes, tower);
    EXPECT_EQ(std::string(tower.m_sPrjName), project);
    EXPECT_EQ(std::string(tower.m_sTaType), type);
    EXPECT_EQ(std::string(tower.m_sTaAlias), type);
    EXPECT_EQ(std::string(tower.m_sTaStampNo), project);
    ASSERT_EQ(tower.Module.GetNodeNum(), 1);
    EXPECT_EQ(std::string(tower.Module.GetFirst()->name), type);
    // Equality with the hand-built file shows that neither the read nor the save cuts a full field
    // short, which a comparison of two saves alone could miss.
    EXPECT_EQ(Save(tower), bytes);
    CTower::SetCurTower(previous);
}

TEST_F(TowerFile, SavedReadBackAndSavedAgainGivesTheSameBytes)
{
    tower.GenStraightBody(2000, 6000, 30000);
    std::strcpy(tower.m_sPrjName, "工程");
    const std::vector<uint8_t> first = Save(tower);
    // A second tower takes the read, so nothing left in the first one can hide a field that the
    // file fails to carry.
    CTower copy;
    CTower* previous = CTower::SetCurTower(&copy);
    Load(first, copy);
    EXPECT_EQ(Save(copy), first);
    CTower::SetCurTower(previous);
    // Four legs with two end nodes each give 8 nodes and 4 angles. Without these counts a tower
    // lost in both saves would still compare equal.
    ASSERT_EQ(copy.Node.GetNodeNum(), 8);
    ASSERT_EQ(copy.Jg.GetNodeNum(), 4);
    EXPECT_STREQ(copy.m_sPrjName, "工程");
}

TEST_F(TowerFile, ReadBackKeepsOrderHandlesAndCounter)
{
    tower.GenStraightBody(2000, 6000, 30000);
    const std::vector<uint8_t> bytes = Save(tower);
    Load(bytes, tower);
    std::vector<uint32_t> nodes, angles;
    for (CNode& n : tower.Node)
        nodes.push_back(n.handle);
    for (CJgPart& j : tower.Jg)
        angles.push_back(j.handle);
    // Each leg takes three handles in a row, two nodes and then the angle: 0x21, 0x22 and 0x23 for
    // the first. The file stores nodes and angles in separate rows, so the gaps show that stored
    // handles replaced the consecutive provisional ones.
    EXPECT_EQ(nodes, (std::vector<uint32_t> {0x21, 0x22, 0x24, 0x25, 0x27, 0x28, 0x2A, 0x2B}));
    EXPECT_EQ(angles, (std::vector<uint32_t> {0x23, 0x26, 0x29, 0x2C}));
    // 13 elements took provisional handles (0x20 + 13 = 0x2D), the largest stored handle is 0x2C.
    EXPECT_EQ(tower.m_dwHandleCounter, 0x2Eu);
    EXPECT_EQ(tower.IsModified(), 0);
    CJgPart* jg = tower.Jg.FromHandle(0x26);
    ASSERT_NE(jg, nullptr);
    ASSERT_NE(jg->startNode, nullptr);
    // The second leg is 0x24, 0x25, 0x26, so its start node must be 0x24. A link resolved through
    // provisional handles would lead to another node or to none.
    EXPECT_EQ(jg->startNode->handle, 0x24u);
}

// The bolt record has no anchor flag, so the file is the same for every program version; read
// back, the bolts of a foot's base plate (its first plate) are its anchor bolts again, and a bolt
// of its other plates is not.
TEST_F(TowerFile, AnchorBoltsOfAFootAreMarkedWhenRead)
{
    CTower* previous = CTower::SetCurTower(&tower);
    CFootPlank* foot = tower.Foot.Add(true);
    // The order of the two calls matters: the first plate appended is the base plate, and only its
    // bolts are to be marked on reading.
    CPlankPart* base = foot->AppendPlank();
    CPlankPart* shoe = foot->AppendPlank();
    CLsPart* anchor = tower.Ls.Add(true);
    CLsPart* shoeBolt = tower.Ls.Add(true);
    base->AppendLsRef(anchor->GetLsRef(0), 0);
    shoe->AppendLsRef(shoeBolt->GetLsRef(0), 0);
    // The handles are noted now because Load empties the tower, after which the part pointers
    // above must not be used.
    const uint32_t anchorHandle = anchor->handle, shoeHandle = shoeBolt->handle;
    anchor->footAnchor = 1;
    const std::vector<uint8_t> marked = Save(tower);
    // Saving once with the flag and once without it must give the same bytes, which proves that
    // the mark found after the load is worked out from the foot and its plates and not read from
    // the bolt record.
    anchor->footAnchor = 0;
    EXPECT_EQ(Save(tower), marked);
    Load(marked, tower);
    CTower::SetCurTower(previous);
    ASSERT_NE(tower.Ls.FromHandle(anchorHandle), nullptr);
    ASSERT_NE(tower.Ls.FromHandle(shoeHandle), nullptr);
    EXPECT_EQ(tower.Ls.FromHandle(anchorHandle)->footAnchor, 1);
    EXPECT_EQ(tower.Ls.FromHandle(shoeHandle)->footAnchor, 0);
}

// Plates and bolts made between the members, so that the handles of every list interleave and
// the provisional handles of the reader meet stored ones of elements read before.
TEST_F(TowerFile, EveryReadElementIsFoundByItsStoredHandle)
{
    tower.GenStraightBody(2000, 6000, 30000);
    for (int i = 0; i < 3; ++i) {
        // Each round makes a plate, a bolt and a node, so the handles of the three lists alternate
        // while the file keeps each list together. File order and handle order therefore differ.
        tower.Plank.Add(true);
        tower.Ls.Add(true);
        tower.Node.Add(true)->pos = f3dPoint(i, 0, 0);
    }
    const std::vector<uint8_t> bytes = Save(tower);
    // The source tower stays filled during the load, because the last loop compares its lookups
    // with those of the copy, handle by handle.
    CTower copy;
    CTower* previous = CTower::SetCurTower(&copy);
    Load(bytes, copy);
    CTower::SetCurTower(previous);
    ASSERT_EQ(copy.Node.GetNodeNum(), 11);
    ASSERT_EQ(copy.Plank.GetNodeNum(), 3);
    ASSERT_EQ(copy.Ls.GetNodeNum(), 3);
    // Addresses are compared, not handles: an index entry left over from the read could lead to a
    // different node.
    for (CNode& n : copy.Node)
        EXPECT_EQ(copy.Node.FromHandle(n.handle), &n) << n.handle;
    for (CJgPart& j : copy.Jg)
        EXPECT_EQ(copy.Jg.FromHandle(j.handle), &j) << j.handle;
    for (CPlankPart& p : copy.Plank)
        EXPECT_EQ(copy.Plank.FromHandle(p.handle), &p) << p.handle;
    for (CLsPart& b : copy.Ls)
        EXPECT_EQ(copy.Ls.FromHandle(b.handle), &b) << b.handle;
    // None is found under a handle it was only given while being read.
    for (uint32_t h = 0x20; h < 0x20 + 25; ++h)
        EXPECT_EQ(copy.FromHandle(h) != nullptr, tower.FromHandle(h) != nullptr) << h;
}

TEST_F(TowerFile, StoredCounterDoesNotInfluenceReading)
{
    FileContent f;
    f.gauges = kTestGauges;
    f.storedCounter = 0x7000;
    Load(FileBytes(f).data, tower);
    // The one module takes provisional handle 0x20, which moves the counter to 0x21, and the
    // recount after the read steps one past that to 0x22. A reader that took over the stored
    // counter would end near 0x7000.
    EXPECT_EQ(tower.m_dwHandleCounter, 0x22u);
}

// One file version and the parts of the file that it holds. Going up the list of cases, a flag
// that has become true stays true.
struct OldVersionCase {
    const char* version;
    // texts covers project name and tower type, alias covers alias and stamp number, and
    // activeStored covers the active module together with the active legs. A false flag means the
    // value from before the load stays, or a default is set for modules, active module and legs.
    bool texts, alias, taNum, gauges, modules, activeStored;
};

class TowerFileVersions : public TowerFile, public ::testing::WithParamInterface<OldVersionCase> {};

TEST_P(TowerFileVersions, EveryGatedLayoutReads)
{
    const OldVersionCase& c = GetParam();
    // The model before the open: what a file lacks keeps these values.
    std::strcpy(tower.m_sPrjName, "旧工程");
    std::strcpy(tower.m_sTaType, "OLD");
    std::strcpy(tower.m_sTaAlias, "旧代号");
    std::strcpy(tower.m_sTaStampNo, "OS");
    tower.m_nTaNum = 9;

    FileContent f;
    f.version = c.version;
    f.prjName = "新工程";
    f.taType = "NEW";
    f.taAlias = "新代号";
    f.taStampNo = "NS";
    f.taNum = 5;
    f.usedLegWord = 0x8003;
    f.segNum = 7;
    // A single row, against the two that SetUp left, so the row count alone tells whether the
    // table was read.
    f.gauges = {{63, 35, 0, 0, 0}};
    ModuleRec m1, m2;
    m1.handle = 0x30;
    m1.number = 2;
    m1.name = "呼高A";
    m2.handle = 0x31;
    m2.number = 3;
    m2.name = "呼高B";
    f.modules = {m1, m2};
    // The second module is the active one on purpose: a reader that falls back to the first module
    // gives 0x30, so the two outcomes can be told apart. The legs set to 2 and 4 do the same
    // against the default of 1.
    f.activeModule = 0x31;
    f.activeLegs[0] = 2;
    f.activeLegs[3] = 4;
    if (towerfiletest::AtLeast(c.version, "1.00.00.21") && !towerfiletest::AtLeast(c.version, "2.52.2.2"))
        f.obsoleteRecords = 2;
    if (!towerfiletest::AtLeast(c.version, "2.60.0.0"))
        f.oldJoints = {OldJointRec {}};
    Load(FileBytes(f).data, tower);

    EXPECT_STREQ(tower.m_sVersion, c.version);
    EXPECT_STREQ(tower.m_sPrjName, c.texts ? "新工程" : "旧工程");
    EXPECT_STREQ(tower.m_sTaType, c.texts ? "NEW" : "OLD");
    EXPECT_STREQ(tower.m_sTaAlias, c.alias ? "新代号" : "旧代号");
    EXPECT_STREQ(tower.m_sTaStampNo, c.alias ? "NS" : "OS");
    EXPECT_EQ(tower.m_nTaNum, c.taNum ? 5 : 9);
    EXPECT_EQ(tower.m_dwUsedLegWord, 0x8003u);
    EXPECT_EQ(tower.m_nSegNum, 7);
    if (c.gauges) {
        ASSERT_EQ(JgZhunJuTbl.rowCount, 1);
        EXPECT_EQ(JgZhunJuTbl.rows[0].wingWide, 63);
    } else {
        EXPECT_EQ(JgZhunJuTbl.rowCount, 2);
    }
    // A layout without a module list still has to leave a usable tower, so the reader supplies one
    // default module and makes it the active one.
    if (!c.modules) {
        ASSERT_EQ(tower.Module.GetNodeNum(), 1);
        CTowerModule* m = tower.Module.GetFirst();
        EXPECT_STREQ(m->name, "基本高1");
        EXPECT_EQ(m->number, 1);
        EXPECT_EQ(tower.m_hActiveModule, m->handle);
    } else {
        ASSERT_EQ(tower.Module.GetNodeNum(), 2);
        EXPECT_STREQ(tower.Module.GetFirst()->name, "呼高A");
        EXPECT_EQ(tower.m_hActiveModule, c.activeStored ? 0x31u : 0x30u);
    }
    const int16_t legs[4] = {int16_t(c.activeStored ? 2 : 1), 1, 1, int16_t(c.activeStored ? 4 : 1)};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(tower.m_arrActiveQuadLegNo[q], legs[q]) << "quadrant " << q + 1;
    EXPECT_EQ(tower.Joint.GetNodeNum(), f.oldJoints.empty() ? 0 : 1);
    // Filling the tower from a file must not count as an edit, also where defaults were put in for
    // missing fields.
    EXPECT_EQ(tower.IsModified(), 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, TowerFileVersions,
                         ::testing::Values(OldVersionCase {"1.00.00.12", false, false, false, false, false, false},
                                           OldVersionCase {"1.00.00.13", false, false, false, true, false, false},
                                           OldVersionCase {"1.00.00.14", true, false, false, true, false, false},
                                           OldVersionCase {"1.00.00.16", true, false, true, true, false, false},
                                           OldVersionCase {"1.00.00.17", true, true, true, true, false, false},
                                           OldVersionCase {"1.00.00.21", true, true, true, true, false, false},
                                           OldVersionCase {"1.00.00.22", true, true, true, true, false, false},
                                           OldVersionCase {"1.40.00.01", true, true, true, true, false, false},
                                           OldVersionCase {"1.40.00.08", true, true, true, true, false, false},
                                           OldVersionCase {"1.40.00.09", true, true, true, true, false, false},
                                           OldVersionCase {"1.40.00.10", true, true, true, true, false, false},
                                           OldVersionCase {"1.50.00.04", true, true, true, true, false, false},
                                           OldVersionCase {"1.60.00.00", true, true, true, true, false, false},
                                           OldVersionCase {"2.50.00.00", true, true, true, true, true, false},
                                           OldVersionCase {"2.50.00.01", true, true, true, true, true, false},
                                           OldVersionCase {"2.50.00.02", true, true, true, true, true, true},
                                           OldVersionCase {"2.51.00.06", true, true, true, true, true, true},
                                           OldVersionCase {"2.52.2.0", true, true, true, true, true, true},
                                           OldVersionCase {"2.52.2.2", true, true, true, true, true, true},
                                           OldVersionCase {"2.60.0.0", true, true, true, true, true, true},
                                           OldVersionCase {"2.71.0.0", true, true, true, true, true, true},
                                           OldVersionCase {"2.71.0.3", true, true, true, true, true, true},
                                           OldVersionCase {"2.71.1.6", true, true, true, true, true, true}),
                         [](const ::testing::TestParamInfo<OldVersionCase>& info) {
                             std::string name = info.param.version;
                             for (char& ch : name)
                                 if (ch == '.')
                                     ch = '_';
                             return "v" + name;
                         });

TEST_F(TowerFile, OldJointRecordTakesKeysAndFields)
{
    FileContent f;
    f.version = "2.52.2.0"; // 32-bit counts
    f.gauges = kTestGauges;
    OldJointRec j;
    j.angleA = 0x20; // not above 0x20: not recorded
    j.angleB = 0x21;
    j.planks[1][0] = 0x10; // not recorded either
    f.oldJoints = {j};
    Load(FileBytes(f).data, tower);
    ASSERT_EQ(tower.Joint.GetNodeNum(), 1);
    CJoint& joint = *tower.Joint.begin();
    EXPECT_EQ(joint.handle, 0x40u);
    EXPECT_EQ(joint.baseJgHandle1, 0x50u);
    EXPECT_EQ(joint.baseJgHandle2, 0x51u);
    EXPECT_EQ(joint.baseNodeHandle, 0x52u);
    EXPECT_DOUBLE_EQ(joint.offsetDist, 12.5);
    EXPECT_DOUBLE_EQ(joint.ucs.origin.y, 20.0);
    EXPECT_EQ(joint.designWord[0], 7);
    EXPECT_EQ(joint.designWord[2], 9);
    // Joining the keys in list order checks number, order and key of the entries in one
    // comparison.
    std::string angleKeys, plankKeys;
    for (CJointPartKey& e : joint.jgList)
        angleKeys += e.key;
    for (CJointPartKey& e : joint.plankList)
        plankKeys += e.key;
    // The key belongs to the place in the old record, not to the order of entry: with the first
    // angle left out, the second one keeps B and does not move up to A.
    EXPECT_EQ(angleKeys, "B");
    EXPECT_EQ(plankKeys, "EFGGH"); // the second side's first plate (F) was not recorded
}

TEST_F(TowerFile, OldJointsComeBeforeTheJointsOfTheNewRow)
{
    FileContent f;
    f.version = "1.60.00.00";
    f.gauges = kTestGauges;
    f.oldJoints = {OldJointRec {}};
    // One joint of the unkeyed record layout with one angle entry, one with no entries at all.
    auto joint = [](uint32_t h, int angles) {
        Bytes b;
        b.U32(h).U32(1).U32(0x50).U32(0x51).U32(0x52).I32(0).F64(0).U16(0);
        b.Point(1, 0, 0).Point(0, 1, 0).Point(0, 0, 1).Point(0, 0, 0);
        b.I32(0).I32(0).I32(0);
        // The count comes before the handles, and in this layout each entry is a bare handle with
        // no key beside it.
        b.I32(angles);
        for (int i = 0; i < angles; ++i)
            b.U32(0x90 + i);
        b.I32(0);
        return b;
    };
    f.jointRows.Append(joint(0x80, 1)).Append(joint(0x81, 0));
    // The rows are raw bytes, so the count has to be set by hand to the number of records
    // appended. A wrong one would shift everything read after the joints.
    f.jointCount = 2;
    Load(FileBytes(f).data, tower);
    std::vector<uint32_t> handles;
    for (CJoint& j : tower.Joint)
        handles.push_back(j.handle);
    // The joint without entries is kept: dropping it lost the empty joints of old files at the
    // second open after a save.
    EXPECT_EQ(handles, (std::vector<uint32_t> {0x40, 0x80, 0x81}));
}

TEST_F(TowerFile, GaugeTableIsReplacedEvenByFewerRows)
{
    SetGauges({{40, 20, 0, 0, 0}, {45, 23, 0, 0, 0}, {50, 25, 0, 0, 0}});
    FileContent f;
    f.gauges = {{70, 40, 0, 0, 0}};
    Load(FileBytes(f).data, tower);
    // Three rows stood in the table and the file has one: the table is replaced, not merged, and
    // no old row may count any more.
    ASSERT_EQ(JgZhunJuTbl.rowCount, 1);
    EXPECT_EQ(JgZhunJuTbl.rows[0].wingWide, 70);
}

TEST_F(TowerFile, GaugeRowsBeyondTheTableAreSkipped)
{
    FileContent f;
    for (uint16_t i = 0; i < 105; ++i)
        f.gauges.push_back(GaugeRow {uint16_t(40 + i), 20, 0, 0, 0});
    Load(FileBytes(f).data, tower);
    EXPECT_EQ(JgZhunJuTbl.rowCount, 100);
    // Row i has width 40 + i, so the last row kept is 40 + 99 = 139. The five rows with widths 140
    // to 144 are read and dropped.
    EXPECT_EQ(JgZhunJuTbl.rows[99].wingWide, 139);
    EXPECT_EQ(tower.Module.GetNodeNum(), 1); // the rows after the table were read in place
}

TEST_F(TowerFile, NoModuleBeforeTheActiveModuleGetsTheDefaultOne)
{
    FileContent f;
    f.version = "2.50.00.01";
    f.gauges = kTestGauges;
    // This version has a module list but stores no active module, so with an empty list the reader
    // has no first module to fall back on and must make the default one.
    f.modules.clear();
    Load(FileBytes(f).data, tower);
    ASSERT_EQ(tower.Module.GetNodeNum(), 1);
    EXPECT_STREQ(tower.Module.GetFirst()->name, "基本高1");
    EXPECT_EQ(tower.m_hActiveModule, tower.Module.GetFirst()->handle);
}

TEST_F(TowerFile, LongVersionTextIsReducedToItsNumbers)
{
    FileContent f;
    f.version = "0002.0071.0000.0000000003";
    f.gauges = kTestGauges;
    // The layout is that of 2.71.0.3.
    FileContent layout = f;
    // The body is built under the short form of the version and then joined to a header with the
    // long text, so the long text is left for the reader alone to interpret.
    layout.version = "2.71.0.3";
    Bytes bytes;
    bytes.Str("Vekora").Str(f.version);
    const Bytes whole = FileBytes(layout);
    const size_t headStart = 1 + 6 + 1 + layout.version.size();
    bytes.Raw(whole.data.data() + headStart, whole.data.size() - headStart);
    Load(bytes.data, tower);
    // Leading zeros go and the numbers stay: 0002, 0071, 0000 and 0000000003 become 2, 71, 0 and
    // 3.
    EXPECT_STREQ(tower.m_sVersion, "2.71.0.3");
}

// A header that must be refused, with the exact text thrown for it; name only labels the test.
struct RefusedCase {
    const char* name;
    std::string title;
    std::string version;
    const char* message;
};

class TowerFileRefused : public TowerFile, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TowerFileRefused, HeaderIsRefusedWithItsText)
{
    FileContent f;
    f.title = GetParam().title;
    f.version = GetParam().version;
    f.gauges = kTestGauges;
    const std::vector<uint8_t> bytes = FileBytes(f).data;
    CArchive ar {std::span<const uint8_t>(bytes)};
    try {
        // A refused header is thrown as a CString with the text for the user, whereas a damaged
        // count further on gives a CArchiveException. Any other type leaves the test body and
        // fails it.
        LoadTowerFile(ar, tower, "Vekora", "2.71.1.6", [](int) {});
        FAIL() << "not refused";
    } catch (const CString& text) {
        EXPECT_EQ(text.Str(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Header, TowerFileRefused,
                         ::testing::Values(RefusedCase {"OtherTitle", "Vekorb", "2.71.1.6", "非预期的文件格式，文件打开失败!"},
                                           RefusedCase {"LongerTitle", "Vekora2", "2.71.1.6", "非预期的文件格式，文件打开失败!"},
                                           RefusedCase {"EmptyTitle", "", "2.71.1.6", "非预期的文件格式，文件打开失败!"},
                                           RefusedCase {"Higher", "Vekora", "2.71.1.7", "此文件版本号太高,不能读取此文件"},
                                           RefusedCase {"MuchHigher", "Vekora", "10.0.0.0", "此文件版本号太高,不能读取此文件"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(TowerFile, EveryCutOfAFileFailsWithoutCrashing)
{
    tower.GenSlopeBody(2000, 6000, 3000, 8000, 30000);
    const std::vector<uint8_t> bytes = Save(tower);
    // Every cut before the welded-assembly count (the last rows carry no records) must fail.
    const size_t needed = bytes.size() - 8;
    // Every cut is tried through the first 400 bytes, where the short header fields lie. After
    // that the step is 37, which shares no factor with 4 or 8, so the cuts fall at changing places
    // inside numbers and handles.
    for (size_t cut = 0; cut < needed; cut += (cut < 400 ? 1 : 37)) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        // A new tower for each cut keeps the half-read parts of one attempt out of the next.
        CTower scratch;
        CTower* previous = CTower::SetCurTower(&scratch);
        bool failed = false;
        try {
            Load(part, scratch);
        } catch (...) {
            // Whatever type is thrown counts as a failure to read, because the cut may hit the
            // header, a count or a record. A load that returns normally is what the test rejects.
            failed = true;
        }
        // The previous tower has to be current again before scratch is destroyed at the end of the
        // round, or the current tower would point at a dead object.
        CTower::SetCurTower(previous);
        EXPECT_TRUE(failed) << "cut at " << cut;
    }
}

TEST_F(TowerFile, DamagedCountIsRefusedBeforeAllocating)
{
    FileContent f;
    f.gauges = kTestGauges;
    std::vector<uint8_t> bytes = FileBytes(f).data;
    // The node count stands 4 + 10 int32 counts before the end: after the active legs.
    const size_t nodeCount = bytes.size() - 4 - 10 * 4;
    // The counts are little-endian, so this is the top byte: the node count goes from 0 to
    // 0x7F000000, about 2.1 thousand million and still positive. A check for negative counts alone
    // would let it through to the allocation.
    bytes[nodeCount + 3] = 0x7F;
    CArchive ar {std::span<const uint8_t>(bytes)};
    EXPECT_THROW(LoadTowerFile(ar, tower, "Vekora", "2.71.1.6", [](int) {}), CArchiveException);
}

TEST_F(TowerFile, ReadShowsItsProgressWindowWhenNoneIsGiven)
{
    const std::vector<uint8_t> bytes = Save(tower);
    tower.Empty();
    CArchive ar {std::span<const uint8_t>(bytes)};
    ReadModelFileHeader(ar, tower, "Vekora", "2.71.1.6");
    // The body continues in the same archive where the header read stopped, so the order of the
    // two calls is fixed. With no progress function passed, the reader must open its own window.
    ReadModelFile(ar, tower);
    const auto begun = ui.EventsOf(UIEvent::progressBegin);
    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].text.Str(), "打开文件...");
    EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), 1u);
    const auto moved = ui.EventsOf(UIEvent::progressSet);
    // Without this the loop below would pass with nothing to compare.
    ASSERT_FALSE(moved.empty());
    // Each percentage must be larger than the one before, so a value that has not changed may not
    // be sent again.
    for (size_t i = 1; i < moved.size(); ++i)
        EXPECT_GT(moved[i].percent, moved[i - 1].percent);
}

} // namespace
