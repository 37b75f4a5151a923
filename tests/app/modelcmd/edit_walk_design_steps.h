// The steps of the edit walk that design connections: 节点板 of one or two faces, 折叠板 and 端头制弯
// in the display's modal picks in the front or the right view, on parts drawn at random from those
// the view shows, each angle clicked where its line is drawn farthest from every other line, each
// node where it stands; 布置角钢端螺栓 and 单塔材端点 at an angle's end. Every dialog, value and
// question is answered with what it offers, as a user who knows no better takes it.
#pragma once

#include "designcmd/offered_answers_ui.h"
#include "design/plate/folded_plank.h"
#include "design/plate/jg_end_ls.h"
#include "design/plate/single_ls_end.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"
#include "view_clicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace frametest {

class EditWalkDesignSteps : public ViewClicksFrame {
protected:
    static constexpr uint32_t kNodePlateCommand = 40073, kEndBendCommand = 32884;

    // 节点板 at a node where angles the view shows meet: the node's father angle and some of the
    // others in the first face, for a two-face plate the rest in the second face and the first
    // face's first angle as the bend line's datum; no angle linked by its end alone.
    std::string NodePlateStep(std::mt19937& rng)
    {
        const bool side = Draw(rng, 0, 1) == 1;
        ShowFace(side);
        std::vector<std::pair<CNode*, std::vector<CJgPart*>>> places;
        for (CNode& n : tower->Node) {
            std::vector<CJgPart*> through = ShownAngles([&n](const CJgPart& jg) {
                return jg.startNode == &n || jg.endNode == &n || jg.handle == n.fatherJgHandle;
            });
            if (through.size() >= 2)
                places.emplace_back(&n, through);
        }
        if (places.empty())
            return "no node where angles meet";
        auto [node, angles] = places[Draw(rng, 0, static_cast<int>(places.size()) - 1)];
        std::shuffle(angles.begin(), angles.end(), rng);
        const auto father = std::find_if(
            angles.begin(), angles.end(), [node = node](CJgPart* jg) { return jg->handle == node->fatherJgHandle; });
        if (father != angles.end())
            std::iter_swap(angles.begin(), father);
        const bool twoFaces = angles.size() >= 3 && Draw(rng, 0, 1) == 1;
        const size_t first = twoFaces ? Draw(rng, 1, static_cast<int>(angles.size()) - 2) + 1u
                                      : Draw(rng, 2, static_cast<int>(angles.size()));
        std::vector<std::function<void()>> clicks;
        std::string said = FormatText("节点板 of %d faces at 0x%X in the %s view:", twoFaces ? 2 : 1, node->handle,
            side ? "right" : "front").Str();
        for (size_t i = 0; i < angles.size() && (twoFaces || i < first); ++i) {
            if (i == first) {
                clicks.push_back(RightClick());
                said += " |";
            }
            clicks.push_back(ClickOn(angles[i]->handle));
            said += FormatText(" 0x%X", angles[i]->handle).Str();
        }
        clicks.push_back(RightClick());
        if (twoFaces)
            clicks.push_back(ClickOn(angles.front()->handle));
        AndRightClicks(clicks);

        OfferedAnswersUI offered;
        offered.rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO } };
        offered.edits["CNodePlateTypeDlg"] = [twoFaces](CDialogRecord& d) {
            static_cast<CNodePlateTypeDlg&>(d).m_iPlateType = twoFaces ? 1 : 0;
        };
        FromMenu(kNodePlateCommand);
        picks.Give(std::move(clicks));
        Pick(node);
        picks.Stop();
        return said + Outcome(offered);
    }

    // 折叠板 of two angles the view shows, each at one of its end nodes.
    std::string FoldedPlateStep(std::mt19937& rng)
    {
        const bool side = Draw(rng, 0, 1) == 1;
        ShowFace(side);
        const std::vector<CJgPart*> shown = ShownAngles([](const CJgPart&) { return true; });
        if (shown.size() < 2)
            return "no two angles to fold a plate between";
        CJgPart* a = shown[Draw(rng, 0, static_cast<int>(shown.size()) - 1)];
        CJgPart* b = shown[Draw(rng, 0, static_cast<int>(shown.size()) - 1)];
        if (a == b)
            return "no two angles to fold a plate between";
        CNode* at = Draw(rng, 0, 1) ? a->endNode : a->startNode;
        CNode* to = Draw(rng, 0, 1) ? b->endNode : b->startNode;
        const std::string said = FormatText("折叠板 in the %s view: 0x%X at 0x%X, 0x%X at 0x%X", side ? "right" : "front",
            a->handle, at->handle, b->handle, to->handle).Str();
        return FromMenuWithClicks(kDesignFoldPlankCommand,
            { ClickOn(a->handle), ClickAt(at->pos), ClickAt(to->pos), ClickOn(b->handle) }, said);
    }

    // 端头制弯 of an angle the view shows ending at a node, across another angle through the node.
    std::string EndBendStep(std::mt19937& rng)
    {
        const bool side = Draw(rng, 0, 1) == 1;
        ShowFace(side);
        std::vector<std::pair<CNode*, std::vector<CJgPart*>>> places;
        for (CNode& n : tower->Node) {
            std::vector<CJgPart*> ending
                = ShownAngles([&n](const CJgPart& jg) { return jg.startNode == &n || jg.endNode == &n; });
            if (ending.size() >= 2)
                places.emplace_back(&n, ending);
        }
        if (places.empty())
            return "no node where two angles end";
        auto [node, angles] = places[Draw(rng, 0, static_cast<int>(places.size()) - 1)];
        std::shuffle(angles.begin(), angles.end(), rng);
        const bool xLeg = Draw(rng, 0, 1) == 1;
        const std::string said = FormatText("端头制弯 in the %s view at 0x%X of 0x%X across 0x%X, %s leg",
            side ? "right" : "front", node->handle, angles[0]->handle, angles[1]->handle, xLeg ? "X" : "Y").Str();
        return FromMenuWithClicks(kEndBendCommand,
            { ClickAt(node->pos), ClickOn(angles[0]->handle), ClickOn(angles[1]->handle) }, said,
            { { "跨越角钢的基准肢", xLeg ? IDYES : IDNO } });
    }

    // 布置角钢端螺栓 of an angle ending at a node on another angle through the node, or 单塔材端点 of
    // it at the node.
    std::string EndBoltsStep(std::mt19937& rng)
    {
        std::vector<std::pair<CNode*, CJgPart*>> ends;
        for (CJgPart& jg : tower->Jg) {
            if ((jg.classFlags & (JG_CLASS_SON | JG_CLASS_SEGMENT)) || !jg.startNode || !jg.endNode)
                continue;
            ends.emplace_back(jg.startNode, &jg);
            ends.emplace_back(jg.endNode, &jg);
        }
        if (ends.empty())
            return "no angle end";
        auto [node, ray] = ends[Draw(rng, 0, static_cast<int>(ends.size()) - 1)];
        OfferedAnswersUI offered;
        if (Draw(rng, 0, 1) == 0) {
            CJgPart* main = node->fatherJgHandle != ray->handle ? tower->Jg.FromHandle(node->fatherJgHandle) : nullptr;
            if (!main)
                return "no angle for the end's bolts to pass";
            const std::string said = FormatText("布置角钢端螺栓 of 0x%X on 0x%X", ray->handle, main->handle).Str();
            EXPECT_TRUE(Frame()->OnCommand(kLayJgEndLsCommand)) << said;
            Pick(main);
            Pick(ray);
            return said + Outcome(offered);
        }
        const std::string said = FormatText("单塔材端点 of 0x%X at 0x%X", ray->handle, node->handle).Str();
        EXPECT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand)) << said;
        Pick(node);
        Pick(ray);
        return said + Outcome(offered);
    }

    static int Draw(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // 视图 > 正面 or 右侧面, zoomed to show all.
    void ShowFace(bool side)
    {
        ASSERT_TRUE(Frame()->OnCommand(side ? 32785 : 32782));
        view->Operate()->ZoomAll(0.9);
        view->OnDraw();
    }
    // The angles and combined angles the view shows that pass the test; sub-angles are shown as
    // their combined angle.
    template <class Test> std::vector<CJgPart*> ShownAngles(Test test)
    {
        std::vector<CJgPart*> found;
        for (CPart* const& part : tower->DispPartSet) {
            if (!part || part->partType != PART_TYPE_ROD)
                continue;
            CJgPart* jg = tower->Jg.FromHandle(part->handle);
            if (!jg)
                jg = tower->GroupJg.FromHandle(part->handle);
            if (jg && jg->startNode && jg->endNode && !(jg->classFlags & JG_CLASS_SON) && test(*jg))
                found.push_back(jg);
        }
        return found;
    }
    // The screen ends of the line the view draws for an angle: between its nodes.
    bool ScreenLine(const CJgPart& jg, double sx[2], double sy[2])
    {
        if (!jg.startNode || !jg.endNode)
            return false;
        for (int i = 0; i < 2; ++i) {
            f3dPoint p = (i == 0 ? jg.startNode : jg.endNode)->pos;
            coord_trans(p, view->m_serverUcs, 1);
            view->Operate()->WorldToScreen(p.x, p.y, p.z, &sx[i], &sy[i]);
        }
        return true;
    }
    // A left click on the angle's line where it is drawn farthest from the other lines the view
    // shows; worked out when the pick waits, on the view as it is then.
    std::function<void()> ClickOn(uint32_t h)
    {
        return [this, h] {
            CJgPart* jg = tower->Jg.FromHandle(h);
            if (!jg)
                jg = tower->GroupJg.FromHandle(h);
            double sx[2], sy[2];
            if (!jg || !ScreenLine(*jg, sx, sy)) {
                view->OnContextMenu(10, 10);
                return;
            }
            std::vector<std::array<double, 4>> others;
            for (CJgPart* other : ShownAngles([jg](const CJgPart& o) { return &o != jg; })) {
                double ox[2], oy[2];
                if (ScreenLine(*other, ox, oy))
                    others.push_back({ ox[0], oy[0], ox[1], oy[1] });
            }
            double best = -1, bx = 0, by = 0;
            for (int k = 1; k < 20; ++k) {
                const double t = k / 20.0, x = sx[0] + (sx[1] - sx[0]) * t, y = sy[0] + (sy[1] - sy[0]) * t;
                double nearest = std::numeric_limits<double>::max();
                for (const auto& o : others)
                    nearest = std::min(nearest, PixelsToSegment(x, y, o));
                if (nearest > best) {
                    best = nearest;
                    bx = x;
                    by = y;
                }
            }
            Click(QPoint(static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by))));
        };
    }
    static double PixelsToSegment(double x, double y, const std::array<double, 4>& s)
    {
        const double dx = s[2] - s[0], dy = s[3] - s[1], len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - s[0]) * dx + (y - s[1]) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(x - (s[0] + dx * t), y - (s[1] + dy * t));
    }
    std::function<void()> ClickAt(f3dPoint world)
    {
        return [this, world] { Click(world); };
    }
    std::function<void()> RightClick()
    {
        return [this] { view->OnContextMenu(10, 10); };
    }
    // Right clicks for the picks a refusal or a wrong pick asks again, which end the command.
    void AndRightClicks(std::vector<std::function<void()>>& clicks)
    {
        for (int i = 0; i < 6; ++i)
            clicks.push_back(RightClick());
    }
private:
    // The command from its menu entry, the clicks given as its picks wait, every dialog and
    // question as offered unless a rule answers it; what it said last goes into the trace.
    std::string FromMenuWithClicks(uint32_t command, std::vector<std::function<void()>> clicks, const std::string& said,
        std::vector<std::pair<CString, int>> rules = {})
    {
        AndRightClicks(clicks);
        OfferedAnswersUI offered;
        offered.rules = std::move(rules);
        picks.Give(std::move(clicks));
        FromMenu(command);
        picks.Stop();
        return said + Outcome(offered);
    }
    // What the command said last, for the walk's trace.
    static std::string Outcome(const OfferedAnswersUI& offered)
    {
        return offered.messages.empty() ? std::string() : " -> " + offered.messages.back().Str();
    }
};

} // namespace frametest
