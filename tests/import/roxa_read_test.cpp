// Reading Roxa files of every version gate, from bytes made by the test-only writer.
#include "import/roxa_model.h"
#include "roxa_file_writer.h"

#include "platform/archive.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace roxatest;

namespace {

// Writes files with the test writer, reads them back through ReadRoxaArchive and checks the
// resulting model. OneOfEach supplies a spec with every kind of record, linked by handles, which
// the tests alter before writing. Read wraps the bytes in a loading archive and can report how
// many were left over, which exposes a reader that stopped short. Failure has three forms here: a
// result code for signature or version, a CArchiveException for missing data, and a thrown CString
// for unacceptable numbers.
FileSpec OneOfEach(const std::string& version)
{
    FileSpec f;
    f.version = version;
    f.gauges = {{63, 35, 0, 0, 0}, {140, 55, 60, 120, 0}};
    NodeSpec a;
    a.handle = 0x20;
    a.pos = {1000, -2000, 3000};
    a.pos2 = {1, 2, 3};
    // Names the rod, which comes later in the file. The model keeps this reference as a plain
    // handle, so nothing has to be found while the node is read.
    a.father = 0x40;
    a.mirXNeg = 0x21;
    // 0x22 and 0x23 belong to no node in this file. The node must still return them unchanged,
    // because it stores handles and not pointers.
    a.mirYNeg = 0x22;
    a.mirXYNeg = 0x23;
    a.pointI = 10;
    a.attachType = 5;
    a.attach1 = 0.25;
    a.attach2 = 7.5;
    a.attachNode[0] = 0x22;
    a.attachJg[1] = 0x40;
    a.flagItems = {{0x21, 0x7F}};
    a.vectorItems = 2;
    // The second node is a copy with its own handle and empty lists, so a full list and an empty
    // one are both followed by further data.
    NodeSpec b = a;
    b.handle = 0x21;
    b.layer = "SP2";
    b.flagItems.clear();
    b.vectorItems = 0;
    f.nodes = {a, b};
    RodSpec r;
    // 0x40 is the rod's own default handle. The rod refers to itself, so one rod is enough to test
    // the link.
    r.related = 0x40;
    f.rods = {r};
    f.modules = {ModuleSpec {}};
    f.workCases = {WorkCaseSpec {}};
    f.quads = {QuadSpec {}};
    return f;
}

RoxaReadResult Read(const std::vector<uint8_t>& bytes, CRoxaModel& model, uint64_t* left = nullptr)
{
    // The span only refers to the bytes, so they must outlive the read. A temporary passed by a
    // caller does, as it lives until the end of the calling expression.
    CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
    RoxaReadResult result = ReadRoxaArchive(ar, model);
    // Reached only when the read returns. After an exception the caller's value is unchanged.
    if (left)
        *left = ar.GetRemaining();
    return result;
}

} // namespace

// Every gate of the layout: each version reads to the last byte, and what the version carries
// comes back, what it does not carry keeps its default.
TEST(RoxaRead, EachVersionReadsToItsEnd)
{
    // The list starts below the first gate and then holds each version at which the writer's
    // layout changes, so a gate set one version off in the reader shows up as a wrong value or a
    // wrong length.
    const char* versions[] = {"1.00.00.30", "1.00.00.31", "1.00.00.32", "1.00.00.33", "1.00.00.34",
                              "1.00.00.35", "1.00.00.36", "1.00.00.39", "1.00.00.40", "1.00.00.41",
                              "1.00.00.42", "1.00.00.43", "1.00.00.44", "1.00.00.45", "1.00.00.46",
                              "1.00.00.47", "1.00.00.48", "1.00.00.49", "1.00.00.50", "1.00.00.51",
                              "1.00.00.52", "1.00.01.00", "1.00.01.01", "1.0.2.0", "1.0.2.1",
                              "1.00.02.02"};
    for (const char* v : versions) {
        SCOPED_TRACE(v);
        const FileSpec f = OneOfEach(v);
        CRoxaModel model;
        // Starts at a value other than 0, so the check below cannot pass unless Read has set it.
        uint64_t left = 99;
        ASSERT_EQ(Read(WriteRoxaFile(f), model, &left), RoxaReadResult::ok);
        EXPECT_EQ(left, 0u);
        // Expectations use the writer's version comparison and not the reader's, so a wrong
        // comparison in the reader cannot hide itself.
        auto at = [&](const char* gate) { return AtLeast(v, gate); };

        EXPECT_EQ(model.m_sText1, CString("ZM1"));
        EXPECT_EQ(model.m_sText2, CString("测试工程"));
        EXPECT_EQ(model.m_nHeaderValue, 77);
        EXPECT_EQ(model.m_hActiveModule, 0x60u);
        EXPECT_EQ(model.m_dwUsedLegWord, 0xFu);
        // In these checks the first value comes from the file and the second is the model's own
        // default, which must survive when the version lacks the field.
        EXPECT_EQ(model.m_arrActiveQuadLegNo[0], at("1.00.00.43") ? 2 : 1);
        EXPECT_EQ(model.m_cHeaderByte, at("1.00.00.40") ? 'C' : 'B');
        EXPECT_EQ(model.m_nHeaderInt, at("1.00.00.40") ? 600 : 500);
        EXPECT_EQ(model.m_nHeaderShort, at("1.00.00.41") ? 9 : 6);
        EXPECT_EQ(model.m_nLeading, 42);
        EXPECT_EQ(model.m_bHasGaugeTable, at("1.00.00.51"));
        if (at("1.00.00.51")) {
            ASSERT_EQ(model.m_gaugeTable.rowCount, 2);
            EXPECT_EQ(model.m_gaugeTable.rows[1].wingWide, 140);
            EXPECT_EQ(model.m_gaugeTable.rows[1].g2, 120);
        }

        ASSERT_EQ(model.Node.GetNodeNum(), 2);
        CRoxaNode* a = model.Node.GetFirst();
        EXPECT_EQ(a->handle, 0x20u);
        EXPECT_STREQ(a->layer, "SP1");
        EXPECT_EQ(a->kind, at("1.00.00.47") ? 1 : 0);
        EXPECT_EQ(a->pos.y, -2000);
        EXPECT_EQ(a->pos2.z, at("1.00.00.46") ? 3 : 0);
        EXPECT_EQ(a->fatherJgHandle, 0x40u);
        EXPECT_EQ(a->mirXYNegHandle, 0x23u);
        EXPECT_EQ(a->pointI, 10);
        EXPECT_EQ(a->attachType, 5);
        EXPECT_EQ(a->attachPara1, 0.25);
        EXPECT_EQ(a->attachPara2, 7.5);
        EXPECT_EQ(a->attachNode[0], 0x22u);
        EXPECT_EQ(a->attachJg[1], 0x40u);
        ASSERT_EQ(a->flagItems.size(), at("1.00.00.34") ? 1u : 0u);
        if (at("1.00.00.34")) {
            EXPECT_EQ(a->flagItems[0].flags, 7); // bits 0-2 kept
        }
        ASSERT_EQ(a->vectorItems.size(), at("1.00.00.35") ? 2u : 0u);
        if (at("1.00.00.35")) {
            EXPECT_EQ(a->vectorItems[1].vector.x, 1);
        }

        ASSERT_EQ(model.Rod.GetNodeNum(), 1);
        CRoxaRod* r = model.Rod.GetFirst();
        // Handles have become pointers: 0x20 is the first node and 0x21 the last.
        EXPECT_EQ(r->startNode, a);
        EXPECT_EQ(r->endNode, model.Node.GetTail());
        // The file holds 0 for every switch, which reads as false. A switch missing from the
        // version keeps its default, true, hence the negated gates.
        EXPECT_EQ(r->switches[0], !at("1.00.00.48"));
        EXPECT_EQ(r->switches[1], !at("1.0.2.0"));
        EXPECT_EQ(r->switches[2], !at("1.00.00.31"));
        EXPECT_EQ(r->switches[5], !at("1.00.00.33"));
        EXPECT_EQ(r->related, at("1.00.00.32") ? r : nullptr);
        EXPECT_EQ(r->rodInt[0], at("1.00.00.49") ? 7 : 0);
        EXPECT_EQ(r->rodInt[2], at("1.00.00.32") ? 9 : 0);
        EXPECT_EQ(r->wingWide, 63);
        EXPECT_EQ(r->wingThick, 5);
        EXPECT_EQ(r->material, 'S');
        EXPECT_EQ(r->rodShort[1], 4);
        EXPECT_EQ(r->rodDouble[1], at("1.00.00.36") ? 2.5 : 1.5);
        EXPECT_EQ(r->rodCode, at("1.00.00.33") ? 1 : 0);
        EXPECT_EQ(r->rodDouble[2], at("1.00.00.33") ? 0.05 : 0.025);
        EXPECT_EQ(r->rodDouble[3], at("1.00.00.49") ? 4.5 : 0);
        EXPECT_EQ(r->startLsDiameter, at("1.00.00.33") ? 16 : 20);
        EXPECT_EQ(r->startLsGrade, CString(at("1.00.00.33") ? "8.8" : "6.8"));
        EXPECT_EQ(r->endLsCount, at("1.00.00.33") ? 5 : 0);
        EXPECT_EQ(r->rodDouble[8], at("1.00.00.49") ? 9 : 0);
        const double d10 = at("1.00.00.52") ? 10 : at("1.00.00.50") ? -10 : 0;
        EXPECT_EQ(r->rodDouble[9], d10);

        ASSERT_EQ(model.Module.GetNodeNum(), 1);
        CRoxaModule* m = model.Module.GetFirst();
        EXPECT_EQ(m->name, CString("呼高1"));
        EXPECT_EQ(m->values[3], 7);
        EXPECT_EQ(m->legNo[1], at("1.00.00.44") ? 2 : 1);

        ASSERT_EQ(model.WorkCase.GetNodeNum(), 1);
        CRoxaWorkCase* w = model.WorkCase.GetFirst();
        EXPECT_EQ(w->name, CString("大风"));
        EXPECT_EQ(w->factor[1], at("1.00.01.01") ? 1.3 : 1.4);
        EXPECT_EQ(w->factor[2], at("1.00.02.2") ? 0.7 : 0.0);
        EXPECT_EQ(w->factor[3], at("1.00.02.2") ? 0.9 : 1.0);
        // No such factor is in the file, so 1.2 is expected in every version.
        EXPECT_EQ(w->factor[4], 1.2);
        EXPECT_EQ(w->caseInts[5], at("1.00.00.36") ? 6 : 0);
        EXPECT_EQ(w->handles.size(), at("1.00.01.00") ? 2u : 0u);
        EXPECT_EQ(w->description, CString(at("1.00.00.40") ? "说明" : ""));

        ASSERT_EQ(model.Quad.GetNodeNum(), at("1.00.00.40") ? 1 : 0);
        if (at("1.00.00.40")) {
            CRoxaQuad* q = model.Quad.GetFirst();
            // v4 comes first in the record. A reader that took it for v1 would shift the values
            // after it.
            EXPECT_EQ(q->value[3], at("1.0.2.1") ? 4 : 1);
            EXPECT_EQ(q->value[2], at("1.00.00.42") ? 3 : 0);
            EXPECT_EQ(q->node[0], a);
            EXPECT_EQ(q->node[2], nullptr); // no node has that handle
        }
        // 32 plus one provisional handle for each of the five handle-bearing records.
        EXPECT_EQ(model.m_dwHandleCounter, 32u + 5u);
    }
}

TEST(RoxaRead, Version39KeepsHeaderDefaultsAndTakesTheShortOfTheLastWorkCase)
{
    FileSpec f = OneOfEach("1.00.00.39");
    WorkCaseSpec second;
    second.handle = 0x71;
    // The first case carries 6 and this one 8, so the 8 expected below shows that the later case
    // overwrites the earlier.
    second.headerShort = 8;
    f.workCases.push_back(second);
    CRoxaModel model;
    ASSERT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::ok);
    EXPECT_EQ(model.m_cHeaderByte, 'B');
    EXPECT_EQ(model.m_nHeaderInt, 500);
    EXPECT_EQ(model.m_nHeaderShort, 8);
    EXPECT_EQ(model.Quad.GetNodeNum(), 0);

    f.workCases.clear();
    CRoxaModel none;
    ASSERT_EQ(Read(WriteRoxaFile(f), none), RoxaReadResult::ok);
    // With no work case to supply the short, the model's own 1 stays. It is neither the 6 of the
    // spec nor the 9 of the header field.
    EXPECT_EQ(none.m_nHeaderShort, 1);
}

TEST(RoxaRead, CodesOutsideTheirValuesAreStoredAsTheFallback)
{
    FileSpec f = OneOfEach("1.00.02.02");
    f.nodes[0].kind = 5;
    f.rods[0].type = 9;
    f.rods[0].code = 7;
    // Nonzero and negative: the switch must read as on for it, so a test for 1 or for a positive
    // value would not do.
    f.rods[0].switchValue = -3;
    CRoxaModel model;
    ASSERT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::ok);
    EXPECT_EQ(model.Node.GetFirst()->kind, 0);
    EXPECT_EQ(model.Rod.GetFirst()->rodType, 0);
    // The fallback differs by field: an unknown code becomes 2, while an unknown kind or type
    // becomes 0.
    EXPECT_EQ(model.Rod.GetFirst()->rodCode, 2);
    EXPECT_TRUE(model.Rod.GetFirst()->switches[3]);
}

TEST(RoxaRead, EndNodeNotReadBeforeTheMemberAndUnknownRelatedMemberStayEmpty)
{
    FileSpec f = OneOfEach("1.00.02.02");
    // No node has handle 0x99 and no rod has 0x98. Such a link ends as a null pointer while the
    // read still succeeds, so users of a rod must allow for null ends.
    f.rods[0].end = 0x99;
    f.rods[0].related = 0x98;
    CRoxaModel model;
    ASSERT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::ok);
    EXPECT_NE(model.Rod.GetFirst()->startNode, nullptr);
    EXPECT_EQ(model.Rod.GetFirst()->endNode, nullptr);
    EXPECT_EQ(model.Rod.GetFirst()->related, nullptr);
}

TEST(RoxaRead, FileWithoutRecordsLeavesEveryListEmpty)
{
    // The default spec is of the newest version and still writes a zero count for each list, so
    // the reader passes through every section.
    FileSpec f;
    CRoxaModel model;
    ASSERT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::ok);
    EXPECT_EQ(model.Node.GetNodeNum() + model.Rod.GetNodeNum() + model.Module.GetNodeNum() +
                  model.WorkCase.GetNodeNum() + model.Quad.GetNodeNum(),
              0);
    EXPECT_EQ(model.m_dwHandleCounter, 32u);
}

TEST(RoxaRead, SignatureAndVersionAreCheckedFirst)
{
    FileSpec f = OneOfEach("1.00.02.02");
    // As long as the true signature and different only in the last letter, so a check of the
    // length or of the first letters would miss it.
    f.signature = "Roxafelt";
    CRoxaModel model;
    EXPECT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::badSignature);
    // The version is still empty, which shows that the read ended before storing it.
    EXPECT_EQ(model.m_sVersion, CString(""));

    // One step above the newest version accepted. The refusal comes before any record is stored.
    f = OneOfEach("1.00.02.03");
    EXPECT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::tooNew);
    EXPECT_EQ(model.Node.GetNodeNum(), 0);

    // The same version written with other digits is the same version.
    f = OneOfEach("1.0.2.2");
    CRoxaModel same;
    EXPECT_EQ(Read(WriteRoxaFile(f), same), RoxaReadResult::ok);
}

// A file cut anywhere stops the read with the archive's exception, never past the data.
TEST(RoxaRead, FileCutAtAnyByteThrows)
{
    const std::vector<uint8_t> whole = WriteRoxaFile(OneOfEach("1.00.02.02"));
    // Tries every shorter length, from no bytes at all to one byte less than the whole file, so
    // the cut falls inside each field in turn.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
        CRoxaModel model;
        bool threw = false;
        try {
            Read(cut, model);
        } catch (const CArchiveException&) {
            threw = true;
        }
        // Only a cut inside the signature may read as another signature.
        EXPECT_TRUE(threw || n < 9) << n;
    }
}

TEST(RoxaRead, CountsBeyondTheBytesLeftAreRefusedBeforeAllocating)
{
    FileSpec f = OneOfEach("1.00.02.02");
    std::vector<uint8_t> bytes = WriteRoxaFile(f);
    // The node count follows the leading value and the two gauge rows.
    CRoxaModel probe;
    // Finds the count by reading signature, version and header with the reader's own functions, so
    // the offset need not be worked out by hand.
    CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
    ar.ReadRawString();
    probe.m_sVersion = ar.ReadString();
    ReadRoxaHeader(ar, probe);
    // Two bytes of leading value, two of row count and two rows of five 16-bit values: 2 + 2 + 20
    // = 24 bytes after the header.
    const size_t countAt = ar.GetPosition() + 2 + 2 + 2 * 10;
    // Still positive as a signed number, so a check for negative counts alone would let it
    // through.
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + countAt, &huge, 4);
    CRoxaModel model;
    try {
        Read(bytes, model);
        ADD_FAILURE() << "a count beyond the data was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile);
    }
    // The refused count must not leave a partly filled node list behind.
    EXPECT_EQ(model.Node.GetNodeNum(), 0);
}

TEST(RoxaRead, GaugeRowsBeyondTheTableAreReadAndDropped)
{
    FileSpec f = OneOfEach("1.00.02.02");
    f.gauges.clear();
    // Widths run from 40 to 169, so every row can be told apart.
    for (int16_t i = 0; i < 130; ++i)
        f.gauges.push_back({static_cast<int16_t>(40 + i), 20, 0, 0, 0});
    CRoxaModel model;
    uint64_t left = 1;
    ASSERT_EQ(Read(WriteRoxaFile(f), model, &left), RoxaReadResult::ok);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(model.m_gaugeTable.rowCount, kLibraryMaxRows);
    // Row 99 holds 40 + 99 = 139, so the first rows are the ones kept. The two nodes found below
    // show that the surplus rows were still read past.
    EXPECT_EQ(model.m_gaugeTable.rows[99].wingWide, 139);
    EXPECT_EQ(model.Node.GetNodeNum(), 2);
}

TEST(RoxaModel, EmptyAndSwapMoveEveryRecord)
{
    CRoxaModel scratch;
    ASSERT_EQ(Read(WriteRoxaFile(OneOfEach("1.00.02.02")), scratch), RoxaReadResult::ok);
    CRoxaModel model;
    model.Swap(scratch);
    EXPECT_EQ(model.Node.GetNodeNum(), 2);
    EXPECT_EQ(scratch.Node.GetNodeNum(), 0);
    // The swap hands over the records themselves, so pointers between them stay valid in the new
    // model.
    EXPECT_EQ(model.Rod.GetFirst()->startNode, model.Node.GetFirst());
    // Each node points at its owner's modified flag. After a swap it must point at the new
    // owner's, or changes would mark the wrong model.
    EXPECT_EQ(model.Node.GetFirst()->modifiedFlag, &model.m_bModified);
    EXPECT_EQ(model.m_sText2, CString("测试工程"));
    model.Empty();
    EXPECT_EQ(model.Node.GetNodeNum() + model.Rod.GetNodeNum() + model.Quad.GetNodeNum(), 0);
    EXPECT_EQ(model.m_dwHandleCounter, 32u);
    // Empty puts the header number back to its default. The file had set it to 600.
    EXPECT_EQ(model.m_nHeaderInt, 500);
    EXPECT_EQ(model.m_sText2, CString("测试工程")); // texts stay
}

// A node at NaN or a thousand million kilometres away was imported, and the solid view then ended
// the program: the record is refused, named by its handle.
TEST(RoxaRead, NonFiniteNumbersAndNodesBeyondAnyTowerAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case damages one field of an otherwise sound spec. Every text listed must occur in the
    // message, in no set order.
    struct Case {
        const char* what;
        std::function<void(FileSpec&)> damage;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        { "node z NaN", [&](FileSpec& f) { f.nodes[1].pos.z = nan; }, { "0X21节点", "坐标为无效数值" } },
        { "node x 1e300", [](FileSpec& f) { f.nodes[0].pos.x = 1e300; }, { "0X20节点", "超出铁塔范围" } },
        { "rod thickness inf", [](FileSpec& f) { f.rods[0].thick = std::numeric_limits<double>::infinity(); },
            { "0X40杆件", "无效数值" } },
        // Finite, but thicker than any tower is high: it went into the tables in three hundred digits.
        { "rod thickness 1e300", [](FileSpec& f) { f.rods[0].thick = 1e300; }, { "0X40杆件", "肢厚超出铁塔范围" } },
        { "work case factor NaN", [&](FileSpec& f) { f.workCases[0].f2 = nan; }, { "无效数值" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSpec f = OneOfEach("1.00.02.02");
        c.damage(f);
        CRoxaModel model;
        try {
            Read(WriteRoxaFile(f), model);
            ADD_FAILURE() << "read";
        } catch (const CString& text) {
            // The message is caught as a thrown CString. A different exception type would escape
            // this handler and fail the test.
            for (const std::string& t : c.texts)
                EXPECT_NE(text.Find(t.c_str()), -1) << text.Str();
        }
    }
    // Far, but within a tower: read.
    FileSpec f = OneOfEach("1.00.02.02");
    // Guards the other side of the limit: a range check drawn too tight would refuse this height.
    f.nodes[0].pos.z = 400000;
    CRoxaModel model;
    EXPECT_EQ(Read(WriteRoxaFile(f), model), RoxaReadResult::ok);
}
