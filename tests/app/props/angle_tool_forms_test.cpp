// The angle tool windows through the frame: the key point of a picked angle at a picked node
// (工具 > 查看角钢关键点), the centre-line intersection of two picked angles (工具 >
// 计算角钢心线交点), and the design face asked before a node's plate properties.
#include "part_prop_forms_fixture.h"

#include "model/settings/syspara.h"

using namespace partforms;

namespace {

TEST_F(PartPropForms, KeyPointWindowFollowsTheChosenKind)
{
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("关键点选择"));
        auto* kind = Child<QComboBox>(dialog, "m_iKeyPointType");
        EXPECT_EQ(kind->currentText(), QStringLiteral("楞点"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fPosY")->text(), QStringLiteral("0.00"));
        // The X leg lies along +y: its centre line point is off the ridge by the leg's gauge.
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down);
        EXPECT_EQ(kind->currentText(), QStringLiteral("X肢心线点"));
        EXPECT_NE(Child<QLineEdit>(dialog, "m_fPosY")->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fPosZ")->text(), QStringLiteral("0.00"));
        Click(dialog, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32999));
    Pick(jgHandle);
    Pick(nodeHandle);
    EXPECT_TRUE(shown);
}

TEST_F(PartPropForms, CentreLineIntersectionOfTwoPickedAnglesIsShown)
{
    int shown = 0;
    auto check = [&](QWidget* dialog) {
        ++shown;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("计算角钢肢心线交点"));
        EXPECT_EQ(Child<QLabel>(dialog, "m_sDatumJg")->text(), QStringLiteral("基准角钢0X%1(L100X10)").arg(jgHandle, 0, 16).toUpper());
        EXPECT_TRUE(Child<QLabel>(dialog, "m_sResult")->text().startsWith(QStringLiteral("计算结果：")));
        // "自定义" distances of 0: the ridges, which meet at the common start node.
        for (const char* style : { "m_iDistStyleDatum", "m_iDistStyleOther" }) {
            auto* combo = Child<QComboBox>(dialog, style);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_End);
            EXPECT_EQ(combo->currentText(), QStringLiteral("自定义"));
        }
        TypeInto(dialog, "m_fDistDatum", "0");
        TypeInto(dialog, "m_fDistOther", "0");
        Click(dialog, "btnCalc");
        EXPECT_EQ(Child<QLabel>(dialog, "m_sResult")->text(), QStringLiteral("计算结果：直线段端点"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_intersZ")->text(), QStringLiteral("0.00"));
        Click(dialog, "IDOK");
    };
    OnNextModal(check);
    ASSERT_TRUE(Frame()->OnCommand(32997));
    Pick(jgHandle);
    Pick(segHandles[0]);
    EXPECT_EQ(shown, 1);
    // Still armed: the next pair shows the next result.
    OnNextModal(check);
    Pick(jgHandle);
    Pick(segHandles[0]);
    EXPECT_EQ(shown, 2);
}

TEST_F(PartPropForms, DesignFaceIsAskedBeforeANodesPlateAndCancelStops)
{
    sys.promptPlankDesignFace = 1;
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择当前设计面"));
        // The face of the current view is offered.
        EXPECT_TRUE(Child<QRadioButton>(dialog, "rdoFront")->isChecked() || Child<QRadioButton>(dialog, "rdoSide")->isChecked() || Child<QRadioButton>(dialog, "rdoAny")->isChecked());
        Click(dialog, "rdoSide");
        Click(dialog, "IDCANCEL");
    });
    ASSERT_TRUE(Frame()->OnCommand(32781));
    Pick(nodeHandle);
    EXPECT_TRUE(shown);
    EXPECT_EQ(forms.LastMessage(), CString("操作取消"));
}

} // namespace
