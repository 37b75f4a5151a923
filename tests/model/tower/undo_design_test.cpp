// Undo of a design step: what the design removed comes back as it was, the anchor bolts of a
// foot's base plate with their anchor flag, which their stored record does not carry.
#include "tower_fixture.h"

#include "model/tower/tower_delete_support.h"
#include "model/tower/undo.h"
#include "model/tower/undo_design.h"

#include <gtest/gtest.h>

namespace {

using towertest::TowerFixture;

TEST(UndoDesign, RemovedAnchorBoltsComeBackAsAnchorBolts)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CFootPlank* foot = f.tower.Foot.Add(true);
    CPlankPart* base = foot->AppendPlank();
    CPlankPart* shoe = foot->AppendPlank();
    CLsPart* anchor = f.tower.Ls.Add(true);
    anchor->footAnchor = 1;
    CLsPart* shoeBolt = f.tower.Ls.Add(true);
    base->AppendLsRef(anchor->GetLsRef(0), 0);
    shoe->AppendLsRef(shoeBolt->GetLsRef(0), 0);
    const uint32_t hAnchor = anchor->handle, hShoeBolt = shoeBolt->handle;

    // A redesign of the foot: its plates and bolts go.
    {
        CDesignUndoStep step(f.tower, "2.71.1.6", buffers);
        foot->DeletePlanks();
        vek::towerdel::RemoveLs(f.tower, hAnchor);
        vek::towerdel::RemoveLs(f.tower, hShoeBolt);
    }
    ASSERT_EQ(f.tower.Ls.FromHandle(hAnchor), nullptr);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    ASSERT_NE(f.tower.Ls.FromHandle(hAnchor), nullptr);
    ASSERT_NE(f.tower.Ls.FromHandle(hShoeBolt), nullptr);
    EXPECT_EQ(f.tower.Ls.FromHandle(hAnchor)->footAnchor, 1);
    EXPECT_EQ(f.tower.Ls.FromHandle(hShoeBolt)->footAnchor, 0);
}

} // namespace
