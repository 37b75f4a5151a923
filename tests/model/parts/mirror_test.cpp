// Mirror partners of nodes and angles, and mirror copies taking their properties over from their sources.
#include "model/parts/mirror.h"
#include "model/tower/tower.h"

#include <gtest/gtest.h>

#include <cstring>

#include "legnorm_fixture.h"

namespace {

using legnormtest::TowerTest;

// Adds a builder for upright angles at a chosen place. Mirror partners can then be laid out by
// flipping the sign of x, y or both.
class MirrorTest : public TowerTest {
protected:
    // A vertical angle at (x, y) from z 0 to 1000 between two new nodes.
    CJgPart* Post(double x, double y, bool reversed = false)
    {
        CNode* a = Node(x, y, 0);
        CNode* b = Node(x, y, 1000);
        // A reversed angle joins the same two positions from the top down. Its start node is then
        // the mirror image of the other angle's end node, which a partner search has to allow for.
        CJgPart* jg = reversed ? Jg(b, a, f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0))
                               : Jg(a, b, f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
        // Gauges 0: a redesign of ridge style 0 and base style 0 puts the ridge on the nodes.
        jg->useOwnGauge = 1;
        for (int i = 0; i < 4; ++i)
            jg->gaugeX[i] = jg->gaugeY[i] = 0;
        return jg;
    }
};

// ---- nodes -----------------------------------------------------------------------------------

TEST_F(MirrorTest, NodeOnTheMirrorPlaneIsItsOwnImage)
{
    CNode* onYz = Node(0, 500, 100);
    CNode* other = Node(0, -500, 100);
    onYz->mirYHandle = other->handle; // not asked for: the node lies on the plane
    EXPECT_EQ(onYz->GetMirNode(1), onYz);
    // Type 2 flips y, and this node has y = 500, so it is not its own image here: (0, -500, 100)
    // is looked up and found.
    EXPECT_EQ(onYz->GetMirNode(2), other);
    CNode* onZ = Node(0, 0, 100);
    // With x and y both 0 each of the three types maps the position onto itself.
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(onZ->GetMirNode(t), onZ);
}

TEST_F(MirrorTest, NodePartnerStoredOrFoundByPosition)
{
    CNode* n = Node(100, 200, 300);
    CNode* byX = Node(-100, 200, 300);
    CNode* byY = Node(100, -200, 300);
    CNode* byZ = Node(-100, -200, 300);
    CNode* elsewhere = Node(5, 5, 5);
    // Type 1 flips x, type 2 flips y and type 3 flips both. No partner is stored yet, so all three
    // are found by their coordinates.
    EXPECT_EQ(n->GetMirNode(1), byX);
    EXPECT_EQ(n->GetMirNode(2), byY);
    EXPECT_EQ(n->GetMirNode(3), byZ);
    // A stored partner wins, even away from the mirrored position.
    n->mirZHandle = elsewhere->handle;
    EXPECT_EQ(n->GetMirNode(3), elsewhere);
    // A stored handle naming no node falls back to the position.
    n->mirZHandle = 0x9999;
    EXPECT_EQ(n->GetMirNode(3), byZ);
    // Types outside 1 to 3 give null, even though this node has partners.
    EXPECT_EQ(n->GetMirNode(0), nullptr);
    EXPECT_EQ(n->GetMirNode(4), nullptr);
    // The mirrored position (-5, 5, 5) holds no node, and no partner is stored.
    EXPECT_EQ(elsewhere->GetMirNode(1), nullptr);
}

TEST_F(MirrorTest, NodeCopyTakesItsFatherOver)
{
    CNode* father = Node(100, 200, 300);
    father->SetLayer("SP3");
    father->attachType = NODE_ATTACH_NONE;
    father->cfgWord = 0x6;
    CNode* copy = Node(7, 7, 7);
    copy->fatherNodeHandle = father->handle;
    copy->SetLayer("SPQ");
    // The father's position is mirrored and replaces the copy's own (7, 7, 7); type 2 turns y =
    // 200 into -200. In the layer name only the last character changes, from '3' to '1', and the
    // rest comes from the father.
    copy->CopyMirProp(2);
    EXPECT_POINT_NEAR(copy->pos, 100, -200, 300);
    EXPECT_STREQ(copy->layer, "SP1");
    EXPECT_EQ(copy->cfgWord, 0x6u);

    const struct {
        const char* father;
        int type;
        const char* copy;
    } letters[] = {
        { "SPT", 2, "SPT" }, { "SP1", 1, "SP2" }, { "SP2", 3, "SP3" }, { "SPA", 1, "SPQ" }, // own letter kept
        { "SP1", 4, "SPQ" }, // no such type: own letter kept
    };
    for (const auto& c : letters) {
        father->SetLayer(c.father);
        // Each round overwrites the copy's layer, so it is set back first. The fallback to the
        // copy's own letter then shows as 'Q'.
        copy->SetLayer("SPQ");
        copy->CopyMirProp(c.type);
        EXPECT_STREQ(copy->layer, c.copy) << c.father << " type " << c.type;
    }
}

TEST_F(MirrorTest, NodeCopyFrontBackLetterFollowsThePartnerType)
{
    CNode* father = Node(100, 200, 300);
    father->SetLayer("SPQ");
    CNode* byX = Node(-100, 200, 300); // type-1 partner: stays on the front
    CNode* byY = Node(100, -200, 300); // type-2 partner: goes to the back
    for (CNode* c : { byX, byY })
        c->fatherNodeHandle = father->handle;
    byX->CopyMirProp(1);
    byY->CopyMirProp(2);
    // 'Q' turns into 'H' only when y is flipped, while 'Z' turns into 'Y' only when x is flipped.
    // Each pair has one mirror type that leaves it unchanged.
    EXPECT_STREQ(byX->layer, "SPQ");
    EXPECT_STREQ(byY->layer, "SPH");
    father->SetLayer("SPZ");
    byX->CopyMirProp(1);
    byY->CopyMirProp(2);
    EXPECT_STREQ(byX->layer, "SPY");
    EXPECT_STREQ(byY->layer, "SPZ");
}

// The father supplies the size of the offset and the copy keeps its sign: 100 with a copy at -5
// gives -100, with a copy at 5 it gives 100. The father's own sign doesn't decide the result.
TEST_F(MirrorTest, NodeCopyOffsetKeepsItsOwnSign)
{
    CNode* base = Node(0, 0, 0);
    CJgPart* post = Jg(base, Node(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CNode* father = Node(0, 0, 100, post->handle);
    father->attachType = NODE_ATTACH_OFFSET;
    father->attachJg[0] = post->handle;
    father->attachNode[0] = base->handle;
    father->attachOffset = 100;
    CNode* copy = Node(0, 0, 0, post->handle);
    copy->fatherNodeHandle = father->handle;
    copy->attachJg[0] = post->handle; // the attach objects are not taken over
    copy->attachNode[0] = base->handle;
    copy->attachOffset = -5;
    copy->CopyMirProp(1);
    EXPECT_EQ(copy->attachType, NODE_ATTACH_OFFSET);
    EXPECT_EQ(copy->attachOffset, -100);
    copy->attachOffset = 5;
    copy->CopyMirProp(1);
    EXPECT_EQ(copy->attachOffset, 100);
}

// Neither an unset father nor the handle 0x9999, which names no node, may lead to a partial copy.
// A type 1 copy would otherwise have changed the letter and the sign of x.
TEST_F(MirrorTest, NodeWithoutFatherTakesNothing)
{
    CNode* n = Node(1, 2, 3);
    n->SetLayer("SP1");
    n->CopyMirProp(1);
    n->fatherNodeHandle = 0x9999;
    n->CopyMirProp(1);
    EXPECT_STREQ(n->layer, "SP1");
    EXPECT_POINT_NEAR(n->pos, 1, 2, 3);
}

TEST_F(MirrorTest, NodeSyncReachesItsPartnersOnlyFromTheSource)
{
    CNode* source = Node(100, 200, 300);
    source->SetLayer("SP1");
    CNode* byX = Node(-100, 200, 300);
    CNode* byY = Node(100, -200, 300);
    CNode* byZ = Node(-100, -200, 300);
    // The handle names do not follow the flipped coordinate: mirYHandle holds the type 1 partner,
    // whose x is flipped, mirXHandle the type 2 partner, whose y is flipped, and mirZHandle the
    // type 3 partner.
    source->mirYHandle = byX->handle;
    source->mirXHandle = byY->handle;
    source->mirZHandle = byZ->handle;
    for (CNode* c : { byX, byY, byZ })
        c->fatherNodeHandle = source->handle;

    byX->SyncMirProp(1); // a mirror copy passes nothing on
    // The copy has a father set, which is what stops it from passing anything on, so the layer
    // stays empty.
    EXPECT_STREQ(byY->layer, "");
    source->SyncMirProp(1);
    // From the source letter '1' the types 1, 2 and 3 give '2', '3' and '4'.
    EXPECT_STREQ(byX->layer, "SP2");
    EXPECT_STREQ(byY->layer, "SP3");
    EXPECT_STREQ(byZ->layer, "SP4");
}

TEST_F(MirrorTest, NodeSyncModeTwoTurnsThePartnersOffsets)
{
    CNode* source = Node(100, 200, 300);
    CNode* byX = Node(-100, 200, 300);
    CNode* byY = Node(100, -200, 300);
    source->attachOffset = 50;
    byX->attachOffset = 10;
    byY->attachOffset = 20;
    // The arguments are the target's handle, the mode and the mirror type. Mode 2 reverses the
    // offsets the partners already have instead of handing over the source's 50, and byY is turned
    // as well although only byX is named.
    source->SyncMirPropTo(byX->handle, 2, 1);
    EXPECT_EQ(byX->attachOffset, -10);
    EXPECT_EQ(byY->attachOffset, -20);
    EXPECT_EQ(source->attachOffset, 50);
    source->SyncMirPropTo(0x9999, 2, 1); // nothing found: nothing happens
    EXPECT_EQ(byX->attachOffset, -10);

    // A node on a mirror plane is its own image; its offset stays.
    CNode* onPlane = Node(0, 200, 300);
    onPlane->attachOffset = 30;
    // The node named is also the node calling, so turning the partners' offsets must leave out a
    // node that is its own image.
    onPlane->SyncMirPropTo(onPlane->handle, 2, 1);
    EXPECT_EQ(onPlane->attachOffset, 30);
}

// A second sign change would cancel the first and bring 10 back to 10, so the partners have to be
// turned once in total and not once for each stored handle.
TEST_F(MirrorTest, NodeSyncModeTwoTurnsEachPartnerOnceWhateverIsStored)
{
    // Stored partners by count: with two or three of them the offsets still change sign once.
    for (int storedCount = 0; storedCount <= 3; ++storedCount) {
        SCOPED_TRACE(storedCount);
        const double x = 100 + 1000 * storedCount; // apart from the earlier rounds' nodes
        CNode* source = Node(x, 200, 300);
        CNode* acrossX = Node(x, -200, 300); // the partner kept in mirXHandle
        CNode* acrossY = Node(-x, 200, 300); // mirYHandle
        CNode* acrossZ = Node(-x, -200, 300); // mirZHandle
        acrossX->attachOffset = 10;
        acrossY->attachOffset = 20;
        acrossZ->attachOffset = 30;
        // In the same order as partners, so that a count of 2 stores the mirX and mirY partners
        // and leaves mirZ empty.
        uint32_t* slots[3] = { &source->mirXHandle, &source->mirYHandle, &source->mirZHandle };
        CNode* partners[3] = { acrossX, acrossY, acrossZ };
        for (int i = 0; i < storedCount; ++i)
            *slots[i] = partners[i]->handle;
        source->SyncMirProp(2);
        // With nothing stored, no partner is turned. A single stored handle is enough to turn all
        // three, the others being found by position.
        const double sign = storedCount > 0 ? -1.0 : 1.0;
        EXPECT_EQ(acrossX->attachOffset, 10 * sign);
        EXPECT_EQ(acrossY->attachOffset, 20 * sign);
        EXPECT_EQ(acrossZ->attachOffset, 30 * sign);
    }
}

// ---- angles ----------------------------------------------------------------------------------

TEST_F(MirrorTest, AnglePartnerFoundByItsMirroredNodesInEitherDirection)
{
    CJgPart* jg = Post(1000, 1000);
    CJgPart* mir = Post(-1000, 1000, true); // runs from E to S
    // No partner is stored, so the match comes from the nodes: the start of one angle mirrors onto
    // the end of the other.
    EXPECT_EQ(jg->mirYHandle, 0u);
    EXPECT_EQ(jg->GetMirJg(1), mir);
    // Type 2 would need an angle between nodes at (1000, -1000), and there is none.
    EXPECT_EQ(jg->GetMirJg(2), nullptr);
    jg->mirYHandle = 0x9999; // names no angle: the nodes decide
    EXPECT_EQ(jg->GetMirJg(1), mir);
    CJgPart* stored = Post(5, 5);
    jg->mirYHandle = stored->handle;
    // A stored handle that resolves wins over the nodes, even though this angle stands at (5, 5),
    // far from the mirrored place.
    EXPECT_EQ(jg->GetMirJg(1), stored);
    EXPECT_EQ(jg->GetMirJg(0), nullptr);
    EXPECT_EQ(jg->GetMirJg(4), nullptr);
    jg->endNode = nullptr;
    // The stored partner still exists here, yet the answer is null: an angle lacking an end node
    // gets no partner at all.
    EXPECT_EQ(jg->GetMirJg(1), nullptr);
}

// The stored handle names a living angle, but one of the wrong list, so it counts as unresolved
// and the search goes on by the nodes among the combined angles.
TEST_F(MirrorTest, CombinedAnglePartnerIsFoundAmongTheCombinedAngles)
{
    CJgPart* plain = Post(-1000, -1000); // between the mirrored nodes, but not combined
    CGroupJgPart* g = tower.GroupJg.Add(true);
    g->startNode = Node(1000, 1000, 0);
    g->endNode = Node(1000, 1000, 1000);
    CGroupJgPart* m = tower.GroupJg.Add(true);
    // The nodes are taken over in swapped order, so this partner is found running in the opposite
    // direction.
    m->startNode = plain->endNode;
    m->endNode = plain->startNode;
    g->mirZHandle = plain->handle; // the angle list holds no combined angle: never taken
    EXPECT_EQ(g->GetMirJg(3), m);
}

TEST_F(MirrorTest, SubAnglePartnerSitsInTheSameSlotOfTheMirrorCombinedAngle)
{
    // The link goes both ways: the combined angle lists the sub-angle in a slot, and the sub-angle
    // carries the son flag and the handle of its combined angle. The sub-angles share the nodes of
    // the combined angle, so the nodes alone couldn't tell them apart.
    auto makeGroup = [this](double x, double y) {
        CGroupJgPart* g = tower.GroupJg.Add(true);
        g->startNode = Node(x, y, 0);
        g->endNode = Node(x, y, 1000);
        for (int i = 0; i < 2; ++i) {
            CJgPart* son = tower.Jg.Add(true);
            son->classFlags |= JG_CLASS_SON;
            son->groupJgHandle = g->handle;
            son->startNode = g->startNode;
            son->endNode = g->endNode;
            g->sonJgHandle[i] = son->handle;
        }
        return g;
    };
    CGroupJgPart* g = makeGroup(1000, 1000);
    CGroupJgPart* byNodes = makeGroup(1000, -1000);
    CGroupJgPart* stored = makeGroup(50, 50);
    // Slot 1 is used so that a lookup always taking slot 0 would be noticed.
    CJgPart* son1 = tower.Jg.FromHandle(g->sonJgHandle[1]);

    // The way goes from the sub-angle up to g, across to the mirror of g and down into the slot
    // with the same index.
    EXPECT_EQ(son1->GetMirJg(2), tower.Jg.FromHandle(byNodes->sonJgHandle[1]));
    g->mirXHandle = stored->handle;
    // A stored partner of the combined angle overrides the one found by nodes, and the sub-angle
    // follows it.
    EXPECT_EQ(son1->GetMirJg(2), tower.Jg.FromHandle(stored->sonJgHandle[1]));
    stored->sonJgHandle[1] = 0x9998; // the slot names no angle
    EXPECT_EQ(son1->GetMirJg(2), nullptr);
    g->sonJgHandle[1] = 0; // the sub-angle is in no slot of its combined angle
    EXPECT_EQ(son1->GetMirJg(2), nullptr);
    // The missing partners above are ordinary results and stay silent. Only a sub-angle whose
    // combined angle can't be found puts up a message.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MirrorTest, SubAngleWithoutItsCombinedAngleSaysSo)
{
    CJgPart* son = Post(1000, 1000);
    son->classFlags |= JG_CLASS_SON;
    son->groupJgHandle = 0x9999;
    EXPECT_EQ(son->GetMirJg(1), nullptr);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("指针遭遇失败") });
}

TEST_F(MirrorTest, MirrorCopyPassesNothingOn)
{
    CJgPart* copy = Post(1000, 1000);
    CJgPart* other = Post(-1000, 1000);
    // A father handle marks this angle as a mirror copy itself, and that alone has to stop the
    // sync: the stored partner and the partner's father handle are both in place.
    copy->fatherJgHandle = 0x45;
    copy->mirYHandle = other->handle;
    copy->SetLayer("SX1");
    copy->wingWide = 140;
    other->fatherJgHandle = copy->handle;
    copy->SyncMirProp(0);
    // The partner keeps the width 100 it was made with and does not get 140.
    EXPECT_EQ(other->wingWide, 100);
    EXPECT_STREQ(other->layer, "");
}

// Sets up a source angle with all three partners, linked in both directions: the source stores
// each partner, and each partner names the source as father and as its own mirror. The partners
// start with another width and layer, so anything taken over can be seen.
class AngleCopyTest : public MirrorTest {
protected:
    AngleCopyTest()
    {
        source = Post(1000, 1000);
        source->SetLayer("SX1");
        source->wingWide = 140;
        source->wingThick = 12;
        byX = Post(-1000, 1000);
        byY = Post(1000, -1000);
        byZ = Post(-1000, -1000);
        // As with nodes, mirYHandle belongs to the type 1 partner across x and mirXHandle to the
        // type 2 partner across y.
        source->mirYHandle = byX->handle;
        source->mirXHandle = byY->handle;
        source->mirZHandle = byZ->handle;
        for (CJgPart* c : { byX, byY, byZ }) {
            c->fatherJgHandle = source->handle;
            // 'A' is not a position letter the mirror table knows, so finding it again after a
            // copy shows that the copy kept its own letter.
            c->SetLayer("SXA");
        }
        byX->mirYHandle = source->handle;
        byY->mirXHandle = source->handle;
        byZ->mirZHandle = source->handle;
    }

    CJgPart* source;
    CJgPart* byX;
    CJgPart* byY;
    CJgPart* byZ;
};

TEST_F(AngleCopyTest, SourcePassesItsPropertiesToItsThreePartners)
{
    // Mode 0 passes the properties on, each partner getting the letter for its own type: '1'
    // becomes '2', '3' and '4'.
    source->SyncMirProp(0);
    EXPECT_STREQ(byX->layer, "SX2");
    EXPECT_STREQ(byY->layer, "SX3");
    EXPECT_STREQ(byZ->layer, "SX4");
    for (CJgPart* c : { byX, byY, byZ }) {
        EXPECT_EQ(c->wingWide, 140);
        EXPECT_EQ(c->wingThick, 12);
    }
    // The copies were redesigned onto their own nodes.
    EXPECT_POINT_NEAR(byZ->GetStartPos(), -1000, -1000, 0);
    EXPECT_POINT_NEAR(byZ->GetEndPos(), -1000, -1000, 1000);
}

TEST_F(AngleCopyTest, PositionLetterOfTheCopy)
{
    const struct {
        const char* source;
        int copy; // the partner of this mirror type
        // Given apart from the partner, so that an undefined type such as 5 can be tried on an
        // existing copy.
        int type;
        const char* result;
    } cases[] = {
        { "SXQ", 1, 1, "SXQ" }, // the type-1 partner stays on the front
        { "SXQ", 2, 2, "SXH" }, // the type-2 partner goes to the back
        { "SXZ", 1, 1, "SXY" },
        { "SXZ", 2, 2, "SXZ" },
        { "SXQ", 3, 3, "SXH" },
        { "SX2", 2, 2, "SX4" },
        { "SX1", 3, 3, "SX4" },
        { "SXT", 3, 3, "SXT" },
        { "SXB", 1, 1, "SXA" }, // outside the table: the copy's own letter
        { "SX1", 1, 5, "SXA" },
    };
    for (const auto& c : cases) {
        CJgPart* copy = c.copy == 1 ? byX : c.copy == 2 ? byY : byZ;
        source->SetLayer(c.source);
        // Earlier rows have changed this layer, so it is set back for the fallback rows to show
        // 'A'.
        copy->SetLayer("SXA");
        copy->CopyMirProp(c.type);
        EXPECT_STREQ(copy->layer, c.result) << c.source << " type " << c.type;
    }
}

// Two cases differ here. A father handle above 0x20 that resolves to nothing still marks the bent
// angle and the tower as modified, while a handle of 0x20 or less ends the copy at once.
TEST_F(AngleCopyTest, CopyWithoutASourceChangesNothingButMarksItsBentAngle)
{
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    bent->isModified = 0;
    byX->bentJgHandle = bent->handle;
    byX->fatherJgHandle = 0x9999; // the source is gone
    // Cleared after the preparations, so that only the copy can set it again.
    tower.SetModified(0);
    byX->CopyMirProp(1);
    EXPECT_STREQ(byX->layer, "SXA");
    EXPECT_EQ(byX->wingWide, 100);
    EXPECT_EQ(bent->isModified, 1);
    EXPECT_EQ(tower.IsModified(), 1);

    byY->fatherJgHandle = 0x10; // no source at all: not even the bent angle is touched
    byY->bentJgHandle = bent->handle;
    bent->isModified = 0;
    byY->CopyMirProp(2);
    EXPECT_EQ(bent->isModified, 0);
}

TEST_F(AngleCopyTest, SyncToANodeOrAnUnknownHandle)
{
    CNode* father = Node(100, 200, 300);
    father->SetLayer("SP1");
    CNode* copy = Node(0, 0, 0);
    copy->fatherNodeHandle = father->handle;
    // The call is made on an angle, but the handle names a node, so the node's own copy routine
    // runs. The node takes its layer and position from its own father and nothing from the angle:
    // "SP1" becomes "SP2" and x = 100 becomes -100.
    source->SyncMirPropTo(copy->handle, 0, 1);
    EXPECT_STREQ(copy->layer, "SP2");
    EXPECT_POINT_NEAR(copy->pos, -100, 200, 300);
    source->SyncMirPropTo(0x9999, 0, 1); // nothing there
    CPlankPart* plate = tower.Plank.Add(true);
    source->SyncMirPropTo(plate->handle, 0, 1); // neither node nor angle: left alone
    EXPECT_STREQ(plate->layer, "");
}

// The first argument is the source's letter, the second the mirror type and the last the letter
// returned when the table has no answer.
TEST(MirrorLetter, TableOfThePositionLetters)
{
    // Lower case is accepted and the result comes back in upper case.
    EXPECT_EQ(MirrorPosLetter('q', 2, false, false, 'x'), 'H');
    EXPECT_EQ(MirrorPosLetter('3', 1, true, false, 'x'), '4');
    // Type 0 is no mirror type, so the fallback is returned although '3' is a known letter.
    EXPECT_EQ(MirrorPosLetter('3', 0, true, false, 'x'), 'x');
    EXPECT_EQ(MirrorPosLetter('\0', 1, true, false, 'x'), 'x');
    // 'T' stays itself whatever the type, even for 7, which would send '3' to the fallback.
    EXPECT_EQ(MirrorPosLetter('T', 7, false, false, 'x'), 'T');
}

} // namespace
