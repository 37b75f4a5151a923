// What the segment commands tell a user when there is nothing of their kind to draw: no model, a
// model without segment numbers, a segment without angles or without plates, each said in its own
// words, with nothing drawn.
#include "plugin_fixture.h"

#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/session/plugin_session.h"
#include "model/parts/plate/plankpart.h"

using namespace plugintest;

namespace {

// Runs each row of a table on a newly imported example: the row either edits the parts' segment
// numbers in place or has the model closed, then its command runs on the chosen segment. The
// command must print the row's message, and the model space must hold as many entities afterwards
// as this count gave before.
size_t ModelSpaceEntities(cad::Database& db)
{
    size_t n = 0;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity&) { ++n; });
    return n;
}

} // namespace

TEST(SegmentMessages, EachCommandSaysWhyItDrawsNothing)
{
    struct Case {
        const char* name;
        std::function<void(CTower&)> change; // null: the model closed
        int segment;
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        { "closed FrontSegStru", nullptr, 1, "FrontSegStru", "没有导入模型" },
        { "closed SideSegStru", nullptr, 1, "SideSegStru", "没有导入模型" },
        { "closed FrontSegLine", nullptr, 1, "FrontSegLine", "没有导入模型" },
        { "parts without segments", [](CTower& t) {
              // Angles, angle groups and plates are all set to 0, so that no part of these kinds
              // carries a segment number.
              for (CJgPart& jg : t.Jg)
                  jg.segNo = 0;
              for (CGroupJgPart& group : t.GroupJg)
                  group.segNo = 0;
              for (CPlankPart& plate : t.Plank)
                  plate.segNo = 0;
          },
          1, "FrontSegStru", "模型中的构件还没有分段号" },
        { "plates only", [](CTower& t) { t.Plank.GetFirst()->segNo = 77; }, 77, "FrontSegStru", "第77段中没有角钢" },
        { "plates only, lines", [](CTower& t) { t.Plank.GetFirst()->segNo = 77; }, 77, "FrontSegLine", "第77段中没有角钢" },
        { "angles only", [](CTower& t) {
              // With every plate moved to segment 78, segment 1 is left without one.
              for (CPlankPart& plate : t.Plank)
                  plate.segNo = 78;
          },
          1, "PartMapGroupPlank", "第1段中没有钢板" },
        { "plates only, angle maps", [](CTower& t) { t.Plank.GetFirst()->segNo = 77; }, 77, "PartMapGroupJg", "第77段中没有角钢" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHost host;
        ASSERT_EQ(host.Run({ "ImportVek", Example("tower-with-feet.vek") }), 0);
        if (c.change)
            c.change(PluginTower());
        else
            ASSERT_EQ(host.Run({ "CloseVek" }), 0);
        CurSegI = int16_t(c.segment);
        // Counted after the import or close, so that a difference can come only from the command
        // under test.
        const size_t before = ModelSpaceEntities(host.Db());
        // Having nothing to draw still returns 0; the refusal shows only in the printed text.
        ASSERT_EQ(host.Run({ c.command }), 0);
        EXPECT_TRUE(host.Printed(c.said)) << host.Transcript();
        EXPECT_FALSE(host.Printed("请检查是否打开了正确的数据文件")) << host.Transcript();
        EXPECT_EQ(ModelSpaceEntities(host.Db()), before);
    }
}
