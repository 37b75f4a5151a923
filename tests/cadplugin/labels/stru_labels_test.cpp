// The labels on a real structure drawing: segment 1 of the hand-worked face tower drawn by
// FrontSegStru with a node plate, then its parts labelled.
#include "../drawings/face_tower.h"
#include "label_drawing.h"

#include "cadplugin/labels/label_commands.h"
#include "cadplugin/labels/part_size_labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace facetest;

namespace {

struct StruLabels : FaceTower {
    StruLabels()
    {
        FreeLabelDialogs();
        std::strcpy(j1->partNo, "1");
        std::strcpy(j2->partNo, "2");
        std::strcpy(j3->partNo, "3");
        plate = tower.Plank.Add(true);
        std::strcpy(plate->partNo, "10");
        plate->thick = 8;
        plate->datumNodeHandle = n3->handle;
        plate->ucs.origin = n3->pos;
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 0, 1);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        for (auto [x, y] : { std::pair { 0.0, 0.0 }, { 200.0, 0.0 }, { 200.0, 150.0 }, { 0.0, 150.0 } })
            plate->vertexList.append(x, y, 0)->feature = 1;
        n3->linkRec.plankHandle[0] = plate->handle;
        CurSegI = 1;
        EXPECT_EQ(host.Run({ "FrontSegStru", "OK", "" }), 0) << host.Transcript();
    }
    ~StruLabels() override { LastFaceUcs = UCS_STRU {}; }
    CPlankPart* plate = nullptr;
};

} // namespace

TEST_F(StruLabels, EveryTaggedAngleAndPlateOfTheDrawingIsLabelled)
{
    ASSERT_EQ(host.Run({ "DimPartSpec", "ALL", "", "SymMode=2", "OK" }), 0) << host.Transcript();
    std::vector<uint32_t> labelled;
    for (SPEC_LABEL_STRU* l = g_partSpecLabels.GetFirst(); l; l = g_partSpecLabels.GetNext())
        labelled.push_back(l->handle);
    for (uint32_t h : { j1->handle, j2->handle, plate->handle })
        EXPECT_NE(std::find(labelled.begin(), labelled.end(), h), labelled.end()) << h;
    // the diagonal is of segment 2, the back face is not drawn
    for (uint32_t h : { j3->handle, j1b->handle })
        EXPECT_EQ(std::find(labelled.begin(), labelled.end(), h), labelled.end()) << h;
    std::vector<std::string> texts;
    for (const cad::Text* t : labeltest::Drawn<cad::Text>(host.Db()))
        texts.push_back(t->text);
    // The face tower's angles have no material letter: Q345.
    for (const char* expected : { "1", "2", "10", "-8", "Q345L100X10" })
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    EXPECT_FALSE(host.Printed("指针遭遇失败"));
}
