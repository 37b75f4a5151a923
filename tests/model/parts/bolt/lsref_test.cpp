// Bolt references: the list (append, find, delete), its file record, and the angle's bolt operations.
#include "lspart_bytes.h"

#include "model/parts/bolt/lsref_angle.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using lstest::Bytes;

// Reference lists are tested first by themselves, then as file records, then through the functions
// that work on an angle's list. An entry points at a bolt held by the tower: Append adds to the
// bolt's count and DeleteByLsHandle gives it back, while DeleteCursor and reading from a file
// leave it alone. The list also keeps a cursor, which Append and FindLsByPos move and FromHandle
// does not. An entry may have no bolt, and a search that has to look at the bolt throws
// CPtrException on reaching one. Reading depends on the tower's version text, so the record tests
// set it first.
std::vector<CLsPart*> Order(CLsRefList& list)
{
    std::vector<CLsPart*> out;
    for (CLsRef& ref : list)
        out.push_back(ref.pLs);
    return out;
}

// Four default M20 bolts are held by the tower, each with a count of 1, so a count of 2 means that
// one list entry holds the bolt. Members are destroyed in reverse order, so the list goes before
// the owner and the tower it points to.
class LsRefTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (CLsPart*& b : bolts)
            b = tower.Ls.Add(true);
        // The list gets the address of the owner's pointer, not the flag itself, so a test can
        // link the owner to the tower later and the list follows.
        list.SetOwnerFlag(&owner.modifiedFlag);
    }

    CTower tower;
    CLsPart* bolts[4] = {};
    CPart owner;  // stands for the angle or plate that owns the list
    CLsRefList list;
};

TEST_F(LsRefTest, AppendNodeAndFlagWord)
{
    // An entry made this way has no bolt, starts at ray 1 and becomes the cursor.
    CLsRef* empty = list.AppendNode();
    EXPECT_EQ(empty->pLs, nullptr);
    EXPECT_EQ(empty->rayNo, 1);
    EXPECT_EQ(empty->posFlag, 0);
    EXPECT_EQ(list.GetCursor(), empty);

    owner.modifiedFlag = &tower.m_bModified;
    tower.SetModified(0);
    // The argument packs two values: the high word 2 is the position flag LS_REF_END and the low
    // word 3 is the ray. GetFlagWord puts them together again as 0x20003.
    CLsRef* ref = list.Append(bolts[0], 0x20000 + 3, 7, 9);
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_EQ(ref->pLs, bolts[0]);
    EXPECT_EQ(ref->rayNo, 3);
    EXPECT_EQ(ref->posFlag, LS_REF_END);
    EXPECT_EQ(ref->attr1, 7);
    EXPECT_EQ(ref->attr2, 9);
    EXPECT_EQ(ref->GetFlagWord(), 0x20003u);
    EXPECT_EQ(bolts[0]->refCount, 2);
    // The empty entry appended first has index 0, so the new one is at 1.
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.GetNodeNum(), 2);

    tower.SetModified(0);
    // AppendEmpty marks the model as modified, unlike AppendNode, which adds the same kind of
    // entry silently.
    list.AppendEmpty();
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_NE(list.Append(nullptr, 1), nullptr);  // no bolt: nothing to count
}

TEST_F(LsRefTest, UnlinkedListMarksCurrentTower)
{
    CLsRefList unlinked;
    tower.SetModified(0);
    // Without any link, the change is recorded on the current tower.
    unlinked.Append(bolts[0], 1);
    EXPECT_EQ(tower.IsModified(), 1);
    tower.SetModified(0);
    int32_t own = 0;
    // Once the list has a flag of its own, changes go there and the tower's flag stays at 0.
    unlinked.SetModifiedLink(&own);
    unlinked.AppendEmpty();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(tower.IsModified(), 0);
    unlinked.AppendNode();  // appending an empty entry alone marks nothing
    unlinked.DeleteCursor();
    EXPECT_EQ(tower.IsModified(), 0);
}

TEST_F(LsRefTest, FromHandleLeavesCursor)
{
    for (CLsPart* b : bolts)
        list.Append(b, 1);
    // The cursor is put on index 1, away from both the ends and the bolt searched for, so any move
    // by FromHandle would show.
    list.GetFirst();
    list.GetNext();
    CLsRef* found = list.FromHandle(bolts[3]->handle);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pLs, bolts[3]);
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.FromHandle(0x5000), nullptr);
    list.AppendNode();
    EXPECT_EQ(list.FromHandle(bolts[0]->handle)->pLs, bolts[0]);  // found before the empty entry
    // No entry has this handle, so the search runs on to the empty entry at the end and throws
    // there. Without that entry the same handle gave null above.
    EXPECT_THROW(list.FromHandle(0x5000), CPtrException);
}

TEST_F(LsRefTest, CountsByDiameter)
{
    bolts[1]->diameter = 16;
    for (CLsPart* b : bolts)
        list.Append(b, 1);
    // Diameter 0 asks for the number of entries and looks at no bolt, so it also counts an empty
    // entry: 5 below. Any other diameter must read each bolt and throws on the empty one.
    EXPECT_EQ(list.GetLsCount(0), 4);
    EXPECT_EQ(list.GetLsCount(20), 3);
    EXPECT_EQ(list.GetLsCount(16), 1);
    list.AppendNode();
    EXPECT_EQ(list.GetLsCount(0), 5);
    EXPECT_THROW(list.GetLsCount(20), CPtrException);
}

TEST_F(LsRefTest, DeleteByLsHandleReleasesAndKeepsOrder)
{
    for (CLsPart* b : bolts)
        list.Append(b, 1);
    owner.modifiedFlag = &tower.m_bModified;
    tower.SetModified(0);
    EXPECT_EQ(list.DeleteByLsHandle(bolts[1]->handle), 1);
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_EQ(bolts[1]->refCount, 1);
    EXPECT_EQ(Order(list), (std::vector<CLsPart*>{bolts[0], bolts[2], bolts[3]}));
    // The bolt is no longer in the list, so nothing is removed and the result is 0.
    EXPECT_EQ(list.DeleteByLsHandle(bolts[1]->handle), 0);
    EXPECT_EQ(list.DeleteByLsHandle(bolts[0]->handle), 1);  // the head
    EXPECT_EQ(list.DeleteByLsHandle(bolts[3]->handle), 1);  // the tail
    EXPECT_EQ(Order(list), (std::vector<CLsPart*>{bolts[2]}));
    EXPECT_EQ(list.GetNodeNum(), 1);
}

TEST_F(LsRefTest, DeleteByLsHandleGoesOnPastEmptyEntries)
{
    list.Append(bolts[0], 1);
    list.AppendNode();  // an entry without a bolt before the one asked for
    list.Append(bolts[1], 1);
    list.Append(bolts[2], 1);
    list.Append(bolts[1], 2);  // a second reference to the same bolt
    list.AppendNode();
    // The result is yes or no, not a count: both entries of the bolt go and it is still 1. The
    // empty entries are dropped in the same pass, so of six entries two remain.
    EXPECT_EQ(list.DeleteByLsHandle(bolts[1]->handle), 1);
    EXPECT_EQ(list.FromHandle(bolts[1]->handle), nullptr);  // none left pointing at it
    EXPECT_EQ(bolts[1]->refCount, 1);                        // both references given back
    EXPECT_EQ(Order(list), (std::vector<CLsPart*>{bolts[0], bolts[2]}));

    // Only empty entries: they go, but nothing asked for was removed.
    CLsRefList other;
    other.AppendNode();
    other.AppendNode();
    EXPECT_EQ(other.DeleteByLsHandle(bolts[0]->handle), 0);
    EXPECT_EQ(other.GetNodeNum(), 0);
}

TEST_F(LsRefTest, DeleteCursorLeavesBolt)
{
    for (CLsPart* b : bolts)
        list.Append(b, 1);
    list.GetFirst();
    list.GetNext();
    list.GetNext();
    // The cursor stands on index 2. After the deletion it steps back to the entry before, and the
    // bolt's count stays 2, so giving back the reference is left to the caller.
    EXPECT_EQ(list.DeleteCursor(), 1);
    EXPECT_EQ(list.GetCursor()->pLs, bolts[1]);  // the entry before
    EXPECT_EQ(bolts[2]->refCount, 2);
    list.GetFirst();
    // The head has no entry before it, so the cursor goes to the new head instead.
    EXPECT_EQ(list.DeleteCursor(), 1);
    EXPECT_EQ(list.GetCursor()->pLs, bolts[1]);  // the new head
    EXPECT_EQ(list.GetCursorIndex(), 0);
    CLsRefList empty;
    EXPECT_EQ(empty.DeleteCursor(), 0);
}

TEST_F(LsRefTest, FindByPositionInSystem)
{
    UCS_STRU ucs;
    // The local x axis is global y and the local y axis is global -x. The second bolt lies at
    // (-10, 20, 0) from the origin, which gives local x 20 and local y 10.
    ucs.axis_x.Set(0, 1, 0);
    ucs.axis_y.Set(-1, 0, 0);
    ucs.axis_z.Set(0, 0, 1);
    ucs.origin.Set(100, 0, 0);
    bolts[0]->SetBasePoint(f3dPoint(100, 50, 7));  // local (50, 0, 7)
    // The normal points against local z and the bolt is still found for axis 2, so only the line
    // of the bolt counts, not its sense.
    bolts[0]->SetWorkNorm(f3dPoint(0, 0, -1));
    bolts[1]->SetBasePoint(f3dPoint(90, 20, 0));   // local (20, 10, 0)
    bolts[1]->SetWorkNorm(f3dPoint(0, 1, 0));      // local x
    list.Append(bolts[0], 1);
    list.Append(bolts[1], 1);
    EXPECT_EQ(list.FindLsByPos(f3dPoint(50.5, -0.5, 0), ucs, 2, 1)->pLs, bolts[0]);  // z: x and y within 1
    // Local x is 52 against 50, and a difference of 2 is more than the tolerance of 1.
    EXPECT_EQ(list.FindLsByPos(f3dPoint(52, 0, 7), ucs, 2, 1), nullptr);
    // Axis 0 compares local y and z only, so the 20 between the x values does not matter.
    EXPECT_EQ(list.FindLsByPos(f3dPoint(0, 10, 0.5), ucs, 0, 1)->pLs, bolts[1]);
    EXPECT_EQ(list.GetCursor()->pLs, bolts[1]);  // the search leaves the cursor on the match
    // The position fits the second bolt exactly, but neither bolt runs along local y, so the axis
    // alone rules it out.
    EXPECT_EQ(list.FindLsByPos(f3dPoint(20, 10, 0), ucs, 1, 1), nullptr);
}

TEST_F(LsRefTest, FindByPositionAndNormal)
{
    bolts[0]->SetBasePoint(f3dPoint(0, 0, 0));
    bolts[0]->SetWorkNorm(f3dPoint(0, 0, 1));
    list.Append(bolts[0], 1);
    const double deg = 3.14159265358979 / 180;
    // The distance is sqrt(9 + 16) = 5, and a distance equal to the tolerance still matches. The
    // normal may be reversed and need not have length 1.
    EXPECT_NE(list.FindLsByPosNorm(f3dPoint(3, 4, 0), f3dPoint(0, 0, -7), 5), nullptr);
    // Here the distance is sqrt(9 + 16.81), about 5.08, just over the tolerance.
    EXPECT_EQ(list.FindLsByPosNorm(f3dPoint(3, 4.1, 0), f3dPoint(0, 0, 1), 5), nullptr);
    // A tilt of 10 degrees is accepted and one of 15 is refused, so the angle limit lies between
    // them.
    EXPECT_NE(list.FindLsByPosNorm(f3dPoint(0, 0, 0), f3dPoint(std::sin(10 * deg), 0, std::cos(10 * deg)), 1), nullptr);
    EXPECT_EQ(list.FindLsByPosNorm(f3dPoint(0, 0, 0), f3dPoint(std::sin(15 * deg), 0, std::cos(15 * deg)), 1), nullptr);
    list.AppendNode();
    // The point is far from the first bolt, so the search goes on to the empty entry and throws.
    EXPECT_THROW(list.FindLsByPosNorm(f3dPoint(99, 0, 0), f3dPoint(0, 0, 1), 1), CPtrException);
}

TEST_F(LsRefTest, ShiftEndMovesBoltsMeasuredFromThatEnd)
{
    struct Setup {
        int style, direction;
    };
    // Only style 2 is measured from an end, and direction says from which one. The bolts of styles
    // 3 and 6 have direction 0 too, yet must keep their offset.
    const Setup setups[] = {{2, 0}, {2, 1}, {3, 0}, {6, 0}};
    for (int i = 0; i < 4; ++i) {
        bolts[i]->EditPosDesign().posStyle = setups[i].style;
        bolts[i]->EditPosDesign().direction = setups[i].direction;
        bolts[i]->EditPosDesign().lenOffset = 100;
        list.Append(bolts[i], 1);
    }
    // End 0 moves the first bolt to 100 + 15 = 115, and end 1 below moves the second to 100 - 5 =
    // 95.
    list.ShiftEndLs(0, 15);
    list.ShiftEndLs(1, -5);
    EXPECT_DOUBLE_EQ(bolts[0]->PosDesign().lenOffset, 115);
    EXPECT_DOUBLE_EQ(bolts[1]->PosDesign().lenOffset, 95);
    EXPECT_DOUBLE_EQ(bolts[2]->PosDesign().lenOffset, 100);
    EXPECT_DOUBLE_EQ(bolts[3]->PosDesign().lenOffset, 100);
}

// ---- the list record ----------------------------------------------------------------------

Bytes ListRecord(bool withAttr, uint16_t h0, uint16_t h1, uint16_t h2, const std::vector<std::pair<uint16_t, uint32_t>>& refs,
                 int32_t attr = 0)
{
    Bytes b;
    // Three header words come first, then the number of references, each as 16 bits.
    b.U16(h0).U16(h1).U16(h2).U16(uint16_t(refs.size()));
    for (auto [ray, handle] : refs) {
        b.U16(ray);
        // The attribute stands between ray and handle, so a reference takes 10 bytes with it and 6
        // without.
        if (withAttr)
            b.I32(attr);
        b.U32(handle);
    }
    return b;
}

TEST_F(LsRefTest, RecordWrittenInCurrentLayout)
{
    std::strcpy(tower.m_sVersion, "1.00.00.01");  // writing is not gated
    list.hdr0 = 0x10001;  // stored as 16 bits
    list.hdr1 = 2;
    list.hdr2 = 3;
    // The high word 1, the position flag, is not written: the record holds only ray 5, the
    // attribute 77 and the handle.
    list.Append(bolts[0], 0x10005, 0, 77);
    list.Append(bolts[1], 2, 0, -1);
    list.AppendNode();
    CArchive ar(CArchive::store);
    list.Serialize(ar);
    // Built by hand because the attributes differ from one reference to the next, while ListRecord
    // repeats a single value.
    Bytes want;
    want.U16(1).U16(2).U16(3).U16(3);
    want.U16(5).I32(77).U32(bolts[0]->handle);
    want.U16(2).I32(-1).U32(bolts[1]->handle);
    // An entry without a bolt is written too, as ray 1 with attribute 0 and handle 0, and it
    // counts in the total of 3.
    want.U16(1).I32(0).U32(0);
    EXPECT_EQ(ar.Bytes(), want.data);
}

TEST_F(LsRefTest, RecordReadByVersion)
{
    struct Case {
        const char* version;
        bool present;
        bool withAttr;
    };
    const Case cases[] = {
        {"1.00.00.02", false, false}, {"1.00.00.03", true, false}, {"2.70.0.0", true, false},
        {"2.71.0.0", true, false},    {"2.71.0.1", true, true},    {"3.0.0.0", true, true},
    };
    for (const Case& c : cases) {
        std::strcpy(tower.m_sVersion, c.version);
        CLsRefList read;
        // Five references are stored, but handle 0x5000 names no part and handle 0 means no bolt,
        // so three are left after reading.
        Bytes b = ListRecord(c.withAttr, 4, 5, 6,
                             {{3, bolts[2]->handle}, {1, 0x5000}, {2, bolts[0]->handle}, {7, 0}, {4, bolts[3]->handle}}, 42);
        if (!c.present)
            b = Bytes();  // no list record in such a file
        // The string after the record shows that exactly the record was read: a wrong entry size
        // would leave the archive at other bytes and the text would not match.
        b.Str("后");
        CArchive ar(std::span<const uint8_t>(b.data));
        read.Serialize(ar);
        EXPECT_EQ(ar.ReadString(), CString("后")) << c.version;
        if (!c.present) {
            EXPECT_EQ(read.GetNodeNum(), 0);
            continue;
        }
        EXPECT_EQ(read.hdr0, 4u);
        EXPECT_EQ(read.hdr1, 5u);
        EXPECT_EQ(read.hdr2, 6u);
        // Missing bolts are dropped; the rest keep their order, rays and stored attribute.
        EXPECT_EQ(Order(read), (std::vector<CLsPart*>{bolts[2], bolts[0], bolts[3]})) << c.version;
        const CLsRef* first = read.GetByIndex(0);
        EXPECT_EQ(first->rayNo, 3);
        EXPECT_EQ(first->posFlag, 0);
        EXPECT_EQ(first->attr1, 0);
        EXPECT_EQ(first->attr2, c.withAttr ? 42 : 0);
        EXPECT_EQ(read.GetByIndex(2)->rayNo, 4);
        for (CLsPart* b : bolts)
            EXPECT_EQ(b->refCount, 1);  // reading takes no references
    }
}

TEST_F(LsRefTest, RecordCountBeyondDataThrowsBeforeReading)
{
    std::strcpy(tower.m_sVersion, "2.71.0.1");
    list.Append(bolts[0], 1);
    Bytes b = ListRecord(true, 0, 0, 0, {{1, bolts[1]->handle}, {1, bolts[2]->handle}});
    // Bytes 6 and 7 hold the count, after three header words of two bytes. The record then claims
    // 65535 references while the data holds two.
    b.data[6] = 0xFF;  // count 0xFFFF
    b.data[7] = 0xFF;
    CArchive ar(std::span<const uint8_t>(b.data));
    EXPECT_THROW(list.Serialize(ar), CArchiveException);
    // The list and its header are as before the failed read, so the count is checked before
    // anything is replaced.
    EXPECT_EQ(Order(list), (std::vector<CLsPart*>{bolts[0]}));
    EXPECT_EQ(list.hdr0, 0u);

    Bytes cut = ListRecord(false, 0, 0, 0, {{1, bolts[1]->handle}});
    // One byte is missing from the only reference: 5 bytes are left where the layout without an
    // attribute needs 6. The list keeps its old entry here as well.
    cut.data.pop_back();
    std::strcpy(tower.m_sVersion, "2.70.0.0");
    CArchive ar2(std::span<const uint8_t>(cut.data));
    EXPECT_THROW(list.Serialize(ar2), CArchiveException);
    EXPECT_EQ(list.GetNodeNum(), 1);
}

TEST_F(LsRefTest, RoundTripDropsPositionFlag)
{
    std::strcpy(tower.m_sVersion, "2.80.0.0");
    // Of these values only ray 3 and the last argument 6 survive the file; the position flag 1 and
    // the first attribute 5 come back as 0.
    list.Append(bolts[1], 0x10003, 5, 6);
    CArchive out(CArchive::store);
    list.Serialize(out);
    CLsRefList back;
    CArchive in(std::span<const uint8_t>(out.Bytes()));
    back.Serialize(in);
    ASSERT_EQ(back.GetNodeNum(), 1);
    EXPECT_EQ(back.GetByIndex(0)->pLs, bolts[1]);
    EXPECT_EQ(back.GetByIndex(0)->rayNo, 3);
    EXPECT_EQ(back.GetByIndex(0)->posFlag, 0);
    EXPECT_EQ(back.GetByIndex(0)->attr1, 0);
    EXPECT_EQ(back.GetByIndex(0)->attr2, 6);
}

// ---- the angle's bolt operations ------------------------------------------------------------

// An angle along +z: the X leg extends along +x (normal -y), the Y leg along +y (normal -x).
class JgLsTest : public testing::Test {
protected:
    void SetUp() override
    {
        jg = tower.Jg.Add(true);
        jg->startPos.Set(0, 0, 0);
        jg->endPos.Set(0, 0, 1000);
        jg->normX.Set(0, -1, 0);
        jg->normY.Set(-1, 0, 0);
    }
    // Adds the bolt to the tower, which gives it a handle, and sets its normal to length 1. The
    // diameter is written straight into the field.
    CLsPart* Bolt(const f3dPoint& pos, const f3dPoint& norm, int d = 20)
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->SetBasePoint(pos);
        ls->SetWorkNorm(norm);
        ls->diameter = d;
        return ls;
    }

    // Collects the messages the angle functions show, so a test can read them back.
    CScriptedUI ui;
    CTower tower;
    CJgPart* jg = nullptr;
};

TEST_F(JgLsTest, AppendAtEndsAndReuse)
{
    CLsPart* a = Bolt(f3dPoint(40, 0, 300), f3dPoint(0, -1, 0));
    // The last argument asks for reuse: with 0 a new entry is added in any case, with 1 a matching
    // bolt already in the list is looked for first.
    CLsRef* start = JgAppendLsRef(*jg, a->GetLsRef(3), LS_REF_START, 0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->rayNo, 3);
    EXPECT_EQ(start->posFlag, LS_REF_START);
    EXPECT_EQ(a->refCount, 2);

    const double deg = 3.14159265358979 / 180;
    // This bolt is 10 mm from the first and tilted by 10 degrees, near enough to count as the same
    // one.
    CLsPart* closeBolt = Bolt(f3dPoint(50, 0, 300), f3dPoint(std::sin(10 * deg), -std::cos(10 * deg), 0));
    CLsRef* reused = JgAppendLsRef(*jg, closeBolt->GetLsRef(1), LS_REF_MID, 1);
    // The entry already there is returned as it is: no entry is added and neither bolt's count
    // changes.
    EXPECT_EQ(reused, start);
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(closeBolt->refCount, 1);

    // With the first bolt now M16 against M20, the same call finds no match and adds an entry.
    a->diameter = 16;
    CLsRef* added = JgAppendLsRef(*jg, closeBolt->GetLsRef(1), LS_REF_MID, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, start);
    EXPECT_EQ(added->posFlag, LS_REF_MID);
    EXPECT_EQ(closeBolt->refCount, 2);

    // The bolt is in the list already, but without reuse it gets a second entry, so the list now
    // has three.
    CLsRef* end = JgAppendLsRef(*jg, closeBolt->GetLsRef(2), LS_REF_END, 0);
    EXPECT_EQ(end->GetFlagWord(), 0x20002u);
    EXPECT_TRUE(ui.Messages().empty());

    // Reuse without a bolt: the message is shown and nothing is added.
    CLsRef none;
    EXPECT_EQ(JgAppendLsRef(*jg, none, LS_REF_MID, 1), nullptr);
    EXPECT_EQ(ui.LastMessage(), CString("指针遭遇失败"));
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 3);
}

TEST_F(JgLsTest, GaugeOnLegs)
{
    struct Case {
        f3dPoint pos, norm;
        double g, h;
    };
    // The bolt's normal picks the leg, in either sense: the last case runs against the Y leg's
    // normal and still gives -30 along y. In the first case the gauge is x = 45, and the height is
    // 5 because y = -5 lies along the X leg's normal -y.
    const Case cases[] = {
        {f3dPoint(45, -5, 500), f3dPoint(0, -1, 0), 45, 5},
        {f3dPoint(-45, 0, 500), f3dPoint(0, -1, 0), -45, 0},
        {f3dPoint(0, 45, 500), f3dPoint(-1, 0, 0), 45, 0},
        {f3dPoint(0, -30, 500), f3dPoint(1, 0, 0), -30, 0},
    };
    for (const Case& c : cases) {
        CLsPart* ls = Bolt(c.pos, c.norm);
        // Starts at a value no case expects, so a height that is not written would show.
        double h = 99;
        EXPECT_NEAR(JgGetLsG(*jg, *ls, &h), c.g, 1e-9) << c.pos.x << " " << c.pos.y;
        EXPECT_NEAR(h, c.h, 1e-9);
    }
    EXPECT_EQ(jg->ucs.axis_x, f3dPoint(1, 0, 0));  // the angle's system is rebuilt
    // The same gauge from a bare normal and point: a normal along y selects the X leg, and x = 60
    // is the result.
    EXPECT_NEAR(JgGetLsGByPosNorm(*jg, f3dPoint(0, 1, 0), f3dPoint(60, 3, 10)), 60, 1e-9);
    CLsPart* ls = Bolt(f3dPoint(30, 0, 10), f3dPoint(0, 1, 0));
    CLsRef* ref = jg->lsRefList->Append(ls, 1);
    EXPECT_NEAR(JgGetLsRefG(*jg, ref), 30, 1e-9);
    CLsRef empty;
    EXPECT_THROW(JgGetLsRefG(*jg, &empty), CPtrException);
}

TEST_F(JgLsTest, PlaceOnLeg)
{
    CLsPart* ls = Bolt(f3dPoint(0, 0, 0), f3dPoint(0, -1, 0));
    CLsRef* ref = jg->lsRefList->Append(ls, 1);
    // The arguments after the leg are the distance along the angle, the gauge and the offset along
    // the leg's normal. That normal is -y, so an offset of -3 gives y = 3.
    JgSetLsPosInWing(*jg, ref, 0, 200, 45, -3);
    EXPECT_EQ(ls->basePos, f3dPoint(45, 3, 200));
    // On the Y leg the gauge runs along y and the normal is -x, so an offset of 2 gives x = -2.
    JgSetLsPosInWing(*jg, ref, 1, 300, 50, 2);
    EXPECT_EQ(ls->basePos, f3dPoint(-2, 50, 300));
    CLsRef empty;
    EXPECT_THROW(JgSetLsPosInWing(*jg, &empty, 0, 1, 1, 1), CPtrException);
}

TEST_F(JgLsTest, BoltOnLegTest)
{
    jg->wingWide = 100;
    // Moves the start of the angle back by 10, so bolts count from z = -10 instead of 0.
    jg->startOddment = 10;
    struct Case {
        f3dPoint pos, norm;
        int d;
        int result, leg;
    };
    // An M20 passes 12 mm off the leg and fails at 14, while an M24 still passes at 14, so the
    // allowed distance grows with the diameter. A gauge equal to the leg's width of 100 is already
    // off the leg.
    const Case cases[] = {
        {f3dPoint(40, -12, 500), f3dPoint(0, -1, 0), 20, 1, 0},
        {f3dPoint(40, -14, 500), f3dPoint(0, -1, 0), 20, 0, -1},
        {f3dPoint(40, -14, 500), f3dPoint(0, 1, 0), 20, 1, 0},   // the other side: v + width
        {f3dPoint(40, -14, 500), f3dPoint(0, -1, 0), 24, 1, 0},  // clearance 15
        {f3dPoint(40, 0, -10), f3dPoint(0, -1, 0), 20, 1, 0},    // at the extended start
        {f3dPoint(40, 0, -11), f3dPoint(0, -1, 0), 20, 0, -1},
        {f3dPoint(100, 0, 500), f3dPoint(0, -1, 0), 20, 0, -1},  // off the leg's width
        {f3dPoint(0, 40, 500), f3dPoint(-1, 0, 0), 16, 1, 1},
        {f3dPoint(40, 0, 500), f3dPoint(0, 0, 1), 20, 0, -1},    // across no leg
    };
    for (const Case& c : cases) {
        CLsPart* ls = Bolt(c.pos, c.norm, c.d);
        // Starts at -1, which is also the value expected when the bolt lies in no leg, so a stray
        // 0 or 1 would show.
        int leg = -1;
        EXPECT_EQ(JgIsLsInWing(*jg, ls, &leg), c.result) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
        EXPECT_EQ(leg, c.leg);
    }
    // A null bolt gives 0, and the pointer for the leg may be left out.
    EXPECT_EQ(JgIsLsInWing(*jg, nullptr), 0);
}

TEST_F(JgLsTest, ShiftWithEndCatchesMissingBolt)
{
    CLsPart* ls = Bolt(f3dPoint(0, 0, 0), f3dPoint(0, -1, 0));
    ls->EditPosDesign().posStyle = LS_POS_JG_END;
    ls->EditPosDesign().lenOffset = 50;
    jg->lsRefList->Append(ls, 1);
    EXPECT_EQ(JgShiftEndLs(*jg, 0, 20), 1);
    EXPECT_DOUBLE_EQ(ls->PosDesign().lenOffset, 70);
    jg->lsRefList->AppendNode();
    // The empty entry makes the shift fail: the function returns 0 and shows the message, whereas
    // JgGetLsRefG and JgSetLsPosInWing let the exception reach their caller.
    EXPECT_EQ(JgShiftEndLs(*jg, 0, 20), 0);
    EXPECT_EQ(ui.LastMessage(), CString("指针遭遇失败"));
}

} // namespace
