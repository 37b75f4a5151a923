// The angle that stands for its part number in every document.
#include "tower_fixture.h"

#include "model/parts/angle/jgpart.h"
#include "model/tower/numbered_angles.h"
#include "model/tower/part_size.h"

#include <cstring>
#include <gtest/gtest.h>

using towertest::TowerFixture;

namespace {

struct NumberedTower : TowerFixture {
    CJgPart* Angle(const char* no, double length)
    {
        CJgPart* jg = NewJg(NewNode(f3dPoint(0, 0, 0)), NewNode(f3dPoint(0, 0, length)));
        std::strcpy(jg->partNo, no);
        jg->wingWide = 100;
        jg->wingThick = 10;
        return jg;
    }
};

} // namespace

// Four angles of one number, 1544.40 to 1544.63 mm: each stands for the number by the one of the
// lowest handle, so that every document gives 1544 mm, whichever angle it meets first; the
// number's letter case does not matter. An angle without a number, or one that is no part of its
// own (a combined angle, a hidden one), stands for itself.
TEST(NumberedAngles, TheAngleOfTheLowestHandleStandsForItsNumber)
{
    NumberedTower t;
    CJgPart* first = t.Angle("a7", 1544.40);
    CJgPart* others[] = { t.Angle("A7", 1544.63), t.Angle("a7", 1544.52), t.Angle("A7", 1544.45) };
    CJgPart* single = t.Angle("8", 2000);
    CJgPart* unnumbered = t.Angle("", 1000);
    CJgPart* hidden = t.Angle("A7", 3000);
    hidden->classFlags |= JG_CLASS_HIDDEN;
    const CNumberedAngles numbered(t.tower);
    for (CJgPart* jg : others) {
        EXPECT_EQ(&numbered.Representative(*jg), first) << std::hex << jg->handle;
        EXPECT_EQ(AngleSize(numbered.Representative(*jg)).length, 1544);
    }
    EXPECT_EQ(AngleSize(*others[0]).length, 1545) << "the angle of its own rounds otherwise";
    EXPECT_EQ(&numbered.Representative(*first), first);
    EXPECT_EQ(&numbered.Representative(*single), single);
    EXPECT_EQ(&numbered.Representative(*unnumbered), unnumbered);
    EXPECT_EQ(&numbered.Representative(*hidden), hidden);
    EXPECT_EQ(numbered.ForNumber("a7"), first);
    EXPECT_EQ(numbered.ForNumber("9"), nullptr);
    EXPECT_EQ(numbered.ForNumber(""), nullptr);
    // Without an index every angle stands for itself.
    EXPECT_EQ(&CNumberedAngles().Representative(*others[0]), others[0]);
}
