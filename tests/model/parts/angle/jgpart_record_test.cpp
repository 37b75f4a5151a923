// The angle's model-file record: the current layout byte for byte, and every older layout read back.
#include "records_bytes.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/angle/jgpart_record.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using recordtest::Bytes;
using recordtest::VersionText;

// A bare aggregate, so the stored defaults below can be written as brace lists and copied or reset
// as a whole. Get turns the three coordinates into the f3dPoint that the angle's own fields use.
struct P3 {
    double x, y, z;
    f3dPoint Get() const { return f3dPoint(x, y, z); }
};

// Hands back the byte builder, so points can be nested and chained with the scalar writers:
// Put(Put(b, p), q).I16(n) appends p, then q, then n.
Bytes& Put(Bytes& b, const P3& p)
{
    return b.Point(p.x, p.y, p.z);
}

// Holds one end's position record in its current and older forms side by side; PutPos picks the
// form by version. The first six members have no default and are given by position: { 1, 5, 1, 1,
// 1, 0 } means ridge 1, base 5, toRidge 1 in the current form and a 1, b 1, c 0 in the old one.
// The other members come with values that mostly differ from what a fresh record holds, so a field
// the reader drops shows up.
struct PosStored {
    int32_t ridge, base, toRidge; // the current form
    int32_t a, b, c; // the old words of files before 2.70.00.00
    int16_t onDatumPoint = 1;
    uint32_t datumPoint = 0x600;
    int32_t plainOffset = 1;
    double normOffset = 2.5, offXDist = 4.5, offYDist = 5.5;
    int32_t offXStyle = 4, offYStyle = 3;
    uint32_t datumJg = 0x601, lineStartJg = 0x602, lineEndJg = 0x604, bendDatumJg = 0x603;
    int32_t lineStartEnd = 1, lineEndEnd = 0;
    P3 specBase { 10, 20, 30 };
    P3 flatNorm { 1, 0, 0 };
    P3 oldFlatNorm { 0, 1, 0 }; // where files from 1.50.00.01 up to 2.21.00.00 kept the normal
    double bendGap = 3.5, offsetGauge = 6.5;
    int16_t flatBase = 1;
    double lineOffsets[4] = { 11, 12, 13, 14 };
};

// Word 0 is the diameter, 1 the count, 2 the rows, 3 the single extra word and 4 to 7 the extra
// array, as Fill assigns them. Points 0 and 1 are the ends of the first bolt line, 2 and 3 those
// of the second. All values differ, so swapped fields are noticed.
struct LinkStored {
    int32_t words[8] = { 24, 3, 2, 9, 10, 11, 12, 13 };
    P3 points[4] = { { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 }, { 4, 4, 4 } };
};

// The values every layout below stores, each in the form its layout has.
struct Stored {
    // 65 is 64 + 1, while the older index 3 turns into 1 << 3 = 8. The two results differ on
    // purpose in the checks, which shows which of the two forms was read.
    uint16_t classFlags = 65;
    int16_t classIndex = 3; // files before 1.00.00.07: the bit 8
    uint32_t perm = 0x4, startPerm = 0x8, endPerm = 0x10, cfg = 0x6;
    int16_t statMatCoef = 3;
    int32_t statMatNo = 44;
    // These handles, and the bolt's 0x200 further down, must match the ones Fixture gives its
    // objects; otherwise the reader could not turn them into the pointers the tests compare.
    uint32_t startNode = 0x100, endNode = 0x101;
    P3 normX { 0, -1, 0 }, normY { -1, 0, 0 };
    int16_t isVirtual = 1;
    double nominal = 63.5;
    int32_t openWing = 1, bendDatumWing = 2, bendEnd = 1;
    int16_t startBent = 1, endBent = 0;
    // The record has two places for the pre-bend points. They differ here so that a reading test
    // can tell which one wins: the expected points are those of preBend2. A byte comparison with
    // the writer needs them equal, which CurrentForm sees to.
    P3 preBend1[2] = { { 1, 2, 3 }, { 1, 2, 4 } };
    P3 preBend2[2] = { { 4, 5, 6 }, { 7, 8, 9 } };
    std::vector<uint32_t> planks = { 0x300, 0x301 };
    int16_t useOwnGauge = 1;
    int32_t gx[4] = { 30, 31, 32, 33 }, gy[4] = { 40, 41, 42, 43 };
    uint32_t handle = 0x2345;
    double wide = 80, thick = 7;
    char material = 'H';
    int16_t rodAttrInt = -2;
    char rodAttrChar = 'Q';
    double rodAttrA = 1.5, rodAttrB = 2.5;
    int16_t flatPos = 1, flatWing = 1;
    double flatLength = 55.5;
    uint32_t groupJg = 0x400;
    int32_t segNo = 12;
    std::string partNo = "101A", layer = "SZQ";
    double cutWing[6] = { 1, 2, 3, 4, 5, 6 };
    int32_t cutSide[2] = { 1, 2 };
    double cutAngle[8] = { 11, 12, 13, 14, 15, 16, 17, 18 };
    int16_t rootProcess = 3;
    uint32_t mirY = 0x501, mirX = 0x502, mirZ = 0x503, fatherJg = 0x504, son[2] = { 0x505, 0x506 };
    P3 start { 0, 0, 0 }, end { 0, 0, 1000 };
    double oddment[2] = { -15.5, 20.25 };
    int32_t oldOddment[2] = { -15, 20 };
    LinkStored link[2];
    uint16_t lsHdr[3] = { 5, 6, 7 };
    uint16_t rayNo = 3;
    int32_t attr2 = 9;
    uint32_t bolt = 0x200;
    int32_t syncMark = 1;
    int16_t showHoles = 1;
    int16_t byOther[2] = { 1, 0 }, specified[2] = { 0, 1 };
    P3 nearNorm[2] = { { 0, 1, 0 }, { 1, 0, 0 } };
    uint32_t refJg[2] = { 0x507, 0x508 };
    // The current and old codes are chosen to give different results. The start reads back as base
    // style 5 from the current words, but as 8 from the old words 1, 1, 0; the end gives 11 or 14.
    PosStored pos[2] = { { 1, 5, 1, 1, 1, 0 }, { 0, 11, 0, 2, 2, 0 } };
    int16_t locked[2] = { 0, 1 };
    double bendRadius = 150;
    uint32_t bentJg = 0x700;
    std::string notes = "备注文字";
};

void PutPos(Bytes& b, int32_t v, const PosStored& p)
{
    if (v >= 2700000)
        b.I32(p.ridge).I32(p.base).I32(p.toRidge);
    else {
        // The middle word came only with 1.00.00.02. Before that two words are stored, and the
        // reading test expects the conversion to work as if b were 0.
        b.I32(p.a);
        if (v >= 1000002)
            b.I32(p.b);
        b.I32(p.c);
    }
    if (v >= 2710001)
        b.I16(p.onDatumPoint).U32(p.datumPoint);
    if (v >= 1000009)
        b.I32(p.plainOffset);
    if (v >= 2210001)
        b.F64(p.normOffset).F64(p.offXDist).I32(p.offXStyle).F64(p.offYDist).I32(p.offYStyle);
    if (v >= 1500006)
        b.U32(p.datumJg);
    if (v >= 1000001)
        b.U32(p.lineStartJg).U32(p.lineEndJg);
    // The older form is narrower as well as inverted: two 16-bit words instead of two 32-bit ones.
    // With the defaults, lineStartEnd 1 is written as 0 and lineEndEnd 0 as 5, and both forms must
    // read back as 1 and 0.
    if (v >= 1600003)
        b.I32(p.lineStartEnd).I32(p.lineEndEnd);
    else if (v >= 1000001)
        b.I16(p.lineStartEnd ? 0 : 5).I16(p.lineEndEnd ? 0 : 5); // 0 meant the end
    if (v >= 1000002)
        Put(b.U32(p.bendDatumJg), p.specBase);
    if (v >= 1000025)
        Put(b, p.flatNorm);
    if (v >= 1000002)
        b.F64(p.bendGap).F64(p.offsetGauge);
    if (v >= 2210001)
        b.I16(p.flatBase);
    else if (v >= 1500001)
        Put(b.I16(77).I16(p.flatBase), p.oldFlatNorm);
    if (v >= 2500602)
        for (double d : p.lineOffsets)
            b.F64(d);
}

// Builds a whole angle record for version v independently of the product's writer, so it serves
// both as input for the reader and as the expected output of the writer. Each branch number is the
// first version that has the field or the new form. A change of layout needs a branch here, its
// number in the version list of ReadsEveryOlderLayout and, if it lies before the plate list, a new
// offset in DamagedPlateCountIsRefused.
Bytes JgBytes(int32_t v, const Stored& s)
{
    Bytes b;
    if (v >= 1000007)
        b.U16(s.classFlags);
    else
        b.I16(s.classIndex);
    if (v >= 2520200)
        b.U32(s.perm).U32(s.startPerm).U32(s.endPerm);
    if (v >= 1400010)
        b.U32(s.cfg);
    if (v >= 1400011)
        b.I16(s.statMatCoef);
    if (v >= 2000000)
        b.I32(s.statMatNo);
    b.U32(s.startNode).U32(s.endNode);
    Put(Put(b, s.normX), s.normY).I16(s.isVirtual);
    if (v >= 1000024)
        b.F64(s.nominal);
    if (v >= 1400003)
        b.I32(s.openWing).I32(s.bendDatumWing).I32(s.bendEnd).I16(s.startBent).I16(s.endBent);
    // First of the two copies of the pre-bend points. The second follows the end positions further
    // down, under the same version number.
    if (v >= 2520201)
        Put(Put(b, s.preBend1[0]), s.preBend1[1]);
    // A 32-bit count comes first, followed by that many handles. With an empty list the count 0 is
    // still written, which DamagedPlateCountIsRefused relies on to find and overwrite it.
    if (v >= 2600000) {
        b.I32(int32_t(s.planks.size()));
        for (uint32_t h : s.planks)
            b.U32(h);
    }
    if (v >= 1000012) {
        b.I16(s.useOwnGauge);
        for (int32_t g : s.gx)
            b.I32(g);
        for (int32_t g : s.gy)
            b.I32(g);
    }
    b.U32(s.handle).F64(s.wide).F64(s.thick).U8(uint8_t(s.material));
    if (v >= 1400004)
        b.I16(s.rodAttrInt)
            .U8(uint8_t(s.rodAttrChar))
            .F64(s.rodAttrA)
            .F64(s.rodAttrB)
            .I16(s.flatPos)
            .I16(s.flatWing)
            .F64(s.flatLength);
    // The part number takes a field of 16 bytes and the layer one of 4. Their length in the file
    // is fixed, so whatever follows keeps its offset however long the text is.
    b.U32(s.groupJg).I32(s.segNo).Text(s.partNo, 16).Fixed(s.layer, 4);
    for (double d : s.cutWing)
        b.F64(d);
    b.I32(s.cutSide[0]).I32(s.cutSide[1]);
    for (double d : s.cutAngle)
        b.F64(d);
    b.I16(s.rootProcess).U32(s.mirY).U32(s.mirX).U32(s.mirZ).U32(s.fatherJg);
    if (v >= 1000011)
        b.U32(s.son[0]).U32(s.son[1]);
    Put(Put(b, s.start), s.end);
    if (v >= 2520201)
        Put(Put(b, s.preBend2[0]), s.preBend2[1]);
    if (v >= 1600002)
        b.F64(s.oddment[0]).F64(s.oddment[1]);
    else
        b.I32(s.oldOddment[0]).I32(s.oldOddment[1]);
    for (const LinkStored& l : s.link) {
        for (int32_t w : l.words)
            b.I32(w);
        // The last point, the end of the second bolt line, came with 1.00.00.23. Earlier records
        // hold three points for each connection, and the reader leaves the fourth as it was.
        for (int i = 0; i < (v >= 1000023 ? 4 : 3); ++i)
            Put(b, l.points[i]);
    }
    if (v >= 1000003) { // the bolt reference list
        b.U16(s.lsHdr[0]).U16(s.lsHdr[1]).U16(s.lsHdr[2]).U16(1).U16(s.rayNo);
        if (v >= 2710001)
            b.I32(s.attr2);
        b.U32(s.bolt);
    }
    b.I32(s.syncMark).I16(s.showHoles);
    for (int i = 0; i < 2; ++i)
        Put(b.I16(s.byOther[i]).I16(s.specified[i]), s.nearNorm[i]).U32(s.refJg[i]);
    // The lock word sits directly after the position record of its own end, so the two ends
    // alternate: start position, start lock, end position, end lock.
    for (int i = 0; i < 2; ++i) {
        PutPos(b, v, s.pos[i]);
        if (v >= 1000005)
            b.I16(s.locked[i]);
    }
    if (v >= 1000010)
        b.F64(s.bendRadius).U32(s.bentJg);
    if (v >= 1400004)
        b.Text(s.notes, 50);
    return b;
}

using recordtest::SetVersion;

// A tower with the two end nodes and the bolt the stored record names.
struct Fixture {
    // Each test builds its own tower, so handles and objects do not carry over from one case to
    // the next. Handles are set through the lists, because the reader has to find the nodes and
    // the bolt by them.
    CTower tower;
    CNode* startNode;
    CNode* endNode;
    CLsPart* bolt;
    Fixture()
    {
        CTower::SetCurTower(&tower);
        startNode = tower.Node.Add(true);
        tower.Node.SetHandle(startNode, 0x100);
        startNode->pos.Set(30, 40, 100); // off the ridge line: its foot there is (0, 0, 100)
        endNode = tower.Node.Add(true);
        tower.Node.SetHandle(endNode, 0x101);
        // This node lies on the ridge end, and endBent is 0 in the stored values, so the older
        // layouts leave the end's pre-bend point at zero.
        endNode->pos.Set(0, 0, 1000);
        bolt = tower.Ls.Add(true);
        tower.Ls.SetHandle(bolt, 0x200);
    }
    // The record carries no version of its own: the layout is taken from the tower's file version,
    // which must therefore be set before Serialize. Checking for the end of the archive shows that
    // the reader used exactly as many bytes as JgBytes wrote, which catches a field that is
    // skipped or read twice even when no value check covers it.
    CJgPart* Read(int32_t v, const Bytes& bytes)
    {
        SetVersion(tower, v);
        CJgPart* jg = tower.Jg.Add(true);
        CArchive ar(std::span<const uint8_t>(bytes.data));
        jg->Serialize(ar);
        EXPECT_TRUE(ar.IsAtEnd());
        return jg;
    }
};

std::vector<uint32_t> Planks(const CJgPart& jg)
{
    std::vector<uint32_t> out;
    if (jg.attachPlankList)
        for (uint32_t h : *jg.attachPlankList)
            out.push_back(h);
    return out;
}

// Fills an angle with the stored values of the current layout (lower-case layer, a negative
// segment number: the writer normalises both).
void Fill(CJgPart& jg, const Stored& s, Fixture& f)
{
    jg.classFlags = s.classFlags;
    jg.permission = s.perm;
    jg.startPermission = s.startPerm;
    jg.endPermission = s.endPerm;
    jg.cfgWord = s.cfg;
    jg.statMatCoef = s.statMatCoef;
    jg.statMatNo = s.statMatNo;
    jg.startNode = f.startNode;
    jg.endNode = f.endNode;
    jg.normX = s.normX.Get();
    jg.normY = s.normY.Get();
    jg.isVirtual = s.isVirtual;
    jg.nominalSize = s.nominal;
    jg.openWing = s.openWing;
    jg.bendDatumWing = s.bendDatumWing;
    jg.bendEnd = s.bendEnd;
    jg.startBent = s.startBent;
    jg.endBent = s.endBent;
    // The non-const access makes the pre-bend record on the angle. The angle has one pair of
    // points only, so the values come from preBend2 and the expected bytes need CurrentForm, where
    // both copies are equal.
    jg.PreBendStart() = s.preBend2[0].Get();
    jg.PreBendEnd() = s.preBend2[1].Get();
    for (uint32_t h : s.planks)
        jg.MakeAttachPlankList().Append(h);
    jg.useOwnGauge = s.useOwnGauge;
    std::memcpy(jg.gaugeX, s.gx, sizeof s.gx);
    std::memcpy(jg.gaugeY, s.gy, sizeof s.gy);
    jg.wingWide = s.wide;
    jg.wingThick = s.thick;
    jg.material = s.material;
    jg.rodAttrInt = s.rodAttrInt;
    jg.rodAttrChar = s.rodAttrChar;
    jg.rodAttrA = s.rodAttrA;
    jg.rodAttrB = s.rodAttrB;
    jg.flatPos = s.flatPos;
    jg.flatWing = s.flatWing;
    jg.flatLength = s.flatLength;
    jg.groupJgHandle = s.groupJg;
    jg.segNo = s.segNo;
    std::strcpy(jg.partNo, s.partNo.c_str());
    // Given in lower case while the stored form is SZQ, so equal bytes show that the writer turns
    // it into capitals.
    jg.SetLayer("szq");
    for (int i = 0; i < 2; ++i) {
        // The six stored numbers are two groups of three, one for each leg: entry 1 takes numbers
        // 3 to 5, that is { 4, 5, 6 }, and its H is the last of them, 6.
        jg.cutWing[i] = { s.cutWing[3 * i], s.cutWing[3 * i + 1], s.cutWing[3 * i + 2] };
        jg.cutWingSide[i] = s.cutSide[i];
    }
    std::memcpy(jg.cutAngle, s.cutAngle, sizeof s.cutAngle);
    jg.rootProcess = s.rootProcess;
    jg.mirYHandle = s.mirY;
    jg.mirXHandle = s.mirX;
    jg.mirZHandle = s.mirZ;
    jg.fatherJgHandle = s.fatherJg;
    jg.sonJgHandle[0] = s.son[0];
    jg.sonJgHandle[1] = s.son[1];
    // Set to other than zero so that the round trip can show them coming back as 0 instead of
    // keeping an old value.
    jg.sonJgHandle[2] = 0x777; // slots 3 and 4 are not stored
    jg.sonJgHandle[3] = 0x778;
    jg.startPos = s.start.Get();
    jg.endPos = s.end.Get();
    jg.startOddment = s.oddment[0];
    jg.endOddment = s.oddment[1];
    // The order start, end must be that of Stored::link, and likewise X, Y for the normals and
    // start, end for the positions below, because the stored arrays are indexed by it.
    CJgEndLinkPara* links[2] = { &jg.startLink, &jg.endLink };
    for (int i = 0; i < 2; ++i) {
        const LinkStored& l = s.link[i];
        links[i]->lsDiameter = l.words[0];
        links[i]->lsCount = l.words[1];
        links[i]->lsRows = l.words[2];
        links[i]->extraWord0 = l.words[3];
        // 16 bytes are the four 32-bit words 4 to 7, so extraWords becomes 10, 11, 12, 13; word 3
        // has gone to extraWord0 already.
        std::memcpy(links[i]->extraWords, l.words + 4, 16);
        links[i]->LsLine1().startPt = l.points[0].Get();
        links[i]->LsLine1().endPt = l.points[1].Get();
        links[i]->LsLine2().startPt = l.points[2].Get();
        links[i]->LsLine2().endPt = l.points[3].Get();
    }
    jg.lsRefList->hdr0 = s.lsHdr[0];
    jg.lsRefList->hdr1 = s.lsHdr[1];
    jg.lsRefList->hdr2 = s.lsHdr[2];
    CLsRef* ref = jg.lsRefList->AppendNode();
    ref->pLs = f.bolt;
    ref->rayNo = s.rayNo;
    ref->attr2 = s.attr2;
    jg.syncMark = s.syncMark;
    jg.showHoles = s.showHoles;
    CJgNormPara* norms[2] = { &jg.EditNormXDesign(), &jg.EditNormYDesign() };
    for (int i = 0; i < 2; ++i) {
        norms[i]->byOtherWing = s.byOther[i];
        norms[i]->specified = s.specified[i];
        norms[i]->nearNorm = s.nearNorm[i].Get();
        norms[i]->refJgHandle = s.refJg[i];
    }
    CJgPosPara* paras[2] = { &jg.EditStartPosPara(), &jg.EditEndPosPara() };
    for (int i = 0; i < 2; ++i) {
        const PosStored& p = s.pos[i];
        CJgPosPara& q = *paras[i];
        q.ridgeStyle = p.ridge;
        q.basePosStyle = p.base;
        q.baseToRidgeStyle = p.toRidge;
        q.bendWorkWing = 2; // not stored
        q.baseOnDatumPoint = p.onDatumPoint;
        q.datumPointHandle = p.datumPoint;
        q.plainOffset = p.plainOffset;
        q.baseNormOffset = p.normOffset;
        q.offsetXDist = p.offXDist;
        q.offsetXStyle = p.offXStyle;
        q.offsetYDist = p.offYDist;
        q.offsetYStyle = p.offYStyle;
        q.datumJgHandle = p.datumJg;
        q.lineStartJgHandle = p.lineStartJg;
        q.lineEndJgHandle = p.lineEndJg;
        q.lineStartJgEnd = p.lineStartEnd;
        q.lineEndJgEnd = p.lineEndEnd;
        q.bendDatumJgHandle = p.bendDatumJg;
        q.specBasePos = p.specBase.Get();
        q.flatPlaneNorm = p.flatNorm.Get();
        q.bendGap = p.bendGap;
        q.offsetGauge = p.offsetGauge;
        q.flatPlaneBase = p.flatBase;
        q.lineStartOffsetX = p.lineOffsets[0];
        q.lineStartOffsetY = p.lineOffsets[1];
        q.lineEndOffsetX = p.lineOffsets[2];
        q.lineEndOffsetY = p.lineOffsets[3];
    }
    jg.startLocked = s.locked[0];
    jg.endLocked = s.locked[1];
    jg.bendRadius = s.bendRadius;
    jg.bentJgHandle = s.bentJg;
    jg.SetNotes(s.notes.c_str());
}

// The stored values as the writer can produce them. Any test that compares written bytes starts
// from this form, whereas the reading test for older layouts uses a plain Stored to keep the two
// pre-bend copies apart.
Stored CurrentForm()
{
    Stored s;
    s.preBend1[0] = s.preBend2[0]; // the writer stores the same points twice
    s.preBend1[1] = s.preBend2[1];
    return s;
}

// The tower is set to the oldest layout while the expected bytes are those of the newest, so a
// writer that followed the file's version would fail. The segment number shows a side effect of
// writing: -4 goes out as 0 and is 0 on the angle afterwards too.
TEST(JgRecord, WritesTheCurrentLayout)
{
    Fixture f;
    SetVersion(f.tower, 1000000); // the file version does not matter for writing
    Stored s = CurrentForm();
    CJgPart* jg = f.tower.Jg.Add(true);
    Fill(*jg, s, f);
    f.tower.Jg.SetHandle(jg, s.handle);
    jg->segNo = -4;
    CArchive ar(CArchive::store);
    jg->Serialize(ar);
    Stored expect = s;
    expect.segNo = 0;
    EXPECT_EQ(ar.Bytes(), JgBytes(2710106, expect).data);
    EXPECT_EQ(jg->segNo, 0);
    EXPECT_STREQ(jg->layer, "SZQ");
}

TEST(JgRecord, WritesAnAngleWithoutNodes)
{
    Fixture f;
    Stored s = CurrentForm();
    CJgPart* jg = f.tower.Jg.Add(true);
    Fill(*jg, s, f);
    // Writing needs only the value in the field. Nothing looks the angle up by handle here, so the
    // tower's index is not brought up to date.
    jg->handle = s.handle;
    jg->startNode = nullptr;
    jg->endNode = nullptr;
    CArchive ar(CArchive::store);
    jg->Serialize(ar);
    Stored expect = s;
    expect.startNode = expect.endNode = 0;
    // An end without its node is read back locked, so it is written locked: the model read is
    // the model written. Written with its lock word 0, it came back with 1.
    expect.locked[0] = expect.locked[1] = 1;
    EXPECT_EQ(ar.Bytes(), JgBytes(2710106, expect).data);
    EXPECT_EQ(jg->startLocked, s.locked[0]); // the angle itself is left as it is
}

// Comparing the bytes of the second writing with those of the first covers the stored fields in
// one go. The separate checks above it deal with what bytes can't show: the handle index, members
// that are not stored, and the text as it stands in memory.
TEST(JgRecord, RoundTripKeepsEveryStoredField)
{
    Fixture f;
    Stored s = CurrentForm();
    CJgPart* src = f.tower.Jg.Add(true);
    Fill(*src, s, f);
    src->handle = s.handle;
    CArchive out(CArchive::store);
    src->Serialize(out);
    src->handle = 0x9999; // keep the handle free for the copy
    f.tower.Jg.ReindexHandles();

    Bytes bytes;
    bytes.data = out.Bytes();
    CJgPart* jg = f.Read(2710106, bytes);
    EXPECT_EQ(f.tower.Jg.FromHandle(s.handle), jg);
    EXPECT_EQ(jg->sonJgHandle[2], 0u);
    EXPECT_EQ(jg->sonJgHandle[3], 0u);
    EXPECT_EQ(jg->StartPosPara().bendWorkWing, 0); // not stored
    EXPECT_EQ(jg->startLink.LsLine2().endPt, src->startLink.LsLine2().endPt);
    EXPECT_STREQ(jg->Notes(), "备注文字");
    CArchive again(CArchive::store);
    jg->Serialize(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
}

// Declared ahead of its definition near the end because the tests in between already use it.
std::vector<uint8_t> Image(CJgPart& jg);

// The end bolt lines and the pre-bend points are made on the angle only when the record holds
// other than zero points; either way the angle writes back the bytes it read, -0.0 included.
TEST(JgRecord, ZeroLinesAndPreBendPointsAreReadWithoutMakingThem)
{
    // Negative zero is the case that separates a comparison by value from one by bits: -0.0 == 0.0
    // is true, so a reader that tested values would make no record and write back +0.0, changing
    // the file.
    const struct {
        const char* what;
        double preBend; // a coordinate of the start's pre-bend point
        double line; // a coordinate of the end connection's second line
        bool preBendMade, linesMade;
    } cases[] = {
        { "zero", 0.0, 0.0, false, false },
        { "negative zero", -0.0, -0.0, true, true },
        { "set", 12.5, 0.0, true, false },
        { "line set", 0.0, 7.0, false, true },
    };
    for (const auto& c : cases) {
        Fixture f;
        Stored s = CurrentForm();
        for (P3* p : { &s.preBend1[0], &s.preBend1[1], &s.preBend2[0], &s.preBend2[1] })
            *p = P3 { 0, 0, 0 };
        for (LinkStored& l : s.link)
            for (P3& p : l.points)
                p = P3 { 0, 0, 0 };
        // The same coordinate goes into both stored copies, since the writer puts out one pair
        // twice and the bytes are compared at the end.
        s.preBend1[0].y = s.preBend2[0].y = c.preBend;
        s.link[1].points[3].z = c.line;
        const Bytes bytes = JgBytes(2710106, s);
        CJgPart* jg = f.Read(2710106, bytes);
        // These questions come before the points are looked at, and the points are then read
        // through as_const. The non-const accessors would make the records, and the answer would
        // no longer tell what the reader did.
        EXPECT_EQ(jg->HasPreBendPoints(), c.preBendMade) << c.what;
        EXPECT_FALSE(jg->startLink.HasLsLines()) << c.what;
        EXPECT_EQ(jg->endLink.HasLsLines(), c.linesMade) << c.what;
        EXPECT_EQ(std::as_const(*jg).PreBendStart(), f3dPoint(0, c.preBend, 0)) << c.what;
        EXPECT_EQ(std::as_const(*jg).endLink.LsLine2().endPt, f3dPoint(0, 0, c.line)) << c.what;
        EXPECT_EQ(Image(*jg), bytes.data) << c.what;
    }
}

// Read into an angle that has the records already, zero points keep them, with what the file does
// not hold (a line's width mark) as it was.
TEST(JgRecord, ReadingZeroPointsKeepsRecordsMadeBefore)
{
    Fixture f;
    Stored s = CurrentForm();
    for (LinkStored& l : s.link)
        for (P3& p : l.points)
            p = P3 { 0, 0, 0 };
    s.preBend1[0] = s.preBend1[1] = s.preBend2[0] = s.preBend2[1] = P3 { 0, 0, 0 };
    // Read is no use here because it adds a fresh angle; this one must have its records made
    // before the bytes are read into it.
    SetVersion(f.tower, 2710106);
    CJgPart* jg = f.tower.Jg.Add(true);
    jg->startLink.LsLine1().feature = 35;
    jg->startLink.LsLine1().startPt.Set(1, 2, 3);
    jg->PreBendEnd().Set(4, 5, 6);
    const Bytes bytes = JgBytes(2710106, s);
    CArchive ar(std::span<const uint8_t>(bytes.data));
    jg->Serialize(ar);
    ASSERT_TRUE(jg->startLink.HasLsLines());
    EXPECT_EQ(jg->startLink.LsLine1().feature, 35);
    EXPECT_EQ(jg->startLink.LsLine1().startPt, f3dPoint());
    ASSERT_TRUE(jg->HasPreBendPoints());
    EXPECT_EQ(jg->PreBendEnd(), f3dPoint());
}

// The design records of an angle placed without a design, as the current layout stores them.
void ClearDesignRecords(Stored& s)
{
    for (int i = 0; i < 2; ++i) {
        s.byOther[i] = s.specified[i] = 0;
        s.nearNorm[i] = P3 { 0, 0, 0 };
        s.refJg[i] = 0;
        PosStored& p = s.pos[i];
        p = PosStored { 0, 0, 0, 0, 0, 0 };
        p.onDatumPoint = 0;
        p.datumPoint = 0;
        p.plainOffset = 0;
        p.normOffset = p.offXDist = p.offYDist = 0;
        p.offXStyle = p.offYStyle = 0;
        p.datumJg = p.lineStartJg = p.lineEndJg = p.bendDatumJg = 0;
        p.lineStartEnd = p.lineEndEnd = 0;
        p.specBase = P3 { 0, 0, 0 };
        // The default plane normal is +z, not the zero vector. With zeros here the reader would
        // find something other than the default record and make one at both ends.
        p.flatNorm = P3 { 0, 0, 1 };
        p.bendGap = p.offsetGauge = 0;
        p.flatBase = 0;
        for (double& d : p.lineOffsets)
            d = 0;
    }
}

// The leg-normal and end position design records are made on the angle only where the record
// holds other than the default record, bit for bit (-0.0 makes one); either way the angle writes
// back the bytes it read.
TEST(JgRecord, DesignRecordsAreReadWithoutMakingTheDefaultOnes)
{
    // Each row after the first changes a single value from the default and expects exactly one of
    // the four records, so a reader that makes them as a group, or mixes up start and end, fails.
    const struct {
        const char* what;
        void (*change)(Stored&);
        bool normX, normY, start, end; // the records made
    } cases[] = {
        { "default", [](Stored&) {}, false, false, false, false },
        { "X-leg near normal -0.0", [](Stored& s) { s.nearNorm[0].y = -0.0; }, true, false, false, false },
        { "Y leg specified", [](Stored& s) { s.specified[1] = 1; }, false, true, false, false },
        { "start normal offset -0.0", [](Stored& s) { s.pos[0].normOffset = -0.0; }, false, false, true, false },
        { "start flat-push plane along x", [](Stored& s) { s.pos[0].flatNorm = P3 { 1, 0, 0 }; }, false, false, true, false },
        { "end line offset", [](Stored& s) { s.pos[1].lineOffsets[3] = 2.5; }, false, false, false, true },
        { "end datum angle", [](Stored& s) { s.pos[1].datumJg = 0x601; }, false, false, false, true },
    };
    for (const auto& c : cases) {
        Fixture f;
        Stored s = CurrentForm();
        ClearDesignRecords(s);
        c.change(s);
        const Bytes bytes = JgBytes(2710106, s);
        CJgPart* jg = f.Read(2710106, bytes);
        EXPECT_EQ(jg->HasNormXDesign(), c.normX) << c.what;
        EXPECT_EQ(jg->HasNormYDesign(), c.normY) << c.what;
        EXPECT_EQ(jg->HasStartPosPara(), c.start) << c.what;
        EXPECT_EQ(jg->HasEndPosPara(), c.end) << c.what;
        EXPECT_EQ(Image(*jg), bytes.data) << c.what;
        EXPECT_EQ(jg->HasStartPosPara(), c.start) << c.what; // writing made none
    }
}

// Read into an angle with design records made, a record holding the default lets its record go;
// the angle reads the same either way.
TEST(JgRecord, ReadingTheDefaultRecordsLetsMadeOnesGo)
{
    Fixture f;
    Stored s = CurrentForm();
    ClearDesignRecords(s);
    SetVersion(f.tower, 2710106);
    CJgPart* jg = f.tower.Jg.Add(true);
    jg->EditNormYDesign().byOtherWing = 1;
    jg->EditEndPosPara().bendGap = 4;
    const Bytes bytes = JgBytes(2710106, s);
    CArchive ar(std::span<const uint8_t>(bytes.data));
    jg->Serialize(ar);
    EXPECT_FALSE(jg->HasNormYDesign());
    EXPECT_FALSE(jg->HasEndPosPara());
    EXPECT_EQ(jg->NormYDesign().byOtherWing, 0);
    EXPECT_EQ(jg->EndPosPara().bendGap, 0);
    EXPECT_EQ(Image(*jg), bytes.data);
}

// Each layout the record has had: the version numbers at which a field came or changed.
TEST(JgRecord, ReadsEveryOlderLayout)
{
    // Holds each number that JgBytes or PutPos branches on, plus the oldest layout and the current
    // one. As a layout stays the same between two of these numbers, one reading at the first
    // version of each stretch covers it.
    const int32_t versions[] = { 1000000, 1000001, 1000002, 1000003, 1000005, 1000007, 1000009, 1000010,
        1000011, 1000012, 1000023, 1000024, 1000025, 1400003, 1400004, 1400010, 1400011, 1500001, 1500006,
        1600002, 1600003, 2000000, 2210001, 2500602, 2520200, 2520201, 2600000, 2700000, 2710001, 2710106 };
    for (int32_t v : versions) {
        SCOPED_TRACE(VersionText(v));
        Fixture f;
        const Stored s;
        // A newly constructed angle supplies the expected value of members such as cfgWord and the
        // gauges when the record does not hold them, so the defaults need not be repeated here.
        CJgPart fresh;
        CJgPart* jg = f.Read(v, JgBytes(v, s));

        EXPECT_EQ(jg->classFlags, v >= 1000007 ? 65u : 8u);
        EXPECT_EQ(jg->permission, v >= 2520200 ? s.perm : 0x80000000u);
        EXPECT_EQ(jg->endPermission, v >= 2520200 ? s.endPerm : 0x80000000u);
        EXPECT_EQ(jg->cfgWord, v >= 1400010 ? s.cfg : fresh.cfgWord);
        EXPECT_EQ(jg->statMatCoef, v >= 1400011 ? 3 : 1);
        EXPECT_EQ(jg->statMatNo, v >= 2000000 ? 44 : 0);
        EXPECT_EQ(jg->startNode, f.startNode);
        EXPECT_EQ(jg->endNode, f.endNode);
        EXPECT_EQ(jg->normX, s.normX.Get());
        EXPECT_EQ(jg->isVirtual, 1);
        EXPECT_EQ(jg->nominalSize, v >= 1000024 ? 63.5 : 0);
        EXPECT_EQ(jg->openWing, v >= 1400003 ? 1 : 2);
        EXPECT_EQ(jg->bendEnd, v >= 1400003 ? 1 : 0);
        EXPECT_EQ(jg->startBent, v >= 1400003 ? 1 : 0);
        // Older files: a bent start takes the foot of its node on the ridge line.
        f3dPoint preStart = v >= 2520201 ? s.preBend2[0].Get()
            : v >= 1400003               ? f3dPoint(0, 0, 100)
                                         : f3dPoint();
        EXPECT_EQ(jg->PreBendStart(), preStart);
        EXPECT_EQ(jg->PreBendEnd(), v >= 2520201 ? s.preBend2[1].Get() : f3dPoint());
        EXPECT_EQ(Planks(*jg), v >= 2600000 ? s.planks : std::vector<uint32_t>());
        EXPECT_EQ(jg->useOwnGauge, v >= 1000012 ? 1 : 0);
        EXPECT_EQ(jg->gaugeY[3], v >= 1000012 ? 43 : fresh.gaugeY[3]);
        EXPECT_EQ(jg->handle, s.handle);
        EXPECT_EQ(f.tower.Jg.FromHandle(s.handle), jg);
        EXPECT_EQ(jg->wingWide, 80);
        EXPECT_EQ(jg->material, 'H');
        EXPECT_EQ(jg->rodAttrInt, v >= 1400004 ? -2 : 0);
        EXPECT_EQ(jg->rodAttrChar, v >= 1400004 ? 'Q' : 0);
        EXPECT_EQ(jg->rodAttrB, v >= 1400004 ? 2.5 : 0);
        EXPECT_EQ(jg->flatLength, v >= 1400004 ? 55.5 : 0);
        EXPECT_EQ(jg->groupJgHandle, s.groupJg);
        EXPECT_EQ(jg->segNo, 12);
        EXPECT_STREQ(jg->partNo, "101A");
        EXPECT_STREQ(jg->layer, "SZQ");
        EXPECT_EQ(jg->cutWing[1].H, 6);
        EXPECT_EQ(jg->cutWingSide[1], 2);
        EXPECT_EQ(jg->cutAngle[7], 18);
        EXPECT_EQ(jg->rootProcess, 3);
        EXPECT_EQ(jg->mirYHandle, s.mirY);
        EXPECT_EQ(jg->fatherJgHandle, s.fatherJg);
        EXPECT_EQ(jg->sonJgHandle[1], v >= 1000011 ? s.son[1] : 0u);
        EXPECT_EQ(jg->endPos, s.end.Get());
        EXPECT_EQ(jg->startOddment, v >= 1600002 ? -15.5 : -15.0);
        EXPECT_EQ(jg->endOddment, v >= 1600002 ? 20.25 : 20.0);
        EXPECT_EQ(jg->endLink.extraWords[3], 13);
        EXPECT_EQ(jg->endLink.LsLine2().startPt, f3dPoint(3, 3, 3));
        EXPECT_EQ(jg->endLink.LsLine2().endPt, v >= 1000023 ? f3dPoint(4, 4, 4) : f3dPoint());
        if (v >= 1000003) {
            ASSERT_EQ(jg->lsRefList->GetNodeNum(), 1);
            CLsRef* ref = jg->lsRefList->GetFirst();
            EXPECT_EQ(ref->pLs, f.bolt);
            EXPECT_EQ(ref->rayNo, 3);
            EXPECT_EQ(ref->attr2, v >= 2710001 ? 9 : 0);
            EXPECT_EQ(jg->lsRefList->hdr1, 6u);
        } else {
            EXPECT_EQ(jg->lsRefList->GetNodeNum(), 0);
        }
        EXPECT_EQ(jg->syncMark, 1);
        EXPECT_EQ(jg->showHoles, 1);
        EXPECT_EQ(jg->NormYDesign().specified, 1);
        EXPECT_EQ(jg->NormYDesign().nearNorm, f3dPoint(1, 0, 0));
        EXPECT_EQ(jg->NormYDesign().refJgHandle, 0x508u);

        const CJgPosPara& p = jg->StartPosPara();
        const CJgPosPara& q = jg->EndPosPara();
        if (v >= 2700000) {
            EXPECT_EQ(p.ridgeStyle, 1);
            EXPECT_EQ(p.basePosStyle, 5);
            EXPECT_EQ(p.baseToRidgeStyle, 1);
            EXPECT_EQ(q.basePosStyle, 11);
        } else { // A = 1, B = 1, C = 0 and A = 2, B = 2, C = 0; B is 0 before 1.00.00.02
            EXPECT_EQ(p.ridgeStyle, 0);
            EXPECT_EQ(p.basePosStyle, v >= 1000002 ? 8 : 2);
            EXPECT_EQ(p.baseToRidgeStyle, 0);
            EXPECT_EQ(q.basePosStyle, v >= 1000002 ? 14 : 3);
        }
        EXPECT_EQ(p.baseOnDatumPoint, v >= 2710001 ? 1 : 0);
        EXPECT_EQ(p.datumPointHandle, v >= 2710001 ? 0x600u : 0u);
        EXPECT_EQ(p.plainOffset, v >= 1000009 ? 1 : 0);
        EXPECT_EQ(p.offsetYDist, v >= 2210001 ? 5.5 : 0);
        EXPECT_EQ(p.offsetXStyle, v >= 2210001 ? 4 : 0);
        EXPECT_EQ(p.datumJgHandle, v >= 1500006 ? 0x601u : 0u);
        EXPECT_EQ(p.lineEndJgHandle, v >= 1000001 ? 0x604u : 0u);
        EXPECT_EQ(p.lineStartJgEnd, v >= 1000001 ? 1 : 0);
        EXPECT_EQ(p.lineEndJgEnd, 0);
        EXPECT_EQ(p.bendDatumJgHandle, v >= 1000002 ? 0x603u : 0u);
        EXPECT_EQ(p.specBasePos, v >= 1000002 ? f3dPoint(10, 20, 30) : f3dPoint());
        f3dPoint flatNorm = v >= 1500001 && v < 2210001 ? f3dPoint(0, 1, 0)
            : v >= 1000025                              ? f3dPoint(1, 0, 0)
                                                        : f3dPoint(0, 0, 1);
        EXPECT_EQ(p.flatPlaneNorm, flatNorm);
        EXPECT_EQ(p.offsetGauge, v >= 1000002 ? 6.5 : 0);
        EXPECT_EQ(p.flatPlaneBase, v >= 1500001 ? 1 : 0);
        EXPECT_EQ(q.lineEndOffsetY, v >= 2500602 ? 14 : 0);
        EXPECT_EQ(jg->startLocked, 0);
        EXPECT_EQ(jg->endLocked, v >= 1000005 ? 1 : 0);
        EXPECT_EQ(jg->bendRadius, v >= 1000010 ? 150 : 0);
        EXPECT_EQ(jg->bentJgHandle, v >= 1000010 ? 0x700u : 0u);
        EXPECT_STREQ(jg->Notes(), v >= 1400004 ? "备注文字" : "");
    }
}

TEST(JgRecord, OldClassIndexBecomesItsBit)
{
    const struct {
        int16_t index;
        uint32_t flags;
    } cases[] = { { 0, 1 }, { 5, 32 }, { 7, 128 }, { 8, 0 }, { 9, 0 }, { -1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Fixture f;
        Stored s;
        s.classIndex = c.index;
        EXPECT_EQ(f.Read(1000006, JgBytes(1000006, s))->classFlags, c.flags);
    }
}

TEST(JgRecord, OldPositionWordsConvert)
{
    // Before: ridge 2, base 9, base-to-ridge 1, so that kept values show.
    const struct {
        // With b 0, c 0 gives base a + 1 and c 1 gives base a + 4, for a from 0 to 2: a 2 becomes
        // 3 or 6. With c 0, b 1 leads to 8 or 9 and b 2 to 13 or 14 for a 1 or 2. Combinations
        // without a counterpart become 15. When c is 2 or 3 only the ridge style is set, to 3 or
        // 1, and the other two keep what they had.
        int32_t a, b, c;
        // Whether the end's node lies on the angle itself. It turns the styles 8 and 6 of the same
        // words into 0; in the rows that give base 0, the base-to-ridge style is c.
        bool onThis;
        int32_t ridge, base, toRidge;
    } cases[] = {
        { 1, 1, 0, false, 0, 8, 0 },
        { 1, 1, 2, false, 3, 9, 1 },
        { 0, 0, 3, false, 1, 9, 1 },
        { 0, 0, 0, false, 0, 1, 0 },
        { 2, 0, 0, false, 0, 3, 0 },
        { 5, 0, 0, false, 0, 15, 0 },
        { 0, 0, 1, false, 0, 4, 0 },
        { 1, 0, 1, false, 0, 5, 0 },
        { 2, 0, 1, false, 0, 6, 0 },
        { 0, 0, 4, false, 0, 15, 0 },
        { 2, 1, 0, false, 0, 9, 0 },
        { 0, 2, 0, false, 0, 15, 0 },
        { 1, 2, 0, false, 0, 13, 0 },
        { 2, 2, 1, false, 0, 14, 0 },
        { 1, 6, 0, false, 0, 15, 0 },
        { 1, 1, 0, true, 0, 0, 0 },
        { 2, 0, 1, true, 0, 0, 1 },
        { 1, 3, 0, true, 0, 15, 0 },
        { 1, 4, 1, false, 0, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.c << "," << c.onThis);
        CJgPosPara p;
        p.ridgeStyle = 2;
        p.basePosStyle = 9;
        p.baseToRidgeStyle = 1;
        ConvertOldPosCodes(p, c.a, c.b, c.c, c.onThis);
        EXPECT_EQ(p.ridgeStyle, c.ridge);
        EXPECT_EQ(p.basePosStyle, c.base);
        EXPECT_EQ(p.baseToRidgeStyle, c.toRidge);
    }
}

TEST(JgRecord, OldPositionWordsSeeTheNodeOnThisAngle)
{
    Fixture f;
    // Must be in place before the reading, since the old words are converted while the record is
    // read. It has to equal the handle in the record, not the provisional one the angle gets when
    // it is added.
    f.startNode->fatherJgHandle = 0x2345; // the angle's own handle
    Stored s;
    CJgPart* jg = f.Read(2600000, JgBytes(2600000, s));
    EXPECT_EQ(jg->StartPosPara().basePosStyle, 0); // A 1, B 1 -> 4 -> the node itself
    EXPECT_EQ(jg->EndPosPara().basePosStyle, 14); // the end node lies on another angle
}

TEST(JgRecord, AnEndWithoutItsNodeIsLocked)
{
    // One layout without lock words and one with them, both stored as 0 here. Either way the
    // absent node decides: an unknown handle and the handle 0 both give a null node and a locked
    // end.
    for (int32_t v : { 1000004, 2710106 }) {
        SCOPED_TRACE(v);
        Fixture f;
        Stored s;
        s.startNode = 0x999; // names no node
        s.endNode = 0;
        s.locked[0] = 0;
        s.locked[1] = 0;
        CJgPart* jg = f.Read(v, JgBytes(v, s));
        EXPECT_EQ(jg->startNode, nullptr);
        EXPECT_EQ(jg->endNode, nullptr);
        EXPECT_EQ(jg->startLocked, 1);
        EXPECT_EQ(jg->endLocked, 1);
    }
}

TEST(JgRecord, ReadsACombinedAngleAndRenamesItInItsList)
{
    Fixture f;
    SetVersion(f.tower, 2710106);
    CGroupJgPart* group = f.tower.GroupJg.Add(true);
    const uint32_t provisional = group->handle;
    Stored s;
    // 129 is 128 + 1, flags that differ from the plain angle's 65, so the check shows they came
    // from the record.
    s.classFlags = 129;
    Bytes bytes = JgBytes(2710106, s);
    CArchive ar(std::span<const uint8_t>(bytes.data));
    // The qualified call skips any override in the combined angle's class and runs the base reader
    // alone. That reader must still rename the object in the list it belongs to, GroupJg, and
    // leave Jg without an entry for the handle.
    group->CJgPart::Serialize(ar); // the angle record alone; the combined angle's own follows it in files
    EXPECT_EQ(group->classFlags, 129u);
    EXPECT_EQ(f.tower.GroupJg.FromHandle(s.handle), group);
    EXPECT_EQ(f.tower.GroupJg.FromHandle(provisional), nullptr);
    EXPECT_EQ(f.tower.Jg.FromHandle(s.handle), nullptr);
}

// Writes the angle in the current layout, whatever the tower's version is, so two images can be
// compared directly as a snapshot of the stored fields, handle included.
std::vector<uint8_t> Image(CJgPart& jg)
{
    CArchive ar(CArchive::store);
    jg.Serialize(ar);
    return ar.TakeBytes();
}

// Cuts the record at each possible length from 0 to one byte less than the whole. A reader that
// filled the angle as it went along would fail at the first cut behind a field it had changed, so
// values must be taken over only once the whole record has been read.
TEST(JgRecord, ARecordCutShortLeavesTheAngleAsItWas)
{
    for (int32_t v : { 1000000, 2600000, 2710106 }) {
        Bytes bytes = JgBytes(v, Stored());
        for (size_t cut = 0; cut < bytes.data.size(); ++cut) {
            Fixture f;
            SetVersion(f.tower, v);
            CJgPart* jg = f.tower.Jg.Add(true);
            const uint32_t provisional = jg->handle;
            const std::vector<uint8_t> before = Image(*jg);
            CArchive ar(std::span<const uint8_t>(bytes.data.data(), cut));
            try {
                jg->Serialize(ar);
                ADD_FAILURE() << "no error at " << cut;
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile) << v << " " << cut;
            }
            // Fatal, unlike most checks here: if the handle has changed already, going on through
            // the remaining cuts would only repeat the same failure many times over.
            ASSERT_EQ(jg->handle, provisional) << v << " " << cut;
            EXPECT_EQ(f.tower.Jg.FromHandle(provisional), jg);
            EXPECT_EQ(jg->lsRefList->GetNodeNum(), 0);
            EXPECT_EQ(jg->GetAttachPlankCount(), 0);
            EXPECT_EQ(Image(*jg), before) << v << " " << cut;
        }
    }
}

TEST(JgRecord, DamagedPlateCountIsRefused)
{
    // A huge count must end as a plain end-of-file error rather than an attempt to make room for
    // two thousand million handles, and a negative one is refused as a bad format before it is
    // used as a size.
    const struct {
        int32_t count;
        CArchiveException::Cause cause;
    } cases[] = { { 0x7FFFFFFF, CArchiveException::endOfFile }, { -2, CArchiveException::badFormat } };
    for (const auto& c : cases) {
        Fixture f;
        Stored s;
        s.planks.clear();
        Bytes bytes = JgBytes(2710106, s);
        // The count follows 2 + 12 + 4 + 2 + 4 + 8 + 48 + 2 + 8 + 12 + 4 + 48 bytes.
        const size_t at = 154;
        int32_t zero = 0;
        // Guards the fixed offset: the list was cleared, so a count of 0 has to stand there. If a
        // field is added before the list, the test is likely to stop here instead of damaging some
        // other field.
        ASSERT_EQ(std::memcmp(&bytes.data[at], &zero, 4), 0);
        std::memcpy(&bytes.data[at], &c.count, 4);
        SetVersion(f.tower, 2710106);
        CJgPart* jg = f.tower.Jg.Add(true);
        const std::vector<uint8_t> before = Image(*jg);
        CArchive ar(std::span<const uint8_t>(bytes.data));
        try {
            jg->Serialize(ar);
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), c.cause);
        }
        EXPECT_EQ(Image(*jg), before);
    }
}

TEST(JgRecord, TextFieldsAreTerminatedWhenRead)
{
    Fixture f;
    Stored s;
    // The two fields end differently. The part number keeps all 16 characters because its member
    // is larger than the field in the file, while the layer gives up its fourth character to the
    // terminator and ABCD becomes ABC.
    s.partNo = std::string(16, 'P'); // no terminator inside the field
    s.layer = "ABCD";
    CJgPart* jg = f.Read(2710106, JgBytes(2710106, s));
    EXPECT_STREQ(jg->partNo, std::string(16, 'P').c_str()); // the in-memory field has room for all 16
    EXPECT_STREQ(jg->layer, "ABC");
}

// The in-memory field holds UTF-8, which takes 3 bytes where the file takes 2: it has room for
// the UTF-8 form of a full field, so a long Chinese part number keeps every character.
TEST(JgRecord, ChinesePartNumberIsCutBetweenCharacters)
{
    Fixture f;
    Stored s;
    // 14 bytes fit the 16-byte field in the file, but 21 bytes would not fit a member of that same
    // size, so this text shows that the member is larger.
    s.partNo = "角钢角钢角钢角"; // 14 bytes in the file, 21 in UTF-8
    CJgPart* jg = f.Read(2710106, JgBytes(2710106, s));
    EXPECT_STREQ(jg->partNo, "角钢角钢角钢角");
}

TEST(JgRecord, EndLinkRecordAlone)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    // The last version before the fourth point came, so the record is 8 * 4 + 3 * 24 = 104 bytes
    // long.
    SetVersion(tower, 1000022);
    LinkStored l;
    Bytes b;
    for (int32_t w : l.words)
        b.I32(w);
    for (int i = 0; i < 3; ++i)
        Put(b, l.points[i]);
    CJgEndLinkPara link;
    // A value that no stored point has, so the check below can tell a point left alone from one
    // set to zero or read from the wrong place.
    link.LsLine2().endPt.Set(9, 9, 9);
    CArchive ar(std::span<const uint8_t>(b.data));
    link.Serialize(ar);
    EXPECT_TRUE(ar.IsAtEnd());
    EXPECT_EQ(link.lsDiameter, 24);
    EXPECT_EQ(link.extraWords[0], 10);
    EXPECT_EQ(link.LsLine1().endPt, f3dPoint(2, 2, 2));
    EXPECT_EQ(link.LsLine2().endPt, f3dPoint(9, 9, 9)); // not in files before 1.00.00.23

    // With one byte less only the last coordinate is incomplete, yet the words read before it must
    // not show either: the diameter is still the default 20, not 24, and the first line is still
    // zero.
    CJgEndLinkPara cut;
    CArchive shortAr(std::span<const uint8_t>(b.data.data(), b.data.size() - 1));
    EXPECT_THROW(cut.Serialize(shortAr), CArchiveException);
    EXPECT_EQ(cut.lsDiameter, 20);
    EXPECT_EQ(cut.LsLine1().endPt, f3dPoint());
}

} // namespace
