// Part numbers held by parts that are not one part: what every output command refuses or leaves out.
#include "tower_fixture.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/joint/supplementpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_no_clash.h"

#include <cstring>

using towertest::TowerFixture;

namespace {

// Builds small towers whose parts share numbers and checks which of them CPartNoClashes reports.
// The two builders set just a part's number, size and grade, so a table row can state a pair of
// parts on one line. The clash object is made from the finished tower and then asked through
// Empty, Clashes, Has and Text. The first test decides what counts as a clash, the second fixes
// the wording a user reads.
struct ClashTower : TowerFixture {
    CJgPart* Angle(const char* no, double width, double thick, double length, char material = 'S')
    {
        CJgPart* jg = NewJg(NewNode(f3dPoint(0, 0, 0)), NewNode(f3dPoint(0, 0, length)));
        std::strcpy(jg->partNo, no);
        jg->wingWide = width;
        jg->wingThick = thick;
        jg->material = material;
        return jg;
    }
    CPlankPart* Plate(const char* no, int thick, double w, double h, char material = 'S')
    {
        CPlankPart* p = NewPlate();
        std::strcpy(p->partNo, no);
        p->thick = thick;
        p->material = material;
        // The corners run round a w by h rectangle from the origin. Which side is the plate's
        // width is not decided here: 300 x 211 and 211 x 300 must come out as the same size.
        for (auto [x, y] : { std::pair { 0.0, 0.0 }, { w, 0.0 }, { w, h }, { 0.0, h } }) {
            f3dPoint v(x, y, 0);
            v.feature = 1;
            p->vertexList.append(v);
        }
        return p;
    }
};

} // namespace

// What makes two parts of one number two parts: each row a pair of parts under one number.
TEST(PartNoClash, PartsDifferByKindGradeSizeOrLengthBeyondAMillimetre)
{
    // 1971 and 1971.8 would round to 1971 and 1972, so the "0.8 mm apart" row needs a tolerance,
    // not equal whole millimetres. The "letter case" row differs in length too: it clashes because
    // a1 and A1 are held to be one number.
    const struct {
        const char* what;
        bool clash;
        void (*build)(ClashTower&);
    } cases[] = {
        { "equal angles", false, [](ClashTower& t) { t.Angle("1", 100, 10, 1971); t.Angle("1", 100, 10, 1971); } },
        { "0.8 mm apart", false, [](ClashTower& t) { t.Angle("1", 100, 10, 1971); t.Angle("1", 100, 10, 1971.8); } },
        { "letter case", true, [](ClashTower& t) { t.Angle("a1", 100, 10, 1971); t.Angle("A1", 100, 10, 3937); } },
        { "length", true, [](ClashTower& t) { t.Angle("115", 100, 10, 1971); t.Angle("115", 100, 10, 3937); } },
        { "thickness", true, [](ClashTower& t) { t.Angle("1", 100, 10, 1971); t.Angle("1", 100, 8, 1971); } },
        { "grade", true, [](ClashTower& t) { t.Angle("1", 100, 10, 1971, 'S'); t.Angle("1", 100, 10, 1971, 'H'); } },
        { "one grade, two cases", false, [](ClashTower& t) { t.Angle("1", 100, 10, 1971, 'g'); t.Angle("1", 100, 10, 1971, 'G'); } },
        { "angle and plate", true, [](ClashTower& t) { t.Angle("1", 100, 10, 1971); t.Plate("1", 10, 300, 211); } },
        { "plates", true, [](ClashTower& t) { t.Plate("7", 10, 300, 211); t.Plate("7", 10, 100, 50); } },
        { "plate turned", false, [](ClashTower& t) { t.Plate("7", 10, 300, 211); t.Plate("7", 10, 211, 300); } },
        { "no number", false, [](ClashTower& t) { t.Angle("", 100, 10, 1971); t.Angle("", 100, 10, 3937); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tower for each row keeps the parts of earlier rows, many of them also numbered 1,
        // out of the comparison.
        ClashTower t;
        c.build(t);
        const CPartNoClashes clashes(t.tower);
        EXPECT_EQ(!clashes.Empty(), c.clash);
    }
}

TEST(PartNoClash, TheTextNamesEachNumberWithItsPartsAndHowToFindThem)
{
    ClashTower t;
    CJgPart* a = t.Angle("115", 100, 10, 1971, 'H');
    CJgPart* b = t.Angle("115", 100, 10, 3937, 'H');
    t.Angle("115", 100, 10, 3937, 'H'); // a third of one of the sizes adds no entry
    CPlankPart* p = t.Plate("200", 10, 300, 211);
    CPlankPart* q = t.Plate("200", 10, 100, 50);
    t.Angle("300", 63, 5, 1000);
    const CPartNoClashes clashes(t.tower);
    ASSERT_EQ(clashes.Clashes().size(), 2u);
    EXPECT_TRUE(clashes.Has("115"));
    EXPECT_TRUE(clashes.Has("200"));
    EXPECT_FALSE(clashes.Has("300"));
    EXPECT_FALSE(clashes.Has(""));
    // Entries follow the order in which the parts were made. A plate's shorter side is its width:
    // 300 x 211 x 10 reads -10*211 with length 300, and 100 x 50 reads -10*50 with length 100.
    EXPECT_EQ(clashes.Text("不能出表:").Str(),
              FormatText("不能出表:\n115: 角钢0X%X L100*10 Q345 长1971; 角钢0X%X L100*10 Q345 长3937\n"
                         "200: 板0X%X -10*211 Q235 长300; 板0X%X -10*50 Q235 长100\n"
                         "请用\"构件号检查\"查出这些构件,重新编号",
                         a->handle, b->handle, p->handle, q->handle).Str());
    // A document that holds only some of the numbers names only those.
    const std::unordered_set<std::string> only { "200", "300" };
    EXPECT_EQ(clashes.Text("x", &only).Find("115"), -1);
    // Number 300 is held by one part and has no clash, so nothing is left to list and even the
    // heading "x" is dropped.
    const std::unordered_set<std::string> none { "300" };
    EXPECT_TRUE(clashes.Text("x", &none).IsEmpty());
}
