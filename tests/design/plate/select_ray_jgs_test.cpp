// The choice of the angles of each face: cancels that close faces, the ten counted picks, refused
// picks, bend datum angles (their pick may be cancelled) and the end-connected angles.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"
#include "model/tower/tower.h"

using namespace designtest;

namespace {

class SelectRayJgsTest : public DesignTest {
protected:
    SelectRayJgsTest()
    {
        t = MakeVerticalWithRays();
        plate = tower.Plank.Add(true);
        plate->datumNodeHandle = t.mid->handle;
        designer.plank = plate;
    }
    bool Shown(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
    VerticalWithRays t;
    CPlankPart* plate = nullptr;
    CPlankDesigner designer { ctx };
};

TEST_F(SelectRayJgsTest, OneFaceEndsAtTheFirstConfirmedCancel)
{
    view.Pick(t.ray1->handle).Cancel().Pick(t.ray2->handle).Cancel();
    // No keeps face 1 open, however often.
    ui.AnswerMessage(IDNO, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    designer.SelectRayJgs();
    EXPECT_EQ(designer.faceJgList[0], (std::vector<CJgPart*> { t.ray1, t.ray2 }));
    EXPECT_TRUE(Shown("各面射线角钢输入完毕!"));
    EXPECT_EQ(designer.datumJg, t.vertical);
    EXPECT_EQ(plate->datumJgHandle, t.vertical->handle);
    EXPECT_EQ(plate->Bends().huoQuDatum[0].jg, nullptr); // no bend datum asked
    // The question of face 1: Yes is the default button.
    const std::vector<UIEvent> boxes = ui.EventsOf(UIEvent::message);
    EXPECT_EQ(boxes.front().flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes.back().flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_TRUE(view.IsSelected(t.mid->handle));
}

TEST_F(SelectRayJgsTest, TenCountedPicksEndWithoutTheClosingMessage)
{
    CJgPart* away = Jg(Node(5000, 0, 0), Node(5000, 0, 3000), 63, 6, f3dPoint(0, -1, 0));
    // Refused picks count too: a node (no angle), an angle away from the node.
    view.Pick(t.mid->handle).Pick(away->handle);
    for (int i = 0; i < 8; ++i)
        view.Pick((i % 2 ? t.ray1 : t.ray2)->handle);
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    designer.SelectRayJgs();
    EXPECT_TRUE(view.picks.empty());
    EXPECT_EQ(designer.faceJgList[0].size(), 8u); // the lists take an angle again
    EXPECT_TRUE(Shown("没有选择有效的基准角钢!请重新选择基准角钢!"));
    EXPECT_TRUE(Shown("所选角钢没有穿过基准节点,选择了无效角钢!请重新选择基准角钢!"));
    EXPECT_FALSE(Shown("各面射线角钢输入完毕!"));
}

TEST_F(SelectRayJgsTest, AnglesEndingStartingOrFatherPassWithoutTheSegmentTest)
{
    CJgPart* ending = Jg(t.rayTop, t.mid, 63, 6, f3dPoint(0, -1, 0));
    // An angle whose line misses the node by a millimetre is refused; the father passes even
    // when its nodes do not bracket the node.
    CJgPart* near = Jg(Node(1, 0, 0), Node(1, 0, 3000), 63, 6, f3dPoint(0, -1, 0));
    t.mid->fatherJgHandle = near->handle;
    CJgPart* miss = Jg(Node(-1, 0, 0), Node(-1, 0, 3000), 63, 6, f3dPoint(0, -1, 0));
    view.Pick(ending->handle).Pick(t.ray1->handle).Pick(near->handle).Pick(miss->handle).Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    designer.SelectRayJgs();
    EXPECT_EQ(designer.faceJgList[0], (std::vector<CJgPart*> { ending, t.ray1, near }));
    EXPECT_EQ(designer.datumJg, near);
}

TEST_F(SelectRayJgsTest, EmptyFacesAreRefusedWithTheirTexts)
{
    view.Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面");
    try {
        designer.SelectRayJgs();
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("第一面至少应有一根角钢才有必要进行节点板设计"));
    }
    EXPECT_FALSE(view.IsSelected(t.mid->handle));

    CPlankDesigner two(ctx);
    plate->faceCount = 2;
    two.plank = plate;
    view.Pick(t.ray1->handle).Cancel().Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面");
    try {
        two.SelectRayJgs();
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("第二面至少应有一根角钢才有必要进行多面板设计"));
    }
}

TEST_F(SelectRayJgsTest, ThreeFacesAskOneBendDatumPerFilledBentFace)
{
    plate->faceCount = 3;
    view.Pick(t.vertical->handle).Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面");
    view.Pick(t.ray1->handle).Cancel(); // face 2
    view.Cancel(); // face 3 stays empty
    view.Pick(t.vertical->handle); // bend datum of face 2
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    designer.SelectRayJgs();
    EXPECT_TRUE(Shown("请输入第二面的射线角钢!"));
    EXPECT_TRUE(Shown("请输入第三面的射线角钢!"));
    EXPECT_EQ(plate->Bends().huoQuDatum[0].jg, t.vertical);
    EXPECT_EQ(plate->Bends().huoQuDatum[1].jg, nullptr);
    // The bend datum pick lets an already highlighted angle be picked.
    EXPECT_EQ(view.calls[view.calls.size() - 2], "PickLine1");
    EXPECT_EQ(view.calls.back(), "Select" + std::to_string(t.vertical->handle) + ":1");
}

TEST_F(SelectRayJgsTest, CancelledBendDatumPickCancelsTheDesign)
{
    plate->faceCount = 2;
    view.Pick(t.vertical->handle).Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面");
    view.Pick(t.ray1->handle).Cancel();
    view.Cancel(); // the bend datum angle
    try {
        designer.SelectRayJgs();
        ADD_FAILURE() << "no cancel";
    } catch (const char* text) {
        EXPECT_STREQ(text, "设计中途取消!");
    }
    const std::vector<UIEvent> prompts = ui.EventsOf(UIEvent::prompt);
    EXPECT_EQ(prompts.back().text, CString("请选择该节点板第一根火曲线基准角钢(应在第一面上)!"));
}

TEST_F(SelectRayJgsTest, EndConnectedAnglesComeFromTheFirstFace)
{
    plate->faceCount = 2;
    view.Pick(t.vertical->handle).Pick(t.ray1->handle).Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面");
    view.Pick(t.ray2->handle).Cancel();
    view.Pick(t.vertical->handle); // bend datum
    ui.AnswerMessage(IDYES, "你需要端连接射线角钢吗?");
    // A face-2 angle is refused and does not use up an attempt; a cancel does.
    view.Pick(t.ray2->handle).Pick(t.ray1->handle).Cancel();
    designer.SelectRayJgs();
    EXPECT_EQ(designer.endLinkJgList, (std::vector<CJgPart*> { t.ray1 }));
    EXPECT_TRUE(Shown("你只能前面已输入交第一面中选择端连接角钢！"));
    EXPECT_TRUE(view.picks.empty());
}

} // namespace
