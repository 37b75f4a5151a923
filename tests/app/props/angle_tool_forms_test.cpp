// The angle tool windows through the frame: the key point of a picked angle at a picked node
// (工具 > 查看角钢关键点), and the design face asked before a node's plate properties.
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
