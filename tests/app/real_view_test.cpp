// The model tree and the view commands on the real main view and display server: activating a
// module rebuilds the five standard views, and line and solid display both show the tower
// (frames read back).
#include "view_test_support.h"

#include "app/tree/tower_tree_vekview.h"
#include "app/tree/tower_tree_view.h"
#include "app/viewcmd/view_cmd_vekview.h"

#include <algorithm>
#include <cstring>

using namespace viewtest;

namespace {

class RealViewTest : public G2Fixture {
protected:
    RealViewTest()
    {
        RegisterPlexaWithTestColours();
    }
    ~RealViewTest() override { view.reset(); }

    void BuildAndShow()
    {
        std::vector<CNode*> nodes = { AddNode(0, 0, 0), AddNode(3000, 0, 0), AddNode(3000, 0, 6000),
                                      AddNode(0, 0, 6000) };
        for (int i = 0; i < 4; ++i)
            angles.push_back(AddJg(nodes[i], nodes[(i + 1) % 4]));
        view = std::make_unique<CVekView>(&doc, nullptr);
        view->m_cfgPath = vektest::Home() / "vek.cfg";
        view->resize(200, 200);
        ASSERT_TRUE(view->IsDisplayBound()) << ComponentLoadError();
        view->OnInitialUpdate();
        view->OnSize(200, 200);
        view->Setup()->SetShowAxes(0);
    }
    int ForegroundPixels() const
    {
        const QImage& frame = view->LastFrame();
        int n = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                n += (frame.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }

    std::vector<CJgPart*> angles;
    std::unique_ptr<CVekView> view;
};

TEST_F(RealViewTest, ActivatingAModuleShowsEachStandardViewInLinesAndSolids)
{
    BuildAndShow();
    CVekViewTreeHost host(*view, tower);
    CTowerTreeView tree(tower, host);
    for (int solid = 0; solid < 2; ++solid) {
        if (solid)
            view->OnSolidView();
        for (int32_t type = 0; type <= 4; ++type) {
            SCOPED_TRACE(type + 10 * solid);
            host.ShowStandardView(type);
            ASSERT_TRUE(tree.SelectValue(TREE_MODULE + 1));
            tree.OnTreeCommand(ID_TREE_ACTIVATE); // rebuilds by the view's current type
            EXPECT_EQ(host.GetViewType(), type);
            view->OnDraw();
            ASSERT_FALSE(view->LastFrame().isNull());
            // The frame's members carry the front position letter ("SZQ"): the perspective and
            // front views show them; the back and side view filters leave them out.
            if (type <= 1)
                EXPECT_GT(ForegroundPixels(), 50);
            else
                EXPECT_EQ(ForegroundPixels(), 0);
        }
    }
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().GetString();
    for (CJgPart* jg : angles)
        EXPECT_NE(jg->body, nullptr);
}

} // namespace

namespace {

TEST_F(RealViewTest, FrameTreeFollowsDocumentUpdates)
{
    BuildAndShow();
    CVekTowerTreeView tree(*view, tower);
    doc.AddView(&tree);
    CTowerModule* m = tower.Module.Add(true);
    m->number = 2;
    std::strcpy(m->name, "呼高2");
    doc.UpdateAllViews(nullptr);
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(tree.topLevelItem(0)->child(4)->text(0), QString::fromUtf8("呼高2(2)"));
    doc.RemoveView(&tree);
}

} // namespace

namespace {

TEST_F(RealViewTest, SelectAllAndHideOnTheRealServer)
{
    BuildAndShow();
    CVekViewCmdHost host(*view);
    ViewSelectAll(host);
    std::vector<uint32_t> selected = host.GetSelectedIds();
    EXPECT_FALSE(selected.empty());
    host.SetAllSelected(0);
    host.SetEntitySelected(angles[0]->handle, 1);
    ASSERT_EQ(host.GetSelectedIds(), (std::vector<uint32_t> { angles[0]->handle }));
    ViewHidePart(host, tower);
    EXPECT_EQ(angles[0]->reserved2, 0);
    host.SetAllSelected(1);
    selected = host.GetSelectedIds();
    EXPECT_EQ(std::count(selected.begin(), selected.end(), angles[0]->handle), 0);
}

} // namespace
