// Part drawings without cards in the grid of cells: a long angle or a big plate ran into the next
// cell, through its neighbour's drawing, without a word (the bent-legs example's 8,305 mm leg
// 132 units past its cell). A part whose drawing reaches out of its cell is now named with how
// far, and a grid wide enough names none and keeps every drawing inside its cell.
#include "plugin_fixture.h"

#include "cadplugin/partmap/part_map_grid.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"

#include <functional>
#include <regex>
#include <set>

using namespace plugintest;

namespace {

// The part numbers named as reaching out of their cells.
std::set<std::string> NamedOverCell(const std::string& transcript)
{
    static const std::regex named("构件(\\S+?)的构件图宽[0-9]+、高[0-9]+,超出构件图单元");
    std::set<std::string> parts;
    for (std::sregex_iterator it(transcript.begin(), transcript.end(), named), end; it != end; ++it)
        parts.insert((*it)[1]);
    return parts;
}

// The box of everything drawn in model space.
cad::Extents ModelSpaceBox(cad::Database& db)
{
    cad::Extents box;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) { box.AddBox(db.EntityExtents(e)); });
    return box;
}

} // namespace

TEST(PartMapCells, ALongAngleOrABigPlateOutOfItsCellIsNamed)
{
    struct Case {
        const char* example;
        const char* command;
        int segment;
        std::function<void(CTower&)> change; // the part made long or big
    };
    const Case cases[] = {
        { "tower-with-bent-legs.vek", "PartMapGroupJg", 1, nullptr },
        // The first angle of segment 2 stretched to 7 m, with every angle of its number: parts
        // of one number are of one size.
        { "tower-with-feet.vek", "PartMapGroupJg", 2,
          [](CTower& t) {
              std::string partNo;
              for (CJgPart& jg : t.Jg)
                  if (jg.segNo == 2 && !(jg.classFlags & (JG_CLASS_SPLIT | JG_CLASS_SEGMENT))) {
                      partNo = jg.partNo;
                      break;
                  }
              for (CJgPart& jg : t.Jg)
                  if (jg.segNo == 2 && !(jg.classFlags & (JG_CLASS_SPLIT | JG_CLASS_SEGMENT)) && jg.partNo == partNo) {
                      const f3dPoint along = (jg.endPos - jg.startPos).normalized();
                      jg.endPos = jg.startPos + along * 7000.0;
                  }
          } },
        // The first plate of segment 1 made five times its size.
        { "tower-with-feet.vek", "PartMapGroupPlank", 1,
          [](CTower& t) {
              for (CPlankPart& plate : t.Plank)
                  if (plate.segNo == 1) {
                      for (f3dPoint* v = plate.vertexList.GetFirst(); v; v = plate.vertexList.GetNext())
                          v->x *= 5, v->y *= 5;
                      return;
                  }
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.example) + " " + c.command);
        // With the default grid: the longest part of the segment (the bent leg, a 7 m angle, the
        // base plate) is among those named.
        PluginHost host;
        ASSERT_EQ(host.Run({ "ImportVek", Example(c.example) }), 0);
        if (c.change)
            c.change(PluginTower());
        CurSegI = int16_t(c.segment);
        const bool plates = std::string(c.command) == "PartMapGroupPlank";
        std::vector<std::string> answers { c.command };
        if (plates)
            answers.push_back("OK"); // the title items
        ASSERT_EQ(host.Run(answers), 0);
        const std::set<std::string> named = NamedOverCell(host.Transcript());
        EXPECT_FALSE(named.empty()) << host.Transcript();
        std::string longest;
        double most = 0;
        CTower& tower = PluginTower();
        if (plates) {
            for (CPlankPart& plate : tower.Plank)
                if (plate.segNo == c.segment && PlateSize(plate).length > most)
                    most = PlateSize(plate).length, longest = plate.partNo;
        } else {
            for (CJgPart& jg : tower.Jg)
                if (jg.segNo == c.segment && !(jg.classFlags & (JG_CLASS_SPLIT | JG_CLASS_SEGMENT)) && jg.GetLength() > most)
                    most = jg.GetLength(), longest = jg.partNo;
            for (CHuoQuJgPart& bent : tower.HuoQuJg) {
                CJgPart** first = bent.segList.GetFirst();
                if (first && (*first)->segNo == c.segment && bent.GetLength() > most)
                    most = bent.GetLength(), longest = bent.partNo;
            }
        }
        EXPECT_TRUE(named.count(longest)) << longest << "\n" << host.Transcript();
        EXPECT_FALSE(host.Printed("未能绘制"));

        // A grid wide and high enough: nothing named, and the drawings stay in their cells (the
        // whole drawing inside the grid of as many cells as there are parts).
        PluginHost wide;
        ASSERT_EQ(wide.Run({ "ImportVek", Example(c.example) }), 0);
        if (c.change)
            c.change(PluginTower());
        CurSegI = int16_t(c.segment);
        g_sysSetPara.nColumnWidth = 1500;
        g_sysSetPara.RowHigh = 600;
        ASSERT_EQ(wide.Run(answers), 0);
        EXPECT_TRUE(NamedOverCell(wide.Transcript()).empty()) << wide.Transcript();
        const cad::Extents box = ModelSpaceBox(wide.Db());
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_GE(box.max.y, -1e-6); // the first row's cells reach down from 300 above the origin
        EXPECT_LE(box.max.y, 300.5);
        g_sysSetPara.SetDefaults();
    }
}
