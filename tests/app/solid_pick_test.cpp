// Plates picked in the solid display: the ray against a body, and a plate clicked in the solid view
// of the started program, selected for the property and part-editor commands and handed to the
// waiting property pick.
#include "app/solid_pick.h"
#include "app/viewcmd/view_cmd_vekview.h"
#include "geometry/containers/body.h"
#include "model/parts/plate/plankpart.h"
#include "view_clicks.h"

#include <QColor>
#include <QImage>

#include <initializer_list>

using namespace frametest;

namespace {

void AddFace(fBody& body, std::initializer_list<int> indices)
{
    f3dPolyFace* face = body.faces.append();
    std::vector<int> idx(indices);
    body.NewEdgeLine(face, idx[1], idx[0]);
    for (size_t i = 2; i < idx.size(); ++i)
        body.NewEdgeLine(face, idx[i]);
    body.NewEdgeLine(face, idx[0]);
}

// A plate 200 x 100 x 10 lying in x-y, its lower face at z = 0.
void MakePlate(fBody& body)
{
    for (int i = 0; i < 8; ++i) {
        const double x = (i == 1 || i == 2 || i == 5 || i == 6) ? 200 : 0;
        const double y = (i == 2 || i == 3 || i == 6 || i == 7) ? 100 : 0;
        body.vertices.append(f3dPoint(x, y, i >= 4 ? 10 : 0));
    }
    AddFace(body, { 0, 3, 2, 1 });
    AddFace(body, { 4, 5, 6, 7 });
    AddFace(body, { 0, 1, 5, 4 });
    AddFace(body, { 2, 3, 7, 6 });
    AddFace(body, { 0, 4, 7, 3 });
    AddFace(body, { 1, 2, 6, 5 });
}

TEST(SolidPick, TheRayMeetsTheNearestFaceInsideItsOutline)
{
    fBody body;
    MakePlate(body);
    struct Case {
        f3dPoint a, b;
        double t; // -1: missed
    };
    const Case cases[] = {
        { f3dPoint(50, 50, 110), f3dPoint(50, 50, -90), 0.5 }, // from above: the upper face at z = 10
        { f3dPoint(50, 50, -100), f3dPoint(50, 50, 100), 0.5 }, // from below: the lower face
        { f3dPoint(250, 50, 110), f3dPoint(250, 50, -90), -1 }, // beside the plate
        { f3dPoint(150, 90, 20), f3dPoint(150, 90, 15), -1 }, // stops short of it
        { f3dPoint(-100, 50, 5), f3dPoint(300, 50, 5), 0.25 }, // along its thickness: the end face x = 0
        { f3dPoint(-100, 150, 5), f3dPoint(300, 150, 5), -1 }, // past its edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const double t = RayHitsBody(body, c.a, c.b);
        if (c.t < 0)
            EXPECT_LT(t, 0);
        else
            EXPECT_NEAR(t, c.t, 1e-9);
    }
}

class SolidPickFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        Frame()->resize(1000, 700);
        Frame()->show();
        QCoreApplication::processEvents();
        CNode* s = AddNode(0, 0, 0, "LZ1");
        CNode* e = AddNode(0, 0, 3000, "LZ1");
        jg = AddJg(s, e, f3dPoint(0, -1, 0), "LZ1", 100, 10);
        // A plate of 600 x 400 in the front face, beside the angle, its normal towards the viewer.
        plate = tower->Plank.Add(true);
        plate->ucs.origin = f3dPoint(500, 0, 1000);
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 0, 1);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        plate->thick = 10;
        for (const f3dPoint& p : { f3dPoint(0, 0, 0), f3dPoint(600, 0, 0), f3dPoint(600, 400, 0), f3dPoint(0, 400, 0) })
            plate->vertexList.append(p);
        // The plate is the start node's plate, drawn with the node.
        s->linkRec.plankHandle[0] = plate->handle;
        s->linkRec.cfgWord = ~0u;
        ShowFront();
        ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体模式
        view->OnDraw();
        QCoreApplication::processEvents();
        Click(QPoint(5, 5)); // the server takes the view's projection at a first click
        QCoreApplication::processEvents();
    }
    // Whether the last frame shows the model point in the selection's green.
    bool GreenAt(f3dPoint world)
    {
        view->OnDraw();
        QCoreApplication::processEvents();
        const QImage& frame = view->LastFrame();
        const QPoint p = ScreenOf(world);
        if (frame.isNull() || !frame.rect().contains(p))
            return false;
        const QColor c = frame.pixelColor(p);
        return c.green() > 60 && c.red() < c.green() / 3 && c.blue() < c.green() / 3;
    }
    std::vector<uint32_t> Selection()
    {
        CVekViewCmdHost host(*view);
        return host.GetSelectedIds();
    }

    CJgPart* jg = nullptr;
    CPlankPart* plate = nullptr;
};

TEST_F(SolidPickFrame, APlateClickedInTheSolidViewIsSelected)
{
    ASSERT_TRUE(view->m_bSolidDisplay);
    ASSERT_FALSE(SolidPlatesShown().empty());
    const f3dPoint onPlate(800, 0, 1200);
    EXPECT_FALSE(GreenAt(onPlate));
    Click(onPlate);
    QCoreApplication::processEvents();
    EXPECT_EQ(Selection(), std::vector<uint32_t> { plate->handle });
    // The picked plate is drawn highlighted, as a picked line is in the wire view (it was drawn as
    // before and nothing showed the pick).
    EXPECT_TRUE(GreenAt(onPlate));
    // The context menu offers the part commands for it.
    bool properties = false;
    for (const CVekView::ContextMenuItem& item : view->BuildContextMenu())
        properties = properties || (item.id == 32816 && item.enabled);
    EXPECT_TRUE(properties);
    // Empty ground picks nothing more; Esc ends the selection.
    Click(f3dPoint(2500, 0, 2500));
    EXPECT_EQ(Selection(), std::vector<uint32_t> { plate->handle });
    view->OnKeyDown(27);
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(GreenAt(onPlate));
}

TEST_F(SolidPickFrame, ThePropertyPickTakesAPlateInTheSolidView)
{
    FromMenu(32938); // 编辑 > 构件属性
    ui.AnswerDialog("CLinkPropDlg", IDCANCEL);
    Click(f3dPoint(800, 0, 1200));
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

} // namespace
