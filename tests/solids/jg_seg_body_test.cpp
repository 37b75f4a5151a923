// BuildJgSegBody: the leg-clash test of one angle's leg region against another angle's solid.
#include "solid_fixture.h"
#include "solids/jg_seg_body.h"

using solidtest::SolidTest;

using JgSegBody = SolidTest;

TEST_F(JgSegBody, AngleWithItselfOrMissingGivesNothing)
{
    CJgPart* jg = MakeJg();
    EXPECT_EQ(BuildJgSegBody(jg, 0, jg, 0, -1), 0);
    EXPECT_EQ(BuildJgSegBody(jg, 0, nullptr, 0, -1), 0);
    EXPECT_EQ(BuildJgSegBody(nullptr, 0, jg, 0, -1), 0);
    EXPECT_EQ(jg->body, nullptr);
}

// The region beside the X leg lies on the X leg's outer side (-y) and beyond its tip (+x).
TEST_F(JgSegBody, AngleCrossingTheLegRegionClashes)
{
    CJgPart* jg = MakeJg();
    CJgPart* across = MakeJg();
    across->startPos.Set(-200, -60, 500);
    across->endPos.Set(400, -60, 500);
    across->normX.Set(0, 0, -1);
    across->normY.Set(0, 1, 0);
    EXPECT_EQ(BuildJgSegBody(jg, 0, across, 0, -1), 1);
    EXPECT_NE(across->body, nullptr);
    EXPECT_EQ(across->isModified, 0);

    CJgPart* far = MakeJg();
    far->startPos.Set(-200, -3000, 500);
    far->endPos.Set(400, -3000, 500);
    far->normX.Set(0, 0, -1);
    far->normY.Set(0, 1, 0);
    EXPECT_EQ(BuildJgSegBody(jg, 0, far, 0, 5), 0);
    EXPECT_EQ(BuildJgSegBody(jg, 1, far, 0, 5), 0);
}
