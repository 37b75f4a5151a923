// Copy and paste of features in the part editor: the buffer written by a copy, byte for byte against
// the record layout built here, and pasting by reference, as new bolts and as attached plates.
#include "editor_fixture.h"

#include "dialogs/parteditor/editor_dialogs.h"

#include <cstring>
#include <string>

using namespace editortest;

namespace {

// Little-endian bytes of the record layout, written without the model's writers.
class Bytes {
public:
    // Every writer returns the object, so a chain of calls reads in the order of the record. The
    // bytes are copied as they lie in memory, so the result is little-endian only on a
    // little-endian machine.
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& U32(uint32_t v) { return Raw(&v, 4); }
    Bytes& I16(int16_t v) { return Raw(&v, 2); }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& F64(double v) { return Raw(&v, 8); }
    Bytes& Xyz(const f3dPoint& p) { return F64(p.x).F64(p.y).F64(p.z); }
    Bytes& Byte(char c) { return Raw(&c, 1); }
    // Fixed-width text padded with zeros: "8.8" in a field of 4 gives three characters and one
    // zero. The text must not be longer than the width, as the copy goes by the text's length.
    Bytes& Text(const char* ascii, size_t width)
    {
        std::string field(width, '\0');
        std::memcpy(field.data(), ascii, std::strlen(ascii));
        return Raw(field.data(), width);
    }
    std::string str;

private:
    // Appends exactly n bytes with nothing between fields, whereas copying a whole struct would
    // bring its padding along.
    Bytes& Raw(const void* p, size_t n)
    {
        str.append(static_cast<const char*>(p), n);
        return *this;
    }
};

class EditorClipboard : public EditorTest {
protected:
    // Gives the bolt's fields set values, many of them different from one another, so that a field
    // left out or swapped shows up in the byte comparison. BoltBytes repeats these values as
    // literals: change the two together.
    CLsPart* FullBolt(CPlankPart* p, double x, double y)
    {
        CLsPart* b = Bolt(p, x, y, 16);
        b->headDiameter = 27.7;
        b->headHeight = 10;
        b->holeDIncrement = 1.5;
        b->rayNoWord = 0x5;
        b->footNail = 0;
        b->springWasher = 1;
        b->doubleNut = 1;
        b->SetLength(45);
        b->orgLen = 40;
        b->throughThick = 18;
        // Four bytes take the terminating zero along with the three characters.
        std::memcpy(b->grade, "8.8", 4);
        b->gasket.gasketType = 0;
        b->gasket.thick = 3;
        b->gasket.count = 2;
        b->gasket.offset = 1.25;
        b->EditPosDesign().posStyle = 2;
        b->EditPosDesign().direction = 1;
        b->EditPosDesign().gauge1 = 35;
        b->EditPosDesign().gauge2 = 0;
        b->EditPosDesign().datumJg1Handle = 0x41;
        b->EditPosDesign().datumLsHandle = 0;
        b->EditPosDesign().datumNodeHandle = 0x22;
        b->EditPosDesign().lenOffset = 120;
        b->EditPosDesign().offsetWing = 1;
        b->EditPosDesign().wingOffset = -5;
        b->EditPosDesign().normOffset = -8;
        b->EditNormDesign().norm_wing = 1;
        b->EditNormDesign().direction = 0;
        b->EditNormDesign().bManual = 1;
        b->EditNormDesign().hDatumPart = 0x41;
        return b;
    }
    // One bolt record, 228 bytes long. Handle, reference count, position and normal are read from
    // the bolt, because they differ between bolts or depend on the test; all else is the literal
    // set in FullBolt.
    static void BoltBytes(Bytes& out, const CLsPart* b)
    {
        out.U32(b->handle).I32(16).F64(27.7).F64(10).F64(1.5).U32(0x5).I32(0).I32(1).I32(1).F64(45).F64(40).F64(18)
            .U32(static_cast<uint32_t>(b->refCount)).Xyz(b->basePos).Xyz(b->workNorm).I32(0).I16(3).I16(2).F64(1.25)
            .Text("8.8", 4).U32(2).I32(1).F64(35).F64(0).U32(0x41).U32(0).U32(0).U32(0x22).F64(120).I32(1).F64(-5)
            .F64(-8).U32(1).U32(0).I32(1).U32(0x41);
    }
    std::string BufferBytes()
    {
        // The length is passed explicitly because the records are full of zero bytes; a string
        // built from the pointer alone would end at the first one.
        return std::string(tower.m_exchangeBuffer.GetBufferPtr(), static_cast<size_t>(tower.m_exchangeBuffer.GetLength()));
    }
};

TEST_F(EditorClipboard, CopiedBoltsAndPlatesAreWrittenInTheRecordLayout)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    CLsPart* loose = FullBolt(p, 50, 60);
    // A plate of two faces whose vertices carry the face words 1, 12 and 2, so the vertex records
    // get three different values.
    CPlankPart* q = Plank({ { 0, 0, 1 }, { 80, 0, 12 }, { 80, 40, 2 } }, 2);
    q->ucs.origin = f3dPoint(1, 2, 3);
    q->cfgWord = 0x3;
    q->statMatCoef = 2;
    q->plankStyle = 0;
    q->datumNodeHandle = 0x22;
    q->datumJgHandle = 0x41;
    q->designType = 0;
    q->material = 'H';
    q->reservedWord = 7;
    q->reservedChar = 'x';
    std::strcpy(q->partNo, "P-7");
    q->SetThick(12);
    q->showHoles = 1;
    q->EditBends().huoQuLine[0] = f3dLine(f3dPoint(80, 0, 0), f3dPoint(80, 40, 0));
    q->EditBends().huoQuLine[0].feature = 4;
    q->EditBends().huoQuNorm[0] = f3dPoint(1, 0, 0);
    q->SetNotes("note");
    // Also in the list are a handle that names nothing and a second mention of both q and the
    // loose bolt. None of these may add a record: the buffer has to hold one bolt and one plate.
    CLsPart* onPlate = FullBolt(q, 20, 10);
    // The plate's own bolt selected as well travels only inside the plate's record.
    host.selected = { loose->handle, onPlate->handle, q->handle, 0x12345, q->handle, loose->handle };
    Edit(p);
    OnCopyFeature(host, tower);

    Bytes expected;
    // Bolt count first, then the bolt records, then the plate count. With one bolt the plate count
    // starts at byte 4 + 228 = 232.
    expected.I32(1);
    BoltBytes(expected, loose);
    expected.I32(1);
    expected.U32(0x3).U16(2).U16(0).I32(2).U32(0x22).U32(0x41).I32(0);
    // Every datum has its place in the record whether the plate uses it or not, at 4 + 2 + 4 = 10
    // bytes each.
    for (const CHuoQuDatum& d : q->Bends().huoQuDatum)
        expected.I32(d.gap).U16(static_cast<uint16_t>(d.xWing)).U32(0);
    expected.Byte('H').I32(7).Byte('x').Text("P-7", 16).U32(12).I32(1);
    // Both bend lines are written although this plate has two faces and uses only the first. Their
    // feature numbers follow after both lines, not after each.
    expected.Xyz(f3dPoint(80, 0, 0)).Xyz(f3dPoint(80, 40, 0)).Xyz(q->Bends().huoQuLine[1].startPt).Xyz(q->Bends().huoQuLine[1].endPt);
    expected.I32(4).I32(q->Bends().huoQuLine[1].feature);
    expected.Xyz(q->ucs.axis_x).Xyz(q->ucs.axis_y).Xyz(q->ucs.axis_z).Xyz(f3dPoint(1, 2, 3));
    expected.Xyz(q->Bends().huoQuPoint).Xyz(f3dPoint(1, 0, 0)).Xyz(q->Bends().huoQuNorm[1]);
    // The vertex count comes before the vertices, each of which takes 32 bytes: three doubles, the
    // face word and one more word.
    expected.I32(3);
    const double vertices[][3] = { { 0, 0, 1 }, { 80, 0, 12 }, { 80, 40, 2 } };
    for (const auto& v : vertices)
        expected.F64(v[0]).F64(v[1]).F64(0).I32(static_cast<int32_t>(v[2])).U32(0);
    // The plate lists its bolt by handle only; the full bolt record is not repeated here.
    expected.I32(1).U16(1).U32(onPlate->handle);
    expected.Text("note", 50);
    EXPECT_EQ(BufferBytes(), expected.str);
}

TEST_F(EditorClipboard, NothingSelectedWritesTwoZeroCountsAndPastesNothing)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    Edit(p);
    OnCopyFeature(host, tower);
    // Even an empty copy writes both counts, eight zero bytes in all, so a paste can read the
    // buffer without a special case.
    EXPECT_EQ(BufferBytes(), Bytes().I32(0).I32(0).str);
    OnPasteFeature(host, tower);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
}

TEST_F(EditorClipboard, PastingByReferenceTwiceAddsOneReference)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    CLsPart* b = FullBolt(p, 50, 60);
    CPlankPart* other = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    Edit(p);
    host.selected = { b->handle };
    OnCopyFeature(host, tower);
    // Changes the edited part between copy and paste. The buffer belongs to the tower, so it
    // outlasts the switch.
    Edit(other);
    // Both questions are asked at every paste, so the answers are scripted inside the loop. The
    // second round finds the bolt already on the plate and must not add it again.
    for (int i = 0; i < 2; ++i) {
        ui.AnswerMessage(IDYES, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
        // Answering No asks for a hole that is not counted, which is stored as a reference with
        // ray number 0.
        ui.AnswerMessage(IDNO, "要生成统计螺栓(Y)还是螺栓孔(N)?");
        OnPasteFeature(host, tower);
    }
    ASSERT_EQ(other->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(other->lsRefList->GetFirst()->pLs, b);
    EXPECT_EQ(other->lsRefList->GetFirst()->rayNo, 0); // a hole only
}

TEST_F(EditorClipboard, NewBoltsAtAZeroOffsetFindTheSourceBolts)
{
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    CLsPart* b = FullBolt(p, 50, 60);
    CPlankPart* other = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    Edit(p);
    host.selected = { b->handle };
    OnCopyFeature(host, tower);
    Edit(other);
    const int bolts = tower.Ls.GetNodeNum();
    ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
    // On the path for new bolts this question is worded a little differently from the one asked
    // when pasting by reference.
    ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        // The flag is 0 because the target is a plate and not an angle.
        EXPECT_EQ(d.m_bJg, 0);
        d.m_fOffsetX1 = d.m_fOffsetY1 = d.m_fOffsetZ1 = 0;
    });
    OnPasteFeature(host, tower);
    // With no offset the new bolt would stand exactly where the source bolt is. The paste refers
    // to the existing bolt instead, so the tower's count stays the same.
    EXPECT_EQ(tower.Ls.GetNodeNum(), bolts);
    ASSERT_EQ(other->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(other->lsRefList->GetFirst()->pLs, b);
}

TEST_F(EditorClipboard, PastedNewBoltMovesAndTheSourceBoltStays)
{
    // The source bolt must never be the one moved, even when the record's place is where it stands.
    CPlankPart* p = Plank({ { 0, 0, 1 }, { 300, 0, 1 }, { 300, 200, 1 } });
    CLsPart* b = FullBolt(p, 50, 60);
    Edit(p);
    host.selected = { b->handle };
    OnCopyFeature(host, tower);
    ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
    ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        // Only X is shifted, so the copy of the bolt at (50, 60) has to land at (150, 60).
        d.m_fOffsetX1 = 100;
        d.m_fOffsetY1 = 0;
        d.m_fOffsetZ1 = 0;
    });
    OnPasteFeature(host, tower);
    EXPECT_EQ(b->basePos, f3dPoint(50, 60, 0));
    ASSERT_EQ(p->lsRefList->GetNodeNum(), 2);
    CLsPart* pasted = nullptr;
    // The plate now refers to two bolts; the one that is not the source is the pasted one.
    for (CLsRef& ref : *p->lsRefList)
        if (ref.pLs != b)
            pasted = ref.pLs;
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted->handle, b->handle);
    EXPECT_EQ(pasted->basePos, f3dPoint(150, 60, 0));
    // The source has placement style 2, tied to datum handles. The copy stands at a plain
    // position, so its style must be 0.
    EXPECT_EQ(pasted->PosDesign().posStyle, 0);
    EXPECT_EQ(pasted->diameter, 16);
}

TEST_F(EditorClipboard, PlatesPasteOnlyOntoCombinedAngles)
{
    CPlankPart* q = Plank({ { 0, 0, 1 }, { 80, 0, 1 }, { 80, 40, 1 } });
    CLsPart* b = FullBolt(q, 20, 10);
    Edit(q);
    host.selected = { q->handle };
    OnCopyFeature(host, tower);
    // Without loose bolts no record stands between the counts, so the plate count is found right
    // at byte 4.
    EXPECT_EQ(BufferBytes().substr(0, 8), Bytes().I32(0).I32(1).str);
    // A plain angle ignores the plate records.
    CJgPart* jg = tower.Jg.Add(true);
    jg->SetEndPos(f3dPoint(0, 0, 1000));
    jg->normX = f3dPoint(0, -1, 0);
    jg->normY = f3dPoint(-1, 0, 0);
    Edit(jg);
    const int planks = tower.Plank.GetNodeNum();
    // The buffer holds nothing but a plate here, so this paste has nothing to do and no dialog
    // answer is scripted for it.
    OnPasteFeature(host, tower);
    EXPECT_EQ(tower.Plank.GetNodeNum(), planks);
    // A combined angle takes the plate with new bolts.
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->SetEndPos(f3dPoint(0, 0, 1000));
    group->normX = f3dPoint(0, -1, 0);
    group->normY = f3dPoint(-1, 0, 0);
    Edit(group);
    const int bolts = tower.Ls.GetNodeNum();
    // The dialog is asked for the plate's offset. Zero offsets leave it in place, so what is
    // tested is the copying itself.
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        d.m_fOffsetX1 = d.m_fOffsetY1 = d.m_fOffsetZ1 = 0;
    });
    OnPasteFeature(host, tower);
    EXPECT_EQ(tower.Plank.GetNodeNum(), planks + 1);
    // Unlike a loose bolt pasted at a zero offset, a bolt that comes with a plate is made anew
    // even though it stands where the source bolt is.
    EXPECT_EQ(tower.Ls.GetNodeNum(), bolts + 1);
    ASSERT_EQ(group->GetAttachPlankCount(), 1);
    CPlankPart* copy = tower.Plank.FromHandle(*group->attachPlankList->GetFirst());
    ASSERT_NE(copy, nullptr);
    // The copy keeps all three vertices of the source outline.
    EXPECT_EQ(copy->vertexList.GetNodeNum(), 3);
    ASSERT_EQ(copy->lsRefList->GetNodeNum(), 1);
    EXPECT_NE(copy->lsRefList->GetFirst()->pLs, b);
}

} // namespace
