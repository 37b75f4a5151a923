// A design, an edit and an undo in the solid view as a user makes them, on the real display server: the
// refresh that follows makes again only the solids of the parts they changed, and the picture is the
// one a refresh that makes every solid again draws.
#include "app/display_rebuild.h"
#include "app/vekview.h"
#include "design/foot/foot_plank_cmd.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "display/drawsolid.h"
#include "geometry/containers/body.h"
#include "model/library/library_tables.h"
#include "model/parts/plate/footplank.h"
#include "platform/scripted_ui.h"
#include "platform/ui.h"
#include "solid_view_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>

#include <algorithm>
#include <functional>
#include <map>

using namespace frametest;

namespace {

// The fixture's script behind windows of the program's kind: a progress window and a message box turn
// the events as they open (the view, asked to paint, paints then). Installed while it lives.
class TurningWindowsUI : public IUserInterface {
public:
    TurningWindowsUI(CScriptedUI& script, std::function<void()> turn)
        : m_script(script)
        , m_turn(std::move(turn))
        , m_previous(SetUI(this))
    {
    }
    ~TurningWindowsUI() override { SetUI(m_previous); }
    TurningWindowsUI(const TurningWindowsUI&) = delete;
    TurningWindowsUI& operator=(const TurningWindowsUI&) = delete;

    int MessageBox(const CString& text, const CString& caption, unsigned flags) override
    {
        m_turn();
        return m_script.MessageBox(text, caption, flags);
    }
    std::optional<CString> InputText(const CString& prompt, const CString& initial) override
    {
        return m_script.InputText(prompt, initial);
    }
    void BeginProgress(const CString& title) override
    {
        m_script.BeginProgress(title);
        m_turn();
    }
    void SetProgress(int percent) override { m_script.SetProgress(percent); }
    void EndProgress() override { m_script.EndProgress(); }
    int RunDialog(CDialogRecord& record) override { return m_script.RunDialog(record); }
    void ShowPrompt(const CString& text) override { m_script.ShowPrompt(text); }
    void ClosePrompt() override { m_script.ClosePrompt(); }
    void ShowTextReport(const std::filesystem::path& path) override { m_script.ShowTextReport(path); }
    void ShowMessageWindow(const CString& text) override { m_script.ShowMessageWindow(text); }
    void PaintWaiting() override
    {
        m_script.PaintWaiting();
        m_turn();
    }

private:
    CScriptedUI& m_script;
    std::function<void()> m_turn;
    IUserInterface* m_previous;
};

// Windows of the program's kind over the fixture's script while it lives: each turn of the events
// repaints the view, and the paints and frames drawn while the solids are made are counted.
class PaintsWhileMaking {
public:
    PaintsWhileMaking(CScriptedUI& script, CVekView* view)
        : m_counter(view)
        , m_windows(script, [this, view] {
            const int before = m_counter.paints;
            const uint64_t framesBefore = view->FramesPresented();
            view->repaint();
            if (SolidMakings::depth > 0) {
                paints += m_counter.paints - before;
                frames += view->FramesPresented() - framesBefore;
            }
        })
    {
        // Shown, so that a repaint paints.
        view->window()->show();
        QCoreApplication::processEvents();
    }
    int paints = 0;
    uint64_t frames = 0;

private:
    PaintCounter m_counter;
    TurningWindowsUI m_windows;
};

class SolidRefreshFrame : public SolidViewFrame {};

TEST_F(SolidRefreshFrame, AFootDesignedInTheSolidViewMakesOnlyWhatItChanged)
{
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    const QImage first = Picture();
    ASSERT_FALSE(first.isNull());
    const std::map<const void*, uint64_t> before = Generations();

    DesignFootFromMenu(foot, leg);
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    // The foot's plates and bolts are new and the leg's end changed; the far bays are as they were.
    EXPECT_GT(SolidsMarkedByLastRefresh(), 0u);
    EXPECT_LT(SolidsMarkedByLastRefresh(), SolidCount() - far.size() * 3 + 1);
    ExpectFarSolidsKept(before);
    const QImage designed = Picture();
    EXPECT_TRUE(designed == WholeRefreshPicture());

    // Taken back: the foot's solids go, the leg's comes back as it was, the far bays stay.
    const std::map<const void*, uint64_t> afterWhole = Generations();
    ASSERT_TRUE(Frame()->OnCommand(57643));
    ASSERT_EQ(tower->Foot.GetNodeNum(), 0);
    ExpectFarSolidsKept(afterWhole);
    const QImage undone = Picture();
    EXPECT_TRUE(undone == WholeRefreshPicture());
}

// The design's undo step compared every record of the tower when the design ended: the refresh that
// follows in the same pick takes those and writes no record but those of parts the design made (a new
// part without a solid yet is made without its record being looked at). An edit made after the
// command is found by writing every record again.
TEST_F(SolidRefreshFrame, AFootDesignedInTheSolidViewWritesOnlyTheRecordsOfWhatItMade)
{
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    const size_t solidsBefore = SolidCount();
    const std::map<const void*, uint64_t> before = Generations();

    DesignFootFromMenu(foot, leg);
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    ASSERT_GT(SolidCount(), solidsBefore);
    EXPECT_LE(RecordsWrittenByLastRefresh(), SolidCount() - solidsBefore);
    ExpectFarSolidsKept(before);
    EXPECT_TRUE(Picture() == WholeRefreshPicture());

    // An edit outside any command: nothing compared it, so every record is written again.
    CJgPart* edited = far[3];
    edited->wingWide = 90;
    edited->isModified = 0;
    const std::map<const void*, uint64_t> beforeEdit = Generations();
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), 1u);
    EXPECT_EQ(RecordsWrittenByLastRefresh(), SolidCount());
    EXPECT_NE(Generations().at(edited), beforeEdit.at(edited));
    EXPECT_TRUE(Picture() == WholeRefreshPicture());
}

// A library table the bolts' solids read (the head sizes of the bolt table) changed: the bolts of
// that diameter are made again, the other solids are kept.
TEST_F(SolidRefreshFrame, ChangedBoltHeadsInTheLibraryMakeThoseBoltsAgain)
{
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800));
    const QImage first = Picture();
    const std::map<const void*, uint64_t> before = Generations();
    size_t m20 = 0;
    for (CLsPart& bolt : tower->Ls)
        m20 += bolt.GetDiameter() == 20;
    ASSERT_GT(m20, 0u);
    bool changed = false;
    for (int i = 0; i < LsGuiGeTbl.rowCount; ++i) {
        if (LsGuiGeTbl.rows[i].diameter == 20) {
            LsGuiGeTbl.rows[i].headDiameter += 12;
            LsGuiGeTbl.rows[i].headHeight += 6;
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), m20);
    const std::map<const void*, uint64_t> now = Generations();
    for (CLsPart& bolt : tower->Ls)
        EXPECT_EQ(now.at(&bolt) != before.at(&bolt), bolt.GetDiameter() == 20) << bolt.handle;
    for (CJgPart& jg : tower->Jg)
        EXPECT_EQ(now.at(&jg), before.at(&jg)) << jg.handle;
    const QImage bigHeads = Picture();
    EXPECT_FALSE(bigHeads == first);
    EXPECT_TRUE(bigHeads == WholeRefreshPicture());
    ResetLibraryTables();
}

TEST_F(SolidRefreshFrame, AnEditOfOneAngleMakesItsSolidAgainUnmarked)
{
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800));
    const QImage first = Picture();
    const std::map<const void*, uint64_t> before = Generations();

    // A change the command did not mark: the angle's record differs, so the refresh finds it.
    CJgPart* edited = far[2];
    edited->wingWide = 90;
    edited->wingThick = 8;
    edited->isModified = 0;
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), 1u);
    const std::map<const void*, uint64_t> now = Generations();
    EXPECT_NE(now.at(edited), before.at(edited));
    EXPECT_EQ(now.at(far[0]), before.at(far[0]));
    EXPECT_EQ(now.at(leg), before.at(leg));
    const QImage refreshed = Picture();
    EXPECT_FALSE(refreshed == first);
    EXPECT_TRUE(refreshed == WholeRefreshPicture());

    // A bolt moved along its angle: the angle carries its hole elsewhere, so both are made again.
    CLsPart* bolt = far[4]->lsRefList->GetFirst()->pLs;
    bolt->basePos.z += 300;
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), 2u);
    EXPECT_TRUE(Picture() == WholeRefreshPicture());

    // Nothing changed: nothing is made.
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), 0u);
}

TEST_F(SolidRefreshFrame, ChangedColoursMakeEverySolidAgain)
{
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800));
    const QImage first = Picture();
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), 0u);
    sys.partColor[kColorJg] ^= 0x00FF00;
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), SolidCount());
    const QImage recoloured = Picture();
    EXPECT_FALSE(recoloured == first);
    EXPECT_TRUE(recoloured == WholeRefreshPicture());
}

// With the angles' lines drawn over the solids, the refresh fills the lines before it compiles the
// solids: the paint that follows has nothing to compile again, and draws the picture a paint that
// compiles them again draws.
TEST_F(SolidRefreshFrame, ARefreshWithLinesOverTheSolidsLeavesNoCompileToThePaint)
{
    const int32_t savedLines = sys.dispLineJg;
    sys.dispLineJg = 1;
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800));
    const QImage first = Picture();
    CJgPart* edited = far[1];
    edited->wingWide = 90;
    edited->wingThick = 8;
    edited->isModified = 0;
    view->RefreshDisplay();
    EXPECT_EQ(SolidsMarkedByLastRefresh(), 1u);
    EXPECT_EQ(view->m_bRebuildPending, 0);
    const QImage refreshed = Picture();
    EXPECT_FALSE(refreshed == first);
    // A paint that compiles the solids again draws the same.
    view->m_bRebuildPending = 1;
    EXPECT_TRUE(Picture() == refreshed);
    EXPECT_TRUE(refreshed == WholeRefreshPicture());
    sys.dispLineJg = savedLines;
}

// The switch to the solid view of a big view shows one progress run: the bodies of the parts and
// their meshes on one bar that never goes back and ends at 100 %, the windows painting between the
// steps (the view showing the picture it had until the solids are made); the picture is the one the
// whole refresh draws.
TEST_F(SolidRefreshFrame, TheSwitchShowsOneProgressRunThatOnlyGoesForward)
{
    const QImage lines = Picture();
    const int savedFrom = g_solidProgressFrom;
    g_solidProgressFrom = 1;
    size_t paints = 0;
    bool drawnDuring = false;
    ui.SetPaintTurn([&] {
        ++paints;
        const uint64_t before = view->FramesPresented();
        Frame()->repaint();
        drawnDuring = drawnDuring || view->FramesPresented() != before;
    });
    ui.ClearEvents();
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    ui.SetPaintTurn({});
    g_solidProgressFrom = savedFrom;
    std::vector<int> steps;
    size_t begun = 0, ended = 0;
    for (const UIEvent& e : ui.Events()) {
        begun += e.kind == UIEvent::progressBegin;
        ended += e.kind == UIEvent::progressEnd;
        if (e.kind == UIEvent::progressSet)
            steps.push_back(e.percent);
    }
    EXPECT_EQ(begun, 1u);
    EXPECT_EQ(ended, 1u);
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), 100);
    EXPECT_GT(paints, 0u);
    EXPECT_FALSE(drawnDuring);
    EXPECT_EQ(view->m_bRebuildPending, 0);
    const QImage solids = Picture();
    EXPECT_FALSE(solids == lines);
    EXPECT_TRUE(solids == WholeRefreshPicture());
}

// The switch shows how far it is from its start: while it still walks the view for the parts whose
// solids it makes, before it has made any, the bar has moved and the windows have had a turn to paint.
TEST_F(SolidRefreshFrame, TheSwitchShowsProgressBeforeItMakesTheFirstSolid)
{
    auto anySolid = [&] {
        for (CJgPart& jg : tower->Jg)
            if (jg.body)
                return true;
        for (CLsPart& bolt : tower->Ls)
            if (bolt.HasSolid())
                return true;
        return false;
    };
    ASSERT_FALSE(anySolid());
    const int savedFrom = g_solidProgressFrom;
    g_solidProgressFrom = 1;
    int shownBeforeAnySolid = 0;
    size_t turnsBeforeAnySolid = 0;
    ui.SetPaintTurn([&] {
        if (anySolid())
            return;
        ++turnsBeforeAnySolid;
        for (const UIEvent& e : ui.Events())
            if (e.kind == UIEvent::progressSet)
                shownBeforeAnySolid = std::max(shownBeforeAnySolid, e.percent);
    });
    ui.ClearEvents();
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    ui.SetPaintTurn({});
    g_solidProgressFrom = savedFrom;
    EXPECT_GT(turnsBeforeAnySolid, 0u);
    EXPECT_GT(shownBeforeAnySolid, 0);
    EXPECT_TRUE(anySolid());
    EXPECT_TRUE(view->m_bSolidDisplay);
}

// A design and its undo in the solid view whose windows turn the events as the program's do (the
// progress window of the solids, the messages): the view paints meanwhile with the picture it had, the
// solids are made once for each command, and no paint makes or draws them inside the making. A paint
// let through by the progress window made them all again inside the first making, which then drew the
// rest of the tower the slow way.
TEST_F(SolidRefreshFrame, ADesignAndItsUndoWhoseWindowsTurnTheEventsMakeTheSolidsOnce)
{
    const int savedFrom = g_solidProgressFrom;
    g_solidProgressFrom = 1;
    ForgetSolidsMade();
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    Picture();
    view->Setup()->SetSolidDrawCallback(&SolidMakings::Callback);
    {
        PaintsWhileMaking making(ui, view);
        struct Command {
            const char* name;
            std::function<void()> run;
            int feet;
        };
        const Command commands[] = {
            { "design", [&] { DesignFootFromMenu(foot, leg); }, 1 },
            { "undo", [&] { ASSERT_TRUE(Frame()->OnCommand(57643)); }, 0 }, // 撤消
        };
        for (const Command& c : commands) {
            SolidMakings::count = SolidMakings::deepest = 0;
            making.paints = 0;
            making.frames = 0;
            c.run();
            EXPECT_EQ(tower->Foot.GetNodeNum(), c.feet) << c.name;
            EXPECT_EQ(SolidMakings::count, 1) << c.name;
            EXPECT_EQ(SolidMakings::deepest, 1) << c.name;
            EXPECT_GT(making.paints, 0) << c.name;
            EXPECT_EQ(making.frames, 0u) << c.name;
            // Nothing is left to make: the paint after the command only draws.
            SolidMakings::count = 0;
            const QImage after = Picture();
            EXPECT_EQ(SolidMakings::count, 0) << c.name;
            EXPECT_TRUE(after == WholeRefreshPicture()) << c.name;
        }
    }
    view->Setup()->SetSolidDrawCallback(&SolidDrawCallback);
    g_solidProgressFrom = savedFrom;
}

// A solid maker that shows a message while the solids are made (a plate it cannot make, say): the
// message box turns the events, the view paints with the picture it had, and the making is not
// started again inside itself.
TEST_F(SolidRefreshFrame, AMessageShownWhileTheSolidsAreMadeStartsNoOtherMaking)
{
    DesignFootFromMenu(foot, leg);
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    Picture();
    static void (*realMaker)(CPlankPart*) = nullptr;
    realMaker = g_pfnCreatePlankSolid;
    g_pfnCreatePlankSolid = [](CPlankPart* plank) {
        ShowMessage("钢板实体生成失败");
        realMaker(plank);
    };
    view->Setup()->SetSolidDrawCallback(&SolidMakings::Callback);
    int paints = 0;
    uint64_t frames = 0;
    {
        PaintsWhileMaking making(ui, view);
        SolidMakings::count = SolidMakings::deepest = 0;
        ui.ClearEvents();
        EXPECT_TRUE(Frame()->OnCommand(32980)); // 刷新屏幕
        paints = making.paints;
        frames = making.frames;
    }
    g_pfnCreatePlankSolid = realMaker;
    view->Setup()->SetSolidDrawCallback(&SolidDrawCallback);
    EXPECT_FALSE(ui.EventsOf(UIEvent::message).empty());
    EXPECT_EQ(SolidMakings::count, 1);
    EXPECT_EQ(SolidMakings::deepest, 1);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(frames, 0u);
}

} // namespace
