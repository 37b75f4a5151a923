// Open/close-angle zones of the angle drawings: where the legs stand away from 90 degrees at a
// node's plate, by leg angle and layer, merged when close, across the bends of a bent angle, and
// drawn with their notes and dimensions.
#include "plugin_fixture.h"

#include "cadplugin/partmap/huoqu_jg_part_map.h"
#include "cadplugin/partmap/jg_part_map_output.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_fields.h"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace plugintest;

namespace {

struct ZoneTower : ::testing::Test {
    ZoneTower()
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
        g_sysSetPara.ModulateLongJg = 0;
        savedGauges = JgZhunJuTbl;
        JgZhunJuTbl = JgZhunJuTable {};
        JgZhunJuTbl.rowCount = 1;
        JgZhunJuTbl.rows[0] = JgZhunJuRow { 100, 55, 0, 0, 0 };
    }
    ~ZoneTower() override
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
        JgZhunJuTbl = savedGauges;
    }
    CNode* Node(double z)
    {
        CNode* node = PluginTower().Node.Add(true);
        node->pos = f3dPoint(0, 0, z);
        return node;
    }
    // An angle along z from node a to node b whose legs stand at 90 + delta degrees.
    CJgPart* Angle(CNode* a, CNode* b, double delta, const char* layer = "SX1")
    {
        CJgPart* jg = PluginTower().Jg.Add(true);
        std::strcpy(jg->partNo, "201");
        std::strcpy(jg->layer, layer);
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        const double d = delta * std::numbers::pi / 180;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-std::cos(d), -std::sin(d), 0);
        return jg;
    }
    // A plate on the X leg at the node reaching from z0 to z1 along the angle.
    void Plate(CNode* node, double z0, double z1)
    {
        CPlankPart* plate = PluginTower().Plank.Add(true);
        plate->ucs.origin = f3dPoint(0, -5, 0);
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 0, 1);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        for (auto [x, y] : { std::pair { 10.0, z0 }, { 80.0, z0 }, { 80.0, z1 }, { 10.0, z1 } })
            plate->vertexList.append(MakePlankVertex(x, y, 0, 1, 0));
        node->linkRec.plankHandle[0] = plate->handle;
    }
    static std::vector<std::string> Notes(const std::vector<KAIHE_ZONE_STRU>& zones)
    {
        std::vector<std::string> notes;
        for (const KAIHE_ZONE_STRU& zone : zones)
            notes.push_back(zone.note);
        return notes;
    }
    JgZhunJuTable savedGauges {};
};

} // namespace

TEST_F(ZoneTower, AStraightAngleGetsAZoneAtEveryPlateWhereItsLegsStandOpen)
{
    CNode* a = Node(0);
    CNode* m = Node(1000);
    CNode* b = Node(2000);
    Plate(a, 0, 200);
    Plate(m, 900, 1100);
    Plate(b, 1800, 2000);
    CJgPartMap map;
    map.Create(Angle(a, b, 3));
    ASSERT_EQ(Notes(map.kaiHeZones), (std::vector<std::string> { "LE/+3.0°", "L890/+3.0°", "RE/+3.0°" }));
    const KAIHE_ZONE_STRU& mid = map.kaiHeZones[1];
    EXPECT_DOUBLE_EQ(mid.pt[0].x, 890);
    EXPECT_DOUBLE_EQ(mid.pt[4].x, 1110);
    EXPECT_DOUBLE_EQ(mid.length, 220);
    EXPECT_DOUBLE_EQ(mid.pt[0].y, -110);
    EXPECT_DOUBLE_EQ(mid.pt[8].y, -250);
    EXPECT_EQ(mid.side, 1); // no bolts on the X leg: below
    EXPECT_DOUBLE_EQ(map.kaiHeZones[0].pt[0].x, 0);
    EXPECT_DOUBLE_EQ(map.kaiHeZones[2].pt[4].x, 2000);
}

// Legs within 2° of square give no zone. Main members (layers "SZ", "LZ") had none either, though
// the bills ask for them to be opened: they are opened over their whole length, and so is an
// angle without a plate at its nodes.
TEST_F(ZoneTower, LegAnglesAndLayersThatGiveNoZone)
{
    struct Case {
        double delta;
        const char* layer;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        { 1.5, "SX1", {} },
        { 3, "SX1", { "L890/+3.0°" } },
        { -2, "SX1", {} },
        { -2.5, "SX1", { "L890/-2.5°" } },
        { 3, "SZ1", { "全长/+3.0°" } },
        { 3, "LZ2", { "全长/+3.0°" } },
        { -2.5, "LZ2", { "全长/-2.5°" } },
        { 2, "LZ2", {} },
        { 3, "TZ1", { "L890/+3.0°" } },
    };
    for (const Case& c : cases) {
        CNode* a = Node(0);
        CNode* m = Node(1000);
        CNode* b = Node(2000);
        Plate(m, 900, 1100);
        CJgPartMap map;
        map.Create(Angle(a, b, c.delta, c.layer));
        EXPECT_EQ(Notes(map.kaiHeZones), c.notes) << c.delta << " " << c.layer;
        PluginTower().Empty();
    }
}

TEST_F(ZoneTower, ZonesCloserThanTwoLegWidthsMergeAndAnEndZoneGivesItsNote)
{
    CNode* a = Node(0);
    CNode* m = Node(1500);
    CNode* b = Node(2000);
    Plate(m, 1400, 1600);
    Plate(b, 1800, 2000);
    CJgPartMap map;
    map.Create(Angle(a, b, 3));
    ASSERT_EQ(Notes(map.kaiHeZones), (std::vector<std::string> { "RE/+3.0°" }));
    EXPECT_DOUBLE_EQ(map.kaiHeZones[0].length, 610);
    EXPECT_DOUBLE_EQ(map.kaiHeZones[0].pt[0].x, 1390);
    EXPECT_DOUBLE_EQ(map.kaiHeZones[0].pt[4].x, 2000);
}

TEST_F(ZoneTower, TheZonesOfABentAngleAreMeasuredAlongTheDevelopedLengthAndKeepTheFirstNote)
{
    // Two segments in one line, each opened 3 degrees: 55 x sin 3° = 2.9 moves the gauge line.
    CNode* a = Node(0);
    CNode* m = Node(1000);
    CNode* b = Node(2000);
    Plate(m, 880, 1120);
    CJgPart* c = Angle(a, m, 3);
    CJgPart* n = Angle(m, b, 3);
    c->startOddment = 20;
    CHuoQuJgPart* bent = PluginTower().HuoQuJg.Add(true);
    bent->segList.Append(c);
    bent->segList.Append(n);
    CHuoQuJgPartMap map;
    map.Create(bent);
    // One plate at the bend: the first segment's end zone and the second's start zone, 1020 and
    // 1020 into the developed bar, merge under the first note.
    ASSERT_EQ(Notes(map.kaiHeZones), (std::vector<std::string> { "RE +3.0°" }));
    EXPECT_DOUBLE_EQ(map.kaiHeZones[0].pt[1].x, 890);
    EXPECT_DOUBLE_EQ(map.kaiHeZones[0].pt[5].x, 1020 + 130);

    // A leg angle that moves the gauge line less than 2: 55 x sin 2° = 1.9.
    c->normY = n->normY = f3dPoint(-std::cos(2 * std::numbers::pi / 180), -std::sin(2 * std::numbers::pi / 180), 0);
    CHuoQuJgPartMap flat;
    flat.Create(bent);
    EXPECT_TRUE(flat.kaiHeZones.empty());
}

TEST_F(ZoneTower, ZoneNotesAndDimensionsAreDrawnBelowTheAngle)
{
    PluginHost host;
    g_sysSetPara.ModulateLongJg = 0;
    CNode* a = Node(0);
    CNode* m = Node(1000);
    CNode* b = Node(2000);
    Plate(a, 0, 200);
    Plate(m, 900, 1100);
    CJgPart* jg = Angle(a, b, 3);
    DrawJgPartMap(jg, 0, 1);
    std::vector<std::string> notes, dims;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const cad::Text*>(&e); t && t->text.find("°") != std::string::npos) {
            notes.push_back(t->text);
            EXPECT_EQ(t->layer, "SIZEDIM");
        } else if (auto* d = dynamic_cast<const cad::Dimension*>(&e)) {
            dims.push_back(d->text);
        }
    });
    EXPECT_EQ(notes, (std::vector<std::string> { "LE/+3.0°", "L890/+3.0°" }));
    // The overall dimensions of both zones; without holes inside, nothing more.
    EXPECT_NE(std::find(dims.begin(), dims.end(), "210"), dims.end());
    EXPECT_NE(std::find(dims.begin(), dims.end(), "220"), dims.end());
    // In the customer's style the notes go, the dimensions stay.
    g_sysSetPara.PartMapStyle = 1;
    DrawJgPartMap(jg, 1, 1);
    int notesNow = 0, dims220 = 0;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const cad::Text*>(&e); t && t->text.find("°") != std::string::npos)
            ++notesNow;
        else if (auto* d = dynamic_cast<const cad::Dimension*>(&e); d && d->text == "220")
            ++dims220;
    });
    EXPECT_EQ(notesNow, 2);
    EXPECT_EQ(dims220, 2);
    g_sysSetPara.SetDefaults();
}
