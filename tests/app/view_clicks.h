// Frame tests of commands that wait in modal picks of the display server: a started program (no
// splash window, which would take the first click in the view) with the tower as it is, nodes
// and angles made by hand, the menu entries by command id, clicks in the view at model points and
// the model saved and opened again.
#pragma once

#include "app/vekview.h"
#include "app/vekview_host.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "frame_test_support.h"
#include "pick_inputs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/body_gen.h"
#include "tower_builder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <functional>
#include <vector>

namespace frametest {

// A menu entry by its command id, searched through the sub-menus.
inline QAction* FindAction(const QList<QAction*>& actions, uint32_t id)
{
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindAction(sub->actions(), id))
                return found;
        } else if (action->property("cmdId").toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

class ViewClicksFrame : public StartupFixture {
protected:
    void SetUp() override { StartOn({}); }

    // The program started (on the model files given), its view and tower.
    void StartOn(std::vector<std::string> files)
    {
        files.insert(files.begin(), "-nologo");
        ASSERT_TRUE(Start(files));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
    }
    // Saves the model under name in the configuration root and starts the program again on it.
    // The model opened is the model saved: saved again, it gives the same bytes.
    void SaveAndReopen(const char* name)
    {
        const std::filesystem::path model = vektest::Home() / name;
        ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
        app.reset();
        StartOn({ model.string() });
        const std::filesystem::path again = vektest::Home() / (std::string(name) + ".again");
        ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(again));
        const std::string first = FileBytes(model), second = FileBytes(again);
        const auto diff = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
        EXPECT_TRUE(diff.first == first.end() && diff.second == second.end())
            << name << " saved again differs from the model opened at byte " << (diff.first - first.begin())
            << " of " << first.size() << " (" << second.size() << " saved again)";
        std::filesystem::remove(again);
    }
    static std::string FileBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CNode* AddNode(double x, double y, double z, const char* layer)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer(layer);
        return n;
    }
    // An angle between two nodes with its X-leg normal as given, of the hand rolled angles have.
    CJgPart* AddJg(CNode* s, CNode* e, f3dPoint normX, const char* layer, double width = 63, double thick = 6)
    {
        return vektest::AddAngle(*tower, s, e, width, thick, normX, layer);
    }

    // An end placed as linking the members puts it: on the datum angle's X-leg gauge line, its X
    // leg on that leg, no ridge offset.
    static void OnDatumXLegGauge(CJgPosPara& para)
    {
        para.basePosStyle = 2;
        para.offsetXStyle = 4;
        para.offsetXDist = 0;
        para.offsetYStyle = 0;
    }

    // A leg's two pieces meeting at its node M as File New designs them: M's father the lower
    // piece, M on its ridge, the upper piece's end on the lower piece's ridge.
    static void LegEndsAtTheNodeAsFileNewDesignsThem(CNode* mid, CJgPart* lower, CJgPart* upper)
    {
        mid->fatherJgHandle = lower->handle;
        SetNodeOnRidge(lower->EditStartPosPara());
        SetNodeOnRidge(upper->EditEndPosPara());
        upper->EditEndPosPara().basePosStyle = 1;
    }
    // A front face whose leg changes slope at the node M (1500, 1500, 4000): below M the leg L
    // 100X10 stands in the plane y = 1500 down to (1500, 1500, 8000), above M the leg U of the size
    // given leans in to (top, top, 0); both X legs in their faces, their outer faces outwards, the
    // legs pointing inwards. The horizontal H 63X6 from (-1500, 1500, 4000) ends at M on L's X-leg
    // gauge line. The legs' ends at M as File New designs them.
    struct SlopeChangeFace {
        CNode* mid = nullptr;
        CNode* across = nullptr;
        CJgPart* lower = nullptr;
        CJgPart* upper = nullptr;
        CJgPart* horizontal = nullptr;
    };
    SlopeChangeFace MakeSlopeChangeFace(double top, double upperWidth, double upperThick)
    {
        SlopeChangeFace f;
        f.mid = AddNode(1500, 1500, 4000, "SZQ");
        CNode* foot = AddNode(1500, 1500, 8000, "SZQ");
        CNode* upperTop = AddNode(top, top, 0, "SZQ");
        f.across = AddNode(-1500, 1500, 4000, "SZQ");
        f.lower = AddJg(f.mid, foot, f3dPoint(0, 1, 0), "SZQ", 100, 10);
        f.upper = AddJg(upperTop, f.mid, f3dPoint(0, 4000, top - 1500), "SZQ", upperWidth, upperThick);
        f.horizontal = AddJg(f.across, f.mid, f3dPoint(0, 1, 0), "SHQ", 63, 6);
        OnDatumXLegGauge(f.horizontal->EditEndPosPara());
        LegEndsAtTheNodeAsFileNewDesignsThem(f.mid, f.lower, f.upper);
        return f;
    }

    // The node plate command's first answers: a one-face plate, face 1's angles all picked, no ray
    // linked by its end, the datum angle's X leg the datum leg.
    void AnswerOneFacePlateOnTheXLeg()
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
        ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    }
    // A part picked as the display server reports it to the view's pick dispatcher.
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    // A foot plate designed from the menu (底脚板) on the node and its leg, the dialogs answered with
    // what they offer, then the command ended with Esc.
    void DesignFootFromMenu(const CNode* node, const CJgPart* leg)
    {
        ASSERT_TRUE(Frame()->OnCommand(32857));
        ui.AnswerDialog("CFootPlankParaDlg", IDOK);
        ui.AnswerDialog("CFootPlankDlg", IDOK);
        Pick(node);
        Pick(leg);
        view->OnKeyDown(27);
    }

    // The bolts no angle, combined angle or plate references: bolt tables would count them.
    std::set<uint32_t> BoltsNoPartHolds()
    {
        std::set<uint32_t> held;
        auto collect = [&held](CLsRefList* refs) {
            if (!refs)
                return;
            for (const CLsRef& ref : *refs) {
                if (ref.pLs)
                    held.insert(ref.pLs->handle);
            }
        };
        for (CJgPart& jg : tower->Jg)
            collect(jg.lsRefList);
        for (CGroupJgPart& jg : tower->GroupJg)
            collect(jg.lsRefList);
        for (CPlankPart& plate : tower->Plank)
            collect(plate.lsRefList);
        std::set<uint32_t> free;
        for (const CLsPart& bolt : tower->Ls) {
            if (!held.count(bolt.handle))
                free.insert(bolt.handle);
        }
        return free;
    }

    QAction* MenuAction(uint32_t id) { return FindAction(Frame()->menuBar()->actions(), id); }
    // The menu entry, enabled, chosen.
    void FromMenu(uint32_t id)
    {
        QAction* entry = MenuAction(id);
        ASSERT_NE(entry, nullptr) << id;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(entry->isEnabled()) << id;
        entry->trigger();
    }
    // The front view of the model, zoomed to show all of it.
    void ShowFront()
    {
        ASSERT_TRUE(Frame()->OnCommand(32782));
        view->Operate()->ZoomAll(0.9);
        view->OnDraw();
    }

    // The window pixel of a model point, as the display server draws it.
    QPoint ScreenOf(f3dPoint world)
    {
        coord_trans(world, view->m_serverUcs, 1);
        f2dPoint out;
        view->Operate()->PointToScreen(&world, &out);
        return QPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)));
    }
    // The mouse moved onto the pixel and a left click there, as the window gives them.
    void Click(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    void Click(f3dPoint world) { Click(ScreenOf(world)); }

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

    // Runs the steps one after another, each once the display waits in a modal pick for it: a
    // click given before its pick is up would be lost. The events posted by then (the prompt bar
    // resizing the view) are delivered first, so click points are worked out on the view the pick
    // searches.
    void InPicks(std::vector<std::function<void()>> steps) { picks.Give(std::move(steps)); }
    // The same: steps once given "a short while apart" are given when a pick waits for them.
    void Later(std::vector<std::function<void()>> steps) { InPicks(std::move(steps)); }

    // One input while the command waits in a modal pick, and how to see that the pick took it.
    using ClickStep = PickInputs::Step;
    ClickStep At(f3dPoint world, std::function<bool()> taken)
    {
        return { [this, world] { Click(world); }, std::move(taken) };
    }
    // The steps in turn, one a pick as InPicks gives them; a step the pick did not take (its check
    // fails when a pick waits next) is given again.
    void ClickInTurn(std::vector<ClickStep> steps) { picks.GiveInTurn(std::move(steps)); }
    size_t PromptCount() const { return Prompts().size(); }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
    PickInputs picks;
};

} // namespace frametest
