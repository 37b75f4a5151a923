// CreateSolidsAhead: many angles' bodies made several at a time as CreateJgSolid makes them one by
// one; a part that cannot be made stays marked changed, without a word, for its maker to say why.
#include "body_figures.h"
#include "solid_fixture.h"
#include "solids/jg_solid_maker.h"
#include "solids/solids_ahead.h"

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
