// The part-property window tests' fixture: a small model file (nodes, an angle, a plate, a bolt, a
// bent angle, a foot plate) opened by the program, the scripted interface answering with the real
// dialog windows, picks for the armed command, and the saved file read back.
#pragma once

#include "widget_input.h"
#include "app/qt_ui.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "display/host_window.h"
#include "frame_test_support.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace partforms {

using namespace frametest;

// The scripted interface with the program's real dialog windows.
class FormsUI : public CScriptedUI {
public:
    int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
};

class PartPropForms : public StartupFixture {
protected:
    void SetUp() override
    {
        model = vektest::Home() / "parts.vek";
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            doc.OnNewDocument();
            CNode* a = tower.Node.Add(true);
            a->pos = f3dPoint(0, 0, 0);
            a->SetLayer("SPQ");
            nodeHandle = a->handle;
            CNode* b = tower.Node.Add(true);
            b->pos = f3dPoint(0, 0, 2000);
            b->SetLayer("SPQ");
            CNode* c = tower.Node.Add(true);
            c->pos = f3dPoint(0, 0, 3000);
            c->SetLayer("SPQ");
            otherNodeHandle = c->handle;
            CJgPart* jg = tower.Jg.Add(true);
            jg->SetLayer("SZQ");
            jg->startNode = a;
            jg->endNode = b;
            jg->startPos = a->pos;
            jg->endPos = b->pos;
            jg->normX = f3dPoint(1, 0, 0);
            jg->normY = f3dPoint(0, 1, 0);
            jg->SetWidth(100);
            jg->SetThick(10);
            jgHandle = jg->handle;
            CPlankPart* plate = tower.Plank.Add(true);
            plate->SetThick(8);
            plate->ucs.axis_z = f3dPoint(0, 0, 1);
            plateHandle = plate->handle;
            CLsPart* bolt = tower.Ls.Add(true);
            bolt->SetDiameter(20);
            bolt->SetLength(50);
            bolt->holeDIncrement = 1.5;
            bolt->SetWorkNorm(f3dPoint(0, 0, 1));
            boltHandle = bolt->handle;
            // A bent angle of three segments on nodes of its own, radii 100, 200, 300.
            CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
            bent->SetWidth(100);
            bent->SetThick(10);
            CNode* prev = tower.Node.Add(true);
            for (int i = 0; i < 3; ++i) {
                CNode* next = tower.Node.Add(true);
                next->pos = f3dPoint(1000, 10.0 * (i + 1), 1000.0 * (i + 1));
                CJgPart* seg = tower.Jg.Add(true);
                seg->startNode = prev;
                seg->endNode = next;
                seg->startPos = prev->pos;
                seg->endPos = next->pos;
                seg->normX = f3dPoint(1, 0, 0);
                seg->normY = f3dPoint(0, 1, 0);
                seg->SetWidth(100);
                seg->SetThick(10);
                seg->classFlags |= JG_CLASS_SEGMENT;
                seg->bentJgHandle = bent->handle;
                seg->bendRadius = 100.0 * (i + 1);
                bent->segList.Append(seg);
                segHandles.push_back(seg->handle);
                prev = next;
            }
            bentHandle = bent->handle;
            CFootPlank* foot = tower.Foot.Add(true);
            foot->AppendPlank()->SetThick(20);
            footPlateHandle = foot->AppendPlank()->handle;
            footHandle = foot->handle;
            ASSERT_TRUE(doc.OnSaveDocument(model));
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
        app.reset();
        ASSERT_TRUE(Start({ model.string() }));
        // The windows answer; messages still go to the script.
        app->SetUserInterface(&forms);
        SetUI(&forms);
        forms.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        // The start-up splash takes the first key or click for itself.
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->HideSplashScreen();
    }
    void TearDown() override { SetUI(nullptr); }

    // Picks the part with the part-property command armed, as the display server reports it.
    void PickForProperties(uint32_t handle)
    {
        ASSERT_TRUE(Frame()->OnCommand(32938));
        Pick(handle);
    }
    // A pick for the armed command, as the display server reports it.
    void Pick(uint32_t handle)
    {
        view->HostWindow()->PostMessage(WM_DRAW_PICKED, handle, 0);
        QCoreApplication::processEvents();
    }
    // Saves through 文件 > 保存 and reads the file into a tower of its own.
    template <class F>
    void Reopened(F check)
    {
        ASSERT_TRUE(Frame()->OnCommand(57603));
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            ASSERT_TRUE(doc.OnOpenDocument(model));
            check(tower);
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
    }

    FormsUI forms;
    std::filesystem::path model;
    uint32_t nodeHandle = 0, otherNodeHandle = 0, boltHandle = 0, jgHandle = 0, plateHandle = 0;
    uint32_t bentHandle = 0, footHandle = 0, footPlateHandle = 0;
    std::vector<uint32_t> segHandles;
    CVekView* view = nullptr;
};

} // namespace partforms
