// The intersection calculators' results and texts.
#include "dialogs/geom/intersect_dialogs.h"

#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

TEST(LinePlaneInters, ResultTexts)
{
    // The first line runs from z = -5 to z = 5 and crosses a plane with a z normal. The next two
    // are undefined: equal end points give no direction, and a zero vector gives no normal. In the
    // last, direction (5, 0, 0) times normal (0, 0, 1) is 0, so the line is parallel.
    struct Case {
        f3dPoint start, end, norm;
        const char* text;
    } cases[] = {
        { { 0, 0, -5 }, { 0, 0, 5 }, { 0, 0, 1 }, "取得有效交点" },
        { { 1, 1, 1 }, { 1, 1, 1 }, { 0, 0, 1 }, "直线或平面定义有误" },
        { { 0, 0, -5 }, { 0, 0, 5 }, { 0, 0, 0 }, "直线或平面定义有误" },
        { { 0, 0, 1 }, { 5, 0, 1 }, { 0, 0, 1 }, "直线与平面平行，无交点" },
    };
    for (const Case& c : cases) {
        CLinePlaneIntersDlg dlg;
        dlg.m_lineStart = c.start;
        dlg.m_lineEnd = c.end;
        dlg.m_planeNorm = c.norm;
        dlg.Calculate();
        EXPECT_EQ(dlg.m_sResult, c.text);
    }
}

TEST(LineLineInters, ResultTexts)
{
    // In the third case the segments cover 1 to 2 on the x and y axes. Their lines meet at the
    // origin, outside both, and the point is still expected beside the "invalid" text.
    struct Case {
        f3dPoint a1, a2, b1, b2;
        const char* text;
        f3dPoint point;
    } cases[] = {
        { { -1, 0, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { 0, 1, 0 }, "交点为两直线段的内点", { 0, 0, 0 } },
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 }, "交点为直线段端点", { 0, 0, 0 } },
        { { 1, 0, 0 }, { 2, 0, 0 }, { 0, 1, 0 }, { 0, 2, 0 }, "交点无效（直线外点）", { 0, 0, 0 } },
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, "L1与L2平行、重合或异面", { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        CLineLineIntersDlg dlg;
        dlg.m_start[0] = c.a1;
        dlg.m_end[0] = c.a2;
        dlg.m_start[1] = c.b1;
        dlg.m_end[1] = c.b2;
        dlg.Calculate();
        EXPECT_EQ(dlg.m_sResult, c.text);
        // Parallel lines have no common point, so the result is compared only for the other texts.
        if (CString(c.text) != "L1与L2平行、重合或异面") {
            EXPECT_NEAR(dlg.m_result.x, c.point.x, 1e-9);
            EXPECT_NEAR(dlg.m_result.y, c.point.y, 1e-9);
        }
    }
}

TEST(LinePlaneInters, PasteWithoutClipboardKeepsTheValues)
{
    CScriptedUI ui;
    CLinePlaneIntersDlg dlg;
    dlg.m_lineStart = f3dPoint(4, 5, 6);
    // No clipboard data was scripted, so the paste must return false and leave the start point as
    // set.
    EXPECT_FALSE(dlg.PasteStart());
    EXPECT_EQ(ui.LastMessage(), "无数据可粘贴!");
    EXPECT_EQ(dlg.m_lineStart.y, 5);
    ui.Verify();
}

} // namespace
