// The plate's memory-buffer image for the part editor's copy and paste: its bytes, the bolts it copies, and
// short buffers refused.
#include "plankpart_bytes.h"
#include "plankpart_fixture.h"

#include "model/parts/bolt/lspart.h"
#include "model/base/membuffer.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using planktest::Bytes;
using planktest::PlankTower;
using planktest::Values;

// The tests check the plate's ToBuffer and FromBuffer against bytes laid down here independently,
// field by field, from the same Values the PlankTower plate is compared with. BuildImage takes the
// handle of the first bend's datum angle and the bolt references as pairs of ray number and bolt
// handle. Load puts such bytes into a buffer and rewinds it, and Contents takes a buffer's bytes
// out for comparison. FromBuffer reads from the cursor on; when it refuses a buffer, the cursor
// must be back where it started.
Bytes BuildImage(const Values& x, uint32_t hJg, const std::vector<std::pair<uint16_t, uint32_t>>& refs)
{
    Bytes b;
    b.U32(x.cfgWord).U16(uint16_t(x.statMatCoef)).U16(uint16_t(x.plankStyle)).I32(x.faceCount);
    b.U32(x.datumNode).U32(x.datumJg).I32(x.designType);
    // Each bend record takes 10 bytes: gap, wing and angle handle. The second one has handle 0,
    // which reads back as a null angle.
    b.I32(x.gap[0]).U16(uint16_t(x.xWing[0])).U32(hJg);
    b.I32(x.gap[1]).U16(uint16_t(x.xWing[1])).U32(0);
    b.U8(uint8_t(x.material)).I32(x.reservedWord).U8(uint8_t(x.reservedChar));
    b.Text(x.partNo, 16).I32(x.thick).I32(x.showHoles);
    for (int i = 0; i < 2; ++i)
        b.Point(x.line[i][0], x.line[i][1], x.line[i][2]).Point(x.line[i][3], x.line[i][4], x.line[i][5]);
    b.I32(x.radius[0]).I32(x.radius[1]);
    for (int i = 0; i < 4; ++i)
        b.Point(x.ucs[3 * i], x.ucs[3 * i + 1], x.ucs[3 * i + 2]);
    b.Point(x.bendPoint[0], x.bendPoint[1], x.bendPoint[2]);
    b.Point(x.norm[0][0], x.norm[0][1], x.norm[0][2]).Point(x.norm[1][0], x.norm[1][1], x.norm[1][2]);
    // The count is followed by 32 bytes for each vertex: three doubles and two 32-bit integers.
    b.I32(3);
    for (int i = 0; i < 3; ++i)
        b.Point(x.vertex[i][0], x.vertex[i][1], x.vertex[i][2]).I32(x.vertexFeature[i]).I32(x.vertexId[i]);
    // This count is followed by 6 bytes for each reference, a 16-bit ray number and a 32-bit bolt
    // handle.
    b.I32(int32_t(refs.size()));
    for (const auto& [ray, h] : refs)
        b.U16(ray).U32(h);
    b.Text(x.notes, 50);
    return b;
}

std::vector<uint8_t> Contents(const CMemBuffer& buf)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(buf.GetBufferPtr());
    return std::vector<uint8_t>(p, p + buf.GetLength());
}

void Load(CMemBuffer& buf, const std::vector<uint8_t>& bytes)
{
    buf.ClearBuffer();
    buf.Write(bytes.data(), int32_t(bytes.size()));
    // Writing leaves the cursor behind the last byte, so without the rewind FromBuffer would find
    // nothing to read.
    buf.SeekToBegin();
}

TEST(PlankBuffer, WritesTheImage)
{
    PlankTower t;
    CMemBuffer buf;
    t.plate->ToBuffer(buf);
    EXPECT_EQ(Contents(buf), BuildImage(t.x, t.jg->handle, { { t.x.rayNo, t.bolt->handle } }).data);
}

TEST(PlankBuffer, ReferenceWithoutBoltThrowsBeforeWriting)
{
    PlankTower t;
    t.plate->lsRefList->AppendNode(); // no bolt
    CMemBuffer buf;
    EXPECT_THROW(t.plate->ToBuffer(buf), CPtrException);
    // A length of 0 shows that the references are checked before the first byte goes out, so no
    // partial image is left behind.
    EXPECT_EQ(buf.GetLength(), 0);
}

TEST(PlankBuffer, PasteCopiesFieldsAndBolts)
{
    PlankTower t;
    // Adding a bolt and deleting it yields a handle that was once real but now leads to nothing.
    CLsPart* gone = t.tower.Ls.Add(true);
    const uint32_t goneHandle = gone->handle;
    t.tower.Ls.DeleteByHandle(goneHandle);
    Bytes image = BuildImage(t.x, t.jg->handle, { { t.x.rayNo, t.bolt->handle }, { 9, goneHandle } });
    CMemBuffer buf;
    Load(buf, image.data);

    CPlankPart* p = t.tower.Plank.Add(true);
    const uint32_t ownHandle = p->handle;
    // The bolts are counted after that deletion, so the one copied bolt shows as exactly one more.
    const int32_t bolts = t.tower.Ls.GetNodeNum();
    ASSERT_TRUE(p->FromBuffer(buf));
    // Nothing may be left over, which shows that the image was read to its end, notes included.
    EXPECT_EQ(buf.GetRemnantSize(), 0);
    EXPECT_EQ(p->handle, ownHandle);
    EXPECT_EQ(p->cfgWord, t.x.cfgWord);
    EXPECT_EQ(p->statMatCoef, t.x.statMatCoef);
    EXPECT_EQ(p->plankStyle, t.x.plankStyle);
    EXPECT_EQ(p->faceCount, t.x.faceCount);
    EXPECT_EQ(p->designType, t.x.designType);
    EXPECT_EQ(p->Bends().huoQuDatum[0].jg, t.jg);
    EXPECT_EQ(p->Bends().huoQuDatum[1].jg, nullptr);
    EXPECT_EQ(p->Bends().huoQuDatum[0].xWing, 0);
    EXPECT_EQ(p->reservedWord, t.x.reservedWord);
    EXPECT_STREQ(p->partNo, t.x.partNo.c_str());
    EXPECT_STREQ(p->Notes(), t.x.notes.c_str());
    EXPECT_EQ(p->thick, t.x.thick);
    EXPECT_EQ(p->Bends().huoQuLine[1].feature, t.x.radius[1]);
    planktest::ExpectXyz(p->ucs.origin, 10, 20, 30);
    ASSERT_EQ(p->vertexList.GetNodeNum(), 3);
    EXPECT_EQ(p->vertexList[2].feature, 12);
    EXPECT_EQ(p->vertexList[1].id, -2);
    // One copy of the existing bolt; the bolt that is gone is skipped.
    EXPECT_EQ(t.tower.Ls.GetNodeNum(), bolts + 1);
    ASSERT_EQ(p->lsRefList->GetNodeNum(), 1);
    CLsRef* ref = p->lsRefList->GetFirst();
    ASSERT_NE(ref->pLs, nullptr);
    EXPECT_NE(ref->pLs, t.bolt);
    EXPECT_EQ(ref->rayNo, t.x.rayNo);
    EXPECT_EQ(ref->pLs->diameter, 16);
    planktest::ExpectXyz(ref->pLs->basePos, 5, 6, 7);
    // The copy must be a bolt of the tower in its own right, found there under its new handle.
    EXPECT_EQ(t.tower.Ls.FromHandle(ref->pLs->handle), ref->pLs);
}

TEST(PlankBuffer, PasteOntoABoltAlreadyThereAddsNoBolt)
{
    PlankTower t;
    CMemBuffer buf;
    t.plate->ToBuffer(buf);
    buf.SeekToBegin();
    const int32_t bolts = t.tower.Ls.GetNodeNum();
    // Pasting into the plate that holds the bolt: the copy would stand where the bolt stands.
    t.plate->vertexList.Empty();
    ASSERT_TRUE(t.plate->FromBuffer(buf));
    EXPECT_EQ(t.plate->lsRefList->GetNodeNum(), 1);
    // Neither the plate's references nor the tower's bolts grow when the same place is already
    // taken.
    EXPECT_EQ(t.tower.Ls.GetNodeNum(), bolts);
}

TEST(PlankBuffer, ShortBufferChangesNothing)
{
    PlankTower t;
    Bytes image = BuildImage(t.x, t.jg->handle, { { t.x.rayNo, t.bolt->handle } });
    CPlankPart* p = t.tower.Plank.Add(true);
    const int32_t bolts = t.tower.Ls.GetNodeNum();
    // The image has 346 bytes up to the vertex count, 100 for the vertices, 10 for the reference
    // and 50 for the notes, 506 in all. Steps of 5 also cut inside fields, and the last cut, 505,
    // lacks a single byte.
    for (size_t n = 0; n < image.data.size(); n += 5) {
        SCOPED_TRACE(n);
        CMemBuffer buf;
        Load(buf, std::vector<uint8_t>(image.data.begin(), image.data.begin() + long(n)));
        buf.SeekPosition(0);
        EXPECT_FALSE(p->FromBuffer(buf));
        EXPECT_EQ(buf.GetCursorPosition(), 0);
        // Thickness 8 and one face are what the new plate had before, so nothing may be stored
        // until the whole image has been read.
        EXPECT_EQ(p->thick, 8);
        EXPECT_EQ(p->faceCount, 1);
        EXPECT_EQ(p->partNo[0], '\0');
        EXPECT_EQ(p->vertexList.GetNodeNum(), 0);
        EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
        EXPECT_EQ(t.tower.Ls.GetNodeNum(), bolts);
    }
}

TEST(PlankBuffer, CountsBeyondTheBufferAreRefused)
{
    PlankTower t;
    Bytes image = BuildImage(t.x, t.jg->handle, { { t.x.rayNo, t.bolt->handle } });
    // The vertex count follows 4+2+2+4+4+4+4 + (4+2+4)*2 + 1+4+1 + 16+4+4 + 96+8 + 168 bytes.
    const size_t vertexAt = 24 + 20 + 6 + 24 + 104 + 168;
    // The vertex count lies at 346, so the reference count lies at 346 + 4 + 96 = 446.
    const size_t refAt = vertexAt + 4 + 3 * 32;
    const struct {
        size_t at;
        // In 32 bits, 0x7FFFFFFF * 32 wraps round to -32, which a careless size check would
        // accept. Four vertices do fit into the remaining bytes, but they push the reader 32 bytes
        // on, and too little is left for the notes.
        int32_t count;
    } cases[] = { { vertexAt, 0x7FFFFFFF }, { vertexAt, -1 }, { vertexAt, 4 }, { refAt, 0x10000000 },
        { refAt, -3 } };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = image.data;
        // The low byte must hold the original count, 3 or 1. If the layout changes, this stops the
        // test from overwriting some other field.
        ASSERT_EQ(bad[c.at], c.at == vertexAt ? 3 : 1);
        for (int i = 0; i < 4; ++i)
            bad[c.at + size_t(i)] = uint8_t(uint32_t(c.count) >> (8 * i));
        CMemBuffer buf;
        Load(buf, bad);
        CPlankPart p;
        EXPECT_FALSE(p.FromBuffer(buf)) << c.at << " " << c.count;
        EXPECT_EQ(buf.GetCursorPosition(), 0);
        EXPECT_EQ(p.vertexList.GetNodeNum(), 0);
    }
}

TEST(PlankBuffer, StartsAfterTheCallersHeader)
{
    PlankTower t;
    CMemBuffer buf;
    // The 4 header bytes put the image at an offset, so reading or rewinding to the buffer's start
    // would show up.
    buf.WriteInteger(0x1234); // the caller's own header
    t.plate->EmptyLsRefList(); // pasted bolts would be new copies with handles of their own
    t.plate->ToBuffer(buf);
    buf.SeekToBegin();
    int32_t header = 0;
    ASSERT_TRUE(buf.ReadInteger(&header));
    CPlankPart copy;
    ASSERT_TRUE(copy.FromBuffer(buf));
    CMemBuffer again;
    copy.ToBuffer(again);
    std::vector<uint8_t> all = Contents(buf);
    // Writing the copy again must give the same bytes as the first image, which begins after the 4
    // header bytes.
    EXPECT_EQ(Contents(again), std::vector<uint8_t>(all.begin() + 4, all.end()));
}

} // namespace
