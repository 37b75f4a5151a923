// The angle's and the node's design dialogs in their real windows, opened from the property windows'
// buttons: the ridge-point design from "设计" of an end, the node position design from "位置设计".
#include "widget_input.h"
#include "app/qt_ui.h"
#include "dialogs/props/jg_prop_sheet.h"
#include "dialogs/props/node_prop_sheet.h"
#include "frame_test_support.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace frametest;

namespace {

// Runs the design dialogs as nested modal windows and checks what they write into the model.
// RunDialogForm opens the property sheet, a handler registered beforehand clicks its design
// button, and that click opens the design window, which a second handler fills in and accepts.
// FormsUI makes this possible by sending each RunDialog to a real window, while the rest of the
// interface stays scripted. The sheet is then cancelled, so a changed value can only come from the
// design window's OK.
class FormsUI : public CScriptedUI {
public:
    FormsUI() : CScriptedUI(false) {}
    int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
};

class DesignForms : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        forms.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // Set after Start, so that this interface is the one in force when the test body runs.
        SetUI(&forms);
    }
    // Clears the global pointer while forms, a member of the fixture, still exists.
    void TearDown() override { SetUI(nullptr); }
    FormsUI forms;
    CTower* tower = nullptr;
};

TEST_F(DesignForms, RidgePointDesignFromTheAnglePropertiesEndButton)
{
    CNode* a = tower->Node.Add(true);
    CNode* b = tower->Node.Add(true);
    b->pos = f3dPoint(0, 0, 2000);
    CJgPart* jg = tower->Jg.Add(true);
    jg->startNode = a;
    jg->endNode = b;
    jg->startPos = a->pos;
    // The ends are copied from the nodes, so b->pos has to be set before this line.
    jg->endPos = b->pos;
    jg->normX = f3dPoint(1, 0, 0);
    jg->normY = f3dPoint(0, 1, 0);
    // Checks inside a handler that never runs cannot fail; this flag proves that the design window
    // really opened.
    bool designShown = false;
    OnNextModal([&](QWidget* sheet) {
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("角钢属性"));
        // Registered before the click on btnEndDesign, because that click returns only after the
        // design window has closed.
        OnModalTitled(QStringLiteral("角钢楞点位置设计"), [&](QWidget* design) {
            designShown = true;
            EXPECT_EQ(design->windowTitle(), QStringLiteral("角钢楞点位置设计"));
            auto* base = Child<QComboBox>(design, "m_iBaseStyle");
            const int i = base->findText(QStringLiteral(" 5.节点向X肢心线平推"));
            EXPECT_GE(i, 0);
            base->setCurrentIndex(i);
            // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the
            // signal is emitted by hand to make the form react.
            emit base->activated(i);
            EXPECT_TRUE(Child<QPushButton>(design, "btnFlatPlane")->isVisibleTo(design));
            EXPECT_FALSE(Child<QComboBox>(design, "m_iBaseToRidge")->isEnabled());
            Child<QPushButton>(design, "IDOK")->click();
        });
        Child<QPushButton>(sheet, "btnEndDesign")->click();
        Child<QPushButton>(sheet, "IDCANCEL")->click();
    });
    CJgPropSheet sheet;
    sheet.InitJg(jg);
    RunDialogForm(sheet, nullptr);
    EXPECT_TRUE(designShown);
    // The design record changes at once: Cancel of the sheet keeps it.
    EXPECT_EQ(jg->EndPosPara().basePosStyle, 5);
}

TEST_F(DesignForms, NodePositionDesignFromTheNodeProperties)
{
    CJgPart* father = tower->Jg.Add(true);
    CNode* node = tower->Node.Add(true);
    node->fatherJgHandle = father->handle;
    // Starts from a style other than the expected 4, so the final check shows a real change.
    node->wingXOffsetStyle = 0;
    bool shown = false;
    OnNextModal([&](QWidget* sheet) {
        OnModalTitled(QStringLiteral("节点位置设计"), [&](QWidget* design) {
            shown = true;
            EXPECT_EQ(design->windowTitle(), QStringLiteral("节点位置设计"));
            auto* offset = Child<QLineEdit>(design, "m_fXOffset");
            EXPECT_FALSE(offset->isEnabled());
            Child<QRadioButton>(design, "rdoXCustom")->click();
            EXPECT_TRUE(offset->isEnabled());
            // The old text is selected and deleted first; otherwise the typed 33 would be added to
            // it.
            offset->selectAll();
            QTest::keyClick(offset, Qt::Key_Delete);
            TypeText(offset, "33");
            Child<QPushButton>(design, "IDOK")->click();
        });
        Child<QPushButton>(sheet, "btnDesignPos")->click();
        Child<QPushButton>(sheet, "IDCANCEL")->click();
    });
    CNodePropSheet sheet;
    sheet.InitNode(node);
    RunDialogForm(sheet, nullptr);
    EXPECT_TRUE(shown);
    // The custom radio button is stored as style 4, and its distance as the typed 33.
    EXPECT_EQ(node->wingXOffsetStyle, 4);
    EXPECT_EQ(node->wingXOffsetDist, 33);
}

} // namespace
