// The bolt's design windows through the frame: "位置设计" of a picked bolt opens its own window,
// which names the datum by the chosen mode and refuses a handle of the wrong kind; the record the
// bolt window stores on OK is in the saved file.
#include "part_prop_forms_fixture.h"

using namespace partforms;

namespace {

TEST_F(PartPropForms, BoltPositionDesignChosenInItsWindowIsSaved)
{
    bool designed = false;
    OnNextModal([&](QWidget* bolt) {
        OnNextModal([&](QWidget* dialog) {
            designed = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("螺栓位置设计"));
            auto* label = Child<QLabel>(dialog, "m_sNodeOrLsLabel");
            EXPECT_EQ(label->text(), QStringLiteral("基准节点"));
            auto* mode = Child<QComboBox>(dialog, "m_iPosType");
            mode->setFocus();
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(mode, Qt::Key_Down);
            EXPECT_EQ(mode->currentText(), QStringLiteral("4.螺栓对称"));
            EXPECT_EQ(label->text(), QStringLiteral("基准螺栓"));
            // A node is no bolt: the window stays with its message.
            TypeInto(dialog, "m_sDatumNodeOrLs", QString::number(nodeHandle, 16));
            Click(dialog, "IDOK");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(forms.LastMessage(), CString("你可能在基准螺栓处输入了一个非空且非螺栓的句柄值!"));
            TypeInto(dialog, "m_sDatumNodeOrLs", QString::number(boltHandle, 16));
            TypeInto(dialog, "m_fLenOffset", "40");
            Click(dialog, "IDOK");
        });
        Click(bolt, "btnDesignPos");
        Click(bolt, "IDOK");
    });
    PickForProperties(boltHandle);
    EXPECT_TRUE(designed);
    Reopened([&](CTower& tower) {
        CLsPart* bolt = tower.Ls.FromHandle(boltHandle);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->PosDesign().posStyle, 4);
        EXPECT_EQ(bolt->PosDesign().datumLsHandle, boltHandle);
        EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 40);
    });
}

} // namespace
