// The settings archive "vek.cfg": its bytes, its older versions and damaged files.
#include "model/settings/settings_archive.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Builds archive bytes the way the framework lays them out: little-endian numbers and strings
// with the one/three/seven-byte length prefix. Texts are given as code page 936 bytes.
class Bytes {
public:
    Bytes& U8(uint8_t v)
    {
        m_b.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return Le(v, 2); }
    Bytes& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    Bytes& U32(uint32_t v) { return Le(v, 4); }
    Bytes& F64(double v)
    {
        // The bit pattern is copied into an integer so that Le() can write a double in the same
        // low-byte-first order as the whole numbers.
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Le(bits, 8);
    }
    Bytes& Str(const std::string& cp936)
    {
        size_t n = cp936.size();
        // A length of 254 is the single byte FE, and 255 becomes FF FF 00. The three-byte form
        // ends at 0xFFFD because 0xFFFE in that place marks a wide text, so a length of 0xFFFE
        // already takes the long form FF FF FF FE FF 00 00.
        if (n < 255) {
            U8(static_cast<uint8_t>(n));
        } else if (n < 0xFFFE) {
            U8(0xFF);
            U16(static_cast<uint16_t>(n));
        } else {
            U8(0xFF);
            U16(0xFFFF);
            U32(static_cast<uint32_t>(n));
        }
        m_b.insert(m_b.end(), cp936.begin(), cp936.end());
        return *this;
    }
    // Adds bytes without a prefix of their own, for strings whose stored form a test spells out
    // itself.
    Bytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_b.insert(m_b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return m_b; }
    size_t Size() const { return m_b.size(); }

private:
    // Writes the n lowest bytes of v, lowest first: 0x5678 with n = 2 gives 78 56. Higher bits are
    // dropped, and a negative I32 goes through uint32_t first so that it keeps its two's
    // complement form.
    Bytes& Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> m_b;
};

// The third filter is the one whose default differs between the six views, so it needs a table
// while the other two filters use one text for all views.
const char* const kFilter3[6] = {"12Q", "34H", "Y13", "Z24", "1234QHZYT", "1234QHZYT"};
const int32_t kDefaultColors[15] = {0xFFFFFF, 0xFF9696, 0xFF9696, 0xFF6400, 0xFF0080, 0xFF00FF, 0x400080, 0xFF0080,
                                    0x5B002E, 0x80FF00, 0xFFFF00, 0x646464, 0x8080FF, 0xA04000, 0xFF9696};

// The rows of the archive of a given version, filled with the values the test chooses.
struct ArchiveValues {
    std::string version = "1.05";
    std::string filter1[6], filter2[6], filter3[6];
    // Stored in 16 bits although the record keeps 32, so the default 0x01010101 appears in the
    // archive as 0x0101.
    uint16_t showNode[6];
    int32_t autoSave = 120000;
    double height = 0;
    uint16_t reserved = 0;
    uint16_t switches[6] = {1, 1, 1, 1, 1, 1};
    uint16_t lineInSolid = 0;
    uint16_t gaps[5] = {5, 10, 20, 5, 450};
    uint16_t holeRange = 60;
    uint16_t minAngle = 80;
    // The order of a rule is a signed 32-bit number in the archive, while its enabled flag and
    // type take 16 bits each. That makes 8 bytes per rule and 32 for the four.
    int32_t ruleOrder[4] = {0, 1, 2, 3};
    uint16_t ruleEnabled[4] = {1, 1, 1, 1};
    uint16_t ruleType[4] = {0, 1, 2, 3};
    uint16_t promptSingleLs = 0;
    int32_t colors[15];
    std::vector<uint8_t> rawFilter1; // when given: the stored bytes of the first view's filter 1

    ArchiveValues()
    {
        for (int v = 0; v < 6; ++v) {
            filter1[v] = "STL";
            filter2[v] = "PZXBH";
            filter3[v] = kFilter3[v];
            showNode[v] = 0x0101;
        }
        std::memcpy(colors, kDefaultColors, sizeof(colors));
    }

    // Rows 3, 7, 9, 10 and 11 come in from "1.03", "1.02", "1.05", "1.04" and "1.01".
    Bytes Build(int minor) const
    {
        // The argument selects the rows and the version member selects the text at the front;
        // nothing ties the two together. A caller that builds an older layout has to set version
        // to match, or the reader would expect other rows than the ones present.
        Bytes b;
        b.Str(version);
        for (int v = 0; v < 6; ++v) {
            // Raw bytes stand in for the first filter of the first view alone and must bring their
            // own length prefix.
            if (v == 0 && !rawFilter1.empty())
                b.Raw(rawFilter1);
            else
                b.Str(filter1[v]);
            b.Str(filter2[v]).Str(filter3[v]).U16(showNode[v]);
        }
        if (minor >= 3)
            b.I32(autoSave);
        b.F64(height);
        b.U16(reserved);
        for (uint16_t s : switches)
            b.U16(s);
        if (minor >= 2)
            b.U16(lineInSolid);
        for (uint16_t g : gaps)
            b.U16(g);
        if (minor >= 5)
            b.U16(holeRange);
        if (minor >= 4)
            b.U16(minAngle);
        // The rules form one optional block that is stored rule by rule, not as three separate
        // columns.
        if (minor >= 1)
            for (int k = 0; k < 4; ++k)
                b.I32(ruleOrder[k]).U16(ruleEnabled[k]).U16(ruleType[k]);
        b.U16(promptSingleLs);
        for (int32_t c : colors)
            b.I32(c);
        return b;
    }
};

std::string PathIn(const char* name) { return (vektest::Home() / name).string(); }

// Writes at most count bytes, which lets a test cut an archive short; the default writes
// everything. Opening the stream empties an existing file, so a shorter cut leaves no tail of an
// earlier, longer one.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, size_t count = SIZE_MAX)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(std::min(count, bytes.size())));
}

// A file that cannot be opened yields an empty vector, so comparing it with expected archive bytes
// fails instead of passing unnoticed.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A record with every member set to a marker, so a test sees which members a read touched.
CSysPara Marked()
{
    CSysPara p;
    for (int v = 0; v < 6; ++v) {
        p.layerFilter1[v] = "m1";
        p.layerFilter2[v] = "m2";
        p.layerFilter3[v] = "m3";
        // The marker 0x7777 fits in 16 bits and differs from 0x0101, so a flag that was read can
        // be told from one left alone.
        p.showLineNode[v] = 0x7777;
    }
    p.showHiddenJg = 77;
    p.reserved = 77;
    p.dispLineNode = p.dispLineJg = p.dispSolidJg = p.dispSolidJoint = p.dispSolidPlank = p.dispSolidLs = 77;
    p.dispLineInSolid = 77;
    p.rotateTowerHeight = 77;
    p.huoQuGap = p.jgGap = p.jointPlankGap = p.vertexGap = p.footNailSpace = 77;
    p.minPlankEdgeAngle = 77;
    // The archive stores this range as a whole number, so a fraction can only have been there
    // before the read.
    p.footNailHoleRange = 77.5;
    p.autoSaveInterval = 77;
    p.promptSingleLsDesign = 77;
    p.promptPlankDesignFace = 77;
    p.shankCtrlPtStyle = 77;
    // The members are enabled, type and order, in that sequence.
    for (PartNoRule& r : p.partNoRule)
        r = {77, 77, 77};
    p.partNoOption = 77;
    for (int32_t& c : p.partColor)
        c = 77;
    p.showAllHoles = 77;
    return p;
}

void ExpectNotStoredMembersUntouched(const CSysPara& p)
{
    // These members must survive a successful read. The reserved word does have a row in the
    // archive, but the reader discards it: the test of older versions stores 99 there and still
    // expects 77.
    EXPECT_EQ(p.showHiddenJg, 77);
    EXPECT_EQ(p.reserved, 77);
    EXPECT_EQ(p.promptPlankDesignFace, 77);
    EXPECT_EQ(p.shankCtrlPtStyle, 77);
    EXPECT_EQ(p.partNoOption, 77);
    EXPECT_EQ(p.showAllHoles, 77);
}

TEST(SettingsArchiveTest, DefaultsAreThoseOfTheSettingsTable)
{
    // Starting from markers instead of a fresh record shows which members the defaults leave
    // alone: those two keep 77 below.
    CSysPara p = Marked();
    p.ResetDisplayFilter();
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(p.layerFilter1[v], "STL");
        EXPECT_EQ(p.layerFilter2[v], "PZXBH");
        EXPECT_EQ(p.layerFilter3[v], kFilter3[v]);
        EXPECT_EQ(p.showLineNode[v], 0x01010101);
    }
    EXPECT_EQ(p.showHiddenJg, 1);
    EXPECT_EQ(p.reserved, 0);
    EXPECT_EQ(p.dispLineNode, 1);
    EXPECT_EQ(p.dispSolidLs, 1);
    EXPECT_EQ(p.dispLineInSolid, 77);       // not set by the defaults
    EXPECT_EQ(p.promptSingleLsDesign, 77);  // not set by the defaults
    EXPECT_EQ(p.rotateTowerHeight, 0);      // no tower height source
    EXPECT_EQ(p.huoQuGap, 5);
    EXPECT_EQ(p.jgGap, 10);
    EXPECT_EQ(p.jointPlankGap, 20);
    EXPECT_EQ(p.vertexGap, 5);
    EXPECT_EQ(p.footNailSpace, 450);
    EXPECT_EQ(p.minPlankEdgeAngle, 80);
    EXPECT_EQ(p.footNailHoleRange, 60.0);
    EXPECT_EQ(p.autoSaveInterval, 120000);
    EXPECT_EQ(p.promptPlankDesignFace, 0);
    EXPECT_EQ(p.shankCtrlPtStyle, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.partNoRule[k].enabled, 1);
        EXPECT_EQ(p.partNoRule[k].type, k);
        EXPECT_EQ(p.partNoRule[k].order, k);
    }
    EXPECT_EQ(p.partNoOption, 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(p.partColor[i], kDefaultColors[i]) << i;
    EXPECT_EQ(p.showAllHoles, 0);
}

TEST(SettingsArchiveTest, TowerHeightComesFromTheNodeScope)
{
    struct Case {
        double heightMm;
        double expected;
    };
    // The source answers in millimetres and the record keeps metres, so 45000 becomes 45.0. Zero
    // and a negative height both give 0.
    for (Case c : {Case{45000, 45.0}, Case{-1, 0.0}, Case{0, 0.0}}) {
        static double s_height;
        // Assigned separately because the initializer of a static runs just once and would leave
        // 45000 in place for the later cases. Being static, the variable can be read by the lambda
        // without a capture.
        s_height = c.heightMm;
        CSysPara::nodeHeightSource = [] { return s_height; };
        CSysPara p;
        p.ResetDisplayFilter();
        EXPECT_DOUBLE_EQ(p.rotateTowerHeight, c.expected) << c.heightMm;
    }
    // The source is shared by all records, so it is removed again; the test of the defaults
    // expects a height of 0 without one.
    CSysPara::nodeHeightSource = nullptr;
}

TEST(SettingsArchiveTest, TheTowerGivesTheHeightOfItsNodes)
{
    // Every tower installs itself as the source; the current tower's nodes count.
    CSysPara::nodeHeightSource = nullptr;
    // The current tower is global state. It is remembered here and put back at the end so that
    // other tests find it as it was.
    CTower* previous = CTower::SetCurTower(nullptr);
    {
        CTower tower;
        CTower::SetCurTower(&tower);
        ASSERT_NE(CSysPara::nodeHeightSource, nullptr);
        CSysPara p;
        p.ResetDisplayFilter();
        EXPECT_DOUBLE_EQ(p.rotateTowerHeight, 0.0); // no nodes
        // The height is the span between the lowest and the highest node, not the largest z: 28000
        // - (-2000) = 30000 mm, or 30.0 m. The 5000 between them must not matter.
        for (double z : {-2000.0, 28000.0, 5000.0})
            tower.Node.Add(true)->pos.Set(0, 0, z);
        // The height is taken when the defaults are set and is not followed afterwards, so each
        // change of the nodes or of the current tower needs another reset before the check.
        p.ResetDisplayFilter();
        EXPECT_DOUBLE_EQ(p.rotateTowerHeight, 30.0);
        // Done before the tower leaves its scope, so the global pointer does not outlive the
        // object. It also sets up the case without a tower.
        CTower::SetCurTower(nullptr);
        p.ResetDisplayFilter();
        EXPECT_DOUBLE_EQ(p.rotateTowerHeight, 0.0); // no tower
    }
    CTower::SetCurTower(previous);
}

TEST(SettingsArchiveTest, DefaultArchiveBytesFollowTheLayout)
{
    CSysPara p;
    p.ResetDisplayFilter();
    std::string path = PathIn("vek.cfg");
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);
    // Comparing the whole file with bytes built independently of the writer catches a wrong width,
    // order or prefix that a write followed by a read would hide.
    EXPECT_EQ(ReadBytes(path), ArchiveValues().Build(5).Data());
}

TEST(SettingsArchiveTest, WrittenValuesAreTruncatedAndCheckedByTheLayout)
{
    CSysPara p;
    p.ResetDisplayFilter();
    p.layerFilter1[2] = "角钢";            // code page 936 bytes BD C7 B8 D6
    p.layerFilter3[5] = std::string(300, 'Q');  // a length in the three-byte prefix
    p.layerFilter2[0] = std::string(254, 'A');  // the longest one-byte prefix
    p.layerFilter2[1] = std::string(255, 'B');  // the shortest three-byte prefix
    p.layerFilter2[2] = std::string(0xFFFE, 'C');  // the shortest seven-byte prefix
    p.showLineNode[1] = 0x12345678;           // only the low 16 bits are stored
    p.dispLineInSolid = 1;
    // The fraction is cut off, not rounded: 60 is stored, not 61.
    p.footNailHoleRange = 60.7;
    p.partNoRule[2] = {1, 7, 5};              // type 7 is stored as 0
    // The enabled flag 0x10002 keeps its low 16 bits and is stored as 2. Type 3 is the highest one
    // the defaults use and stays, and the order -1 keeps its sign in its 32-bit row.
    p.partNoRule[3] = {0x10002, 3, -1};
    p.rotateTowerHeight = 51.25;
    p.promptSingleLsDesign = 1;
    p.partColor[13] = -2;
    std::string path = PathIn("custom.cfg");
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);

    ArchiveValues a;
    a.filter1[2] = "\xBD\xC7\xB8\xD6";
    a.filter3[5] = std::string(300, 'Q');
    a.filter2[0] = std::string(254, 'A');
    a.filter2[1] = std::string(255, 'B');
    a.filter2[2] = std::string(0xFFFE, 'C');
    a.showNode[1] = 0x5678;
    a.lineInSolid = 1;
    a.holeRange = 60;
    a.ruleOrder[2] = 5;
    a.ruleType[2] = 0;
    a.ruleOrder[3] = -1;
    a.ruleEnabled[3] = 2;
    a.height = 51.25;
    a.promptSingleLs = 1;
    a.colors[13] = -2;
    EXPECT_EQ(ReadBytes(path), a.Build(5).Data());

    // Read back: the show-nodes flag is 0x5678, the range 60.0, the rule type 0.
    CSysPara q = Marked();
    ASSERT_EQ(q.ReadCfgFile(path.c_str()), 1);
    EXPECT_EQ(q.layerFilter1[2], "角钢");
    EXPECT_EQ(q.layerFilter3[5], CString(std::string(300, 'Q')));
    EXPECT_EQ(q.layerFilter2[2], CString(std::string(0xFFFE, 'C')));
    // The reader replaces the whole flag, so the upper half is 0 and nothing of 0x1234 or of the
    // marker remains.
    EXPECT_EQ(q.showLineNode[1], 0x5678);
    EXPECT_EQ(q.footNailHoleRange, 60.0);
    EXPECT_EQ(q.partNoRule[2].type, 0);
    EXPECT_EQ(q.partNoRule[2].order, 5);
    EXPECT_EQ(q.partNoRule[3].enabled, 2);
    EXPECT_EQ(q.partNoRule[3].order, -1);
    EXPECT_EQ(q.rotateTowerHeight, 51.25);
    EXPECT_EQ(q.partColor[13], -2);
    ExpectNotStoredMembersUntouched(q);
}

TEST(SettingsArchiveTest, DefaultsRoundTripWithSixteenBitShowNodeFlags)
{
    CSysPara p;
    p.ResetDisplayFilter();
    std::string path = PathIn("vek.cfg");
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);
    CSysPara q = Marked();
    ASSERT_EQ(q.ReadCfgFile(path.c_str()), 1);
    for (int v = 0; v < 6; ++v) {
        // Defaults do not come back identical: 0x01010101 was written, and its low half is what a
        // read returns.
        EXPECT_EQ(q.showLineNode[v], 0x0101);
        EXPECT_EQ(q.layerFilter3[v], kFilter3[v]);
    }
    EXPECT_EQ(q.autoSaveInterval, 120000);
    // The defaults do not set this member, so the 0 is the initial value of a fresh record,
    // carried through the file over the marker 77.
    EXPECT_EQ(q.dispLineInSolid, 0);
    EXPECT_EQ(q.minPlankEdgeAngle, 80);
    EXPECT_EQ(q.footNailHoleRange, 60.0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(q.partColor[i], kDefaultColors[i]);
    ExpectNotStoredMembersUntouched(q);
}

// Older versions lack rows; their members keep the values they had before the read.
TEST(SettingsArchiveTest, OlderVersionsReadOnlyTheirRows)
{
    for (int minor = 0; minor <= 5; ++minor) {
        ArchiveValues a;
        a.version = "1.0" + std::to_string(minor);
        a.autoSave = 60000;
        a.lineInSolid = 1;
        // This gap lies behind the optional rows for the interval and the line switch. A reader
        // that took or skipped one of them for the wrong version would be out of step here and
        // miss the 500.
        a.gaps[4] = 500;
        a.holeRange = 90;
        a.minAngle = 70;
        a.ruleOrder[0] = 3;
        a.ruleType[0] = 2;
        a.promptSingleLs = 1;
        a.colors[14] = 0x123456;
        a.reserved = 99;
        std::string path = PathIn("old.cfg");
        WriteBytes(path, a.Build(minor).Data());

        CSysPara p = Marked();
        ASSERT_EQ(p.ReadCfgFile(path.c_str()), 1) << a.version;
        SCOPED_TRACE(a.version);
        EXPECT_EQ(p.layerFilter2[4], "PZXBH");
        EXPECT_EQ(p.showLineNode[0], 0x0101);
        // For "1.02", for example, the line switch and the rules are read, while the interval, the
        // smallest angle and the hole range keep 77, 77 and 77.5.
        EXPECT_EQ(p.autoSaveInterval, minor >= 3 ? 60000 : 77);
        EXPECT_EQ(p.dispLineInSolid, minor >= 2 ? 1 : 77);
        EXPECT_EQ(p.footNailSpace, 500);
        EXPECT_EQ(p.footNailHoleRange, minor >= 5 ? 90.0 : 77.5);
        EXPECT_EQ(p.minPlankEdgeAngle, minor >= 4 ? 70 : 77);
        EXPECT_EQ(p.partNoRule[0].order, minor >= 1 ? 3 : 77);
        EXPECT_EQ(p.partNoRule[0].type, minor >= 1 ? 2 : 77);
        EXPECT_EQ(p.partNoRule[1].enabled, minor >= 1 ? 1 : 77);
        EXPECT_EQ(p.promptSingleLsDesign, 1);
        // The last colour ends the archive, so it is right only if the rows before it were read in
        // their proper widths.
        EXPECT_EQ(p.partColor[14], 0x123456);
        EXPECT_EQ(p.dispSolidJg, 1);
        ExpectNotStoredMembersUntouched(p);
    }
}

TEST(SettingsArchiveTest, MissingFileOrEmptyPathChangesNothing)
{
    CSysPara p = Marked();
    CString reason;
    EXPECT_EQ(p.ReadCfgFile(PathIn("absent.cfg").c_str(), &reason), 0);
    EXPECT_FALSE(reason.IsEmpty());
    // The reason argument is optional, and an empty or null path is refused like a missing file.
    EXPECT_EQ(p.ReadCfgFile(""), 0);
    EXPECT_EQ(p.ReadCfgFile(nullptr), 0);
    EXPECT_EQ(p.huoQuGap, 77);
    EXPECT_EQ(p.layerFilter1[0], "m1");

    EXPECT_EQ(p.WriteCfgFile(""), 0);
    // Writing does not create a missing folder; it fails and gives a reason.
    EXPECT_EQ(p.WriteCfgFile((vektest::Home() / "no-such-folder" / "vek.cfg").string().c_str(), &reason), 0);
    EXPECT_FALSE(reason.IsEmpty());
}

// Settings the archive holds already leave its file alone (the same file, not a new one renamed
// over it); changed settings are written.
TEST(SettingsArchiveTest, SettingsHeldAlreadyAreNotWrittenAgain)
{
    // The inode number tells whether a path still names the same file. A failed stat gives 0,
    // which the ASSERT_NE below rules out for the first write.
    auto fileId = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const std::string path = PathIn("held.cfg");
    CSysPara p = Marked();
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);
    const ino_t first = fileId(path);
    ASSERT_NE(first, ino_t(0));
    // The marked record holds values the archive cannot keep, such as 77.5 in a whole-number row.
    // The second write must still find nothing new, so what counts is the stored form of the
    // settings, not their exact values in memory.
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);
    EXPECT_EQ(fileId(path), first);
    p.huoQuGap = 78;
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);
    EXPECT_NE(fileId(path), first);
    CSysPara read;
    ASSERT_EQ(read.ReadCfgFile(path.c_str()), 1);
    EXPECT_EQ(read.huoQuGap, 78);
}

// Every cut of the archive, and damaged strings, fail cleanly and leave the record unchanged.
TEST(SettingsArchiveTest, TruncatedOrDamagedArchivesNeverCrashAndChangeNothing)
{
    Bytes full = ArchiveValues().Build(5);
    std::string path = PathIn("cut.cfg");
    // Covers each length from the empty file to one byte short of the full archive; the full
    // length is left out because it would be read successfully.
    for (size_t n = 0; n < full.Size(); ++n) {
        WriteBytes(path, full.Data(), n);
        CSysPara p;
        p.ResetDisplayFilter();
        // These two values differ from the archive's 0 and "STL". A reader that filled the record
        // row by row would change them before it reached the cut, so the record may be touched
        // only once the whole archive has been read.
        p.dispLineInSolid = 1;
        p.layerFilter1[0] = "X";
        CString reason;
        ASSERT_EQ(p.ReadCfgFile(path.c_str(), &reason), 0) << n;
        EXPECT_FALSE(reason.IsEmpty()) << n;
        EXPECT_EQ(p.layerFilter1[0], "X") << n;
        EXPECT_EQ(p.dispLineInSolid, 1) << n;
        EXPECT_EQ(p.autoSaveInterval, 120000) << n;
        EXPECT_EQ(p.partColor[14], kDefaultColors[14]) << n;
    }

    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages;
    damages.push_back({"string longer than the file", Bytes().Str("1.05").U8(200).U8('S').Data()});
    // The prefix announces almost 4 GiB while a single byte follows. The read has to end with 0
    // here as well.
    damages.push_back({"32-bit length far beyond the file",
                       Bytes().Str("1.05").U8(0xFF).U16(0xFFFF).U32(0xFFFFFFF0u).U8('S').Data()});
    // The damage sits in the fourth view, behind three views that read well. Their texts must not
    // reach the record either, which the check of the first filter shows.
    ArchiveValues badText;
    badText.filter2[3] = "\x81\x20\xFF";  // a lead byte without its trail byte
    damages.push_back({"bytes that are no code page 936 text", badText.Build(5).Data()});
    for (const Damage& d : damages) {
        WriteBytes(path, d.bytes);
        CSysPara p = Marked();
        EXPECT_EQ(p.ReadCfgFile(path.c_str()), 0) << d.what;
        EXPECT_EQ(p.layerFilter1[0], "m1") << d.what;
        EXPECT_EQ(p.autoSaveInterval, 77) << d.what;
    }
}

// A wide text (the 0xFFFE mark) may hold characters code page 936 has no form for; a record that
// took one could never be written again. Such an archive is refused, with the reader's text
// message, and the record and its file stay writable.
TEST(SettingsArchiveTest, WideTextWithoutCodePage936FormIsRefused)
{
    const std::string fuzzed = std::string(VEK_TEST_DATA_DIR) + "/cfg-unwritable-text.cfg";
    CSysPara p = Marked();
    CString reason;
    EXPECT_EQ(p.ReadCfgFile(fuzzed.c_str(), &reason), 0);
    // Find() gives -1 when the text does not occur, so any other result means that the message
    // contains it.
    EXPECT_NE(reason.Find("文件中的文字编码有误"), -1) << reason.Str();
    EXPECT_EQ(p.layerFilter1[0], "m1");
    EXPECT_EQ(p.WriteCfgFile(PathIn("vek.cfg").c_str()), 1);

    // The same with a wide filter text built here: U+0080, then one that code page 936 holds.
    struct Case {
        const char* what;
        uint16_t unit;
        int accepted;
    };
    for (const Case& c : {Case {"U+0080", 0x0080, 0}, Case {"U+89D2 (角)", 0x89D2, 1}}) {
        ArchiveValues values;
        // After the mark comes a length in characters, then the 16-bit units, low byte first.
        // U+89D2 is stored as FF FE FF 01 D2 89.
        values.rawFilter1 = Bytes().U8(0xFF).U16(0xFFFE).U8(1).U16(c.unit).Data();
        WriteBytes(PathIn("wide.cfg"), values.Build(5).Data());
        CSysPara q = Marked();
        EXPECT_EQ(q.ReadCfgFile(PathIn("wide.cfg").c_str()), c.accepted) << c.what;
        if (c.accepted)
            EXPECT_EQ(q.layerFilter1[0], "角") << c.what;
        else
            EXPECT_EQ(q.layerFilter1[0], "m1") << c.what;
        // Writing must succeed in both cases: after a refusal the record still holds its markers,
        // and an accepted text has a code page 936 form.
        EXPECT_EQ(q.WriteCfgFile(PathIn("back.cfg").c_str()), 1) << c.what;
    }
}

TEST(SettingsArchiveTest, FailedWriteKeepsTheOldFile)
{
    CSysPara p;
    p.ResetDisplayFilter();
    std::string path = PathIn("vek.cfg");
    ASSERT_EQ(p.WriteCfgFile(path.c_str()), 1);
    std::vector<uint8_t> before = ReadBytes(path);
    // A filter character without a code page 936 form cannot be stored: nothing is written.
    p.layerFilter1[0] = "\xF0\x9F\x98\x80";
    CString reason;
    EXPECT_EQ(p.WriteCfgFile(path.c_str(), &reason), 0);
    EXPECT_FALSE(reason.IsEmpty());
    // The old bytes survive only if the text conversion has succeeded before the existing file is
    // replaced.
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(SettingsArchiveTest, TheGlobalRecordIsTheOneTheProgramUses)
{
    sys.ResetDisplayFilter();
    std::string path = PathIn(kCfgFileName);
    ASSERT_EQ(sys.WriteCfgFile(path.c_str()), 1);
    // Set to a value other than the stored 10, so that the check after the read shows that the
    // file was applied to the global record.
    sys.jgGap = 3;
    ASSERT_EQ(sys.ReadCfgFile(path.c_str()), 1);
    EXPECT_EQ(sys.jgGap, 10);
}

} // namespace
