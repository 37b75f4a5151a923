// Bolt holes in angle solids: which leg, which faces, the flat part, the show switches and a lost bolt.
#include "closed_solid.h"
#include "solid_fixture.h"
#include "solids/jg_solid_maker.h"

using solidtest::ClosedSolidProblems;
using solidtest::SignedVolume;
using solidtest::SolidTest;

namespace {

// Face positions of a plain angle: 0 start, 1 end, 2 Y inner, 3 Y outer, then the Y-leg holes' side
// faces, then X outer, X inner, the X-leg holes' side faces and the two leg edges.
int LoopsOf(fBody* body, int face)
{
    return body->faces.GetByIndex(face)->innerLoops.GetNodeNum();
}

} // namespace

using JgHole = SolidTest;

TEST_F(JgHole, OneHoleInEachLeg)
{
    CJgPart* jg = MakeJg();
    jg->showHoles = 1;
    AddHole(jg, f3dPoint(50, 0, 500), f3dPoint(0, -1, 0)); // X leg
    AddHole(jg, f3dPoint(0, 45, 300), f3dPoint(-1, 0, 0)); // Y leg
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    fBody* body = jg->body;
    EXPECT_EQ(body->vertices.GetNodeNum(), 12 + 2 * 24);
    EXPECT_EQ(body->faces.GetNodeNum(), 8 + 2 * 12);
    EXPECT_EQ(LoopsOf(body, 2), 1); // Y inner
    EXPECT_EQ(LoopsOf(body, 3), 1); // Y outer
    EXPECT_EQ(LoopsOf(body, 16), 1); // X outer, after the 12 side faces of the Y hole
    EXPECT_EQ(LoopsOf(body, 17), 1); // X inner
    EXPECT_EQ(body->faces.GetByIndex(2)->innerLoops.GetFirst()->GetNodeNum(), 12);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    // Hole diameter 20 + 1.5: two 12-gons of circumradius 10.75 through 10 mm each.
    EXPECT_NEAR(SignedVolume(*body), 1900.0 * 1000 - 2 * 3 * 10.75 * 10.75 * 10, 1e-6);
    // The rim of the X-leg hole lies on the X leg's outer face (y = 0) and inner face (y = 10).
    EXPECT_NEAR(body->vertices.GetByIndex(12 + 24)->y, 0, 1e-9);
    EXPECT_NEAR(body->vertices.GetByIndex(12 + 25)->y, 10, 1e-9);
}

TEST_F(JgHole, HolesFollowTheShowSwitches)
{
    for (int own : { 0, 1 }) {
        for (int all : { 0, 1 }) {
            CJgPart* jg = MakeJg();
            jg->showHoles = own;
            sys.showAllHoles = all;
            AddHole(jg, f3dPoint(50, 0, 500), f3dPoint(0, 1, 0));
            CJgSolidMaker maker;
            maker.CreateJgSolid(jg);
            const int holes = own || all ? 1 : 0;
            EXPECT_EQ(jg->body->faces.GetNodeNum(), 8 + 12 * holes) << own << all;
            EXPECT_EQ(ClosedSolidProblems(*jg->body), "") << own << all;
        }
    }
}

// |n.x| = |n.y|: the X leg takes it; a normal closer to x goes to the Y leg.
TEST_F(JgHole, BoltBetweenTheLegsGoesToTheXLeg)
{
    CJgPart* jg = MakeJg();
    jg->showHoles = 1;
    AddHole(jg, f3dPoint(50, 5, 500), f3dPoint(-1, -1, 0));
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    EXPECT_EQ(LoopsOf(jg->body, 2), 0);
    EXPECT_EQ(LoopsOf(jg->body, 4), 1); // X outer right after the Y-leg faces
    EXPECT_EQ(LoopsOf(jg->body, 5), 1);
    EXPECT_EQ(ClosedSolidProblems(*jg->body), "");
}

// A start flattening of the X leg presses it onto the Y leg: a Y-leg hole within the flat part goes
// through the flat part's broad faces; an X-leg hole there still goes through the X leg's faces.
TEST_F(JgHole, HoleInTheFlatPart)
{
    CJgPart* jg = MakeJg();
    jg->showHoles = 1;
    jg->flatPos = 1;
    jg->flatWing = 0;
    jg->flatLength = 100;
    AddHole(jg, f3dPoint(0, 50, 50), f3dPoint(-1, 0, 0)); // Y leg, in the flat part
    AddHole(jg, f3dPoint(0, 50, 600), f3dPoint(-1, 0, 0)); // Y leg, beyond it
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    fBody* body = jg->body;
    // 12 flattening faces, the end face, then Y inner (13) and Y outer (14).
    EXPECT_EQ(LoopsOf(body, 1), 1);
    EXPECT_EQ(LoopsOf(body, 2), 1);
    EXPECT_EQ(LoopsOf(body, 13), 1);
    EXPECT_EQ(LoopsOf(body, 14), 1);
    EXPECT_EQ(body->faces.GetNodeNum(), 19 + 24);
    EXPECT_EQ(ClosedSolidProblems(*body), "");
    // The flat hole's far rim lies on the flat bar's inner broad face, x = 2t.
    EXPECT_NEAR(body->vertices.GetByIndex(20)->x, 0, 1e-9);
    EXPECT_NEAR(body->vertices.GetByIndex(21)->x, 20, 1e-9);
}

// A reference whose bolt is gone: the message is shown, the body keeps its vertices without faces,
// and the angle stays marked modified so that the next request builds it again.
TEST_F(JgHole, LostBoltIsReportedAndTheAngleStaysModified)
{
    CJgPart* jg = MakeJg();
    jg->showHoles = 1;
    AddHole(jg, f3dPoint(50, 0, 500), f3dPoint(0, -1, 0));
    jg->GetLsRefList()->AppendEmpty();
    CJgSolidMaker maker;
    maker.CreateJgSolid(jg);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "指针遭遇失败");
    EXPECT_EQ(jg->body->vertices.GetNodeNum(), 12);
    EXPECT_EQ(jg->body->faces.GetNodeNum(), 0);
    EXPECT_EQ(jg->isModified, 1);
    // With holes hidden the references are not looked at.
    jg->showHoles = 0;
    maker.CreateJgSolid(jg);
    EXPECT_EQ(jg->body->faces.GetNodeNum(), 8);
    EXPECT_EQ(jg->isModified, 0);
    EXPECT_EQ(ui.Messages().size(), 1u);
}
