// The frame tests' solid view: a started program with a foot's leg and a row of bolted bays beside it,
// every node and angle in the view seen from the front; the solids' makings and a widget's paints
// counted; the picture drawn, and the one a refresh that makes every solid again draws.
#pragma once

#include "app/display_rebuild.h"
#include "app/vekview.h"
#include "design/foot/foot_plank_cmd.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "display/drawsolid.h"
#include "geometry/containers/body.h"
#include "view_clicks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>

#include <algorithm>
#include <map>
#include <vector>

namespace frametest {

// The makings of the solids (the calls of the view's solid-draw callback) and how deep they nest.
struct SolidMakings {
    static inline int count = 0;
    static inline int depth = 0;
    static inline int deepest = 0;
    static void Callback()
    {
        ++count;
        deepest = std::max(deepest, ++depth);
        SolidDrawCallback();
        --depth;
    }
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

class SolidViewFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        FootPlankStepDlg() = CFootPlankDlg();
        CNode* top = AddNode(1000, 1000, 0, "LZ1");
        foot = AddNode(1000, 1000, 3000, "LZ1");
        CNode* under = AddNode(1000, 1000, 4000, "LZ1");
        // 125 x 10 leg angles, X leg facing +y, Y leg facing +x, meeting at the foot's node.
        leg = AddJg(top, foot, f3dPoint(0, 1, 0), "LZ1", 125, 10);
        leg->SetWingNormY(f3dPoint(1, 0, 0), 1);
        CJgPart* lower = AddJg(foot, under, f3dPoint(0, 1, 0), "LZ1", 125, 10);
        lower->SetWingNormY(f3dPoint(1, 0, 0), 1);
        // A row of braced bays beside the leg that no design here touches, each angle with two
        // bolts: their solids are kept by every refresh but the whole one.
        for (int i = 0; i < 6; ++i) {
            CNode* a = AddNode(-2000.0 - 800 * i, 1000, 0, "SZQ");
            CNode* b = AddNode(-2000.0 - 800 * i, 1000, 3000, "SZQ");
            CJgPart* jg = AddJg(a, b, f3dPoint(0, 1, 0), "SZQ", 63, 6);
            for (double z : { 800.0, 2200.0 }) {
                CLsPart* bolt = tower->Ls.Add(true);
                bolt->SetDiameter(20);
                bolt->SetLength(45);
                bolt->throughThick = 6;
                bolt->basePos = f3dPoint(-2000.0 - 800 * i + 25, 1000, z);
                bolt->workNorm = jg->normX;
                jg->lsRefList->Append(bolt, 1);
            }
            far.push_back(jg);
        }
        Frame()->resize(900, 700);
        QCoreApplication::sendPostedEvents();
        // Every node and angle in the view, seen from the front.
        tower->DispNodeSet.Empty();
        tower->DispPartSet.Empty();
        for (CNode& n : tower->Node)
            tower->DispNodeSet.Append(&n);
        for (CJgPart& jg : tower->Jg)
            tower->DispPartSet.Append(&jg);
        view->SetViewUcs(&tower->DispNodeSet, &tower->DispPartSet, nullptr);
        view->Operate()->ZoomAll(0.9);
        view->OnDraw();
    }

    // The generation of every solid of the tower by part.
    std::map<const void*, uint64_t> Generations() const
    {
        std::map<const void*, uint64_t> g;
        for (CJgPart& jg : tower->Jg)
            g[&jg] = jg.body ? jg.body->generation : 0;
        for (CPlankPart& plate : tower->Plank)
            g[&plate] = plate.body ? plate.body->generation : 0;
        for (CLsPart& bolt : tower->Ls)
            g[&bolt] = bolt.HasSolid() ? bolt.Solid().generation : 0;
        return g;
    }
    size_t SolidCount() const
    {
        return size_t(tower->Jg.GetNodeNum() + tower->HuoQuJg.GetNodeNum() + tower->Plank.GetNodeNum()
            + tower->Ls.GetNodeNum());
    }
    QImage Picture()
    {
        view->OnDraw();
        return view->LastFrame().copy();
    }
    // The picture after the refresh that makes every solid again (刷新屏幕).
    QImage WholeRefreshPicture()
    {
        EXPECT_TRUE(Frame()->OnCommand(32980));
        EXPECT_EQ(SolidsMarkedByLastRefresh(), SolidCount());
        return Picture();
    }
    void ExpectFarSolidsKept(const std::map<const void*, uint64_t>& before)
    {
        const std::map<const void*, uint64_t> now = Generations();
        for (CJgPart* jg : far) {
            EXPECT_EQ(now.at(jg), before.at(jg)) << jg->handle;
            for (CLsRef& ref : *jg->lsRefList)
                EXPECT_EQ(now.at(ref.pLs), before.at(ref.pLs)) << ref.pLs->handle;
        }
    }

    CNode* foot = nullptr;
    CJgPart* leg = nullptr;
    std::vector<CJgPart*> far;
};

} // namespace frametest
