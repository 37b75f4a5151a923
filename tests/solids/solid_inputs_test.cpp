// The numbers of the solids' inputs: a part's number changes when its record or that of a bolt whose
// hole it carries changes, and only then.
#include "solids/solid_inputs.h"
#include "solid_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using solidtest::SolidTest;

class SolidInputsTest : public SolidTest {
protected:
    // Two angles side by side that carry one bolt each of their own and one bolt together.
    void SetUp() override
    {
        first = MakeJg();
        second = MakeJg(1200);
        own = AddHole(first, f3dPoint(20, 0, 200), f3dPoint(0, -1, 0));
        shared = AddHole(first, f3dPoint(20, 0, 500), f3dPoint(0, -1, 0));
        second->GetLsRefList()->Append(shared, 1);
        other = AddHole(second, f3dPoint(20, 0, 800), f3dPoint(0, -1, 0));
    }

    struct Keys {
        uint64_t first, second, own, shared, other;
    };
    Keys Now()
    {
        CSolidInputKeys keys(tower);
        return { keys.Of(*first), keys.Of(*second), keys.Of(*own), keys.Of(*shared), keys.Of(*other) };
    }

    // The same, asked for in the other order: a number does not depend on what was asked before it.
    Keys NowBackwards()
    {
        CSolidInputKeys keys(tower);
        Keys k {};
        k.other = keys.Of(*other);
        k.shared = keys.Of(*shared);
        k.own = keys.Of(*own);
        k.second = keys.Of(*second);
        k.first = keys.Of(*first);
        return k;
    }

    CJgPart* first = nullptr;
    CJgPart* second = nullptr;
    CLsPart* own = nullptr;
    CLsPart* shared = nullptr;
    CLsPart* other = nullptr;
};

TEST_F(SolidInputsTest, NothingChangedGivesTheSameNumbers)
{
    const Keys a = Now();
    for (const Keys& b : { Now(), NowBackwards() }) {
        EXPECT_EQ(a.first, b.first);
        EXPECT_EQ(a.second, b.second);
        EXPECT_EQ(a.own, b.own);
        EXPECT_EQ(a.shared, b.shared);
        EXPECT_EQ(a.other, b.other);
    }
    // Parts alike but for what they carry have numbers of their own.
    EXPECT_NE(a.first, a.second);
    EXPECT_NE(a.own, a.shared);
}

TEST_F(SolidInputsTest, AChangeReachesThePartsThatReadIt)
{
    struct Case {
        std::string what;
        std::function<void()> change;
        bool first, second, own, shared, other;
    };
    const std::vector<Case> cases = {
        { "first angle's leg", [&] { first->wingThick = 8; }, true, false, false, false, false },
        { "second angle's length", [&] { second->endPos.z += 1; }, false, true, false, false, false },
        { "first angle's own bolt moved", [&] { own->basePos.z += 50; }, true, false, true, false, false },
        { "shared bolt's diameter", [&] { shared->diameter = 16; }, true, true, false, true, false },
        { "second angle's own bolt's length", [&] { other->validLen = 70; }, false, true, false, false, true },
        // The flags and caches the record leaves out are no input.
        { "modified flags", [&] { first->isModified = 0; shared->solidDirty = 1; }, false, false, false, false, false },
    };
    for (const Case& c : cases) {
        const Keys before = Now();
        c.change();
        const Keys after = Now();
        EXPECT_EQ(before.first != after.first, c.first) << c.what;
        EXPECT_EQ(before.second != after.second, c.second) << c.what;
        EXPECT_EQ(before.own != after.own, c.own) << c.what;
        EXPECT_EQ(before.shared != after.shared, c.shared) << c.what;
        EXPECT_EQ(before.other != after.other, c.other) << c.what;
    }
}

} // namespace
