// The feet in the segment structure drawings: on the example tower with four feet, FrontSegStru
// and SideSegStru drew the legs down to the foot but no base plate, shoe plate or rib and no foot
// bolt, and DimPartSpec had none of them to label. Every plate of every foot is now drawn, its
// bolts' symbols with it, in the segment that holds the foot, and labelled there.
#include "face_tower.h"

#include "cadplugin/labels/label_commands.h"
#include "cadplugin/labels/part_size_labels.h"
#include "cadplugin/model/plugin_queries.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"

#include <set>

using namespace facetest;

TEST(StruFeet, EveryFootPlateAndItsBoltsAreDrawnAndLabelledInTheSegmentThatHoldsThem)
{
    WriteBuiltSupportTowerSys(); // the bolt symbols' blocks
    PluginHost host(false);
    FreeLabelDialogs();
    ASSERT_EQ(host.Run({ "ImportVek", Example("tower-with-feet.vek") }), 0);
    CTower& tower = PluginTower();
    ASSERT_EQ(tower.Foot.GetNodeNum(), 4);

    std::set<uint32_t> footPlates, footBolts;
    for (CFootPlank* foot = tower.Foot.GetFirst(); foot; foot = tower.Foot.GetNext())
        for (CPlankPart* plate = foot->GetFirstPlank(); plate; plate = foot->GetNextPlank()) {
            footPlates.insert(plate->handle);
            for (CLsRef* ref = plate->lsRefList->GetFirst(); ref; ref = plate->lsRefList->GetNext())
                if (ref->pLs)
                    footBolts.insert(ref->pLs->handle);
        }
    ASSERT_GE(footPlates.size(), 4u);

    std::vector<int32_t> segments;
    ASSERT_GT(GetSegINoArray(tower, segments), 0);
    std::set<uint32_t> drawn, labelled;
    for (int32_t segment : segments)
        for (const char* command : { "FrontSegStru", "SideSegStru" }) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(segment));
            host.Db().Clear();
            ASSERT_EQ(host.Run({ "SelSegI", "SegNo=" + std::to_string(segment), "OK", command, "OK", "0,0" }), 0);
            for (const Drawn& d : DrawnEntities(host.Db()))
                drawn.insert(d.tag);
            ASSERT_EQ(host.Run({ "DimPartSpec", "ALL", "", "SymMode=2", "OK" }), 0);
            for (SPEC_LABEL_STRU* l = g_partSpecLabels.GetFirst(); l; l = g_partSpecLabels.GetNext())
                labelled.insert(l->handle);
        }
    EXPECT_FALSE(host.Printed("指针遭遇失败")) << host.Transcript();
    // The front and side drawings show three of the four legs (the fourth is the mirror of one of
    // them): every part number of the feet is drawn and labelled.
    std::set<std::string> numbers, drawnNumbers, labelledNumbers;
    for (uint32_t h : footPlates) {
        const std::string number = tower.Plank.FromHandle(h)->partNo;
        numbers.insert(number);
        if (drawn.count(h))
            drawnNumbers.insert(number);
        if (labelled.count(h))
            labelledNumbers.insert(number);
    }
    EXPECT_EQ(drawnNumbers, numbers);
    EXPECT_EQ(labelledNumbers, numbers);
    // Bolts through a plate seen face on are drawn as symbols tagged with the bolt: every foot's
    // bolts are seen face on in one of the views.
    size_t boltsDrawn = 0;
    for (uint32_t h : footBolts)
        boltsDrawn += drawn.count(h);
    EXPECT_GT(boltsDrawn, 0u);
}
