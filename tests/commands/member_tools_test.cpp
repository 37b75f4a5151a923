// The small member commands on the selection: positioning with its progress, the placement
// correction against the father angle, squaring the legs and marking anti-theft bolts.
#include "command_fixture.h"

#include "commands/reshape_commands.h"
#include "model/parts/angle/groupjg.h"

#include <cmath>

using namespace cmdtest;

namespace {

// Sets host.selected, runs one command and reads the changed records and the recorded UI events.
// Angle makes two new nodes on every call, so angles share a node only where a test passes the
// same one to Jg itself. Messages are checked with and without a selection, because some commands
// report either way.
class MemberToolsTest : public CommandTest {
protected:
    // Keeps the percentages in the order in which they were shown and leaves out other events.
    std::vector<int> ProgressSteps() const
    {
        std::vector<int> steps;
        for (const UIEvent& e : ui.Events())
            if (e.kind == UIEvent::progressSet)
                steps.push_back(e.percent);
        return steps;
    }
    // The leg normals are taken as given, neither scaled nor squared, which lets a test hand in
    // legs that are not at right angles.
    CJgPart* Angle(f3dPoint s, f3dPoint e, f3dPoint nx, f3dPoint ny)
    {
        CJgPart* jg = Jg(Node(s.x, s.y, s.z), Node(e.x, e.y, e.z));
        jg->normX = nx;
        jg->normY = ny;
        jg->classFlags = JG_CLASS_PLAIN;
        return jg;
    }
};

TEST_F(MemberToolsTest, CorrectingLaysTheEndAgainstTheFatherAngle)
{
    // The father angle: legs facing -y and -x; the corrected angle runs on from one of its nodes.
    // Cases by the angle's legs and its base point style.
    struct Case {
        // The style names the father's leg, 2 for X and 3 for Y. In the third row the Y leg's
        // normal matches the father's X normal with a product of 1, while the X leg reaches only
        // 0.8 in size, so the Y leg is chosen.
        const char* what;
        f3dPoint nx, ny;
        int style;
        int wantStyle;
        // The 4 goes to the offset of the angle's own leg that lies against the father; the other
        // offset stays 0.
        int wantXOffset, wantYOffset;
    } cases[] = {
        { "X leg against the father's X leg (a tie goes to the X pair)", f3dPoint(0, -1, 0), f3dPoint(1, 0, 0), 0, 2, 4, 0 },
        { "X leg against the father's Y leg", f3dPoint(-1, 0, 0), f3dPoint(0, 1, 0), 0, 3, 4, 0 },
        { "Y leg against the father's X leg", f3dPoint(0.6, 0.8, 0), f3dPoint(0, -1, 0), 3, 2, 0, 4 },
        { "style 1 stays", f3dPoint(-1, 0, 0), f3dPoint(0, 1, 0), 1, 1, 4, 0 },
        { "flat push", f3dPoint(-1, 0, 0), f3dPoint(0, 1, 0), 4, 6, 4, 0 },
        { "given point keeps its design", f3dPoint(-1, 0, 0), f3dPoint(0, 1, 0), 7, 7, 0, 0 },
    };
    for (const Case& c : cases) {
        CJgPart* father = Angle(f3dPoint(0, 0, 0), f3dPoint(0, 0, 6000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
        CNode* on = Node(0, 0, 3000);
        // The father is found through the node the angle starts from, so this has to be set before
        // the correction.
        on->fatherJgHandle = father->handle;
        CJgPart* a = Jg(on, Node(0, 0, 4000));
        a->normX = c.nx;
        a->normY = c.ny;
        a->EditStartPosPara().basePosStyle = c.style;
        a->EditStartPosPara().offsetXDist = 7;
        // Angles of earlier rows remain in the tower; only the new one is selected.
        host.selected = { a->handle };
        OnCorrectJgPos(host, tower);
        EXPECT_EQ(a->StartPosPara().basePosStyle, c.wantStyle) << c.what;
        EXPECT_EQ(a->StartPosPara().offsetXStyle, c.wantXOffset) << c.what;
        EXPECT_EQ(a->StartPosPara().offsetYStyle, c.wantYOffset) << c.what;
    }
}

TEST_F(MemberToolsTest, PositioningShowsItsProgressWithoutTheLastStep)
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(Angle(f3dPoint(i * 100, 0, 0), f3dPoint(i * 100, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0))->handle);
    host.selected = ids;
    OnPosSelectedParts(host, tower);
    // Four angles give 0, 100/4 = 25, 50 and 75; the closing 100 is not sent.
    EXPECT_EQ(ProgressSteps(), (std::vector<int> { 0, 25, 50, 75 }));
}

TEST_F(MemberToolsTest, SquaringTheLegs)
{
    // The Y normal leans towards +y: its product with the X normal is about -0.196, where legs at
    // right angles give 0.
    CJgPart* a = Angle(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0.2, 0).normalized());
    host.selected = { a->handle };
    EXPECT_EQ(OnRemoveJgKaiHe(host, tower), 1);
    EXPECT_EQ(ui.LastMessage(), CString("角钢开合角移除成功！"));
    // The product of two vectors is their dot product, so zero means the legs are square.
    EXPECT_NEAR(a->normX * a->normY, 0, 1e-9);
    host.selected = {};
    // With nothing to square the result is 0, and a different message says so.
    EXPECT_EQ(OnRemoveJgKaiHe(host, tower), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有选中合适的角钢进行移除开合角！"));
}

TEST_F(MemberToolsTest, AntiTheftBoltsOfAnglesAndCombinedAngles)
{
    CJgPart* a = Angle(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CLsPart* plain = tower.Ls.Add(true);
    CLsPart* kept = tower.Ls.Add(true);
    // A non-zero nonStatHole keeps the bolt out of the marking, though it sits in the same list as
    // plain.
    kept->nonStatHole = 1;
    a->lsRefList->Append(plain, 1);
    a->lsRefList->Append(kept, 1);
    CGroupJgPart* g = tower.GroupJg.Add(true);
    g->startNode = Node(500, 0, 0);
    g->endNode = Node(500, 0, 1000);
    g->AppendSonJg();
    CLsPart* onSon = tower.Ls.Add(true);
    // Held by the sub-angle alone, so it is reached only by going from the combined angle to its
    // sub-angles.
    g->SonJg(2)->lsRefList->Append(onSon, 1);
    CLsPart* onGroup = tower.Ls.Add(true);
    g->lsRefList->Append(onGroup, 1);
    host.selected = { a->handle, g->handle };
    OnSetAntiTheftLs(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("被选中构件上的螺栓已全部指定为防盗螺栓!"));
    EXPECT_EQ(plain->antiTheft, 1);
    EXPECT_EQ(kept->antiTheft, 0);
    EXPECT_EQ(onSon->antiTheft, 1);
    EXPECT_EQ(onGroup->antiTheft, 0); // a combined angle marks its sub-angles' bolts only
    host.selected = {};
    // Removes the first message, so the same text below must come from the run with nothing
    // selected.
    ui.ClearEvents();
    OnSetAntiTheftLs(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("被选中构件上的螺栓已全部指定为防盗螺栓!"));
}

} // namespace
