// The part editor through the main frame: 文件 > 构件编辑器, a plate brought in with 文件 > 导入构件, its
// drawing picked with the mouse on the real display server after a command of the editor's menus,
// the history walked from the 编辑 menu, then 文件 > 保存 and the change found in the file read back.
#include "app/checks/data_checks.h"
#include "app/cmdlock_dispatch.h"
#include "app/mainfrm.h"
#include "app/splash.h"
#include "app/statusbar.h"
#include "app/vekview.h"
#include "commands/parteditor/part_editor.h"
#include "frame_test_support.h"
#include "model/document/vekdoc.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/tower/tower.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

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
            a->huoQuLine[0] = f3dLine(f3dPoint(200, 0, 0), f3dPoint(200, 200, 0));
            a->huoQuNorm[0] = f3dPoint(0.6, 0, 0.8);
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
    void Import(uint32_t h)
    {
        ui.AnswerDialogAs<CSearchPartDlgRecord>("CSearchPartDlg", IDOK, [h](CSearchPartDlgRecord& r) {
            r.handleText.Format("0X%X", h);
        });
        ASSERT_TRUE(Frame()->OnCommand(32820));
    }
    // A click of the left button where the editor drew a point of the part's own frame.
    void ClickAt(const f3dPoint& p)
    {
        double sx = 0, sy = 0;
        view->Operate()->WorldToScreen(p.x, p.y, p.z, &sx, &sy);
        const QPoint at(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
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
    uint32_t plankA = 0, plankB = 0, boltHandle = 0;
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

} // namespace
