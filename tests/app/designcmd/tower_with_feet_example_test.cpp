// The example models made as a tower engineer makes them. The second example model,
// examples/tower-with-feet.vek, made as a tower engineer makes it, with
// the program's own commands through the main frame: File New makes a tower body of two panels,
// members are linked on its faces, node plates are designed on both faces of every leg at the
// body's middle nodes (each horizontal connected by its end to the leg, its second bolt with a
// washer, at the front left two bolts over a pad plate; the two horizontals that meet in a leg's
// corner cut by its middle plane), a joint on each leg below them, the four feet; the model is saved, opened
// again, and every part comes back and shows in the solid display. The four legs are made alike
// and are numbered alike.
#include "app/cmdlock_dispatch.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "app/mainfrm_menu_table.h"
#include "app/display_rebuild.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "commands/link_members.h"
#include "design/foot/foot_plank_cmd.h"
#include "design/joint/joint_cmd.h"
#include "design/joint/joint_designer.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "dialogs/tower/tower_tables.h"
#include "frame_test_support.h"
#include "pick_inputs.h"
#include "tower_design_steps.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/document/vekdoc.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/base/bitword.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "platform/file_dialog.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace frametest;

namespace {

class TowerWithFeetExample : public StartupFixture {
protected:
    TowerWithFeetExample() { designsParts = true; }
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        ShowFrameWithFreshDesignDialogs(*Frame());
        FootPlankStepDlg() = CFootPlankDlg();
        HoofPlankStepDlg() = CFootPlankDlg();
        ui.ClearEvents();
    }
    // The two angle-end dialogs of each of so many angles, as offered.
    void AnswerAngleEnds(int angles)
    {
        for (int i = 0; i < angles; ++i) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
    }
    // The dialogs of a two-face plate at a bend, as a detailer answers them: the plate type with
    // two faces, the datum angle's end laid one-sided with its first bolt off the datum, so many
    // other angle ends as offered, and no copies.
    void AnswerTwoFacePlateAtABend(int angleEnds)
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 1; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
            d.m_bSymmetric = 0;
            d.m_bFirstLsOnBase = 0;
        });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        AnswerAngleEnds(angleEnds);
        ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
            d.m_bMirSide = d.m_bMirX = d.m_bMirY = d.m_bMirZ = 0; // no copies
        });
    }
    CTower* Tower() const { return CTower::GetCurTower(); }
    CNode* NodeAt(double x, double y, double z) { return NodeNear(*Tower(), x, y, z); }
    // The leg piece (layer ?Z?) whose given end is the node; the last the tower lists.
    CJgPart* LegPieceWithEndAt(const CNode* node, CNode* CJgPart::*end) const
    {
        CJgPart* found = nullptr;
        for (CJgPart& jg : Tower()->Jg)
            if (jg.*end == node && jg.layer[1] == 'Z')
                found = &jg;
        return found;
    }
    // The leg piece ending at the node (the one above it) and the one starting there (below it).
    CJgPart* LegPieceEndingAt(const CNode* node) const { return LegPieceWithEndAt(node, &CJgPart::endNode); }
    CJgPart* LegPieceStartingAt(const CNode* node) const { return LegPieceWithEndAt(node, &CJgPart::startNode); }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    // The clicks the modal picks of the display server wait for, in order: an angle is clicked at
    // two fifths of its length on the screen, 0 is a right click. Each is given when a pick waits
    // for it; the dialogs and questions of the design are answered by the script.
    void ClickWhilePicking(std::vector<uint32_t> targets)
    {
        std::vector<std::function<void()>> clicks;
        for (uint32_t h : targets)
            clicks.push_back([this, h] { ClickAngle(h); });
        picks.Give(std::move(clicks));
    }
    void ClickAngle(uint32_t h, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (h == 0) {
            view->OnContextMenu(10, 10);
            return;
        }
        CJgPart* jg = Tower()->Jg.FromHandle(h);
        ASSERT_NE(jg, nullptr);
        ClickAngleOnScreen(view, *jg, modifiers);
    }

    static std::filesystem::path ExamplePath()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek";
    }
    // Every part of the tower by handle, with its part type.
    static std::map<uint32_t, int> PartsOf(CTower& tower)
    {
        std::map<uint32_t, int> parts;
        auto add = [&](auto& list) {
            for (auto& part : list)
                parts[part.handle] = part.partType;
        };
        add(tower.Node);
        add(tower.Jg);
        add(tower.HuoQuJg);
        add(tower.Plank);
        add(tower.Ls);
        add(tower.Joint);
        add(tower.Foot);
        return parts;
    }
    // 另存为 into the test's home under the example's name; with VEK_WRITE_EXAMPLE set the saved
    // file also replaces the shipped example.
    void SaveAsTheExample(const std::filesystem::path& saved, const std::filesystem::path& example)
    {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
            [saved](CFileDialogRecord& r) { r.m_sFileName = saved.string(); });
        ASSERT_TRUE(Frame()->OnCommand(57604));
        ASSERT_TRUE(std::filesystem::exists(saved));
        if (const char* out = std::getenv("VEK_WRITE_EXAMPLE"); out && *out)
            std::filesystem::copy_file(saved, example, std::filesystem::copy_options::overwrite_existing);
    }
    // File Open, then the perspective view in solid display: every plate and bolt of the tower is
    // drawn as a solid, the feet's plates and bolts among them.
    void OpenAndShowSolids(const std::filesystem::path& path)
    {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
            [path](CFileDialogRecord& r) { r.m_sFileName = path.string(); });
        ASSERT_TRUE(Frame()->OnCommand(57601));
        view = Frame()->GetVekView();
        ASSERT_NE(Tower(), nullptr);
        ASSERT_EQ(app->GetVekDoc()->GetPathName(), path);
        EXPECT_FALSE(app->GetVekDoc()->IsModified());
        // The plates the solid display draws are counted on their way to the server.
        static std::set<uint32_t>* drawn = nullptr;
        static void (*maker)(CPlankPart*) = nullptr;
        std::set<uint32_t> plates;
        drawn = &plates;
        maker = g_pfnCreatePlankSolid;
        g_pfnCreatePlankSolid = [](CPlankPart* plate) {
            drawn->insert(plate->handle);
            maker(plate);
        };
        ASSERT_TRUE(Frame()->OnCommand(32954));
        ASSERT_TRUE(Frame()->OnCommand(32800));
        ASSERT_TRUE(Frame()->OnCommand(32771));
        view->repaint();
        QCoreApplication::processEvents();
        g_pfnCreatePlankSolid = maker;
        for (CPlankPart& plate : Tower()->Plank) {
            EXPECT_EQ(plates.count(plate.handle), 1u) << std::hex << plate.handle;
            EXPECT_NE(plate.body, nullptr) << std::hex << plate.handle;
        }
        for (CLsPart& bolt : Tower()->Ls)
            EXPECT_NE(bolt.Solid().shape, nullptr) << std::hex << bolt.handle;
        for (CFootPlank& foot : Tower()->Foot)
            EXPECT_GE(foot.plankList.GetNodeNum(), 4);
    }

    // File New with the body wizard: its levels from the top down, each as (z, width across x, width
    // across y).
    void NewBodyByWizard(std::vector<std::array<double, 3>> levels)
    {
        ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
            [](CTowerBodyInputDlg& d) { d.m_iInputMethod = CTowerBodyInputDlg::kManualWizard; });
        ui.AnswerDialogAs<CTowerBodyMainJgDlg>(CTowerBodyMainJgDlg::kDialogName, IDOK,
            [levels](CTowerBodyMainJgDlg& d) { FillBodyRows(d, levels); });
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    }

    // A tower face to design node plates on: the view that shows only its members (command), its
    // layer letter, and its nodes.
    struct FaceNodes {
        uint32_t view;
        char face;
        std::vector<CNode*> nodes;
    };
    // The node plate command in each face's view, a plate at each of its nodes by designAt (which
    // answers that plate's questions and clicks), then Esc.
    void DesignNodePlatesOnFaces(const std::vector<FaceNodes>& faces, const std::function<void(CNode*, char)>& designAt)
    {
        for (const FaceNodes& f : faces) {
            ASSERT_TRUE(Frame()->OnCommand(f.view));
            ASSERT_TRUE(Frame()->OnCommand(32771));
            ASSERT_TRUE(Frame()->OnCommand(40073));
            for (CNode* node : f.nodes)
                ASSERT_NO_FATAL_FAILURE(designAt(node, f.face)) << f.face << std::hex << node->handle;
            view->OnKeyDown(27);
            picks.Stop();
        }
    }

    CVekView* view = nullptr;
    PickInputs picks;
};

TEST_F(TowerWithFeetExample, MadeSavedAndOpenedAgain)
{
    // File New: the body by the wizard, four levels from the top down; the legs are spliced at the
    // third.
    ASSERT_NO_FATAL_FAILURE(NewBodyByWizard({ { 0, 2000, 2000 }, { 4000, 3000, 3000 }, { 6000, 3500, 3500 }, { 8000, 4000, 4000 } }));
    // The front face is the one the front view looks at, y > 0.
    CNode* midL = NodeAt(-1500, 1500, 4000);
    CNode* midR = NodeAt(1500, 1500, 4000);
    CNode* footL = NodeAt(-2000, 2000, 8000);
    CNode* footR = NodeAt(2000, 2000, 8000);
    ASSERT_TRUE(midL && midR && footL && footR);

    // Members linked in the front view, mirrored onto the back and the sides.
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(Frame()->OnCommand(32771));
    auto link = [&](CNode* a, CNode* b, int type, const char* size, const char* bolt) {
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [=](CLinkJgDlg& d) {
            d.m_iPosition = 1;
            d.m_iJgType = type;
            d.m_sJgGuiGe = size;
            d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = bolt;
            d.m_iSymmetry = 2;
            d.m_bMirSide = 1;
        });
        // A horizontal member is placed by the user: its legs as offered.
        if (type == 3)
            ui.AnswerDialog("CJgPlaceDlg", IDOK);
        Pick(a);
        Pick(b);
    };
    ASSERT_TRUE(Frame()->OnCommand(32775));
    link(midL, midR, 3, "63X5", "16");
    link(midL, footR, 1, "63X5", "16");
    view->OnKeyDown(27);
    EXPECT_EQ(Tower()->Jg.GetNodeNum(), 12 + 4 + 4);

    // Node plates at the front face's middle nodes: the leg through the node (the plate's datum
    // angle) and the rays of the face picked on the screen, as the prompt asks for every angle of
    // the face through the node. The datum leg is the one the horizontal's end lies on, in the face.
    CJgPart* horizontal = nullptr;
    CJgPart* diagonal = nullptr;
    for (CJgPart& jg : Tower()->Jg) {
        if (jg.startNode == midL && jg.endNode == midR)
            horizontal = &jg;
        if (jg.startNode == midL && jg.endNode == footR)
            diagonal = &jg;
    }
    ASSERT_TRUE(horizontal && diagonal);
    CJgPart* legL = Tower()->Jg.FromHandle(midL->fatherJgHandle);
    CJgPart* legR = Tower()->Jg.FromHandle(midR->fatherJgHandle);
    ASSERT_TRUE(legL && legR);
    CJgPart* upL = LegPieceEndingAt(midL);
    CJgPart* upR = LegPieceEndingAt(midR);
    ASSERT_TRUE(upL && upR);
    ASSERT_TRUE(Frame()->OnCommand(40073));
    // The rays are the leg's upper piece and the face's members. The plate's edge keeps off the
    // leg's ridge along the upper piece as along the lower one (the gauge less the leg's
    // thickness), so that it clears the plate on the leg's other leg at the corner.
    // Each face's horizontal is connected by its end to the leg (picked once more after the rays,
    // then a right click). padAfter: the place of the horizontal among the rays, in the order the
    // design takes them, when it is bolted to the plate by two bolts more over a pad plate rather
    // than by one over a washer; -1 for the washer.
    auto answerPlate = [this](int rays, int xLeg, const CJgPart* upperLeg, int padAfter) {
        ui.AnswerDialog("CNodePlateTypeDlg", IDOK);
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDYES, "你需要端连接射线角钢吗?");
        ui.AnswerMessage(xLeg, "以基准角钢X肢(YES),还是以Y肢(NO)为当前连接基准肢?");
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        // The datum angle's end; its bolt size is kept for the horizontal's end below.
        auto datumBolt = std::make_shared<int>(0);
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK,
            [datumBolt](CJgEndParaDlg& d) { *datumBolt = std::atoi(d.m_sLsDiameter.GetString()); });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        const int thick = static_cast<int>(upperLeg->GetThick());
        CString legSize;
        legSize.Format("L%.0fX%.0f", upperLeg->GetWidth(), upperLeg->GetThick());
        for (int i = 0; i < rays; ++i) { // the rays' ends, in the order the design takes them
            // A horizontal connected by its end lies on the leg there, bolted through the leg and
            // the plate by the datum bolt, at that bolt's own end distance, and by one bolt more
            // through the plate alone, which stands off it by the leg's thickness: a washer. Two
            // bolts more take a pad plate as thick as the leg, its number left to the numbering.
            const bool pad = i == padAfter;
            ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [datumBolt, pad](CJgEndParaDlg& d) {
                if (!d.m_bOuterGapA)
                    return;
                d.m_nLsCount = pad ? 3 : 2;
                LsSpace space {};
                if (GetLsSpace(space, *datumBolt))
                    d.m_nEndSpace = std::max(d.m_nEndSpace, space.endSpace);
            });
            ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [thick, legSize](CJgOddLsDlg& d) {
                if (d.m_sJgGuiGe == legSize)
                    d.m_nBerSideWidth = d.m_nG - thick;
            });
            if (pad)
                ui.AnswerInput(CString(""), "需要垫板，请输入垫板编号:");
        }
        ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
            d.m_bMirSide = d.m_bMirX = d.m_bMirY = d.m_bMirZ = 0; // no copies
        });
    };
    answerPlate(3, IDNO, upL, 1); // the diagonal, the horizontal, the leg's upper piece
    ClickWhilePicking({ legL->handle, upL->handle, horizontal->handle, diagonal->handle, 0, horizontal->handle, 0 });
    Pick(midL);
    answerPlate(2, IDYES, upR, -1);
    ClickWhilePicking({ legR->handle, upR->handle, horizontal->handle, 0, horizontal->handle, 0 });
    Pick(midR);
    view->OnKeyDown(27);
    picks.Stop();
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 3); // the pad plate among them

    // The other faces' node plates, each face in its own view, where only its members show: at
    // a middle node the face's horizontal and diagonal meet the leg, and a plate bolts them and
    // both pieces of the leg. The datum leg is the leg's leg that lies in the face. Every leg has
    // a plate on each of its two faces, so that the four legs are cut and drilled alike.
    auto facePlate = [&](CNode* node, char face) {
        CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
        CJgPart* upper = nullptr;
        std::vector<uint32_t> rays;
        for (CJgPart& jg : Tower()->Jg) {
            if (jg.endNode == node && jg.layer[1] == 'Z')
                upper = &jg;
            else if (jg.layer[2] == face && (jg.startNode == node || jg.endNode == node))
                rays.push_back(jg.handle);
        }
        ASSERT_TRUE(lower && upper && !rays.empty());
        const f3dPoint normal = face == 'Q' || face == 'H' ? f3dPoint(0, 1, 0) : f3dPoint(1, 0, 0);
        const bool yLeg = std::fabs(lower->GetWingNormY() * normal) > std::fabs(lower->GetWingNormX() * normal);
        answerPlate(1 + static_cast<int>(rays.size()), yLeg ? IDNO : IDYES, upper, -1);
        std::vector<uint32_t> clicks { lower->handle, upper->handle };
        clicks.insert(clicks.end(), rays.begin(), rays.end());
        clicks.push_back(0);
        for (uint32_t h : rays) {
            const CJgPart* ray = Tower()->Jg.FromHandle(h);
            if (std::fabs(ray->startNode->pos.z - ray->endNode->pos.z) < 1)
                clicks.push_back(h);
        }
        clicks.push_back(0);
        ClickWhilePicking(clicks);
        Pick(node);
    };
    CNode* backL = NodeAt(-1500, -1500, 4000);
    CNode* backR = NodeAt(1500, -1500, 4000);
    ASSERT_TRUE(backL && backR);
    DesignNodePlatesOnFaces({
        { 32785, 'Y', { midR, backR } },
        { 32786, 'Z', { midL, backL } },
        { 32784, 'H', { backL, backR } },
    }, facePlate);
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(Frame()->OnCommand(32771));
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 9);

    // Connected by their ends, the horizontals reach into the legs' corners, where the inner legs
    // of two faces' horizontals would meet: each is clicked in the view of its face and cut at both
    // ends by the corner's upright middle plane with 设计 > 指定切割面切角切肢.
    std::vector<CJgPart*> horizontals;
    for (CJgPart& jg : Tower()->Jg)
        if (jg.startNode && jg.endNode && jg.layer[1] == 'H')
            horizontals.push_back(&jg);
    ASSERT_EQ(horizontals.size(), 4u);
    for (CJgPart* jg : horizontals) {
        const char face = jg->layer[2];
        ASSERT_TRUE(Frame()->OnCommand(face == 'Q' ? 32782 : face == 'H' ? 32784 : face == 'Y' ? 32785 : 32786));
        ASSERT_TRUE(Frame()->OnCommand(32771));
        for (const CNode* corner : { jg->startNode, jg->endNode }) {
            view->OnKeyDown(27); // nothing selected
            ClickAngle(jg->handle);
            const double x = corner->pos.x, y = corner->pos.y;
            ui.AnswerDialogAs<CCutPlaneDlg>(CCutPlaneDlg::kDialogName, IDOK, [x, y](CCutPlaneDlg& d) {
                d.m_fBaseX = x;
                d.m_fBaseY = y;
                d.m_fBaseZ = 4000;
                d.m_fNormX = y > 0 ? 1 : -1;
                d.m_fNormY = x > 0 ? -1 : 1;
                d.m_fNormZ = 0;
            });
            ui.AnswerDialog("CInputDlg", IDOK);
            ASSERT_TRUE(Frame()->OnCommand(33025));
            EXPECT_EQ(ui.LastMessage(), CString("1根角钢被切角或切肢！")) << x << "," << y;
        }
        view->OnKeyDown(27);
        for (int end : { 0, 1 }) // the inner leg's corner cut away, as long as it is wide
            EXPECT_GT(std::max(jg->cutAngle[4 * end], jg->cutAngle[4 * end + 2]), 40) << std::hex << jg->handle << " " << end;
    }
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(Frame()->OnCommand(32771));

    // A joint on a back leg at its third level, where its two lower angles meet, designed with
    // its mirror copies on the other three legs.
    CNode* jointNode = NodeAt(1750, -1750, 6000);
    ASSERT_NE(jointNode, nullptr);
    CJgPart* upper = LegPieceEndingAt(jointNode);
    CJgPart* lower = LegPieceStartingAt(jointNode);
    ASSERT_TRUE(upper && lower);
    ASSERT_TRUE(Frame()->OnCommand(32914));
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) { d.m_iMirMsg = 4; });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
    Pick(jointNode);
    Pick(upper);
    Pick(lower);
    view->OnKeyDown(27);

    EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));

    // The four feet, each on its node and the leg's lower angle, with four anchor bolts; the
    // diagonals that end at a foot are bolted to its shoe plates.
    ASSERT_TRUE(Frame()->OnCommand(32857));
    const struct {
        double x, y;
        int rays;
    } feet[] = { { -2000, -2000, 1 }, { -2000, 2000, 0 }, { 2000, -2000, 2 }, { 2000, 2000, 1 } };
    for (const auto& f : feet) {
        CNode* node = NodeAt(f.x, f.y, 8000);
        ASSERT_NE(node, nullptr);
        CJgPart* leg = LegPieceEndingAt(node);
        ASSERT_NE(leg, nullptr);
        ui.AnswerDialog("CFootPlankParaDlg", IDOK);
        ui.AnswerDialogAs<CFootPlankDlg>("CFootPlankDlg", IDOK, [](CFootPlankDlg& d) {
            if (!d.m_listAnchorLs.empty())
                return;
            for (double ax : { -200.0, 200.0 })
                for (double ay : { -200.0, 200.0 })
                    d.m_listAnchorLs.push_back(ANCHOR_LS_STRU { 42, 55, f3dPoint(ax, ay, 0) });
        });
        AnswerAngleEnds(f.rays);
        Pick(node);
        Pick(leg);
        EXPECT_GT(node->GetCurModuleRec()->footHandle, 0x20u);
    }
    view->OnKeyDown(27);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(Tower()->Joint.GetNodeNum(), 4);
    EXPECT_EQ(Tower()->Foot.GetNodeNum(), 4);
    EXPECT_EQ(midL->linkRec.plankHandle[0] > 0x20, true);
    EXPECT_EQ(midR->linkRec.plankHandle[0] > 0x20, true);
    for (double x : { -1750.0, 1750.0 })
        for (double y : { -1750.0, 1750.0 }) {
            CNode* node = NodeAt(x, y, 6000);
            ASSERT_NE(node, nullptr);
            EXPECT_GT(node->linkRec.jointHandle, 0x20u) << x << "," << y;
            EXPECT_EQ(node->linkRec.plankHandle[0] > 0x20, false) << x << "," << y;
        }
    for (CNode* node : { midL, midR, backL, backR }) {
        int plates = 0, pads = 0;
        for (CPlankPart& plate : Tower()->Plank)
            if (plate.datumNodeHandle == node->handle)
                ++(plate.plankStyle == PLANK_STYLE_PAD ? pads : plates);
        EXPECT_EQ(plates, 2) << node->pos.x << "," << node->pos.y;
        EXPECT_EQ(pads, node == midL ? 1 : 0) << node->pos.x << "," << node->pos.y;
    }
    // The horizontals' bolts through the plate alone: a washer each, two over the pad plate.
    int washers = 0, padBolts = 0;
    for (CLsPart& bolt : Tower()->Ls) {
        washers += bolt.gasket.gasketType == 0 && bolt.gasket.count == 1 && bolt.gasket.thick == 10;
        padBolts += bolt.gasket.gasketType == 1;
    }
    EXPECT_EQ(washers, 7);
    EXPECT_EQ(padBolts, 2);
    // The diagonals ending at the feet are bolted to the shoe plates.
    EXPECT_GT(diagonal->endLink.lsCount, 0);
    int diagonalEndBolts = 0;
    for (CLsRef* ref = diagonal->lsRefList->GetFirst(); ref; ref = diagonal->lsRefList->GetNext())
        if (ref->GetLsPtr() && ref->GetLsPtr()->PosDesign().datumJg1Handle == diagonal->handle
            && ref->GetLsPtr()->rayNoWord == NumToBit(8))
            ++diagonalEndBolts;
    EXPECT_EQ(diagonalEndBolts, 2);

    // Segments by height, as a detailer divides the tower: the upper body down to the middle
    // nodes is segment 1, the legs below them segment 2; a member by its middle, a node, a plate
    // and an angle without nodes (the joint's) by where they stand (the feet's plates take their
    // leg's). Then the parts are numbered from the drawing menu.
    auto segmentAt = [](double z) { return z < 4020 ? 1 : 2; };
    for (CNode& node : Tower()->Node)
        node.linkRec.segNo = segmentAt(node.pos.z);
    for (CJgPart& jg : Tower()->Jg)
        jg.segNo = segmentAt((jg.startPos.z + jg.endPos.z) / 2);
    for (CPlankPart& plate : Tower()->Plank)
        plate.segNo = segmentAt(plate.ucs.origin.z);
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
    ASSERT_TRUE(Frame()->OnCommand(40010));
    for (CJgPart& jg : Tower()->Jg)
        EXPECT_NE(jg.partNo[0], 0) << std::hex << jg.handle;
    for (CPlankPart& plate : Tower()->Plank) {
        if (plate.vertexList.GetNodeNum() >= 3) {
            EXPECT_NE(plate.partNo[0], 0) << std::hex << plate.handle;
        }
    }
    // The four legs are alike: each piece of a leg has the number of the same piece of the
    // other three.
    std::map<std::pair<long, long>, std::set<std::string>> legNumbers;
    for (CJgPart& jg : Tower()->Jg)
        if (jg.layer[1] == 'Z' && jg.startNode && jg.endNode && !(jg.classFlags & JG_CLASS_WRAP))
            legNumbers[{ std::lround(jg.startNode->pos.z), std::lround(jg.endNode->pos.z) }].insert(jg.partNo);
    EXPECT_EQ(legNumbers.size(), 3u);
    for (const auto& [level, numbers] : legNumbers)
        EXPECT_EQ(numbers.size(), 1u) << "the leg pieces from " << level.first << " to " << level.second << ": "
                                      << testing::PrintToString(numbers);

    const std::map<uint32_t, int> made = PartsOf(*Tower());
    ExpectFitsADetailer("as made");

    // Saved, and opened again.
    const std::filesystem::path saved = vektest::Home() / "tower-with-feet.vek";
    SaveAsTheExample(saved, ExamplePath());
    if (HasFatalFailure())
        return;
    OpenAndShowSolids(saved);
    EXPECT_EQ(PartsOf(*Tower()), made);

    // The example in the repository is this tower.
    ASSERT_TRUE(std::filesystem::exists(ExamplePath()));
    OpenAndShowSolids(ExamplePath());
    EXPECT_EQ(PartsOf(*Tower()), made);
    ExpectFitsADetailer("the example");
}



// The third example model, examples/tower-with-bent-legs.vek: a body whose legs change slope at the
// middle level, made with File New, the horizontals at the middle level linked on its faces, each
// leg's two pieces bent into one angle with 输入 > 角钢制弯, a two-face (bent) node plate on each
// face of every leg at its bend, in one segment and numbered.
class TowerWithBentLegsExample : public TowerWithFeetExample {
protected:
    static std::filesystem::path BentExamplePath() { return ExamplePath().parent_path() / "tower-with-bent-legs.vek"; }
    // The leg's two pieces meeting at the node bent into one angle with 输入 > 角钢制弯, the upper
    // piece clicked first, in the view shown.
    void BendTheLegAt(CNode* node)
    {
        CJgPart* upper = LegPieceEndingAt(node);
        CJgPart* lower = LegPieceStartingAt(node);
        ASSERT_TRUE(upper && lower);
        ui.AnswerDialog("CDesBendLineDlg", IDOK);
        ClickWhilePicking({ upper->handle, lower->handle, 0 });
        ASSERT_TRUE(Frame()->OnCommand(32860));
        picks.Stop();
        EXPECT_EQ(ui.LastMessage(), CString("角钢制弯成功"));
    }
};

TEST_F(TowerWithBentLegsExample, MadeSavedAndOpenedAgain)
{
    ASSERT_NO_FATAL_FAILURE(NewBodyByWizard({ { 0, 2000, 2000 }, { 4000, 3000, 3000 }, { 8000, 5000, 5000 } }));
    CNode* midL = NodeAt(-1500, 1500, 4000);
    CNode* midR = NodeAt(1500, 1500, 4000);
    ASSERT_TRUE(midL && midR);
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(Frame()->OnCommand(32771));
    ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 3;
        d.m_sJgGuiGe = "63X5";
        d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = "16";
        d.m_iSymmetry = 2;
        d.m_bMirSide = 1;
    });
    ui.AnswerDialog("CJgPlaceDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(midL);
    Pick(midR);
    view->OnKeyDown(27);
    EXPECT_EQ(Tower()->Jg.GetNodeNum(), 8 + 4);

    // Each leg bent at the middle level: its upper piece, then its lower one, clicked in the view
    // of the face the leg stands in (the front view for the front legs, the back view for the
    // back ones).
    for (const auto& [viewCommand, y] : { std::pair { 32782, 1500.0 }, std::pair { 32784, -1500.0 } }) {
        ASSERT_TRUE(Frame()->OnCommand(viewCommand));
        ASSERT_TRUE(Frame()->OnCommand(32771));
        for (double x : { -1500.0, 1500.0 }) {
            CNode* node = NodeAt(x, y, 4000);
            ASSERT_NE(node, nullptr);
            ASSERT_NO_FATAL_FAILURE(BendTheLegAt(node)) << x << "," << y;
        }
    }
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(Frame()->OnCommand(32771));
    EXPECT_EQ(Tower()->HuoQuJg.GetNodeNum(), 4);
    EXPECT_EQ(ui.PendingAnswers(), 0u);

    // Two-face node plates on both faces of every bent leg at its bend, each face in its own view:
    // face 1 the leg's lower piece (the node's father, the datum angle) and the face's horizontal,
    // face 2 the leg's upper piece, bent along the horizontal (its bend datum angle), the upper
    // piece giving way where it meets the horizontal. The datum angle's bolts are laid from the
    // node down, so that none stands above the bend line. Every leg has a plate on each of its
    // faces, so that the four legs are drilled alike.
    {
        CNode* backL = NodeAt(-1500, -1500, 4000);
        CNode* backR = NodeAt(1500, -1500, 4000);
        ASSERT_TRUE(backL && backR);
        DesignNodePlatesOnFaces({
            { 32782, 'Q', { midR, midL } },
            { 32784, 'H', { backL, backR } },
            { 32785, 'Y', { midR, backR } },
            { 32786, 'Z', { midL, backL } },
        }, [&](CNode* node, char face) {
            CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
            CJgPart* upper = nullptr;
            CJgPart* across = nullptr;
            for (CJgPart& jg : Tower()->Jg) {
                if (jg.endNode == node && jg.layer[1] == 'Z')
                    upper = &jg;
                if (jg.layer[1] == 'H' && jg.layer[2] == face && (jg.startNode == node || jg.endNode == node))
                    across = &jg;
            }
            ASSERT_TRUE(lower && upper && across && lower->startNode == node);
            const int plates = Tower()->Plank.GetNodeNum();
            AnswerTwoFacePlateAtABend(2);
            // The picks: face 1, a right click, face 2, a right click, the bend datum angle, then
            // the horizontal for each collision the design reports (once or twice).
            ClickWhilePicking({ lower->handle, across->handle, 0, upper->handle, 0, across->handle, across->handle, across->handle });
            Pick(node);
            EXPECT_EQ(ui.PendingAnswers(), 0u) << face << std::hex << node->handle;
            ASSERT_EQ(Tower()->Plank.GetNodeNum(), plates + 1) << face << std::hex << node->handle;
            CPlankPart* plate = Tower()->Plank.GetTail();
            EXPECT_EQ(plate->faceCount, 2) << face << std::hex << node->handle;
            // The upper piece's bolts on the bent face.
            int onFace2 = 0;
            for (CLsRef& ref : *plate->lsRefList)
                onFace2 += std::fabs(ref.GetLsPtr()->workNorm * plate->ucs.axis_z) < 0.999;
            EXPECT_EQ(onFace2, upper->endLink.lsCount) << face << std::hex << node->handle;
            EXPECT_GT(onFace2, 0) << face << std::hex << node->handle;
        });
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), 8);
    }

    // One segment, numbered from the drawing menu.
    for (CNode& node : Tower()->Node)
        node.linkRec.segNo = 1;
    for (CJgPart& jg : Tower()->Jg)
        jg.segNo = 1;
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
    ASSERT_TRUE(Frame()->OnCommand(40010));
    for (CJgPart& jg : Tower()->Jg)
        EXPECT_NE(jg.partNo[0], 0) << std::hex << jg.handle;
    // The four bent legs are alike.
    std::set<std::string> legNumbers;
    for (CHuoQuJgPart& bent : Tower()->HuoQuJg)
        legNumbers.insert(bent.partNo);
    EXPECT_EQ(legNumbers.size(), 1u) << testing::PrintToString(legNumbers);
    EXPECT_EQ(legNumbers.count(""), 0u);

    const std::map<uint32_t, int> made = PartsOf(*Tower());
    ExpectFitsADetailer("as made");
    // The plates on a leg's two faces meet at its ridge and share no volume: the collision check
    // passes the tower. Where the plate bends, its edge ran past the ridge, 1.9 mm into the plate
    // of the leg's other face (four findings).
    ui.AnswerDialogAs<CSolidCollideDlg>(CSolidCollideDlg::kDialogName, IDOK, [](CSolidCollideDlg& d) {
        for (int32_t& on : d.m_bCheck)
            on = 1;
    });
    ASSERT_TRUE(Frame()->OnCommand(32976));
    EXPECT_EQ(ui.LastMessage(), CString("通过构件实体碰撞检测!"));
    EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty());
    const std::filesystem::path saved = vektest::Home() / "tower-with-bent-legs.vek";
    SaveAsTheExample(saved, BentExamplePath());
    if (HasFatalFailure())
        return;
    OpenAndShowSolids(saved);
    EXPECT_EQ(PartsOf(*Tower()), made);
    EXPECT_EQ(Tower()->HuoQuJg.GetNodeNum(), 4);
    for (CHuoQuJgPart& bent : Tower()->HuoQuJg)
        EXPECT_EQ(bent.segList.GetNodeNum(), 2);
    ASSERT_TRUE(std::filesystem::exists(BentExamplePath()));
    OpenAndShowSolids(BentExamplePath());
    EXPECT_EQ(PartsOf(*Tower()), made);
    EXPECT_EQ(Tower()->HuoQuJg.GetNodeNum(), 4);
    ExpectFitsADetailer("the example");
}


// A tower of the third example's shape whose front face has, at the level of the legs' bends, the
// horizontal and a diagonal from the left bend down to the right foot, linked through the menu;
// the front legs bent with 角钢制弯; then a two-face plate at each front bend as a user designs
// one: face 1 the lower piece (the datum) with the face's members ending there, face 2 the upper
// piece, the horizontal the bend datum angle, every dialog as offered but the lower piece's bolts
// laid from the node down. At the left bend, with the diagonal, the upper piece's first bolt stood
// 23.6 mm from the bend line where M20 needs 28; at the right bend the horizontal, which carried
// the bolts of the left plate already, stayed where its leg reached 12.3 mm over the bend line, its
// bolts 14.7 mm from it under the bent face. Now the bolts of each face keep the cut-edge distance
// from the bend line, and the horizontal turns about its other end until its leg stands clear, the
// left plate's bolts on it turning with it.
TEST_F(TowerWithBentLegsExample, PlatesAtTheBendsWithAHorizontalAndADiagonalKeepTheirFacesApart)
{
    ASSERT_NO_FATAL_FAILURE(NewBodyByWizard({ { 0, 2000, 2000 }, { 4000, 3000, 3000 }, { 8000, 5000, 5000 } }));
    CNode* midL = NodeAt(-1500, 1500, 4000);
    CNode* midR = NodeAt(1500, 1500, 4000);
    CNode* footR = NodeAt(2500, 2500, 8000);
    ASSERT_TRUE(midL && midR && footR);
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(Frame()->OnCommand(32771));
    auto link = [&](CNode* a, CNode* b, int type) {
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [=](CLinkJgDlg& d) {
            d.m_iPosition = 1;
            d.m_iJgType = type;
            d.m_sJgGuiGe = "63X5";
            d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = "16";
            d.m_iSymmetry = 2;
            d.m_bMirSide = 1;
        });
        if (type == 3)
            ui.AnswerDialog("CJgPlaceDlg", IDOK);
        Pick(a);
        Pick(b);
    };
    ASSERT_TRUE(Frame()->OnCommand(32775));
    link(midL, midR, 3);
    link(midL, footR, 1);
    view->OnKeyDown(27);
    CJgPart* horizontal = nullptr;
    CJgPart* diagonal = nullptr;
    for (CJgPart& jg : Tower()->Jg) {
        if (jg.startNode == midL && jg.endNode == midR)
            horizontal = &jg;
        if (jg.startNode == midL && jg.endNode == footR)
            diagonal = &jg;
    }
    ASSERT_TRUE(horizontal && diagonal);

    // The front legs bent at the middle level, the upper piece clicked first.
    for (CNode* node : { midL, midR })
        ASSERT_NO_FATAL_FAILURE(BendTheLegAt(node));
    ASSERT_TRUE(Frame()->OnCommand(32771));

    // The plates, the left one first; the horizontal gives way at each collision the design asks
    // about.
    std::map<uint32_t, int> bentFaceBolts;
    DesignNodePlatesOnFaces({ { 32782, 'Q', { midL, midR } } }, [&](CNode* node, char) {
        CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
        CJgPart* upper = LegPieceEndingAt(node);
        ASSERT_TRUE(lower && upper);
        const bool withDiagonal = node == midL;
        const int plates = Tower()->Plank.GetNodeNum();
        AnswerTwoFacePlateAtABend(withDiagonal ? 3 : 2);
        std::vector<uint32_t> clicks { lower->handle, horizontal->handle };
        if (withDiagonal)
            clicks.push_back(diagonal->handle);
        for (uint32_t h : { 0u, upper->handle, 0u, horizontal->handle, horizontal->handle, horizontal->handle, horizontal->handle })
            clicks.push_back(h);
        ClickWhilePicking(clicks);
        Pick(node);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        ASSERT_EQ(Tower()->Plank.GetNodeNum(), plates + 1);
        CPlankPart* plate = Tower()->Plank.GetTail();
        EXPECT_EQ(plate->faceCount, 2);
        EXPECT_EQ(plate->Bends().huoQuDatum[0].jg, horizontal);
        bentFaceBolts[plate->handle] = 0;
        for (CLsRef& ref : *plate->lsRefList)
            bentFaceBolts[plate->handle] += detailcheck::FaceOfBolt(*plate, *ref.GetLsPtr()) == 2;
        EXPECT_EQ(bentFaceBolts[plate->handle], upper->endLink.lsCount);
        EXPECT_GT(bentFaceBolts[plate->handle], 0);
    });
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 2);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), CString("设计失败")), 0);
    // The diagonal's bolts are on the left plate's face 1 with the lower piece's and the
    // horizontal's.
    EXPECT_EQ(diagonal->startLink.lsCount, 2);
    for (CPlankPart& plate : Tower()->Plank)
        for (const std::string& finding : detailcheck::BendFindings(*Tower(), plate))
            ADD_FAILURE() << finding;
    ExpectFitsADetailer("with the plates at the bends");
}

} // namespace
