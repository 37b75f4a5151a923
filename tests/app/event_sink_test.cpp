// The view's event sink: its dispatch answers, the sub-angle choice of a picked combined angle and the
// bitmap export window.
#include "fake_server.h"
#include "view_test_support.h"

#include "app/event_sink.h"
#include "platform/file_dialog.h"

using namespace viewtest;

namespace {

// Plays the draw server's part towards a view's event sink, mostly through Invoke with hand-built
// arguments, and checks the returned code, the result variant and what reached the dialogs and the
// fake server. A picked handle goes through Resolve: a plain one comes back unchanged, while a
// combined angle may first ask which of its sub-angles is meant. The export tests follow a window
// rectangle through a file dialog and a size dialog to the saved bitmap. Dialog answers must be
// set up before the call, because the dialogs open inside it.
class EventSinkTest : public G2Fixture {
protected:
    EventSinkTest()
    {
        view = std::make_unique<CVekView>(&doc, nullptr);
        view->m_cfgPath = vektest::Home() / "vek.cfg";
    }
    // Ends the view while the fake server, its registration and the document it was built on still
    // exist.
    ~EventSinkTest() override { view.reset(); }

    // A combined angle of the style with its sub-angles.
    CGroupJgPart* AddGroup(int32_t style)
    {
        CGroupJgPart* g = tower.GroupJg.Add(true);
        g->groupStyle = style;
        // All four slots are filled whatever the style, so when a two-angle style refuses choice 3
        // the reason is the offered count, not an empty slot.
        for (int slot = 0; slot < 4; ++slot)
            g->sonJgHandle[slot] = AddJg(AddNode(slot, 0, 0), AddNode(slot, 0, 1000))->handle;
        return g;
    }
    int32_t Resolve(uint32_t id, VARIANT* result = nullptr)
    {
        VARIANT arg = MakeVariantI4(static_cast<int32_t>(id));
        DISPPARAMS params { &arg, 1 };
        VARIANT out;
        EXPECT_EQ(
            view->EventSink().Invoke(DISPID_DRAW_RESOLVE_PICKED_ID, &params, result ? result : &out), S_OK);
        return (result ? result : &out)->lVal;
    }

    FakeDrawServer server;
    // Takes the server declared above it, so the order of these members matters.
    FakeServerRegistration registration { server };
    std::unique_ptr<CVekView> view;
};

TEST_F(EventSinkTest, AnswersItsInterfacesAndCountsNothing)
{
    CSolidEventSink& sink = view->EventSink();
    void* out = nullptr;
    for (const IID& iid : { IID_IUnknown, IID_IDispatch, IID_IDrawEvents }) {
        ASSERT_EQ(sink.QueryInterface(iid, &out), S_OK);
        // Compared as plain addresses: each of the three interfaces must hand out the sink's
        // IDrawEvents base, not merely some part of the same object.
        EXPECT_EQ(out, static_cast<IDrawEvents*>(&sink));
    }
    EXPECT_EQ(sink.QueryInterface(IID_IDrawSetup, &out), E_NOINTERFACE);
    // The pointer still held the sink from the loop, so null here proves that a refused query
    // clears it.
    EXPECT_EQ(out, nullptr);
    // A counting object would answer at least 4 after the three successful queries above; the
    // fixed 1 and 0 mean that references do not decide how long the sink lives.
    EXPECT_EQ(sink.AddRef(), 1u);
    EXPECT_EQ(sink.Release(), 0u);
    EXPECT_EQ(sink.GetTypeInfoCount(nullptr), E_NOTIMPL);
    EXPECT_EQ(sink.GetIDsOfNames(nullptr, 0, nullptr), E_NOTIMPL);
}

TEST_F(EventSinkTest, EventsWithoutArgumentsOrOfOtherMembersChangeNothing)
{
    CSolidEventSink& sink = view->EventSink();
    DISPPARAMS none;
    VARIANT arg = MakeVariantI4(5);
    DISPPARAMS one { &arg, 1 };
    // S_FALSE is still a success code in COM, so an ignored event does not look like an error to
    // the caller.
    EXPECT_EQ(sink.Invoke(DISPID_DRAW_RESOLVE_PICKED_ID, &none, nullptr), S_FALSE);
    EXPECT_EQ(sink.Invoke(DISPID_DRAW_RESOLVE_PICKED_ID, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(sink.Invoke(DISPID_DRAW_ON_EXPORT_WINDOW, &none, nullptr), S_FALSE);
    EXPECT_EQ(sink.Invoke(DISPID_DRAW_ON_EXPORT_WINDOW, &one, nullptr), S_FALSE); // four are needed
    EXPECT_EQ(sink.Invoke(2, &one, nullptr), S_FALSE);
    EXPECT_TRUE(ui.Events().empty());
}

TEST_F(EventSinkTest, APlainAngleOrAnUnknownIdentifierIsReportedAsItself)
{
    CJgPart* jg = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    VARIANT result;
    EXPECT_EQ(Resolve(jg->handle, &result), int32_t(jg->handle));
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(Resolve(0x5555), 0x5555);
    // Without a result variant the call still succeeds.
    VARIANT arg = MakeVariantI4(static_cast<int32_t>(jg->handle));
    DISPPARAMS params { &arg, 1 };
    EXPECT_EQ(view->EventSink().Invoke(DISPID_DRAW_RESOLVE_PICKED_ID, &params, nullptr), S_OK);
    EXPECT_TRUE(ui.Events().empty());
}

TEST_F(EventSinkTest, ACombinedAngleBecomesTheChosenSubAngle)
{
    struct Case {
        int32_t style;
        const char* dialog;
        int32_t sons;
        int32_t choice; // -1 cancels
        int slotExpected; // 0: the combined angle itself
    } cases[] = {
        { GROUP_JG_DIAGONAL, "CDiagGroupJgDlg", 2, 2, 2 }, { GROUP_JG_T, "CTGroupJgDlg", 2, 1, 1 },
        { GROUP_JG_CROSS, "CCrossGroupJgDlg", 4, 3, 3 }, { GROUP_JG_CROSS, "CCrossGroupJgDlg", 4, -1, 0 },
        { GROUP_JG_CROSS, "CCrossGroupJgDlg", 4, 0, 0 },
        { GROUP_JG_T, "CTGroupJgDlg", 2, 3, 0 }, // out of the offered range
    };
    for (const Case& c : cases) {
        CGroupJgPart* g = AddGroup(c.style);
        int32_t offered = 0;
        // The lambda runs inside Resolve, even for a cancelled dialog: offered starts at 0 and
        // must equal the number of sub-angles in the cancelled case too.
        ui.AnswerDialogAs<CGroupJgChoiceRecord>(
            c.dialog, c.choice < 0 ? IDCANCEL : IDOK, [&](CGroupJgChoiceRecord& r) {
                offered = r.m_nSonCount;
                EXPECT_EQ(r.m_hGroupJg, g->handle);
                r.m_iSonJg = c.choice;
            });
        // Choices count from 1 and the array from 0, so choice 3 of a cross takes sonJgHandle[2].
        // Cancelling, choice 0 and choice 3 of 2 all fall back to the combined angle's own handle.
        uint32_t expected = c.slotExpected ? g->sonJgHandle[c.slotExpected - 1] : g->handle;
        EXPECT_EQ(Resolve(g->handle), int32_t(expected)) << c.dialog << " " << c.choice;
        EXPECT_EQ(offered, c.sons);
    }
    ui.Verify();
}

TEST_F(EventSinkTest, ACombinedAngleOfAnotherKindOrWithALostSubAngleStaysItself)
{
    CGroupJgPart* odd = AddGroup(7);
    EXPECT_EQ(Resolve(odd->handle), int32_t(odd->handle));
    EXPECT_TRUE(ui.EventsOf(UIEvent::dialog).empty());

    CGroupJgPart* g = AddGroup(GROUP_JG_DIAGONAL);
    // The group keeps the deleted angle's handle in its first slot, so choice 1 is within range
    // but no longer leads to a part.
    tower.Jg.DeleteByHandle(g->sonJgHandle[0]);
    ui.AnswerDialogAs<CGroupJgChoiceRecord>(
        "CDiagGroupJgDlg", IDOK, [](CGroupJgChoiceRecord& r) { r.m_iSonJg = 1; });
    EXPECT_EQ(Resolve(g->handle), int32_t(g->handle));
}

TEST_F(EventSinkTest, TheExportWindowAsksForFileAndSizeAndWritesTheBitmap)
{
    std::string path = (vektest::Home() / "tower.bmp").string();
    // Offered beside the program's model, under its title.
    const std::filesystem::path model = vektest::Home() / "towers" / "t9.vek";
    SetModelFileSource([model] { return model; });
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [&](CFileDialogRecord& r) {
        // The record is already filled when the answer runs, so the source can be withdrawn here
        // without affecting the name and folder checked below.
        SetModelFileSource({});
        EXPECT_FALSE(r.m_bOpenFileDialog);
        EXPECT_EQ(r.m_sDefExt, "bmp");
        EXPECT_EQ(r.m_sFileName, "t9.bmp");
        EXPECT_EQ(r.m_initialFolder, model.parent_path());
        EXPECT_EQ(r.m_sFilter, "24位位图文件(*.bmp)|*.bmp||");
        r.m_sFileName = path.c_str();
    });
    ui.AnswerDialogAs<CBmpSizeRecord>(CBmpSizeRecord::kDialogName, IDOK, [](CBmpSizeRecord& r) {
        // The window's own size is offered: 650 - 10 = 640 wide and 490 - 10 = 480 high.
        EXPECT_EQ(r.m_nWidth, 640);
        EXPECT_EQ(r.m_nHeight, 480);
        r.m_nWidth = 1280;
    });
    // Left, top, right, bottom stored last first.
    VARIANT args[4] = { MakeVariantI4(490), MakeVariantI4(650), MakeVariantI4(10), MakeVariantI4(10) };
    DISPPARAMS params { args, 4 };
    EXPECT_EQ(view->EventSink().Invoke(DISPID_DRAW_ON_EXPORT_WINDOW, &params, nullptr), S_OK);
    EXPECT_EQ(server.savedPath, path);
    // The chosen bitmap size comes first, then the window's size. Only the width was changed, and
    // the height stays 480 rather than being scaled along with it.
    EXPECT_EQ(server.savedBmp, (std::vector<int32_t> { 1280, 480, 640, 480 }));
    ui.Verify();
}

TEST_F(EventSinkTest, CancellingEitherDialogWritesNothing)
{
    // Only the second round sets up a size answer, as the first is meant to end at the file
    // dialog.
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    view->EventSink().OnExportWindow(0, 0, 10, 10);
    ui.AnswerDialogAs<CFileDialogRecord>(
        CFileDialogRecord::kDialogName, IDOK, [](CFileDialogRecord& r) { r.m_sFileName = "/tmp/x.bmp"; });
    ui.AnswerDialog(CBmpSizeRecord::kDialogName, IDCANCEL);
    view->EventSink().OnExportWindow(0, 0, 10, 10);
    EXPECT_EQ(server.Count("SaveBmp"), 0);
    ui.Verify();
}

TEST_F(EventSinkTest, ConnectingAndDisconnectingTwiceIsHarmless)
{
    // Already nonzero before any call here: building the view has made the connection, so the
    // AdviseSolidEvents below is the second one and must keep both the cookie and the single
    // connection.
    uint32_t cookie = view->EventCookie();
    ASSERT_NE(cookie, 0u);
    view->AdviseSolidEvents();
    EXPECT_EQ(view->EventCookie(), cookie);
    EXPECT_EQ(server.events.ConnectionCount(), 1u);
    view->UnadviseSolidEvents();
    view->UnadviseSolidEvents();
    EXPECT_EQ(view->EventCookie(), 0u);
    EXPECT_EQ(server.events.ConnectionCount(), 0u);
}

} // namespace
