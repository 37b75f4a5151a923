// A table placed in the host's window as a user places it: the corner chosen, the outline moved
// with the cursor, and the right button (Enter) at the placing prompt.
#include "plugin_fixture.h"
#include "window/host_window_fixture.h"

#include <algorithm>

namespace {

const auto* const g_tableWidgets = testing::AddGlobalTestEnvironment(new cadtest::WidgetApplication);

} // namespace

// Enter at "请点材料表位置,<Enter退出>" leaves the table at the corner it was offered at: the
// chosen corner of the drawing (here its upper right), not the origin.
TEST(DrawTableWindow, EnterAtThePlacingPromptLeavesTheTableAtTheDrawingsCorner)
{
    plugintest::WriteDefaultTowerSys();
    cadtest::WindowHost host({ MAPZUN_MODULE });
    host.AddLine({ 1000, 1000, 0 }, { 1100, 1050, 0 });
    std::string placing;
    host.Drive({
        [&](const std::string&) { host.Type("BoltPadBOM"); },
        [&](const std::string&) { host.Type("OK"); }, // the corner dialog: upper right
        [&](const std::string& prompt) {
            placing = prompt;
            host.Move({ 1030, 1020, 0 });
            host.Click({ 1030, 1020, 0 }, Qt::RightButton);
        },
    });
    EXPECT_NE(placing.find("请点材料表位置"), std::string::npos) << placing;
    double right = -1e9, top = -1e9, left = 1e9;
    for (const cad::Line* line : host.All<cad::Line>()) {
        if (line->start.x == 1000 && line->start.y == 1000)
            continue; // the drawing's own line
        right = std::max({ right, line->start.x, line->end.x });
        top = std::max({ top, line->start.y, line->end.y });
        left = std::min({ left, line->start.x, line->end.x });
    }
    EXPECT_DOUBLE_EQ(right, 1100);
    EXPECT_DOUBLE_EQ(top, 1050);
    EXPECT_GT(left, 900);
}
