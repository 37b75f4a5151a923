// The drawing frames inserted from the host's command line: each choice of the frame dialog is its
// block of the support folder at the origin, dragged into place.
#include "plugin_fixture.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/foot_planform.h"

using namespace plugintest;

TEST(InsertMapFrm, EachChoiceInsertsItsFrameBlockAtTheOrigin)
{
    std::filesystem::create_directories(ProgramFolder());
    WriteTowerSys(ProgramFolder().string() + "/\n" + VEK_SUPPORT_SYS_DIR);
    PluginHost host(false);
    const char* blocks[] = { "A0", "A1", "A4-1", "A4-2" };
    for (int frame = 0; frame < 4; ++frame) {
        // each frame dragged from the origin to (100 x frame, 50)
        ASSERT_EQ(host.Run({ "InsertMapFrm", "Frame=" + std::to_string(frame), "OK", std::to_string(100 * frame) + ",50" }), 0);
        std::vector<const cad::Insert*> inserts;
        host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
            if (auto* insert = dynamic_cast<const cad::Insert*>(&e))
                inserts.push_back(insert);
        });
        ASSERT_EQ(inserts.size(), size_t(frame + 1));
        EXPECT_EQ(inserts.back()->block, blocks[frame]);
        EXPECT_EQ(inserts.back()->position.x, 100.0 * frame);
        EXPECT_EQ(inserts.back()->position.y, 50.0);
        EXPECT_EQ(inserts.back()->scale.x, 1.0);
        EXPECT_EQ(inserts.back()->rotation, 0.0);
        EXPECT_EQ(GetEntXrecHandle(inserts.back()->handle), 0u);
        EXPECT_TRUE(host.Db().FindBlock(blocks[frame]) != 0);
    }
    EXPECT_EQ(MapFrameBlockName(4), nullptr);
    // Cancel inserts nothing
    ASSERT_EQ(host.Run({ "InsertMapFrm", "CANCEL" }), 0);
    size_t count = 0;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity&) { ++count; });
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(host.CountPrinted("输入插入点"), 4);
}

TEST(InsertMapFrm, AFrameMissingFromTheSupportFolderInsertsNothing)
{
    PluginHost host; // the source tree's support folder holds no frames
    ASSERT_EQ(host.Run({ "InsertMapFrm", "Frame=0", "OK", "" }), 0);
    size_t count = 0;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity&) { ++count; });
    EXPECT_EQ(count, 0u);
}
