// The fixture of the frame tests that make a tower and design it as a user does: the program
// started without its logo, the frame shown with the design dialogs fresh, every question answered
// as it offers (OfferedAnswersUI) and the modal picks fed by the test.
#pragma once

#include "frame_test_support.h"
#include "model/parts/node/node.h"
#include "offered_answers_ui.h"
#include "pick_inputs.h"
#include "tower_design_steps.h"

#include <memory>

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

    std::unique_ptr<OfferedAnswersUI> offered;
    CVekView* view = nullptr;
    PickInputs picks;
};

} // namespace frametest
