// The part editor through the main frame: 文件 > 构件编辑器, a plate brought in with 文件 > 导入构件, its
// drawing picked with the mouse on the real display server after a command of the editor's menus,
// the history walked from the 编辑 menu, then 文件 > 保存 and the change found in the file read back.
#include "dialogs/search/search_dialogs.h"
#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/splash.h"
#include "dialogs/tower/tower_tables.h"
#include "app/statusbar.h"
#include "app/vekview.h"
#include "commands/parteditor/part_editor.h"
#include "dialogs/parteditor/editor_dialogs.h"
#include "dialogs/tools/angle_tool_dlgs.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "dialogs/props/part_props.h"
#include "frame_test_support.h"
#include "import_part.h"
#include "model/document/vekdoc.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/tower/tower.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace frametest;

namespace {

class PartEditorFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        model = vektest::Home() / "editor.vek";
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            doc.OnNewDocument();
            // A 400 x 200 plate bent along x = 200, with one bolt, and a small flat one.
            CPlankPart* a = tower.Plank.Add(true);
            a->ucs = DefaultEditorUcs();
            a->faceCount = 2;
            const double outline[][3] = { { 0, 0, 1 }, { 200, 0, 12 }, { 400, 0, 2 }, { 400, 200, 2 },
                { 200, 200, 12 }, { 0, 200, 1 } };
            for (const auto& v : outline)
                a->vertexList.append(MakePlankVertex(v[0], v[1], 0, static_cast<int32_t>(v[2]), 0));
            a->EditBends().huoQuLine[0] = f3dLine(f3dPoint(200, 0, 0), f3dPoint(200, 200, 0));
            a->EditBends().huoQuNorm[0] = f3dPoint(0.6, 0, 0.8);
            CLsPart* bolt = tower.Ls.Add(true);
            bolt->basePos = f3dPoint(100, 100, 0);
            bolt->SetWorkNorm(f3dPoint(0, 0, 1));
            a->AppendLsRef(bolt->GetLsRef(1), 0);
            plankA = a->handle;
            boltHandle = bolt->handle;
            CPlankPart* b = tower.Plank.Add(true);
            b->ucs = DefaultEditorUcs();
            for (const auto& v : { f3dPoint(0, 0, 0), f3dPoint(50, 0, 0), f3dPoint(50, 50, 0) })
                b->vertexList.append(MakePlankVertex(v.x, v.y, 0, 1, 0));
            plankB = b->handle;
            CGroupJgPart* g = tower.GroupJg.Add(true);
            g->SetStartPos(f3dPoint(0, 0, 0));
            g->SetEndPos(f3dPoint(0, 0, 2000));
            g->normX = f3dPoint(0, -1, 0);
            g->normY = f3dPoint(-1, 0, 0);
            groupHandle = g->handle;
            ASSERT_TRUE(doc.OnSaveDocument(model));
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
        ASSERT_TRUE(Start({ model.string() }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->HideSplashScreen();
        Frame()->resize(1000, 700);
        Frame()->show();
        QCoreApplication::processEvents();
        tower = CTower::GetCurTower();
    }

    // 文件 > 导入构件 with the handle typed into the search dialog.
    void Import(uint32_t h) { ImportPartIntoEditor(ui, Frame(), view, h); }
    // Where the editor drew a point of the part's own frame, in the view's pixels.
    QPoint Screen(const f3dPoint& p)
    {
        double sx = 0, sy = 0;
        view->Operate()->WorldToScreen(p.x, p.y, p.z, &sx, &sy);
        return QPoint(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    }
    // A click of the left button there.
    void ClickAt(const f3dPoint& p)
    {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, Screen(p));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    template <class F> void Reopened(F check)
    {
        ASSERT_TRUE(Frame()->OnCommand(57603));
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower reread;
            CTower::SetCurTower(&reread);
            CVekDoc doc(&reread);
            ASSERT_TRUE(doc.OnOpenDocument(model));
            check(reread);
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
    }
    CString HandleBarText() const
    {
        return CString(Frame()->GetHandleBar()->GetHandleText());
    }

    std::filesystem::path model;
    uint32_t plankA = 0, plankB = 0, boltHandle = 0, groupHandle = 0;
    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

TEST_F(PartEditorFrame, ImportedPlatesAreShownAndTheHistoryWalksBackAndForth)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    EXPECT_TRUE(Frame()->InPartEditor());
    Import(plankA);
    EXPECT_EQ(tower->m_pEditPart, tower->Plank.FromHandle(plankA));
    CString text;
    text.Format("0X%X", plankA);
    EXPECT_NE(HandleBarText().Find(text), -1) << HandleBarText().GetString();
    EXPECT_FALSE(Frame()->QueryCommandUI(33015).enabled);

    Import(plankB);
    EXPECT_EQ(tower->m_pEditPart, tower->Plank.FromHandle(plankB));
    ASSERT_TRUE(Frame()->QueryCommandUI(33015).enabled);
    ASSERT_TRUE(Frame()->OnCommand(33015)); // 编辑 > 上一构件
    EXPECT_EQ(tower->m_pEditPart, tower->Plank.FromHandle(plankA));
    ASSERT_TRUE(Frame()->QueryCommandUI(33016).enabled);
    ASSERT_TRUE(Frame()->OnCommand(33016)); // 编辑 > 下一构件
    EXPECT_EQ(tower->m_pEditPart, tower->Plank.FromHandle(plankB));

    // Leaving the editor empties the histories.
    ASSERT_TRUE(Frame()->OnCommand(32806));
    EXPECT_TRUE(Frame()->m_partHistoryBack.empty());
}

TEST_F(PartEditorFrame, DeletingAVertexPickedWithTheMouseIsSaved)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ASSERT_TRUE(Frame()->OnCommand(32825)); // 特征 > 删除特征
    EXPECT_EQ(view->m_nPickOperCode, kPickDeleteFeature);
    EXPECT_FALSE(ui.EventsOf(UIEvent::prompt).empty());
    ClickAt(f3dPoint(0, 200, 0));
    EXPECT_EQ(tower->Plank.FromHandle(plankA)->vertexList.GetNodeNum(), 5);
    // A bend point is refused and the operation stays armed.
    ClickAt(f3dPoint(200, 0, 0));
    EXPECT_EQ(ui.LastMessage(), CString("火曲点不能删除!"));
    EXPECT_EQ(tower->Plank.FromHandle(plankA)->vertexList.GetNodeNum(), 5);
    EXPECT_EQ(view->m_nPickOperCode, kPickDeleteFeature);
    view->OnKeyDown(27);
    Reopened([&](CTower& t) {
        CPlankPart* p = t.Plank.FromHandle(plankA);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vertexList.GetNodeNum(), 5);
    });
}

TEST_F(PartEditorFrame, BendingFromThePlateMenuWithTwoClicksIsSaved)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankB);
    ASSERT_TRUE(Frame()->QueryCommandUI(32897).enabled);
    ASSERT_TRUE(Frame()->OnCommand(32897)); // 钢板 > 火曲钢板
    EXPECT_EQ(view->m_nPickOperCode, kPickHuoQuPlank);
    ui.AnswerDialogAs<CHuoQuFaceModeDlg>("CHuoQuFaceModeDlg", IDOK, [](CHuoQuFaceModeDlg& d) {
        d.m_iMode = 0;
        d.m_fHuoQuAngle = 45;
    });
    ClickAt(f3dPoint(0, 0, 0));
    ClickAt(f3dPoint(50, 50, 0));
    CPlankPart* b = tower->Plank.FromHandle(plankB);
    ASSERT_EQ(b->faceCount, 2);
    view->OnKeyDown(27);
    Reopened([&](CTower& t) {
        CPlankPart* p = t.Plank.FromHandle(plankB);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->faceCount, 2);
        EXPECT_EQ(p->vertexList[0].feature, 12);
        EXPECT_EQ(p->vertexList[1].feature, 2);
        EXPECT_EQ(p->vertexList[2].feature, 12);
    });
}

TEST_F(PartEditorFrame, CopiedPlateIsPastedOntoACombinedAngleWithNewBolts)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    // Everything of the drawing selected: the plate (its vertices name it) and its bolt.
    view->Entities()->SetAllSelected(1);
    ASSERT_TRUE(Frame()->OnCommand(32912)); // 编辑 > 复制特征
    Import(groupHandle);
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) { d.m_fOffsetX1 = 300; });
    ASSERT_TRUE(Frame()->OnCommand(32913)); // 编辑 > 粘贴特征
    Reopened([&](CTower& t) {
        CGroupJgPart* g = t.GroupJg.FromHandle(groupHandle);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetAttachPlankCount(), 1);
        CPlankPart* p = t.Plank.FromHandle(*g->attachPlankList->GetFirst());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vertexList.GetNodeNum(), 6);
        ASSERT_EQ(p->lsRefList->GetNodeNum(), 1);
        EXPECT_NE(p->lsRefList->GetFirst()->pLs->handle, boltHandle);
        EXPECT_EQ(t.Ls.GetNodeNum(), 2);
    });
}

TEST_F(PartEditorFrame, StackedPlateFromThePlateMenuBecomesTheEditedPart)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    EXPECT_FALSE(Frame()->QueryCommandUI(33011).enabled);
    Import(plankA);
    ASSERT_TRUE(Frame()->QueryCommandUI(33011).enabled);
    ui.AnswerDialogAs<CStackPlankDlg>("CStackPlankDlg", IDOK, [](CStackPlankDlg& d) {
        d.m_sPartNo = "S1";
        d.m_fNormOffset = 16;
    });
    ASSERT_TRUE(Frame()->OnCommand(33011)); // 钢板 > 附加叠放平行钢板
    CPart* stacked = tower->m_pEditPart;
    ASSERT_NE(stacked, tower->Plank.FromHandle(plankA));
    const uint32_t h = stacked->handle;
    ASSERT_TRUE(Frame()->OnCommand(33015));
    EXPECT_EQ(tower->m_pEditPart, tower->Plank.FromHandle(plankA));
    Reopened([&](CTower& t) {
        CPlankPart* p = t.Plank.FromHandle(h);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ucs.origin, f3dPoint(0, 0, 16));
        EXPECT_EQ(p->lsRefList->GetNodeNum(), 1);
    });
}

TEST_F(PartEditorFrame, CuttingAPlateByAPlaneFromThePlateMenu)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankB);
    ui.AnswerDialogAs<CCutPlaneDlg>("CCutPlaneDlg", IDOK, [](CCutPlaneDlg& d) {
        d.m_fBaseX = 25;
        d.m_fNormX = 1;
    });
    ASSERT_TRUE(Frame()->OnCommand(33017)); // 钢板 > 用平面切割钢板
    EXPECT_EQ(ui.LastMessage(), CString("钢板切割成功!"));
    Reopened([&](CTower& t) {
        CPlankPart* p = t.Plank.FromHandle(plankB);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vertexList.GetNodeNum(), 3);
        EXPECT_EQ(p->vertexList[1], f3dPoint(25, 0, 0));
    });
}

// The bolt hole of plate A is drawn as a circle of radius 10.75 around (100, 100): a click on its
// outline picks the bolt for the editor's bolt commands.
const f3dPoint kHoleCentre(100, 100, 0);
const f3dPoint kHoleRim = kHoleCentre + f3dPoint(10.75, 0, 0);

TEST_F(PartEditorFrame, ClickingAHoleOpensTheBoltPropertiesAndTheNewSizeIsSaved)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ASSERT_TRUE(Frame()->OnCommand(32807)); // 特征 > 特征属性
    EXPECT_EQ(ui.EventsOf(UIEvent::prompt).back().text,
        CString("请选择要查看属性的特征(顶点、轮廓边、火曲线、螺栓孔或附加构件):"));
    CString shownHandle;
    ui.AnswerDialogAs<CLsPropDlg>("CLsPropDlg", IDOK, [&](CLsPropDlg& d) {
        shownHandle = d.m_sHandle;
        d.m_sGuiGe = "8.8M16X45";
        d.m_fHoleD = 17.5;
    });
    ClickAt(kHoleRim);
    ASSERT_EQ(ui.PendingAnswers(), 0u) << "the click on the hole picked nothing";
    CString expected;
    expected.Format("0X%X", boltHandle);
    EXPECT_EQ(shownHandle, expected);
    view->OnKeyDown(27);
    Reopened([&](CTower& t) {
        CLsPart* bolt = t.Ls.FromHandle(boltHandle);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->diameter, 16);
        EXPECT_DOUBLE_EQ(bolt->GetLength(), 45);
        EXPECT_DOUBLE_EQ(bolt->holeDIncrement, 1.5);
        EXPECT_EQ(bolt->basePos, f3dPoint(100, 100, 0));
    });
}

// 删除特征 on a hole clicked on its outline; the answer to the question decides whether the bolt
// leaves the tower (Yes) or only this plate's hole goes (No).
class PartEditorHoleDelete : public PartEditorFrame, public ::testing::WithParamInterface<int> { };

TEST_P(PartEditorHoleDelete, DeletingAHolePickedWithTheMouse)
{
    const int answer = GetParam();
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ASSERT_TRUE(Frame()->OnCommand(32825)); // 特征 > 删除特征
    CString question;
    question.Format("是否将所有其它构件上的相关螺栓(0X%X)及孔也清除掉吗?", boltHandle);
    ui.AnswerMessage(answer, question);
    ClickAt(kHoleCentre + f3dPoint(8.6, 6.45, 0)); // on the outline, off the axes
    ASSERT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.FromHandle(plankA)->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(view->m_nPickOperCode, kPickDeleteFeature);
    view->OnKeyDown(27);
    Reopened([&](CTower& t) {
        EXPECT_EQ(t.Plank.FromHandle(plankA)->lsRefList->GetNodeNum(), 0);
        EXPECT_EQ(t.Ls.FromHandle(boltHandle) != nullptr, answer == IDNO);
    });
}

INSTANTIATE_TEST_SUITE_P(Answers, PartEditorHoleDelete, ::testing::Values(IDNO, IDYES));

TEST_F(PartEditorFrame, AHoleClickedInTheDrawingIsCopiedAndPastedAsANewBolt)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ClickAt(kHoleRim); // no command armed: the click selects the hole
    std::vector<uint32_t> selected;
    {
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        selected.assign(ids, ids + n);
    }
    EXPECT_EQ(selected, std::vector<uint32_t> { boltHandle });
    ASSERT_TRUE(Frame()->OnCommand(32912)); // 编辑 > 复制特征
    Import(plankB);
    ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
    ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        d.m_fOffsetX1 = -80;
        d.m_fOffsetY1 = -80;
    });
    ASSERT_TRUE(Frame()->OnCommand(32913)); // 编辑 > 粘贴特征
    ASSERT_EQ(ui.PendingAnswers(), 0u);
    Reopened([&](CTower& t) {
        CPlankPart* b = t.Plank.FromHandle(plankB);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->lsRefList->GetNodeNum(), 1);
        CLsPart* pasted = b->lsRefList->GetFirst()->pLs;
        EXPECT_NE(pasted->handle, boltHandle);
        EXPECT_EQ(pasted->basePos, f3dPoint(20, 20, 0));
        EXPECT_EQ(pasted->diameter, 20);
        // The source bolt stays where it was, on plate A alone.
        CLsPart* source = t.Ls.FromHandle(boltHandle);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->basePos, f3dPoint(100, 100, 0));
        EXPECT_EQ(t.Plank.FromHandle(plankA)->lsRefList->GetNodeNum(), 1);
        EXPECT_EQ(t.Ls.GetNodeNum(), 2);
    });
}

TEST_F(PartEditorFrame, AHoleClickedInTheDrawingIsPastedAsAReferenceOnlyOnce)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ClickAt(kHoleRim);
    ASSERT_TRUE(Frame()->OnCommand(32912));
    Import(plankB);
    for (int i = 0; i < 2; ++i) {
        ui.AnswerMessage(IDYES, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
        ui.AnswerMessage(IDNO, "要生成统计螺栓(Y)还是螺栓孔(N)?");
        ASSERT_TRUE(Frame()->OnCommand(32913));
        ASSERT_EQ(ui.PendingAnswers(), 0u);
    }
    Reopened([&](CTower& t) {
        CPlankPart* b = t.Plank.FromHandle(plankB);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->lsRefList->GetNodeNum(), 1);
        EXPECT_EQ(b->lsRefList->GetFirst()->pLs->handle, boltHandle);
        EXPECT_EQ(t.Ls.GetNodeNum(), 1);
    });
}

TEST_F(PartEditorFrame, RayNumberOfAClickedHoleAndDistanceFromAVertexToAHole)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ClickAt(kHoleRim);
    ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [](CInputDlg& d) {
        EXPECT_EQ(d.m_sValueTitle, CString("螺栓射线号1~32"));
        d.m_nValue = 5;
    });
    ASSERT_TRUE(Frame()->OnCommand(32929)); // 螺栓 > 指定螺栓射线号
    ASSERT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Ls.FromHandle(boltHandle)->rayNoWord, 1u << 4);

    ASSERT_TRUE(Frame()->OnCommand(32811)); // 特征 > 测量顶点距离
    ClickAt(f3dPoint(0, 0, 0));
    ClickAt(kHoleCentre + f3dPoint(-10.75, 0, 0));
    EXPECT_EQ(ui.LastMessage(), CString("两点间距离为141.4mm "));
}

// Pasted as new bolts onto the plate they came from with no offset: the bolt at that place is
// found and used, the source bolt stays where it is and no second bolt is made.
TEST_F(PartEditorFrame, AHolePastedOntoItsOwnPlaceFindsTheBoltThere)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    ClickAt(kHoleRim);
    ASSERT_TRUE(Frame()->OnCommand(32912));
    ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
    ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        d.m_fOffsetX1 = d.m_fOffsetY1 = d.m_fOffsetZ1 = 0;
    });
    ASSERT_TRUE(Frame()->OnCommand(32913));
    ASSERT_EQ(ui.PendingAnswers(), 0u);
    Reopened([&](CTower& t) {
        EXPECT_EQ(t.Ls.GetNodeNum(), 1);
        EXPECT_EQ(t.Ls.FromHandle(boltHandle)->basePos, f3dPoint(100, 100, 0));
        EXPECT_EQ(t.Plank.FromHandle(plankA)->lsRefList->GetNodeNum(), 1);
    });
}

// 删除特征 on a bend line clicked in the drawing: plate A's bend line ends at its bend points and
// its bent face goes; a bend line whose ends are no bend points is refused and nothing changes.
TEST_F(PartEditorFrame, DeletingABendLinePickedWithTheMouse)
{
    struct {
        double x; // where the bend line runs
        const char* message;
        int faces;
    } cases[] = {
        { 200, "成功删除火曲面!", 1 },
        { 150, "所选火曲线的端点不是火曲点,无法确定要删除的火曲面!", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        CPlankPart* a = tower->Plank.FromHandle(plankA);
        a->faceCount = 2;
        a->EditBends().huoQuLine[0] = f3dLine(f3dPoint(c.x, 0, 0), f3dPoint(c.x, 200, 0));
        a->vertexList[1].feature = a->vertexList[4].feature = 12;
        a->vertexList[2].feature = a->vertexList[3].feature = 2;
        ASSERT_TRUE(Frame()->OnCommand(32983));
        Import(plankA);
        ASSERT_TRUE(Frame()->OnCommand(32825)); // 特征 > 删除特征
        ClickAt(f3dPoint(c.x, 120, 0));
        EXPECT_EQ(ui.LastMessage(), CString(c.message));
        EXPECT_EQ(a->faceCount, c.faces);
        const int bendPointFeature = c.faces == 1 ? 1 : 12;
        EXPECT_EQ(a->vertexList[1].feature, bendPointFeature);
        EXPECT_EQ(a->vertexList[2].feature, c.faces == 1 ? 1 : 2);
        view->OnKeyDown(27);
        ASSERT_TRUE(Frame()->OnCommand(32806)); // 文件 > 退出构件编辑器
    }
}

// 钢板 > 火曲钢板 with a bend point as the second pick: refused before anything is asked, and the
// plate is as it was.
TEST_F(PartEditorFrame, BendingThroughABendPointIsRefusedWithNoChange)
{
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(plankA);
    CPlankPart* a = tower->Plank.FromHandle(plankA);
    std::vector<int> features;
    for (int i = 0; i < a->vertexList.GetNodeNum(); ++i)
        features.push_back(a->vertexList[i].feature);
    ASSERT_TRUE(Frame()->OnCommand(32897));
    ClickAt(f3dPoint(0, 0, 0));
    ClickAt(f3dPoint(200, 200, 0));
    EXPECT_EQ(ui.LastMessage(), CString("选择了火曲点为新火曲线端点,钢板火曲失败!"));
    EXPECT_EQ(a->faceCount, 2);
    ASSERT_EQ(a->vertexList.GetNodeNum(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a->vertexList[i].feature, features[i]) << i;
    EXPECT_EQ(a->Bends().huoQuLine[0].startPt, f3dPoint(200, 0, 0));
    view->OnKeyDown(27);
}

} // namespace

namespace {

// The part editor on the shipped example tower-with-feet.vek, copied into the configuration root.
class PartEditorExampleFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        model = vektest::Home() / "feet.vek";
        std::filesystem::copy_file(std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path()
                / "examples" / "tower-with-feet.vek",
            model, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Start({ "-nologo", model.string() }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        Frame()->resize(1000, 700);
        Frame()->show();
        QCoreApplication::processEvents();
        tower = CTower::GetCurTower();
        ui.ClearEvents();
    }
    void Import(uint32_t h)
    {
        ui.AnswerDialogAs<CSearchPartDlgRecord>("CSearchPartDlg", IDOK, [h](CSearchPartDlgRecord& r) {
            r.handleText.Format("0X%X", h);
        });
        ASSERT_TRUE(Frame()->OnCommand(32820));
        ASSERT_EQ(ui.PendingAnswers(), 0u);
    }
    std::vector<uint32_t> Selected()
    {
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        return std::vector<uint32_t>(ids, ids + n);
    }
    std::filesystem::path model;
    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

} // namespace

// tower-with-feet.vek: angle 0x23 (four bolts) brought into the editor and selected whole. Its
// holes are copied: pasted onto another angle they are referenced there, pasted onto a plate as new
// bolts they are made there at the offset. The data check passes, the file keeps them, and 撤消
// takes each paste back.
TEST_F(PartEditorExampleFrame, AnAngleSelectedWholeCopiesItsHolesOntoAnAngleAndAPlate)
{
    const uint32_t source = 0x23, angle = 0x26, plate = 0xB5;
    ASSERT_TRUE(Frame()->OnCommand(32983));
    Import(source);
    std::vector<uint32_t> bolts;
    for (CLsRef& ref : *tower->Jg.FromHandle(source)->lsRefList)
        bolts.push_back(ref.pLs->handle);
    ASSERT_EQ(bolts.size(), 4u);
    view->Entities()->SetAllSelected(1);
    const std::vector<uint32_t> selected = Selected();
    EXPECT_NE(std::find(selected.begin(), selected.end(), source), selected.end());
    ASSERT_TRUE(Frame()->OnCommand(32912)); // 编辑 > 复制特征
    const int32_t boltsBefore = tower->Ls.GetNodeNum();
    const int32_t onAngle = tower->Jg.FromHandle(angle)->lsRefList->GetNodeNum();

    Import(angle);
    ui.AnswerMessage(IDYES, "要生成统计螺栓(Y)还是螺栓孔(N)?");
    ASSERT_TRUE(Frame()->OnCommand(32913)); // 编辑 > 粘贴特征
    ASSERT_EQ(ui.PendingAnswers(), 0u);
    Import(plate);
    ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
    ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
    ui.AnswerDialogAs<CModifyPartPosDlg>("CModifyPartPosDlg", IDOK, [](CModifyPartPosDlg& d) {
        d.m_fOffsetX1 = 100;
        d.m_fOffsetY1 = d.m_fOffsetZ1 = 0;
    });
    ASSERT_TRUE(Frame()->OnCommand(32913));
    ASSERT_EQ(ui.PendingAnswers(), 0u);

    ASSERT_TRUE(Frame()->OnCommand(32806)); // back to the tower
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(33008)); // 文件 > 数据完整性校验
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
    ASSERT_TRUE(Frame()->OnCommand(57603)); // 文件 > 保存
    CTower* previous = CTower::SetCurTower(nullptr);
    {
        CTower t;
        CTower::SetCurTower(&t);
        CVekDoc doc(&t);
        ASSERT_TRUE(doc.OnOpenDocument(model));
        CJgPart* jg = t.Jg.FromHandle(angle);
        ASSERT_NE(jg, nullptr);
        EXPECT_EQ(jg->lsRefList->GetNodeNum(), onAngle + 4);
        for (uint32_t h : bolts)
            EXPECT_NE(jg->lsRefList->FromHandle(h), nullptr) << h;
        CPlankPart* p = t.Plank.FromHandle(plate);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->lsRefList->GetNodeNum(), 4);
        for (CLsRef& ref : *p->lsRefList)
            EXPECT_EQ(std::find(bolts.begin(), bolts.end(), ref.pLs->handle), bolts.end());
        EXPECT_EQ(t.Ls.GetNodeNum(), boltsBefore + 4);
        CTower::SetCurTower(nullptr);
    }
    CTower::SetCurTower(previous);

    // 撤消 takes the plate's new bolts back, then the angle's references.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Plank.FromHandle(plate)->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), boltsBefore);
    EXPECT_EQ(tower->Jg.FromHandle(angle)->lsRefList->GetNodeNum(), onAngle + 4);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Jg.FromHandle(angle)->lsRefList->GetNodeNum(), onAngle);
    EXPECT_EQ(tower->Jg.FromHandle(source)->lsRefList->GetNodeNum(), 4);
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(33008));
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
}
