// Every save dialog of the program offers its file beside the model: in the model's folder, or in
// the working folder for a model never saved (the folder the program was started from, then the
// folder of the model last opened or saved), under the model's title with the dialog's own
// extension; the folder and the name are the ones the file dialog was shown with.
#include "frame_test_support.h"

#include "app/mainfrm_menu_table.h"
#include "dialogs/output/excel_option_dlg.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace frametest;

namespace {

// A save command and the answers it needs before its file dialog.
struct SaveCommand {
    const char* what;
    uint32_t id;
    const char* ext;
    std::function<void(CScriptedUI&)> before;
};

const std::vector<SaveCommand>& SaveCommands()
{
    static const std::vector<SaveCommand> commands = {
        { "另存为", ID_FILE_SAVE_AS, "vek", {} },
        { "文本材料表数据", 33023, "clb", {} },
        { "文本螺栓表数据", 33024, "lsb", {} },
        { "XML材料表数据", 33028, "xml", {} },
        { "EXCEL材料表", 33006, "xlsx",
          [](CScriptedUI& ui) {
              ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
                  d.m_bDataSheet = d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 1;
              });
          } },
        { "导出视图", 32880, "vew", {} },
    };
    return commands;
}

class SaveDialogs : public StartupFixture {
protected:
    ~SaveDialogs() override { CExcelOptionDlg::Instance() = CExcelOptionDlg(); }

    // The program started from the folder `from` (made when missing), with the given arguments.
    void StartFrom(const std::filesystem::path& from, std::vector<std::string> args)
    {
        std::filesystem::create_directories(from);
        std::filesystem::current_path(from);
        args.insert(args.begin(), "-nologo");
        ASSERT_TRUE(Start(args));
    }
    // The file dialog the command showed (cancelled), as it was shown.
    UIEvent FileDialogOf(const SaveCommand& c)
    {
        ui.ClearEvents();
        if (c.before)
            c.before(ui);
        ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
        Frame()->OnCommand(c.id);
        for (const UIEvent& e : ui.EventsOf(UIEvent::dialog)) {
            if (e.text == CFileDialogRecord::kDialogName)
                return e;
        }
        ADD_FAILURE() << c.what << ": no file dialog";
        ui.Verify();
        return {};
    }
    // Every save command offers title.<ext> in folder.
    void ExpectEveryDialogOffers(const std::filesystem::path& folder, const std::string& title)
    {
        for (const SaveCommand& c : SaveCommands()) {
            const UIEvent shown = FileDialogOf(c);
            EXPECT_EQ(shown.folder, folder) << c.what;
            EXPECT_EQ(shown.initial.Str(), title + "." + c.ext) << c.what;
        }
    }
    // The folder the program was started from, as the system names the current folder.
    static std::filesystem::path Real(const std::filesystem::path& folder)
    {
        return std::filesystem::canonical(folder);
    }
    // A model's folder, as the path it was opened by names it.
    static std::filesystem::path ModelDir(const std::filesystem::path& folder)
    {
        return std::filesystem::absolute(folder).lexically_normal();
    }
};

TEST_F(SaveDialogs, ANewModelIsOfferedInTheFolderTheProgramWasStartedFrom)
{
    StartFrom(vektest::Home() / "work", {});
    ExpectEveryDialogOffers(Real(vektest::Home() / "work"), "无标题");
}

// Started in its own folder (as make run starts it), the program offers a new model in the user's
// home: the program folder is only read. It offered the program folder.
TEST_F(SaveDialogs, ANewModelStartedInTheProgramFolderIsOfferedInTheHomeFolder)
{
    StartFrom(programDir, {});
    ASSERT_FALSE(GetUserHomeFolder().empty());
    const std::filesystem::path home = std::filesystem::absolute(GetUserHomeFolder()).lexically_normal();
    ASSERT_NE(home, Real(programDir));
    ExpectEveryDialogOffers(home, "无标题");
}

TEST_F(SaveDialogs, AnOpenedModelIsOfferedInItsFolderUnderItsTitle)
{
    std::filesystem::create_directories(vektest::Home() / "towers");
    const std::filesystem::path model = MakeModelFile("towers/t1.vek");
    StartFrom(vektest::Home() / "work", { model.string() });
    ExpectEveryDialogOffers(ModelDir(vektest::Home() / "towers"), "t1");
}

// After File New the folder of the model just left stays the working folder; saved elsewhere, the
// model is offered in its new folder under its new title.
TEST_F(SaveDialogs, TheWorkingFolderFollowsTheModelsOpenedAndSaved)
{
    std::filesystem::create_directories(vektest::Home() / "towers");
    const std::filesystem::path model = MakeModelFile("towers/t1.vek");
    StartFrom(vektest::Home() / "work", { model.string() });
    ASSERT_TRUE(app->NewDocument());
    ExpectEveryDialogOffers(ModelDir(vektest::Home() / "towers"), "无标题");

    const std::filesystem::path other = Real(vektest::Home()) / "other";
    std::filesystem::create_directories(other);
    ui.ClearEvents();
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = (other / "塔2.vek").string(); });
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_SAVE_AS));
    ASSERT_TRUE(std::filesystem::exists(other / "塔2.vek"));
    ExpectEveryDialogOffers(other, "塔2");
    ASSERT_TRUE(app->NewDocument());
    ExpectEveryDialogOffers(other, "无标题");
}

} // namespace
