// Shared set-up of the application tests: the Qt application, a program folder in the test's
// configuration root, the display server registered there, model files and modal-dialog answers.
#pragma once

#include "detail_check.h"
#include "qt_app.h"
#include "app/mainfrm.h"
#include "app/qt_ui.h"
#include "app/vekapp.h"
#include "app/vekview_hooks.h"
#include "display/drawsolid.h"
#include "model/library/library_tables.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "model/tower/tower_integrity.h"
#include "model/document/vekdoc.h"
#include "platform/com/registry.h"
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "modal_windows.h"
#include "test_env.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace frametest {

using vektest::EnsureQtApp;

// Registers the display server library built next to the test program under "DrawSolid".
inline void RegisterPlexa()
{
    ASSERT_EQ(RegisterComponentClass({CLSID_DrawSolid, kDrawSolidProgId, GetProgramFolder() / "libplexa.so"}), S_OK);
}

// Writes a model file of a new tower, through a document of its own tower.
inline std::filesystem::path MakeModelFile(const std::string& name)
{
    std::filesystem::path path = vektest::Home() / name;
    CTower* previous = CTower::SetCurTower(nullptr);
    {
        CTower tower;
        CTower::SetCurTower(&tower);
        CVekDoc doc(&tower);
        doc.OnNewDocument();
        EXPECT_TRUE(doc.OnSaveDocument(path));
        CTower::SetCurTower(nullptr);
    }
    CTower::SetCurTower(previous);
    return path;
}

// Answers to modal windows, given when each is shown.
using vektest::OnModalTitled;
using vektest::ChooseInFileDialog;
using vektest::OnNextModal;

// The scripted interface with the program's real window for the one dialog named; every other
// dialog is answered from the script.
class OneWindowUI : public CScriptedUI {
public:
    explicit OneWindowUI(CString dialogName) : CScriptedUI(false), m_name(std::move(dialogName))
    {
        SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    int RunDialog(CDialogRecord& record) override
    {
        if (record.GetDialogName() == m_name)
            return RunDialogForm(record, nullptr);
        return CScriptedUI::RunDialog(record);
    }

private:
    CString m_name;
};

// Fails the test for every reference of the current tower that leads nowhere.
inline void ExpectSoundModel(const char* when)
{
    if (CTower* tower = CTower::GetCurTower()) {
        for (const std::string& fault : CheckTowerIntegrity(*tower))
            ADD_FAILURE() << "model check " << when << ": " << fault;
    }
}

// Fails the test for everything a detailer finds wrong with the parts designed in the current tower.
inline void ExpectFitsADetailer(const char* when)
{
    if (CTower* tower = CTower::GetCurTower()) {
        for (const std::string& finding : detailcheck::Check(*tower))
            ADD_FAILURE() << "detailer's check " << when << ": " << finding;
    }
}

// A start-up in a program folder of the test's own: a scripted user interface, the program's
// document class, the display server registered, the settings record, the current folder and the
// current tower restored afterwards; the model is checked after every user action and at the end.
class StartupFixture : public ::testing::Test {
protected:
    StartupFixture()
    {
        EnsureQtApp();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        savedSys = sys;
        previousTower = CTower::SetCurTower(nullptr);
        savedCwd = std::filesystem::current_path();
        programDir = vektest::Home() / "prog";
        std::filesystem::create_directories(programDir);
        // A program starts on the built-in standard libraries; a model file an earlier test read
        // may have replaced them for the whole test program.
        ResetLibraryTables();
        // Every command, pick, undo and cancel leaves a model whose references all hold.
        g_pfnAfterUserAction = [] { ExpectSoundModel("after a user action"); };
    }
    ~StartupFixture() override
    {
        ExpectSoundModel("at the end of the test");
        if (designsParts)
            ExpectFitsADetailer("at the end of the test");
        g_pfnAfterUserAction = nullptr;
        app.reset();
        CTower::SetCurTower(previousTower);
        sys = savedSys;
        std::error_code ec;
        std::filesystem::current_path(savedCwd, ec);
    }

    // The program folder text as start-up makes it: with a trailing '/'.
    CString Folder() const { return CString(programDir.string() + "/"); }

    bool Start(std::vector<std::string> extra = {}, bool registerPlexa = true)
    {
        if (registerPlexa)
            RegisterPlexa();
        app = std::make_unique<CVekApp>();
        app->SetUserInterface(&ui);
        app->SetDocumentFactory([] { return std::make_unique<CVekDoc>(); });
        if (login)
            app->SetLoginHandler(login);
        if (beforeStart)
            beforeStart(*app);
        std::vector<std::string> args{(programDir / "vek").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return app->InitInstance(args);
    }

    CMainFrame* Frame() const { return app ? app->GetMainFrame() : nullptr; }
    // The prompts shown so far, in order.
    std::vector<CString> Prompts() const
    {
        std::vector<CString> texts;
        for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
            texts.push_back(e.text);
        return texts;
    }

    CScriptedUI ui;
    // Set by the tests of design commands: the tower they designed passes the detailer's check.
    bool designsParts = false;
    std::unique_ptr<CVekApp> app;
    std::function<bool(CVekApp&)> login;
    // Set up what a test needs of the application object before its start.
    std::function<void(CVekApp&)> beforeStart;
    std::filesystem::path programDir;

private:
    CSysPara savedSys;
    CTower* previousTower = nullptr;
    std::filesystem::path savedCwd;
};

} // namespace frametest
