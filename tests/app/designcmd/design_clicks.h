// Frame tests of design commands that wait in modal picks of the display server: a started program
// with an empty tower, nodes and angles made by hand, and clicks in the view at model points, each
// repeated until the pick it answers was taken.
#pragma once

#include "app/vekview.h"
#include "frame_test_support.h"
#include "geometry/algorithms/ucs_funcs.h"

#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

namespace frametest {

class DesignClicksFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
    }
    CNode* AddNode(double x, double y, double z, const char* layer)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer(layer);
        return n;
    }
    // An angle between two nodes with its X-leg normal as given and its Y leg square to it.
    CJgPart* AddJg(CNode* s, CNode* e, f3dPoint normX, const char* layer, double width = 63, double thick = 6)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetLayer(layer);
        jg->classFlags = 1;
        jg->wingWide = width;
        jg->wingThick = thick;
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        jg->SetWingNormX(normX, 1);
        const f3dPoint axis = e->pos - s->pos;
        jg->SetWingNormY(axis ^ jg->normX, 1);
        jg->RefreshGauges();
        return jg;
    }
    // The window pixel of a model point, as the display server draws it.
    QPoint ScreenOf(f3dPoint world)
    {
        coord_trans(world, view->m_serverUcs, 1);
        f2dPoint out;
        view->Operate()->PointToScreen(&world, &out);
        return QPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)));
    }
    // A left click in the view at a model point, as the mouse gives it.
    void Click(f3dPoint world)
    {
        const QPoint p = ScreenOf(world);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    // 1 when the display shows the part highlighted.
    bool Highlighted(uint32_t h)
    {
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        for (int32_t i = 0; i < n; ++i) {
            if (static_cast<uint32_t>(ids[i]) == h)
                return true;
        }
        return false;
    }
    // One input while the command waits in a modal pick, and how to see that the pick took it.
    struct ClickStep {
        std::function<void()> act;
        std::function<bool()> taken;
    };
    ClickStep At(f3dPoint world, std::function<bool()> taken)
    {
        return { [this, world] { Click(world); }, std::move(taken) };
    }
    // The steps in turn, each repeated until taken: an input that arrives before its pick is up
    // (the prompt is shown first) is given again.
    void ClickInTurn(std::vector<ClickStep> steps, size_t i = 0, int tries = 0)
    {
        if (i >= steps.size() || tries > 20)
            return;
        QTimer::singleShot(30, view, [this, steps, i, tries] {
            steps[i].act();
            QTimer::singleShot(30, view, [this, steps, i, tries] {
                if (steps[i].taken())
                    ClickInTurn(steps, i + 1, 0);
                else
                    ClickInTurn(steps, i, tries + 1);
            });
        });
    }
    size_t PromptCount() const { return Prompts().size(); }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

} // namespace frametest
