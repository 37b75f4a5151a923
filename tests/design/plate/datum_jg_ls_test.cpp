// The datum angle's bolt layout by hand-checkable cases: symmetric, first bolt on the base point,
// two rows, end-connected angles; the sizes by grip and the refusal of a missing size.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "model/library/library_lookup.h"

using namespace designtest;

namespace {

class DatumJgLsTest : public DesignTest {
protected:
    DatumJgLsTest()
    {
        t = MakeVerticalWithRays(10, 8);
        plate = tower.Plank.Add(true);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        d.plank = plate;
        d.datumNode = t.mid;
        d.plankThick = 8;
        d.lsDiameter = 16;
        GetLsSpace(d.lsSpace, 16); // single 50, double 80, end 25
        d.zhunJu[0] = 40;
        d.zhunJu[1] = 40;
        d.zhunJu[2] = 80;
        t.mid->wingXOffsetStyle = 0;
    }
    void Datum(CJgPart* jg)
    {
        d.datumJg = jg;
        d.curJg = jg;
        d.faceJgList[0] = { t.vertical, t.ray1, t.ray2 };
    }
    // Runs the layout and keeps what the bolt dialog was shown.
    void Lay()
    {
        ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [this](CJgOddLsDlg& dlg) {
            shown = dlg.m_lsList;
            shownOddment = dlg.m_fOddment;
        });
        d.LayDatumJgLs();
    }
    std::vector<double> Along() const
    {
        std::vector<double> out;
        for (const LsPosItem& item : shown)
            out.push_back(item.lenPos);
        return out;
    }

    VerticalWithRays t;
    CPlankPart* plate = nullptr;
    CPlankDesigner d { ctx };
    std::vector<LsPosItem> shown;
    double shownOddment = 0;
};

TEST_F(DatumJgLsTest, FourSymmetricBoltsInOneRow)
{
    Datum(t.vertical);
    d.lsCount = 4;
    d.lsSymmetric = 1;
    Lay();
    EXPECT_EQ(Along(), (std::vector<double> { -75, -25, 25, 75 }));
    EXPECT_EQ(shown[0].wingPos, 40);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 4);
}

TEST_F(DatumJgLsTest, ThreeSymmetricBoltsGiveTheEndDistancePlusASpacing)
{
    Datum(t.ray1); // starts at the node
    d.lsCount = 3;
    d.lsSymmetric = 1;
    Lay();
    EXPECT_EQ(Along(), (std::vector<double> { -50, 0, 50 }));
    EXPECT_EQ(shownOddment, 75);
    EXPECT_EQ(t.ray1->startOddment, 75);
    // The bolt at the base point is the datum bolt.
    ASSERT_NE(d.datumLs, nullptr);
    EXPECT_EQ(d.datumLs->PosDesign().lenOffset, 0);
}

TEST_F(DatumJgLsTest, NotSymmetricFromTheBasePointOrFromTheEndDistance)
{
    Datum(t.ray1);
    d.lsCount = 2;
    d.firstLsOnBase = 1;
    Lay();
    EXPECT_EQ(Along(), (std::vector<double> { 0, 50 }));
    EXPECT_EQ(shownOddment, 25);

    CPlankDesigner other(ctx);
    other.plank = plate;
    other.datumNode = t.mid;
    other.datumJg = other.curJg = t.ray2;
    other.faceJgList[0] = { t.ray2 };
    other.plankThick = 8;
    other.lsDiameter = 16;
    GetLsSpace(other.lsSpace, 16);
    other.zhunJu[0] = 40;
    other.lsCount = 2;
    ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [this](CJgOddLsDlg& dlg) { shown = dlg.m_lsList; });
    other.LayDatumJgLs();
    EXPECT_EQ(Along(), (std::vector<double> { 25, 75 }));
}

TEST_F(DatumJgLsTest, TwoRowsAlternateTheGaugesAndTheSecondRowTakesTheNextRay)
{
    Datum(t.vertical);
    d.lsCount = 4;
    d.lsRows = 2;
    d.lsSymmetric = 1;
    Lay();
    EXPECT_EQ(Along(), (std::vector<double> { -40, 0, 40, 80 }));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].wingPos, 40);
    EXPECT_EQ(shown[1].wingPos, 80);
    EXPECT_EQ(shown[2].wingPos, 40);
    EXPECT_EQ(shown[1].rayNo, shown[0].rayNo + 1);
    EXPECT_EQ(plate->lsRayCounter, 2);
}

TEST_F(DatumJgLsTest, EndConnectedAnglesShareTheBoltOnTheBasePoint)
{
    Datum(t.vertical);
    t.rayTop->fatherJgHandle = t.ray1->handle;
    d.endLinkJgList = { t.ray1 };
    d.lsCount = 2; // made odd: 3
    d.lsSymmetric = 1;
    Lay();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].lenPos, 0);
    EXPECT_EQ(shown[0].datumLsFlag, 1);
    // The base-point bolt also passes through the end-connected ray.
    EXPECT_EQ(shown[0].gripThick, 10 + 8 + 8);
    EXPECT_GT(shown[1].lenPos, 0);
    EXPECT_LT(shown[2].lenPos, 0);
    ASSERT_NE(d.datumLs, nullptr);
    EXPECT_EQ(d.datumLs->throughThick, 26);
}

TEST_F(DatumJgLsTest, MovedBasePointBoltIsRefusedWhenAnglesAreEndConnected)
{
    Datum(t.vertical);
    t.rayTop->fatherJgHandle = t.ray1->handle;
    d.endLinkJgList = { t.ray1 };
    d.lsCount = 3;
    d.lsSymmetric = 1;
    ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [](CJgOddLsDlg& dlg) { dlg.m_lsList[0].lenPos = 10; });
    try {
        d.LayDatumJgLs();
        ADD_FAILURE() << "no refusal";
    } catch (const char* text) {
        EXPECT_STREQ(text, "首螺栓位置没有在基点上，基点螺栓设计失败!");
    }
    // A lost father angle of an end-connected angle's node is refused with both handles.
    t.rayTop->fatherJgHandle = 0x999;
    try {
        double plus = 0, minus = 0;
        d.CalEndLinkLsRange(plus, minus);
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        CString want;
        want.Format("0X%X节点父角钢0X%X丢失，设计失败！", t.rayTop->handle, 0x999u);
        EXPECT_EQ(text, want);
    }
}

TEST_F(DatumJgLsTest, NoBoltOfThatGripIsRefused)
{
    Datum(t.vertical);
    d.lsCount = 2;
    d.plankThick = 400;
    try {
        d.LayDatumJgLs();
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("系统螺栓库中找不到与M16X410相匹配的螺栓"));
    }
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
}

} // namespace

namespace {

// The same angle with its legs named the other way round: it runs from its end to its start, its
// X leg is the one that was its Y leg, and so on. A mirror copy of an angle is named like that.
void NameLegsTheOtherWay(CJgPart& jg)
{
    std::swap(jg.startNode, jg.endNode);
    std::swap(jg.startPos, jg.endPos);
    const CJgPosPara start = jg.StartPosPara();
    jg.SetStartPosPara(jg.EndPosPara());
    jg.SetEndPosPara(start);
    std::swap(jg.normX, jg.normY);
    std::swap(jg.gaugeX, jg.gaugeY);
    for (CJgPosPara* para : { &jg.EditStartPosPara(), &jg.EditEndPosPara() }) {
        std::swap(para->offsetXStyle, para->offsetYStyle);
        std::swap(para->offsetXDist, para->offsetYDist);
    }
}

} // namespace

// The first datum bolts keep clear of an end-connected angle by its leg on the plate: the ridge
// side of its gauge line on one side, the leg's edge side on the other. Judged by the X leg alone,
// an angle whose Y leg lies on the plate (its X leg square to the datum angle) was always taken as
// turned away, and a connection and its mirror image got different datum bolts.
TEST_F(DatumJgLsTest, AnEndConnectedAngleIsClearedByTheLegOnThePlateWhicheverLegThatIs)
{
    Datum(t.vertical);
    t.rayBottom->fatherJgHandle = t.ray2->handle;
    d.endLinkJgList = { t.ray2 };
    // R2 turned half round its axis: its X leg, on the plate, points down the vertical, the way
    // the datum bolts beyond the base point go.
    t.ray2->normX = t.ray2->normX * -1;
    t.ray2->normY = t.ray2->normY * -1;
    ASSERT_GT(t.ray2->GetWingVecX() * f3dPoint(0, 0, 1), 0.5);
    double plus = 0, minus = 0;
    d.CalEndLinkLsRange(plus, minus);
    EXPECT_GT(plus, 0);
    EXPECT_LT(minus, 0);

    NameLegsTheOtherWay(*t.ray2);
    ASSERT_EQ(d.GetJgWorkWing(t.ray2), 0);
    int wing = 0;
    d.GetJgWorkWing(t.ray2, &wing);
    ASSERT_EQ(wing, 1);
    double plus2 = 0, minus2 = 0;
    d.CalEndLinkLsRange(plus2, minus2);
    EXPECT_EQ(plus2, plus);
    EXPECT_EQ(minus2, minus);
}
