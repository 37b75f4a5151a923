// The fixture of the frame tests that make a tower and design it as a user does: the program
// started without its logo, the frame shown with the design dialogs fresh, every question answered
// as it offers (OfferedAnswersUI) and the modal picks fed by the test.
#pragma once

#include "app/mainfrm_menu_table.h"
#include "design/plate/step_bolts.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "frame_test_support.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/node/node.h"
#include "offered_answers_ui.h"
#include "pick_inputs.h"
#include "tower_design_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

class TowerDesignFrame : public StartupFixture {
protected:
    explicit TowerDesignFrame(bool designs) { designsParts = designs; }
    void SetUp() override
    {
        ASSERT_TRUE(Start({ "-nologo" }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        ShowFrameWithFreshDesignDialogs(*Frame());
        ui.ClearEvents();
        offered = std::make_unique<OfferedAnswersUI>();
    }
    void TearDown() override
    {
        picks.Stop();
        offered.reset();
    }
    CTower* Tower() const { return CTower::GetCurTower(); }
    CJgPart* AngleBetween(const CNode* a, const CNode* b) { return frametest::AngleBetween(*Tower(), a, b); }
    // The leg piece that ends (upper) or starts (lower) at a leg node.
    CJgPart* LegPiece(const CNode* node, bool upper) { return LegPieceAt(*Tower(), node, upper); }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    // The view command given, then 全显 so that the whole tower is on the screen.
    void Show(uint32_t viewCommand)
    {
        ASSERT_TRUE(Frame()->OnCommand(viewCommand));
        ASSERT_TRUE(Frame()->OnCommand(32771));
    }

    // File New with the body wizard on the levels given from the top down, each as (z, width across
    // x, width across y).
    void NewBodyByWizard(const std::vector<std::array<double, 3>>& levels)
    {
        offered->edits[CTowerBodyInputDlg::kDialogName] = [](CDialogRecord& r) {
            static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kManualWizard;
        };
        offered->edits[CTowerBodyMainJgDlg::kDialogName]
            = [levels](CDialogRecord& r) { FillBodyRows(static_cast<CTowerBodyMainJgDlg&>(r), levels); };
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    }
    // 角钢等分点 in two on the angle, copied by the symmetry given (0 none, 2 across y, 4 all four).
    void DivideInTwo(CJgPart* jg, int symmetry)
    {
        ASSERT_NE(jg, nullptr);
        offered->edits[CDivideJgDlg::kDialogName] = [symmetry](CDialogRecord& r) {
            auto& d = static_cast<CDivideJgDlg&>(r);
            d.m_nCount = 2;
            d.m_iSymmetry = symmetry;
        };
        ASSERT_TRUE(Frame()->OnCommand(32788));
        Pick(jg);
        view->OnKeyDown(27);
        offered->edits.erase(CDivideJgDlg::kDialogName);
    }

    // 连接塔材 in the view shown: a member of the size and kind given (1 diagonal, 3 horizontal) from
    // a to b with `bolt` bolts at its ends, copied by the symmetry given (1 across x, 2 across y).
    void LinkMember(CNode* a, CNode* b, int kind, const char* size, const std::string& bolt, int startBolts,
                    int endBolts, int symmetry)
    {
        ASSERT_TRUE(a && b);
        offered->edits["CLinkJgDlg"] = [=](CDialogRecord& r) {
            auto& d = static_cast<CLinkJgDlg&>(r);
            d.m_iPosition = 1;
            d.m_iJgType = kind;
            d.m_sJgGuiGe = size;
            d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = bolt.c_str();
            d.m_nStartLsCount = startBolts;
            d.m_nEndLsCount = endBolts;
            d.m_iSymmetry = symmetry;
            d.m_bMirSide = 0;
        };
        ASSERT_TRUE(Frame()->OnCommand(kLinkMembersCommand));
        Pick(a);
        Pick(b);
        view->OnKeyDown(27);
        ASSERT_NE(AngleBetween(a, b), nullptr);
    }
    // The clicks the modal picks wait for, in order, each when its pick waits; null is a right click.
    void ClickWhilePicking(std::vector<CJgPart*> targets)
    {
        std::vector<std::function<void()>> clicks;
        for (CJgPart* jg : targets)
            clicks.push_back([this, jg] {
                if (jg)
                    ClickAngleOnScreen(view, *jg);
                else
                    view->OnContextMenu(10, 10);
            });
        picks.Give(std::move(clicks));
    }
    // An angle clicked at two fifths of its length on the screen; 0 is a right click.
    void ClickAngle(uint32_t h)
    {
        if (h == 0) {
            view->OnContextMenu(10, 10);
            return;
        }
        CJgPart* jg = Tower()->Jg.FromHandle(h);
        ASSERT_NE(jg, nullptr);
        ClickAngleOnScreen(view, *jg);
    }
    // The clicks the modal picks wait for, by handle, in order, each when its pick waits.
    void ClickWhilePicking(std::vector<uint32_t> targets)
    {
        std::vector<std::function<void()>> clicks;
        for (uint32_t h : targets)
            clicks.push_back([this, h] { ClickAngle(h); });
        picks.Give(std::move(clicks));
    }
    // 节点板 at a leg node of the front face: the lower leg piece (the datum angle), the upper one
    // and the face's members ending at the node clicked, then a right click; the datum leg the one
    // in the face, no member linked by its end alone, the rest as offered.
    void DesignFrontLegNodePlate(CNode* node, CJgPart* lower, CJgPart* upper)
    {
        ASSERT_TRUE(lower && upper);
        std::vector<CJgPart*> clicks { lower, upper };
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] != 'Z' && jg.layer[2] == 'Q' && (jg.startNode == node || jg.endNode == node))
                clicks.push_back(&jg);
        clicks.insert(clicks.end(), { nullptr, nullptr, nullptr, nullptr });
        const bool yLeg = std::fabs(lower->GetWingNormY().y) > std::fabs(lower->GetWingNormX().y);
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", yLeg ? IDNO : IDYES } };
        ASSERT_TRUE(Frame()->OnCommand(kNodePlateCommand));
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        view->OnKeyDown(27);
        offered->rules.clear();
    }

    // 脚钉布置 from the foot up: the leg's lower and upper pieces picked, then a right click; every
    // spacing as offered.
    void LayStepBoltsUp(CJgPart* lower, CJgPart* upper)
    {
        offered->rules = { { "脚钉自下向上布置", IDYES } };
        ClickWhilePicking({ lower, upper, nullptr });
        ASSERT_TRUE(Frame()->OnCommand(kLayFootNailCommand));
        picks.Stop();
        offered->rules.clear();
    }
    // Every plate of the tower is a filler of the thickness given, bolted through both sub-angles of
    // the combined piece.
    void ExpectFillersThroughBothSubAngles(CGroupJgPart* piece, int thickness)
    {
        ASSERT_GT(Tower()->Plank.GetNodeNum(), 0);
        for (CPlankPart& filler : Tower()->Plank) {
            EXPECT_EQ(filler.GetThick(), thickness);
            int onFirst = 0, onSecond = 0;
            for (CLsRef& ref : *filler.lsRefList) {
                onFirst += piece->SonJg(1)->lsRefList->FromHandle(ref.GetLsPtr()->handle) != nullptr;
                onSecond += piece->SonJg(2)->lsRefList->FromHandle(ref.GetLsPtr()->handle) != nullptr;
            }
            EXPECT_GT(onFirst, 0);
            EXPECT_GT(onSecond, 0);
        }
    }

    // Fails the test for every angle whose leg, at a bolt it shares with a plate, stands inside the
    // plate by more than a few hundredths of a millimetre along the bolt. A leg rests on the plate's
    // face: the half millimetre of overlap the detailer's check lets pass is for the rounding of a
    // drawing, not for a leg laid into the plate.
    void ExpectLegsOnThePlates(const char* when)
    {
        using detailcheck::Holds;
        using detailcheck::Span;
        CTower& tower = *Tower();
        for (CLsPart& bolt : tower.Ls)
            for (CPlankPart& plate : tower.Plank) {
                if (plate.designType == 5 || plate.designType == 6 || !Holds(plate.lsRefList, &bolt)
                    || plate.vertexList.GetNodeNum() < 3)
                    continue;
                const int face = detailcheck::FaceOfBolt(plate, bolt);
                if (face == 0)
                    continue;
                f3dPoint n = plate.ucs.axis_z, b0 = plate.ucs.origin;
                if (face > 1) {
                    n = plate.Bends().huoQuNorm[face - 2];
                    b0 = plate.Bends().huoQuLine[face - 2].startPt;
                    b0.z = 0;
                    coord_trans(b0, plate.ucs, 1);
                }
                const double z0 = plate.vertexList[0].z;
                Span inPlate;
                if (!detailcheck::SlabOnAxis(bolt, b0 + n * (z0 + plate.GetThick()), n, plate.GetThick(), inPlate))
                    continue;
                for (CJgPart& jg : tower.Jg) {
                    if (!Holds(jg.lsRefList, &bolt))
                        continue;
                    const f3dPoint nx = jg.GetWingNormX(), ny = jg.GetWingNormY();
                    const bool onX = std::fabs(bolt.workNorm * nx) > 0.999;
                    Span inLeg;
                    if ((!onX && std::fabs(bolt.workNorm * ny) <= 0.999)
                        || !detailcheck::SlabOnAxis(bolt, jg.GetStartPos(), onX ? nx : ny, jg.GetThick(), inLeg))
                        continue;
                    const double depth = std::min(inPlate.hi, inLeg.hi) - std::max(inPlate.lo, inLeg.lo);
                    EXPECT_LE(depth, 0.05) << when << ": bolt " << std::hex << bolt.handle << ", the leg of angle "
                                           << jg.handle << " inside plate " << plate.handle;
                }
            }
    }

    static constexpr uint32_t kLinkMembersCommand = 32775, kNodePlateCommand = 40073;
    std::unique_ptr<OfferedAnswersUI> offered;
    CVekView* view = nullptr;
    PickInputs picks;
};

} // namespace frametest
