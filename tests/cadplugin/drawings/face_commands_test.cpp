// The face drawing commands run from the host's command line on the hand-worked tower: general
// drawings, module and segment choice, segment drawings, segment marks, spread and arbitrary faces.
#include "face_tower.h"

#include "cadplugin/drawings/face_commands.h"
#include "cadplugin/drawings/face_dialogs.h"
#include "dialogs/memory_controls.h"

#include <cstdio>
#include <fstream>

using namespace facetest;

namespace {

// The ends are compared in order, so a line drawn from b to a fails. The layer is fixed, which
// limits the helper to single-line drawings.
void ExpectLine(const Drawn& d, uint32_t tag, f3dPoint a, f3dPoint b)
{
    EXPECT_EQ(d.kind, "LINE");
    EXPECT_EQ(d.layer, "SINGLELINE");
    EXPECT_EQ(d.tag, tag);
    EXPECT_TRUE(Near(d.a, a)) << d.a.x << "," << d.a.y;
    EXPECT_TRUE(Near(d.b, b)) << d.b.x << "," << d.b.y;
}

void ExpectPoint(const Drawn& d, uint32_t tag, f3dPoint a)
{
    EXPECT_EQ(d.kind, "POINT");
    EXPECT_EQ(d.layer, "SINGLELINE");
    EXPECT_EQ(d.tag, tag);
    EXPECT_TRUE(Near(d.a, a)) << d.a.x << "," << d.a.y;
}

// Upper-case digits without a prefix, as handles stand in a view file. A 32-bit value needs at
// most eight digits, so the buffer cannot overflow.
std::string Hex(uint32_t h)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", h);
    return text;
}

// The four leading lines are the origin and the x, y and z axes of a front view, with y pointing
// down the drawing. Binary mode keeps the line ends of the body as given, and the temporary stream
// is closed at the end of its statement, so the file is complete when the path is returned.
std::string WriteViewFile(const char* name, const std::string& body)
{
    const auto path = vektest::Home() / name;
    std::ofstream(path, std::ios::binary) << "0 0 0\n1 0 0\n0 0 -1\n0 1 0\n" << body;
    return path.string();
}

} // namespace

TEST_F(FaceTower, TheGeneralFrontDrawingLinesTheModulesFrontMembersNodeToNode)
{
    // The typed point is the middle of the drawn nodes, x from -5 to 5 and y from -20 to 0, so
    // placing the drawing there leaves the coordinates as calculated.
    ASSERT_EQ(host.Run({ "SumFrontFace", "0,-10" }), 0) << host.Transcript();
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    // Three lines and four node points: each node gets one point, with the first angle that
    // reaches it.
    ASSERT_EQ(all.size(), 7u) << host.Transcript();
    // single-line scale 100: (x, y, z) is drawn at (x / 100, -z / 100)
    ExpectLine(all[0], j1->handle, f3dPoint(-5, 0), f3dPoint(-5, -20));
    ExpectPoint(all[1], n1->handle, f3dPoint(-5, 0));
    ExpectPoint(all[2], n3->handle, f3dPoint(-5, -20));
    ExpectLine(all[3], j2->handle, f3dPoint(5, 0), f3dPoint(5, -20));
    ExpectPoint(all[4], n2->handle, f3dPoint(5, 0));
    ExpectPoint(all[5], n4->handle, f3dPoint(5, -20));
    // n1 and n4 have their points already: the diagonal adds none
    ExpectLine(all[6], j3->handle, f3dPoint(-5, 0), f3dPoint(5, -20));
    // Point mode 1 makes the host display nothing for a point, so the node points carry tags
    // without being visible.
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    EXPECT_EQ(DrawLegCode(*j1), 0);
    EXPECT_EQ(DrawLegCode(*n1), -1);
    EXPECT_EQ(DrawLegCode(*n1b), 0); // the back face is not drawn
}

// Each command adds to the same drawing, so the counts are running totals: one line from the first
// command, two after the second, and still two when no module is active.
TEST_F(FaceTower, GeneralDrawingsFilterByFaceAndLegLettersAndNeedAModule)
{
    std::strcpy(j2->layer, "LZQ");
    ASSERT_EQ(host.Run({ "FrontMutiLeg", "" }), 0);
    std::vector<Drawn> lines = OfKind(DrawnEntities(host.Db()), "LINE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, j2->handle);
    // the side face: letters Y, 1 and 3, seen along x from +x: (x, y, z) at (-y / 100, -z / 100)
    ASSERT_EQ(host.Run({ "SumSideFace", "" }), 0);
    lines = OfKind(DrawnEntities(host.Db()), "LINE");
    ASSERT_EQ(lines.size(), 2u);
    // Index 0 is still j2 from the command before. The angle j1b stands at y = 500, which the side
    // view draws at -500 / 100 = -5.
    EXPECT_EQ(lines[1].tag, j1b->handle);
    EXPECT_TRUE(Near(lines[1].a, f3dPoint(-5, 0)));
    tower.m_hActiveModule = 0;
    ASSERT_EQ(host.Run({ "SumFrontFace", "SideMutiLeg" }), 0);
    EXPECT_EQ(OfKind(DrawnEntities(host.Db()), "LINE").size(), 2u);
}

// Each of the three front angles gets a different reason to be left out, and a fourth shows that
// the short flag brings a split angle back.
TEST_F(FaceTower, SingleLinesSkipHiddenVirtualAndSplitAnglesButDrawSplitShortOnes)
{
    j1->classFlags = JG_CLASS_HIDDEN;
    j2->isVirtual = 1;
    j3->classFlags = JG_CLASS_SPLIT;
    CJgPart* shortJg = Angle(n2, n3, "SZQ", 1);
    shortJg->classFlags = JG_CLASS_SPLIT | JG_CLASS_SHORT;
    ASSERT_EQ(host.Run({ "SumFrontFace", "" }), 0);
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    // One line and its two end points. Nodes that only skipped angles reach get no point.
    ASSERT_EQ(all.size(), 3u);
    ExpectLine(all[0], shortJg->handle, f3dPoint(5, 0), f3dPoint(-5, -20));
}

// Two modules share the number 2, so comparing handles, not numbers, shows that the one added
// first is activated. Cancelling after a new choice in the list must keep it active.
TEST_F(FaceTower, SelModuleNoActivatesTheFirstModuleOfTheChosenNumber)
{
    CTowerModule* second = tower.Module.Add(true);
    second->number = 2;
    std::strcpy(second->name, "呼高2");
    CTowerModule* twin = tower.Module.Add(true);
    twin->number = 2;
    ASSERT_EQ(host.Run({ "SelModuleNo", "ModuleList=2", "OK" }), 0); // the first item "2"
    EXPECT_EQ(tower.m_hActiveModule, second->handle);
    ASSERT_EQ(host.Run({ "SelModuleNo", "ModuleList=0", "CANCEL" }), 0);
    EXPECT_EQ(tower.m_hActiveModule, second->handle);

    CActiveModuleDlgRecord record;
    record.entries = { "1", "2", "2" };
    record.modules = { { 1, "呼高1" }, { 2, "呼高2" }, { 2, "" } };
    // No entry is "9", so the dialog opens with nothing selected (-1) and the message for an
    // illegal number.
    record.chosen = "9";
    CMemoryControls controls;
    CActiveModuleDlg dialog(record);
    dialog.OnInitDialog(controls);
    EXPECT_EQ(controls.GetText("Description"), CString("非法模型号"));
    EXPECT_EQ(controls.GetValue("ModuleList"), -1);
    // Index 2 is the third entry, the second "2". Its own record has an empty name, yet the text
    // of the first record numbered 2 is expected, so the description is looked up by number and
    // not by position.
    controls.SetValue("ModuleList", 2);
    dialog.OnControl(controls, "ModuleList", ControlEvent::Changed);
    EXPECT_EQ(controls.GetText("Description"), CString("呼高2"));
}

TEST_F(FaceTower, SelSegIPresetsTheSmallestSegmentAndRefusesIllegalNumbers)
{
    // Only j3 is in segment 6; the other angles and all nodes are in 5, which makes 5 the smallest
    // number to preset.
    for (CJgPart* jg : { j1, j2, j3, j1b })
        jg->segNo = jg == j3 ? 6 : 5;
    for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext())
        node->linkRec.segNo = 5;
    // With no current segment the smallest one is set before the dialog is answered, so it stays
    // even after CANCEL.
    CurSegI = 0;
    ASSERT_EQ(host.Run({ "SelSegI", "CANCEL" }), 0);
    EXPECT_EQ(CurSegI, 5);
    ASSERT_EQ(host.Run({ "SelSegI", "SegCount=7", "SegNo=6", "OK" }), 0);
    EXPECT_EQ(CurSegI, 6);
    // A number no part carries was taken, and the drawing then blamed the data file: it is
    // refused with the segments the model has, and the segment stays.
    ASSERT_EQ(host.Run({ "SelSegI", "SegNo=9", "OK", "FrontSegLine" }), 0);
    EXPECT_EQ(CurSegI, 6);
    EXPECT_TRUE(host.Printed("模型中没有第9段,当前段仍是第6段(模型中的段号: 5,6)"));
    EXPECT_FALSE(host.Printed("没有选到足够的合法角钢或节点,请检查是否打开了正确的数据文件!"));
    // not a number, and a number beyond 16 bits (never wrapped round to 4464): refused, and the
    // current segment stays (it used to become segment 1 after the message)
    for (const char* typed : { "SegNo=abc", "SegNo=70000", "SegNo=-3", "SegNo=" }) {
        // Set again for each input, so that a wrong value left by one case cannot carry over into
        // the next.
        CurSegI = 6;
        ASSERT_EQ(host.Run({ "SelSegI", typed, "OK" }), 0);
        EXPECT_EQ(CurSegI, 6) << typed;
    }
    // One message for each of the four inputs. The refused 9 printed a different text and is not
    // counted here.
    EXPECT_EQ(host.CountPrinted("输入了非法段号,当前段仍是第6段"), 4);
}

TEST_F(FaceTower, TheFrontSegmentDrawingDrawsTheGaugeLinesOfTheCurrentSegment)
{
    CurSegI = 1;
    // the face system an earlier drawing of the session left
    const f3dPoint earlierFace(0, -1, 0);
    LastFaceUcs.axis_z = earlierFace;
    ASSERT_EQ(host.Run({ "FrontSegLine", "OK", "0,-10" }), 0) << host.Transcript();
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    // Two angles with a line and two node points each; the diagonal j3 is not drawn.
    ASSERT_EQ(all.size(), 6u);
    // the X legs face the viewer: gauge 55 along +x
    ExpectLine(all[0], j1->handle, f3dPoint(-4.45, 0), f3dPoint(-4.45, -20));
    ExpectPoint(all[1], n1->handle, f3dPoint(-4.45, 0));
    ExpectLine(all[3], j2->handle, f3dPoint(5.55, 0), f3dPoint(5.55, -20));
    EXPECT_TRUE(LastFaceUcs.axis_z == earlierFace); // a single-line segment drawing leaves it
}

// A normal of (0,1,0) gives j1 the same place as the default front face. A face parallel to Z
// needs a horizontal direction, so (0,0,1) and the zero vector are refused before anything is
// drawn.
TEST_F(FaceTower, ATypedNormalTiltsTheFaceAndAZeroOrVerticalOneIsRefused)
{
    CurSegI = 1;
    ASSERT_EQ(host.Run({ "FrontSegLine", "DefaultNorm=0", "NormX=0", "NormY=1", "NormZ=0", "OK", "0,-10" }), 0);
    std::vector<Drawn> all = DrawnEntities(host.Db());
    ASSERT_EQ(all.size(), 6u);
    ExpectLine(all[0], j1->handle, f3dPoint(-4.45, 0), f3dPoint(-4.45, -20));
    for (const char* z : { "NormZ=1", "NormZ=0" }) {
        ASSERT_EQ(host.Run({ "FrontSegLine", "DefaultNorm=0", "NormX=0", "NormY=0", z, "OK" }), 0);
        EXPECT_EQ(DrawnEntities(host.Db()).size(), 6u) << z;
    }
    EXPECT_EQ(host.CountPrinted("工作面法线不能为零,也不能与Z轴平行!"), 2);
    ASSERT_EQ(host.Run({ "SideSegLine", "CANCEL" }), 0);
    EXPECT_EQ(DrawnEntities(host.Db()).size(), 6u);
}

// The drawing callback is replaced by a recorder, so only the preparation is tested: which
// members, face and scale it hands over, and what it leaves in the leg codes and LastFaceUcs.
// Unlike the single-line drawing, it stores the face system.
TEST_F(FaceTower, TheSegmentStructureRoadSetsTheCodesAndKeepsTheSystem)
{
    CurSegI = 1;
    // Stands for a code left by an earlier drawing; it must be back at 0 afterwards.
    DrawLegCode(*j1b) = 2;
    int drawnWith = -1;
    double scaleUsed = 0;
    // RunSegDrawing is called directly and not through host.Run, so the answers to the dialog and
    // the insertion prompt are queued by hand.
    host.input.SetLines({ "OK", "0,-50" });
    host.Ed().SetInput(&host.input);
    ASSERT_TRUE(RunSegDrawing(false, true, [&](CHandleList<CJgPart*>& angles, CHandleList<CNode*>&, const UCS_STRU&, int face, double scale) {
        drawnWith = face;
        scaleUsed = scale;
        EXPECT_EQ(angles.GetNodeNum(), 1);
    }));
    EXPECT_EQ(drawnWith, 1);
    EXPECT_EQ(scaleUsed, 20);
    EXPECT_EQ(DrawLegCode(*j1b), 0);
    EXPECT_EQ(LastFaceUcs.axis_x, f3dPoint(0, -1, 0));
}

TEST_F(FaceTower, SegmentMarksCircleTheNumberOfEverySegmentWithEntities)
{
    // The marks belong to segments with entities in the drawing, so the members have to be drawn
    // first.
    ASSERT_EQ(host.Run({ "SumFrontFace", "0,-10" }), 0);
    // The diagonal alone moves to segment 10. Of the ten numbers allowed on the next line only 1
    // and 10 have entities, so two marks are expected and two points are typed.
    j3->segNo = 10;
    tower.m_nSegNum = 10;
    n4->AppendModuleRec(2)->segNo = 1; // marked twice for segment 1
    ASSERT_EQ(host.Run({ "DimSegI", "-1.5,-13", "-3,-13" }), 0) << host.Transcript();
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    const std::vector<Drawn> circles = OfKind(all, "CIRCLE"), texts = OfKind(all, "TEXT");
    ASSERT_EQ(circles.size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    // the extents run from (-5,-20) to (5,0): every mark starts at (0,-10)
    EXPECT_TRUE(Near(circles[0].a, f3dPoint(0, -10)));
    // For a circle, Drawn keeps the radius in b.x.
    EXPECT_EQ(circles[0].b.x, 5.0);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_TRUE(Near(texts[0].a, f3dPoint(-1.5, -13)));
    EXPECT_EQ(texts[1].text, "10");
    EXPECT_TRUE(Near(texts[1].a, f3dPoint(-3, -13)));
    EXPECT_EQ(host.CountPrinted("请输入插入点"), 3); // the drawing's and segments 1 and 10
}

TEST_F(FaceTower, TheSpreadFaceUnfoldsTheAngleAndItsMirrorTowardsTheViewpoint)
{
    ASSERT_EQ(host.Run({ "SumFrontFace", "0,-10" }), 0);
    const size_t before = DrawnEntities(host.Db()).size();
    // The three answers are a pick on j1's line at x = -5, the side to look from, here -x, and the
    // insertion point.
    ASSERT_EQ(host.Run({ "SpreadFaceLine", "-5,-5", "-10,-10", "0,-10" }), 0) << host.Transcript();
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    ASSERT_EQ(all.size(), before + 6);
    // seen from -x: X along +y, Y down, the Y legs (normal -x) face the viewer, gauge 55 along +y
    ExpectLine(all[before], j1->handle, f3dPoint(0.55, 0), f3dPoint(0.55, -20));
    ExpectPoint(all[before + 1], n1->handle, f3dPoint(0.55, 0));
    // The mirror angle j1b is 1000 away from j1 in y, which is 10 at this scale: 0.55 + 10 =
    // 10.55.
    ExpectLine(all[before + 3], j1b->handle, f3dPoint(10.55, 0), f3dPoint(10.55, -20));
    ExpectPoint(all[before + 5], n3b->handle, f3dPoint(10.55, -20));
    EXPECT_TRUE(Near(LastFaceUcs.axis_z, f3dPoint(-1, 0, 0)));
    EXPECT_TRUE(Near(LastFaceUcs.axis_x, f3dPoint(0, 1, 0)));
}

// Covers the picks that end without a drawing, then calls PickSpreadFace directly for a face with
// three corners. The count of entities taken before the picks must hold to the end.
TEST_F(FaceTower, SpreadFacePicksAreCheckedAndAFaceWithoutPartnersStops)
{
    ASSERT_EQ(host.Run({ "SumFrontFace", "0,-10" }), 0);
    g_entSelSet.Reset();
    NewCircleWithXrec(GetModelSpaceRecord(), f3dPoint(50, 50), 1);
    NewLineWithXrec(GetModelSpaceRecord(), f3dPoint(60, 60), f3dPoint(70, 60));
    const size_t before = DrawnEntities(host.Db()).size();
    // a circle, an untagged line, then nothing: Enter ends the prompt
    ASSERT_EQ(host.Run({ "SpreadFaceLine", "51,50", "65,60", "" }), 0);
    EXPECT_TRUE(host.Printed("选中的不是角钢线"));
    EXPECT_TRUE(host.Printed("选中的不是正确的角钢线"));
    EXPECT_TRUE(host.Printed("没有选中合适的角钢线"));
    // j2's nodes have no partner behind them
    ASSERT_EQ(host.Run({ "SpreadFaceLine", "5,-10", "10,-10" }), 0);
    EXPECT_TRUE(host.Printed("选中角钢的端节点没有对称节点,无法形成展开面!"));
    // a face with one partner is a triangle: A, B and B'
    n1->mirXHandle = 0;
    CHandleList<CNode*> nodes;
    CHandleList<CJgPart*> angles;
    UCS_STRU ucs;
    ASSERT_EQ(PickSpreadFace(*j1, nodes, angles, f3dPoint(1, 0, 0), ucs), 1);
    EXPECT_EQ(nodes.GetNodeNum(), 3); // n1, n3, n3b
    EXPECT_EQ(angles.GetNodeNum(), 1); // j1b leaves the triangle at n1b
    EXPECT_EQ(DrawnEntities(host.Db()).size(), before);
}

// The body mixes the forms a line may take: a code after "=", a 0X prefix, both kinds of line end,
// a blank line, a trailing semicolon and a handle that fits no part.
TEST_F(FaceTower, AViewFileGivesTheSystemMembersAndLegCodesOfTheFace)
{
    const std::string path = WriteViewFile("front.vew",
        Hex(j1->handle) + "=X\n0X" + Hex(j2->handle) + "\r\n" + Hex(j1->handle) + "=Y\n\n" + Hex(n1->handle) + "=1\n"
            + Hex(n4->handle) + ";\nFFFF\n");
    ASSERT_EQ(host.Run({ "RandomFaceLine", path, "0,-10" }), 0) << host.Transcript();
    EXPECT_EQ(DrawLegCode(*j1), 1); // the first line of a handle counts
    EXPECT_EQ(DrawLegCode(*j2), 0);
    EXPECT_EQ(DrawLegCode(*n1), 1);
    // j1 is named twice in the file but enters the list once, and FFFF adds to neither list.
    EXPECT_EQ(FaceJgList().GetNodeNum(), 2);
    EXPECT_EQ(FaceNodeList().GetNodeNum(), 2);
    const std::vector<Drawn> all = DrawnEntities(host.Db());
    ASSERT_EQ(all.size(), 6u);
    ExpectLine(all[0], j1->handle, f3dPoint(-4.45, 0), f3dPoint(-4.45, -20));
    // the base point is the middle of the listed nodes, (0,-500,1000): nothing moved
    ExpectLine(all[3], j2->handle, f3dPoint(5.55, 0), f3dPoint(5.55, -20));
    // The exact comparison on top of Near requires the axis to stay as the file gives it, without
    // rounding from a recalculation.
    EXPECT_TRUE(Near(LastFaceUcs.axis_y, f3dPoint(0, 0, -1)) && LastFaceUcs.axis_y.z == -1);
}

// In this form the value of an angle is the handle of a node where its section is drawn, and the
// value of a node holds its plate choices. The codes expected are 17 for "1,3", 0x1F for "4" and
// 12 for "-2".
TEST_F(FaceTower, TheStructureFormReadsPlateChoicesAndSections)
{
    const std::string path = WriteViewFile("stru.vew",
        Hex(j2->handle) + "=" + Hex(n4->handle) + "\n" + Hex(n1->handle) + "=1,3\n" + Hex(n3->handle) + "=4\n"
            + Hex(n4->handle) + "=-2," + Hex(j3->handle) + "\n");
    // Links n3 to j1, which has no line in the file: j1 joins the face through its node and gets
    // n3's handle as its code.
    n3->fatherJgHandle = j1->handle;
    UCS_STRU ucs;
    f3dPoint base;
    ASSERT_EQ(ReadViewFileFaces(path, true, ucs, base), 1);
    EXPECT_EQ(DrawLegCode(*j2), int32_t(n4->handle));
    EXPECT_EQ(DrawLegCode(*n1), 17);
    EXPECT_EQ(DrawLegCode(*n3), 0x1F);
    EXPECT_EQ(DrawLegCode(*j1), int32_t(n3->handle));
    EXPECT_EQ(DrawLegCode(*n4), 12);
    // The handle after the comma in n4's line puts j3 in the face as a section at n4.
    EXPECT_EQ(DrawLegCode(*j3), int32_t(n4->handle));
    // Only j2 has a line of its own; j1 comes in through n3 and j3 through n4.
    EXPECT_EQ(FaceJgList().GetNodeNum(), 3);
    // The base point is the average of the three listed nodes, not the middle of their extents: x
    // = (-500 - 500 + 500) / 3 and z = (0 + 2000 + 2000) / 3.
    EXPECT_EQ(base, f3dPoint(-500.0 / 3, -500, 4000.0 / 3));
}

TEST_F(FaceTower, ViewFilesWithoutNodesOrWithACutSystemDrawNothing)
{
    // The system and the angle are readable, but the insertion base is calculated from nodes, so a
    // file without any has to stop here.
    const std::string noNodes = WriteViewFile("nonodes.vew", Hex(j1->handle) + "\n");
    ASSERT_EQ(host.Run({ "RandomFaceLine", noNodes }), 0);
    EXPECT_TRUE(host.Printed("视图文件中没有节点,无法确定插入点!"));
    const auto cut = vektest::Home() / "cut.vew";
    std::ofstream(cut, std::ios::binary) << "0 0 0\n1 0";
    ASSERT_EQ(host.Run({ "RandomFaceLine", cut.string() }), 0);
    EXPECT_TRUE(host.Printed("粘贴数据不完整"));
    // A missing file and an empty path end their commands in the same run, and neither draws
    // anything.
    ASSERT_EQ(host.Run({ "RandomFaceLine", (vektest::Home() / "none.vew").string(), "RandomFaceLine", "" }), 0);
    EXPECT_TRUE(DrawnEntities(host.Db()).empty());
}

TEST_F(FaceTower, AViewFileWhoseSystemCannotBeReadIsRefusedWithItsNameAndWhy)
{
    // Each file names a node after its system, so only the system can make it fail.
    const std::string node = Hex(n1->handle) + "\n";
    // The cases fall into three reasons: the text ends before the system is complete, a value is
    // not finite, or a word is not a number. 1e999 belongs to the second, as it is beyond the
    // range of a double.
    const struct {
        const char* file;
        std::string text;
        const char* why;
    } cases[] = {
        { "cut.vew", "0 0 0\n1 0", "在坐标系读完前结束" },
        { "empty.vew", "", "在坐标系读完前结束" },
        { "nan_origin.vew", "nan 0 0\n1 0 0\n0 0 -1\n0 1 0\n" + node, "的坐标系中有不是有限数的数值" },
        { "signed_nan.vew", "0 -NaN 0\n1 0 0\n0 0 -1\n0 1 0\n" + node, "的坐标系中有不是有限数的数值" },
        { "infinite_axis.vew", "0 0 0\n1 0 inf\n0 0 -1\n0 1 0\n" + node, "的坐标系中有不是有限数的数值" },
        { "too_large.vew", "1e999 0 0\n1 0 0\n0 0 -1\n0 1 0\n" + node, "的坐标系中有不是有限数的数值" },
        { "letters.vew", "0 0 0\n1 x 0\n0 0 -1\n0 1 0\n" + node, "的坐标系中有不是数字的内容" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = vektest::Home() / c.file;
        std::ofstream(path, std::ios::binary) << c.text;
        ASSERT_EQ(host.Run({ "RandomFaceLine", path.string() }), 0);
        // The message must carry the full path and the reason together, so a reason printed for
        // another file does not count.
        EXPECT_TRUE(host.Printed("粘贴数据不完整: 视图文件" + path.string() + c.why)) << host.Transcript();
        EXPECT_TRUE(DrawnEntities(host.Db()).empty());
    }
}

// The recorder counts its calls and keeps the face code across three runs on one file: cancelled,
// face 0 chosen, and the dialog's preset accepted.
TEST_F(FaceTower, TheStructureFormOfAFaceAsksForTheFaceAndCancelDrawsNothing)
{
    const std::string path = WriteViewFile("face.vew", Hex(j1->handle) + "=" + Hex(n3->handle) + "\n" + Hex(n1->handle) + "=2\n");
    // Starts at -1, which no run expects, so a drawer that was never called cannot pass for face
    // 0.
    int calls = 0, face = -1;
    const SegDrawer drawer = [&](CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, const UCS_STRU&, int code, double scale) {
        ++calls;
        face = code;
        EXPECT_EQ(scale, 20);
        EXPECT_EQ(angles.GetNodeNum(), 1);
        EXPECT_EQ(nodes.GetNodeNum(), 1);
    };
    host.Ed().SetInput(&host.input);
    // CANCEL answers the face dialog after the file has been read, and the drawer must not be
    // called.
    host.input.SetLines({ path, "CANCEL" });
    RunRandomFace(&drawer);
    EXPECT_EQ(calls, 0);
    // The empty last answer ends the insertion prompt with Enter, and the drawing is still made.
    host.input.SetLines({ path, "FaceCode=0", "OK", "" });
    RunRandomFace(&drawer);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(DrawLegCode(*j1), int32_t(n3->handle)); // drawn as a section at n3
    EXPECT_EQ(DrawLegCode(*n1), 4);
    EXPECT_TRUE(Near(LastFaceUcs.axis_z, f3dPoint(0, 1, 0)) && LastFaceUcs.axis_z.y == 1);
    // the face dialog offers the spread face first
    host.input.SetLines({ path, "OK", "" });
    RunRandomFace(&drawer);
    // No FaceCode was typed in this run, so 2 is the dialog's own preset and not the 0 chosen
    // before.
    EXPECT_EQ(face, 2);
}
