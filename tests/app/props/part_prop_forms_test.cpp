// Part properties through the frame with their real windows: a part is picked after 编辑 > 构件属性
// > 角钢&&节点, its dialog opens, the test types and clicks in it, saves with 文件 > 保存 and finds
// the change in the file read back.
#include "part_prop_forms_fixture.h"

using namespace partforms;

namespace {

// The callback given to OnNextModal runs while PickForProperties is still inside the open window,
// so everything after that call sees the state left by OK.
TEST_F(PartPropForms, BoltChangedInItsWindowIsSaved)
{
    // The expectations in the callback count only if it runs; shown makes the test fail when no
    // window came up at all.
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("螺栓属性"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sGuiGe")->currentText(), QStringLiteral("6.8M20X50"));
        // The field shows the whole hole, the bolt diameter plus its increment: 20 + 1.5 = 21.5
        // for this M20 bolt.
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHoleD")->text(), QStringLiteral("21.5"));
        Click(dialog, "m_bFootNail");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "m_bFootNail")->isChecked());
        TypeInto(dialog, "m_fHoleD", "22");
        Click(dialog, "IDOK");
    });
    PickForProperties(boltHandle);
    EXPECT_TRUE(shown);
    // The part in memory is checked before the file. A failure here points at the dialog's
    // write-back, one found only in Reopened at saving or loading.
    EXPECT_EQ(CTower::GetCurTower()->Ls.FromHandle(boltHandle)->footNail, 1);
    Reopened([&](CTower& tower) {
        CLsPart* bolt = tower.Ls.FromHandle(boltHandle);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->footNail, 1);
        // The part stores the hole as an increment over the diameter, so the sum is compared: with
        // the size still M20, the typed 22 comes back as 20 + 2.
        EXPECT_DOUBLE_EQ(bolt->diameter + bolt->holeDIncrement, 22);
    });
}

// Both rounds work on the same node and type the same height. The cancelled one comes first, so z
// still being 0 after it proves that typing alone does not reach the node.
TEST_F(PartPropForms, NodeChangedInItsWindowIsSavedAndCancelChangesNothing)
{
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("节点属性"));
        TypeInto(dialog, "m_fPosZ", "1500");
        Click(dialog, "IDCANCEL");
    });
    PickForProperties(nodeHandle);
    EXPECT_DOUBLE_EQ(CTower::GetCurTower()->Node.FromHandle(nodeHandle)->pos.z, 0);

    // Each window needs its own callback, queued before the pick that opens it, because the pick
    // does not return until the window is closed.
    OnNextModal([&](QWidget* dialog) {
        TypeInto(dialog, "m_fPosZ", "1500");
        // The layer takes three bytes: a fourth letter is refused while typing.
        TypeInto(dialog, "m_sLayer", "SPQX");
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_sLayer")->text(), QStringLiteral("SPQ"));
        TypeInto(dialog, "m_nNodeNo", "17");
        Click(dialog, "IDOK");
    });
    PickForProperties(nodeHandle);
    Reopened([&](CTower& tower) {
        CNode* node = tower.Node.FromHandle(nodeHandle);
        ASSERT_NE(node, nullptr);
        EXPECT_DOUBLE_EQ(node->pos.z, 1500);
        EXPECT_EQ(node->nodeNo, 17);
    });
}

TEST_F(PartPropForms, AngleChangedInItsWindowIsSaved)
{
    // Filled in by the callback and compared after the file is read back; it outlives the window
    // because the lambda captures it by reference.
    int startCount = -1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("角钢属性"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sJgGuiGe")->currentText(), QStringLiteral("100X10"));
        // Part numbers take eight code page 936 bytes: four Chinese characters, no more.
        TypeInto(dialog, "m_sPartNo", QStringLiteral("角钢编号一"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_sPartNo")->text(), QStringLiteral("角钢编号"));
        TypeInto(dialog, "m_nSegNo", "5");
        // The bolt counts are reached on the second page. Qt gives no keyboard focus to a hidden
        // widget, so the page is switched before setFocus.
        Child<QTabWidget>(dialog, "tabPages")->setCurrentIndex(1);
        // The start count is copied down to the end count.
        auto* count = Child<QAbstractSpinBox>(dialog, "m_nStartLsCount");
        count->setFocus();
        // The starting count is read from the window, so the test does not depend on the number
        // the fixture's angle has; two presses of Up must add exactly 2 to it.
        const int before = count->text().toInt();
        QTest::keyClick(count, Qt::Key_Up);
        QTest::keyClick(count, Qt::Key_Up);
        EXPECT_EQ(count->text().toInt(), before + 2);
        EXPECT_EQ(Child<QAbstractSpinBox>(dialog, "m_nEndLsCount")->text(), count->text());
        startCount = before + 2;
        Click(dialog, "IDOK");
    });
    PickForProperties(jgHandle);
    Reopened([&](CTower& tower) {
        CJgPart* jg = tower.Jg.FromHandle(jgHandle);
        ASSERT_NE(jg, nullptr);
        // Four characters are 8 bytes in code page 936 but 12 in UTF-8, so the limit applied while
        // typing is not the length of the string compared here.
        EXPECT_STREQ(jg->partNo, "角钢编号");
        EXPECT_EQ(jg->segNo, 5);
        // The end count was not typed by the test. Finding the start value in it after reopening
        // shows that the copy reached the part and the file, not just the second box.
        EXPECT_EQ(jg->endLink.lsCount, startCount);
    });
}

TEST_F(PartPropForms, PlateChangedInItsWindowIsSaved)
{
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("连接属性"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_nThick")->text(), QStringLiteral("8"));
        // A one-face plate: its bend face rows are disabled.
        EXPECT_FALSE(Child<QLineEdit>(dialog, "m_huoQuNorm1X")->isEnabled());
        TypeInto(dialog, "m_nThick", "12");
        TypeInto(dialog, "m_sNotes", QStringLiteral("备注"));
        Click(dialog, "IDOK");
    });
    PickForProperties(plateHandle);
    Reopened([&](CTower& tower) {
        CPlankPart* plate = tower.Plank.FromHandle(plateHandle);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->GetThick(), 12);
        EXPECT_STREQ(plate->Notes(), "备注");
    });
}

// Two windows are nested: the sheet's callback queues a second one for the handle dialog, which
// opens from a button of the sheet. The new end node then has to pass from the dialog to the sheet
// and, with the sheet's OK, to the angle.
TEST_F(PartPropForms, AngleEndNodeChangedThroughTheHandleDialogIsSaved)
{
    bool asked = false;
    OnNextModal([&](QWidget* sheet) {
        Child<QTabWidget>(sheet, "tabPages")->setCurrentIndex(1);
        // Queued from inside the sheet's callback and before the button is clicked: the click
        // blocks until the handle dialog closes, and by then asked is set.
        OnNextModal([&](QWidget* dialog) {
            asked = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改角钢始末端句柄"));
            EXPECT_EQ(Child<QComboBox>(dialog, "m_iSymmetry")->currentText(), QStringLiteral("4.XYZ对称"));
            // A handle that names no node keeps the dialog open with its message.
            TypeInto(dialog, "m_sEndHandle", "7FFF");
            Click(dialog, "IDOK");
            // The refused OK leaves the same window up, which is why this callback can go on
            // typing in it and press OK a second time.
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(forms.LastMessage(), CString("没有找到指定的末端节点"));
            // Handles are typed in hexadecimal without a prefix: a node with handle 26 is entered
            // as "1A".
            TypeInto(dialog, "m_sEndHandle", QString::number(otherNodeHandle, 16).toUpper());
            Click(dialog, "IDOK");
        });
        Click(sheet, "btnModifyNodes");
        // The sheet shows the new node as soon as the handle dialog closes, before its own OK.
        // QString writes hex digits in lower case, so toUpper is needed to match the label, "0X1a"
        // becoming "0X1A".
        EXPECT_EQ(Child<QLabel>(sheet, "m_sEndNode")->text(), QStringLiteral("0X%1").arg(otherNodeHandle, 0, 16).toUpper());
        Click(sheet, "IDOK");
    });
    PickForProperties(jgHandle);
    EXPECT_TRUE(asked);
    Reopened([&](CTower& tower) {
        CJgPart* jg = tower.Jg.FromHandle(jgHandle);
        ASSERT_NE(jg, nullptr);
        ASSERT_NE(jg->endNode, nullptr);
        EXPECT_EQ(jg->endNode->handle, otherNodeHandle);
    });
}

// 撤消 takes back the steps in turn, never more than one: first the change in the properties that
// ended the angle at the new node (a step of its own), then the control point; the angle stays
// through both (the undo used to take the angle along with the node).
TEST_F(PartPropForms, UndoOfANewNodeKeepsTheAngleALaterChangeEndedAtIt)
{
    // Answers the window of the first command below. It makes the control point as one undo step,
    // and the property change further down makes the second.
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("定义控制点"));
        Child<QComboBox>(dialog, "m_iSymmetry")->setCurrentIndex(0);
        TypeInto(dialog, "m_fX", "0");
        TypeInto(dialog, "m_fY", "0");
        TypeInto(dialog, "m_fZ", "2500");
        Click(dialog, "btnAdd");
        Click(dialog, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(40035));
    CTower* tower = CTower::GetCurTower();
    // The new node is expected at the tail of the list; the position check confirms it is the
    // typed point before the rest of the test relies on it.
    CNode* made = tower->Node.GetTail();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->pos, f3dPoint(0, 0, 2500));
    // The handle is kept beside the pointer because the second undo removes the node: from then on
    // only a lookup by handle can tell that it is gone.
    const uint32_t madeHandle = made->handle;

    OnNextModal([&](QWidget* sheet) {
        Child<QTabWidget>(sheet, "tabPages")->setCurrentIndex(1);
        OnNextModal([&](QWidget* dialog) {
            TypeInto(dialog, "m_sEndHandle", QString::number(madeHandle, 16).toUpper());
            Click(dialog, "IDOK");
        });
        Click(sheet, "btnModifyNodes");
        Click(sheet, "IDOK");
    });
    // The callback above is only queued at this point, so this still reads the old end node. Taken
    // after the pick, it would hold the new one and the undo checks would compare the wrong
    // handle.
    const uint32_t endBefore = tower->Jg.FromHandle(jgHandle)->endNode->handle;
    PickForProperties(jgHandle);
    ASSERT_EQ(tower->Jg.FromHandle(jgHandle)->endNode, made);

    // The first undo reverts the property change alone: the new node must still be the same object
    // in the list while the angle ends at its former node again.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    // The angle is looked up again by handle after each undo, so the checks do not lean on a
    // pointer obtained before it.
    CJgPart* jg = tower->Jg.FromHandle(jgHandle);
    ASSERT_NE(jg, nullptr);
    EXPECT_EQ(tower->Node.FromHandle(madeHandle), made);
    ASSERT_NE(jg->endNode, nullptr);
    EXPECT_EQ(jg->endNode->handle, endBefore);

    // The second undo removes the node. The angle no longer refers to it, so it must survive with
    // the end it got back in the first undo.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    jg = tower->Jg.FromHandle(jgHandle);
    ASSERT_NE(jg, nullptr);
    EXPECT_EQ(tower->Node.FromHandle(madeHandle), nullptr);
    ASSERT_NE(jg->endNode, nullptr);
    EXPECT_EQ(jg->endNode->handle, endBefore);
}

TEST_F(PartPropForms, NodeAttachAngleTypedThroughItsButtonIsSavedEvenWhenTheSheetIsCancelled)
{
    OnNextModal([&](QWidget* sheet) {
        Child<QTabWidget>(sheet, "tabPages")->setCurrentIndex(1);
        OnNextModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改第一依附角钢"));
            EXPECT_EQ(Child<QLabel>(dialog, "m_sLabel")->text(), QStringLiteral("角钢句柄(0X):"));
            // Typed as lower-case hex without "0X", while the button shows the same handle in
            // upper case with the prefix.
            TypeInto(dialog, "m_sHandle", QString::number(jgHandle, 16));
            Click(dialog, "IDOK");
        });
        // The button's caption is the attached angle's handle, and pressing it opens the dialog
        // that changes it. That dialog's own OK stores the handle in the node, so cancelling the
        // sheet afterwards does not take it back.
        Click(sheet, "m_sAttachJg1");
        EXPECT_EQ(Child<QPushButton>(sheet, "m_sAttachJg1")->text(), QStringLiteral("0X%1").arg(jgHandle, 0, 16).toUpper());
        Click(sheet, "IDCANCEL");
    });
    PickForProperties(nodeHandle);
    EXPECT_EQ(CTower::GetCurTower()->Node.FromHandle(nodeHandle)->attachJg[0], jgHandle);
    Reopened([&](CTower& tower) {
        CNode* node = tower.Node.FromHandle(nodeHandle);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->attachJg[0], jgHandle);
    });
}

TEST_F(PartPropForms, BendRadiusTypedInTheBentAngleWindowStaysWhenItIsCancelled)
{
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("火曲角钢"));
        EXPECT_FALSE(Child<QComboBox>(dialog, "m_sJgGuiGe")->isEnabled());
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sJgGuiGe")->currentText(), QStringLiteral("100X10"));
        // The pointer is kept because the same button is checked at each bend: enabled while
        // another bend follows, disabled at the last one.
        auto* next = Child<QPushButton>(dialog, "btnNextBend");
        EXPECT_TRUE(next->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHuoQuR")->text(), QStringLiteral("100"));
        Click(dialog, "btnNextBend");
        EXPECT_FALSE(next->isEnabled()); // three segments: the second bend is the last
        EXPECT_EQ(Child<QLabel>(dialog, "m_sEndJg")->text(), QStringLiteral("终端角钢:0X%1").arg(segHandles[2], 0, 16).toUpper());
        // A bend joins two neighbouring segments and its radius is kept in the first of them: the
        // second bend runs from segment 1 to segment 2 and shows the 200 of segment 1.
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHuoQuR")->text(), QStringLiteral("200"));
        TypeInto(dialog, "m_fHuoQuR", "250");
        Click(dialog, "btnFirstBend");
        EXPECT_TRUE(next->isEnabled());
        // Going back shows the first bend's 100 again, so the typed 250 went to the second bend
        // only; the file must show the same split.
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHuoQuR")->text(), QStringLiteral("100"));
        Click(dialog, "IDCANCEL");
    });
    PickForProperties(bentHandle);
    Reopened([&](CTower& tower) {
        CJgPart* seg = tower.Jg.FromHandle(segHandles[1]);
        ASSERT_NE(seg, nullptr);
        EXPECT_DOUBLE_EQ(seg->bendRadius, 250);
        EXPECT_DOUBLE_EQ(tower.Jg.FromHandle(segHandles[0])->bendRadius, 100);
    });
}

TEST_F(PartPropForms, CompoundPartWindowOpensTheChosenPlate)
{
    bool plateShown = false;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("组合构件"));
        auto* table = Child<QTableWidget>(dialog, "listParts");
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("分段句柄"));
        EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("0X%1").arg(footPlateHandle, 0, 16).toUpper());
        EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("板"));
        table->selectRow(1);
        OnNextModal([&](QWidget* plate) {
            plateShown = true;
            EXPECT_EQ(plate->windowTitle(), QStringLiteral("连接属性"));
            EXPECT_EQ(Child<QLabel>(plate, "m_sHandle")->text(), QStringLiteral("0X%1").arg(footPlateHandle, 0, 16).toUpper());
            Click(plate, "IDCANCEL");
        });
        // This press is the last thing the callback does to the compound window; no OK or cancel
        // follows, and the selected plate's window is what comes up next.
        Click(dialog, "btnSegProp");
    });
    PickForProperties(footHandle);
    EXPECT_TRUE(plateShown);
}

TEST_F(PartPropForms, EveryBoundFormIsRegisteredWithTheQtBinding)
{
    // The loop shares one source line between the names, so the failing name is added to the
    // message.
    for (const char* name : { "CJgPropSheet", "CNodePropSheet", "CLsPropDlg", "CLinkPropDlg", "CCfgNoDlg", "CModifyVertexDlg" })
        EXPECT_TRUE(HasDialogForm(name)) << name;
}

} // namespace
