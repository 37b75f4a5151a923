// Part properties through the frame with their real windows: a part is picked after 编辑 > 构件属性
// > 角钢&&节点, its dialog opens, the test types and clicks in it, saves with 文件 > 保存 and finds
// the change in the file read back.
#include "widget_input.h"
#include "app/qt_ui.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "display/host_window.h"
#include "frame_test_support.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace frametest;

namespace {

// The scripted interface with the program's real dialog windows.
class FormsUI : public CScriptedUI {
public:
    int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
};

void TypeInto(QWidget* root, const char* name, const QString& text)
{
    auto* edit = Child<QLineEdit>(root, name);
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Clicks a button; check boxes and radio buttons on their indicator, which a wide cell may leave
// far from the widget's centre.
void Click(QWidget* root, const char* name)
{
    auto* button = Child<QAbstractButton>(root, name);
    if (!button)
        return;
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, indicator ? QPoint(6, button->height() / 2) : QPoint());
}

class PartPropForms : public StartupFixture {
protected:
    void SetUp() override
    {
        model = vektest::Home() / "parts.vek";
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            doc.OnNewDocument();
            CNode* a = tower.Node.Add(true);
            a->pos = f3dPoint(0, 0, 0);
            a->SetLayer("SPQ");
            nodeHandle = a->handle;
            CNode* b = tower.Node.Add(true);
            b->pos = f3dPoint(0, 0, 2000);
            b->SetLayer("SPQ");
            CNode* c = tower.Node.Add(true);
            c->pos = f3dPoint(0, 0, 3000);
            c->SetLayer("SPQ");
            otherNodeHandle = c->handle;
            CJgPart* jg = tower.Jg.Add(true);
            jg->SetLayer("SZQ");
            jg->startNode = a;
            jg->endNode = b;
            jg->startPos = a->pos;
            jg->endPos = b->pos;
            jg->normX = f3dPoint(1, 0, 0);
            jg->normY = f3dPoint(0, 1, 0);
            jg->SetWidth(100);
            jg->SetThick(10);
            jgHandle = jg->handle;
            CPlankPart* plate = tower.Plank.Add(true);
            plate->SetThick(8);
            plate->ucs.axis_z = f3dPoint(0, 0, 1);
            plateHandle = plate->handle;
            CLsPart* bolt = tower.Ls.Add(true);
            bolt->SetDiameter(20);
            bolt->SetLength(50);
            bolt->holeDIncrement = 1.5;
            bolt->SetWorkNorm(f3dPoint(0, 0, 1));
            boltHandle = bolt->handle;
            // A bent angle of three segments on nodes of its own, radii 100, 200, 300.
            CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
            bent->SetWidth(100);
            bent->SetThick(10);
            CNode* prev = tower.Node.Add(true);
            for (int i = 0; i < 3; ++i) {
                CNode* next = tower.Node.Add(true);
                next->pos = f3dPoint(1000, 10.0 * (i + 1), 1000.0 * (i + 1));
                CJgPart* seg = tower.Jg.Add(true);
                seg->startNode = prev;
                seg->endNode = next;
                seg->startPos = prev->pos;
                seg->endPos = next->pos;
                seg->normX = f3dPoint(1, 0, 0);
                seg->normY = f3dPoint(0, 1, 0);
                seg->SetWidth(100);
                seg->SetThick(10);
                seg->classFlags |= JG_CLASS_SEGMENT;
                seg->bentJgHandle = bent->handle;
                seg->bendRadius = 100.0 * (i + 1);
                bent->segList.Append(seg);
                segHandles.push_back(seg->handle);
                prev = next;
            }
            bentHandle = bent->handle;
            CFootPlank* foot = tower.Foot.Add(true);
            foot->AppendPlank()->SetThick(20);
            footPlateHandle = foot->AppendPlank()->handle;
            footHandle = foot->handle;
            ASSERT_TRUE(doc.OnSaveDocument(model));
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
        app.reset();
        ASSERT_TRUE(Start({ model.string() }));
        // The windows answer; messages still go to the script.
        app->SetUserInterface(&forms);
        SetUI(&forms);
        forms.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        // The start-up splash takes the first key or click for itself.
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->HideSplashScreen();
    }
    void TearDown() override { SetUI(nullptr); }

    // Picks the part with the part-property command armed, as the display server reports it.
    void PickForProperties(uint32_t handle)
    {
        ASSERT_TRUE(Frame()->OnCommand(32938));
        view->HostWindow()->PostMessage(WM_DRAW_PICKED, handle, 0);
        QCoreApplication::processEvents();
    }
    // Saves through 文件 > 保存 and reads the file into a tower of its own.
    template <class F>
    void Reopened(F check)
    {
        ASSERT_TRUE(Frame()->OnCommand(57603));
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            ASSERT_TRUE(doc.OnOpenDocument(model));
            check(tower);
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
    }

    FormsUI forms;
    std::filesystem::path model;
    uint32_t nodeHandle = 0, otherNodeHandle = 0, boltHandle = 0, jgHandle = 0, plateHandle = 0;
    uint32_t bentHandle = 0, footHandle = 0, footPlateHandle = 0;
    std::vector<uint32_t> segHandles;
    CVekView* view = nullptr;
};

TEST_F(PartPropForms, BoltChangedInItsWindowIsSaved)
{
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("螺栓属性"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sGuiGe")->currentText(), QStringLiteral("6.8M20X50"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHoleD")->text(), QStringLiteral("21.5"));
        Click(dialog, "m_bFootNail");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "m_bFootNail")->isChecked());
        TypeInto(dialog, "m_fHoleD", "22");
        Click(dialog, "IDOK");
    });
    PickForProperties(boltHandle);
    EXPECT_TRUE(shown);
    EXPECT_EQ(CTower::GetCurTower()->Ls.FromHandle(boltHandle)->footNail, 1);
    Reopened([&](CTower& tower) {
        CLsPart* bolt = tower.Ls.FromHandle(boltHandle);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->footNail, 1);
        EXPECT_DOUBLE_EQ(bolt->diameter + bolt->holeDIncrement, 22);
    });
}

TEST_F(PartPropForms, NodeChangedInItsWindowIsSavedAndCancelChangesNothing)
{
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("节点属性"));
        TypeInto(dialog, "m_fPosZ", "1500");
        Click(dialog, "IDCANCEL");
    });
    PickForProperties(nodeHandle);
    EXPECT_DOUBLE_EQ(CTower::GetCurTower()->Node.FromHandle(nodeHandle)->pos.z, 0);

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
    int startCount = -1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("角钢属性"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sJgGuiGe")->currentText(), QStringLiteral("100X10"));
        // Part numbers take eight code page 936 bytes: four Chinese characters, no more.
        TypeInto(dialog, "m_sPartNo", QStringLiteral("角钢编号一"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_sPartNo")->text(), QStringLiteral("角钢编号"));
        TypeInto(dialog, "m_nSegNo", "5");
        Child<QTabWidget>(dialog, "tabPages")->setCurrentIndex(1);
        // The start count is copied down to the end count.
        auto* count = Child<QAbstractSpinBox>(dialog, "m_nStartLsCount");
        count->setFocus();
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
        EXPECT_STREQ(jg->partNo, "角钢编号");
        EXPECT_EQ(jg->segNo, 5);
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
        EXPECT_STREQ(plate->notes, "备注");
    });
}

TEST_F(PartPropForms, AngleEndNodeChangedThroughTheHandleDialogIsSaved)
{
    bool asked = false;
    OnNextModal([&](QWidget* sheet) {
        Child<QTabWidget>(sheet, "tabPages")->setCurrentIndex(1);
        OnNextModal([&](QWidget* dialog) {
            asked = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改角钢始末端句柄"));
            EXPECT_EQ(Child<QComboBox>(dialog, "m_iSymmetry")->currentText(), QStringLiteral("4.XYZ对称"));
            // A handle that names no node keeps the dialog open with its message.
            TypeInto(dialog, "m_sEndHandle", "7FFF");
            Click(dialog, "IDOK");
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(forms.LastMessage(), CString("没有找到指定的末端节点"));
            TypeInto(dialog, "m_sEndHandle", QString::number(otherNodeHandle, 16).toUpper());
            Click(dialog, "IDOK");
        });
        Click(sheet, "btnModifyNodes");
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

TEST_F(PartPropForms, NodeAttachAngleTypedThroughItsButtonIsSavedEvenWhenTheSheetIsCancelled)
{
    OnNextModal([&](QWidget* sheet) {
        Child<QTabWidget>(sheet, "tabPages")->setCurrentIndex(1);
        OnNextModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改第一依附角钢"));
            EXPECT_EQ(Child<QLabel>(dialog, "m_sLabel")->text(), QStringLiteral("角钢句柄(0X):"));
            TypeInto(dialog, "m_sHandle", QString::number(jgHandle, 16));
            Click(dialog, "IDOK");
        });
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
        auto* next = Child<QPushButton>(dialog, "btnNextBend");
        EXPECT_TRUE(next->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHuoQuR")->text(), QStringLiteral("100"));
        Click(dialog, "btnNextBend");
        EXPECT_FALSE(next->isEnabled()); // three segments: the second bend is the last
        EXPECT_EQ(Child<QLabel>(dialog, "m_sEndJg")->text(), QStringLiteral("终端角钢:0X%1").arg(segHandles[2], 0, 16).toUpper());
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_fHuoQuR")->text(), QStringLiteral("200"));
        TypeInto(dialog, "m_fHuoQuR", "250");
        Click(dialog, "btnFirstBend");
        EXPECT_TRUE(next->isEnabled());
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
        Click(dialog, "btnSegProp");
    });
    PickForProperties(footHandle);
    EXPECT_TRUE(plateShown);
}

TEST_F(PartPropForms, EveryBoundFormIsRegisteredWithTheQtBinding)
{
    for (const char* name : { "CJgPropSheet", "CNodePropSheet", "CLsPropDlg", "CLinkPropDlg", "CCfgNoDlg", "CModifyVertexDlg" })
        EXPECT_TRUE(HasDialogForm(name)) << name;
}

} // namespace
