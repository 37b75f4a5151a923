// The angle a part drawing and its card show for a number held by several angles: the one every
// other document gives (the angle of the lowest handle), not the first met in the angle list. Four
// angles of 1544.40 to 1544.63 mm under one number are 1544 mm in the part list and the tables; the
// card and the drawing gave 1545 where the first met was the 1544.63 mm one. Read back by ezdxf.
#include "plugin_fixture.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/model/plugin_queries.h"
#include "model/parts/angle/jgpart.h"
#include "platform/paths.h"

#include <cstring>
#include <string>

using namespace plugintest;

namespace {

struct NumberedAngleMap : ::testing::Test {
    NumberedAngleMap()
    {
        PluginTower().Empty();
        PluginTower().m_sTaType[0] = 0;
    }
    ~NumberedAngleMap() override
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
        CurSegI = 1;
    }
    CJgPart* Angle(const char* partNo, double length)
    {
        CJgPart* jg = PluginTower().Jg.Add(true);
        std::strcpy(jg->partNo, partNo);
        jg->segNo = 1;
        jg->startPos = f3dPoint(0, 0, 0);
        jg->endPos = f3dPoint(0, 0, length);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        return jg;
    }
    // Number 7 held by four angles, the first met 1544.63 mm long with the highest handle; the
    // one of the lowest handle, which stands for the number, is 1544.40 mm.
    CJgPart* FourAnglesOfOneNumber()
    {
        CJgPart* firstMet = Angle("7", 1544.63);
        CJgPart* standing = Angle("7", 1544.40);
        Angle("7", 1544.55);
        Angle("7", 1544.50);
        PluginTower().Jg.SetHandle(firstMet, 0x7000);
        return standing;
    }
};

size_t Count(const std::string& listing, const std::string& line) { return Occurrences("\n" + listing, "\n" + line + "\n"); }

} // namespace

TEST_F(NumberedAngleMap, TheFinderGivesTheAngleThatStandsForTheNumber)
{
    CJgPart* standing = FourAnglesOfOneNumber();
    int count = 0;
    EXPECT_EQ(FindPartByNo(PluginTower(), "7", &count), standing);
    EXPECT_EQ(count, 4);
    const CPartNoIndex index(PluginTower());
    count = 0;
    EXPECT_EQ(index.Find("7", &count), standing);
    EXPECT_EQ(count, 4);
}

TEST_F(NumberedAngleMap, TheCardGivesTheLengthOfTheTables)
{
    PluginHost host;
    FourAnglesOfOneNumber();
    g_sysSetPara.ModulateLongJg = 0;
    g_sysSetPara.CreatePartCard = 1;
    g_sysSetPara.JgCard = (GetProgramFolder() / "Sys" / "JgCard.dwg").string().c_str();
    ASSERT_EQ(host.Run({ "PartMapGroupJg" }), 0) << host.Transcript();
    const auto cards = vektest::Home() / "numbered-cards.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), cards));
    const std::string card = EzdxfListing(cards);
    EXPECT_EQ(card.rfind("errors 0\n", 0), 0u) << card.substr(0, 2000);
    EXPECT_EQ(Count(card, "mtext 7"), 1u) << card;
    EXPECT_GE(Count(card, "mtext 1544"), 1u) << card;
    EXPECT_EQ(card.find("1545"), std::string::npos) << card;
}

TEST_F(NumberedAngleMap, TheDrawingByNumberGivesTheLengthOfTheTables)
{
    PluginHost host;
    FourAnglesOfOneNumber();
    g_sysSetPara.ModulateLongJg = 0;
    ASSERT_EQ(host.Run({ "PartMapOneByOne", "PartNo=7", "OK", "0,0" }), 0) << host.Transcript();
    const auto drawing = vektest::Home() / "numbered-drawing.dxf";
    ASSERT_TRUE(cad::WriteDxf(host.Db(), drawing));
    const std::string drawn = EzdxfListing(drawing);
    EXPECT_EQ(Count(drawn, "text 塔型- 件号. 7* 4  Q345L100X10 长度=1544 mm"), 1u) << drawn;
    EXPECT_EQ(drawn.find("1545"), std::string::npos) << drawn;
}
