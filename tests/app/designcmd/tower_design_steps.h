// Steps shared by the frame tests that make and design a tower as a user does: the frame shown
// with the design dialogs fresh, the body wizard's rows, and a click on an angle in the view.
#pragma once

#include "app/mainfrm.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"

#include <QTest>

#include <array>
#include <cmath>
#include <vector>

namespace frametest {

// The tower's node within a millimetre of (x, y, z) on every axis; null where there is none.
inline CNode* NodeNear(CTower& tower, double x, double y, double z)
{
    for (CNode& n : tower.Node)
        if (std::fabs(n.pos.x - x) < 1 && std::fabs(n.pos.y - y) < 1 && std::fabs(n.pos.z - z) < 1)
            return &n;
    return nullptr;
}

// The frame as a user sees it, without the splash, and the design dialogs as a fresh session
// opens them: their remembered values of an earlier test do not carry over.
inline void ShowFrameWithFreshDesignDialogs(CMainFrame& frame)
{
    if (CSplashWnd* splash = CSplashWnd::Current())
        splash->HideSplashScreen();
    frame.resize(1200, 800);
    frame.show();
    DesPlankDlg() = CDesPlankDlg();
    PlankMirInfoDlg() = CPlankMirInfoDlg();
    JointDesignDlg() = CDesJointDlg();
    JointGaugeDlg() = CJointGaugeDlg();
    LinkJgDlg() = CLinkJgDlg();
    // How a linked member's legs are placed is remembered too.
    JgPlaceDlg() = CJgPlaceDlg();
}

// The rows of the body wizard: its levels from the top down, each as (z, width across x, width
// across y).
inline void FillBodyRows(CTowerBodyMainJgDlg& d, const std::vector<std::array<double, 3>>& levels)
{
    d.m_nRowCount = 0;
    for (const auto& [z, x, y] : levels)
        d.AddRow(z, x, y);
}

// The angle between the two nodes (either way round); null where there is none.
inline CJgPart* AngleBetween(CTower& tower, const CNode* a, const CNode* b)
{
    for (CJgPart& jg : tower.Jg)
        if ((jg.startNode == a && jg.endNode == b) || (jg.startNode == b && jg.endNode == a))
            return &jg;
    return nullptr;
}

// The leg piece (an angle of a leg layer) that ends (upper) or starts (lower) at a leg node.
inline CJgPart* LegPieceAt(CTower& tower, const CNode* node, bool upper)
{
    for (CJgPart& jg : tower.Jg)
        if (jg.layer[1] == 'Z' && (upper ? jg.endNode : jg.startNode) == node)
            return &jg;
    return nullptr;
}

// A left click on an angle at the fraction `at` of its length on the screen (two fifths unless
// given). The view shows an angle as the line between its nodes, which the display server keeps in
// its own system; the events of the prompt shown for a pick were handled, so the point is where
// the line is drawn now.
inline void ClickAngleOnScreen(CVekView* view, const CJgPart& jg, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    double at = 0.4)
{
    double sx[2] = {}, sy[2] = {};
    for (int i = 0; i < 2; ++i) {
        f3dPoint p = (i == 0 ? jg.startNode : jg.endNode)->pos;
        coord_trans(p, view->m_serverUcs, 1);
        view->Operate()->WorldToScreen(p.x, p.y, p.z, &sx[i], &sy[i]);
    }
    const double x = sx[0] + (sx[1] - sx[0]) * at, y = sy[0] + (sy[1] - sy[0]) * at;
    QTest::mouseClick(view, Qt::LeftButton, modifiers, QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
}

// What 角钢螺栓合法性校核 finds on the tower's angles, each criterion (rolled edge, cut edge, end
// distance) as the check runs it with its offered tolerance; empty when it passes.
inline std::vector<CString> AngleBoltCheckFindings(CTower& tower)
{
    std::vector<CString> findings;
    const CLsValidCondDlg offeredConditions;
    for (CJgPart& jg : tower.Jg)
        for (const auto& [rolled, cut, end] : { std::array { 1, 0, 0 }, std::array { 0, 1, 0 }, std::array { 0, 0, 1 } }) {
            CString msg;
            if (jg.CheckLsLegality(msg, rolled, cut, end, offeredConditions.m_fTolerance) != 0)
                findings.push_back(msg);
        }
    return findings;
}

} // namespace frametest
