// CreateSolidsAhead: many angles' bodies made several at a time as CreateJgSolid makes them one by
// one; a part that cannot be made stays marked changed, without a word, for its maker to say why.
#include "body_figures.h"
#include "solid_fixture.h"
#include "solids/jg_solid_maker.h"
#include "solids/solids_ahead.h"

#include <algorithm>
#include <thread>
#include <vector>

using solidtest::SolidTest;

using SolidsAhead = SolidTest;

TEST_F(SolidsAhead, ManyAnglesMadeTogetherAsOneByOne)
{
    sys.showAllHoles = 1;
    std::vector<CJgPart*> together, alone;
    for (int i = 0; i < 600; ++i) {
        for (std::vector<CJgPart*>* list : { &together, &alone }) {
            CJgPart* jg = MakeJg(1000 + i, 63 + i % 3 * 10, 5 + i % 2);
            jg->cutAngle[0] = i % 4 == 0 ? 30 : 0;
            jg->cutAngle[1] = 12;
            AddHole(jg, f3dPoint(30, 0, 100 + i % 50), f3dPoint(0, -1, 0), 16);
            list->push_back(jg);
        }
    }
    for (std::vector<CJgPart*>* list : { &together, &alone })
        (*list)[123]->normY = (*list)[123]->normX; // legs on top of each other
    CreateSolidsAhead(together, {}, 1);
    EXPECT_TRUE(ui.Events().empty());
    for (size_t i = 0; i < alone.size(); ++i) {
        if (i == 123)
            continue;
        CJgSolidMaker maker;
        maker.CreateJgSolid(alone[i]);
        EXPECT_EQ(BodyFigures(together[i]->body), BodyFigures(alone[i]->body)) << "angle " << i;
        EXPECT_EQ(together[i]->isModified, 0) << "angle " << i;
    }
    EXPECT_EQ(together[123]->isModified, 1);
    // Made already: a second run leaves the bodies as they are.
    fBody* kept = together[0]->body;
    const std::vector<double> before = BodyFigures(kept);
    CreateSolidsAhead(together, {}, 1);
    EXPECT_EQ(together[0]->body, kept);
    EXPECT_EQ(BodyFigures(kept), before);
}

// Told on the calling thread how many parts are made, never fewer than before, all of them at the end;
// a short list made on the calling thread alone is told as well.
TEST_F(SolidsAhead, TellsHowManyPartsAreMade)
{
    for (const size_t count : { size_t(700), size_t(10) }) {
        std::vector<CJgPart*> angles;
        for (size_t i = 0; i < count; ++i)
            angles.push_back(MakeJg(1000 + int(i), 63, 5));
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<size_t> told;
        bool elsewhere = false;
        CreateSolidsAhead(angles, {}, 256, [&](size_t made) {
            elsewhere |= std::this_thread::get_id() != caller;
            told.push_back(made);
        });
        EXPECT_FALSE(elsewhere) << count;
        ASSERT_FALSE(told.empty()) << count;
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << count;
        EXPECT_EQ(told.back(), count);
        for (CJgPart* jg : angles)
            EXPECT_EQ(jg->isModified, 0) << count;
    }
}
