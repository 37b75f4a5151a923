// Reading Pemra node/member files and member information files: records, images, references and every refusal.
#include "pemra_fixture.h"

#include <vector>

namespace {

// A control line, the ignored line and the segment lines, then the sections.
std::string File(int n1, int n2, int n3, int n4, const std::string& body, const std::string& segs = "0,0,99,99,0,0\n",
                 int segCode = 100)
{
    return "0," + std::to_string(n1) + "," + std::to_string(n2) + "," + std::to_string(n3) + "," + std::to_string(n4) +
           "," + std::to_string(segCode) + "\nignored\n" + segs + body;
}

} // namespace

TEST_F(PemraTest, NodeOfFullSymmetryGivesItsThreeImagesWithPartners)
{
    ASSERT_TRUE(Read(File(1, 0, 0, 0, "10,4,1.5,2.0,30.0\n")));
    ASSERT_EQ(import.m_nodes.size(), 4u);
    const struct {
        int number;
        double x, y;
        int p1, p2, p3, primary;
    } want[] = {
        {10, 1500, 2000, 11, 12, 13, 1},
        {11, -1500, 2000, 10, 13, 12, 0},
        {12, 1500, -2000, 13, 10, 11, 0},
        {13, -1500, -2000, 12, 11, 10, 0},
    };
    for (size_t i = 0; i < 4; ++i) {
        const PEMRA_NODE_STRU& n = import.m_nodes[i];
        SCOPED_TRACE(want[i].number);
        EXPECT_EQ(n.number, want[i].number);
        EXPECT_DOUBLE_EQ(n.pos.x, want[i].x);
        EXPECT_DOUBLE_EQ(n.pos.y, want[i].y);
        EXPECT_DOUBLE_EQ(n.pos.z, 30000);
        EXPECT_EQ(n.partner1, want[i].p1);
        EXPECT_EQ(n.partner2, want[i].p2);
        EXPECT_EQ(n.partner3, want[i].p3);
        EXPECT_EQ(n.primary, want[i].primary);
        EXPECT_EQ(n.source, want[i].primary ? 0 : 10);
    }
}

TEST_F(PemraTest, SingleMirrorCodesPairTheQuadrantDigits)
{
    ASSERT_TRUE(Read(File(2, 0, 0, 0, "12,1,1.0,-1.0,0\n13,2,-1.0,-1.0,0\n")));
    std::vector<int> numbers;
    for (const PEMRA_NODE_STRU& n : import.m_nodes)
        numbers.push_back(n.number);
    EXPECT_EQ(numbers, (std::vector<int> {12, 13, 13, 11}));
    EXPECT_EQ(import.m_nodes[0].partner1, 13);
    EXPECT_EQ(import.m_nodes[1].partner1, 12);
    EXPECT_EQ(import.m_nodes[2].partner2, 11);
    // The first record of a number is the one found.
    EXPECT_EQ(import.FindNode(13), &import.m_nodes[1]);
}

TEST_F(PemraTest, CoordinatesAbove10000NameTheReferenceNodes)
{
    ASSERT_TRUE(Read(File(3, 0, 0, 0, "3,0,1.0,1.0,0.0\n7,0,5.0,3.0,8.0\n25,0,4.0,10003,10007\n")));
    const PEMRA_NODE_STRU& n = import.m_nodes[2];
    EXPECT_EQ(n.attachType, 1);
    EXPECT_EQ(n.attachNode1, 3);
    EXPECT_EQ(n.attachNode2, 7);
    // x = 4000 lies 3/4 of the way from node 3 (x 1000) to node 7 (x 5000).
    EXPECT_DOUBLE_EQ(n.pos.x, 4000);
    EXPECT_DOUBLE_EQ(n.pos.y, 2500);
    EXPECT_DOUBLE_EQ(n.pos.z, 6000);

    // Y alone above 10000 is a plain coordinate.
    CPemraImport other;
    const auto path = Write("B.dat", File(1, 0, 0, 0, "4,0,1.0,10003,2.0\n"));
    ASSERT_TRUE(other.ReadNodeJgFile(path, nullptr));
    EXPECT_EQ(other.m_nodes[0].attachType, 0);
    EXPECT_DOUBLE_EQ(other.m_nodes[0].pos.y, 10003000);
}

TEST_F(PemraTest, SecondClassNodeDividesTheSpanOfItsReferences)
{
    ASSERT_TRUE(Read(File(2, 1, 0, 0, "1,0,0,0,0\n2,0,4.0,0,8.0\n5,1,2,4,0\n")));
    const PEMRA_NODE_STRU& n = import.m_nodes[2];
    EXPECT_EQ(n.attachType, 5);
    EXPECT_DOUBLE_EQ(n.pos.x, 1000);
    EXPECT_DOUBLE_EQ(n.pos.z, 2000);
    EXPECT_DOUBLE_EQ(n.ratio, 4);
}

TEST_F(PemraTest, MembersAreNumberedByTheirPlaceAndAuxiliaryCodesGiveTheSymmetry)
{
    const std::string body = "10,4,1.0,1.0,0\n20,4,2.0,0.5,3.0\n"
                             "10,20,0,4,1\n"
                             "10,11,1\n"
                             "20,22,12\n";
    ASSERT_TRUE(Read(File(2, 0, 1, 2, body)));
    // 10->20 with its three images, 10->11 alone, 20->22 in a plane of constant x: mirrored by type 1.
    ASSERT_EQ(import.m_members.size(), 4u + 1u + 2u);
    EXPECT_EQ(import.m_members[0].number, 0);
    EXPECT_EQ(import.m_members[1].number, 1);
    EXPECT_EQ(import.m_members[1].start, 11);
    EXPECT_EQ(import.m_members[1].end, 21);
    EXPECT_EQ(import.m_members[3].start, 13);
    EXPECT_EQ(import.m_members[4].number, 10);
    EXPECT_EQ(import.m_members[4].type, 5);
    EXPECT_EQ(import.m_members[5].number, 20);
    EXPECT_EQ(import.m_members[5].symmetry, 1);
    EXPECT_EQ(import.m_members[6].start, 21);
    EXPECT_EQ(import.m_members[6].end, 23);
    EXPECT_EQ(import.FindMember(22, 20), &import.m_members[5]);
}

TEST_F(PemraTest, EmptyLinesAreSkippedBetweenSegmentLinesOnly)
{
    ASSERT_TRUE(Read(File(1, 0, 0, 0, "10,0,1,1,0\n", "\n0,0,5,9,0,0\n\n\n31,0,40,49,1,0\n", 101)));
    ASSERT_EQ(import.m_segs.size(), 2u);
    ASSERT_EQ(import.m_legs.size(), 1u);
    EXPECT_EQ(import.m_legs[0].legNo, 1);
    EXPECT_EQ(import.m_legs[0].bodyCode, 1);

    CPemraImport other;
    EXPECT_FALSE(other.ReadNodeJgFile(Write("E.dat", File(2, 0, 0, 0, "10,0,1,1,0\n\n")), nullptr));
    EXPECT_EQ(ui.LastMessage().Str(), "第5行数据不完整,数据错误");
}

// Every refusal of the node and member file, with the file that gives it.
TEST_F(PemraTest, EachDataErrorStopsTheReadingWithItsMessage)
{
    const struct {
        std::string file;
        const char* message;
    } cases[] = {
        {File(0, 0, 0, 0, ""), "第一类节点总数非正数,数据错误"},
        {File(1, -1, 0, 0, ""), "第二类节点总数为负数,数据错误"},
        {File(1, 0, -1, 0, ""), "受力材总数为负数,数据错误"},
        {File(1, 0, 0, -1, ""), "补助材总数为负数,数据错误"},
        {File(1, 0, 0, 0, "5,0,1,10003,10007\n"), "节点5依附数据不完整"},
        {File(12, 0, 0, 0, "1,0,1,1,0\n2,0,1,2,0\n3,0,1,3,0\n4,0,1,4,0\n5,0,1,5,0\n"),
         "第一类节点总数与第一行控制信息不符,数据错误"},
        {File(2, 1, 0, 0, "1,0,1,1,0\n2,0,1,2,0\n3,1,2,0,0\n"), "节点等分参数非正数,数据错误"},
        {File(2, 1, 0, 0, "1,0,1,1,0\n2,0,1,2,0\n3,1,9,2,0\n"), "节点3依附数据不完整"},
        {File(1, 2, 0, 0, "1,0,1,1,0\n3,1,1,2,0"), "第二类节点总数与第一行控制信息不符,数据错误"},
        {File(2, 0, 2, 0, "1,0,1,1,0\n2,0,1,2,0\n1,2,0,0,1"), "受力材总数与第一行控制信息不符,数据错误"},
        {File(2, 0, 0, 1, "1,0,1,1,0\n2,0,1,2,0\n1,2,3\n"), "补助材1-->2统材信息不对"},
        {File(2, 0, 0, 2, "1,0,1,1,0\n2,0,1,2,0\n1,2,1"), "补助材总数与第一行控制信息不符,数据错误"},
        {File(1, 0, 0, 0, "10,1,0,1,0\n"), "将X坐标为零的节点10进行左右对称,数据错误"},
        {File(1, 0, 0, 0, "10,2,1,0,0\n"), "将Y坐标为零的节点10进行左右对称,数据错误"},
        {File(1, 0, 0, 0, "10,3,0,0,5\n"), "将Z坐标为零的节点10进行左右对称,数据错误"},
        {File(1, 0, 0, 0, "10,4,0,1,0\n"), "将X坐标为零的节点10进行左右对称,数据错误"},
        {File(1, 0, 0, 0, "10,7,1,1,0\n"), "节点10的对称信息值(7)不对!"},
        {File(1, 0, 1, 0, "1,0,1,1,0\n1,9,0,0,1\n"), "角钢指向了空节点,数据错误"},
        {File(2, 0, 1, 0, "1,0,1,1,0\n2,0,1,2,0\n1,2,0,5,1\n"), "角钢1-->2的对称信息值(5)不对!"},
        // Refusals of their own: a negative segment code, an interpolation without a span.
        {File(1, 0, 0, 0, "1,0,1,1,0\n", "", -1), "分段信息值为负数,数据错误"},
        {File(3, 0, 0, 0, "1,0,1,1,0\n2,0,1,2,0\n5,0,1.0,10001,10002\n"), "节点5的两个依附节点X坐标相同,不能插值,数据错误"},
        {File(1, 0, 0, 0, "1,0,nan,1,0\n"), "节点1的坐标值无效,数据错误"},
        // A node a thousand million kilometres away, and a member of no length, made bodies the
        // solid view could not draw.
        {File(1, 0, 0, 0, "1,0,1e300,1,0\n"), "节点1的坐标超出铁塔范围,数据错误"},
        {File(2, 0, 1, 0, "1,0,1,1,0\n2,0,1,1,0\n1,2,0,0,1\n"), "角钢1-->2两端节点位置相同,长度为零,数据错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CPemraImport reader;
        EXPECT_FALSE(reader.ReadNodeJgFile(Write("D.dat", c.file), nullptr));
        EXPECT_EQ(ui.LastMessage().Str(), c.message);
    }
    try {
        import.ReadNodeJgFile(vektest::Home() / "missing.dat", nullptr);
        ADD_FAILURE() << "a missing file was read";
    } catch (const CString& text) {
        EXPECT_EQ(text.Str(), "打不开指定文件");
    }
}

TEST_F(PemraTest, InformationRowsFillTheirMembersEitherWay)
{
    const std::string dat = File(3, 0, 2, 0, "10,0,1,1,0\n20,0,1,2,0\n30,0,1,3,0\n10,20,0,0,1\n20,30,0,0,1\n");
    const std::string ifo = std::string(80, '-') + "\n" +
                            "   MEMBER       SIZE     LENGTH        BOLT  \n"
                            "\n"
                            "20-10 L 63X5s 1.5 2.5,7,4\n"
                            "           TOWER       WEIGHT :  ( Kg )\n"
                            "20-30 L 90X8h 1.0 2.0,1,6\n";
    ASSERT_TRUE(Read(dat, &ifo));
    const PEMRA_JG_STRU& a = import.m_members[0];
    EXPECT_EQ(a.width, 63);
    EXPECT_EQ(a.thick, 5);
    EXPECT_EQ(a.material, 'S');
    EXPECT_EQ(a.info1, 2.5);
    EXPECT_EQ(a.info2, 7);
    EXPECT_EQ(a.boltCount, 4);
    // Rows after the weight line are not read.
    EXPECT_EQ(import.m_members[1].width, 0);
    EXPECT_EQ(ClassifyIfoLine("           TOWER       WEIGHT :  ( Kg )\n"), -1);
    EXPECT_EQ(ClassifyIfoLine("   MEMBER       SIZE     LENGTH        BOLT\n"), 1);
}

TEST_F(PemraTest, InformationFileFailuresEndOnlyItsOwnReading)
{
    const std::string dat = File(2, 0, 1, 0, "10,0,1,1,0\n20,0,1,2,0\n10,20,0,0,1\n");
    ASSERT_TRUE(Read(dat));
    import.ReadJgInfoFile(vektest::Home() / "none.ifo", nullptr);
    EXPECT_EQ(ui.LastMessage().Str(), "打不开指定的构件信息文件(*.ifo)");
    import.ReadJgInfoFile(Write("x.ifo", "10-30 L 63X5S 1 2,3,4\n10-20 L 75X6S 1 2,3,4\n"), nullptr);
    EXPECT_EQ(ui.LastMessage().Str(), "角钢节点数据文件与角钢信息文件不相符,找不到角钢10-->30");
    EXPECT_EQ(import.m_members[0].width, 0);
    // A last row without a line end is not taken.
    import.ReadJgInfoFile(Write("y.ifo", "10-20 L 75X6S 1 2,3,4"), nullptr);
    EXPECT_EQ(import.m_members[0].width, 0);
    // A line longer than the buffer is read on in pieces; Windows line ends read as "\n".
    import.ReadJgInfoFile(Write("z.ifo", std::string(80, '-') + "\r\n10-20 L 75X6S 1 2,3,4\r\n\r\n"), nullptr);
    EXPECT_EQ(import.m_members[0].width, 75);
    import.ReadJgInfoFile(Write("w.ifo", std::string(450, '7') + "\n"), nullptr);
    EXPECT_NE(ui.LastMessage().Find("找不到角钢"), -1);
    // A size that is no number, or larger than any tower, went into the solids and the tables as
    // "nan" or in three hundred digits: the row is refused, named with the file.
    for (const char* size : { "L nanX6S", "L 75XinfS", "L 1e300X6S" }) {
        SCOPED_TRACE(size);
        CPemraImport sized;
        ASSERT_TRUE(sized.ReadNodeJgFile(Write("S.dat", dat), nullptr));
        const std::filesystem::path ifo = Write("s.ifo", std::string("10-20 ") + size + " 1 2,3,4\n");
        sized.ReadJgInfoFile(ifo, nullptr);
        EXPECT_NE(ui.LastMessage().Find(ifo.string().c_str()), -1) << ui.LastMessage().Str();
        EXPECT_NE(ui.LastMessage().Find("角钢10-->20的规格"), -1) << ui.LastMessage().Str();
        EXPECT_EQ(sized.m_members[0].width, 0);
        EXPECT_FALSE(sized.m_members[0].hasInfo);
    }

    // Without member records the file is not even opened.
    CPemraImport none;
    ASSERT_TRUE(none.ReadNodeJgFile(Write("N.dat", File(1, 0, 0, 0, "10,0,1,1,0\n")), nullptr));
    const size_t before = ui.Messages().size();
    none.ReadJgInfoFile(vektest::Home() / "none.ifo", nullptr);
    EXPECT_EQ(ui.Messages().size(), before);
}
