// The design context and the shared towers: rights, the designs' questions, scripted picks, and
// towers whose numbers can be checked by hand.
#include "design_fixture.h"

#include "model/base/client_mode.h"
#include "model/base/handle_session.h"

using namespace designtest;

namespace {

// A session whose user holds permission bit 0x2 alone and whose handles count up from 0x1000.
class FixedSession : public IHandleSession {
public:
    uint32_t GetNewHandle() override { return next++; }
    uint32_t GetCurUserPerm() const override { return 0x2; }
    uint32_t next = 0x1000;
};

class DesignContextTest : public DesignTest { };

TEST_F(DesignContextTest, StandaloneGrantsEveryRightClientModeAsksTheOwnerMask)
{
    // No session is in scope yet, so even an empty mask is granted.
    EXPECT_FALSE(ctx.IsClientMode());
    EXPECT_EQ(ctx.HasPermission(0), 1);
    FixedSession session;
    // From here the session's mask decides: 0x2 matches it, while 0x80000001 shares no bit with
    // it.
    CClientSessionScope scope(&session);
    EXPECT_TRUE(ctx.IsClientMode());
    EXPECT_EQ(ctx.HasPermission(0x2), 1);
    EXPECT_EQ(ctx.HasPermission(0x80000001u), 0);
}

TEST_F(DesignContextTest, QuestionsAreCaptionedVek)
{
    ui.AnswerMessage(IDNO, "继续?");
    EXPECT_FALSE(CDesignContext::AskYesNo("继续?", MB_ICONQUESTION | MB_DEFBUTTON2));
    ASSERT_EQ(ui.Events().size(), 1u);
    EXPECT_EQ(ui.Events()[0].caption, CString("Vek"));
    // The caller did not pass MB_YESNO; AskYesNo has to add it.
    EXPECT_EQ(ui.Events()[0].flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

TEST_F(DesignContextTest, ScriptedPicksComeInOrderWithCancels)
{
    view.Pick(0x40).Cancel();
    f3dLine line;
    EXPECT_EQ(view.PickLine(0, &line), std::optional<uint32_t>(0x40));
    EXPECT_EQ(line.id, 0x40);
    // Takes the queued cancel; an empty queue would also give nullopt, but with a test failure.
    EXPECT_EQ(view.PickLine(1, nullptr), std::nullopt);
    EXPECT_EQ(view.calls, (std::vector<std::string> { "PickLine0", "PickLine1" }));
}

TEST_F(DesignContextTest, TowersLieWhereTheirCommentsSay)
{
    VerticalWithRays v = MakeVerticalWithRays();
    EXPECT_EQ(v.vertical->IsNodeInJg(v.mid), 2);
    EXPECT_EQ(v.mid->fatherJgHandle, v.vertical->handle);
    // The X legs lie in the front face.
    for (CJgPart* jg : { v.vertical, v.ray1, v.ray2 }) {
        EXPECT_NEAR(jg->normX.y, -1, 1e-9);
        // The axis is not a unit vector (about 2121 to 3000 long), so rounding errors in this dot
        // product grow with it.
        EXPECT_NEAR(jg->normY * (jg->endPos - jg->startPos), 0, 1e-6);
        EXPECT_NEAR(jg->normY.mod(), 1, 1e-9);
    }
    CrossingDiagonals c = MakeCrossingDiagonals();
    EXPECT_EQ(c.a->IsNodeInJg(c.cross), 2);
    EXPECT_EQ(c.b->IsNodeInJg(c.cross), 2);
    LegSquare s = MakeLegSquare();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.leg[i]->IsNodeInJg(s.mid[i]), 2);
        for (int mir = 1; mir <= 3; ++mir)
            EXPECT_NE(s.mid[i]->GetMirNode(mir), nullptr) << i << " " << mir;
    }
    // The front ring angle runs from x = -1000 to 1000 at y = -1000: type 1 negates x and only
    // swaps its ends, type 2 negates y and gives the back one.
    EXPECT_EQ(s.front->GetMirJg(1), s.front);
    EXPECT_EQ(s.front->GetMirJg(2), s.ring[0]);
    EXPECT_EQ(s.side->GetMirJg(1), s.ring[1]);
}

} // namespace
