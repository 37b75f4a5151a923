// The bills of a segment where parts of two segments meet: the example towers numbered, then a
// node plate's angles and a bent leg's second piece moved into segment 2; BoltPadBOM and PartBOM of
// each segment drawn by the plug-in in the cadhost program and read back with ezdxf, held against
// the model and SumTaMat.
#include "documents_frame.h"

#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/codepage.h"

#include <cstring>
#include <iterator>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

using namespace frametest;
using namespace docframe;

namespace {

class SegmentBills : public DocumentsFrame {
protected:
    // The lines that draw a table of one segment.
    static std::vector<std::string> OfSegment(int segNo, const char* command)
    {
        return { "SelSegI", "SegNo=" + std::to_string(segNo), "OK", command, "LocateStyle=0", "OK", "0,0" };
    }
    // BoltPadBOM's pieces by bolt size ("6.8M20X40").
    std::map<std::string, int> BoltRows(const std::filesystem::path& model, int segNo)
    {
        const Drawing drawing = DrawnByPlugin(model, "bolts" + std::to_string(segNo), OfSegment(segNo, "BoltPadBOM"));
        std::map<std::string, int> counts;
        for (const std::vector<std::string>& row : TableRows(drawing))
            for (size_t k = 0; k + 1 < row.size(); ++k)
                if (std::regex_match(row[k], std::regex(R"([0-9.]*M[0-9]+X[0-9]+)")) && std::regex_match(row[k + 1], std::regex("[0-9]+"))) {
                    counts[row[k]] += std::atoi(row[k + 1].c_str());
                    break;
                }
        return counts;
    }
};

// A node plate of segment 1 whose angles are in segment 2: its bolts were in the bolt list of both
// segments (twice as many would be ordered), while SumTaMat and the program's bolt table count them
// once. Each bolt is now in one segment's list, the one SumTaMat counts it in: the two lists
// together hold each bolt of the tower once.
TEST_F(SegmentBills, ABoltJoiningTwoSegmentsIsInOneSegmentsBoltList)
{
    StartOn({ ExamplePath().string() });
    NumberAsOneSegment();
    // A plate held by a node, and the angles its bolts go through.
    CPlankPart* plate = nullptr;
    for (CNode& node : tower->Node)
        for (uint32_t h : node.linkRec.plankHandle)
            if (!plate && h > 0x20)
                if (CPlankPart* p = tower->Plank.FromHandle(h); p && p->lsRefList->GetNodeNum() >= 4)
                    plate = p;
    ASSERT_NE(plate, nullptr);
    // The angles move to segment 2, their references to the plate's bolts counting as a design
    // leaves them (each part that a bolt passes names it).
    int moved = 0;
    for (CJgPart& jg : tower->Jg)
        for (CLsRef& ref : *plate->lsRefList)
            if (CLsRef* held = jg.lsRefList ? jg.lsRefList->FromHandle(ref.GetLsPtr()->handle) : nullptr) {
                held->rayNo = 1;
                moved += jg.segNo != 2;
                jg.segNo = 2;
            }
    ASSERT_GT(moved, 0);
    tower->m_nSegNum = 2;
    const std::filesystem::path model = vektest::Home() / "two-segments.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The program's bolt table, which counts each bolt once, by size with its grade.
    const std::filesystem::path lsb = vektest::Home() / "two-segments.lsb";
    WrittenFromMenu(33024, lsb);
    std::map<std::string, int> expected;
    for (const std::vector<std::string>& row : CsvRows(Cp936ToUtf8(TextOfFile(lsb))))
        if (row.size() >= 6 && row[1] != "垫圈")
            expected[row[3] + row[2]] += std::atoi(row[5].c_str());
    ASSERT_FALSE(expected.empty());
    std::map<std::string, int> both = BoltRows(model, 1);
    for (const auto& [size, n] : BoltRows(model, 2))
        both[size] += n;
    EXPECT_EQ(both, expected);
}

// A bent leg whose second piece is in segment 2: the bent angle is listed in segment 1, where its
// first piece is, and segment 2's PartBOM had a row of it with no pieces and no weight. No
// segment's list has an empty row.
TEST_F(SegmentBills, ABentAngleAcrossTwoSegmentsLeavesNoEmptyRow)
{
    StartOn({ (ExamplePath().parent_path() / "tower-with-bent-legs.vek").string() });
    NumberAsOneSegment();
    ASSERT_GT(tower->HuoQuJg.GetNodeNum(), 0);
    CHuoQuJgPart* bent = tower->HuoQuJg.GetFirst();
    ASSERT_GE(bent->segList.GetNodeNum(), 2);
    CJgPart* second = *std::next(bent->segList.begin());
    second->segNo = 2;
    // A plain angle in segment 2 too, so that the segment has parts of its own.
    for (CJgPart& jg : tower->Jg)
        if (jg.classFlags == JG_CLASS_PLAIN && !jg.isVirtual && jg.startNode && jg.endNode && jg.partNo[0]) {
            jg.segNo = 2;
            break;
        }
    tower->m_nSegNum = 2;
    const std::filesystem::path model = vektest::Home() / "bent-two-segments.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
    for (int seg : { 1, 2 }) {
        SCOPED_TRACE(seg);
        const Drawing bom = DrawnByPlugin(model, "parts" + std::to_string(seg), OfSegment(seg, "PartBOM"));
        for (const std::vector<std::string>& row : TableRows(bom))
            if (row.size() >= 6 && std::regex_match(row[3], std::regex("[0-9]+"))) {
                EXPECT_NE(row[3], "0") << row[0];
            }
        const Drawing bolts = DrawnByPlugin(model, "bolts" + std::to_string(seg), OfSegment(seg, "BoltPadBOM"));
        for (const std::vector<std::string>& row : TableRows(bolts))
            for (size_t k = 0; k + 1 < row.size(); ++k)
                if (std::regex_match(row[k], std::regex(R"([0-9.]*M[0-9]+X[0-9]+)"))) {
                    EXPECT_NE(row[k + 1], "0") << row[k];
                }
    }
}

} // namespace

#endif
