// The switch of the main window's view to the solid display as a user makes it, on the real display
// server: the picture of the example tower is the same to the pixel whether the view makes its
// angles' and plates' bodies several at a time or one after another.
#include "frame_test_support.h"

#include "app/display_rebuild.h"
#include "app/mainfrm.h"
#include "app/solid_pick.h"
#include "app/vekview.h"
#include "model/tower/tower.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdint>
#include <filesystem>

using namespace frametest;

namespace {

class SolidViewFrame : public StartupFixture {
protected:
    ~SolidViewFrame() override { g_solidsTogetherFrom = savedTogetherFrom; }

    static std::filesystem::path Example()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek";
    }

    const size_t savedTogetherFrom = g_solidsTogetherFrom;
};

TEST_F(SolidViewFrame, TheExampleTowerLooksTheSameMadeTogetherOrOneByOne)
{
    ASSERT_TRUE(Start({ "-nologo", Example().string() }));
    Frame()->resize(900, 700);
    QCoreApplication::sendPostedEvents();
    CVekView* view = Frame()->GetVekView();
    ASSERT_NE(view, nullptr);
    CTower* tower = CTower::GetCurTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_GT(tower->Plank.GetNodeNum(), 10);

    g_solidsTogetherFrom = 1;
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 文件 › 实体图
    view->OnDraw();
    ASSERT_TRUE(view->m_bSolidDisplay);
    const QImage together = view->LastFrame().copy();
    ASSERT_FALSE(together.isNull());
    // The plates drawn were made by the threads: none is marked changed any more.
    ASSERT_GT(SolidPlatesShown().size(), 10u);
    for (uint32_t h : SolidPlatesShown()) {
        CPlankPart* plate = tower->Plank.FromHandle(h);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->isModified, 0) << h;
    }

    // Back to lines, every body marked changed, and to solids again: each part made by one thread.
    ASSERT_TRUE(Frame()->OnCommand(32800));
    view->OnDraw();
    for (CJgPart& jg : tower->Jg)
        jg.SetModified();
    for (CPlankPart& plate : tower->Plank)
        plate.isModified = 1;
    for (CLsPart& ls : tower->Ls)
        ls.solidDirty = 1;
    g_solidsTogetherFrom = SIZE_MAX;
    ASSERT_TRUE(Frame()->OnCommand(32800));
    view->OnDraw();
    const QImage alone = view->LastFrame().copy();
    ASSERT_EQ(alone.size(), together.size());
    EXPECT_TRUE(alone == together);

    // The picture shows the tower: many pixels off the background.
    const QRgb background = alone.pixel(1, 1);
    int others = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            others += alone.pixel(x, y) != background;
    EXPECT_GT(others, 2000);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().GetString();
}

} // namespace
