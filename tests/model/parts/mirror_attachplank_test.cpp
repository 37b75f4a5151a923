// Attached plates of an angle and short angles of a node: recorded by handle, cleaned by walks, deleted only
// when listed.
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "legnorm_fixture.h"
#include "model_session.h"

namespace {

using legnormtest::TowerTest;

// Copies the entries through the list's iterators rather than the angle's plate walk, because that
// walk would drop the dead entries the tests want to see.
std::vector<uint32_t> Handles(CHandleList<uint32_t>& list)
{
    return std::vector<uint32_t>(list.begin(), list.end());
}

// Gives each test one vertical angle with no plates attached. The base class is constructed first,
// so its tower already exists when the initializer makes the angle.
class AttachPlankTest : public TowerTest {
protected:
    AttachPlankTest()
        : jg(VerticalJg())
    {
    }
    CJgPart* jg;
};

TEST_F(AttachPlankTest, AppendMakesAPlateOfTheTowerAndRecordsIt)
{
    // Cleared because setting up the angle comes before this; the 1 checked below must come from
    // the append.
    tower.SetModified(0);
    CPlankPart* plate = jg->AppendAttachPlank();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(tower.Plank.FromHandle(plate->handle), plate);
    EXPECT_GE(plate->handle, kFirstHandle);
    EXPECT_EQ(plate->plankStyle, 1);
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_EQ(Handles(*jg->attachPlankList), std::vector<uint32_t> { plate->handle });
}

// Only the value is checked, against the limit 0x20. Handle 0x21 names no plate and is recorded
// all the same; sorting out such entries is left to the plate walk.
TEST_F(AttachPlankTest, AppendByHandleRefusesHandlesOfNothing)
{
    EXPECT_EQ(jg->AppendAttachPlankHandle(0), 0);
    EXPECT_EQ(jg->AppendAttachPlankHandle(0x20), 0);
    EXPECT_EQ(jg->AppendAttachPlankHandle(0x21), 1);
    EXPECT_EQ(Handles(*jg->attachPlankList), std::vector<uint32_t> { 0x21 });
}

TEST_F(AttachPlankTest, WalkReturnsLivePlatesAndDropsTheRest)
{
    CPlankPart* dead = jg->AppendAttachPlank();
    CPlankPart* live = jg->AppendAttachPlank();
    // Copied now, because the dead plate can't be asked for its handle after the delete.
    const uint32_t hDead = dead->handle, hLive = live->handle;
    tower.Plank.DeleteByHandle(hDead);
    // The first entry is the dead one, so this one call removes it and returns the plate behind
    // it.
    EXPECT_EQ(jg->GetFirstAttachPlank(), live);
    EXPECT_EQ(Handles(*jg->attachPlankList), std::vector<uint32_t> { hLive });
    EXPECT_EQ(jg->GetNextAttachPlank(), nullptr);

    // Dead entries in the middle and at the end go too; the walk goes on after them.
    CPlankPart* second = jg->AppendAttachPlank();
    // 0x7001 and 0x7002 name no plate of the tower and act as deleted ones, the first between two
    // live plates, the second at the tail.
    jg->AppendAttachPlankHandle(0x7001);
    CPlankPart* third = jg->AppendAttachPlank();
    jg->AppendAttachPlankHandle(0x7002);
    std::vector<CPlankPart*> seen;
    // Running on to null matters: the entry 0x7002 behind the last live plate goes only with the
    // final step.
    for (CPlankPart* p = jg->GetFirstAttachPlank(); p; p = jg->GetNextAttachPlank())
        seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<CPlankPart*> { live, second, third }));
    EXPECT_EQ(
        Handles(*jg->attachPlankList), (std::vector<uint32_t> { hLive, second->handle, third->handle }));

    // Only dead entries: the list ends empty.
    CJgPart* other = VerticalJg();
    other->AppendAttachPlankHandle(0x7003);
    other->AppendAttachPlankHandle(0x7004);
    // With nothing live in the list, this single call drops both entries before it returns null.
    EXPECT_EQ(other->GetFirstAttachPlank(), nullptr);
    EXPECT_EQ(other->GetAttachPlankCount(), 0);
}

// Unlike the plate walk, the handle walk doesn't resolve its entries, so it returns 0x7001 and
// leaves it listed. Use it where the record itself matters.
TEST_F(AttachPlankTest, HandleWalkKeepsEveryEntry)
{
    jg->AppendAttachPlankHandle(0x7001);
    CPlankPart* live = jg->AppendAttachPlank();
    std::vector<uint32_t> seen;
    for (uint32_t* h = jg->GetFirstAttachPlankHandle(); h; h = jg->GetNextAttachPlankHandle())
        seen.push_back(*h);
    EXPECT_EQ(seen, (std::vector<uint32_t> { 0x7001, live->handle }));
    EXPECT_EQ(jg->GetAttachPlankCount(), 2);
}

TEST_F(AttachPlankTest, DeletingAListedPlateRemovesItFromTheTower)
{
    CPlankPart* a = jg->AppendAttachPlank();
    CPlankPart* b = jg->AppendAttachPlank();
    const uint32_t ha = a->handle, hb = b->handle;
    // Both sides go together: the plate leaves the tower and its entry leaves the list, without
    // waiting for a walk to clean up.
    jg->DeleteAttachPlank(ha);
    EXPECT_EQ(tower.Plank.FromHandle(ha), nullptr);
    EXPECT_EQ(tower.Plank.FromHandle(hb), b);
    EXPECT_EQ(Handles(*jg->attachPlankList), std::vector<uint32_t> { hb });
}

// Deleting a plate the angle does not hold changes nothing and says so: not even a plate of the
// tower with that handle is touched.
TEST_F(AttachPlankTest, DeletingAPlateTheListDoesNotHoldChangesNothing)
{
    CPlankPart* elsewhere = tower.Plank.Add(true);
    const uint32_t h = elsewhere->handle;
    // The refusal is thrown as a plain C string, so the handler must catch const char*. Without a
    // throw, ADD_FAILURE records the failure and the check on the tower still runs.
    auto expectRefused = [&] {
        try {
            jg->DeleteAttachPlank(h);
            ADD_FAILURE() << "no exception";
        } catch (const char* text) {
            EXPECT_STREQ(text, "索引号超界");
        }
        EXPECT_EQ(tower.Plank.FromHandle(h), elsewhere);
    };
    expectRefused(); // an empty list
    CPlankPart* own = jg->AppendAttachPlank();
    jg->AppendAttachPlankHandle(0x7001);
    // Puts the cursor on the first entry. The refused delete has to search the whole list, and the
    // last check shows that the search does not leave the cursor elsewhere.
    jg->GetFirstAttachPlankHandle();
    expectRefused(); // a list holding other plates
    EXPECT_EQ(Handles(*jg->attachPlankList), (std::vector<uint32_t> { own->handle, 0x7001 }));
    EXPECT_EQ(*jg->attachPlankList->GetCursor(), own->handle); // the cursor stayed too
}

TEST_F(AttachPlankTest, DeletingAllPlatesEmptiesTheList)
{
    CPlankPart* other = tower.Plank.Add(true);
    jg->AppendAttachPlank();
    jg->AppendAttachPlank();
    jg->AppendAttachPlankHandle(0x7001);
    // The entry 0x7001 names no plate and must not stop the deletion or make it throw; it is
    // simply removed with the others.
    jg->DeleteAttachPlanks();
    EXPECT_EQ(jg->GetAttachPlankCount(), 0);
    // Of three plates in the tower the two attached ones are gone. The remaining one was never
    // listed by the angle.
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Plank.GetFirst(), other);
    jg->DeleteAttachPlanks(); // nothing left: nothing happens
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
}

TEST(AttachPlankClient, PlatesOfOtherUsersStay)
{
    modeltest::ScriptedSession session(0x2);
    // The tower, the angle and the plates each draw handles from here, and a request without a
    // reply left would throw.
    session.replies = { 0x40, 0x41, 0x42, 0x43, 0x44 };
    CClientSessionScope scope(&session);
    CTower tower;
    CTower::SetCurTower(&tower);
    CJgPart* jg = tower.Jg.Add(true);
    CPlankPart* mine = jg->AppendAttachPlank();
    CPlankPart* theirs = jg->AppendAttachPlank();
    EXPECT_EQ(mine->permission, 0x2u);
    // The session's user bit is 0x2. Permission 0x4 shares no bit with it, so the deletion has to
    // pass over this plate although the angle lists it.
    theirs->permission = 0x4;
    const uint32_t hMine = mine->handle, hTheirs = theirs->handle;
    jg->DeleteAttachPlanks();
    EXPECT_EQ(tower.Plank.FromHandle(hMine), nullptr);
    EXPECT_EQ(tower.Plank.FromHandle(hTheirs), theirs);
    // The tower is a local object, so it must not remain the current one after the test.
    CTower::SetCurTower(nullptr);
}

// ---- short angles of a node ----------------------------------------------------------------

TEST_F(AttachPlankTest, ShortAngleNeverListedIsNotDeleted)
{
    CNode* node = Node(0, 0, 500);
    CJgPart* listed = tower.Jg.Add(true);
    CJgPart* unlisted = tower.Jg.Add(true);
    const uint32_t hListed = listed->handle, hUnlisted = unlisted->handle;
    ASSERT_EQ(node->AppendShortJg(hListed), 1);
    // A handle that isn't listed is answered with 0, where DeleteAttachPlank throws. In both cases
    // the part in the tower stays untouched.
    EXPECT_EQ(node->DeleteShortJg(hUnlisted), 0);
    EXPECT_EQ(tower.Jg.FromHandle(hUnlisted), unlisted);
    EXPECT_EQ(node->GetShortJgCount(), 1);
    EXPECT_EQ(node->DeleteShortJg(hListed), 1);
    EXPECT_EQ(tower.Jg.FromHandle(hListed), nullptr);
    EXPECT_EQ(node->GetShortJgCount(), 0);
    // This angle exists in the tower, so the 0 comes from the empty list and not from a failed
    // lookup.
    EXPECT_EQ(node->DeleteShortJg(hUnlisted), 0); // an empty list
    EXPECT_EQ(tower.Jg.FromHandle(hUnlisted), unlisted);
}

} // namespace
