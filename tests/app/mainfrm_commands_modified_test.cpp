// Every change a user makes to the model marks it modified, so that closing asks before the change
// is lost: each menu command that changes the saved bytes of the example tower leaves the model
// marked, 文件 > 属性 among them; an untitled model nobody changed closes without a question.
#include "frame_test_support.h"

#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "model/document/vekdoc_dialogs.h"
#include "platform/archive.h"
#include "platform/file_dialog.h"

#include <QCloseEvent>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace frametest;

namespace {

// A user who takes what each window offers: the default button of every message, OK on every
// dialog with what it shows, the offered text of every input. File dialogs are cancelled, so no
// command reads or writes a file of its own. A command that asks on and on is answered No and
// Cancel after a while.
class DefaultAnswers : public IUserInterface {
public:
    int MessageBox(const CString& text, const CString&, unsigned flags) override
    {
        shown.push_back(text);
        if (++m_asked <= kPatience)
            return MessageBoxDefaultAnswer(flags);
        switch (flags & MB_TYPEMASK) {
        case MB_YESNOCANCEL:
        case MB_OKCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
        }
    }
    std::optional<CString> InputText(const CString&, const CString& initial) override
    {
        if (++m_asked > kPatience)
            return std::nullopt;
        return initial;
    }
    void BeginProgress(const CString&) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    int RunDialog(CDialogRecord& record) override
    {
        if (record.GetDialogName() == CFileDialogRecord::kDialogName || ++m_asked > kPatience)
            return IDCANCEL;
        return IDOK;
    }
    void ShowPrompt(const CString&) override {}
    void ClosePrompt() override {}
    void ShowTextReport(const std::filesystem::path&) override {}
    bool RunCancellable(const CString&, const std::function<void()>& work, const std::function<void()>&) override
    {
        work();
        return true;
    }
    // A new command: patience renewed.
    void NextCommand()
    {
        m_asked = 0;
        shown.clear();
    }

    std::vector<CString> shown;

private:
    static constexpr int kPatience = 12;
    int m_asked = 0;
};

class ModelChanges : public StartupFixture {
protected:
    CVekDoc* Doc() const { return dynamic_cast<CVekDoc*>(app->GetVekDoc()); }
    // The bytes File Save would write now.
    std::vector<uint8_t> SavedBytes() const
    {
        CArchive ar(CArchive::store);
        Doc()->Serialize(ar);
        return ar.Bytes();
    }
    // What closing the window would ask about: the document's mark or the tower's.
    bool Marked() const
    {
        CTower* tower = CTower::GetCurTower();
        return Doc()->IsModified() || (tower && tower->IsModified());
    }
    void ClearMarks()
    {
        Doc()->SetModifiedFlag(false);
        if (CTower* tower = CTower::GetCurTower())
            tower->SetModified(0);
    }
    static std::filesystem::path Example(const char* name)
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name;
    }
};

TEST_F(ModelChanges, EveryMenuCommandThatChangesTheSavedBytesMarksTheModel)
{
    const std::filesystem::path model = vektest::Home() / "tower-with-feet.vek";
    std::filesystem::copy_file(Example("tower-with-feet.vek"), model);
    DefaultAnswers person;
    CScopedUI scoped(person);
    app = std::make_unique<CVekApp>();
    app->SetUserInterface(&person);
    app->SetDocumentFactory([] { return std::make_unique<CVekDoc>(); });
    RegisterPlexa();
    ASSERT_TRUE(app->InitInstance({ (programDir / "vek").string(), "-nologo", model.string() }));
    ASSERT_EQ(Doc()->GetPathName(), model);
    // A modal pick of a command ends at once, as Esc or the right button ends it.
    g_onPickWait = [](CVekView& view) {
        view.OnKeyDown(27);
        if (view.Operate())
            view.Operate()->CancelOperation(0, 0);
    };

    // The commands that replace the model or end the program are not changes of it.
    const std::set<uint32_t> replacing = { ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_APP_EXIT,
        32948, 32965, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE1 + 2, ID_FILE_MRU_FILE1 + 3 };
    std::vector<std::pair<CString, uint32_t>> commands = Frame()->MenuCommands();
    std::vector<std::string> changing, unmarked;
    int run = 0;
    for (const auto& [caption, id] : commands) {
        if (replacing.count(id) || !Frame()->QueryCommandUI(id).enabled)
            continue;
        const std::vector<uint8_t> before = SavedBytes();
        ClearMarks();
        person.NextCommand();
        ++run;
        Frame()->OnCommand(id);
        if (Frame()->InPartEditor())
            Frame()->OnCommand(32806);
        CVekView* view = Frame()->GetVekView();
        view->ResetPickMode();
        // The next command meets the wire-frame display it would meet at the start.
        if (view->m_bSolidDisplay)
            view->OnSolidView();
        const bool marked = Marked();
        const std::vector<uint8_t> after = SavedBytes();
        if (after == before)
            continue;
        const size_t at = size_t(std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first - before.begin());
        const std::string what = caption.Str() + " (from byte " + std::to_string(at) + ")";
        changing.push_back(what);
        if (!marked)
            unmarked.push_back(what);
        // The next command starts from the file's model again.
        ClearMarks();
        ASSERT_TRUE(Doc()->OpenDocumentFile(model)) << caption.Str();
    }
    g_onPickWait = nullptr;
    EXPECT_GT(run, 100);
    // The example tower gives the commands something to change.
    EXPECT_FALSE(changing.empty());
    const auto lines = [](const std::vector<std::string>& texts) {
        std::string all;
        for (const std::string& text : texts)
            all += "\n  " + text;
        return all;
    };
    EXPECT_TRUE(unmarked.empty()) << "changed the saved bytes without marking the model:" << lines(unmarked)
                                  << "\nof the commands that changed them:" << lines(changing);
    app.reset();
}

TEST_F(ModelChanges, TowerPropertiesMarkTheModelAndClosingAsksToSaveThem)
{
    ASSERT_TRUE(Start({ "-nologo" }));
    ASSERT_FALSE(Doc()->IsModified());
    // OK without a change changes nothing.
    ui.AnswerDialog(CTowerPropDlg::kDialogName, IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32797));
    EXPECT_FALSE(Doc()->IsModified());

    ui.AnswerDialogAs<CTowerPropDlg>(CTowerPropDlg::kDialogName, IDOK, [](CTowerPropDlg& d) { d.m_sPrjName = "线路工程"; });
    ASSERT_TRUE(Frame()->OnCommand(32797));
    EXPECT_STREQ(CTower::GetCurTower()->m_sPrjName, "线路工程");
    EXPECT_TRUE(Doc()->IsModified());
    // Closing the window asks; Cancel keeps it open with the name.
    ui.AnswerMessage(IDCANCEL, "是否保存对 无标题 的修改?");
    EXPECT_FALSE(Frame()->close());
    EXPECT_TRUE(Doc()->IsModified());
    ui.AnswerMessage(IDNO, "是否保存对 无标题 的修改?");
    EXPECT_TRUE(Frame()->close());
}

TEST_F(ModelChanges, AnUntitledModelNobodyChangedClosesWithoutAQuestion)
{
    ASSERT_TRUE(Start({ "-nologo" }));
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(ui.Messages().empty());
    // So does one after File New of the same kind, and one opened and left alone.
    app.reset();
    ASSERT_TRUE(Start({ "-nologo", MakeModelFile("plain.vek").string() }));
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
