// The structure bolt list: listing once with the washer rule, washer marks and their tags, the
// special spacing dimensions; and the special gauge lines of an angle's bolts.
#include "stru_tower.h"

#include "cadplugin/drawings/jg_stru.h"
#include "platform/exceptions.h"

using namespace strutest;

TEST_F(StruTower, ABoltIsListedOnceAndALaterFlagOneReferenceSwitchesItsWasherMarkOn)
{
    CLsRef first { plain, 0 };
    LS_DRAW_STRU* rec = StruLsList.AddLsToStruList(&first, f3dPoint(0, 0, 2));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->refFlag, 0);
    EXPECT_EQ(rec->drawNormal, f3dPoint(0, 0, 1));
    plain->springWasher = 1; // the word after the foot-nail flag forbids the switch
    CLsRef again { plain, 1 };
    EXPECT_EQ(StruLsList.AddLsToStruList(&again, f3dPoint(1, 0, 0)), rec);
    EXPECT_EQ(rec->refFlag, 0);
    plain->springWasher = 0;
    EXPECT_EQ(StruLsList.AddLsToStruList(&again, f3dPoint(1, 0, 0)), rec);
    EXPECT_EQ(rec->refFlag, 1);
    EXPECT_EQ(rec->drawNormal, f3dPoint(0, 0, 1)); // the first reference's judgement stays
    EXPECT_EQ(StruLsList.GetNodeNum(), 1);
    CLsRef empty {};
    EXPECT_EQ(StruLsList.AddLsToStruList(&empty, f3dPoint(0, 0, 1)), nullptr);
    EXPECT_EQ(StruLsList.AddLsToStruList(nullptr, f3dPoint(0, 0, 1)), nullptr);
    // The drawn position lies the normal offset behind the base point; |cos| 0.96 is side-on.
    endOn->EditPosDesign().normOffset = 5;
    endOn->SetWorkNorm(f3dPoint(0, 0.28, 0.96));
    CLsRef one { endOn, 1 };
    rec = StruLsList.AddLsToStruList(&one, f3dPoint(0, 0, 1));
    EXPECT_EQ(rec->sideView, 1);
    EXPECT_NEAR(rec->position.z, -5 * 0.96, 1e-12);
}

TEST_F(StruTower, SpecialSpacingsAreDimensionedBetweenTheirWasherMarks)
{
    InitDrawingLayers();
    g_entSelSet.Reset();
    endOn->gasket.thick = 3;
    endOn->gasket.count = 2;
    sideOn->SetWorkNorm(f3dPoint(0, 0, 1));
    sideOn->SetBasePoint(f3dPoint(300, 500, 0)); // 540 above endOn: the mark pair runs upwards
    CLsRef refs[3] = { { endOn, 1 }, { sideOn, 1 }, { plain, 0 } };
    for (CLsRef& ref : refs)
        StruLsList.AddLsToStruList(&ref, f3dPoint(0, 0, 1));
    LS_SPACE_DIM_STRU* marked = LsSpaceDimList.Append();
    *marked = { int32_t(endOn->handle), int32_t(sideOn->handle), 0, 0, 500.4 };
    LS_SPACE_DIM_STRU* unmarked = LsSpaceDimList.Append();
    *unmarked = { int32_t(endOn->handle), int32_t(plain->handle), 0, 0, 77 };
    const cad::Handle record = GetModelSpaceRecord();
    SetCurLayer("LSLINE");
    StruLsList.DrawLsSymbols(record, ucs, 10);
    SetCurLayer("DIMLINE");
    DrawLsSpaceDims(record);
    // Washer marks at (30, -4) and (30, 50); the first carries its washers.
    EXPECT_NE(marked->pointA, 0u);
    EXPECT_NE(marked->pointB, 0u);
    EXPECT_EQ(unmarked->pointB, 0u);
    char text[32] = "";
    ASSERT_TRUE(GetEntXrecString(marked->pointA, text, sizeof text));
    EXPECT_STREQ(text, "-3X2");
    int32_t kind = 0;
    EXPECT_EQ(GetEntXrecHandle(marked->pointA, &kind), endOn->handle);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(GetEntXrecHandle(marked->pointB), 0u); // no washers: no tag
    // One dimension: the pair points up (90 degrees, kept), 3 to the left of the marks, its line
    // 10 off the middle; text "%.0f".
    const auto dims = EntitiesOf<cad::Dimension>(host.Db());
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->text, "500");
    EXPECT_EQ(dims[0]->layer, "DIMLINE");
    EXPECT_NEAR(dims[0]->rotation, 90.0, 1e-9);
    EXPECT_TRUE(Near(FromCadPoint(dims[0]->xLine1), f3dPoint(27, -4)));
    EXPECT_TRUE(Near(FromCadPoint(dims[0]->xLine2), f3dPoint(27, 50)));
    EXPECT_TRUE(Near(FromCadPoint(dims[0]->dimLinePoint), f3dPoint(20, 23)));
    EXPECT_TRUE(g_entSelSet.Contains(dims[0]->handle));
}

TEST_F(StruTower, ADownwardPairTurnsItsDimensionUpright)
{
    InitDrawingLayers();
    g_entSelSet.Reset();
    sideOn->SetWorkNorm(f3dPoint(0, 0, 1));
    sideOn->SetBasePoint(f3dPoint(0, -40, 0)); // left of endOn: the pair points at 180 degrees
    CLsRef refs[2] = { { endOn, 1 }, { sideOn, 1 } };
    for (CLsRef& ref : refs)
        StruLsList.AddLsToStruList(&ref, f3dPoint(0, 0, 1));
    *LsSpaceDimList.Append() = { int32_t(endOn->handle), int32_t(sideOn->handle), 0, 0, 300 };
    StruLsList.DrawLsSymbols(GetModelSpaceRecord(), ucs, 10);
    DrawLsSpaceDims(GetModelSpaceRecord());
    const auto dims = EntitiesOf<cad::Dimension>(host.Db());
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_NEAR(dims[0]->rotation, 0.0, 1e-9);
    EXPECT_TRUE(Near(FromCadPoint(dims[0]->dimLinePoint), f3dPoint(15, 6)));
}

TEST_F(StruTower, BoltsOffTheLegGaugeGetASpecialGaugeLineAndADimension)
{
    g_sysSetPara.DimSpecialJgZhunJu = 1;
    // endOn sits 40 from A's ridge, on A's gauge; a second end-on bolt 60 from it is off it.
    CLsPart* off = Bolt(f3dPoint(600, -60, 0), f3dPoint(0, 0, 1));
    a->lsRefList->Append(off, 1);
    angles.Empty();
    angles.Append(a);
    Draw();
    auto layers = LinesByLayer(host.Db());
    ASSERT_EQ(layers["ESPECIALAXISLINE"].size(), 1u) << Describe(layers["ESPECIALAXISLINE"]);
    const Seg line = *layers["ESPECIALAXISLINE"].begin();
    EXPECT_EQ(line.y1, -6);
    EXPECT_EQ(line.y2, -6);
    // A's own gauges force a dimension for both lines.
    EXPECT_EQ(EntitiesOf<cad::Dimension>(host.Db()).size(), 2u);
    // A bolt reference without its bolt stops the drawing with the missing-object text.
    a->lsRefList->AppendEmpty();
    g_entSelSet.Reset();
    UCS_STRU z = ucs;
    EXPECT_THROW(DrawJgStru(GetModelSpaceRecord(), a, z, 10), CPtrException);
}

// A pad plate under a bolt is named on its washer mark as the part lists name it: by its part
// number, by its thickness while it has none. The mark gave the pad's handle ("0X5A"), which no
// reader of the drawing finds anywhere else, and DimBoltPad wrote it beside the bolt. A pad the
// model lost leaves the mark without a text, and DimBoltPad passes it over.
TEST_F(StruTower, APadPlatesWasherMarkNamesThePadByItsPartNumber)
{
    InitDrawingLayers();
    g_entSelSet.Reset();
    CPlankPart* numbered = tower.Plank.Add(true);
    std::snprintf(numbered->partNo, sizeof numbered->partNo, "%s", "112");
    numbered->SetThick(10);
    CPlankPart* unnumbered = tower.Plank.Add(true);
    unnumbered->SetThick(8);
    const struct {
        uint32_t pad;
        const char* text; // null: no text
    } cases[] = { { numbered->handle, "垫板112" }, { unnumbered->handle, "垫板-8" }, { 0x7777, nullptr } };
    for (const auto& c : cases) {
        EmptyStruDrawingLists();
        endOn->gasket = DIANQUAN_STRU();
        endOn->gasket.gasketType = 1;
        endOn->gasket.padHandle = c.pad;
        CLsRef ref { endOn, 1 };
        StruLsList.AddLsToStruList(&ref, f3dPoint(0, 0, 1));
        StruLsList.DrawLsSymbols(GetModelSpaceRecord(), ucs, 10);
        const auto points = EntitiesOf<cad::PointEntity>(host.Db());
        ASSERT_FALSE(points.empty());
        const cad::Handle mark = points.back()->handle;
        int32_t kind = 0;
        EXPECT_EQ(GetEntXrecHandle(mark, &kind), endOn->handle);
        EXPECT_EQ(kind, 2);
        char text[32] = "";
        EXPECT_EQ(GetEntXrecString(mark, text, sizeof text), c.text != nullptr) << text;
        if (c.text)
            EXPECT_STREQ(text, c.text);
    }
}

// A pad plate under several bolts is one part: one washer mark of the drawing names it, its master
// bolt's when the master is drawn with a mark, else the first marked bolt's in drawing order; the
// marks of its other bolts stay (tagged with their bolts, for the spacing dimensions) without text,
// so DimBoltPad gives the pad one label. Every bolt carried the pad's name before, and a pad under
// two bolts was labelled twice, the labels on top of each other. Washers are named on every mark:
// each bolt has its own.
TEST_F(StruTower, APadPlateUnderSeveralBoltsIsNamedOnOneWasherMark)
{
    InitDrawingLayers();
    CPlankPart* pad = tower.Plank.Add(true);
    std::snprintf(pad->partNo, sizeof pad->partNo, "%s", "7");
    CPlankPart* other = tower.Plank.Add(true);
    std::snprintf(other->partNo, sizeof other->partNo, "%s", "8");
    CLsPart* bolts[3];
    for (int i = 0; i < 3; ++i)
        bolts[i] = Bolt(f3dPoint(100 + 100 * i, 100, 0), f3dPoint(0, 0, 1));
    CLsPart* alone = Bolt(f3dPoint(100, 300, 0), f3dPoint(0, 0, 1));
    CLsPart* washered = Bolt(f3dPoint(300, 300, 0), f3dPoint(0, 0, 1));
    const struct {
        int master; // index of the pad's master bolt, -1: none of the three
        bool masterListed; // the master is met by the drawing
        int masterFlag; // the reference flag the master is met with (0: no washer mark)
        int named; // the bolt whose mark names the pad
    } cases[] = { { 1, true, 1, 1 }, { 2, true, 1, 2 }, { 1, false, 1, 0 }, { 1, true, 0, 0 }, { -1, true, 1, 0 } };
    for (const auto& c : cases) {
        EmptyStruDrawingLists();
        g_entSelSet.Reset();
        for (int i = 0; i < 3; ++i) {
            bolts[i]->gasket = DIANQUAN_STRU();
            bolts[i]->gasket.gasketType = 1;
            bolts[i]->gasket.padHandle = pad->handle;
            bolts[i]->gasket.padMaster = i == c.master;
        }
        alone->gasket = DIANQUAN_STRU();
        alone->gasket.gasketType = 1;
        alone->gasket.padHandle = other->handle;
        washered->gasket = DIANQUAN_STRU();
        washered->gasket.thick = 4;
        washered->gasket.count = 1;
        for (CLsPart* bolt : { bolts[0], bolts[1], bolts[2], alone, washered }) {
            const bool master = c.master >= 0 && bolt == bolts[c.master];
            if (master && !c.masterListed)
                continue;
            CLsRef ref { bolt, uint16_t(master ? c.masterFlag : 1) };
            StruLsList.AddLsToStruList(&ref, f3dPoint(0, 0, 1));
        }
        const size_t before = EntitiesOf<cad::PointEntity>(host.Db()).size();
        StruLsList.DrawLsSymbols(GetModelSpaceRecord(), ucs, 10);
        const auto points = EntitiesOf<cad::PointEntity>(host.Db());
        std::map<uint32_t, std::string> texts; // bolt handle -> mark text ("" when none)
        for (size_t i = before; i < points.size(); ++i) {
            char text[32] = "";
            const uint32_t bolt = GetEntXrecHandle(points[i]->handle);
            EXPECT_EQ(texts.count(bolt), 0u) << "one mark per bolt";
            texts[bolt] = GetEntXrecString(points[i]->handle, text, sizeof text) ? text : "";
        }
        const int marked = 3 - (c.master >= 0 && (!c.masterListed || c.masterFlag == 0));
        ASSERT_EQ(texts.size(), size_t(marked + 2)) << c.master << c.masterListed << c.masterFlag;
        for (int i = 0; i < 3; ++i) {
            if (texts.count(bolts[i]->handle)) {
                EXPECT_EQ(texts[bolts[i]->handle], i == c.named ? "垫板7" : "")
                    << i << " of case " << c.master << c.masterListed << c.masterFlag;
            }
        }
        EXPECT_EQ(texts[alone->handle], "垫板8");
        EXPECT_EQ(texts[washered->handle], "-4X1");
    }
}
